/*
 * Drives the application's command menu through real windows and checks what its actions and key
 * sequences do to the shared view model. Each test starts from one seeded note, a fixed clock, a
 * stubbed clipboard, file chooser and rate source, and real sticky and drawer panels. showWindow
 * puts one of four windows in front and waits for it to take the keyboard, so key sequences go
 * through that window's own shortcut handling. The data functions pair every command with every
 * window, list the two commands that need a selection, and give each command's English and Turkish
 * titles with its keys.
 */
#include "PanelTestSupport.h"

#include "App/ZulCommandMenu.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskContextMenuKey.h"
#include "Views/EdgeDrawerPanel.h"
#include "Views/MainZulStudioView.h"
#include "Views/ZulTrayPopoverWindow.h"

#include <QAction>
#include <QtTest>

using namespace studiotest;
using namespace paneltest;

// Lets QTest::addColumn and QFETCH store the command enum in their QVariant-based data tables.
Q_DECLARE_METATYPE(ZulCommandID)

namespace {

// Fixed creation time for the seeded note, so nothing depends on when the test runs.
const QDateTime kBase = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

} // namespace

class TestZulCommandMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shortcutsReachTheViewModel_data();
    void shortcutsReachTheViewModel();
    void copyAndExportNeedASelection_data();
    void copyAndExportNeedASelection();
    void titlesAndKeys_data();
    void titlesAndKeys();

private:
    // Dereferences the studio's view model, so it is valid only between init and cleanup.
    ZulStudioViewModel &viewModel() { return *m_studio->viewModel; }
    // One of the application's windows, shown, with the keyboard.
    QWidget *showWindow(const QString &window);

    std::unique_ptr<PrivateHome> m_home;
    std::unique_ptr<Studio> m_studio;
    std::shared_ptr<Panels> m_panels;
    std::unique_ptr<ZulCommandMenu> m_menu;
    // Owns only the studio view or the popover; sticky and drawer panels belong to the panels, so
    // it stays empty for them.
    std::unique_ptr<QWidget> m_window; // the studio or the popover
};

void TestZulCommandMenu::initTestCase()
{
    // Set once for the whole run, before any window exists, so every window built later shares it.
    VeskContextMenuKey::applyApplicationWide();
    // As a desktop whose pop-up menus leave out the keys of their items.
    QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, true);
}

void TestZulCommandMenu::init()
{
    m_home = std::make_unique<PrivateHome>();
    m_studio = std::make_unique<Studio>();
    m_studio->seed({makeNote("Sums", "2 + 3\n10 USD", kBase)});
    // The clock stays one minute after the note's creation time for the whole test.
    m_studio->clock->fixed = kBase.addSecs(60);
    // No handle showing a moment after start, while a window takes the keyboard.
    ZulConfig config;
    config.edgeDrawerEnabled = false;
    // Saved before startWithRealPanels runs, so the disabled drawer is in effect from start.
    QVERIFY(m_studio->storage.saveConfig(config).ok());
    m_panels = std::make_shared<Panels>();
    // Titles start in English, which titlesAndKeys checks before it switches to Turkish.
    startWithRealPanels(*m_studio, m_panels).setLanguage(VeskLanguage::en);
    // An export lands as export.md in the studio's folder, which the export case then looks for.
    m_studio->chooser->answer = m_studio->folder.filePath("export.md");
    // The menu is built last, on the view model of the already-started studio.
    m_menu = std::make_unique<ZulCommandMenu>(viewModel());
}

void TestZulCommandMenu::cleanup()
{
    // Window and menu go first because both refer to the view model, which the studio owns.
    m_window.reset();
    m_menu.reset();
    m_studio.reset();
    m_panels.reset();
    m_home.reset();
}

QWidget *TestZulCommandMenu::showWindow(const QString &window)
{
    // Assumes a note is selected; the seeded note gives that, but copyAndExportNeedASelection
    // clears it and never calls this.
    const QUuid selected = *viewModel().selectedNoteID();
    QWidget *shown = nullptr;
    if (window == "studio") {
        auto *studio = new MainZulStudioView(viewModel(), QColor(0x7CA4FF), MainZulStudioView::EditorFactory());
        studio->setCommandMenu(m_menu.get());
        m_window.reset(shown = studio);
        studio->show();
    } else if (window == "popover") {
        // The popover gets a callback that does nothing, and it is accepted once exposed rather
        // than once active, unlike the other windows.
        auto *popover = new ZulTrayPopoverWindow(&viewModel(), [] {}, QColor(0x7CA4FF));
        m_window.reset(popover);
        popover->showNear(std::nullopt);
        return QTest::qWaitForWindowExposed(popover) ? popover : nullptr;
    } else if (window == "sticky") {
        viewModel().toggleFloatingSticky(selected);
        // value() on a missing note gives a default entry with no panel, so shown becomes null and
        // the caller's QVERIFY fails.
        shown = m_panels->stickies->panelsByNoteID().value(selected).panel;
    } else {
        // Any other name, here "drawer", opens the edge drawer and uses its panel.
        viewModel().toggleEdgeDrawer();
        shown = m_panels->drawer->drawerPanel();
    }
    // Null when no window appeared or it never became active.
    return shown && QTest::qWaitForWindowActive(shown) ? shown : nullptr;
}

void TestZulCommandMenu::shortcutsReachTheViewModel_data()
{
    // Each command's keys pressed in each window of the application, the
    // studio closed for the others, as it is without a tray.
    QTest::addColumn<ZulCommandID>("command");
    QTest::addColumn<QString>("window");
    // One row per window and command; the studio is never shown for the three other windows.
    for (const char *window : {"studio", "sticky", "drawer", "popover"}) {
        for (const ZulCommand &command : ZulCommand::all())
            QTest::addRow("%s from the %s", command.english, window) << command.id << QString(window);
    }
}

void TestZulCommandMenu::shortcutsReachTheViewModel()
{
    QFETCH(ZulCommandID, command);
    QFETCH(QString, window);
    QWidget *shown = showWindow(window);
    QVERIFY(shown);
    const qsizetype notesBefore = viewModel().notes().size();
    const qsizetype stickiesBefore = viewModel().activeStickyCount();
    const bool drawerWasOpen = viewModel().isEdgeDrawerOpen();
    QSignalSpy opened(&viewModel(), &ZulStudioViewModel::scratchCalculatorRequested);
    QSignalSpy spoken(&viewModel(), &ZulStudioViewModel::lineResultRequested);
    // Sent to the window handle, not to the menu, so the shortcut must be reachable from whichever
    // window is active.
    QTest::keySequence(shown->windowHandle(), ZulCommand::of(command).keySequence());

    // Only these two commands add a note; every other command must leave the count as it was.
    const bool creates = command == ZulCommandID::newNote || command == ZulCommandID::newFloatingSticky;
    QCOMPARE(viewModel().notes().size(), notesBefore + (creates ? 1 : 0));
    // For the creating commands the new note is expected at the front of the list.
    const ZulNote &first = viewModel().notes().first();
    switch (command) {
    case ZulCommandID::newNote:
        QCOMPARE(first.title, QString("New Note"));
        QVERIFY(!first.isEphemeral);
        QCOMPARE(first.tint, ZulNoteTint::indigo);
        break;
    case ZulCommandID::toggleEdgeDrawer:
        QCOMPARE(viewModel().isEdgeDrawerOpen(), !drawerWasOpen);
        break;
    case ZulCommandID::newFloatingSticky:
        QVERIFY(first.isFloatingSticky);
        QCOMPARE(m_panels->stickies->panelsByNoteID().size(), stickiesBefore + 1);
        break;
    case ZulCommandID::copyActiveNote:
        QCOMPARE(m_studio->clipboard->writes, 1);
        // The copied text begins with the first line of the seeded note, "2 + 3".
        QVERIFY(m_studio->clipboard->text.startsWith("2 + 3"));
        break;
    case ZulCommandID::exportActiveNote:
        // The chooser must have been offered exactly one format, Markdown with results.
        QCOMPARE(m_studio->chooser->formats, QList<ZulExportFormat>{ZulExportFormat::markdownWithResults});
        QVERIFY(QFile::exists(m_studio->folder.filePath("export.md")));
        break;
    case ZulCommandID::refreshLiveCurrencyRates:
        QCOMPARE(m_studio->rates->requests, 1);
        break;
    case ZulCommandID::openScratchCalculator:
        QCOMPARE(opened.count(), 1);
        break;
    case ZulCommandID::speakLineResult:
        QCOMPARE(spoken.count(), 1);
        break;
    }
}

void TestZulCommandMenu::copyAndExportNeedASelection_data()
{
    QTest::addColumn<ZulCommandID>("command");
    QTest::newRow("copy") << ZulCommandID::copyActiveNote;
    QTest::newRow("export") << ZulCommandID::exportActiveNote;
}

void TestZulCommandMenu::copyAndExportNeedASelection()
{
    QFETCH(ZulCommandID, command);
    // With no selection, triggering the action directly must do nothing at all: no clipboard
    // write, no name offered by the chooser and no toast.
    viewModel().setSelectedNoteID(std::nullopt);
    m_menu->action(command)->trigger();
    QCOMPARE(m_studio->clipboard->writes, 0);
    QVERIFY(m_studio->chooser->proposedNames.isEmpty());
    QCOMPARE(viewModel().toastMessage(), std::nullopt);
}

void TestZulCommandMenu::titlesAndKeys_data()
{
    QTest::addColumn<ZulCommandID>("command");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("turkish");
    QTest::addColumn<QKeySequence>("keys");
    using C = ZulCommandID;
    QTest::newRow("new note") << C::newNote << "New Note" << "Yeni Not" << QKeySequence("Ctrl+N");
    QTest::newRow("drawer") << C::toggleEdgeDrawer << "Toggle Screen Edge Drawer"
                            << "Ekran Kenarı Çekmecesini Aç/Kapat" << QKeySequence("Ctrl+Alt+N");
    QTest::newRow("sticky") << C::newFloatingSticky << "New Floating Sticky Note" << "Yeni Yüzen Yapışkan Not"
                            << QKeySequence("Ctrl+Alt+Shift+N");
    QTest::newRow("copy") << C::copyActiveNote << "Copy Active Note with Live Results"
                          << "Aktif Notu Canlı Sonuçlarla Kopyala" << QKeySequence("Ctrl+Alt+C");
    QTest::newRow("export") << C::exportActiveNote << "Export Active Note as Markdown (.md)"
                            << "Aktif Notu Markdown (.md) Olarak Dışa Aktar" << QKeySequence("Ctrl+Shift+E");
    QTest::newRow("rates") << C::refreshLiveCurrencyRates << "Refresh Live Currency Rates"
                           << "Canlı Döviz Kurlarını Güncelle" << QKeySequence("Ctrl+Alt+R");
    QTest::newRow("scratch calculator") << C::openScratchCalculator << "Instant Scratch Calculator"
                                        << "Anlık Hesaplamalı Karalama" << QKeySequence("Ctrl+Alt+S");
    QTest::newRow("line result") << C::speakLineResult << "Speak Result of Current Line"
                                 << "Geçerli Satırın Sonucunu Oku" << QKeySequence("Ctrl+Return");
}

void TestZulCommandMenu::titlesAndKeys()
{
    QFETCH(ZulCommandID, command);
    QFETCH(QString, english);
    QFETCH(QString, turkish);
    QFETCH(QKeySequence, keys);
    // The menu as the studio's header button opens it where there is no
    // tray: by a click, Return or the context-menu key.
    auto *studio = static_cast<MainZulStudioView *>(showWindow("studio"));
    QVERIFY(studio);
    VeskButton *button = studio->commandMenuButton();
    QCOMPARE(button->accessibleName(), QString("VeskZul Menu"));
    // Each way of opening is tried in turn; closing first means the popup check can only pass by
    // reopening.
    for (const char *opening : {"click", "Return", "Shift+F10"}) {
        m_menu->close();
        button->setFocus(Qt::TabFocusReason);
        // opening is a C string, so it is compared as text through QLatin1String rather than as a
        // pointer.
        if (opening == QLatin1String("click"))
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        else
            QTest::keySequence(studio->windowHandle(), QKeySequence(opening));
        // Polled, since the popup may open after the event returns.
        QTRY_VERIFY2(QApplication::activePopupWidget() == m_menu.get(), opening);
    }
    QCOMPARE(m_menu->title(), QString("VeskZul"));
    QCOMPARE(m_menu->action(command)->text(), english);
    // The next check needs the keys shown even though initTestCase hides shortcuts in context
    // menus app-wide.
    QCOMPARE(m_menu->action(command)->shortcut(), keys);
    // Drawn beside the item's title.
    QVERIFY(m_menu->action(command)->isShortcutVisibleInContextMenu());
    // Switching the language must retitle the existing action and rename the button without
    // rebuilding either.
    viewModel().setLanguage(VeskLanguage::tr);
    QCOMPARE(m_menu->action(command)->text(), turkish);
    QCOMPARE(button->accessibleName(), QString("VeskZul Menüsü"));
    // Dividers before copying, before the rates and before the calculator.
    const QList<QAction *> items = m_menu->actions();
    // Eight commands and three dividers: 0 to 2 new note, drawer and sticky, divider at 3, copy
    // and export at 4 and 5, divider at 6, rates at 7, divider at 8, then the calculator and the
    // line result at 9 and 10.
    QCOMPARE(items.size(), 11);
    QVERIFY(items.at(3)->isSeparator());
    QVERIFY(items.at(6)->isSeparator());
    QVERIFY(items.at(8)->isSeparator());
    m_menu->close();
}

// QTEST_MAIN makes the QApplication that the widgets need.
QTEST_MAIN(TestZulCommandMenu)
#include "tst_zulcommandmenu.moc"
