/*
 * Tests FloatingStickyNoteController against real sticky panels on a 1440 × 900 screen, seeding
 * notes into a Studio fixture and starting the view model through startWithRealPanels. Each test
 * reaches a panel and its StickyWindowState through the controller's panelsByNoteID map. It then
 * moves, resizes, collapses, types into or closes the panel and checks both the Qt geometry and
 * the frame the view model and notes.json hold. Stored frames use a bottom-left origin, so a Qt
 * rect (x, y, w, h) is stored as (x, 900 - y - h, w, h). Between animated steps, settle waits for
 * the animation to end and for the window system to report the final place.
 */
#include "PanelTestSupport.h"
#include "VeskKit/Design/VeskPanelWindow.h"
#include "Views/FloatingStickyGeometry.h"
#include "Views/FloatingStickyNoteView.h"
#include "Views/StickyNotePanel.h"
#include "Views/StickyWindowState.h"
#include "VeskKit/Design/VeskWindowResizeGrips.h"
#include "Views/ZulMinimalIconButton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

using namespace paneltest;
using studiotest::Studio;

// Lets QTest data columns and QFETCH carry an optional frame, as the start-up rows do when one of
// them has no stored frame at all.
Q_DECLARE_METATYPE(std::optional<QRectF>)

namespace {

// Upper bound in milliseconds for the waits that cover a collapse or expansion animation, a
// debounced save to disk or geometry coming back after it.
constexpr int kSettleMs = 3000;

// A note flagged to float at start-up, with a two-line computational text and, when given, a
// stored frame in the bottom-left form.
ZulNote floatingNote(const QString &title, std::optional<QRectF> frame = std::nullopt)
{
    ZulNote note = studiotest::makeNote(title, QStringLiteral("2 + 3\n4"), QDateTime::currentDateTimeUtc());
    note.isFloatingSticky = true;
    note.stickyFrame = frame;
    return note;
}

// The note's frame as notes.json holds it: [[x, y], [width, height]].
std::optional<QRectF> frameOnDisk(const QByteArray &notesFile, const QUuid &id)
{
    // If the bytes do not parse as a JSON array the loop sees no notes and the function returns
    // nullopt.
    const QJsonArray notes = QJsonDocument::fromJson(notesFile).array();
    for (const QJsonValue &value : notes) {
        const QJsonObject note = value.toObject();
        // Notes with another id are skipped, and an id found nowhere falls through to nullopt at
        // the end.
        if (QUuid(note.value(QStringLiteral("id")).toString()) != id)
            continue;
        // A note without the key has no stored frame, matching a view model value of nullopt.
        if (!note.contains(QStringLiteral("stickyFrame")))
            return std::nullopt;
        const QJsonArray frame = note.value(QStringLiteral("stickyFrame")).toArray();
        const QJsonArray origin = frame.at(0).toArray();
        const QJsonArray size = frame.at(1).toArray();
        // For example [[100, 160], [460, 340]] becomes QRectF(100, 160, 460, 340), still in the
        // bottom-left form.
        return QRectF(origin.at(0).toDouble(), origin.at(1).toDouble(), size.at(0).toDouble(), size.at(1).toDouble());
    }
    return std::nullopt;
}

// Until a collapse or expansion ran to its end (its last steps would undo a
// move) and the window system reported where it left the panel.
void settle(StickyNotePanel *panel)
{
    // Collapse and expansion run as QPropertyAnimation children of the panel, so none left means
    // the last step has run.
    QTRY_VERIFY_WITH_TIMEOUT(panel->findChildren<QPropertyAnimation *>().isEmpty(), kSettleMs);
    // reportedFrame is the place the window system last confirmed; once it equals geometry, no
    // move is still in flight.
    QTRY_COMPARE(panel->reportedFrame(), std::optional<QRect>(panel->geometry()));
}

} // namespace

// Each slot runs between init and cleanup with a fresh home, studio and Panels, so no panel or
// saved note carries over from one test to the next.
class TestFloatingStickyController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reopensFloatingNotesInTheirPlacesAtStartUp_data();
    void reopensFloatingNotesInTheirPlacesAtStartUp();
    void newStickiesCascadeAndWrapAfterSix();
    void aMovedStickyStoresItsFrameBottomLeft_data();
    void aMovedStickyStoresItsFrameBottomLeft();
    void collapseKeepsTheTopAndStoresOnlyExpandedFrames();
    void showingAnOpenStickyOnlyRaisesIt();
    void aNewStickyKeepsTheKeyboardInItsText();
    void alwaysOnTopTogglesTheLevel();
    void closingFromThePanelClearsTheFlag_data();
    void closingFromThePanelClearsTheFlag();
    void unknownNotesAndClosedPanelsAreIgnored();
    void panelsKeepTheirSizeLimits();
    void draggingACornerResizesAndDraggingTheBarMoves();

private:
    // Seeds the notes, builds the view model and waits for the start-up
    // reopening of floating notes.
    void start(const QList<ZulNote> &notes);
    ZulStudioViewModel &viewModel() { return *m_studio->viewModel; }
    FloatingStickyNoteController &stickies() { return *m_panels->stickies; }
    StickyNotePanel *panel(const QUuid &id) { return stickies().panelsByNoteID().value(id).panel; }
    StickyWindowState *state(const QUuid &id) { return stickies().panelsByNoteID().value(id).state; }

    std::unique_ptr<studiotest::PrivateHome> m_home;
    std::unique_ptr<Studio> m_studio;
    // Shared with the running view model through startWithRealPanels; the restart in
    // aMovedStickyStoresItsFrameBottomLeft replaces it with a fresh Panels.
    std::shared_ptr<Panels> m_panels;
};

void TestFloatingStickyController::init()
{
    m_home = std::make_unique<studiotest::PrivateHome>();
    m_studio = std::make_unique<Studio>();
    m_panels = std::make_shared<Panels>();
}

void TestFloatingStickyController::cleanup()
{
    // The studio is dropped before the panels, and the home last.
    m_studio.reset();
    m_panels.reset();
    m_home.reset();
}

void TestFloatingStickyController::start(const QList<ZulNote> &notes)
{
    // Notes are seeded before the panels start, so the start-up pass that reopens floating notes
    // sees them.
    m_studio->seed(notes);
    startWithRealPanels(*m_studio, m_panels);
    // Only a run with at least one floating note expects panels; waiting without one would time
    // out on an empty map.
    bool anyFloating = false;
    for (const ZulNote &note : notes)
        anyFloating = anyFloating || note.isFloatingSticky;
    if (anyFloating)
        QTRY_VERIFY(m_panels->stickies && !m_panels->stickies->panelsByNoteID().isEmpty());
}

void TestFloatingStickyController::reopensFloatingNotesInTheirPlacesAtStartUp_data()
{
    QTest::addColumn<std::optional<QRectF>>("stored");
    QTest::addColumn<QRect>("expected");

    // 1440 × 900: the first cascaded place is 382 in from the right, 406 down from the top.
    QTest::newRow("no stored frame") << std::optional<QRectF>() << QRect(1058, 46, 340, 360);
    // Stored y 200 with height 300 puts the top at 900 - 200 - 300 = 400 in Qt.
    QTest::newRow("stored frame") << std::optional<QRectF>(QRectF(100, 200, 400, 300)) << QRect(100, 400, 400, 300);
    // Width 239 is below the panel's minimum of 260, so the stored frame is refused and the first
    // cascade place used.
    QTest::newRow("stored frame too small") << std::optional<QRectF>(QRectF(100, 200, 239, 400))
                                            << QRect(1058, 46, 340, 360);
    // x 3000 lies right of the 1440-wide screen.
    QTest::newRow("stored frame off every screen") << std::optional<QRectF>(QRectF(3000, 200, 400, 300))
                                                   << QRect(1058, 46, 340, 360);
    // In Qt the top is 900 - 950 - 300 = -350, so the title strip would sit above the screen.
    QTest::newRow("title strip out of reach above the screen")
        << std::optional<QRectF>(QRectF(100, 950, 400, 300)) << QRect(1058, 46, 340, 360);
}

void TestFloatingStickyController::reopensFloatingNotesInTheirPlacesAtStartUp()
{
    QFETCH(std::optional<QRectF>, stored);
    QFETCH(QRect, expected);

    const ZulNote note = floatingNote(QStringLiteral("Groceries"), stored);
    const ZulNote plain = studiotest::makeNote(QStringLiteral("Plain"), QString(), QDateTime::currentDateTimeUtc());
    // The plain note checks that only flagged notes get a panel.
    start({note, plain});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(stickies().panelsByNoteID().size(), 1);
    StickyNotePanel *sticky = panel(note.id);
    QVERIFY(sticky && sticky->isVisible());
    QCOMPARE(sticky->geometry(), expected);
    QCOMPARE(sticky->noteID, std::optional<QUuid>(note.id));
    // A reopened panel starts above other windows and expanded.
    QVERIFY(sticky->isAlwaysOnTop());
    QVERIFY(!state(note.id)->isCollapsed());
    // Opening stores nothing.
    QTest::qWait(ZulStudioViewModel::saveDebounceMs + 100);
    // After the debounce and a margin the note still holds its seeded frame, nullopt included, so
    // placing the panel wrote nothing back.
    QCOMPARE(m_studio->viewModel->note(note.id)->stickyFrame, stored);
    // A key typed into the reopened panel goes into its text, not its title.
    QVERIFY(QTest::qWaitForWindowActive(sticky));
    // Sent to the window handle, so the key goes to whatever child holds the keyboard.
    QTest::keyClick(sticky->windowHandle(), '7');
    QCOMPARE(viewModel().note(note.id)->title, QStringLiteral("Groceries"));
    QCOMPARE(viewModel().note(note.id)->content.count(u'7'), 1);
}

void TestFloatingStickyController::newStickiesCascadeAndWrapAfterSix()
{
    start({studiotest::makeNote(QStringLiteral("Plain"), QString(),
                                                                QDateTime::currentDateTimeUtc())});
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    QList<QUuid> created;
    // Each call creates, floats and selects a note, so selectedNoteID names the one just made.
    for (int i = 0; i < 7; ++i) {
        viewModel.createAndFloatStickyNote();
        created.append(*viewModel.selectedNoteID());
    }
    QCOMPARE(stickies().panelsByNoteID().size(), 7);
    // Each step goes 28 left and 28 down: the sixth (i = 5) sits at (1058 - 140, 46 + 140) = (918,
    // 186).
    for (int i = 0; i < 6; ++i)
        QCOMPARE(panel(created.at(i))->geometry(), QRect(1058 - 28 * i, 46 + 28 * i, 340, 360));
    // The seventh lands where the first stands.
    QCOMPARE(panel(created.at(6))->geometry(), panel(created.at(0))->geometry());
}

void TestFloatingStickyController::aMovedStickyStoresItsFrameBottomLeft_data()
{
    // Native Wayland reports only the places asked for: nothing is stored.
    QTest::addColumn<bool>("nativeWayland");
    QTest::newRow("X11") << false;
    QTest::newRow("native Wayland") << true;
}

void TestFloatingStickyController::aMovedStickyStoresItsFrameBottomLeft()
{
    QFETCH(bool, nativeWayland);
    const ZulNote note = floatingNote(QStringLiteral("Moving"), QRectF(100, 200, 340, 360));
    // Set before start so the panels are built knowing which platform they run on.
    m_studio->nativeWayland = nativeWayland;
    start({note});
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    StickyNotePanel *sticky = panel(note.id);
    // Under native Wayland the expected value stays the seeded frame, because nothing is stored.
    const auto storedAs = [&](const QRectF &frame) { return nativeWayland ? note.stickyFrame : frame; };

    sticky->move(200, 100);
    QTRY_COMPARE(sticky->reportedFrame(), std::optional<QRect>(QRect(200, 100, 340, 360)));
    // Qt (200, 100) with height 360 is stored at y = 900 - 100 - 360 = 440.
    QCOMPARE(viewModel.note(note.id)->stickyFrame, storedAs(QRectF(200, 900 - 100 - 360, 340, 360)));
    sticky->resize(400, 500);
    // The resize grows the panel downward, so the stored bottom edge drops: y = 900 - 100 - 500 =
    // 300.
    const QRectF resized(200, 900 - 100 - 500, 400, 500);
    QTRY_COMPARE(sticky->reportedFrame(), std::optional<QRect>(QRect(200, 100, 400, 500)));
    QCOMPARE(viewModel.note(note.id)->stickyFrame, storedAs(resized));
    // The state keeps the expanded height for a later collapse and expansion.
    QCOMPARE(state(note.id)->expandedHeight, 500.0);
    // Saved after the pause, in the bottom-left form.
    QTRY_COMPARE_WITH_TIMEOUT(frameOnDisk(m_studio->notesFileBytes(), note.id), storedAs(resized), kSettleMs);
    // With nothing stored under native Wayland there is no place to restore.
    if (nativeWayland)
        return;

    // And the next run puts it back there.
    m_studio->viewModel.reset();
    m_panels = std::make_shared<Panels>();
    startWithRealPanels(*m_studio, m_panels);
    QTRY_VERIFY(m_panels->stickies && panel(note.id));
    QCOMPARE(panel(note.id)->geometry(), QRect(200, 100, 400, 500));
}

void TestFloatingStickyController::collapseKeepsTheTopAndStoresOnlyExpandedFrames()
{
    // Top edge at y = 900 - 600 - 300 = 0 in Qt, at 900 in the stored form.
    // A tray 30 high along the bottom edge.
    const QRectF stored(40, 600, 340, 300);
    const ZulNote note = floatingNote(QStringLiteral("Folding"), stored);
    // Changed before start, so placement already takes the tray into account.
    m_panels->layout.screens.first().visibleFrame = QRectF(0, 30, 1440, 870);
    start({note});
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    StickyNotePanel *sticky = panel(note.id);
    QCOMPARE(sticky->geometry(), QRect(40, 0, 340, 300));

    stickies().toggleCollapse(note.id);
    QVERIFY(state(note.id)->isCollapsed());
    settle(sticky);
    // Collapsing keeps the top edge at y 0 and cuts the height to 44, the panel's minimum height.
    QCOMPARE(sticky->geometry(), QRect(40, 0, 340, 44));
    // The collapsed 44-high frame is not stored; the expanded one stays.
    QCOMPARE(viewModel.note(note.id)->stickyFrame, std::optional<QRectF>(stored));

    // Moving it collapsed stores the frame it will open to there.
    sticky->move(60, 20);
    // Stored with the expanded height 300: y = 900 - 20 - 300 = 580.
    QTRY_COMPARE(viewModel.note(note.id)->stickyFrame, std::optional<QRectF>(QRectF(60, 580, 340, 300)));

    stickies().toggleCollapse(note.id);
    QVERIFY(!state(note.id)->isCollapsed());
    settle(sticky);
    // Expansion keeps the new top edge and brings back the height of 300.
    QCOMPARE(sticky->geometry(), QRect(60, 20, 340, 300));
    QCOMPARE(viewModel.note(note.id)->stickyFrame, std::optional<QRectF>(QRectF(60, 580, 340, 300)));

    // A panel made 200 high comes back at 240.
    sticky->resize(340, 200);
    stickies().toggleCollapse(note.id);
    QTRY_COMPARE_WITH_TIMEOUT(sticky->height(), 44, kSettleMs);
    stickies().toggleCollapse(note.id);
    QTRY_COMPARE_WITH_TIMEOUT(sticky->geometry(), QRect(60, 20, 340, 240), kSettleMs);

    // Parked on the tray, it stores (and unfolds to) a frame whole above it.
    stickies().toggleCollapse(note.id);
    settle(sticky);
    // Qt y 826 puts the strip's bottom edge at 870, right on top of the tray (900 - 30).
    sticky->move(274, 900 - 30 - 44);
    // Height 240 with its bottom edge at 30 keeps the whole expanded frame above the tray.
    const QRectF parked(274, 30, 340, 240);
    QTRY_COMPARE(viewModel.note(note.id)->stickyFrame, std::optional<QRectF>(parked));
    QVERIFY(FloatingStickyGeometry::isUsableStoredFrame(parked, m_panels->layout));
    stickies().toggleCollapse(note.id);
    // Expanding from the tray opens the panel to that frame, compared here in Qt form through
    // qtFrame.
    QTRY_COMPARE_WITH_TIMEOUT(sticky->geometry(), qtFrame(parked), kSettleMs);
}

void TestFloatingStickyController::showingAnOpenStickyOnlyRaisesIt()
{
    const ZulNote note = floatingNote(QStringLiteral("Once"), QRectF(100, 200, 400, 300));
    start({note});
    if (QTest::currentTestFailed())
        return;
    StickyNotePanel *sticky = panel(note.id);
    // Collapsed first, so a show that reset the panel's state or size would be seen.
    stickies().toggleCollapse(note.id);
    QTRY_COMPARE_WITH_TIMEOUT(sticky->height(), 44, kSettleMs);
    const QRect collapsed = sticky->geometry();

    // Showing a note whose panel is open reuses that panel: the same pointer, still collapsed, the
    // same geometry.
    stickies().showSticky(note.id);
    QCOMPARE(stickies().panelsByNoteID().size(), 1);
    QCOMPARE(panel(note.id), sticky);
    QVERIFY(state(note.id)->isCollapsed());
    QCOMPARE(sticky->geometry(), collapsed);
}

void TestFloatingStickyController::aNewStickyKeepsTheKeyboardInItsText()
{
    // No floating note, so start does not wait for panels.
    start({studiotest::makeNote(QStringLiteral("Plain"), QStringLiteral("1 + 1"), QDateTime::currentDateTimeUtc())});
    viewModel().createAndFloatStickyNote();
    const QUuid id = *viewModel().selectedNoteID();
    QVERIFY(QTest::qWaitForWindowActive(panel(id)));
    // Marked as hovered, as a pointer over the panel would, before its header button is clicked.
    state(id)->setIsHovering(true);
    // Typed, collapsed with its button, typed, expanded, typed: what is
    // typed collapsed goes nowhere, the rest into the text.
    for (const char key : {'7', 'x', '8'}) {
        // Each click toggles collapse: '7' is typed expanded, 'x' collapsed and '8' after
        // expanding again, and the last click leaves it collapsed.
        QTest::keyClick(panel(id)->windowHandle(), key);
        QTest::mouseClick(panel(id)->findChild<FloatingStickyNoteView *>()->collapseButton(), Qt::LeftButton);
    }
    // The title stays at the new sticky's default.
    QCOMPARE(viewModel().note(id)->title, QStringLiteral("Sticky Note"));
    QCOMPARE(viewModel().note(id)->content, QStringLiteral("78"));
}

void TestFloatingStickyController::alwaysOnTopTogglesTheLevel()
{
    const ZulNote note = floatingNote(QStringLiteral("Level"));
    start({note});
    if (QTest::currentTestFailed())
        return;
    StickyNotePanel *sticky = panel(note.id);
    // The level change must neither move nor hide the panel.
    const QRect before = sticky->geometry();
    stickies().toggleAlwaysOnTop(note.id);
    QVERIFY(!state(note.id)->isAlwaysOnTop());
    QVERIFY(!sticky->isAlwaysOnTop());
    QVERIFY(sticky->isVisible());
    QCOMPARE(sticky->geometry(), before);
    stickies().toggleAlwaysOnTop(note.id);
    QVERIFY(state(note.id)->isAlwaysOnTop());
    QVERIFY(sticky->isAlwaysOnTop());
    QVERIFY(sticky->isVisible());
}

void TestFloatingStickyController::closingFromThePanelClearsTheFlag_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the sticky's close button") << "button";
    QTest::newRow("the window manager's close (WM_DELETE_WINDOW, Alt+F4)") << "window manager";
}

void TestFloatingStickyController::closingFromThePanelClearsTheFlag()
{
    QFETCH(QString, how);
    const ZulNote note = floatingNote(QStringLiteral("Closing"));
    start({note});
    if (QTest::currentTestFailed())
        return;
    ZulStudioViewModel &viewModel = this->viewModel();
    // QPointer clears when the panel is deleted, and the QTRY below waits for that.
    QPointer<StickyNotePanel> sticky = panel(note.id);
    auto *view = sticky->findChild<FloatingStickyNoteView *>();
    QVERIFY(view);
    if (how == "button") {
        // Hovered before the click, as in aNewStickyKeepsTheKeyboardInItsText.
        state(note.id)->setIsHovering(true);
        QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    } else {
        // Synchronous delivery runs the close handling before the checks below.
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(sticky->windowHandle());
    }

    QVERIFY(!viewModel.note(note.id)->isFloatingSticky);
    QVERIFY(stickies().panelsByNoteID().isEmpty());
    // Deletion may come after the event returns, so the test waits for it.
    QTRY_VERIFY(!sticky);
    // Saved at once, with the flag off.
    QVERIFY(!m_studio->notesOnDisk().isEmpty());
    for (const ZulNote &saved : m_studio->notesOnDisk())
        QVERIFY(!saved.isFloatingSticky);
}

void TestFloatingStickyController::unknownNotesAndClosedPanelsAreIgnored()
{
    const ZulNote note = floatingNote(QStringLiteral("Only"));
    start({note});
    if (QTest::currentTestFailed())
        return;
    // A fresh random id matches no note.
    const QUuid unknown = QUuid::createUuid();
    stickies().showSticky(unknown);
    stickies().toggleCollapse(unknown);
    stickies().toggleAlwaysOnTop(unknown);
    stickies().closeSticky(unknown);
    // None of the four calls on the unknown id changes the count of open panels.
    QCOMPARE(stickies().panelsByNoteID().size(), 1);

    // Deleting the note closes its panel.
    m_studio->viewModel->deleteNote(note.id);
    QVERIFY(stickies().panelsByNoteID().isEmpty());
}

void TestFloatingStickyController::panelsKeepTheirSizeLimits()
{
    const ZulNote note = floatingNote(QStringLiteral("Limits"));
    start({note});
    if (QTest::currentTestFailed())
        return;
    StickyNotePanel *sticky = panel(note.id);
    // The minimum height of 44 is also the collapsed height seen in the other tests.
    QCOMPARE(sticky->minimumSize(), QSize(260, 44));
    QCOMPARE(sticky->maximumSize(), QSize(780, 900));
    // A resize is clamped to the limits in both directions.
    sticky->resize(2000, 2000);
    QCOMPARE(sticky->size(), QSize(780, 900));
    sticky->resize(10, 10);
    QCOMPARE(sticky->size(), QSize(260, 44));
    // A frameless top-level window that VeskPanelWindow treats as a panel.
    QVERIFY(sticky->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(sticky->windowType(), Qt::Window);
    QVERIFY(VeskPanelWindow::isPanel(sticky->windowHandle()));
}

void TestFloatingStickyController::draggingACornerResizesAndDraggingTheBarMoves()
{
    const ZulNote note = floatingNote(QStringLiteral("Dragged"), QRectF(100, 200, 400, 300));
    start({note});
    if (QTest::currentTestFailed())
        return;
    StickyNotePanel *sticky = panel(note.id);
    QCOMPARE(sticky->geometry(), QRect(100, 400, 400, 300));

    // No window manager here: the corner follows the pointer itself.
    QWidget *corner = sticky->resizeGrips()->grip(Qt::BottomEdge | Qt::RightEdge);
    QVERIFY(corner && corner->isVisible());
    // Pressed at the grip's centre and released 60 right and 40 down, so 400 × 300 grows to 460 ×
    // 340 with the top-left corner fixed.
    const QPoint grab = corner->rect().center();
    QTest::mousePress(corner, Qt::LeftButton, {}, grab);
    QTest::mouseMove(corner, grab + QPoint(60, 40));
    QTest::mouseRelease(corner, Qt::LeftButton, {}, grab + QPoint(60, 40));
    QTRY_COMPARE(sticky->geometry(), QRect(100, 400, 460, 340));
    // Stored y = 900 - 400 - 340 = 160.
    QTRY_COMPARE(viewModel().note(note.id)->stickyFrame, std::optional<QRectF>(QRectF(100, 160, 460, 340)));

    // Collapsed, then dragged by the middle of its title strip, beside the
    // title, the pointer over it as a user's is: it moves, and stores the
    // frame it will open to at its new place.
    stickies().toggleCollapse(note.id);
    settle(sticky);
    QCOMPARE(sticky->height(), 44);
    state(note.id)->setIsHovering(true);
    const QWidget *strip = sticky->findChild<FloatingStickyNoteView *>()->titleField()->parentWidget();
    // Held in a shared pointer, so the provider lambda below reads each later move of the point.
    auto pointer = std::make_shared<QPoint>(strip->mapToGlobal(strip->rect().center()));
    // The panel reads the pointer position through this provider, here the test's point instead of
    // the real cursor.
    sticky->screenMouseLocationProvider = [pointer] { return QPointF(*pointer); };
    // Whatever child sits under the strip's centre receives the press, as a real click would.
    QWidget *target = sticky->childAt(sticky->mapFromGlobal(*pointer));
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFromGlobal(*pointer));
    *pointer += QPoint(80, 50);
    QTest::mouseMove(target, target->mapFromGlobal(*pointer));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(*pointer));
    // Moved by (80, 50) and still 44 high: (100, 400) becomes (180, 450).
    QCOMPARE(sticky->geometry(), QRect(180, 450, 460, 44));
    // Stored with the expanded height 340: y = 900 - 450 - 340 = 110.
    QTRY_COMPARE(viewModel().note(note.id)->stickyFrame, std::optional<QRectF>(QRectF(180, 110, 460, 340)));
}

QTEST_MAIN(TestFloatingStickyController)
#include "tst_floatingstickycontroller.moc"
