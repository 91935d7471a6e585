# The application as a screen reader meets it: the real program on the accessibility bus, driven
# by keys through the X server, read and heard through AT-SPI as Orca reads and hears it. What
# Orca speaks of news is a notification object that starts showing; of a move, the object that
# takes the keyboard; of a window, its frame's name. Used by tst_atspi.py.
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest
import uuid

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

# The program under test and what is heard of it, set by the test program.
APP = None
# Qt's bridge sends a signal of a form the library does not know, once per change of children.
GLib.log_set_handler('dbind', GLib.LogLevelFlags.LEVEL_WARNING | GLib.LogLevelFlags.LEVEL_MESSAGE,
                     lambda *args: None)

NOTIFICATION = pyatspi.ROLE_NOTIFICATION
WAIT = 20  # seconds; a start under the sanitizers on a loaded machine is slow


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(condition, what, timeout=WAIT):
    end = time.monotonic() + timeout
    while True:
        pump()
        found = condition()
        if found:
            return found
        if time.monotonic() > end:
            raise AssertionError('waited in vain for ' + (what() if callable(what) else what))
        time.sleep(0.02)


def role(accessible):
    try:
        return accessible.getRole()
    except Exception:
        return None


def name(accessible):
    try:
        return accessible.name or ''
    except Exception:
        return ''


def states(accessible):
    try:
        return accessible.getState()
    except Exception:
        return None


def showing(accessible):
    state = states(accessible)
    return state is not None and state.contains(pyatspi.STATE_SHOWING)


def descendants(root, keep=lambda accessible: True):
    found = []

    def walk(accessible):
        if accessible is None:
            return
        if keep(accessible):
            found.append(accessible)
        try:
            children = list(accessible)
        except Exception:
            return
        for child in children:
            walk(child)
    walk(root)
    return found


def find(root, wanted_role, wanted_name=None, shown=True):
    for accessible in descendants(root):
        if role(accessible) == wanted_role and (wanted_name is None or name(accessible) == wanted_name) \
                and (not shown or showing(accessible)):
            return accessible
    return None


def press(accessible):
    actions = accessible.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ('Press', 'press', 'Toggle', 'toggle', 'click'):
            actions.doAction(i)
            return
    actions.doAction(0)


def key(*keys):
    subprocess.run(['xdotool', 'key', '--clearmodifiers', *keys], check=True)


def type_text(text):
    subprocess.run(['xdotool', 'type', '--clearmodifiers', '--delay', '15', text], check=True)


class Heard:
    """Every event a screen reader acts on, with its object's role and name as they came."""

    def __init__(self):
        self.events = []
        self.focused = None
        pyatspi.Registry.registerEventListener(
            self._hear, 'object:state-changed:showing', 'object:state-changed:focused',
            'object:state-changed:checked', 'window:activate')

    def _hear(self, event):
        self.events.append((event.type, role(event.source), name(event.source), event.detail1))
        if event.type.startswith('object:state-changed:focused') and event.detail1:
            self.focused = event.source

    def clear(self):
        pump()
        self.events.clear()

    def news(self):
        """What Orca speaks as news: notifications that start showing."""
        return [n for kind, r, n, on in self.events if kind.startswith('object:state-changed:showing')
                and r == NOTIFICATION and on]

    def moves(self):
        """Where the keyboard went, as (role, name)."""
        return [(r, n) for kind, r, n, on in self.events if kind.startswith('object:state-changed:focused') and on]

    def windows(self):
        return [n for kind, r, n, on in self.events if kind.startswith('window:activate')]

    def wait_news(self, text, what=None):
        return wait_for(lambda: text in self.news(), what or (lambda: 'the news %r in %r' % (text, self.news())))

    def wait_move(self, wanted_role, wanted_name):
        return wait_for(lambda: self.moves() and self.moves()[-1] == (wanted_role, wanted_name),
                        lambda: 'the keyboard on %s %r after %r' % (pyatspi.Role(wanted_role), wanted_name,
                                                                    self.moves()[-4:]))


HEARD = None


def note(title, content, pinned=False, minutes_ago=0):
    stamp = time.strftime('%Y-%m-%dT%H:%M:%SZ', time.gmtime(time.time() - 60 * minutes_ago))
    return {'id': str(uuid.uuid4()).upper(), 'title': title, 'content': content, 'tint': 'indigo',
            'isPinned': pinned, 'isEphemeral': False, 'isFloatingSticky': False, 'tags': [],
            'createdAt': stamp, 'updatedAt': stamp}




class App:
    """The program on a fresh home with these notes, in a language, its studio up and listened to."""

    def __init__(self, notes, language='en', log_lines=()):
        self.home = tempfile.mkdtemp(prefix='veskzul-atspi-')
        data = os.path.join(self.home, 'data', 'Quarnell', 'VeskZul')
        os.makedirs(os.path.join(data, 'logs'))
        with open(os.path.join(data, 'notes.json'), 'w') as file:
            json.dump(list(notes), file)
        if log_lines:
            with open(os.path.join(data, 'logs', 'veskzul.log'), 'w') as file:
                for level, category, message in log_lines:
                    file.write(json.dumps({'build': '1', 'category': category, 'id': str(uuid.uuid4()).upper(),
                                           'level': level, 'message': message, 'version': '1.0.0',
                                           'timestamp': time.strftime('%Y-%m-%dT%H:%M:%S.000Z', time.gmtime())})
                               + '\n')
        environment = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, 'data'),
                           XDG_CONFIG_HOME=os.path.join(self.home, 'config'),
                           XDG_CACHE_HOME=os.path.join(self.home, 'cache'), QT_QPA_PLATFORM='xcb',
                           QT_ACCESSIBILITY='1', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1',
                           LC_ALL='tr_TR.UTF-8' if language == 'tr' else 'en_US.UTF-8', LANGUAGE='')
        self.output = open(os.path.join(self.home, 'output.log'), 'w')
        HEARD.clear()
        self.process = subprocess.Popen([APP], env=environment, stdout=self.output, stderr=subprocess.STDOUT)
        try:
            self._wait_until_up()
        except BaseException:
            # A second start would only hand over to this one.
            self.close()
            raise

    def _wait_until_up(self):
        self.application = wait_for(self._find, 'the application on the accessibility bus')
        self.studio = wait_for(lambda: self.frame(lambda n: n.endswith('VeskZul')), 'the studio window')
        # Start-up ends with the drawer's handle at the screen's edge, after the studio's first frame;
        # keys sent before that may meet a window coming up.
        wait_for(lambda: len([w for w in self.windows() if w is not None and showing(w)]) >= 2, 'the drawer handle')
        # Up when its text holds the keyboard, as whoever opens it means to type.
        wait_for(lambda: self.focused() is not None and role(self.focused()) == pyatspi.ROLE_TEXT,
                 'the keyboard in the note text')

    def _find(self):
        if self.process.poll() is not None:
            raise AssertionError('the application ended: ' + open(self.output.name).read()[-3000:])
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            try:
                if application is not None and application.get_process_id() == self.process.pid:
                    return application
            except Exception:
                continue
        return None

    def windows(self):
        # Qt's bridge tells of a window coming or going in a form the library drops: ask afresh.
        self.application.clear_cache()
        return list(self.application)

    def frame(self, matches):
        for window in self.windows():
            if window is not None and showing(window) and matches(name(window)):
                return window
        return None

    def focused(self):
        for window in self.windows():
            if window is None:
                continue
            for accessible in descendants(window, lambda a: states(a) is not None
                                          and states(a).contains(pyatspi.STATE_FOCUSED)):
                return accessible
        return None

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.output.close()
        shutil.rmtree(self.home, ignore_errors=True)


class AppTest(unittest.TestCase):
    language = 'en'
    notes = ()
    log_lines = ()

    def setUp(self):
        self.app = App(self.notes, self.language, self.log_lines)

    def tearDown(self):
        self.app.close()

    def tab_round(self, start_role, start_name, limit=30):
        """The stops Tab visits from the text it starts in until it is back there."""
        stops = []
        for _ in range(limit):
            count = len(HEARD.moves())
            key('Tab')
            wait_for(lambda: len(HEARD.moves()) > count, 'Tab to move the keyboard')
            pump()
            stop = HEARD.moves()[-1]
            if stop == (start_role, start_name):
                return stops
            stops.append(stop)
        self.fail('Tab never came back: %r' % stops)
