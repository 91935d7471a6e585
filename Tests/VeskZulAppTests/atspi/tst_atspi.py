#!/usr/bin/python3
# The application as a screen reader meets it: the real program on the accessibility bus, driven
# by keys through the X server, read and heard through AT-SPI as Orca reads and hears it. What
# Orca speaks of news is a notification object that starts showing; of a move, the object that
# takes the keyboard; of a window, its frame's name.
#      session.sh tst_atspi.py <veskzul> [TestClass[.test]...]
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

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


BUDGET = note('Budget', 'salary = 95000\n// fixed costs\nrent = 1200\n12 km to mi', pinned=True)
SECOND = note('Second', '2 * 3', minutes_ago=5)


class App:
    """The program on a fresh home with these notes, in a language, its studio up and listened to."""

    def __init__(self, notes=(BUDGET, SECOND), language='en', log_lines=()):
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
    notes = (BUDGET, SECOND)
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


class ScratchCalculator(AppTest):
    """The command opens the tray's calculator; its result is heard, reached by keys, no stop empty."""

    def open_calculator(self, how):
        HEARD.clear()
        if how == 'keys':
            key('ctrl+alt+s')
        else:
            press(find(self.app.studio, pyatspi.ROLE_PUSH_BUTTON, 'VeskZul Menu'))
            # A menu is no window of the application's to a reader: it is met where the keyboard goes.
            wait_for(lambda: role(HEARD.focused) == pyatspi.ROLE_MENU_ITEM, 'the menu to take the keyboard')
            press(find(HEARD.focused.parent, pyatspi.ROLE_MENU_ITEM, 'Instant Scratch Calculator'))
        HEARD.wait_move(pyatspi.ROLE_TEXT, 'Instant Scratch Calculator')
        # What the scratch held before.
        key('ctrl+a', 'Delete')

    def test_the_command_opens_it(self):
        for how in ('menu button', 'keys'):
            with self.subTest(how):
                self.open_calculator(how)
                key('Escape')
                wait_for(lambda: self.app.frame(lambda n: n == 'VeskZul') is None, 'the calculator to close')

    def test_the_result_is_heard_and_reached(self):
        self.open_calculator('keys')
        type_text('7*6')
        HEARD.wait_news('Line 1: 42')
        key('ctrl+Return')
        wait_for(lambda: HEARD.news().count('Line 1: 42') == 2, 'the result again on its key')
        key('ctrl+Tab')
        HEARD.wait_move(pyatspi.ROLE_LIST_ITEM, 'Line 1: 42')
        key('Escape')
        HEARD.wait_move(pyatspi.ROLE_TEXT, 'Instant Scratch Calculator')
        stops = self.tab_round(pyatspi.ROLE_TEXT, 'Instant Scratch Calculator')
        self.assertEqual(stops[:2], [(pyatspi.ROLE_LIST_ITEM, 'Line 1: 42'), (pyatspi.ROLE_PUSH_BUTTON, 'Total 42')])
        self.assertEqual([stop for stop in stops if not stop[1].strip()], [], stops)
        popover = self.app.frame(lambda n: n == 'VeskZul')
        unnamed = [pyatspi.Role(role(a)) for a in descendants(popover, lambda a: showing(a) and states(a).contains(
            pyatspi.STATE_FOCUSABLE) and not name(a).strip())]
        self.assertEqual(unnamed, [])


class LineResult(AppTest):
    """The caret line's result is heard without leaving the line: after a pause, once, and on its key."""

    def test_heard_after_a_pause_and_on_its_key(self):
        text = self.app.focused()
        self.assertIn('Ctrl+Tab', text.description)
        self.assertIn('Ctrl+Return', text.description)
        key('ctrl+End', 'Return')
        type_text('rent2 = 1200')
        spoken = 'Line 5: 1,200, variable, rent2'
        HEARD.wait_news(spoken)
        key('ctrl+Return')
        wait_for(lambda: HEARD.news().count(spoken) == 2, lambda: 'the result again on its key: %r' % HEARD.news())
        # Once after the pause: the key's is the second.
        self.assertEqual(HEARD.news().count(spoken), 2, HEARD.news())
        key('ctrl+Home', 'Down')
        key('ctrl+Return')
        HEARD.wait_news('Line 2: no result')


class LineResultInTurkish(AppTest):
    language = 'tr'

    def test_heard_in_turkish(self):
        text = self.app.focused()
        self.assertIn('Sonuçlar: Ctrl+Tab', text.description)
        key('ctrl+Home', 'Down')
        key('ctrl+Return')
        HEARD.wait_news('Satır 2: sonuç yok')


class WhereAmI(AppTest):
    """The studio's window is named for the note it shows."""

    def test_the_window_names_the_note(self):
        self.assertEqual(name(self.app.studio), 'Budget — VeskZul')
        # What Orca speaks first when the window comes forward.
        self.assertIn('Budget — VeskZul', wait_for(HEARD.windows, 'the window to come forward'))
        second = find(self.app.studio, pyatspi.ROLE_LIST_ITEM, 'Second, total 6')
        press(second)
        wait_for(lambda: name(self.app.studio) == 'Second — VeskZul', 'the window named for the second note')


LOG_LINES = (('info', 'storage', 'Saved 2 notes'), ('warn', 'rates', 'Live rates unavailable'),
             ('error', 'export', 'Could not write the file'))


class VersionAndLogs(AppTest):
    """The panel is headings, a version, releases and log lines a reader takes one at a time."""
    log_lines = LOG_LINES

    def open_panel(self):
        press(find(self.app.studio, pyatspi.ROLE_PUSH_BUTTON, self.words['badge']))
        self.panel = wait_for(lambda: next((w for w in self.app.windows() if role(w) == pyatspi.ROLE_DIALOG), None),
                              'the panel')
        return self.panel

    words = {'badge': 'Version & Runtime Logs', 'headings': ['VeskZul · Version & Logs', 'Version & Release Info',
                                                             'Release History (CHANGELOG)', 'Rotating Runtime Logs'],
             'version': 'Version 1.0.0, build 1', 'release': 'v1.0.0, Build 1 · major/Added, 2026-12-08. First release',
             'lines': ['error, export: Could not write the file', 'warning, rates: Live rates unavailable',
                       'info, storage: Saved 2 notes'],
             'copied': 'Log copied', 'copy': 'Copy', 'clear': 'Clear', 'group': 'Log level'}

    def test_read_one_at_a_time(self):
        panel = self.open_panel()
        objects = [(role(a), name(a)) for a in descendants(panel) if showing(a)]
        headings = [n for r, n in objects if r == pyatspi.ROLE_HEADING]
        self.assertEqual(headings, self.words['headings'])
        self.assertIn(self.words['version'], [n for r, n in objects])
        items = [n for r, n in objects if r == pyatspi.ROLE_LIST_ITEM]
        self.assertTrue(items and items[0].startswith(self.words['release']), items)
        # Newest first, each line an item of its own whose words are the line's.
        lines = [n for n in items[1:] if n[8:10] == ', ']
        self.assertEqual([line[10:] for line in lines[-3:]], self.words['lines'])
        # When the panel opens a reader speaks every label of it that has words: the lines are none.
        labels = [n for r, n in objects if r in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) and len(n.split()) >= 3]
        self.assertFalse([n for n in labels if any(line in n for line in ('Saved 2', 'rates unavailable'))], labels)
        # The last three lines one by one: the list is one stop, the arrows go along it.
        log_list = find(panel, pyatspi.ROLE_LIST, None)
        lists = [a for a in descendants(panel) if role(a) == pyatspi.ROLE_LIST]
        self.assertEqual(len(lists), 2)
        clear = find(panel, pyatspi.ROLE_PUSH_BUTTON, self.words['clear'])
        clear.queryComponent().grabFocus()
        HEARD.wait_move(pyatspi.ROLE_PUSH_BUTTON, self.words['clear'])
        key('Tab')
        HEARD.wait_move(pyatspi.ROLE_LIST_ITEM, lines[0])
        key('End')
        HEARD.wait_move(pyatspi.ROLE_LIST_ITEM, lines[-1])
        for line in reversed(lines[-3:-1]):
            key('Up')
            HEARD.wait_move(pyatspi.ROLE_LIST_ITEM, line)
        del log_list

    def test_copy_is_told_and_clear_leaves_no_silent_stop(self):
        panel = self.open_panel()
        HEARD.clear()
        press(find(panel, pyatspi.ROLE_PUSH_BUTTON, self.words['copy']))
        HEARD.wait_news(self.words['copied'])
        clear = find(panel, pyatspi.ROLE_PUSH_BUTTON, self.words['clear'])
        clear.queryComponent().grabFocus()
        HEARD.wait_move(pyatspi.ROLE_PUSH_BUTTON, self.words['clear'])
        key('space')
        wait_for(lambda: not [a for a in descendants(panel) if role(a) == pyatspi.ROLE_LIST_ITEM and showing(a)
                              and a.name.startswith(tuple('0123456789')) and 'Saved 2' in a.name],
                 'the log to be cleared')
        stops = []
        for _ in range(12):
            count = len(HEARD.moves())
            key('Tab')
            wait_for(lambda: len(HEARD.moves()) > count, 'Tab to move the keyboard')
            stops.append(HEARD.moves()[-1])
            if stops[-1] == (pyatspi.ROLE_PUSH_BUTTON, self.words['clear']):
                break
        self.assertEqual([stop for stop in stops if not stop[1].strip()], [], stops)

    def test_level_filter_is_a_group_of_radio_buttons(self):
        panel = self.open_panel()
        group = find(panel, pyatspi.ROLE_PANEL, self.words['group'])
        self.assertIsNotNone(group)
        choices = [child for child in group if role(child) == pyatspi.ROLE_RADIO_BUTTON]
        self.assertEqual(len(choices), 4)
        choices[0].queryComponent().grabFocus()
        HEARD.wait_move(pyatspi.ROLE_RADIO_BUTTON, name(choices[0]))
        key('Right')
        HEARD.wait_move(pyatspi.ROLE_RADIO_BUTTON, name(choices[1]))
        wait_for(lambda: states(choices[1]).contains(pyatspi.STATE_CHECKED), 'the arrow to choose INFO+')


class VersionAndLogsInTurkish(VersionAndLogs):
    language = 'tr'
    words = {'badge': 'Sürüm & Uygulama Logları', 'headings': ['VeskZul · Sürüm & Loglar', 'Sürüm Bilgileri',
                                                                'Sürüm Geçmişi (Değişiklik Logu)',
                                                                'Uygulama Çalışma Logları'],
             'version': 'Sürüm 1.0.0, derleme 1', 'release': 'v1.0.0, Derleme 1 · büyük/Eklenen, 2026-12-08.',
             'lines': ['hata, export: Could not write the file', 'uyarı, rates: Live rates unavailable',
                       'bilgi, storage: Saved 2 notes'],
             'copied': 'Log kopyalandı', 'copy': 'Kopyala', 'clear': 'Temizle', 'group': 'Log düzeyi'}


class MenusAndGroups(AppTest):
    """Menus leave the window unannounced, groups choose on the arrows, results and chips say what they are."""

    def note_list(self):
        return find(self.app.studio, pyatspi.ROLE_LIST, 'Notes')

    def test_a_menu_closing_tells_nothing_again(self):
        first = name(next(a for a in self.note_list() if name(a).startswith('Budget')))
        find(self.app.studio, pyatspi.ROLE_PUSH_BUTTON, 'Quick Scratch').queryComponent().grabFocus()
        HEARD.wait_move(pyatspi.ROLE_PUSH_BUTTON, 'Quick Scratch')
        key('shift+Tab')
        HEARD.wait_move(pyatspi.ROLE_LIST_ITEM, first)
        key('Menu')
        wait_for(lambda: role(HEARD.focused) == pyatspi.ROLE_MENU_ITEM, 'the menu to take the keyboard')
        opened = name(HEARD.focused)
        # Past all the opening raised: the next item.
        key('Down')
        wait_for(lambda: role(HEARD.focused) == pyatspi.ROLE_MENU_ITEM and name(HEARD.focused) != opened,
                 'the next item')
        HEARD.clear()
        key('Escape')
        # A move whose news comes after everything the closing raised.
        key('Down')
        HEARD.wait_move(pyatspi.ROLE_LIST_ITEM, 'Second, total 6')
        self.assertEqual([e for e in HEARD.events if e[0].startswith('window:')], [], HEARD.events)
        self.assertNotIn((pyatspi.ROLE_LIST_ITEM, first), HEARD.moves())

    def test_a_filter_chosen_by_the_arrows_tells_its_count(self):
        group = find(self.app.studio, pyatspi.ROLE_PANEL, 'Filter')
        choices = [child for child in group if role(child) == pyatspi.ROLE_RADIO_BUTTON]
        choices[0].queryComponent().grabFocus()
        HEARD.wait_move(pyatspi.ROLE_RADIO_BUTTON, 'All')
        key('Right')
        HEARD.wait_move(pyatspi.ROLE_RADIO_BUTTON, 'Pinned')
        wait_for(lambda: states(choices[1]).contains(pyatspi.STATE_CHECKED), 'the arrow to choose Pinned')
        HEARD.wait_news('1 note: Budget')
        key('Left')
        HEARD.wait_move(pyatspi.ROLE_RADIO_BUTTON, 'All')
        wait_for(lambda: states(choices[0]).contains(pyatspi.STATE_CHECKED), 'the arrow to choose All again')
        HEARD.wait_news('2 notes')

    def test_a_tint_chosen_by_the_arrows(self):
        tints = find(self.app.studio, pyatspi.ROLE_PANEL, 'Note tint: Indigo')
        tints.queryComponent().grabFocus()
        HEARD.wait_move(pyatspi.ROLE_RADIO_BUTTON, 'Indigo')
        key('Right')
        HEARD.wait_move(pyatspi.ROLE_RADIO_BUTTON, 'Emerald')
        wait_for(lambda: states(find(self.app.studio, pyatspi.ROLE_RADIO_BUTTON, 'Emerald'))
                 .contains(pyatspi.STATE_CHECKED), 'the arrow to choose Emerald')

    def test_the_drawers_notes_are_a_named_group_of_radio_buttons(self):
        key('ctrl+alt+n')
        drawer = wait_for(lambda: self.app.frame(lambda n: n == 'Budget'), 'the open drawer')
        chips = wait_for(lambda: [a for a in descendants(drawer) if name(a) in ('Budget', 'Second') and showing(a)
                                  and role(a) != pyatspi.ROLE_FRAME], 'the note chips')
        self.assertEqual(sorted((role(a) == pyatspi.ROLE_RADIO_BUTTON, name(a), name(a.parent)) for a in chips),
                         [(True, 'Budget', 'Notes'), (True, 'Second', 'Notes')])

    def test_results_are_items_that_speak_to_the_keyboard(self):
        results = find(self.app.studio, pyatspi.ROLE_LIST, 'Results')
        rows = [(role(child), child.description) for child in results]
        self.assertEqual({r for r, _ in rows}, {pyatspi.ROLE_LIST_ITEM})
        self.assertEqual([d for _, d in rows if 'Click' in d], [])
        self.assertEqual(rows[0][1], 'Enter copies 95,000')

    def test_find_tells_the_line_and_the_count_in_words(self):
        key('ctrl+Home', 'ctrl+f')
        type_text('1')
        HEARD.wait_news('1 of 2, line 3: rent = 1200')


class MenusAndGroupsInTurkish(AppTest):
    language = 'tr'

    def test_find_tells_the_line_and_the_count_in_words(self):
        key('ctrl+Home', 'ctrl+f')
        type_text('1')
        HEARD.wait_news('2 eşleşmeden 1, satır 3: rent = 1200')

    def test_results_speak_to_the_keyboard(self):
        results = find(self.app.studio, pyatspi.ROLE_LIST, 'Sonuçlar')
        self.assertEqual([child.description for child in results][0], 'Enter ile kopyalanır: 95,000')


def run(argv):
    global APP, HEARD
    APP = argv[1]
    HEARD = Heard()
    program = unittest.main(argv=[argv[0]] + argv[2:], exit=False, verbosity=2)
    result = program.result
    if result.testsRun == 0:
        print('no test matched')
        return 1
    failed = {getattr(test, 'test_case', test).id() for test, _ in result.failures + result.errors}
    print('%d passed, %d failed' % (result.testsRun - len(failed), len(failed)))
    return 0 if result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(run(sys.argv))
