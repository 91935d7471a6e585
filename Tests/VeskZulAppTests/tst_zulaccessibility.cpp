/*
 * Tests what a screen reader gets from the studio and its panels: a global update handler records
 * every accessibility event with its object's role and name at the time it is raised, and read()
 * walks the visible accessible tree of a window collecting names and faults. One test checks each
 * surface for named, stated controls in both languages; another performs one change per row and
 * waits for its announcement; a third bounds the events of creating a sticky. init seeds two
 * notes, starts real panels and shows a studio view; heard is cleared in init and again right
 * before each change, so only that change's events are matched.
 */
#include "PanelTestSupport.h"

#include "Views/ComputationalEditorView.h"
#include "Views/FloatingStickyNoteController.h"
#include "Views/EdgeDrawerPanel.h"
#include "Views/FloatingStickyNoteController.h"
#include "Views/FloatingStickyNoteView.h"
#include "Views/MainZulStudioView.h"
#include "Views/StickyNotePanel.h"
#include "Views/SynchronizedComputationalTextView.h"
#include "Views/ZulEditorNoteHeader.h"
#include "Views/ZulResultGutter.h"
#include "Views/ZulChipButton.h"
#include "Views/ZulMinimalIconButton.h"
#include "Views/ZulSidebarView.h"
#include "Views/ZulTintDotPicker.h"
#include "Views/ZulTrayPopoverWindow.h"

#include "VeskKit/Design/VeskAnnouncer.h"
#include "VeskKit/Design/VeskButton.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace paneltest;
using namespace studiotest;

namespace {

// Fixed UTC instant for the seeded notes' times.
const QDateTime kBase = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

// What a screen reader heard: each event with its object's role and name
// as they were when it was raised.
QList<std::tuple<QAccessible::Event, QAccessible::Role, QString>> heard;

// Update handler: an event without an interface is recorded with NoRole and an empty name, so the
// list never holds a dangling interface.
void hear(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    heard.append({event->type(), iface ? iface->role() : QAccessible::NoRole,
                  iface ? iface->text(QAccessible::Name) : QString()});
}

// What a walk over the shown objects of one window found.
struct Reading
{
    // Set by the test to the number of evaluated lines of the first note, the count every result
    // gutter must expose as children.
    qsizetype results = 0; // the engine's, for the note every surface shows
    // Names of every visible object visited, in walk order.
    QStringList names;
    // Human-readable problems, each with the role number and name of the object.
    QStringList faults;
    // Objects reporting focus, not counting widgets whose focus is delegated to a proxy.
    int focused = 0;
    // Page tabs reporting selected.
    int selectedTabs = 0;
};

// Depth-first walk that stops at null, invalid or invisible interfaces and their subtrees, and
// records faults on every other object.
void read(QAccessibleInterface *iface, Reading &reading)
{
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    const QAccessible::State state = iface->state();
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name);
    const QString what = QStringLiteral("%1 '%2'").arg(int(role)).arg(name);
    const QStringList actions = iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
    // Operable means focusable, pressable, toggleable, or one of the value and text roles that
    // take input without an action.
    const bool operable = state.focusable || actions.contains(QAccessibleActionInterface::pressAction()) ||
                          actions.contains(QAccessibleActionInterface::toggleAction()) ||
                          QList{QAccessible::SpinBox, QAccessible::Slider, QAccessible::ComboBox,
                                QAccessible::EditableText}.contains(role);
    if (operable && name.trimmed().isEmpty())
        reading.faults.append(QStringLiteral("unnamed ") + what);
    // Check boxes and radio buttons must report checkable, or a reader cannot say whether they are
    // on.
    if ((role == QAccessible::CheckBox || role == QAccessible::RadioButton) && !state.checkable)
        reading.faults.append(QStringLiteral("no on state ") + what);
    // A reader says each layer's role on the way to the text.
    if (role == QAccessible::LayeredPane)
        reading.faults.append(QStringLiteral("a layer ") + what);
    const QAccessibleInterface *group = iface->parent();
    // A radio button's parent must be a named Grouping; a null parent is not guarded against here.
    if (role == QAccessible::RadioButton &&
        (group->role() != QAccessible::Grouping || group->text(QAccessible::Name).isEmpty()))
        reading.faults.append(QStringLiteral("outside a named group ") + what);
    // Any result gutter must expose exactly one child per evaluated line of the note.
    if (qobject_cast<ZulResultGutter *>(iface->object()) && iface->childCount() != reading.results)
        reading.faults.append(QStringLiteral("gutter shows %1 results").arg(iface->childCount()));
    // A scroll area's viewport mirrors the focus of the area it serves.
    const auto *widget = qobject_cast<const QWidget *>(iface->object());
    // A widget with a focus proxy is skipped, so a scroll area and its viewport count as one
    // focus.
    reading.focused += state.focused && !(widget && widget->focusProxy()) ? 1 : 0;
    reading.selectedTabs += role == QAccessible::PageTab && state.selected ? 1 : 0;
    reading.names.append(name);
    // Children are walked whatever the parent's role, so controls nested in panes are still
    // checked.
    for (int i = 0; i < iface->childCount(); ++i)
        read(iface->child(i), reading);
}

// Surfaces a test can open; open() returns the window that holds each.
enum class Surface { workspace, find, settings, drawer, sticky, popover };

} // namespace

// Lets Surface be a QTest data column.
Q_DECLARE_METATYPE(Surface)

class TestZulAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyShownControlIsNamedAndStated_data();
    void everyShownControlIsNamedAndStated();
    void changesAreAnnounced_data();
    void changesAreAnnounced();
    void aStickyIsMadeInFewEvents();

private:
    // The view model owned by the Studio fixture, shared by the view, the panels and the popover.
    ZulStudioViewModel &viewModel() { return *m_studio->viewModel; }
    // Opens a surface and returns its window; see the definition for what each case does.
    QWidget *open(Surface surface);

    std::unique_ptr<PrivateHome> m_home;
    std::unique_ptr<Studio> m_studio;
    // Real floating panels: drawer and stickies, started in init.
    std::shared_ptr<Panels> m_panels;
    std::unique_ptr<MainZulStudioView> m_view;
    // Made only for the popover surface and released first in cleanup.
    std::unique_ptr<ZulTrayPopoverWindow> m_popover;
    // Ids of the seeded notes: the Budget note first, then the Second note.
    QList<QUuid> m_ids;
};

void TestZulAccessibility::initTestCase()
{
    // As with a screen reader listening: interfaces are made while widgets
    // are built and every event is raised.
    QAccessible::installUpdateHandler(hear);
    // Marks platform accessibility active, so Qt makes interfaces and raises events as it would
    // with a reader attached.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

void TestZulAccessibility::init()
{
    heard.clear();
    m_home = std::make_unique<PrivateHome>();
    m_studio = std::make_unique<Studio>();
    m_panels = std::make_shared<Panels>();
    // Budget holds an assignment, a unit conversion and a done task; Second, one minute earlier,
    // holds 2 * 3.
    const QList<ZulNote> notes{makeNote("Budget", QString::fromUtf8("maaş = 95000\n12 km to mi\n- [x] Pay rent"), kBase),
                               makeNote("Second", "2 * 3", kBase.addSecs(-60))};
    m_ids = {notes[0].id, notes[1].id};
    m_studio->seed(notes);
    // Real panels started on the studio, interface language English.
    startWithRealPanels(*m_studio, m_panels).setLanguage(VeskLanguage::en);
    VeskLanguage::setCurrent(VeskLanguage::en);
    // The drawer is made asynchronously; later tests use m_panels->drawer directly.
    QTRY_VERIFY(m_panels->drawer);
    // Studio view on the same view model, with a computational editor for the selected note.
    m_view = std::make_unique<MainZulStudioView>(
        viewModel(), QColor(0x7CA4FF), [](ZulStudioViewModel &model, const QUuid &id, QWidget *parent) -> QWidget * {
            return new ComputationalEditorView(&model, id, false, true, parent);
        });
    m_view->resize(1180, 740);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestZulAccessibility::cleanup()
{
    m_popover.reset();
    m_view.reset();
    m_studio.reset();
    m_home.reset();
}

QWidget *TestZulAccessibility::open(Surface surface)
{
    // Every case returns the window a reader would be in once the surface shows.
    switch (surface) {
    case Surface::workspace:
        return m_view.get();
    case Surface::find:
        // Ctrl+F in the note text opens find inside the studio window itself.
        QTest::keyClick(m_view->findChild<SynchronizedComputationalTextView *>(), Qt::Key_F, Qt::ControlModifier);
        return m_view.get();
    case Surface::settings:
        viewModel().setSelectedTab(ZulStudioTab::settings);
        return m_view.get();
    case Surface::drawer:
        viewModel().toggleEdgeDrawer();
        // The drawer is its own window, the drawer panel.
        return m_panels->drawer->drawerPanel();
    case Surface::sticky:
        viewModel().toggleFloatingSticky(m_ids[0]);
        // A null panel here fails the test's window check.
        return m_panels->stickies->panelsByNoteID().value(m_ids[0]).panel;
    case Surface::popover:
        // 120 + 5, so the popover shows a result and total of 125.
        viewModel().setQuickScratchText(QStringLiteral("120 + 5"));
        m_popover = std::make_unique<ZulTrayPopoverWindow>(&viewModel(), [] {}, QColor(0x7CA4FF));
        m_popover->show();
        return m_popover.get();
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

void TestZulAccessibility::everyShownControlIsNamedAndStated_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<VeskLanguage>("language");
    // The first string must be the window's own name; the rest must appear somewhere in the walk.
    QTest::addColumn<QStringList>("expected"); // the window's name first
    QTest::addColumn<int>("selectedTabs");

    // Result names read "Line N: value, kind, variable".
    const QString result = QString::fromUtf8("Line 1: 95,000, variable, maaş");
    QTest::newRow("workspace") << Surface::workspace << VeskLanguage(VeskLanguage::en)
                               << QStringList{QString::fromUtf8("Budget — VeskZul"), "Search notes & tags", "Note title", "Add tag", result,
                                              "Line 3: Done, task", "Indigo", "Budget, total 95,007.5, tasks 1/1 done"} << 1;
    QTest::newRow("workspace in Turkish")
        << Surface::workspace << VeskLanguage(VeskLanguage::tr)
        << QStringList{QString::fromUtf8("Budget — VeskZul"), QString::fromUtf8("Notlarda ve etiketlerde ara"), QString::fromUtf8("Not başlığı"),
                       QString::fromUtf8("Satır 1: 95,000, değişken, maaş"), QString::fromUtf8("Çivit"),
                       QString::fromUtf8("Budget, toplam 95,007.5, görev 1/1 tamam"), "Kapat"} << 1;
    QTest::newRow("find in Turkish") << Surface::find << VeskLanguage(VeskLanguage::tr)
                                     << QStringList{QString::fromUtf8("Budget — VeskZul"), "Notta bul", QString::fromUtf8("Sonraki Eşleşme (Enter)")} << 1;
    QTest::newRow("settings") << Surface::settings << VeskLanguage(VeskLanguage::en)
        << QStringList{QString::fromUtf8("Settings — VeskZul"), "Settings", "Left Edge", "Editor Font Size: 14 pt", "Auto-Tidy Ephemeral Scratch Notes",
                       "Default Currency (Mixed-Currency Blocks), TRY", "Interface Language, English"} << 1;
    QTest::newRow("settings in Turkish")
        << Surface::settings << VeskLanguage(VeskLanguage::tr)
        << QStringList{QString::fromUtf8("Ayarlar — VeskZul"), "Ayarlar", "Sol Kenar", QString::fromUtf8("Arayüz Dili, Türkçe (Turkish)"),
                       QString::fromUtf8("Varsayılan Para Birimi (Karışık Blok Toplamı), TRY")} << 1;
    QTest::newRow("drawer") << Surface::drawer << VeskLanguage(VeskLanguage::en)
                            << QStringList{"Budget", "Close Drawer (Esc)", result} << 0;
    QTest::newRow("sticky in Turkish") << Surface::sticky << VeskLanguage(VeskLanguage::tr)
        << QStringList{"Budget", QString::fromUtf8("Her Zaman Üstte Aç/Kapat"), QString::fromUtf8("Satır 3: Tamam, görev")} << 0;
    QTest::newRow("popover") << Surface::popover << VeskLanguage(VeskLanguage::en)
                             << QStringList{"VeskZul", "Instant Scratch Calculator", "Line 1: 125", "Total 125"} << 0;
}

// Opens a surface, switches the language, then walks the window and requires no faults, at most
// one focused object, the expected number of selected tabs and every expected name.
void TestZulAccessibility::everyShownControlIsNamedAndStated()
{
    QFETCH(Surface, surface);
    QFETCH(VeskLanguage, language);
    QFETCH(QStringList, expected);
    QFETCH(int, selectedTabs);

    // A row clicked leaves no row claiming the focus the editor holds.
    QListView *list = m_view->findChild<QListView *>();
    // Clicks the first list row before opening, so the focus check sees a row clicked and the
    // editor holding focus.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QWidget *window = open(surface);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // As the settings' language picker switches it.
    viewModel().setLanguage(language);
    VeskLanguage::setCurrent(language);

    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QCOMPARE(root->role(), QAccessible::Window);
    QCOMPARE(root->text(QAccessible::Name), expected.constFirst());
    Reading reading;
    // The gutter check compares against this count, taken from the view model's evaluation of the
    // Budget note.
    reading.results = viewModel().evaluation(m_ids[0]).lines.size();
    read(root, reading);
    QVERIFY2(reading.faults.isEmpty(), qPrintable(reading.faults.join(QStringLiteral("; "))));
    QVERIFY2(reading.focused <= 1, qPrintable(QString::number(reading.focused)));
    QCOMPARE(reading.selectedTabs, selectedTabs);
    for (const QString &name : expected)
        QVERIFY2(reading.names.contains(name), qPrintable(name + QStringLiteral(" in ") + reading.names.join('|')));
}

// Each row: a change to make, then the event, role and name a reader must receive for it.
void TestZulAccessibility::changesAreAnnounced_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QAccessible::Event>("event");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("a copied result raises the toast's alert")
        << "press result" << QAccessible::Alert << QAccessible::Notification << "Copied: 95,000";
    QTest::newRow("a changed result renames its object")
        << "edit" << QAccessible::NameChanged << QAccessible::ListItem << QString::fromUtf8("Line 1: 96,000, variable, maaş");
    QTest::newRow("an arrow on the tint dots takes the reader along")
        << "Right on tints" << QAccessible::Focus << QAccessible::RadioButton << "Emerald";
    QTest::newRow("a row's action opens its note")
        << "select row" << QAccessible::SelectionAdd << QAccessible::ListItem << "Second, total 6";
    QTest::newRow("a term typed into find tells the count")
        << "find m" << QAccessible::Alert << QAccessible::Notification << QString::fromUtf8("1 of 3, line 1: maaş = 95000");
    QTest::newRow("Return in find tells the next match's place")
        << "find m, Return" << QAccessible::Alert << QAccessible::Notification << "2 of 3, line 2: 12 km to mi";
    QTest::newRow("a term found nowhere says so")
        << "find q" << QAccessible::Alert << QAccessible::Notification << "No matches";
    QTest::newRow("a search that leaves one note names it")
        << "search bud" << QAccessible::Alert << QAccessible::Notification << "1 note: Budget";
    QTest::newRow("a search tells how many notes it kept")
        << "search e" << QAccessible::Alert << QAccessible::Notification << "2 notes";
    QTest::newRow("a filter that leaves no note says so")
        << "Pinned filter" << QAccessible::Alert << QAccessible::Notification << "No matching notes";
    QTest::newRow("an added tag is told")
        << "tag #Budget" << QAccessible::Alert << QAccessible::Notification << "Tag added: #budget";
    QTest::newRow("a created note is told")
        << "new note" << QAccessible::Alert << QAccessible::Notification << "Note created: New Note";
    QTest::newRow("the export menu opens on its first item")
        << "open export" << QAccessible::Focus << QAccessible::MenuItem << "Export Markdown (.md) with Results";
    QTest::newRow("Tab from the text lands on the caret's result")
        << "Tab to results" << QAccessible::Focus << QAccessible::ListItem << QString::fromUtf8("Line 1: 95,000, variable, maaş");
    QTest::newRow("Down in the results goes to the next line's")
        << "Down in results" << QAccessible::Focus << QAccessible::ListItem << QString::fromUtf8("Line 2: 7.456 mi, unit");
    QTest::newRow("End in the results goes to the last, a task")
        << "End in results" << QAccessible::Focus << QAccessible::CheckBox << "Line 3: Done, task";
    QTest::newRow("Return on a result copies it")
        << "Return on result" << QAccessible::Alert << QAccessible::Notification << "Copied: 95,000";
    QTest::newRow("Space on a task unticks it")
        << "Space on task" << QAccessible::NameChanged << QAccessible::CheckBox << "Line 3: Todo, task";
    QTest::newRow("Escape goes back into the text")
        << "Escape in results" << QAccessible::Focus << QAccessible::EditableText << "Note text";
    QTest::newRow("Tab into the list names the open note")
        << "Tab to list" << QAccessible::Focus << QAccessible::ListItem << "Budget, total 95,007.5, tasks 1/1 done";
    QTest::newRow("Down on the only match names it again")
        << "Down on one match" << QAccessible::Alert << QAccessible::Notification << "Budget, total 95,007.5, tasks 1/1 done";
    QTest::newRow("a filter is a radio button of its group")
        << "choose filter" << QAccessible::StateChanged << QAccessible::RadioButton << "Pinned";
    QTest::newRow("pressing a sticky's collapse button says what it did")
        << "press collapse" << QAccessible::Alert << QAccessible::Notification << "Collapsed";
    QTest::newRow("a sticky's collapse button tells it folded")
        << "collapse sticky" << QAccessible::StateChanged << QAccessible::Button << "Collapse / Expand";
}

// Sets up the state a change needs, clears what was heard, makes the change and waits for the
// exact event; some rows then check the model or clipboard as well.
void TestZulAccessibility::changesAreAnnounced()
{
    QFETCH(QString, change);
    QFETCH(QAccessible::Event, event);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);

    auto *gutterWidget = m_view->findChild<ZulResultGutter *>();
    auto *text = m_view->findChild<SynchronizedComputationalTextView *>();
    QAccessibleInterface *gutter = QAccessible::queryAccessibleInterface(gutterWidget);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_view->findChild<QListView *>());
    QVERIFY(gutter->child(0));
    QAccessibleInterface *collapse = nullptr;
    if (change.endsWith("results") || change.endsWith("result") || change.endsWith("task")) {
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        text->setFocus(Qt::OtherFocusReason);
        // The results are entered at the caret's line: the first.
        text->moveCursor(QTextCursor::Start);
        if (change != "Tab to results") {
            gutterWidget->setFocus(Qt::TabFocusReason);
            if (change == "Space on task")
                QTest::keyClick(gutterWidget, Qt::Key_End);
            QCoreApplication::processEvents();
        }
    } else if (change == "Down on one match") {
        QTest::keyClicks(m_view->findChild<ZulSidebarView *>()->searchField(), QStringLiteral("bud"));
        m_view->findChild<QListView *>()->setFocus(Qt::TabFocusReason);
        // The search's own outcome is told first, as a user hears it before
        // pressing a key.
        QTRY_VERIFY(heard.contains({QAccessible::Alert, QAccessible::Notification, QStringLiteral("1 note: Budget")}));
    } else if (change == "collapse sticky" || change == "press collapse") {
        QWidget *window = open(Surface::sticky);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        collapse = QAccessible::queryAccessibleInterface(window->findChild<FloatingStickyNoteView *>()->collapseButton());
        QVERIFY(collapse->state().expandable && collapse->state().expanded);
    }
    // Only events raised by the change itself are matched from here.
    heard.clear();
    if (change == "Tab to results")
        QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    else if (const QHash<QString, Qt::Key> keys{{"Down in results", Qt::Key_Down}, {"End in results", Qt::Key_End},
                                                 {"Return on result", Qt::Key_Return}, {"Space on task", Qt::Key_Space},
                                                 {"Escape in results", Qt::Key_Escape}};
             keys.contains(change))
        QTest::keyClick(gutterWidget, keys[change]);
    else if (change == "Tab to list")
        m_view->findChild<QListView *>()->setFocus(Qt::TabFocusReason);
    else if (change == "Down on one match")
        QTest::keyClick(m_view->findChild<QListView *>(), Qt::Key_Down);
    else if (change == "choose filter")
        m_view->findChild<ZulSidebarView *>()->filterChip(ZulNoteFilter::pinned)->click();
    else if (change == "collapse sticky")
        m_panels->stickies->toggleCollapse(m_ids[0]);
    else if (change == "press collapse")
        QTest::keyClick(m_panels->stickies->panelsByNoteID().value(m_ids[0]).panel->findChild<FloatingStickyNoteView *>()->collapseButton(),
                        Qt::Key_Space);
    else if (change == "press result")
        gutter->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else if (change == "Right on tints") {
        auto *tints = m_view->findChild<ZulTintDotPicker *>();
        tints->setFocus(Qt::TabFocusReason);
        // As a reader that has read the dots.
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(tints);
        // Asking for each dot's interface first, as a reader would, so the Right key's Focus event
        // refers to an object that already exists.
        for (int i = 0; i < row->childCount(); ++i)
            QVERIFY(row->child(i));
        // The reading above raised events of its own; they are dropped again.
        heard.clear();
        QTest::keyClick(tints, Qt::Key_Right);
    } else if (change == "edit")
        viewModel().updateNoteContent(m_ids[0], QString::fromUtf8("maaş = 96000\n12 km to mi\n- [x] Pay rent"));
    else if (change.startsWith("find ")) {
        open(Surface::find);
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(field);
        // The one-letter term that follows "find ".
        QTest::keyClicks(field, change.mid(5, 1));
        if (change.endsWith("Return"))
            QTest::keyClick(field, Qt::Key_Return);
    } else if (change.startsWith("search "))
        QTest::keyClicks(m_view->findChild<ZulSidebarView *>()->searchField(), change.mid(7));
    else if (change == "Pinned filter")
        m_view->findChild<ZulSidebarView *>()->filterChip(ZulNoteFilter::pinned)->click();
    else if (change == "tag #Budget") {
        QLineEdit *field = nullptr;
        // Finds the field by its accessible name; if several match, the last one wins.
        for (QLineEdit *candidate : m_view->findChildren<QLineEdit *>())
            field = candidate->accessibleName() == "Add tag" ? candidate : field;
        QVERIFY(field);
        // Padded with spaces and capitalised; the announcement must give the tag trimmed and
        // lowercased.
        QTest::keyClicks(field, " #Budget ");
        QTest::keyClick(field, Qt::Key_Return);
    } else if (change == "new note")
        m_view->newNoteButton()->click();
    else if (change == "open export")
        m_view->findChild<ZulEditorNoteHeader *>()->exportButton()->click();
    else
        list->tableInterface()->cellAt(1, 0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());

    // Polls until the exact event, role and name triple has been heard.
    QTRY_VERIFY2(heard.contains({event, role, name}), qPrintable(name));
    if (event == QAccessible::Focus) {
        // What the reader last heard of is where it stays.
        QCoreApplication::processEvents();
        // After further events settle, the last Focus heard must still name the target, so focus
        // has not moved on.
        const auto last = std::find_if(heard.crbegin(), heard.crend(),
                                       [](const auto &one) { return std::get<0>(one) == QAccessible::Focus; });
        QCOMPARE(std::get<2>(*last), name);
    }
    if (change == "Return on result")
        QCOMPARE(m_studio->clipboard->text, QStringLiteral("95,000"));
    // Space unticked the task in the stored note text itself.
    if (change == "Space on task")
        QCOMPARE(viewModel().note(m_ids[0])->content, QString::fromUtf8("maaş = 95000\n12 km to mi\n- [ ] Pay rent"));
    // Escape returns to the text on the first line, where the caret was.
    if (change == "Escape in results")
        QCOMPARE(text->textCursor().blockNumber(), 0);
    // Choosing Pinned must leave the All chip unchecked, as one radio of a group.
    if (change == "choose filter")
        QVERIFY(!QAccessible::queryAccessibleInterface(m_view->findChild<ZulSidebarView *>()->filterChip(ZulNoteFilter::all))
                     ->state().checked);
    if (collapse) {
        // After collapsing, the button must report collapsed and not expanded, and the sticky's
        // badge must still give the total.
        QVERIFY(collapse->state().expandable && collapse->state().collapsed && !collapse->state().expanded);
        const QWidget *window = m_panels->stickies->panelsByNoteID().value(m_ids[0]).panel;
        QCOMPARE(QAccessible::queryAccessibleInterface(window->findChild<FloatingStickyNoteView *>()->totalBadge())
                     ->text(QAccessible::Name),
                 QStringLiteral("Total 95,007.46"));
    }
    if (change == "select row") {
        QCOMPARE(viewModel().selectedNoteID(), std::optional<QUuid>(m_ids[1]));
        // Selection moved to the second note in the model and in the list's table interface.
        QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{1});
    }
}

// Creating and floating a sticky must announce it and raise at most 46 events a reader keeps.
void TestZulAccessibility::aStickyIsMadeInFewEvents()
{
    heard.clear();
    viewModel().createAndFloatStickyNote();
    // The new sticky's note is taken as the first in notes().
    QWidget *panel = m_panels->stickies->panelsByNoteID().value(viewModel().notes().constFirst().id).panel;
    QVERIFY(panel);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // True once an Alert whose name starts "Floating sticky created: " has been heard.
    const auto told = [] {
        return std::any_of(heard.cbegin(), heard.cend(), [](const auto &event) {
            return std::get<0>(event) == QAccessible::Alert &&
                   std::get<2>(event).startsWith(QStringLiteral("Floating sticky created: "));
        });
    };
    QTRY_VERIFY(told());
    // Waits out the announcer's pause, so events it raises late are counted too.
    QTest::qWait(VeskAnnouncer::pauseMs);
    // A reader keeps all but the news of things coming into view (it speaks
    // only a notification's), and once it holds more than 50 it drops what
    // it is not speaking at that moment, the toast among it.
    // Among them the studio naming its window for the new note and the
    // sticky's text saying how to reach its results.
    constexpr qsizetype bound = 46;
    QStringList kept;
    for (const auto &[event, role, name] : std::as_const(heard)) {
        // Show and hide events are skipped unless they belong to a notification.
        if ((event == QAccessible::ObjectShow || event == QAccessible::ObjectHide) && role != QAccessible::Notification)
            continue;
        // Event and role are turned into their enum key names so a failure lists the events
        // readably.
        kept.append(QStringLiteral("%1 %2 '%3'")
                        .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Event>().valueToKey(event)),
                             QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role)), name));
    }
    // A failure prints the count and every kept event, one per line.
    QVERIFY2(kept.size() <= bound, qPrintable(QString::number(kept.size()) + ":\n" + kept.join("\n")));
}

QTEST_MAIN(TestZulAccessibility)
#include "tst_zulaccessibility.moc"
