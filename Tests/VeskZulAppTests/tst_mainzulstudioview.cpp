/*
 * Tests MainZulStudioView over a Studio fixture seeded with two notes, a fixed clock and English
 * labels. The tests cover its header, tabs, empty state, sticky and drawer buttons, toasts,
 * bringing back a deleted note, the version sheet and Turkish labels. Most tests use a label in
 * place of the note editor, which names the note the view shows; those about typing and the
 * keyboard build a real ComputationalEditorView. showKeyboardStudio sets up the studio on a page,
 * an edge drawer or a sticky view and names its stops. The Tab-walk test checks those stops in
 * order, each with a visible focus ring, and the key test presses keys at one stop and reads the
 * studio's state.
 */
#include "StudioTestSupport.h"

#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskContextMenuKey.h"
#include "VeskKit/Design/VeskTextLine.h"
#include "VeskKit/Design/VeskToastBanner.h"
#include "VeskKit/Design/VeskUnifiedHeaderBar.h"
#include "VeskKit/Design/VeskWindowControls.h"
#include "VeskKit/Design/VeskFeedbackButton.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Design/VeskLanguagePicker.h"
#include "Views/ComputationalEditorView.h"
#include "Views/EdgeDrawerContentView.h"
#include "Views/EdgeDrawerNoteChip.h"
#include "Views/FloatingStickyNoteView.h"
#include "Views/StickyWindowState.h"
#include "Views/MainZulStudioView.h"
#include "Views/SynchronizedComputationalTextView.h"
#include "Views/ZulChipButton.h"
#include "Views/ZulEditorChip.h"
#include "Views/ZulEditorNoteHeader.h"
#include "Views/ZulEditorStatusBar.h"
#include "Views/ZulMinimalIconButton.h"
#include "Views/ZulSettingsView.h"
#include "Views/ZulResultGutter.h"
#include "Views/ZulSidebarView.h"
#include "Views/ZulTintDotPicker.h"
#include "Views/ZulToggle.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QProcess>
#include <QtTest>

using namespace studiotest;

namespace {

// Fixed start time: the seeded notes are one minute apart, and the clock stands an hour after it.
const QDateTime kBase = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

// Stands in for the editor: a label naming its note.
MainZulStudioView::EditorFactory labelEditor()
{
    // The label's text is the note id without braces, which tests compare to tell which note the
    // view shows.
    return [](ZulStudioViewModel &, const QUuid &id, QWidget *parent) -> QWidget * {
        auto *label = new QLabel(id.toString(QUuid::WithoutBraces), parent);
        label->setObjectName(QStringLiteral("editor"));
        return label;
    };
}

void click(QWidget *widget)
{
    // Clicked at the centre, so the click lands on the widget itself and not on an edge.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestMainZulStudioView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void headerSharesTheTitleBar();
    void tabsSwitchPages();
    void emptyWorkspaceCreatesNote();
    void newNoteFromSettingsOpensWorkspace();
    void editorFollowsSelection();
    void noteEditorIsRetargeted();
    void stickyButtonCounts_data();
    void stickyButtonCounts();
    void workspaceTabFitsItsCount_data();
    void workspaceTabFitsItsCount();
    void drawerButtonFollowsSideAndState();
    void toastsComeAndGo();
    void aDeletedNoteComesBackWhole_data();
    void aDeletedNoteComesBackWhole();
    void versionSheetFollowsFlag();
    void turkishLabels();
    void typingGoesIntoANewNote();
    void tabWalksEveryControlWithItsRing_data();
    void tabWalksEveryControlWithItsRing();
    void keysActOnTheControlHoldingThem_data();
    void keysActOnTheControlHoldingThem();

private:
    ZulStudioViewModel &viewModel() { return *m_studio->viewModel; }
    // The studio on that page with its editor (the note tagged "work"), and its stops by name.
    QHash<QWidget *, QString> showKeyboardStudio(const QString &page);

    std::unique_ptr<PrivateHome> m_home;
    std::unique_ptr<Studio> m_studio;
    std::unique_ptr<MainZulStudioView> m_view;
    // Reset in cleanup before the view and the studio, whose view model it points at.
    std::unique_ptr<QWidget> m_panel; // a drawer's or a sticky's content, walked instead of the studio
    // Kept outside the sticky view because FloatingStickyNoteView only receives its address.
    std::unique_ptr<StickyWindowState> m_stickyState;
    // Lives as long as the test object; the view only receives its address through setCommandMenu.
    QMenu m_commandMenu;
};

void TestMainZulStudioView::init()
{
    m_home = std::make_unique<PrivateHome>();
    m_studio = std::make_unique<Studio>();
    // Seeds First and Second, freezes the clock and sets English, so every label below reads in
    // English.
    m_studio->seed({makeNote("First", "1 + 1", kBase), makeNote("Second", "2 * 3", kBase.addSecs(60))});
    m_studio->clock->fixed = kBase.addSecs(3600);
    m_studio->start().setLanguage(VeskLanguage::en);
    m_view = std::make_unique<MainZulStudioView>(viewModel(), QColor(0x7CA4FF), labelEditor());
    m_view->resize(1180, 740);
    m_view->show();
    // A window that never shows fails the test here, before the slot runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestMainZulStudioView::cleanup()
{
    // The drawer or sticky view goes first, while the view model it uses still exists.
    m_panel.reset();
    m_view.reset();
    m_studio.reset();
    m_home.reset();
}

void TestMainZulStudioView::headerSharesTheTitleBar()
{
    QVERIFY(m_view->windowFlags().testFlag(Qt::FramelessWindowHint));
    VeskWindowControls *controls = VeskWindowControls::of(m_view.get());
    QVERIFY(controls && controls->isVisible());
    // The header's content starts right of the window controls.
    QTRY_COMPARE(m_view->headerBar()->leadingPadding(), 88.0);
    QVERIFY(m_view->headerBar()->row()->geometry().left() >= controls->geometry().right());
    QVERIFY(m_view->headerBar()->height() >= 52);
    // The sidebar keeps the view's fixed width.
    QCOMPARE(m_view->sidebar()->width(), MainZulStudioView::sidebarWidth);
}

void TestMainZulStudioView::tabsSwitchPages()
{
    QVERIFY(m_view->workspaceTabButton()->isSelected());
    // The settings view does not exist until the settings tab is first chosen.
    QVERIFY(!m_view->settingsView());
    click(m_view->settingsTabButton());
    QCOMPARE(viewModel().selectedTab(), ZulStudioTab::settings);
    QVERIFY(m_view->settingsView());
    QCOMPARE(m_view->currentPage(), static_cast<QWidget *>(m_view->settingsView()));
    QVERIFY(m_view->settingsTabButton()->isSelected());
    QVERIFY(!m_view->workspaceTabButton()->isSelected());
    QVERIFY(!m_view->sidebar()->isVisible());

    click(m_view->workspaceTabButton());
    QCOMPARE(viewModel().selectedTab(), ZulStudioTab::workspace);
    QVERIFY(m_view->sidebar()->isVisible());
    QVERIFY(!m_view->settingsView()->isVisible());

    // Changed by the view model elsewhere, the page follows.
    viewModel().setSelectedTab(ZulStudioTab::settings);
    // Choosing the tab in the view model is enough; no click is needed.
    QVERIFY(m_view->settingsView()->isVisible());
}

void TestMainZulStudioView::emptyWorkspaceCreatesNote()
{
    // The count covers the two seeded notes.
    QCOMPARE(m_view->workspaceTabButton()->text(), QString("Scratchpad (2)"));
    const QList<ZulNote> notes = viewModel().notes();
    // Copied first, because deleting changes the model's list.
    for (const ZulNote &each : notes)
        viewModel().deleteNote(each.id);
    QCOMPARE(m_view->workspaceTabButton()->text(), QString("Scratchpad (0)"));
    QVERIFY(!m_view->editor());
    QVERIFY(m_view->emptyWorkspaceState()->isVisible());

    const std::optional<QString> toastBefore = viewModel().toastMessage();
    // In the empty state the button creates a note, selects it and brings back an editor.
    click(m_view->createNoteButton());
    QCOMPARE(viewModel().notes().size(), 1);
    QCOMPARE(viewModel().notes().first().title, QString("New Note"));
    QCOMPARE(viewModel().selectedNoteID(), std::optional<QUuid>(viewModel().notes().first().id));
    QCOMPARE(m_view->workspaceTabButton()->text(), QString("Scratchpad (1)"));
    QVERIFY(m_view->editor());
    QVERIFY(!m_view->emptyWorkspaceState()->isVisible());
    QCOMPARE(viewModel().toastMessage(), toastBefore); // no toast for a new note
}

void TestMainZulStudioView::newNoteFromSettingsOpensWorkspace()
{
    viewModel().setSelectedTab(ZulStudioTab::settings);
    // From the settings tab the header's new-note button also switches back to the workspace.
    click(m_view->newNoteButton());
    QCOMPARE(viewModel().selectedTab(), ZulStudioTab::workspace);
    const ZulNote created = viewModel().notes().first();
    QCOMPARE(created.title, QString("New Note"));
    QVERIFY(!created.isEphemeral && !created.isFloatingSticky);
    // The editor sits inside the page now shown.
    QCOMPARE(m_view->currentPage()->isAncestorOf(m_view->editor()), true);
    QCOMPARE(static_cast<QLabel *>(m_view->editor())->text(), created.id.toString(QUuid::WithoutBraces));
}

void TestMainZulStudioView::editorFollowsSelection()
{
    const QUuid first = viewModel().notes().last().id;
    viewModel().setSelectedNoteID(first);
    QCOMPARE(static_cast<QLabel *>(m_view->editor())->text(), first.toString(QUuid::WithoutBraces));
    QPointer<QWidget> before = m_view->editor();
    viewModel().setSelectedNoteID(first);
    QCOMPARE(m_view->editor(), before.data()); // same note, same editor
    viewModel().setSelectedNoteID(std::nullopt);
    QVERIFY(!m_view->editor());
    QVERIFY(m_view->emptyWorkspaceState()->isVisible());
}

void TestMainZulStudioView::noteEditorIsRetargeted()
{
    // Rebuilt with the real editor, whose noteID shows which note it is showing.
    m_view = std::make_unique<MainZulStudioView>(
        viewModel(), QColor(0x7CA4FF), [](ZulStudioViewModel &model, const QUuid &id, QWidget *parent) -> QWidget * {
            return new ComputationalEditorView(&model, id, false, true, parent);
        });
    m_view->resize(1180, 740);
    m_view->show();
    const QUuid first = viewModel().notes().last().id;
    const QUuid second = viewModel().notes().first().id;
    viewModel().setSelectedNoteID(first);
    QPointer<ComputationalEditorView> editor = qobject_cast<ComputationalEditorView *>(m_view->editor());
    QVERIFY(editor);
    QCOMPARE(editor->noteID(), first);
    // Another note: the same editor shows it, nothing is rebuilt.
    viewModel().setSelectedNoteID(second);
    QCOMPARE(m_view->editor(), editor.data());
    QCOMPARE(editor->noteID(), second);
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->isShowingEmptyState());
    // No selection: the empty state, and the editor goes.
    viewModel().setSelectedNoteID(std::nullopt);
    QVERIFY(m_view->emptyWorkspaceState()->isVisible());
    // The editor may be deleted after the call returns, so the QPointer is polled.
    QTRY_VERIFY(!editor);
}

void TestMainZulStudioView::stickyButtonCounts_data()
{
    QTest::addColumn<int>("floating");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("active");
    // With no floating note the button offers a new sticky and is not shown as active.
    QTest::newRow("none") << 0 << "New Sticky" << false;
    QTest::newRow("one") << 1 << "Sticky (1)" << true;
    QTest::newRow("two") << 2 << "Sticky (2)" << true;
}

void TestMainZulStudioView::stickyButtonCounts()
{
    QFETCH(int, floating);
    QFETCH(QString, label);
    QFETCH(bool, active);
    // Floats the first `floating` notes of the model's list.
    for (int i = 0; i < floating; ++i)
        viewModel().toggleFloatingSticky(viewModel().notes().at(i).id);
    QCOMPARE(m_view->stickyButton()->text(), label);
    QCOMPARE(m_view->stickyButton()->isActive(), active);
    // It always makes a new floating sticky.
    const qsizetype before = viewModel().notes().size();
    click(m_view->stickyButton());
    QCOMPARE(viewModel().notes().size(), before + 1);
    QVERIFY(viewModel().notes().first().isFloatingSticky);
    // The new sticky adds one to the count on the label.
    QCOMPARE(m_view->stickyButton()->text(), QString("Sticky (%1)").arg(floating + 1));
}

void TestMainZulStudioView::workspaceTabFitsItsCount_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<QString>("label");
    // Two seeded notes plus 8 make 10; plus 98 make 100.
    QTest::newRow("ten notes") << 8 << "Scratchpad (10)";
    QTest::newRow("a hundred notes") << 98 << "Scratchpad (100)";
}

void TestMainZulStudioView::workspaceTabFitsItsCount()
{
    QFETCH(int, added);
    QFETCH(QString, label);
    ZulChipButton *tab = m_view->workspaceTabButton();
    // Width before any note is added, to compare with after.
    const int before = tab->sizeHint().width();
    for (int i = 0; i < added; ++i)
        viewModel().createNote();
    QCOMPARE(tab->text(), label);
    // Measured for the text it now has, not the one it had.
    QVERIFY(tab->sizeHint().width() > before);
}

void TestMainZulStudioView::drawerButtonFollowsSideAndState()
{
    // The default edge side is right, so the button shows the right-hand symbol.
    QCOMPARE(m_view->edgeDrawerButton()->symbol(), QString("sidebar.right"));
    viewModel().updateConfig([](ZulConfig &config) { config.edgeSide = ZulEdgeSide::left; });
    QCOMPARE(m_view->edgeDrawerButton()->symbol(), QString("sidebar.left"));
    QVERIFY(!m_view->edgeDrawerButton()->isActive());
    click(m_view->edgeDrawerButton());
    // The studio's drawers count each open and close request the button makes.
    QCOMPARE(m_studio->drawers->opens, 1);
    QVERIFY(m_view->edgeDrawerButton()->isActive());
    click(m_view->edgeDrawerButton());
    QCOMPARE(m_studio->drawers->closes, 1);
    QVERIFY(!m_view->edgeDrawerButton()->isActive());
}

void TestMainZulStudioView::toastsComeAndGo()
{
    QVERIFY(!m_view->toastBanner());
    viewModel().showToast("Note duplicated.", false);
    QPointer<VeskToastBanner> banner = m_view->toastBanner();
    QVERIFY(banner);
    QCOMPARE(banner->message(), QString("Note duplicated."));
    QVERIFY(!banner->isError());
    // It rises into place, centred, 22 above the bottom edge (shadow room aside).
    QTRY_VERIFY(banner->mapTo(m_view.get(), QPoint(0, banner->height())).y() <= m_view->height() - 22 + 2);
    const QPoint centre = banner->mapTo(m_view.get(), banner->rect().center());
    // Centred to within 2 pixels.
    QVERIFY(std::abs(centre.x() - m_view->width() / 2) <= 2);

    // A newer toast changes the text in place.
    viewModel().showToast("Export failed: disk full", true);
    QCOMPARE(m_view->toastBanner(), banner.data());
    QCOMPARE(banner->message(), QString("Export failed: disk full"));
    QVERIFY(banner->isError());

    // It clears itself and leaves.
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->toastBanner(), 5000);
    // The banner widget itself is deleted, not only hidden.
    QVERIFY(!banner);
}

void TestMainZulStudioView::aDeletedNoteComesBackWhole_data()
{
    // Deleted as by the slip: Shift+F10, Up, Return in the list.
    QTest::addColumn<QString>("undo");
    QTest::newRow("Ctrl+Z in the list") << "keys";
    QTest::newRow("the toast's Undo") << "toast";
}

void TestMainZulStudioView::aDeletedNoteComesBackWhole()
{
    QFETCH(QString, undo);
    const QUuid id = *viewModel().selectedNoteID();
    // Every field is moved off its default, so the restore can be compared field by field.
    viewModel().togglePin(id);
    viewModel().addTag("work", id);
    viewModel().updateNoteTint(id, ZulNoteTint::violet);
    viewModel().toggleFloatingSticky(id);
    viewModel().updateStickyFrame(id, QRectF(100, 200, 340, 360));
    const ZulNote before = *viewModel().note(id);
    // Makes Shift+F10 act as the context-menu key across the application.
    VeskContextMenuKey::applyApplicationWide();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    // Focus in the list, so the keys below act on the selected note there.
    m_view->sidebar()->noteList()->setFocus(Qt::TabFocusReason);
    for (const QKeyCombination key : {QKeyCombination(Qt::SHIFT, Qt::Key_F10), QKeyCombination(Qt::Key_Up),
                                      QKeyCombination(Qt::Key_Return)})
        QTest::keyClick(m_view->windowHandle(), key.key(), key.keyboardModifiers());
    // Gone from the model and already saved, with one note left on disk.
    QVERIFY(!viewModel().note(id) && m_studio->notesOnDisk().size() == 1);
    // The toast after the delete offers Undo.
    auto *button = m_view->toastBanner()->findChild<QAbstractButton *>("toastAction");
    QVERIFY(button->isVisible() && button->text() == "Undo");
    if (undo == "keys")
        QTest::keyClick(m_view->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    else
        QTest::mouseClick(button, Qt::LeftButton);

    // Every field as it was, selected again, its sticky up again, and saved.
    QCOMPARE(viewModel().note(id), std::optional<ZulNote>(before));
    QCOMPARE(viewModel().selectedNoteID(), std::optional<QUuid>(id));
    // Shown once when it was floated and once more when it came back.
    QCOMPARE(m_studio->stickies->shown.count(id), 2);
    QVERIFY(m_studio->notesOnDisk().contains(before));
    // The restore replaces the toast with one that names the note.
    QCOMPARE(m_view->toastBanner()->message(), QString("Note restored: ") + before.displayTitle());
}

void TestMainZulStudioView::versionSheetFollowsFlag()
{
    QCOMPARE(m_view->versionBadgeButton()->toolTip(), QString("Version & Runtime Logs"));
    click(m_view->versionBadgeButton());
    QVERIFY(viewModel().isVersionLogsSheetPresented());
    QPointer<QDialog> sheet = m_view->versionSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->size(), QSize(680, 540));
    // One title bar, the panel's: X11 window managers are asked for none (tst_mainzulstudioview_*).
    QVERIFY(QTest::qWaitForWindowExposed(sheet) && sheet->findChild<QAbstractButton *>("closeButton")->isVisible());
    QProcess xprop; // flags, functions, decorations
    // xprop prints the property after an '=' as flags, functions and decorations; the part after
    // '=' is split on commas.
    xprop.start("xprop", {"-id", QString::number(sheet->winId()), "_MOTIF_WM_HINTS"});
    const QStringList hints = QString(xprop.waitForFinished() ? xprop.readAllStandardOutput() : "").section('=', 1).split(',');
    // Checked only on xcb: bit 2 in flags marks the decorations field as set, and decorations 0
    // asks the window manager for no title bar. If xprop is missing the list is empty and the
    // check fails on xcb, with the hints in the message.
    QVERIFY2(QGuiApplication::platformName() != "xcb" || (hints.size() >= 3 && (hints[0].toUInt(nullptr, 16) & 2) &&
                                                          hints[2].toUInt(nullptr, 16) == 0), qPrintable(hints.join(',')));
    viewModel().setIsVersionLogsSheetPresented(false);
    // Clearing the flag in the view model closes and deletes the sheet.
    QTRY_VERIFY(!sheet);

    viewModel().setIsVersionLogsSheetPresented(true);
    sheet = m_view->versionSheet();
    QVERIFY(sheet);
    sheet->reject(); // Escape or the window manager
    // Rejecting the sheet clears the flag in the view model.
    QVERIFY(!viewModel().isVersionLogsSheetPresented());
    QTRY_VERIFY(!m_view->versionSheet());
}

void TestMainZulStudioView::turkishLabels()
{
    viewModel().setLanguage(VeskLanguage::tr);
    QCOMPARE(m_view->subtitleLabel()->text(),
             QString("Hesaplamalı Not Pedi · Kenar Çekmecesi · Yüzen Yapışkanlar"));
    QCOMPARE(m_view->workspaceTabButton()->text(), QString("Notlar (2)"));
    QCOMPARE(m_view->settingsTabButton()->text(), QString("Ayarlar"));
    QCOMPARE(m_view->edgeDrawerButton()->text(), QString("Kenar Çekmecesi"));
    QCOMPARE(m_view->stickyButton()->text(), QString("Yeni Yapışkan"));
    QCOMPARE(m_view->newNoteButton()->text(), QString("Yeni Not"));
    QCOMPARE(m_view->versionBadgeButton()->toolTip(), QString("Sürüm & Uygulama Logları"));
    QCOMPARE(m_view->createNoteButton()->text(), QString("Yeni Not Oluştur"));
    // In the smallest window the buttons stay whole; the subtitle ends in an ellipsis.
    m_view->setMinimumSize(1020, 660);
    m_view->resize(1020, 660);
    QWidget *row = m_view->headerBar()->row();
    // The row spans the width less the header's leading padding and an 18-pixel trailing margin.
    QTRY_COMPARE(row->width(), 1020 - int(m_view->headerBar()->leadingPadding()) - 18);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             m_view->workspaceTabButton(), m_view->settingsTabButton(), m_view->edgeDrawerButton(),
             m_view->stickyButton(), m_view->newNoteButton()}) {
        // Each button keeps its full size hint, and its right edge stays inside the row.
        QTRY_COMPARE(button->width(), button->sizeHint().width());
        QVERIFY(button->mapTo(row, QPoint(button->width(), 0)).x() <= row->width());
    }
    // The tooltip carries the full subtitle when the label is cut short.
    QCOMPARE(m_view->subtitleLabel()->toolTip(), m_view->subtitleLabel()->text());
    click(m_view->newNoteButton());
    // A new note takes its default title in the current language.
    QCOMPARE(viewModel().notes().first().title, QString("Yeni Not"));
}

void TestMainZulStudioView::typingGoesIntoANewNote()
{
    m_view = std::make_unique<MainZulStudioView>(
        viewModel(), QColor(0x7CA4FF), [](ZulStudioViewModel &model, const QUuid &id, QWidget *parent) -> QWidget * {
            return new ComputationalEditorView(&model, id, false, true, parent);
        });
    m_view->resize(1180, 740);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    click(m_view->newNoteButton());
    const QUuid id = *viewModel().selectedNoteID();
    // The first Space goes into the note, not to a header button.
    for (const char c : QByteArray("7 * 6 "))
        QTest::keyClick(m_view->windowHandle(), c);
    QCOMPARE(viewModel().note(id)->content, QStringLiteral("7 * 6 "));
    // No drawer opened, so none of the spaces reached the header's drawer button.
    QCOMPARE(m_studio->drawers->opens, 0);

    // Shift+Tab leaves the text (Tab types into it) for a control one sees,
    // drawn so that it shows it holds the keyboard.
    QWidget *text = qobject_cast<ComputationalEditorView *>(m_view->editor())->textView();
    QTest::keyClick(m_view->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused && focused != text && !focused->visibleRegion().isEmpty());
    // Grabbed while the control holds focus; once focus returns to the text the image must differ,
    // so focus is drawn.
    const QImage holding = focused->grab().toImage();
    text->setFocus();
    QVERIFY(holding != focused->grab().toImage());

    // A toast (a failed save's) leaves the text in sight, down to the line just typed.
    viewModel().showToast(QStringLiteral("Could not save your notes: disk full"), true);
    // Waits for the banner to fade in fully before its place is compared.
    QTRY_COMPARE(m_view->toastBanner()->opacity(), 1.0);
    QVERIFY(!m_view->toastBanner()->geometry().intersects(QRect(text->mapTo(m_view.get(), QPoint()), text->size())));
}

void TestMainZulStudioView::tabWalksEveryControlWithItsRing_data()
{
    // The stops as the page reads, from the first after the note's text.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("stops");
    // The header stops are shared by both studio pages; the trailing '|' joins them to what
    // follows.
    const QString header = "version|feedback|Scratchpad|Settings|Edge Drawer|New Sticky|New Note|menu|";
    QTest::newRow("workspace") << "workspace"
                               << ("results|Sum|Avg|Copy with Results|Pin Sticky|search|All|#work|notes|Quick Scratch|" + header
                                   + "title|tints|pin|hourglass|Export|x #work|+ tag|text").split('|');
    QTest::newRow("settings") << "settings"
                              << (header + "pull handle|Right Edge|currency|Refresh|font size|line numbers|gutter|"
                                           "auto-tidy|Tidy Now|login|language").split('|');
    QTest::newRow("drawer") << "drawer" << QString("results|Sum|Copy with Results|plus|pop out|open studio|close|chip Second|text").split('|');
    QTest::newRow("sticky") << "sticky" << QString("results|Sum|Copy with Results|title|tints|pin|collapse|close|text").split('|');
}

QHash<QWidget *, QString> TestMainZulStudioView::showKeyboardStudio(const QString &page)
{
    // The tag gives the header a remove button and the sidebar a tag chip to name.
    viewModel().addTag("work", *viewModel().selectedNoteID());
    ComputationalEditorView *panelEditor = nullptr;
    QHash<QWidget *, QString> names;
    if (page == "drawer") {
        // The callback does nothing; the test only needs the drawer's widgets.
        auto *drawer = new EdgeDrawerContentView(&viewModel(), [] {}, QColor(0x7CA4FF));
        m_panel.reset(drawer);
        panelEditor = drawer->editor();
        names = {{drawer->newQuickNoteButton(), "plus"}, {drawer->popOutButton(), "pop out"},
                 {drawer->openInStudioButton(), "open studio"}, {drawer->closeButton(), "close"}};
        // Each drawer chip is named by its note's title, such as "chip Second".
        for (EdgeDrawerNoteChip *chip : drawer->chips())
            names.insert(chip, "chip " + chip->text());
    } else if (page == "sticky") {
        m_stickyState = std::make_unique<StickyWindowState>();
        // All three callbacks do nothing; the test only needs the sticky's widgets.
        auto *sticky = new FloatingStickyNoteView(&viewModel(), *viewModel().selectedNoteID(), m_stickyState.get(),
                                                  [] {}, [] {}, [] {});
        m_panel.reset(sticky);
        panelEditor = sticky->editor();
        names = {{sticky->titleField(), "title"}, {sticky->tintPicker(), "tints"}, {sticky->pinButton(), "pin"},
                 {sticky->collapseButton(), "collapse"}, {sticky->closeButton(), "close"}};
    }
    if (m_panel) {
        m_panel->resize(380, 600);
        m_panel->show();
        // An empty map if the window never becomes active; the caller's check for a "text" stop
        // then fails.
        if (!QTest::qWaitForWindowActive(m_panel.get()))
            return {};
        // The keyboard starts in the text, where the Tab walk begins.
        panelEditor->textView()->setFocus();
        const ZulEditorStatusBar *foot = panelEditor->statusBar();
        // Editor stops shared by the drawer and the sticky are added to their own names.
        names.insert({{panelEditor->textView(), "text"}, {panelEditor->resultGutter(), "results"}, {foot->sumChip(), "Sum"}, {foot->averageChip(), "Avg"},
                      {foot->copyButton(), "Copy with Results"}, {foot->stickyButton(), "Pin Sticky"}});
        return names;
    }
    m_view = std::make_unique<MainZulStudioView>(
        viewModel(), QColor(0x7CA4FF), [](ZulStudioViewModel &model, const QUuid &id, QWidget *parent) -> QWidget * {
            return new ComputationalEditorView(&model, id, false, true, parent);
        });
    // Gives the header's menu button a menu, and with it the "menu" stop.
    m_view->setCommandMenu(&m_commandMenu);
    m_view->resize(1180, 740);
    m_view->show();
    if (!QTest::qWaitForWindowActive(m_view.get()))
        return {};
    auto *editor = qobject_cast<ComputationalEditorView *>(m_view->editor());
    const ZulSidebarView *bar = m_view->sidebar();
    const ZulEditorNoteHeader *head = editor->header();
    const ZulEditorStatusBar *foot = editor->statusBar();
    const MainZulStudioView *v = m_view.get();
    names = {
        {bar->searchField(), "search"}, {bar->filterChip(ZulNoteFilter::all), "All"}, {bar->noteList(), "notes"},
        {bar->filterChip(ZulNoteFilter::pinned), "Pinned"}, {bar->tagChips().value(0), "#work"},
        {bar->quickScratchButton(), "Quick Scratch"}, {v->versionBadgeButton(), "version"},
        {v->feedbackButton()->button(), "feedback"}, {v->workspaceTabButton(), "Scratchpad"},
        {v->settingsTabButton(), "Settings"}, {v->edgeDrawerButton(), "Edge Drawer"}, {v->stickyButton(), "New Sticky"},
        {v->newNoteButton(), "New Note"}, {v->commandMenuButton(), "menu"}, {head->titleField(), "title"}, {head->tintPicker(), "tints"},
        {head->pinButton(), "pin"}, {head->ephemeralButton(), "hourglass"}, {head->exportButton(), "Export"},
        {head->tagRemoveButton("work"), "x #work"}, {head->tagField(), "+ tag"}, {editor->textView(), "text"},
        {editor->resultGutter(), "results"}, {foot->sumChip(), "Sum"}, {foot->averageChip(), "Avg"}, {foot->copyButton(), "Copy with Results"},
        {foot->stickyButton(), "Pin Sticky"}};
    if (page == "settings") {
        // Switched before the settings names are read, since the settings view is only built once
        // its tab is chosen.
        viewModel().setSelectedTab(ZulStudioTab::settings);
        const ZulSettingsView *s = m_view->settingsView();
        names.insert({{s->edgeDrawerToggle(), "pull handle"}, {s->rightEdgeButton(), "Right Edge"},
                      {s->currencyPicker(), "currency"}, {s->refreshRatesButton(), "Refresh"},
                      {s->fontSizeSlider(), "font size"}, {s->lineNumbersToggle(), "line numbers"},
                      {s->resultGutterToggle(), "gutter"}, {s->tidyStepper(), "auto-tidy"},
                      {s->tidyNowButton(), "Tidy Now"}, {s->launchAtLoginToggle(), "login"},
                      {s->languagePicker()->comboBox(), "language"}});
    }
    return names;
}

void TestMainZulStudioView::tabWalksEveryControlWithItsRing()
{
    QFETCH(QString, page);
    QFETCH(QStringList, stops);
    const QHash<QWidget *, QString> names = showKeyboardStudio(page);
    QWidget *window = m_panel ? m_panel.get() : m_view.get();
    QWidget *text = names.key("text");
    QVERIFY(text);
    // Where the ring shows: a field's glass box, a tag's whole capsule.
    const auto ringArea = [&](QWidget *stop) {
        // The search field and a tag's remove button draw their ring on the parent widget, so the
        // parent's area is searched.
        QWidget *drawn = names[stop] == "search" || names[stop].startsWith("x ") ? stop->parentWidget() : stop;
        return QRect(drawn->mapTo(window, QPoint(0, 0)), drawn->size());
    };
    const QColor a = VeskFocusRing::colour();
    // A pixel counts as ring when its channels differ from the ring colour by less than 48 in
    // total.
    const auto ring = [a](const QColor &c) {
        return std::abs(c.red() - a.red()) + std::abs(c.green() - a.green()) + std::abs(c.blue() - a.blue()) < 48;
    };
    // From the note's text (where the keyboard is at first) out with Ctrl+Tab,
    // then Tab until the walk comes round.
    QStringList walked;
    // At most 60 presses, stopping as soon as the last expected stop is reached.
    for (int step = 0; step < 60 && (walked.isEmpty() || walked.last() != stops.last()); ++step) {
        const QImage before = window->grab().toImage();
        QWidget *from = QApplication::focusWidget();
        // Ctrl+Tab is needed only from the text, where a plain Tab is typed into the note.
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab, from == text ? Qt::ControlModifier : Qt::NoModifier);
        QWidget *stop = QApplication::focusWidget();
        // Every press must move the keyboard somewhere new; the failure message lists the walk so
        // far.
        QVERIFY2(stop && stop != from, qPrintable(walked.join(", ")));
        if (walked.isEmpty() && page == "settings" && stop != m_view->versionBadgeButton())
            continue; // walking round to the page's first stop
        // An unnamed stop is listed by its class name, so an unexpected stop shows in the failed
        // comparison.
        walked.append(names.value(stop, stop->metaObject()->className()));
        if (stop == text)
            continue; // its caret shows it
        // A sticky's buttons fade in as the keyboard reaches them.
        const QRect area = ringArea(stop).intersected(before.rect());
        int added = 0;
        // At least 20 more ring-coloured pixels than before the press, retried while a fade-in is
        // still running.
        QTRY_VERIFY2((added = countPixels(window->grab().toImage(), area, ring) - countPixels(before, area, ring)) >= 20,
                     qPrintable(QString("%1: %2 ring pixels").arg(walked.last()).arg(added)));
    }
    QCOMPARE(walked, stops);
}

void TestMainZulStudioView::keysActOnTheControlHoldingThem_data()
{
    // Keys pressed at a stop ("type:" types text); the studio's state after.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    // Adds one data row, turning each text into a QString column.
    const auto row = [](const char *name, const char *page, const char *stop, const char *keys, const char *after) {
        QTest::newRow(name) << QString(page) << QString(stop) << QString(keys) << QString(after);
    };
    row("Down in the list selects the next note", "workspace", "notes", "Down", "|note=First|focus=notes|");
    row("Enter goes from the list into the text", "workspace", "notes", "Down Return", "|note=First|focus=text|");
    row("Right chooses the next filter", "workspace", "All", "Right", "|filter=pinned|focus=Pinned|");
    row("Left at the row's start stays", "workspace", "All", "Left Return", "|filter=all|focus=All|");
    row("Enter chooses a tag", "workspace", "#work", "Return", "|tag=work|");
    row("Right twice chooses on the tint dots", "workspace", "tints", "Right Right", "|tint=amber|");
    // End then '!' makes "Second!", Return leaves the title, and the typed 7 then goes into the
    // text.
    row("Return ends a title edit", "workspace", "title", "End type:! Return type:7", "|title=Second!|focus=text|");
    row("Escape puts the old title back", "workspace", "title", "type:Draft Escape", "|title=Second|focus=text|");
    row("Right along the drawer's chips opens the next note", "drawer", "chip Second", "Right", "|note=First|focus=chip First|");
    row("Enter on a drawer chip opens its note", "drawer", "chip Second", "Right Return", "|note=First|");
    row("Left at the strip's start stays", "drawer", "chip Second", "Left Return", "|note=Second|focus=chip Second|");
    row("Up steps the auto-tidy age", "settings", "auto-tidy", "Up", "|hours=30|");
    row("a typed age", "settings", "auto-tidy", "type:48 Return", "|hours=48|");
    // The test expects 20 after typing an age past the stepper's range.
    row("a typed age past the range", "settings", "auto-tidy", "type:200 Return", "|hours=20|");
}

void TestMainZulStudioView::keysActOnTheControlHoldingThem()
{
    QFETCH(QString, page);
    QFETCH(QString, stop);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    const QHash<QWidget *, QString> names = showKeyboardStudio(page);
    QVERIFY(names.key(stop));
    // Focused as if reached with Tab, so the control shows and acts as it would during a walk.
    names.key(stop)->setFocus(Qt::TabFocusReason);
    // Words in keys are split on spaces; a "type:" word types its text, any other names one key.
    for (const QString &key : keys.split(' ')) {
        if (key.startsWith("type:"))
            QTest::keyClicks(QApplication::focusWidget(), key.mid(5));
        else
            QTest::keyClick((m_panel ? m_panel.get() : m_view.get())->windowHandle(), QKeySequence(key)[0].key());
    }
    const std::optional<ZulNote> note = viewModel().note(*viewModel().selectedNoteID());
    // %1 appears twice, so note and title both read the selected note's title; focus is empty when
    // the widget holding the keyboard is unnamed.
    const QString state = QString("|note=%1|filter=%2|tag=%3|tint=%4|title=%1|hours=%5|focus=%6|")
                              .arg(note->title, rawValue(viewModel().activeFilter()), viewModel().selectedTag().value_or(
                                   ""), rawValue(note->tint), QString::number(viewModel().config().autoTidyEphemeralHours),
                                   names.value(QApplication::focusWidget()));
    // Each fragment of after must stand between two bars in the state, so "note=First" cannot
    // match a longer title.
    for (const QString &fragment : after.split('|', Qt::SkipEmptyParts))
        QVERIFY2(state.contains('|' + fragment + '|'), qPrintable(state));
    // The editor shows the selected note at once.
    const auto *editor = m_panel ? m_panel->findChild<ComputationalEditorView *>()
                                 : qobject_cast<ComputationalEditorView *>(m_view->editor());
    // The editor in use, the panel's or the studio's, already shows the selected note.
    QCOMPARE(editor->noteID(), note->id);
}

QTEST_MAIN(TestMainZulStudioView)
#include "tst_mainzulstudioview.moc"
