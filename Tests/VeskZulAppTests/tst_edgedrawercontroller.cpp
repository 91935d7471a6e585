/*
 * Drives EdgeDrawerController through the studio view model on a 1440 × 900 test screen and checks
 * the real handle and drawer windows. The checks cover frames, slides, visibility, window flags,
 * and how the controller reacts to side, enable and screen changes. init gives each test a fresh
 * private home, studio and panel set. Most tests then call start(), which builds the view model
 * with real panels and waits for the handle to appear. Actions go through viewModel(), with
 * toggleEdgeDrawer and updateConfig, while drawer() exposes the controller and its panels for the
 * checks.
 */
#include "PanelTestSupport.h"
#include "VeskKit/Design/VeskPanelWindow.h"
#include "Views/ComputationalEditorView.h"
#include "Views/EdgeDrawerContentView.h"
#include "Views/EditorLayoutMetrics.h"
#include "Views/EdgeDrawerPanel.h"
#include "Views/EdgeHandleHoverState.h"
#include "Views/EdgeHandlePanel.h"
#include "Views/EdgePullHandleView.h"
#include "Views/FirstClickHostingView.h"
#include "Views/SynchronizedComputationalTextView.h"
#include "Views/ZulMinimalIconButton.h"

#include <QEnterEvent>
#include <QTest>
#include <QToolTip>

using namespace paneltest;
using studiotest::Studio;

// Lets QTest::addColumn<ZulEdgeSide> and QFETCH store the enum in data rows.
Q_DECLARE_METATYPE(ZulEdgeSide)

namespace {

// The frames on the 1440 × 900 test screen, in Qt's coordinates.
QRect openDrawer(ZulEdgeSide side)
{
    // The open drawer is 380 wide and sits 6 px in from the edge, so the right-side x is 1440 - 6
    // - 380 = 1054. A height of 900 - 2 × 14 = 872 leaves 14 px above and below.
    return side == ZulEdgeSide::right ? QRect(1054, 14, 380, 872) : QRect(6, 14, 380, 872);
}

QRect closedDrawer(ZulEdgeSide side)
{
    // The closed frame has the open frame's size but lies fully off screen 12 px past the edge:
    // 1440 + 12 = 1452 on the right, and -12 - 380 = -392 on the left. So a slide changes only x.
    return side == ZulEdgeSide::right ? QRect(1452, 14, 380, 872) : QRect(-392, 14, 380, 872);
}

QRect handle(ZulEdgeSide side, bool open)
{
    // The 18 × 112 handle is centred vertically at y = 450 - 56 = 394. Closed, it sits flush on
    // the edge: 1440 - 18 = 1422, or 0 on the left. Open, it sits 2 px outside the drawer: 1054 -
    // 2 - 18 = 1034, or 6 + 380 + 2 = 388 on the left.
    if (side == ZulEdgeSide::right)
        return open ? QRect(1034, 394, 18, 112) : QRect(1422, 394, 18, 112);
    return open ? QRect(388, 394, 18, 112) : QRect(0, 394, 18, 112);
}

// The longest slide plus room for a slow machine.
constexpr int kSlideSettleMs = 3000;

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. A slot with
// a matching _data slot runs once per row, which QFETCH reads.
class TestEdgeDrawerController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithASlideFromTheClosedFrame_data();
    void opensWithASlideFromTheClosedFrame();
    void closesWithASlideAndThenHides_data();
    void closesWithASlideAndThenHides();
    void reopeningDuringTheSlideOutKeepsTheDrawer();
    void openingAfterASideChangeStartsOnTheNewSide();
    void disablingHidesEverythingAtOnce();
    void escapeClosesTheDrawer();
    void handleClickTogglesAndHoverOnlyChangesTheLook();
    void panelsStayOnTopAndTheHandleNeverTakesFocus_data();
    void panelsStayOnTopAndTheHandleNeverTakesFocus();
    void screenChangesReplaceVisiblePanelsOnly();
    void drawerFollowsTheScreenUnderThePointer();

private:
    // Builds the view model and waits for the start-up sync to show the handle.
    void start();
    ZulStudioViewModel &viewModel() { return *m_studio->viewModel; }
    // Dereferences m_panels->drawer without a check, so tests call it only after the panels have
    // been started.
    EdgeDrawerController &drawer();

    std::unique_ptr<studiotest::PrivateHome> m_home;
    std::unique_ptr<Studio> m_studio;
    // Shared with startWithRealPanels. Tests write its layout and pointer to simulate screens, and
    // read the controller from its drawer member.
    std::shared_ptr<Panels> m_panels;
};

void TestEdgeDrawerController::init()
{
    m_home = std::make_unique<studiotest::PrivateHome>();
    m_studio = std::make_unique<Studio>();
    m_panels = std::make_shared<Panels>();
}

void TestEdgeDrawerController::cleanup()
{
    // Torn down in reverse order of creation, so the studio goes before the panels it was started
    // with and the home made before it.
    m_studio.reset();
    m_panels.reset();
    m_home.reset();
}

void TestEdgeDrawerController::start()
{
    // A QTRY failure in this helper only returns from start(). That is why every caller checks
    // QTest::currentTestFailed() right after calling it.
    startWithRealPanels(*m_studio, m_panels);
    // The start-up sync places the handle a moment after the view model is built.
    QTRY_VERIFY(m_panels->drawer && m_panels->drawer->handlePanel() && m_panels->drawer->handlePanel()->isVisible());
}

EdgeDrawerController &TestEdgeDrawerController::drawer()
{
    return *m_panels->drawer;
}

void TestEdgeDrawerController::opensWithASlideFromTheClosedFrame_data()
{
    QTest::addColumn<ZulEdgeSide>("side");
    QTest::newRow("right edge") << ZulEdgeSide::right;
    QTest::newRow("left edge") << ZulEdgeSide::left;
}

void TestEdgeDrawerController::opensWithASlideFromTheClosedFrame()
{
    QFETCH(ZulEdgeSide, side);
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    // The handle is compared on the next line without waiting, so a side change while closed must
    // move it synchronously.
    viewModel.updateConfig([side](ZulConfig &config) { config.edgeSide = side; });
    QCOMPARE(drawer().handlePanel()->geometry(), handle(side, false));

    // Opening flips the controller and view model state, shows the panel and starts the slide, all
    // before toggleEdgeDrawer returns.
    viewModel.toggleEdgeDrawer();
    QVERIFY(drawer().isDrawerOpen());
    QVERIFY(viewModel.isEdgeDrawerOpen());
    EdgeDrawerPanel *panel = drawer().drawerPanel();
    QVERIFY(panel && panel->isVisible());
    QVERIFY(drawer().isAnimating());
    // The slide starts outside the edge; the handle moves at once.
    QCOMPARE(panel->slideFrame(), closedDrawer(side));
    QCOMPARE(drawer().handlePanel()->geometry(), handle(side, true));

    // Yet the window never leaves the screen, where a window manager would
    // pull it in at once: the drawer's sheet slides within it.
    QSet<int> seen;
    // Polls every 10 ms until the slide ends. On each poll the window must stay inside the screen
    // while the sheet's global origin tracks slideFrame.
    while (drawer().isAnimating()) {
        QVERIFY(QRect(0, 0, 1440, 900).contains(panel->geometry()));
        QCOMPARE(panel->sheet()->mapToGlobal(QPoint()), panel->slideFrame().topLeft());
        seen.insert(panel->slideFrame().x());
        QTest::qWait(10);
    }
    // More than two distinct x positions proves the sheet passed through in-between steps rather
    // than jumping from the closed frame to the open one.
    QVERIFY(seen.size() > 2);
    QCOMPARE(panel->geometry(), openDrawer(side));
    QVERIFY(panel->isVisible());
}

void TestEdgeDrawerController::closesWithASlideAndThenHides_data()
{
    // Reuses the right and left rows of the opening test.
    opensWithASlideFromTheClosedFrame_data();
}

void TestEdgeDrawerController::closesWithASlideAndThenHides()
{
    QFETCH(ZulEdgeSide, side);
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    viewModel.updateConfig([side](ZulConfig &config) { config.edgeSide = side; });
    viewModel.toggleEdgeDrawer();
    // Lets the open slide finish, so the close starts from the open frame.
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().isAnimating(), kSlideSettleMs);

    viewModel.toggleEdgeDrawer();
    // Closing flips the state and moves the handle at once. The drawer window stays shown until
    // its slide-out completes.
    QVERIFY(!drawer().isDrawerOpen());
    QVERIFY(!viewModel.isEdgeDrawerOpen());
    QCOMPARE(drawer().handlePanel()->geometry(), handle(side, false));
    // Still on screen while it slides out.
    QVERIFY(drawer().drawerPanel()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().drawerPanel()->isVisible(), kSlideSettleMs);
    // Once hidden, slideFrame rests on the closed frame, which is where the next open slide
    // starts.
    QCOMPARE(drawer().drawerPanel()->slideFrame(), closedDrawer(side));
    QVERIFY(drawer().handlePanel()->isVisible());
}

void TestEdgeDrawerController::reopeningDuringTheSlideOutKeepsTheDrawer()
{
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    viewModel.toggleEdgeDrawer();
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().isAnimating(), kSlideSettleMs);

    viewModel.toggleEdgeDrawer();
    QVERIFY(drawer().isAnimating());
    // Reopens 40 ms into the slide-out, so the close slide is still running when the toggle lands.
    QTest::qWait(40);
    viewModel.toggleEdgeDrawer();
    QVERIFY(drawer().isDrawerOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().isAnimating(), kSlideSettleMs);
    // Give a late completion of the slide out every chance to hide it.
    QTest::qWait(300);
    QVERIFY(drawer().drawerPanel()->isVisible());
    // No side was set here, so the expected frame is the right-edge one of the starting config.
    QCOMPARE(drawer().drawerPanel()->geometry(), openDrawer(ZulEdgeSide::right));
    QVERIFY(viewModel.isEdgeDrawerOpen());
}

void TestEdgeDrawerController::openingAfterASideChangeStartsOnTheNewSide()
{
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    viewModel.toggleEdgeDrawer();
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().isAnimating(), kSlideSettleMs);
    viewModel.toggleEdgeDrawer();
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().drawerPanel()->isVisible(), kSlideSettleMs);
    QCOMPARE(drawer().drawerPanel()->slideFrame(), closedDrawer(ZulEdgeSide::right));

    viewModel.updateConfig([](ZulConfig &config) { config.edgeSide = ZulEdgeSide::left; });
    // A side change while closed applies at once: both currentSide and the handle frame move
    // without a wait.
    QCOMPARE(drawer().currentSide(), ZulEdgeSide::left);
    QCOMPARE(drawer().handlePanel()->geometry(), handle(ZulEdgeSide::left, false));

    viewModel.toggleEdgeDrawer();
    // The open slide starts at the left closed frame, not at the right one where the panel last
    // rested.
    QCOMPARE(drawer().drawerPanel()->slideFrame(), closedDrawer(ZulEdgeSide::left));
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().isAnimating(), kSlideSettleMs);
    QCOMPARE(drawer().drawerPanel()->geometry(), openDrawer(ZulEdgeSide::left));

    // An open drawer follows a side change at once, without a slide.
    viewModel.updateConfig([](ZulConfig &config) { config.edgeSide = ZulEdgeSide::right; });
    QVERIFY(!drawer().isAnimating());
    QCOMPARE(drawer().drawerPanel()->geometry(), openDrawer(ZulEdgeSide::right));
    QCOMPARE(drawer().handlePanel()->geometry(), handle(ZulEdgeSide::right, true));
}

void TestEdgeDrawerController::disablingHidesEverythingAtOnce()
{
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    viewModel.toggleEdgeDrawer();
    // Hover is forced on so the test can show that disabling clears it.
    drawer().handleHoverState()->setIsHovering(true);

    // Disabling while the opening slide runs leaves no animation. Both windows are hidden, hover
    // is reset, and the controller and view model agree that the drawer is closed.
    viewModel.updateConfig([](ZulConfig &config) { config.edgeDrawerEnabled = false; });
    QVERIFY(!drawer().isDrawerOpen());
    QVERIFY(!viewModel.isEdgeDrawerOpen());
    QVERIFY(!drawer().isAnimating());
    QVERIFY(!drawer().drawerPanel()->isVisible());
    QVERIFY(!drawer().handlePanel()->isVisible());
    QVERIFY(!drawer().handleHoverState()->isHovering());

    // Toggling turns the setting back on and opens the drawer.
    viewModel.toggleEdgeDrawer();
    QVERIFY(viewModel.config().edgeDrawerEnabled);
    QVERIFY(drawer().handlePanel()->isVisible());
    QVERIFY(drawer().drawerPanel()->isVisible());
    QVERIFY(viewModel.isEdgeDrawerOpen());
}

void TestEdgeDrawerController::escapeClosesTheDrawer()
{
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    // The note is copied before typing, so the expected content is its old text plus the typed
    // characters.
    const ZulNote selected = *viewModel.note(*viewModel.selectedNoteID());
    viewModel.toggleEdgeDrawer();
    EdgeDrawerPanel *panel = drawer().drawerPanel();
    // Key clicks sent to a window go to whatever has focus inside it, so the test waits for the
    // drawer to become active first.
    QVERIFY(QTest::qWaitForWindowActive(panel));

    // From inside the editor, where the typing goes at once (spaces and
    // all, which a button holding the keyboard would take), at the end of a
    // note not opened before.
    for (const char c : QByteArray("1 + 1 "))
        QTest::keyClick(panel->windowHandle(), c);
    QCOMPARE(viewModel.note(selected.id)->content, selected.content + "1 + 1 ");
    // Escape reaches the editor's window and closes the drawer straight away.
    QTest::keyClick(panel->windowHandle(), Qt::Key_Escape);
    QVERIFY(!drawer().isDrawerOpen());
    QVERIFY(!viewModel.isEdgeDrawerOpen());

    // Again while it slides out: already closed, nothing changes.
    QTest::keyClick(panel, Qt::Key_Escape);
    QVERIFY(!drawer().isDrawerOpen());
    // Waits for the slide-out to hide the panel before the close-button check reopens it.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), kSlideSettleMs);

    // The close button does the same.
    viewModel.toggleEdgeDrawer();
    QVERIFY(drawer().isDrawerOpen());
    panel->findChild<EdgeDrawerContentView *>()->closeButton()->click();
    QVERIFY(!drawer().isDrawerOpen());
}

void TestEdgeDrawerController::handleClickTogglesAndHoverOnlyChangesTheLook()
{
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    auto *view = drawer().handlePanel()->findChild<EdgePullHandleView *>();
    auto *host = drawer().handlePanel()->findChild<FirstClickHostingView *>();
    QVERIFY(view && host);

    // The global point (1427, 400) lies inside the closed right handle frame, which spans x
    // 1422–1440 and y 394–506. The event is sent straight to the host widget instead of moving the
    // real pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(1427, 400));
    QCoreApplication::sendEvent(host, &enter);
    QVERIFY(drawer().handleHoverState()->isHovering());
    // Hovering only changes the look: the drawer stays closed and hidden.
    QVERIFY(!drawer().isDrawerOpen());
    QVERIFY(!drawer().drawerPanel() || !drawer().drawerPanel()->isVisible());
    // The handle's appearance grows to 15 × 104 on enter and returns to 10 × 84 on leave.
    QCOMPARE(view->currentAppearance().size, QSizeF(15, 104));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(host, &leave);
    QVERIFY(!drawer().handleHoverState()->isHovering());
    QCOMPARE(view->currentAppearance().size, QSizeF(10, 84));

    // Resting over it shows what it does, though another window is active.
    QWidget elsewhere;
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QTest::mouseMove(view, QPoint(9, 50));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Toggle VeskZul Edge Drawer (Ctrl+Alt+N)"));

    // A click anywhere in the panel toggles.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(1, 100));
    QVERIFY(drawer().isDrawerOpen());
    QVERIFY(viewModel.isEdgeDrawerOpen());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(17, 3));
    QVERIFY(!drawer().isDrawerOpen());
}

void TestEdgeDrawerController::panelsStayOnTopAndTheHandleNeverTakesFocus_data()
{
    QTest::addColumn<bool>("nativeWayland"); // no edge, no keeping above: an ordinary window
    QTest::newRow("X11") << false;
    QTest::newRow("native Wayland") << true;
}

void TestEdgeDrawerController::panelsStayOnTopAndTheHandleNeverTakesFocus()
{
    QFETCH(bool, nativeWayland);
    m_studio->nativeWayland = nativeWayland;
    // Calls startWithRealPanels directly rather than start(). Under native Wayland there is no
    // handle panel, so start()'s wait for a visible handle would fail.
    startWithRealPanels(*m_studio, m_panels);
    QTest::qWait(400); // past the start-up sync that shows the handle
    ZulStudioViewModel &viewModel = this->viewModel();
    viewModel.toggleEdgeDrawer();
    EdgeHandlePanel *handlePanel = drawer().handlePanel();
    EdgeDrawerPanel *drawerPanel = drawer().drawerPanel();
    // In both modes the drawer can take focus, which the editor needs for typing.
    QVERIFY(drawerPanel->isVisible() && !drawerPanel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    if (nativeWayland) {
        // Under native Wayland the controller makes no handle and no slide, and the drawer is a
        // plain top-level window.
        QVERIFY(!handlePanel && !drawer().isAnimating() && drawerPanel->windowType() == Qt::Window);
        QVERIFY(!(drawerPanel->windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)));
        // Its own window button closes it for the view model too.
        QVERIFY(drawerPanel->close() && !viewModel.isEdgeDrawerOpen());
        return;
    }
    // Both panels get the same top-level, frameless, kept-above setup.
    for (QWidget *panel : {static_cast<QWidget *>(handlePanel), static_cast<QWidget *>(drawerPanel)}) {
        QVERIFY(panel->isWindow());
        QVERIFY(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Not a tool window: Qt makes those transient for the application,
        // and KWin hides them while another application is active.
        QCOMPARE(panel->windowType(), Qt::Window);
        QVERIFY(VeskPanelWindow::isPanel(panel->windowHandle()));
    }
    // The handle refuses focus through both the window flag and the show-without-activating
    // attribute, so clicking or showing it leaves the active window alone.
    QVERIFY(handlePanel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(handlePanel->testAttribute(Qt::WA_ShowWithoutActivating));
}

void TestEdgeDrawerController::screenChangesReplaceVisiblePanelsOnly()
{
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    // The screen shrinks while only the handle shows.
    m_panels->layout = ZulScreenLayout{{{QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 760)}}, 0, 800};
    // Called directly here, standing in for a real screen-change notification.
    drawer().screenParametersChanged();
    // x = 1280 - 18 = 1262 keeps the handle flush on the right edge. The y works out to 800 - 324
    // - 112 = 364.
    const QRect movedHandle(1262, 800 - (380 - 56) - 112, 18, 112);
    // Polled, since the move may land after screenParametersChanged returns.
    QTRY_COMPARE(drawer().handlePanel()->geometry(), movedHandle);

    viewModel.toggleEdgeDrawer();
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().isAnimating(), kSlideSettleMs);
    // Restoring the 1440 × 900 layout while the drawer is open puts both panels back on their open
    // frames.
    m_panels->layout = screen1440();
    drawer().screenParametersChanged();
    QTRY_COMPARE(drawer().drawerPanel()->geometry(), openDrawer(ZulEdgeSide::right));
    QCOMPARE(drawer().handlePanel()->geometry(), handle(ZulEdgeSide::right, true));

    // Everything hidden: a change leaves the panels where they were.
    viewModel.updateConfig([](ZulConfig &config) { config.edgeDrawerEnabled = false; });
    // The frames are captured after disabling, so the check below shows that a screen change
    // leaves hidden panels alone.
    const QRect hiddenHandle = drawer().handlePanel()->geometry();
    const QRect hiddenDrawer = drawer().drawerPanel()->geometry();
    m_panels->layout = ZulScreenLayout{{{QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 760)}}, 0, 800};
    drawer().screenParametersChanged();
    // Gives any deferred move 50 ms to happen before the frames are compared.
    QTest::qWait(50);
    QCOMPARE(drawer().handlePanel()->geometry(), hiddenHandle);
    QCOMPARE(drawer().drawerPanel()->geometry(), hiddenDrawer);
}

void TestEdgeDrawerController::drawerFollowsTheScreenUnderThePointer()
{
    // A second screen to the right of the first, taller; the pointer on it.
    m_panels->layout = ZulScreenLayout{{{QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 900)},
                                        {QRectF(1440, -180, 1920, 1080), QRectF(1440, -180, 1920, 1080)}},
                                       0, 900};
    // The pointer x of 2000 falls inside the second screen's span of 1440–3360. It is set before
    // start() so that the first placement already uses it.
    m_panels->pointer = QPointF(2000, 500);
    start();
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    viewModel.toggleEdgeDrawer();
    QTRY_VERIFY_WITH_TIMEOUT(!drawer().isAnimating(), kSlideSettleMs);
    // Visible frame x 1440..3360, Qt y 0..1080.
    QCOMPARE(drawer().drawerPanel()->geometry(), QRect(3360 - 386, 14, 380, 1080 - 28));
    // The handle sits 2 px outside the drawer at 2974 - 2 - 18 = 2954. It is centred at 540 - 56 =
    // 484 on the 1080-high screen.
    QCOMPARE(drawer().handlePanel()->geometry(), QRect(3360 - 406, 540 - 56, 18, 112));
}

// Creates the application and runs every test slot. The moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEdgeDrawerController)
#include "tst_edgedrawercontroller.moc"
