/*
 * Tests the notes sidebar against a studio seeded with four notes, with the clock fixed an hour
 * after they were written. Filters, tag chips and search narrow the shown list, rows carry badges,
 * flags and times, and context menus and keys act on notes. The list model also has to keep in
 * step with each view-model change. Rows are read back through the sidebar's list model with
 * shownTitles, and chips are found by object name with tagChip. init seeds the studio, starts it
 * in English and shows a 268×700 sidebar; cleanup releases sidebar, studio and home in that order.
 */
#include "StudioTestSupport.h"

#include "Views/ZulChipButton.h"
#include "Views/ZulNoteListModel.h"
#include "Views/ZulNoteRowDelegate.h"
#include "Views/ZulSidebarView.h"

#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskContextMenuKey.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QToolTip>
#include <QtTest>

using namespace studiotest;

// Registered so ZulNoteFilter can serve as a column type in data-driven tests.
Q_DECLARE_METATYPE(ZulNoteFilter)

namespace {

// The base time from which each seeded note's minutes are counted.
const QDateTime kBase = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

// Builds a note stamped minutesLater minutes after kBase, so the offsets alone decide the
// newest-first order; the tags are moved in.
ZulNote note(const QString &title, const QString &content, int minutesLater, QStringList tags = {})
{
    ZulNote n = makeNote(title, content, kBase.addSecs(60 * minutesLater));
    n.tags = std::move(tags);
    return n;
}

// The seeded collection, newest first once sorted (pinned ahead).
QList<ZulNote> collection()
{
    // Offsets 1 to 4 give the newest-first order Trip, Budget, the tea note, Groceries, with
    // pinned Groceries moved ahead. Each flag sits on exactly one note and food is shared by two,
    // so every filter and the food tag give distinct results.
    ZulNote groceries = note("Groceries", "milk: 2\nbread: 3", 1, {"food"});
    groceries.isPinned = true;
    ZulNote trip = note("Trip", "flight: 300 USD", 4, {"travel"});
    trip.isEphemeral = true;
    ZulNote budget = note("Budget", "rent: 1000\n- [x] pay\n- [ ] file", 3, {"home", "food"});
    budget.isFloatingSticky = true;
    // The title starts with a non-ASCII capital, so search must fold case beyond ASCII.
    ZulNote tea = note("Çay listesi", "ÇAY: 5", 2);
    return {groceries, trip, budget, tea};
}

// Reads the display role of every row in order, which is what the list draws.
QStringList shownTitles(const ZulSidebarView &sidebar)
{
    QStringList titles;
    const ZulNoteListModel *model = sidebar.noteListModel();
    for (int row = 0; row < model->rowCount(); ++row)
        titles.append(model->data(model->index(row)).toString());
    return titles;
}

// Returns nullptr when no chip carries that name; chips are named by the bare tag, without the #
// their text shows.
ZulChipButton *tagChip(const ZulSidebarView &sidebar, const QString &tag)
{
    for (ZulChipButton *chip : sidebar.tagChips())
        if (chip->objectName() == tag)
            return chip;
    return nullptr;
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestZulSidebarView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void filtersTagsAndSearch_data();
    void filtersTagsAndSearch();
    void clearButtonFollowsSearchText();
    void tagChipsToggle();
    void tagStripAbsentWithoutTags();
    void rowBadgesAndFlags_data();
    void rowBadgesAndFlags();
    void rowTimeIsTimeOfDayOnly_data();
    void rowTimeIsTimeOfDayOnly();
    void rowsFollowOneAnotherEvenly();
    void clickingRowSelectsNote();
    void quickScratchUnderPinnedFilter();
    void contextMenuFollowsFlags();
    void keysOpenTheFocusedMenu_data();
    void keysOpenTheFocusedMenu();
    void listFollowsEveryChange_data();
    void listFollowsEveryChange();
    void viewsShareOneList();
    void retranslates();

private:
    std::unique_ptr<PrivateHome> m_home;
    std::unique_ptr<Studio> m_studio;
    std::unique_ptr<ZulSidebarView> m_sidebar;
};

void TestZulSidebarView::init()
{
    m_home = std::make_unique<PrivateHome>();
    m_studio = std::make_unique<Studio>();
    // Seeded before start, so the view model loads these notes when it starts.
    m_studio->seed(collection());
    // An hour after the notes were written: nothing is old enough to tidy.
    m_studio->clock->fixed = kBase.addSecs(3600);
    ZulStudioViewModel &viewModel = m_studio->start();
    viewModel.setLanguage(VeskLanguage::en);
    m_sidebar = std::make_unique<ZulSidebarView>(viewModel, QColor(0x7CA4FF));
    // A fixed size keeps row wrapping and pixel positions the same from run to run.
    m_sidebar->resize(268, 700);
    m_sidebar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_sidebar.get()));
}

void TestZulSidebarView::cleanup()
{
    m_sidebar.reset();
    m_studio.reset();
    m_home.reset();
}

void TestZulSidebarView::filtersTagsAndSearch_data()
{
    QTest::addColumn<ZulNoteFilter>("filter");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");

    // Pinned Groceries leads, then Trip, Budget and the tea note, newest first.
    QTest::newRow("all, pinned first then newest") << ZulNoteFilter::all << "" << ""
                                                   << QStringList{"Groceries", "Trip", "Budget", "Çay listesi"};
    QTest::newRow("pinned") << ZulNoteFilter::pinned << "" << "" << QStringList{"Groceries"};
    QTest::newRow("sticky") << ZulNoteFilter::sticky << "" << "" << QStringList{"Budget"};
    QTest::newRow("scratch") << ZulNoteFilter::ephemeral << "" << "" << QStringList{"Trip"};
    // food is on Groceries and Budget. The tag narrows within the filter, so sticky plus food
    // leaves only Budget.
    QTest::newRow("tag") << ZulNoteFilter::all << "food" << "" << QStringList{"Groceries", "Budget"};
    QTest::newRow("tag and filter") << ZulNoteFilter::sticky << "food" << "" << QStringList{"Budget"};
    QTest::newRow("search in content") << ZulNoteFilter::all << "" << "flight" << QStringList{"Trip"};
    QTest::newRow("search ignores case") << ZulNoteFilter::all << "" << "MILK" << QStringList{"Groceries"};
    // Lowercase ç must match the capital Ç in the tea note.
    QTest::newRow("search beyond ASCII case") << ZulNoteFilter::all << "" << "çay" << QStringList{"Çay listesi"};
    QTest::newRow("search in tags") << ZulNoteFilter::all << "" << "travel" << QStringList{"Trip"};
    // The blanks are ignored when matching, yet the view model keeps the search as typed, as the
    // searchText check below requires.
    QTest::newRow("surrounding blanks ignored") << ZulNoteFilter::all << "" << "  rent " << QStringList{"Budget"};
    // Pinned plus a search only Trip matches leaves nothing, so the empty state must replace the
    // list.
    QTest::newRow("nothing left") << ZulNoteFilter::pinned << "" << "flight" << QStringList{};
}

void TestZulSidebarView::filtersTagsAndSearch()
{
    QFETCH(ZulNoteFilter, filter);
    QFETCH(QString, tag);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);

    // The chip is clicked even for all, so every row also checks that a chip click selects its
    // filter.
    click(m_sidebar->filterChip(filter));
    if (!tag.isEmpty())
        click(tagChip(*m_sidebar, tag));
    // Typed one character at a time, as key events carrying their text
    // (QTest's own key clicks only know ASCII).
    for (const QChar character : search)
        QTest::sendKeyEvent(QTest::Click, m_sidebar->searchField(), Qt::Key_unknown, QString(character),
                            Qt::NoModifier);

    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    QCOMPARE(viewModel.activeFilter(), filter);
    QCOMPARE(viewModel.searchText(), search);
    // Exactly one filter chip is selected: the active one.
    for (ZulNoteFilter each : ZulNoteFilterAllCases())
        QCOMPARE(m_sidebar->filterChip(each)->isSelected(), each == filter);
    QCOMPARE(shownTitles(*m_sidebar), expected);
    QCOMPARE(m_sidebar->emptyState()->isVisible(), expected.isEmpty());
    QCOMPARE(m_sidebar->noteList()->isVisible(), !expected.isEmpty());
    if (expected.isEmpty()) {
        // Some label among the empty state's children must carry this text.
        const QList<QLabel *> labels = m_sidebar->emptyState()->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *label) { return label->text() == "No matching notes"; }));
    }
}

void TestZulSidebarView::clearButtonFollowsSearchText()
{
    // The clear button shows only while the field holds text.
    QVERIFY(!m_sidebar->clearSearchButton()->isVisible());
    QTest::keyClicks(m_sidebar->searchField(), "bread");
    QVERIFY(m_sidebar->clearSearchButton()->isVisible());
    QCOMPARE(shownTitles(*m_sidebar), QStringList{"Groceries"});
    // Clearing empties both the model's search and the field, and all four notes come back.
    click(m_sidebar->clearSearchButton());
    QCOMPARE(m_studio->viewModel->searchText(), QString());
    QCOMPARE(m_sidebar->searchField()->text(), QString());
    QVERIFY(!m_sidebar->clearSearchButton()->isVisible());
    QCOMPARE(shownTitles(*m_sidebar).size(), 4);

    // Set from elsewhere, the field shows it without writing it back.
    QSignalSpy writes(m_studio->viewModel.get(), &ZulStudioViewModel::searchTextChanged);
    m_studio->viewModel->setSearchText("trip");
    QCOMPARE(m_sidebar->searchField()->text(), QString("trip"));
    // One emission, from the model's own set; the field writing the value back would make it two.
    QCOMPARE(writes.size(), 1);
}

void TestZulSidebarView::tagChipsToggle()
{
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    QStringList chips;
    for (ZulChipButton *chip : m_sidebar->tagChips())
        chips.append(chip->text());
    // Chips are sorted by name and shown with a leading #.
    QCOMPARE(chips, (QStringList{"#food", "#home", "#travel"}));

    // Selecting another tag replaces the first, and clicking the selected tag again clears it so
    // all four notes show.
    click(tagChip(*m_sidebar, "home"));
    QCOMPARE(viewModel.selectedTag(), std::optional<QString>("home"));
    QVERIFY(tagChip(*m_sidebar, "home")->isSelected());
    click(tagChip(*m_sidebar, "travel"));
    QCOMPARE(viewModel.selectedTag(), std::optional<QString>("travel"));
    QVERIFY(!tagChip(*m_sidebar, "home")->isSelected());
    click(tagChip(*m_sidebar, "travel"));
    QCOMPARE(viewModel.selectedTag(), std::nullopt);
    QCOMPARE(shownTitles(*m_sidebar).size(), 4);
}

void TestZulSidebarView::tagStripAbsentWithoutTags()
{
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    QVERIFY(m_sidebar->tagStrip()->isVisible());
    // The chips stand on the sidebar's own ground: between two chips the
    // strip shows what the sidebar's padding beside it shows.
    const QImage shot = m_sidebar->grab().toImage();
    ZulChipButton *firstChip = m_sidebar->tagChips().first();
    // A point 2 pixels past the first chip's right edge, halfway down, lies in the gap before the
    // next chip. Its colour must match the pixel at x 4 on the same row, inside the sidebar's
    // padding.
    const QPoint gap = firstChip->mapTo(m_sidebar.get(), QPoint(firstChip->width() + 2, firstChip->height() / 2));
    QCOMPARE(shot.pixelColor(gap), shot.pixelColor(QPoint(4, gap.y())));

    // A tag added while the strip is on screen: the strip stays as tall as
    // its chips, and a click where the new chip shows filters by it.
    viewModel.addTag("#Art", *viewModel.selectedNoteID());
    // Added as #Art but named art, so tags are kept without the # and in lower case; #New later
    // shows as #new for the same reason.
    ZulChipButton *chip = tagChip(*m_sidebar, "art");
    QVERIFY(chip);
    // QTRY_COMPARE waits for the layout to settle after the chip is added.
    QTRY_COMPARE(m_sidebar->tagStrip()->height(), chip->sizeHint().height());
    // childAt at the chip's centre must return the chip itself, so nothing else covers it.
    QCOMPARE(m_sidebar->childAt(chip->mapTo(m_sidebar.get(), chip->rect().center())), chip);
    click(chip);
    QCOMPARE(viewModel.selectedTag(), std::optional<QString>("art"));

    // Removing every tag from every note empties the strip, which must then hide.
    for (const ZulNote &each : viewModel.notes())
        for (const QString &tag : each.tags)
            viewModel.removeTag(tag, each.id);
    QVERIFY(m_sidebar->tagChips().isEmpty());
    QVERIFY(!m_sidebar->tagStrip()->isVisible());
    // Nor any room for it in a sidebar opened without tags.
    ZulSidebarView fresh(viewModel, QColor(0x7CA4FF));
    fresh.show();
    const QWidget *chips = fresh.filterChip(ZulNoteFilter::all);
    QCOMPARE(fresh.noteList()->parentWidget()->mapTo(&fresh, QPoint()).y(),
             chips->mapTo(&fresh, QPoint(0, chips->height())).y() + 10);
    // Adding a tag brings the strip back on the sidebar that was already open.
    viewModel.addTag("#New", viewModel.notes().first().id);
    QVERIFY(m_sidebar->tagStrip()->isVisible());
    QCOMPARE(m_sidebar->tagChips().first()->text(), QString("#new"));
}

void TestZulSidebarView::rowBadgesAndFlags_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content"); // the note's own when empty
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("tasks");
    QTest::addColumn<QStringList>("flags");

    // Groceries sums 2 and 3 to 5. Budget's 1000 shows grouped as 1,000, with one of two tasks
    // done. Trip's badge shows 300 with no unit.
    QTest::newRow("numbers, pinned") << "Groceries" << "" << "Σ 5" << "" << QStringList{"pin.fill"};
    QTest::newRow("tasks, floating") << "Budget" << "" << "Σ 1,000" << "✓ 1/2" << QStringList{"macwindow.on.rectangle"};
    QTest::newRow("ephemeral") << "Trip" << "" << "Σ 300" << "" << QStringList{"hourglass"};
    // The 30-digit number is summed as a double, so the badge shows it grouped and rounded to 17
    // significant digits. At over 20 characters, the footer must elide it.
    QTest::newRow("total too long for the row") << "Budget" << "123456789012345678901234567890\n- [x] pay\n- [ ] file"
                                                << "Σ 123,456,789,012,345,680,000,000,000,000" << "✓ 1/2"
                                                << QStringList{"macwindow.on.rectangle"};
}

void TestZulSidebarView::rowBadgesAndFlags()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, total);
    QFETCH(QString, tasks);
    QFETCH(QStringList, flags);
    // Content is replaced only when the row supplies some, on the note with that title.
    for (const ZulNote &each : m_studio->viewModel->notes())
        if (each.title == title && !content.isEmpty())
            m_studio->viewModel->updateNoteContent(each.id, content);
    // The row is looked up after the edit, since an edit may reorder the list.
    const int row = shownTitles(*m_sidebar).indexOf(title);
    QVERIFY(row >= 0);
    QCOMPARE(m_sidebar->rowDelegate()->totalBadgeText(row), total);
    QCOMPARE(m_sidebar->rowDelegate()->tasksBadgeText(row), tasks);
    QCOMPARE(m_sidebar->rowDelegate()->flagSymbols(row), flags);

    // The footer's texts stand apart; a total too long ends in an ellipsis, whole as its tooltip.
    const QRect rect = m_sidebar->noteList()->visualRect(m_sidebar->noteListModel()->index(row));
    // Each footer box must lie inside the row's rectangle and start strictly right of the previous
    // one, so no two overlap.
    const QList<ZulNoteRowDelegate::FooterText> footer = m_sidebar->rowDelegate()->footerTexts(row, rect);
    for (qsizetype i = 0; i < footer.size(); ++i) {
        QVERIFY(QRectF(rect).contains(footer[i].box));
        QVERIFY(i == 0 || footer[i - 1].box.right() < footer[i].box.left());
        // Only the first piece, the total, may end in an ellipsis, and only when its text exceeds
        // 20 characters.
        QCOMPARE(footer[i].shown.endsWith(u'…'), i == 0 && total.size() > 20);
    }
    if (total.size() > 20) {
        // A tooltip event at the centre of the elided total, sent to the viewport as a hover would
        // be, must show the whole total; QTRY_COMPARE allows for the tooltip appearing later.
        const QPoint at = footer[0].box.center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, m_sidebar->noteList()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(m_sidebar->noteList()->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), total);
    }
}

void TestZulSidebarView::rowTimeIsTimeOfDayOnly_data()
{
    QTest::addColumn<QString>("locale"); // its clock, without the seconds C's short form has
    QTest::addColumn<QString>("clock");
    // C's own short time format includes seconds, so its expected clock is given as HH:mm; en_US
    // uses its 12-hour form.
    QTest::newRow("C") << "C" << "HH:mm";
    QTest::newRow("English (US)") << "en_US" << "h:mm AP";
}

void TestZulSidebarView::rowTimeIsTimeOfDayOnly()
{
    QFETCH(QString, locale);
    QFETCH(QString, clock);
    // The default locale is process-wide, so the guard puts C back even when a check fails.
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    // Changed days ago: still only the time of day.
    const int row = shownTitles(*m_sidebar).indexOf("Groceries");
    // Groceries was written one minute after kBase; the expected text is that moment in local
    // time, formatted with the chosen locale and clock.
    QCOMPARE(m_sidebar->rowDelegate()->timeText(row), QLocale(locale).toString(kBase.addSecs(60).toLocalTime().time(), clock));
    // No year appears, so the date part is left out.
    QVERIFY(!m_sidebar->rowDelegate()->timeText(row).contains("2026"));

    // A note without text lines or numbers: no preview, no badges, a shorter row.
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    // Empty content leaves nothing to preview, total or count as tasks.
    viewModel.createNote("Empty", QString(), ZulNoteTint::amber, false, false);
    const int emptyRow = shownTitles(*m_sidebar).indexOf("Empty");
    QVERIFY(emptyRow >= 0);
    QCOMPARE(m_sidebar->rowDelegate()->totalBadgeText(emptyRow), QString());
    QCOMPARE(m_sidebar->rowDelegate()->tasksBadgeText(emptyRow), QString());
    QStyleOptionViewItem option;
    // Both size hints use the same 244-pixel width, so the two heights are compared like for like.
    option.rect = QRect(0, 0, 244, 10);
    const int emptyHeight = m_sidebar->rowDelegate()->sizeHint(option, m_sidebar->noteListModel()->index(emptyRow)).height();
    const int fullHeight = m_sidebar->rowDelegate()->sizeHint(option, m_sidebar->noteListModel()->index(row)).height();
    QVERIFY2(emptyHeight < fullHeight, qPrintable(QString("%1 vs %2").arg(emptyHeight).arg(fullHeight)));
}

void TestZulSidebarView::rowsFollowOneAnotherEvenly()
{
    // A preview that fits one line at the first width and wraps at the second.
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    // The second line is the one that wraps once the sidebar is narrowed.
    viewModel.createNote("Rent", "rent = 1200\nbills = 240 and more", ZulNoteTint::amber, false, false);
    QListView *list = m_sidebar->noteList();
    // Waits until the list has laid out its first row.
    QTRY_VERIFY(list->visualRect(list->model()->index(0, 0)).isValid());
    // Narrower: previews rewrap, and the rows below must move with them.
    m_sidebar->resize(180, 700);
    // A fixed pause gives the list time to lay itself out again after the resize.
    QTest::qWait(200);
    // Each row must start on the pixel after the previous row's bottom, with no overlap and no
    // gap.
    for (int row = 0; row + 1 < list->model()->rowCount(); ++row) {
        const QRect above = list->visualRect(list->model()->index(row, 0));
        const QRect below = list->visualRect(list->model()->index(row + 1, 0));
        QVERIFY2(below.top() == above.bottom() + 1,
                 qPrintable(QString("row %1 ends at %2, row %3 starts at %4")
                                .arg(row).arg(above.bottom()).arg(row + 1).arg(below.top())));
    }
}

void TestZulSidebarView::clickingRowSelectsNote()
{
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    // Starting on the settings tab shows that a row click also switches to the workspace.
    viewModel.setSelectedTab(ZulStudioTab::settings);
    QListView *list = m_sidebar->noteList();
    const int row = shownTitles(*m_sidebar).indexOf("Budget");
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QVERIFY(rect.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(viewModel.selectedNoteID(), std::optional<QUuid>(m_sidebar->noteListModel()->noteAt(row).id));
    QCOMPARE(viewModel.selectedTab(), ZulStudioTab::workspace);
}

void TestZulSidebarView::quickScratchUnderPinnedFilter()
{
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    // Under the pinned filter, the quick scratch note is created, ephemeral and selected, yet the
    // filter stays pinned. The note is therefore unlisted until the scratch filter is chosen.
    click(m_sidebar->filterChip(ZulNoteFilter::pinned));
    const qsizetype before = viewModel.notes().size();
    click(m_sidebar->quickScratchButton());
    QCOMPARE(viewModel.notes().size(), before + 1);
    // The newly created note is expected first in notes().
    const ZulNote &created = viewModel.notes().first();
    QCOMPARE(created.title, QString("Quick Scratch"));
    QVERIFY(created.isEphemeral);
    QVERIFY(!created.isFloatingSticky);
    QCOMPARE(viewModel.selectedNoteID(), std::optional<QUuid>(created.id));
    QCOMPARE(viewModel.activeFilter(), ZulNoteFilter::pinned);
    QCOMPARE(shownTitles(*m_sidebar), QStringList{"Groceries"});
    click(m_sidebar->filterChip(ZulNoteFilter::ephemeral));
    QVERIFY(shownTitles(*m_sidebar).contains("Quick Scratch"));
}

void TestZulSidebarView::contextMenuFollowsFlags()
{
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    // Finds a note's id through its shown row in the list model.
    auto idOf = [&](const QString &title) {
        return m_sidebar->noteListModel()->noteAt(shownTitles(*m_sidebar).indexOf(title)).id;
    };
    // Separators become a dash, so the expected lists show where each separator falls.
    auto texts = [](QMenu *menu) {
        QStringList result;
        for (QAction *action : menu->actions())
            result.append(action->isSeparator() ? QString("—") : action->text());
        return result;
    };
    std::unique_ptr<QMenu> pinned(m_sidebar->makeContextMenu(idOf("Groceries"), nullptr));
    QCOMPARE(texts(pinned.get()), (QStringList{"Unpin Note", "Float as Sticky Note", "Copy with Live Results",
                                               "Duplicate", "—", "Delete Note"}));
    // Dark like the rest, every item readable, only the destructive one red.
    QImage shot;
    // menuLookFault returns an empty string when the menu looks right, and fills shot with its
    // rendering.
    QCOMPARE(menuLookFault(pinned.get(), &shot), QString());
    // A pixel counts as red when red exceeds green by more than 100. The last item must have at
    // least 20 such pixels and every other item none.
    const auto isRed = [](const QColor &c) { return c.red() - c.green() > 100; };
    for (QAction *action : pinned->actions()) {
        const int red = countPixels(shot, pinned->actionGeometry(action), isRed);
        QVERIFY2(action == pinned->actions().last() ? red >= 20 : red == 0, qPrintable(action->text()));
    }
    // A floating note's sticky, under other windows, is brought to the front from here.
    std::unique_ptr<QMenu> floating(m_sidebar->makeContextMenu(idOf("Budget"), nullptr));
    // A floating note's menu offers Show Sticky second, and triggering it adds one more show of
    // that note's sticky.
    QCOMPARE(texts(floating.get()).mid(0, 3), (QStringList{"Pin Note", "Show Sticky", "Close Floating Sticky"}));
    const qsizetype shown = m_studio->stickies->shown.count(idOf("Budget"));
    floating->actions().at(1)->trigger();
    QCOMPARE(m_studio->stickies->shown.count(idOf("Budget")), shown + 1);

    // The items act on their note and leave the selection to the view model.
    const QUuid trip = idOf("Trip");
    const std::optional<QUuid> selected = viewModel.selectedNoteID();
    std::unique_ptr<QMenu> menu(m_sidebar->makeContextMenu(trip, nullptr));
    // Index 3 is Duplicate, and the copy lands first with (Copy) appended to the title.
    menu->actions().at(3)->trigger();
    QCOMPARE(viewModel.notes().first().title, QString("Trip (Copy)"));
    // Index 0 pins Trip. The last item then deletes it, after which it is gone from both the model
    // and the list.
    menu->actions().at(0)->trigger();
    QVERIFY(viewModel.note(trip)->isPinned);
    menu->actions().last()->trigger();
    QVERIFY(!viewModel.note(trip));
    QVERIFY(!shownTitles(*m_sidebar).contains("Trip"));
    Q_UNUSED(selected);
}

void TestZulSidebarView::keysOpenTheFocusedMenu_data()
{
    QTest::addColumn<QString>("selected"); // the note selected in the list, which has the keyboard; "": the search field has it
    QTest::addColumn<QString>("firstItem");
    QTest::newRow("Shift+F10 on a row") << "Budget" << "Pin Note";
    // In the search field the key must still open a popup menu, whatever its first item.
    QTest::newRow("Shift+F10 in the search field") << "" << "";
}

void TestZulSidebarView::keysOpenTheFocusedMenu()
{
    QFETCH(QString, selected);
    QFETCH(QString, firstItem);
    // Installed first, since the test expects Shift+F10 to open a menu for whichever widget has
    // focus.
    VeskContextMenuKey::applyApplicationWide();
    QWidget *target = selected.isEmpty() ? static_cast<QWidget *>(m_sidebar->searchField()) : m_sidebar->noteList();
    if (!selected.isEmpty())
        m_studio->viewModel->setSelectedNoteID(
            m_sidebar->noteListModel()->noteAt(shownTitles(*m_sidebar).indexOf(selected)).id);
    QVERIFY(QTest::qWaitForWindowActive(m_sidebar.get()));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    // The menu is found as the application's active popup and closed afterwards, so no popup is
    // left for later tests.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    if (!firstItem.isEmpty())
        QCOMPARE(menu->actions().constFirst()->text(), firstItem);
    menu->close();
}

void TestZulSidebarView::listFollowsEveryChange_data()
{
    QTest::addColumn<ZulNoteFilter>("filter");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("change");
    // Each row sets a filter and search, then makes one change named by a verb and the start of a
    // note's title. The list, its order and the tag chips are then compared with the view model's
    // own filtered notes.
    QTest::newRow("typing moves a note up") << ZulNoteFilter::all << "" << "type in Çay";
    QTest::newRow("a total follows the text") << ZulNoteFilter::all << "" << "retotal Groceries";
    QTest::newRow("a long note's total comes later") << ZulNoteFilter::all << "" << "lengthen Budget";
    QTest::newRow("an emptied title shows the text's") << ZulNoteFilter::all << "" << "untitle Çay";
    // Typing simit into the tea note brings it into a search for simit.
    QTest::newRow("typed words bring a note into a search") << ZulNoteFilter::all << "simit" << "type in Çay";
    // Groceries' new text drops milk, so the note leaves a search for milk.
    QTest::newRow("words taken away take it out") << ZulNoteFilter::all << "milk" << "retotal Groceries";
    QTest::newRow("pinning moves a row up") << ZulNoteFilter::all << "" << "pin Çay";
    QTest::newRow("unpinned, it leaves the pinned list") << ZulNoteFilter::pinned << "" << "pin Groceries";
    QTest::newRow("floated, it joins the sticky list") << ZulNoteFilter::sticky << "" << "float Çay";
    // Trip is the only note tagged travel, so removing that tag or deleting Trip must drop the
    // travel chip.
    QTest::newRow("the last note with a tag loses it") << ZulNoteFilter::all << "" << "untag Trip";
    QTest::newRow("the last note with a tag goes") << ZulNoteFilter::all << "" << "delete Trip";
    QTest::newRow("a tag comes with a note") << ZulNoteFilter::all << "" << "tag Çay";
    QTest::newRow("a new note under a search") << ZulNoteFilter::all << "fresh" << "create";
    QTest::newRow("many arrive at once") << ZulNoteFilter::all << "" << "create many";
    // The clock moves 30 days on before tidying, and a note and a tag are expected to go.
    QTest::newRow("tidying takes a note and its tag") << ZulNoteFilter::all << "" << "tidy";
}

void TestZulSidebarView::listFollowsEveryChange()
{
    QFETCH(ZulNoteFilter, filter);
    QFETCH(QString, search);
    QFETCH(QString, change);
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    viewModel.setActiveFilter(filter);
    viewModel.setSearchText(search);
    const ZulNoteListModel *model = m_sidebar->noteListModel();
    // Matches a title exactly or by prefix, so Çay finds Çay listesi. When nothing matches, as for
    // create, it returns a null id.
    auto idOf = [&](const QString &title) {
        for (const ZulNote &each : viewModel.notes())
            if (each.title == title || each.title.startsWith(title))
                return each.id;
        return QUuid();
    };
    // Every row the list was told to draw anew.
    QSet<QUuid> redrawn;
    auto rowsRedrawn = [&](int first, int last) {
        for (int row = first; row <= last; ++row)
            redrawn.insert(model->noteAt(row).id);
    };
    // A plain QObject as connection context, so the lambdas are disconnected when it is destroyed,
    // before the locals they capture.
    QObject listening;
    connect(model, &QAbstractItemModel::dataChanged, &listening,
            [&](const QModelIndex &top, const QModelIndex &bottom) { rowsRedrawn(top.row(), bottom.row()); });
    connect(model, &QAbstractItemModel::rowsInserted, &listening,
            [&](const QModelIndex &, int first, int last) { rowsRedrawn(first, last); });
    // A reset counts as redrawing every row.
    connect(model, &QAbstractItemModel::modelReset, &listening, [&] { rowsRedrawn(0, model->rowCount() - 1); });

    const QStringList verb = change.split(' ');
    // The target is the note named by the change's last word; create, create many and tidy name
    // none, so it is null for them.
    const QUuid target = idOf(verb.value(verb.size() - 1));
    if (change == "type in Çay")
        viewModel.updateNoteContent(target, "ÇAY 5\nsimit 2");
    else if (change == "retotal Groceries")
        viewModel.updateNoteContent(target, "bread: 3\nbutter: 20");
    else if (change == "lengthen Budget") {
        // Evaluated off the main thread: the row must be drawn again when
        // the total arrives, not only when the text changed.
        viewModel.updateNoteContent(target, QString("word\n").repeated(900) + "total = 5");
        // Cleared after the text change, so only redraws caused by the later arrival of the total
        // count toward the final check.
        redrawn.clear();
        // QTRY_COMPARE waits until the evaluation reports the sum 5.
        QTRY_COMPARE(viewModel.evaluation(target).totalNumericSum, std::optional<double>(5));
    } else if (change == "untitle Çay")
        viewModel.updateNoteTitle(target, QString());
    else if (change == "pin Çay" || change == "pin Groceries")
        viewModel.togglePin(target);
    else if (change == "float Çay")
        viewModel.toggleFloatingSticky(target);
    else if (change == "untag Trip")
        viewModel.removeTag("travel", target);
    else if (change == "delete Trip")
        viewModel.deleteNote(target);
    else if (change == "tag Çay")
        viewModel.addTag("drinks", target);
    else if (change == "create")
        viewModel.createNote("Fresh", "fresh = 1", ZulNoteTint::cyan, false, false);
    else if (change == "create many")
        for (int i = 0; i < 12; ++i)
            viewModel.createNote(QString("Bulk %1").arg(i), QString(), ZulNoteTint::indigo, false, false);
    else if (change == "tidy") {
        // The clock jumps to 30 days after kBase before tidying.
        m_studio->clock->fixed = kBase.addDays(30);
        viewModel.runAutoTidyNow();
    } else
        QFAIL("unknown change");

    // The rows must match the view model's filtered notes by display title, and rowOf must give
    // each note's index in that order.
    QStringList expected;
    for (const ZulNote &each : viewModel.filteredNotes())
        expected.append(each.displayTitle());
    QCOMPARE(shownTitles(*m_sidebar), expected);
    for (const ZulNote &each : viewModel.filteredNotes())
        QCOMPARE(model->rowOf(each.id), int(expected.indexOf(each.displayTitle())));
    QStringList chips;
    // Chip texts without the leading # must equal allTags, and the strip shows only when at least
    // one chip exists.
    for (ZulChipButton *chip : m_sidebar->tagChips())
        chips.append(chip->text().mid(1));
    QCOMPARE(chips, viewModel.allTags());
    QCOMPARE(m_sidebar->tagStrip()->isVisible(), !chips.isEmpty());
    // The row of the changed note, where it is still listed, is drawn anew.
    if (model->rowOf(target) >= 0)
        QVERIFY(redrawn.contains(target));
}

void TestZulSidebarView::viewsShareOneList()
{
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    // A second sidebar on the same view model receives the very same list model pointer.
    auto second = std::make_unique<ZulSidebarView>(viewModel, QColor(0x7CA4FF));
    QCOMPARE(second->noteListModel(), m_sidebar->noteListModel());
    // The list stays with the view model when a view goes.
    second.reset();
    // After the second view is destroyed, the first still lists new notes, so the list model
    // outlived that view.
    viewModel.createNote("Later", "x = 1", ZulNoteTint::amber, false, false);
    QVERIFY(shownTitles(*m_sidebar).contains("Later"));
}

void TestZulSidebarView::retranslates()
{
    ZulStudioViewModel &viewModel = *m_studio->viewModel;
    // Switching to Turkish relabels the search placeholder, the filter chips in their case order
    // and the quick scratch button, and a new quick scratch note takes the Turkish title.
    viewModel.setLanguage(VeskLanguage::tr);
    QCOMPARE(m_sidebar->searchField()->placeholderText(), QString("Notlarda ve etiketlerde ara..."));
    QStringList chips;
    for (ZulNoteFilter filter : ZulNoteFilterAllCases())
        chips.append(m_sidebar->filterChip(filter)->text());
    QCOMPARE(chips, (QStringList{"Tümü", "Sabit", "Yapışkan", "Geçici"}));
    QCOMPARE(m_sidebar->quickScratchButton()->text(), QString("Hızlı Karalama"));
    click(m_sidebar->quickScratchButton());
    QCOMPARE(viewModel.notes().first().title, QString("Hızlı Karalama"));
}

QTEST_MAIN(TestZulSidebarView)
#include "tst_zulsidebarview.moc"
