/*
 * Drives VeskZulApp end to end through Qt Test: where the studio window opens and how it comes
 * back, hiding on close and reopening on request, deferring the tray until the studio's first
 * frame is painted, the tray's icon text and menu, the look of menus, Qt's own dialogs in the
 * interface language, notices when nothing can open a page or folder, tray clicks and the popover,
 * when quitting happens, and the choice of window-system platform. init builds a private home, a
 * Studio seeded with two notes and a fixed clock, and an English app, then waits for its tray.
 * cleanup releases app, studio and home in the reverse of that order. Several tests replace m_app
 * with an instance built for their own case.
 */
#include "PanelTestSupport.h"

#include "App/VeskZulApp.h"
#include "App/ZulCommandMenu.h"
#include "App/ZulTrayIcon.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskFeedbackButton.h"
#include "Views/ZulChipButton.h"
#include "Views/ZulEditorChip.h"
#include "Views/ZulEditorStatusBar.h"
#include "Views/ZulSidebarView.h"
#include "App/ZulWindowSystemChoice.h"
#include "VeskKit/System/VeskReopenStudioWindowNotifier.h"
#include "ViewModels/ZulDesktopStudioServices.h"
#include "Views/ZulTrayPopoverWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace studiotest;

namespace {

// Fixed UTC instant behind the seeded notes' times and the fixed clock, so nothing depends on the
// machine's time zone or the current time.
const QDateTime kBase = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

// Counts pixels that are both mostly opaque (alpha above 128) and light (grey above 200), the pale
// ink of a drawn icon; the count is only compared between two renderings, never against a fixed
// figure.
int inkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    return count;
}

} // namespace

// Each private slot is one test case; every slot ending in _data fills the rows of the test of the
// same name, which QFETCH reads. The three members hold the fixture that init rebuilds before
// every case.
class TestVeskZulApp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void studioWindowGeometry_data();
    void studioWindowGeometry();
    void studioFitsTheScreen();
    void closingHidesAndReopenRequestsBringItBack();
    void restOfStartupFollowsTheFirstFrame();
    void trayShowsMenuBarText();
    void trayMenuHoldsCommandsAndQuit();
    void everyMenuIsDarkGlass();
    void qtDialogsAndMenusSpeakTheLanguage_data();
    void qtDialogsAndMenusSpeakTheLanguage();
    void nothingToOpenWithSaysWhere_data();
    void nothingToOpenWithSaysWhere();
    void trayClickRunsTheClickAction();
    void trayClickTogglesThePopover();
    void quitting_data();
    void quitting();
    void platformChoice_data();
    void platformChoice();

private:
    // Temporary home directory for the run, made first in init and released last in cleanup.
    std::unique_ptr<PrivateHome> m_home;
    // Seeded storage, fake clock, clipboard and grabber, plus the environment handed to each
    // VeskZulApp.
    std::unique_ptr<Studio> m_studio;
    std::unique_ptr<VeskZulApp> m_app;
};

void TestVeskZulApp::initTestCase()
{
    // Closing the studio must not end the event loop: tests expect a close to hide the window, and
    // quitting checks exec's return code itself.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestVeskZulApp::init()
{
    m_home = std::make_unique<PrivateHome>();
    m_studio = std::make_unique<Studio>();
    // Two notes, "Words" one minute after "Total"; the clock is then pinned two minutes after the
    // base, later than both.
    m_studio->seed({makeNote("Total", "1200 + 34.6", kBase), makeNote("Words", "hello", kBase.addSecs(60))});
    m_studio->clock->fixed = kBase.addSecs(120);
    m_studio->activation = std::make_shared<ZulDesktopWindowActivation>();
    // Default-constructed editor factory; studioFitsTheScreen builds its own app with the real
    // studio editor factory instead.
    m_app = std::make_unique<VeskZulApp>(m_studio->storage, m_studio->environment(), MainZulStudioView::EditorFactory());
    // English, so every string compared below is the English one unless a test switches language.
    m_app->viewModel().setLanguage(VeskLanguage::en);
    // With no studio opened, the tray comes at the next turn of the loop.
    QTRY_VERIFY(m_app->trayIcon());
}

void TestVeskZulApp::cleanup()
{
    // Torn down in reverse order of creation, so the app goes before the storage and environment
    // it was given.
    m_app.reset();
    m_studio.reset();
    m_home.reset();
}

// A null expected rectangle stands for the default size centred on the screen; others are the
// rectangle set before leaving.
void TestVeskZulApp::studioWindowGeometry_data()
{
    // How the window was left, and how it comes back (none: default, centred).
    QTest::addColumn<QString>("before");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("first start") << "" << QRect();
    QTest::newRow("closed and opened again") << "close" << QRect(40, 30, 1020, 660);
    QTest::newRow("after a restart") << "restart" << QRect(40, 30, 1020, 660);
    QTest::newRow("left where no screen shows it") << "offscreen" << QRect();
    QTest::newRow("left on the screen by a sliver") << "sliver" << QRect();
}

// Each row optionally opens the window, places it, closes it and, except for "close", builds a new
// app on the same storage, so only stored geometry can carry over; then opens the studio and
// checks where it lands.
void TestVeskZulApp::studioWindowGeometry()
{
    QFETCH(QString, before);
    QFETCH(QRect, expected);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!before.isEmpty()) {
        m_app->openStudioWindow();
        // Offscreen puts the left edge at 5000, sliver 30 pixels short of the screen's right edge,
        // every other row at 40.
        const int x = before == "offscreen" ? 5000 : before == "sliver" ? screen.right() - 30 : 40;
        m_app->studioWindow()->setGeometry(QRect(x, 30, 1020, 660));
        m_app->studioWindow()->close();
        // A plain close keeps the app; every other row stands for a restart with a new app.
        if (before != "close")
            m_app = std::make_unique<VeskZulApp>(m_studio->storage, m_studio->environment(),
                                                 MainZulStudioView::EditorFactory());
    }
    m_app->openStudioWindow();
    MainZulStudioView *studio = m_app->studioWindow();
    QVERIFY(studio && QTest::qWaitForWindowExposed(studio));
    // No larger than the screen, and wholly on it.
    const QSize size = (expected.isNull() ? QSize(1180, 740) : expected.size()).boundedTo(screen.size());
    // Keeps the right edge on screen: with a screen whose available area spans 0 to 1919, a
    // 1020-wide window may start at most at 900, so x 40 stays 40.
    const QPoint placed(std::min(expected.x(), screen.right() + 1 - size.width()), expected.y());
    // Default case: the centre of a rectangle of that size is moved onto the screen's centre.
    QCOMPARE(studio->geometry(), QRect(expected.isNull() ? screen.center() - QRect(QPoint(), size).center() : placed, size));
    QCOMPARE(studio->objectName(), QString("studio"));
    QCOMPARE(studio->windowTitle(), QString("VeskZul"));
    QCOMPARE(studio->minimumSize(), QSize(1020, 660).boundedTo(screen.size()));
    QVERIFY(studio->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Every command action must also be attached to the studio window itself.
    for (QAction *action : m_app->commandMenu()->commandActions())
        QVERIFY(studio->actions().contains(action));
    QCOMPARE(studio->commandMenu(), m_app->commandMenu());
    // Opening again reuses the window.
    m_app->openStudioWindow();
    QCOMPARE(m_app->studioWindow(), studio);
}

// Opens the studio with a long, full note and checks that the window and every named control fit,
// also at the scales the X-server runs use.
void TestVeskZulApp::studioFitsTheScreen()
{
    // Also on X servers at a desktop's scale (tst_veskzulapp_*: Xft.dpi 120, 144, 192 in Turkish).
    QScreen *screen = QGuiApplication::primaryScreen();
    // When a scaled run sets VESK_TEST_SCALE, the device pixel ratio as a percentage must match
    // it, so a wrongly set-up run fails rather than quietly testing at 100.
    if (qEnvironmentVariableIsSet("VESK_TEST_SCALE"))
        QCOMPARE(qRound(screen->devicePixelRatio() * 100), qEnvironmentVariableIntValue("VESK_TEST_SCALE"));
    // Real studio editor, so the status bar with its sum, average, copy and sticky controls
    // exists.
    m_app = std::make_unique<VeskZulApp>(m_studio->storage, m_studio->environment(), VeskZulApp::studioEditorFactory());
    const QUuid total = m_app->viewModel().notes().constLast().id; // all the status bar can show, long
    // Two numbers, a done task and an open one give the status bar every chip it can show.
    m_app->viewModel().updateNoteContent(total, "95000.25\n156683.74\n- [x] pay rent today\n- [ ] file");
    m_app->viewModel().setSelectedNoteID(total);
    m_app->openStudioWindow();
    MainZulStudioView *studio = m_app->studioWindow();
    // The frame, title bar included, must lie inside the available area, not just the client area.
    QVERIFY(QTest::qWaitForWindowExposed(studio) && screen->availableGeometry().contains(studio->frameGeometry()));
    // Filling it, maximised: openbox stacks a frameless one of the screen's size over the panels kept above.
    QCOMPARE(studio->isMaximized(), studio->frameGeometry().size() == screen->availableGeometry().size());
    // Every control inside the window, whole, no label cut short.
    const auto *bar = studio->editor()->findChild<ZulEditorStatusBar *>();
    // Each control must be visible in the window, at least as wide as its size hint, and wholly
    // inside the window; a failure names the control's class.
    for (QWidget *control : QList<QWidget *>{studio->workspaceTabButton(), studio->settingsTabButton(),
                                             studio->edgeDrawerButton(), studio->stickyButton(), studio->newNoteButton(),
                                             studio->sidebar()->quickScratchButton(), bar->sumChip(),
                                             bar->averageChip(), bar->copyButton(), bar->stickyButton()})
        QVERIFY2(control->isVisibleTo(studio) && control->width() >= control->sizeHint().width() &&
                     studio->rect().contains(QRect(control->mapTo(studio, QPoint()), control->size())),
                 control->metaObject()->className());
}

// Close hides rather than deletes, and both the view model and a posted reopen request show that
// same window again.
void TestVeskZulApp::closingHidesAndReopenRequestsBringItBack()
{
    m_app->openStudioWindow();
    QPointer<MainZulStudioView> studio = m_app->studioWindow();
    QVERIFY(QTest::qWaitForWindowExposed(studio));
    QVERIFY(studio->close());
    // The QPointer is still set, so close hid the window without destroying it.
    QVERIFY(studio);
    QVERIFY(!studio->isVisible());

    // The view model's way back, e.g. a note opened from elsewhere.
    const QUuid words = m_app->viewModel().notes().first().id;
    // Settings tab first, so the check below proves that opening for a note switches back to the
    // workspace.
    m_app->viewModel().setSelectedTab(ZulStudioTab::settings);
    m_app->viewModel().openStudioWindowForNote(words);
    QVERIFY(studio->isVisible());
    QCOMPARE(m_app->viewModel().selectedNoteID(), std::optional<QUuid>(words));
    QCOMPARE(m_app->viewModel().selectedTab(), ZulStudioTab::workspace);

    // A reopen request (a second launch, the tray) while it is closed.
    studio->close();
    // The request is delivered asynchronously, hence the polling check.
    VeskReopenStudioWindowNotifier::post();
    QTRY_VERIFY(studio->isVisible());
    // Reopening reuses the hidden window instead of building another.
    QCOMPARE(m_app->studioWindow(), studio.data());
}

// With startsAfterFirstFrame set, the tray, its menu and the grabs must appear only after the
// studio has painted exactly once.
void TestVeskZulApp::restOfStartupFollowsTheFirstFrame()
{
    // Counts the studio's paints on the screen.
    class Watch : public QObject {
    public:
        // Paint events of the visible widget named "studio" seen through the application-wide
        // event filter.
        int paints = 0;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->objectName() == "studio"
                && static_cast<QWidget *>(watched)->isVisible())
                ++paints;
            return QObject::eventFilter(watched, event);
        }
    } watch;
    m_studio->startsAfterFirstFrame = true;
    // The previous app is destroyed before the grab record is cleared, so nothing it grabbed
    // counts here.
    m_app.reset();
    m_studio->grabber.grabs.clear();
    m_app = std::make_unique<VeskZulApp>(m_studio->storage, m_studio->environment(), MainZulStudioView::EditorFactory());
    int paintsBeforeRest = -1;
    // Records how many studio paints happened when startup completed; the tray and its menu must
    // exist by then.
    connect(m_app.get(), &VeskZulApp::startupCompleted, this, [&] {
        paintsBeforeRest = watch.paints;
        QVERIFY(m_app->trayIcon() && m_app->trayMenu());
    });
    qApp->installEventFilter(&watch);
    m_app->openStudioWindow();
    // Directly after opening, the deferred part has not run: no tray, no menu, no grabs.
    QVERIFY(!m_app->trayIcon() && !m_app->trayMenu());
    QVERIFY(m_studio->grabber.grabs.isEmpty());
    QTRY_VERIFY(m_app->trayIcon());
    qApp->removeEventFilter(&watch);
    // Exactly one paint before the rest of startup, neither zero nor more.
    QCOMPARE(paintsBeforeRest, 1);
    // The deferred startup makes exactly two grabs.
    QCOMPARE(m_studio->grabber.grabs.size(), 2);
}

// The tray tooltip follows the menu-bar badge text of the selected note, and the icon draws that
// text readably on light and dark panels.
void TestVeskZulApp::trayShowsMenuBarText()
{
    ZulStudioViewModel &viewModel = m_app->viewModel();
    QSystemTrayIcon *tray = m_app->trayIcon()->trayIcon();
    QCOMPARE(tray->toolTip(), viewModel.menuBarBadgeText());
    const auto total = std::find_if(viewModel.notes().cbegin(), viewModel.notes().cend(),
                                    [](const ZulNote &note) { return note.title == "Total"; });
    QVERIFY(total != viewModel.notes().cend());
    viewModel.setSelectedNoteID(total->id);
    QCOMPARE(tray->toolTip(), viewModel.menuBarBadgeText());
    // "Total" holds 1200 + 34.6 = 1234.6, shown rounded with a group separator as 1,235.
    QVERIFY(tray->toolTip().contains("1,235"));
    QVERIFY(!tray->icon().isNull());
    // The text is drawn in: more ink than the symbol alone.
    QVERIFY(inkPixels(ZulTrayIcon::drawIcon("1,235")) != inkPixels(ZulTrayIcon::drawIcon(QString())));
    QVERIFY(ZulTrayIcon::drawIcon("1,235") != ZulTrayIcon::drawIcon("2"));
    // Read on a white panel and on a black one, 22 pixels high: the symbol's
    // band and the total's each hold ink and ground 100 grey levels apart.
    for (const QColor panel : {QColor(Qt::white), QColor(Qt::black)}) {
        // A 24-by-22 grey panel with the icon scaled to 22 by 22 drawn at its left.
        QImage shown(24, 22, QImage::Format_Grayscale8);
        shown.fill(panel);
        QPainter(&shown).drawImage(QRect(0, 0, 22, 22), ZulTrayIcon::drawIcon("251,684").scaled(22, 22));
        // Two bands of 16 columns from x 3: rows 3 to 10 for the symbol, rows 12 to 18 for the
        // total.
        for (const QImage &band : {shown.copy(3, 3, 16, 8), shown.copy(3, 12, 16, 7)}) {
            // Smallest and largest grey byte in the band; a 16-wide Grayscale8 copy has 16-byte
            // rows, so no padding enters the range.
            const auto [darkest, lightest] = std::minmax_element(band.constBits(), band.constBits() + band.sizeInBytes());
            QVERIFY2(*lightest - *darkest >= 100, qPrintable(panel.name()));
        }
    }
}

// The tray menu holds every command action, then Quit with Ctrl+Q last, retranslated in place.
void TestVeskZulApp::trayMenuHoldsCommandsAndQuit()
{
    const QList<QAction *> items = m_app->trayMenu()->actions();
    for (QAction *action : m_app->commandMenu()->commandActions())
        QVERIFY(items.contains(action));
    QCOMPARE(items.last()->text(), QString("Quit VeskZul"));
    QCOMPARE(items.last()->shortcut(), QKeySequence("Ctrl+Q"));
    // The action list was read before the switch, so the same Quit action must change its text.
    m_app->viewModel().setLanguage(VeskLanguage::tr);
    QCOMPARE(items.last()->text(), QString("VeskZul'den Çık"));
    QCOMPARE(m_app->trayIcon()->trayIcon()->contextMenu(), m_app->trayMenu());
}

// menuLookFault returns an empty string when a menu has the expected dark glass look, else a
// description of what differs.
void TestVeskZulApp::everyMenuIsDarkGlass()
{
    // The tray's menu, and the edit menus Qt builds for text fields by itself.
    QLineEdit field(QStringLiteral("text"));
    QTextEdit view(QStringLiteral("text"));
    // createStandardContextMenu hands ownership to the caller, hence the unique_ptr.
    const std::unique_ptr<QMenu> fieldMenu(field.createStandardContextMenu());
    const std::unique_ptr<QMenu> viewMenu(view.createStandardContextMenu());
    for (QMenu *menu : {m_app->trayMenu(), fieldMenu.get(), viewMenu.get()})
        QCOMPARE(menuLookFault(menu), QString());
}

void TestVeskZulApp::qtDialogsAndMenusSpeakTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("selectAll");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("fileType");
    QTest::newRow("English") << "en" << "Select All" << "Save" << "Markdown (*.md)";
    QTest::newRow("Turkish") << "tr" << "Tümünü Seç" << "Kaydet" << "Markdown belgesi (*.md)";
}

// Checks that Qt's own text-edit menu and file dialog follow the interface language, and that a
// second dialog opens where the first one saved.
void TestVeskZulApp::qtDialogsAndMenusSpeakTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, selectAll);
    QFETCH(QString, save);
    QFETCH(QString, fileType);
    m_app->viewModel().setLanguage(language == "tr" ? VeskLanguage::tr : VeskLanguage::en);
    QTextEdit text(QStringLiteral("text"));
    const std::unique_ptr<QMenu> menu(text.createStandardContextMenu());
    // The last item of the standard menu is Select All; the & mnemonic and the tab-separated
    // shortcut are removed before comparing.
    QCOMPARE(menu->actions().last()->text().remove('&').section('\t', 0, 0), selectAll);

    // Two exports, each by a chooser made afresh as at a new start.
    const QString folder = QDir(m_home->home.path()).filePath("exports");
    QVERIFY(QDir().mkpath(folder));
    QStringList seen;
    for (const QString &name : {QStringLiteral("a.md"), QStringLiteral("b.md")}) {
        // Runs once the modal dialog's event loop has started: records its folder, Accept label
        // and file type, then types the name and presses Return.
        QTimer::singleShot(0, this, [&, name] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            seen << dialog->directory().absolutePath() << dialog->labelText(QFileDialog::Accept).remove('&')
                 << dialog->findChild<QComboBox *>("fileTypeCombo")->currentText();
            dialog->setDirectory(folder);
            QTest::keyClicks(dialog->findChild<QLineEdit *>("fileNameEdit"), name);
            QTest::keyClick(dialog->findChild<QLineEdit *>("fileNameEdit"), Qt::Key_Return);
        });
        QCOMPARE(ZulFileDialogSaveChooser().chooseSaveLocation("Note.md", ZulExportFormat::markdownWithResults,
                                                               m_app->viewModel().language()),
                 folder + '/' + name);
    }
    // The first folder seen depends on the environment, so it is skipped; the second dialog must
    // start in the folder the first one saved to.
    QCOMPARE(seen.mid(1), QStringList({save, fileType, folder, save, fileType}));
}

// The opener column is the body of a shell script named xdg-open; an empty one means no script.
void TestVeskZulApp::nothingToOpenWithSaysWhere_data()
{
    // No xdg-open, one that finds nothing to open with (status 3), one that
    // opens; English clicks Send Feedback, Turkish the log's Folder.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("message");
    QTest::newRow("no opener") << "" << "No web browser could open the page. Open this address in a browser yourself:";
    QTest::newRow("nothing to open the folder, Turkish")
        << "exit 3" << "Klasörü açabilecek bir dosya yöneticisi bulunamadı. Klasörün yeri:";
    QTest::newRow("the page opens") << "exit 0" << "";
}

// Clicks Send Feedback (English) or the log folder button (Turkish) with only the row's xdg-open
// on PATH, and checks the notice shown when nothing opens.
void TestVeskZulApp::nothingToOpenWithSaysWhere()
{
    QFETCH(QString, opener);
    QFETCH(QString, message);
    // Only the Turkish row's message starts with "Klas", which selects the folder case.
    const bool folder = message.startsWith("Klas");
    QTemporaryDir bin; // the path holds the row's opener and nothing else
    QFile script(bin.filePath("xdg-open"));
    // With an empty opener nothing is written, so PATH holds no xdg-open at all; otherwise the
    // script is made executable by its owner.
    QVERIFY(opener.isEmpty() || (script.open(QIODevice::WriteOnly) && script.write("#!/bin/sh\n" + opener.toUtf8()) &&
                                 script.setPermissions(QFile::ReadOwner | QFile::ExeOwner)));
    script.close();
    const QByteArray path = qgetenv("PATH");
    // PATH becomes the temporary directory alone; the scope guard puts the old value back however
    // the test returns.
    qputenv("PATH", bin.path().toUtf8());
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    m_app->viewModel().setLanguage(folder ? VeskLanguage::tr : VeskLanguage::en);
    m_app->openStudioWindow();
    // The version logs sheet, which holds the folder button, is shown only for the folder row.
    m_app->viewModel().setIsVersionLogsSheetPresented(folder);
    MainZulStudioView *studio = m_app->studioWindow();
    (folder ? studio->versionSheet()->findChild<QAbstractButton *>("folderButton") : studio->feedbackButton()->button())
        ->click();
    // Half a second for the opener to run and its outcome to reach the interface.
    QTest::qWait(500);
    // The notice is taken over here and deleted when the test returns.
    const std::unique_ptr<QWidget> notice(studio->findChild<QWidget *>("openFailureNotice"));
    QCOMPARE(notice && notice->isVisible(), !message.isEmpty());
    if (notice) { // in the interface language, with where to go instead
        const QString address = notice->findChild<QLineEdit *>()->text();
        QCOMPARE(notice->findChild<QLabel *>()->text(), message);
        // The folder notice gives the log directory; the page notice an address with the English
        // feedback path.
        QVERIFY(folder ? address == m_app->viewModel().logger().logDirectoryURL() : address.contains("/en/feedback?"));
    }
}

// Only a Trigger activation runs the click action; a Context activation leaves the count at one.
void TestVeskZulApp::trayClickRunsTheClickAction()
{
    int clicks = 0;
    m_app->trayIcon()->setClickAction([&clicks](const QRect &) { ++clicks; });
    emit m_app->trayIcon()->trayIcon()->activated(QSystemTrayIcon::Trigger);
    QCOMPARE(clicks, 1);
    emit m_app->trayIcon()->trayIcon()->activated(QSystemTrayIcon::Context);
    QCOMPARE(clicks, 1);
}

// The popover is made on the first click, takes calculations as typed, hides when focus goes
// elsewhere, on Escape or on a second click, and is kept for reuse.
void TestVeskZulApp::trayClickTogglesThePopover()
{
    // No popover exists before the first click.
    QVERIFY(!m_app->popover());
    m_app->trayIcon()->click();
    QPointer<ZulTrayPopoverWindow> popover = m_app->popover();
    QVERIFY(popover);
    QTRY_VERIFY(popover->isVisible());
    // From its very first opening, what is typed is a calculation.
    const QString scratch = m_app->viewModel().quickScratchText();
    // QByteArray("9*9") holds the three characters without the terminating zero, so exactly three
    // keys are sent.
    for (const char key : QByteArray("9*9"))
        QTest::keyClick(popover->windowHandle(), key);
    QCOMPARE(m_app->viewModel().quickScratchText(), scratch + QStringLiteral("9*9"));
    // Another window taking the keyboard puts it away; the icon's report of
    // that very click does not bring it back, the next click does.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_VERIFY(!popover->isVisible());
    // The first click after losing focus must not reopen it; the next one does.
    m_app->trayIcon()->click();
    QVERIFY(!popover->isVisible());
    m_app->trayIcon()->click();
    QTRY_VERIFY(popover->isVisible());
    QTest::keyClick(popover->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!popover->isVisible());
    m_app->trayIcon()->click();
    QTRY_VERIFY(popover->isVisible());
    m_app->trayIcon()->click();
    QTRY_VERIFY(!popover->isVisible());
    // Hiding keeps the same object for later clicks.
    QCOMPARE(m_app->popover(), popover.data()); // kept for the next click
    m_app->trayIcon()->click();
    QTRY_VERIFY(popover->isVisible());
}

void TestVeskZulApp::quitting_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("Ctrl+Q in the studio") << "studio";
    QTest::newRow("Ctrl+Q in the tray popover, the studio closed") << "popover";
    QTest::newRow("closing the studio with a tray only hides it") << "close";
    QTest::newRow("closing the studio without a tray quits") << "close, no tray";
    QTest::newRow("without a tray, a sticky open keeps it running") << "close, no tray, sticky";
    QTest::newRow("without a tray, the open drawer keeps it running") << "close, no tray, drawer";
    QTest::newRow("without a tray, closing the last sticky then quits") << "close, no tray, sticky, last";
}

// Runs the real event loop with real panels and checks whether a gesture quits (exec returns 0) or
// leaves the app running (the timer's 7), and that a quit still saves text typed just before it.
void TestVeskZulApp::quitting()
{
    QFETCH(QString, gesture);
    // Real panel environment, so stickies and the drawer are actual windows that can keep the app
    // alive.
    auto panels = std::make_shared<paneltest::Panels>();
    m_app = std::make_unique<VeskZulApp>(m_studio->storage, paneltest::realPanelEnvironment(*m_studio, panels),
                                         MainZulStudioView::EditorFactory());
    // Tray availability is decided by the row: any gesture containing "no tray" runs without one.
    m_app->setTrayAvailability([gesture] { return !gesture.contains("no tray"); });
    m_app->openStudioWindow();
    QTRY_VERIFY(m_app->trayIcon());
    QWidget *studio = m_app->studioWindow();
    ZulStudioViewModel &viewModel = m_app->viewModel();
    if (gesture.contains("sticky"))
        viewModel.createAndFloatStickyNote();
    if (gesture.contains("drawer"))
        viewModel.toggleEdgeDrawer();
    // Still in its pause before saving.
    const QUuid id = viewModel.notes().last().id;
    // Edits the last note while its save is still pending, so only a save on quit puts it on disk.
    viewModel.updateNoteContent(id, QStringLiteral("typed just before leaving"));
    // Runs once exec has started, so the gesture happens inside the loop it may end.
    QTimer::singleShot(0, m_app.get(), [&] {
        if (gesture != "studio")
            studio->close();
        if (gesture == "popover")
            m_app->trayIcon()->click();
        if (gesture.endsWith("last"))
            viewModel.closeFloatingSticky(viewModel.notes().first().id);
        if (gesture == "studio" || gesture == "popover")
            QTest::keyClick(gesture == "studio" ? studio : m_app->popover(), Qt::Key_Q, Qt::ControlModifier);
    });
    // Sentinel: if nothing quits within a second, the loop ends with 7, meaning the app stayed
    // open.
    QTimer::singleShot(1000, m_app.get(), [] { QCoreApplication::exit(7); });
    // Stays open for the exact "close" row and for rows ending in "sticky" or "drawer"; the row
    // ending in "last" quits.
    const bool staysOpen = gesture == "close" || gesture.endsWith("sticky") || gesture.endsWith("drawer");
    QCOMPARE(QCoreApplication::exec(), staysOpen ? 7 : 0);
    if (!staysOpen)
        QCOMPARE(m_studio->notesOnDisk().last().content, QStringLiteral("typed just before leaving"));
}

// Words with '=' are environment variables, the others command-line arguments; an empty chosen
// platform means none is forced.
void TestVeskZulApp::platformChoice_data()
{
    // The environment and the arguments of one start, as a shell line.
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("xServerAnswers");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("X11 session") << "XDG_SESSION_TYPE=x11" << true << "";
    QTest::newRow("Wayland with XWayland") << "XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=w-0" << true << "xcb";
    QTest::newRow("a Wayland display alone, XWayland there") << "WAYLAND_DISPLAY=w-1" << true << "xcb";
    QTest::newRow("Wayland without XWayland") << "XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=w-0" << false << "";
    QTest::newRow("the user's QT_QPA_PLATFORM=wayland") << "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=w-0" << true << "";
    QTest::newRow("the user's QT_QPA_PLATFORM=xcb") << "QT_QPA_PLATFORM=xcb XDG_SESSION_TYPE=wayland" << true << "";
    QTest::newRow("the user's -platform argument") << "WAYLAND_DISPLAY=w-0 veskzul -platform wayland" << true << "";
}

// Feeds ZulWindowSystemChoice::choose a fake environment, the arguments and a fake X-server probe,
// and checks the platform it forces and its logged reason.
void TestVeskZulApp::platformChoice()
{
    QFETCH(QString, session);
    QFETCH(bool, xServerAnswers);
    QFETCH(QString, chosen);
    // DISPLAY is always set to :3, so every row has an X display to fall back to.
    QHash<QByteArray, QByteArray> variables = {{"DISPLAY", ":3"}};
    for (const QString &word : session.split(u' ').filter(QStringLiteral("=")))
        variables.insert(word.section(u'=', 0, 0).toUtf8(), word.section(u'=', 1).toUtf8());
    const ZulWindowSystemChoice::Choice choice = ZulWindowSystemChoice::choose(
        session.split(u' ').filter(QRegularExpression("^[^=]*$")), [&](const char *name) { return variables.value(name); },
        [xServerAnswers] { return xServerAnswers; });
    QCOMPARE(QString::fromLatin1(choice.platform), chosen);
    // Logged once: why, and how to stay native.
    QCOMPARE(choice.reason.contains("DISPLAY=:3:") && choice.reason.contains("QT_QPA_PLATFORM=wayland"), !chosen.isEmpty());
}

QTEST_MAIN(TestVeskZulApp)
#include "tst_veskzulapp.moc"
