/*
 * Qt Test cases that build the edge drawer's views on a studio view model and check what those
 * views show and do. The pull handle's look and placement are checked as pure static functions,
 * driven by data tables. Widget tests cover how the chip strip mirrors the filtered note list and
 * makes chips only for rows on screen, how the keyboard moves across chips, quick-note creation,
 * the header buttons, texts per language, result gutter layout and opaque text areas. Each test
 * gets a fresh PrivateHome and Studio from init(); a test seeds notes, calls start() for the view
 * model, then builds and inspects a view on it.
 */
#include "StudioTestSupport.h"
#include "Views/FloatingStickyNoteView.h"
#include "Views/MenuBarZulPopoverView.h"
#include "Views/StickyWindowState.h"
#include "Views/ZulResultGutter.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "Views/ComputationalEditorView.h"
#include "Views/EdgeDrawerChipStrip.h"
#include "Views/EdgeDrawerContentView.h"
#include "Views/EdgeDrawerNoteChip.h"
#include "Views/EdgeHandleHoverState.h"
#include "Views/EdgePullHandleView.h"
#include "Views/ZulMinimalIconButton.h"

#include <QPainter>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

using studiotest::Studio;

// Registers ZulEdgeSide with the meta-type system so it can be a QTest column type used by
// addColumn, QFETCH and QTEST.
Q_DECLARE_METATYPE(ZulEdgeSide)

namespace {

// The one accent handed to every view and to every appearance call, so expected colours can be
// derived from it.
const QColor kAccent = veskColorFromHex(0x7CA4FF);

// Expected white colours at a given opacity, used for strokes and chip fills in the tables below.
QColor white(double opacity)
{
    return veskColorFromHex(0xFFFFFF, opacity);
}

// A copy of the accent with only its alpha replaced; setAlphaF takes a float, hence the cast.
QColor accent(double opacity)
{
    QColor colour = kAccent;
    colour.setAlphaF(float(opacity));
    return colour;
}

// Chip texts in the order chips() returns them, which the tests compare against the titles they
// expect.
QStringList chipTitles(const EdgeDrawerContentView &view)
{
    QStringList titles;
    for (EdgeDrawerNoteChip *chip : view.chips())
        titles.append(chip->text());
    return titles;
}

// "Note 0" to "Note <count - 1>", listed in that order.
QList<ZulNote> numberedNotes(int count)
{
    // Each note is one second older than the one before, so a newest-first list keeps them in
    // index order; the keyboard and strip tests index notes[] on that basis.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ZulNote> notes;
    for (int i = 0; i < count; ++i)
        notes.append(studiotest::makeNote(QStringLiteral("Note %1").arg(i), QString(), now.addSecs(-i)));
    return notes;
}

} // namespace

// QTest runs each private slot as a test case, calling init() before and cleanup() after each, so
// no state carries between cases.
class TestEdgeDrawerViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void handleAppearance_data();
    void handleAppearance();
    void handleHugsTheEdgeSide_data();
    void handleHugsTheEdgeSide();

    void emptyDrawerOffersAQuickNote();
    void chipsFollowTheListAndSelectOnly();
    void stripMakesOnlyTheChipsOnScreen_data();
    void stripMakesOnlyTheChipsOnScreen();
    void keysWalkPastTheChipsOnScreen();
    void glassLooksTheSameAtEverySize();
    void filterHidingEveryNoteKeepsTheEditor();
    void quickNotesStackUpNewestFirst();
    void headerButtonsReachTheViewModel();
    void textsFollowTheLanguage();
    void resultsShowWholeInTheDrawer_data();
    void resultsShowWholeInTheDrawer();
    void nothingShowsThroughUnderText_data();
    void nothingShowsThroughUnderText();

private:
    // Per-test home that the Studio is made inside; it must outlive the Studio.
    std::unique_ptr<studiotest::PrivateHome> m_home;
    std::unique_ptr<Studio> m_studio;
};

void TestEdgeDrawerViews::init()
{
    m_home = std::make_unique<studiotest::PrivateHome>();
    m_studio = std::make_unique<Studio>();
}

void TestEdgeDrawerViews::cleanup()
{
    // The Studio goes first, while the home it was made in still exists; the reverse of init's
    // order.
    m_studio.reset();
    m_home.reset();
}

void TestEdgeDrawerViews::handleAppearance_data()
{
    QTest::addColumn<ZulEdgeSide>("side");
    QTest::addColumn<bool>("hovering");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("vibrancy");
    QTest::addColumn<QString>("chevron");
    QTest::addColumn<bool>("grips");
    QTest::addColumn<qreal>("capsule");
    QTest::addColumn<QColor>("stroke");
    QTest::addColumn<qreal>("gradientTop");

    // The hovered rows grow to 15×104 with radius 7.5, show grips and drop the capsule. The
    // chevron points the way the drawer would move: a closed right handle shows chevron.left, and
    // opening or switching sides flips it. Vibrancy is 0.62 only when closed and at rest;
    // otherwise it is 0.96.
    QTest::newRow("right, closed, at rest") << ZulEdgeSide::right << false << false << QSizeF(10, 84) << 5.5 << 0.62
                                            << "chevron.left" << false << 0.26 << white(0.14) << 0.16;
    QTest::newRow("right, closed, hovered") << ZulEdgeSide::right << true << false << QSizeF(15, 104) << 7.5 << 0.96
                                            << "chevron.left" << true << 0.0 << accent(0.82) << 0.5;
    QTest::newRow("right, open, pointer elsewhere") << ZulEdgeSide::right << false << true << QSizeF(10, 84) << 5.5
                                                    << 0.96 << "chevron.right" << false << 0.42 << white(0.22)
                                                    << 0.16;
    QTest::newRow("right, open, hovered") << ZulEdgeSide::right << true << true << QSizeF(15, 104) << 7.5 << 0.96
                                          << "chevron.right" << true << 0.0 << accent(0.82) << 0.5;
    QTest::newRow("left, closed, hovered") << ZulEdgeSide::left << true << false << QSizeF(15, 104) << 7.5 << 0.96
                                           << "chevron.right" << true << 0.0 << accent(0.82) << 0.5;
    QTest::newRow("left, open, at rest") << ZulEdgeSide::left << false << true << QSizeF(10, 84) << 5.5 << 0.96
                                         << "chevron.left" << false << 0.42 << white(0.22) << 0.16;
}

void TestEdgeDrawerViews::handleAppearance()
{
    QFETCH(ZulEdgeSide, side);
    QFETCH(bool, hovering);
    QFETCH(bool, open);
    // appearance() is static, so the look is checked from its four inputs alone, with no widget.
    const EdgePullHandleView::Appearance look = EdgePullHandleView::appearance(side, hovering, open, kAccent);
    QTEST(look.size, "size");
    QTEST(look.radius, "radius");
    QTEST(look.vibrancyOpacity, "vibrancy");
    QTEST(look.chevron, "chevron");
    QTEST(look.showsGrips, "grips");
    QTEST(look.capsuleOpacity, "capsule");
    QTEST(look.stroke, "stroke");
    QTEST(look.gradientTopOpacity, "gradientTop");
    // The shadow depends only on hovering, whatever the side or open state, so it is checked here
    // rather than in the table.
    QCOMPARE(look.shadowOpacity, hovering ? 0.42 : 0.0);
}

void TestEdgeDrawerViews::handleHugsTheEdgeSide_data()
{
    QTest::addColumn<ZulEdgeSide>("side");
    QTest::addColumn<bool>("hovering");
    QTest::addColumn<QRectF>("expected");

    // Inside an 18×112 box the shape is centred vertically: (112−84)/2 = 14 at rest and
    // (112−104)/2 = 4 when hovered. On the right it sits flush with the right edge (18−10 = 8,
    // 18−15 = 3); on the left it starts at x = 0.
    QTest::newRow("right edge at rest") << ZulEdgeSide::right << false << QRectF(8, 14, 10, 84);
    QTest::newRow("right edge hovered") << ZulEdgeSide::right << true << QRectF(3, 4, 15, 104);
    QTest::newRow("left edge at rest") << ZulEdgeSide::left << false << QRectF(0, 14, 10, 84);
    QTest::newRow("left edge hovered") << ZulEdgeSide::left << true << QRectF(0, 4, 15, 104);
}

void TestEdgeDrawerViews::handleHugsTheEdgeSide()
{
    QFETCH(ZulEdgeSide, side);
    QFETCH(bool, hovering);
    QFETCH(QRectF, expected);
    // Only the size feeds shapeRect; the table shows size depends on hovering alone, so passing
    // open = false loses nothing.
    const QSizeF size = EdgePullHandleView::appearance(side, hovering, false, kAccent).size;
    QCOMPARE(EdgePullHandleView::shapeRect(QRectF(0, 0, 18, 112), side, size), expected);
}

void TestEdgeDrawerViews::emptyDrawerOffersAQuickNote()
{
    // start() comes with notes of its own, so every note is deleted to reach a truly empty drawer.
    ZulStudioViewModel &viewModel = m_studio->start();
    for (const ZulNote &note : viewModel.notes())
        viewModel.deleteNote(note.id);
    QVERIFY(viewModel.notes().isEmpty());
    // Deleting the last note must also clear the selection, which the empty state relies on.
    QVERIFY(!viewModel.selectedNoteID());

    // Arguments are the view model, the close callback and the accent; close is a no-op because it
    // is not exercised here.
    EdgeDrawerContentView view(&viewModel, [] {}, kAccent);
    view.resize(380, 700);
    view.show();
    // With nothing selected only the quick-note and close buttons show; pop-out and open-in-studio
    // appear once a note is selected, as checked at the end.
    QVERIFY(view.chips().isEmpty());
    QVERIFY(view.isShowingEmptyState());
    QVERIFY(view.newQuickNoteButton()->isVisible());
    QVERIFY(view.closeButton()->isVisible());
    QVERIFY(!view.popOutButton()->isVisible());
    QVERIFY(!view.openInStudioButton()->isVisible());
    // The strip keeps its height while empty.
    QVERIFY(view.chipStrip()->height() > 14);

    // One click must create exactly one ephemeral, non-floating, indigo note titled Quick Scratch,
    // select it and load it into the editor in compact mode without header controls.
    view.createQuickNoteButton()->click();
    QCOMPARE(viewModel.notes().size(), 1);
    const ZulNote created = viewModel.notes().first();
    QCOMPARE(created.title, QStringLiteral("Quick Scratch"));
    QVERIFY(created.isEphemeral);
    QVERIFY(!created.isFloatingSticky);
    QCOMPARE(created.tint, ZulNoteTint::indigo);
    QCOMPARE(viewModel.selectedNoteID(), std::optional<QUuid>(created.id));
    QVERIFY(!view.isShowingEmptyState());
    QCOMPARE(view.editor()->noteID(), created.id);
    QVERIFY(view.editor()->compactMode());
    QVERIFY(!view.editor()->showHeaderControls());
    QCOMPARE(chipTitles(view), QStringList{QStringLiteral("Quick Scratch")});
    QVERIFY(view.popOutButton()->isVisible());
    QVERIFY(view.openInStudioButton()->isVisible());
}

void TestEdgeDrawerViews::chipsFollowTheListAndSelectOnly()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ZulNote older = studiotest::makeNote(QStringLiteral("Older"), QStringLiteral("1"), now.addSecs(-60));
    // Newer than Older, so it leads the list; its empty title makes the chip fall back to "Budget
    // line", the first text line without its leading "## ".
    ZulNote untitled = studiotest::makeNote(QString(), QStringLiteral("## Budget line\nrest"), now);
    untitled.tint = ZulNoteTint::coral;
    m_studio->seed({older, untitled});
    ZulStudioViewModel &viewModel = m_studio->start();
    // Moved off the workspace tab so the test can show that clicking a chip leaves the tab alone;
    // writesBefore is the write-count baseline.
    viewModel.setSelectedTab(ZulStudioTab::settings);
    const int writesBefore = m_studio->writes->writeCount();

    EdgeDrawerContentView view(&viewModel, [] {}, kAccent);
    view.resize(380, 700);
    view.show();
    // The list's order; an empty title falls back to the text's first line.
    QCOMPARE(chipTitles(view), (QStringList{QStringLiteral("Budget line"), QStringLiteral("Older")}));
    EdgeDrawerNoteChip *first = view.chips().at(0);
    EdgeDrawerNoteChip *second = view.chips().at(1);
    QVERIFY(first->isSelected());
    QCOMPARE(first->tint(), ZulNoteTint::coral);
    // A selected chip is filled with its tint's colour at 0.24 opacity; an unselected one gets
    // white at 0.05 and a fully transparent border.
    QCOMPARE(first->fillColour(), veskColorFromHex(0xF472D0, 0.24));
    QCOMPARE(second->fillColour(), white(0.05));
    QCOMPARE(second->borderColour().alpha(), 0);

    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(viewModel.selectedNoteID(), std::optional<QUuid>(older.id));
    // Selecting changes neither the tab nor anything on disk.
    QCOMPARE(viewModel.selectedTab(), ZulStudioTab::settings);
    // Waits past the save debounce, so any write a selection had scheduled would have landed
    // before the count is compared.
    QTest::qWait(ZulStudioViewModel::saveDebounceMs + 100);
    QCOMPARE(m_studio->writes->writeCount(), writesBefore);
    QCOMPARE(view.editor()->noteID(), older.id);
    QVERIFY(view.chips().at(1)->isSelected());
    QVERIFY(!view.chips().at(0)->isSelected());

    // Each change of a note reaches its chip: an edit moves it to the front,
    // a new title and tint show, a deleted note's chip goes.
    const auto chipsMatchTheList = [&] {
        // In the list's order, left to right as they stand on screen.
        QList<EdgeDrawerNoteChip *> chips = view.chips();
        // Chips are sorted by x so the check follows screen position, not the order chips()
        // happens to return.
        std::sort(chips.begin(), chips.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        QList<QUuid> chipIDs;
        for (EdgeDrawerNoteChip *chip : chips)
            chipIDs.append(chip->noteID());
        return chipIDs == studiotest::ids(viewModel.filteredNotes());
    };
    // Editing Older's content makes it the newest, so it must move to the front of the list and of
    // the strip.
    viewModel.updateNoteContent(older.id, QStringLiteral("2"));
    QVERIFY(chipsMatchTheList());
    viewModel.updateNoteTitle(untitled.id, QStringLiteral("Plan"));
    viewModel.updateNoteTint(older.id, ZulNoteTint::emerald);
    QVERIFY(chipsMatchTheList());
    // Older now leads, and the untitled note shows its new title; the selection stayed on Older
    // through all three edits.
    QCOMPARE(chipTitles(view), (QStringList{QStringLiteral("Older"), QStringLiteral("Plan")}));
    QCOMPARE(view.chips().at(0)->tint(), ZulNoteTint::emerald);
    QVERIFY(view.chips().at(0)->isSelected());
    viewModel.deleteNote(untitled.id);
    QCOMPARE(chipTitles(view), QStringList{QStringLiteral("Older")});

    // The selected chip scrolls into view as the drawer opens and follows the selection.
    for (int i = 0; i < 8; ++i)
        viewModel.createNote(QStringLiteral("Filler note %1").arg(i), QString(), ZulNoteTint::indigo, false, false);
    // The selection is set while hidden, so scrolling it into view has to happen when the view is
    // shown again, as when the drawer opens.
    view.hide();
    viewModel.setSelectedNoteID(older.id);
    view.show();
    const auto inView = [&view](QWidget *chip) {
        QWidget *strip = view.chipStrip()->viewport();
        return chip && strip->rect().contains(QRect(chip->mapTo(strip, QPoint()), chip->size()));
    };
    // QTRY because the scroll may settle only after events run; the last chip (Older) must be
    // wholly in view and the first cut off.
    QTRY_VERIFY(inView(view.chips().last()) && !inView(view.chips().first()));
    const QUuid cutOff = view.chips().first()->noteID();
    viewModel.setSelectedNoteID(cutOff);
    // The chip is looked up by note ID rather than by reusing the old pointer, since the strip may
    // have made a new chip for it.
    QTRY_VERIFY(inView(view.chipStrip()->chipOf(cutOff)));
}

void TestEdgeDrawerViews::stripMakesOnlyTheChipsOnScreen_data()
{
    QTest::addColumn<QString>("search");
    // A fraction from 0 to 1 of the horizontal scroll bar's maximum.
    QTest::addColumn<double>("scrolled"); // of the strip's whole range

    QTest::newRow("all notes, at the start") << QString() << 0.0;
    QTest::newRow("all notes, half way") << QString() << 0.5;
    QTest::newRow("all notes, at the end") << QString() << 1.0;
    QTest::newRow("searched, at the end") << QStringLiteral("7") << 1.0;
    // Matches nothing, so the strip's content is narrower than its viewport and the bar's maximum
    // is 0.
    QTest::newRow("searched to nothing") << QStringLiteral("no note holds this zqxj") << 0.0;
}

void TestEdgeDrawerViews::stripMakesOnlyTheChipsOnScreen()
{
    QFETCH(QString, search);
    QFETCH(double, scrolled);
    // Far more notes than fit, so the strip has to create chips only for the rows in view.
    const QList<ZulNote> notes = numberedNotes(300);
    m_studio->seed(notes);
    ZulStudioViewModel &viewModel = m_studio->start();
    EdgeDrawerContentView view(&viewModel, [] {}, kAccent);
    view.resize(380, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    EdgeDrawerChipStrip *strip = view.chipStrip();

    // The search is applied before scrolling, so the bar's range already reflects the filtered
    // rows.
    viewModel.setSearchText(search);
    QScrollBar *bar = strip->horizontalScrollBar();
    bar->setValue(int(bar->maximum() * scrolled));

    // The chips are the rows the strip shows, where it shows them, in order.
    const QList<ZulNote> listed = viewModel.filteredNotes();
    const QList<QUuid> listedIDs = studiotest::ids(listed);
    const int scroll = bar->value();
    const int width = strip->viewport()->width();
    // The range is the content width beyond the viewport, clamped to 0 when the content is
    // narrower.
    QCOMPARE(bar->maximum(), std::max(0, strip->contentWidth() - width));
    QList<QUuid> expected;
    for (int row = 0; row < listed.size(); ++row) {
        // A row counts if any part of it overlaps the viewport. Example: scroll 100, width 360, a
        // row at 90 that is 40 wide ends at 130 > 100 and starts at 90 < 460, so it counts.
        if (strip->rowLeft(row) + strip->rowWidth(row) > scroll && strip->rowLeft(row) < scroll + width)
            expected.append(listed[row].id);
    }
    QList<QUuid> shown;
    for (EdgeDrawerNoteChip *chip : view.chips()) {
        shown.append(chip->noteID());
        const int row = int(listedIDs.indexOf(chip->noteID()));
        // Row positions are in content coordinates; subtracting the scroll gives the chip's place
        // in the viewport.
        QCOMPARE(chip->x(), strip->rowLeft(row) - scroll);
        QCOMPARE(chip->width(), chip->sizeHint().width());
        QCOMPARE(chip->text(), listed[row].title);
        QCOMPARE(chip->isSelected(), viewModel.selectedNoteID() == chip->noteID());
    }
    QCOMPARE(shown, expected);
    // Of 300 notes, only a handful of chips may exist at once.
    QVERIFY(shown.size() < 12);
}

void TestEdgeDrawerViews::keysWalkPastTheChipsOnScreen()
{
    const QList<ZulNote> notes = numberedNotes(40);
    m_studio->seed(notes);
    ZulStudioViewModel &viewModel = m_studio->start();
    EdgeDrawerContentView view(&viewModel, [] {}, kAccent);
    view.resize(380, 700);
    view.show();
    // The window must be active, or focus, and with it the arrow keys, would not reach the chips.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QWidget *strip = view.chipStrip()->viewport();
    // The note of the chip holding the keyboard, when it is wholly in view.
    const auto focusedInView = [strip] {
        auto *chip = qobject_cast<EdgeDrawerNoteChip *>(QApplication::focusWidget());
        // Returns a null ID unless the focused chip lies wholly inside the viewport, so each check
        // proves both that focus moved and that the strip scrolled to it.
        return chip && strip->rect().contains(chip->geometry()) ? chip->noteID() : QUuid();
    };
    view.chips().first()->setFocus(Qt::TabFocusReason);
    // Right along every note and one more, then Left back to the first: the
    // keyboard never drops off the strip.
    for (int row = 1; row <= 40; ++row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(focusedInView(), notes[std::min(row, 39)].id);
    }
    // Thirty-nine Left presses bring focus from index 39 back to index 0.
    for (int row = 38; row >= 0; --row)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(focusedInView(), notes[0].id);
    // Scrolled away from it, the chip holding the keyboard stays, and the
    // next key brings its neighbour back into view.
    view.chipStrip()->horizontalScrollBar()->setValue(view.chipStrip()->horizontalScrollBar()->maximum());
    QCOMPARE(qobject_cast<EdgeDrawerNoteChip *>(QApplication::focusWidget())->noteID(), notes[0].id);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(focusedInView(), notes[1].id);
    // Space on a focused chip selects its note.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(viewModel.selectedNoteID(), std::optional<QUuid>(notes[1].id));
}

void TestEdgeDrawerViews::glassLooksTheSameAtEverySize()
{
    ZulStudioViewModel &viewModel = m_studio->start();
    EdgeDrawerContentView view(&viewModel, [] {}, kAccent);
    view.show();
    // At each size, a render of only the view's own background must match, pixel for pixel,
    // paintBackdrop drawn with antialiasing into a same-size transparent image.
    for (const QSize size : {QSize(380, 700), QSize(380, 480), QSize(420, 900)}) {
        view.resize(size);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        // QImage is implicitly shared; painting on the copy detaches it, so shown and painted
        // become separate images.
        QImage painted = shown;
        view.render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        EdgeDrawerContentView::paintBackdrop(painter, QRectF(QPointF(0, 0), QSizeF(size)), kAccent);
        painter.end();
        QCOMPARE(shown, painted);
    }
}

void TestEdgeDrawerViews::filterHidingEveryNoteKeepsTheEditor()
{
    ZulStudioViewModel &viewModel = m_studio->start();
    // start() comes with a selected note, which the test keeps track of.
    QVERIFY(viewModel.selectedNoteID());
    const QUuid selected = *viewModel.selectedNoteID();
    EdgeDrawerContentView view(&viewModel, [] {}, kAccent);
    view.show();
    QVERIFY(!view.chips().isEmpty());

    // The filter hides every chip, but the selected note stays in the editor and the empty state
    // does not show.
    viewModel.setSearchText(QStringLiteral("no note holds this text zqxj"));
    QVERIFY(view.chips().isEmpty());
    QVERIFY(!view.isShowingEmptyState());
    QCOMPARE(view.editor()->noteID(), selected);
}

void TestEdgeDrawerViews::quickNotesStackUpNewestFirst()
{
    ZulStudioViewModel &viewModel = m_studio->start();
    EdgeDrawerContentView view(&viewModel, [] {}, kAccent);
    view.resize(380, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.newQuickNoteButton()->click();
    // Each click creates and selects a new note, so the two selected IDs must differ.
    const QUuid firstID = *viewModel.selectedNoteID();
    view.newQuickNoteButton()->click();
    const QUuid secondID = *viewModel.selectedNoteID();
    QVERIFY(firstID != secondID);
    // The second quick note is newer, so it comes first in notes(); both get the same default
    // title.
    QCOMPARE(viewModel.notes().at(0).id, secondID);
    QCOMPARE(viewModel.notes().at(1).id, firstID);
    QCOMPARE(viewModel.notes().at(0).title, viewModel.notes().at(1).title);
    // In the list's order: pinned notes first, then the newest; as many as
    // the strip has room for.
    QList<QUuid> chipIDs;
    for (EdgeDrawerNoteChip *chip : view.chips())
        chipIDs.append(chip->noteID());
    QVERIFY(chipIDs.size() >= 2);
    // Chips are a prefix of the filtered list, as many as fit, with the newer quick note directly
    // before the older one.
    QCOMPARE(chipIDs, studiotest::ids(viewModel.filteredNotes()).mid(0, chipIDs.size()));
    QVERIFY(chipIDs.indexOf(secondID) + 1 == chipIDs.indexOf(firstID));
    QVERIFY(view.chips().at(chipIDs.indexOf(secondID))->isSelected());
    QCOMPARE(view.editor()->noteID(), secondID);
    // What is typed next goes into the new note.
    for (const char c : QByteArray("4 * 5"))
        QTest::keyClick(view.windowHandle(), c);
    QCOMPARE(viewModel.note(secondID)->content, QStringLiteral("4 * 5"));
}

void TestEdgeDrawerViews::headerButtonsReachTheViewModel()
{
    ZulStudioViewModel &viewModel = m_studio->start();
    int closes = 0;
    // Counts calls to the close callback so the close button can be shown to call it exactly once.
    EdgeDrawerContentView view(&viewModel, [&closes] { ++closes; }, kAccent);
    view.show();
    const QUuid selected = *viewModel.selectedNoteID();

    view.popOutButton()->click();
    QVERIFY(viewModel.note(selected)->isFloatingSticky);
    QCOMPARE(m_studio->stickies->shown, QList<QUuid>{selected});

    viewModel.setSelectedTab(ZulStudioTab::settings);
    // Open-in-studio must switch away from settings to the workspace tab.
    view.openInStudioButton()->click();
    QCOMPARE(viewModel.selectedTab(), ZulStudioTab::workspace);

    view.closeButton()->click();
    QCOMPARE(closes, 1);
}

void TestEdgeDrawerViews::textsFollowTheLanguage()
{
    ZulStudioViewModel &viewModel = m_studio->start();
    EdgeDrawerContentView view(&viewModel, [] {}, kAccent);
    EdgeHandleHoverState hover;
    // The handle takes the view model, the shared hover state, a toggle callback and the accent.
    EdgePullHandleView handle(&viewModel, &hover, [] {}, kAccent);
    // The language is set after both views exist, so their texts must follow a change rather than
    // only be set on construction.
    viewModel.setLanguage(VeskLanguage::en);
    QCOMPARE(view.title(), QStringLiteral("VeskZul"));
    QCOMPARE(view.closeButton()->toolTip(), QStringLiteral("Close Drawer (Esc)"));
    QCOMPARE(handle.toolTip(), QStringLiteral("Toggle VeskZul Edge Drawer (Ctrl+Alt+N)"));
    viewModel.setLanguage(VeskLanguage::tr);
    // The title stays the same in every language.
    QCOMPARE(view.title(), QStringLiteral("VeskZul"));
    QCOMPARE(view.caption(), QStringLiteral("Ctrl+Alt+N · Not Çekmecesi"));
    QCOMPARE(view.closeButton()->toolTip(), QStringLiteral("Çekmeceyi Kapat (Esc)"));
    QCOMPARE(view.createQuickNoteButton()->text(), QStringLiteral("Hızlı Not Oluştur"));
    QCOMPARE(handle.toolTip(), QStringLiteral("VeskZul Kenar Çekmecesini Aç/Kapat (Ctrl+Alt+N)"));
}

void TestEdgeDrawerViews::resultsShowWholeInTheDrawer_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("lines"); // what the result is shown on: its line's, and the ones beneath
    QTest::newRow("a conversion to lira") << "100 EUR -> TL" << "4,130.43 TRY" << 1;
    // Too long for one line in a 380-wide drawer, so the result must wrap rather than be cut.
    QTest::newRow("longer than half the drawer") << "10^30" << "1,000,000,000,000,000,000,000,000,000,000" << 2;
}

void TestEdgeDrawerViews::resultsShowWholeInTheDrawer()
{
    QFETCH(QString, line);
    QFETCH(QString, result);
    QFETCH(int, lines);
    // The second line, "2 + 2", gives a second result row to check for overlap with the first.
    m_studio->seed({studiotest::makeNote("Rates", line + "\n2 + 2", QDateTime::currentDateTimeUtc())});
    EdgeDrawerContentView view(&m_studio->start(), [] {}, kAccent);
    view.resize(380, 700);
    view.show();
    ZulResultGutter *gutter = view.editor()->resultGutter();
    QList<ZulResultGutter::Row> rows;
    // Results may appear only after evaluation runs, so the gutter is polled until both rows show.
    QTRY_COMPARE((rows = gutter->visibleRows()).size(), 2);
    // Line breaks and spaces may be inserted by wrapping, so both are stripped before the whole
    // result is compared.
    QCOMPARE(QString(rows[0].shownText).remove(u'\n').remove(u' '), QString(result).remove(u' '));
    QCOMPARE(rows[0].shownText.count(u'\n') + 1, lines);
    // The first chip must fit inside the gutter's width, and the next row must start below where
    // the first ends.
    QVERIFY(rows[0].chip.right() <= gutter->width() && rows[1].chip.top() >= rows[0].chip.bottom());
}

void TestEdgeDrawerViews::nothingShowsThroughUnderText_data()
{
    QTest::addColumn<QString>("panel"); // where the drawer's glass stands for all three
    QTest::newRow("popover's scratch box") << "popover";
    QTest::newRow("sticky's text") << "sticky";
    QTest::newRow("drawer's text") << "drawer";
}

void TestEdgeDrawerViews::nothingShowsThroughUnderText()
{
    QFETCH(QString, panel);
    ZulStudioViewModel &model = m_studio->start();
    // The drawer is the default, replaced for the popover and sticky rows.
    std::unique_ptr<QWidget> glass = std::make_unique<EdgeDrawerContentView>(&model, [] {}, kAccent);
    if (panel == "popover")
        glass = std::make_unique<MenuBarZulPopoverView>(&model, [] {}, kAccent);
    else if (panel == "sticky")
        glass = std::make_unique<FloatingStickyNoteView>(&model, *model.selectedNoteID(), new StickyWindowState(&model),
                                                         nullptr, nullptr, nullptr);
    glass->resize(380, 600);
    glass->show();
    QVERIFY(QTest::qWaitForWindowExposed(glass.get()));
    QApplication::focusWidget()->clearFocus(); // no caret blinking between the two drawings
    // The text over another window's black and its white, clear of the rounded corners: the same.
    QAbstractScrollArea *text = glass->findChild<QTextEdit *>();
    text = text ? text : glass->findChild<QPlainTextEdit *>();
    // The text's area in panel coordinates, inset 16 px from the panel's edges to stay clear of
    // the rounded corners.
    const QRect inside = QRect(text->mapTo(glass.get(), QPoint()), text->size()) & glass->rect().adjusted(16, 16, -16, -16);
    QImage drawn[2] = {QImage(glass->size(), QImage::Format_Grayscale8), QImage(glass->size(), QImage::Format_Grayscale8)};
    for (int i : {0, 1}) {
        drawn[i].fill(i ? Qt::white : Qt::black);
        // Only DrawChildren is passed, so the fill beneath stays wherever the panel does not
        // paint; an opaque text area looks the same over black and over white.
        glass->render(&drawn[i], QPoint(), QRegion(), QWidget::DrawChildren);
    }
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            QVERIFY2(std::abs(qGray(drawn[0].pixel(x, y)) - qGray(drawn[1].pixel(x, y))) <= 2, "it shows through");
}

// QTEST_MAIN creates the application object and runs the slots. The .moc include is needed because
// this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestEdgeDrawerViews)
#include "tst_edgedrawerviews.moc"
