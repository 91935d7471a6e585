#!/usr/bin/python3
# What a screen reader meets of the application, surface by surface, over the real accessibility
# bus (see desktop_reader.py).
#      session.sh tst_atspi.py <veskzul> [-k TestClass]
import sys
import unittest

import desktop_reader
from desktop_reader import (AppTest, Heard, descendants, find, key, name, note, press, pyatspi, role, showing,
                            states, type_text, wait_for)

BUDGET = note('Budget', 'salary = 95000\n// fixed costs\nrent = 1200\n12 km to mi', pinned=True)
SECOND = note('Second', '2 * 3', minutes_ago=5)
HEARD = None


class Studio(AppTest):
    notes = (BUDGET, SECOND)


class ScratchCalculator(Studio):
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
        # Every stop a control that says what it is, in reading order after the text's results.
        self.assertEqual([n for _, n in stops[:7]], ['Line 1: 42', 'Total 42', 'Save Note', 'Edge Drawer', 'Sticky',
                                                    'Open Studio', 'Quit'])
        self.assertEqual([stop for stop in stops if not stop[1].strip() or stop[0] == pyatspi.ROLE_FILLER], [],
                         stops)
        popover = self.app.frame(lambda n: n == 'VeskZul')
        unnamed = [pyatspi.Role(role(a)) for a in descendants(popover, lambda a: showing(a) and states(a).contains(
            pyatspi.STATE_FOCUSABLE) and not name(a).strip())]
        self.assertEqual(unnamed, [])


class LineResult(Studio):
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


class LineResultInTurkish(Studio):
    language = 'tr'

    def test_heard_in_turkish(self):
        text = self.app.focused()
        self.assertIn('Sonuçlar: Ctrl+Tab', text.description)
        key('ctrl+Home', 'Down')
        key('ctrl+Return')
        HEARD.wait_news('Satır 2: sonuç yok')


class WhereAmI(Studio):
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


class VersionAndLogs(Studio):
    """The panel is headings, a version, releases and log lines a reader takes one at a time."""
    log_lines = LOG_LINES

    def open_panel(self):
        press(find(self.app.studio, pyatspi.ROLE_PUSH_BUTTON, self.words['badge']))
        self.panel = wait_for(lambda: next((w for w in self.app.windows() if role(w) == pyatspi.ROLE_DIALOG), None),
                              'the panel')
        # Keys reach the panel only once the window manager gave it the keyboard; before that they go to the
        # studio, which the panel blocks.
        wait_for(lambda: states(self.panel).contains(pyatspi.STATE_ACTIVE), 'the panel to come forward')
        return self.panel

    words = {'badge': 'Version & Runtime Logs', 'headings': ['VeskZul · Version & Logs', 'Version & Release Info',
                                                             'Release History (CHANGELOG)', 'Rotating Runtime Logs'],
             'version': 'Version 1.0.0, build 1', 'release': 'v1.0.0, Build 1 · major/Added, 2026-12-08. First release',
             'lines': ['error, export: Could not write the file', 'warning, rates: Live rates unavailable',
                       'info, storage: Saved 2 notes'],
             'copied': 'Log copied', 'copy': 'Copy', 'clear': 'Clear', 'group': 'Log level',
             'empty': 'No runtime log entries match the filter yet.'}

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
        # Cleared when the list says it is empty.
        wait_for(lambda: find(panel, pyatspi.ROLE_LABEL, self.words['empty']), 'the log to be cleared')
        # Every stop Tab can reach says what it is; a list left without lines is none.
        stops = [a for a in descendants(panel) if showing(a) and states(a).contains(pyatspi.STATE_FOCUSABLE)]
        self.assertEqual([pyatspi.Role(role(a)) for a in stops if not name(a).strip()], [])
        self.assertEqual([name(a) for a in stops if role(a) == pyatspi.ROLE_LIST
                          and not any(role(item) == pyatspi.ROLE_LIST_ITEM for item in a)], [])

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
             'copied': 'Log kopyalandı', 'copy': 'Kopyala', 'clear': 'Temizle', 'group': 'Log düzeyi',
             'empty': 'Filtreye uyan çalışma logu henüz yok.'}


class MenusAndGroups(Studio):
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


class MenusAndGroupsInTurkish(Studio):
    language = 'tr'

    def test_find_tells_the_line_and_the_count_in_words(self):
        key('ctrl+Home', 'ctrl+f')
        type_text('1')
        HEARD.wait_news('2 eşleşmeden 1, satır 3: rent = 1200')

    def test_results_speak_to_the_keyboard(self):
        results = find(self.app.studio, pyatspi.ROLE_LIST, 'Sonuçlar')
        self.assertEqual([child.description for child in results][0], 'Enter ile kopyalanır: 95,000')


def run(argv):
    global HEARD
    desktop_reader.APP = argv[1]
    HEARD = desktop_reader.HEARD = Heard()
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
