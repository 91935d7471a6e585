/*
 * Builds the studio's main window: a header with the brand, the version badge, the feedback
 * button, two tabs and the action buttons, over a page stack that holds the workspace (sidebar
 * beside an editor stack) or the settings page, which is made on first need. The view takes its
 * content from the view model and keeps little of its own beyond which note its editor shows.
 * Model signals go to sync methods (syncTabs, syncActions, syncEditor, syncWindowName, syncToast,
 * syncSheet) or to retranslate, each of which rewrites its widgets from the model's current
 * values. The constructor runs them once at its end, so the first frame matches the model. Editors
 * come from an injected factory, except that a note editor already shown is pointed at the new
 * note in place; the toast and the version sheet are made when the model asks for them and taken
 * down when it stops asking.
 */
#include "Views/MainZulStudioView.h"

#include "VeskKit/Cloud/VeskFeedbackKind.h"
#include "VeskKit/Design/VeskAccessibleControl.h"
#include "VeskKit/Design/VeskBrandMark.h"
#include "VeskKit/Design/VeskButton.h"
#include "VeskKit/Design/VeskColorHex.h"
#include "VeskKit/Design/VeskColorOpacity.h"
#include "VeskKit/Design/VeskFeedbackButton.h"
#include "VeskKit/Design/VeskFocusRing.h"
#include "VeskKit/Design/VeskFont.h"
#include "VeskKit/Design/VeskGlassTokens.h"
#include "VeskKit/Design/VeskGroundBackground.h"
#include "VeskKit/Design/VeskSymbolLabel.h"
#include "VeskKit/Design/VeskTextLine.h"
#include "VeskKit/Design/VeskTitlebarObserver.h"
#include "VeskKit/Design/VeskToastBanner.h"
#include "VeskKit/Design/VeskUnifiedHeaderBar.h"
#include "VeskKit/Design/VeskSheetDialog.h"
#include "VeskKit/Design/VeskVersionAndLogsView.h"
#include "VeskKit/Design/VeskVersionBadge.h"
#include "VeskKit/Design/VeskWindowResizeGrips.h"
#include "VeskKit/Localization/VeskText.h"
#include "VeskKit/Utilities/VeskAppVersion.h"
#include "ViewModels/ZulCommand.h"
#include "ViewModels/ZulStudioViewModel.h"
#include "Views/ComputationalEditorView.h"
#include "Views/SynchronizedComputationalTextView.h"
#include "Views/ZulChipButton.h"
#include "Views/ZulEditorStatusBar.h"
#include "Views/ZulSettingsView.h"
#include "Views/ZulSidebarView.h"
#include "Views/ZulTabStops.h"

#include <QApplication>
#include <QDialog>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// One palette for the whole window: the sidebar, the settings page and the sheet take it or its
// accent, and paintEvent hands its value to m_ground as the look it paints.
const VeskProductPalette kPalette = VeskProductPalette::deepIndigo;

// A label's style sheet for a foreground colour with no background of its own, so the ground
// painted behind it shows through.
QString colourStyle(const QColor &colour)
{
    return QStringLiteral("color: %1; background: transparent;").arg(veskStyleSheetColor(colour));
}

// The version that the badge, the feedback button and the sheet each show, all from this one call
// so that they agree.
VeskAppVersion studioVersion()
{
    return VeskAppVersion::current(VeskBundle::main(), QStringLiteral("1.0.0"), QStringLiteral("100"));
}

// The version badge as a plain button.
class BadgeButton : public QAbstractButton {
public:
    // The badge lets the mouse through, so every click lands on this button and emits clicked.
    // Only Tab reaches it, not a click, and it is exactly the badge's size.
    explicit BadgeButton(QWidget *parent) : QAbstractButton(parent)
    {
        m_badge = new VeskVersionBadge(studioVersion(), false, this);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        VeskFocusRing::attach(m_badge, -1, this);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(m_badge->sizeHint());
    }

protected:
    // Draws nothing itself: the badge, a child, draws the whole face.
    void paintEvent(QPaintEvent *) override {}

private:
    VeskVersionBadge *m_badge;
};

// The header's button that holds a menu: Return opens it as Space does, as
// a desktop's menu buttons do (a plain button takes only Space).
class MenuButton : public VeskButton {
public:
    using VeskButton::VeskButton;

protected:
    // Return or Enter with no modifier clicks the button; the keypad's flag is masked off so the
    // keypad's Enter counts too, while Shift+Return and other chords go on to the base class.
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        VeskButton::keyPressEvent(event);
    }
};

// A one-pixel rule in the subtle border colour.
QWidget *rule(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QWidget(parent);
    // Without this attribute a bare QWidget paints no background from its style sheet, and the
    // rule would not show.
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,%1);")
                            .arg(VeskGlassTokens::borderSubtle().alpha()));
    // Fixed across the rule and free along it, so the layout stretches it the full length of its
    // row or column.
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace

// Stacks header, rule and pages top to bottom, then wires the view model. No signal fires for the
// state already there, which is why the syncs run once at the end.
MainZulStudioView::MainZulStudioView(ZulStudioViewModel &viewModel, const QColor &accent, EditorFactory makeEditor,
                                     QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_accent(accent), m_makeEditor(std::move(makeEditor))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header row is built first and wrapped by the header bar, and it is the bar that goes
    // into the column.
    buildHeader();
    column->addWidget(m_headerBar);
    column->addWidget(rule(Qt::Horizontal, this));

    m_pages = new QStackedWidget(this);
    // The stacks are layers of layout alone, which a reader need not name
    // on its way to the text.
    VeskAccessibleControl::setRole(m_pages, QAccessible::Grouping);
    m_workspace = new QWidget(m_pages);
    auto *workspaceRow = new QHBoxLayout(m_workspace);
    workspaceRow->setContentsMargins(0, 0, 0, 0);
    workspaceRow->setSpacing(0);
    m_sidebar = new ZulSidebarView(viewModel, accentColor(kPalette), m_workspace);
    m_sidebar->setFixedWidth(sidebarWidth);
    // When the sidebar asks for the note's text, the keyboard goes into the editor.
    connect(m_sidebar, &ZulSidebarView::noteTextRequested, this, &MainZulStudioView::focusEditor);
    workspaceRow->addWidget(m_sidebar);
    workspaceRow->addWidget(rule(Qt::Vertical, m_workspace));
    m_editorStack = new QStackedWidget(m_workspace);
    VeskAccessibleControl::setRole(m_editorStack, QAccessible::Grouping);
    // The sidebar's width is fixed; the editor stack takes the rest through its stretch of 1.
    workspaceRow->addWidget(m_editorStack, 1);

    // Only the workspace is a page for now; settings join the stack the first time their tab is
    // chosen.
    m_pages->addWidget(m_workspace);
    column->addWidget(m_pages, 1);

    // The ground covers the whole window, so the window is not cleared to
    // the palette's colour before each paint only to be painted over.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window: its own title bar shared with the header, and edges to
    // resize it by.
    veskUnifiedTitlebarWindow(this, VeskUnifiedTitlebarMode::unifiedHeader, 16, 14);
    // The product's name in every language; what a screen reader announces
    // when the window comes forward.
    setWindowTitle(QStringLiteral("VeskZul"));
    VeskAccessibleControl::setRole(this, QAccessible::Window);
    // Grips are added only when the view is its own window.
    if (isWindow())
        new VeskWindowResizeGrips(this);

    // One animation moves the toast both in and out. Its value is the toast's progress, 0 hidden
    // below the window and 1 at rest, and placeToast moves and fades the toast at each step.
    m_toastAnimation = new QVariantAnimation(this);
    m_toastAnimation->setDuration(toastAnimationMs);
    m_toastAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_toastAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_toastProgress = value.toReal();
        placeToast();
    });
    // Finishing at 0 means the toast went out, so it is deleted and m_toast reads null, and the
    // next message builds a new banner; finishing at 1 leaves it up.
    connect(m_toastAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_toastProgress <= 0 && m_toast)
            delete m_toast.data();
    });

    connect(&viewModel, &ZulStudioViewModel::languageChanged, this, &MainZulStudioView::retranslate);
    connect(&viewModel, &ZulStudioViewModel::selectedTabChanged, this, &MainZulStudioView::syncTabs);
    // The tab counts the notes, the sticky button the floating ones, and the
    // editor stands for the selected note while it exists.
    for (auto signal : {&ZulStudioViewModel::noteAdded, &ZulStudioViewModel::noteRemoved}) {
        connect(&viewModel, signal, this, [this](const QUuid &) {
            syncTabs();
            syncActions();
            syncEditor();
        });
    }
    connect(&viewModel, &ZulStudioViewModel::notesReset, this, [this] {
        syncTabs();
        syncActions();
        syncEditor();
    });
    // Only a change of flags can change the sticky count, and only the selected note's title
    // renames the window; other edits, such as typing, do nothing here.
    connect(&viewModel, &ZulStudioViewModel::noteChanged, this, [this](const QUuid &id, ZulNoteFields fields) {
        if (fields & ZulNoteField::flags)
            syncActions();
        if ((fields & ZulNoteField::title) && id == m_viewModel.selectedNoteID())
            syncWindowName();
    });
    connect(&viewModel, &ZulStudioViewModel::configChanged, this, &MainZulStudioView::syncActions);
    connect(&viewModel, &ZulStudioViewModel::isEdgeDrawerOpenChanged, this, &MainZulStudioView::syncActions);
    connect(&viewModel, &ZulStudioViewModel::selectedNoteIDChanged, this, &MainZulStudioView::syncEditor);
    connect(&viewModel, &ZulStudioViewModel::selectedNoteIDChanged, this, &MainZulStudioView::syncWindowName);
    connect(&viewModel, &ZulStudioViewModel::toastMessageChanged, this, &MainZulStudioView::syncToast);
    connect(&viewModel, &ZulStudioViewModel::toastIsErrorChanged, this, &MainZulStudioView::syncToast);
    connect(&viewModel, &ZulStudioViewModel::isVersionLogsSheetPresentedChanged, this, &MainZulStudioView::syncSheet);

    // retranslate also runs syncTabs and syncActions, so those need no call of their own here.
    retranslate();
    syncEditor();
    syncToast();
    syncSheet();
}

MainZulStudioView::~MainZulStudioView()
{
    // The sheet's connections are cut before it is deleted, so nothing it emits while going down
    // calls back into this view.
    if (m_sheet) {
        disconnect(m_sheet, nullptr, this, nullptr);
        delete m_sheet.data();
    }
}

void MainZulStudioView::buildHeader()
{
    // Made without a parent; at the end of this method the header bar made from it is what goes
    // into the window's column.
    m_headerRow = new QWidget();
    auto *row = new QHBoxLayout(m_headerRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *brand = new QHBoxLayout();
    brand->setSpacing(10);
    brand->addWidget(new VeskBrandMark(24, VeskBrandMarkStyle::currentApp(), m_headerRow), 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout();
    names->setSpacing(1);
    auto *titleLine = new QHBoxLayout();
    titleLine->setSpacing(7);
    m_title = new QLabel(QStringLiteral("VeskZul"), m_headerRow);
    m_title->setFont(veskSystemFont(16, QFont::Bold));
    m_title->setStyleSheet(colourStyle(VeskGlassTokens::textPrimary()));
    titleLine->addWidget(m_title);
    m_versionBadgeButton = new BadgeButton(m_headerRow);
    connect(m_versionBadgeButton, &QAbstractButton::clicked, this,
            [this] { m_viewModel.setIsVersionLogsSheetPresented(true); });
    titleLine->addWidget(m_versionBadgeButton, 0, Qt::AlignVCenter);
    // The feedback button carries its language; it is made anew when that changes.
    m_feedbackSlot = new QWidget(m_headerRow);
    auto *slotLayout = new QHBoxLayout(m_feedbackSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    titleLine->addWidget(m_feedbackSlot, 0, Qt::AlignVCenter);
    titleLine->addStretch(1);
    names->addLayout(titleLine);
    // Cut short before any button is, ending in an ellipsis.
    m_subtitle = new VeskTextLine(QString(), veskSystemFont(11), VeskGlassTokens::textSecondary(), m_headerRow);
    names->addWidget(m_subtitle);
    brand->addLayout(names);
    row->addLayout(brand);
    // With a stretch on each side of the tab list, the list stays between the brand and the
    // actions wherever the spare room falls.
    row->addStretch(1);

    // The two tabs are one list, so a reader counts them as two.
    auto *tabList = new QWidget(m_headerRow);
    VeskAccessibleControl::setRole(tabList, QAccessible::PageTabList);
    auto *tabs = new QHBoxLayout(tabList);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(6);
    // Both tabs are built alike, and each chip is stored through its member pointer. A click only
    // asks the model to select its tab; which chip looks selected follows later through syncTabs.
    for (auto [tab, symbol, button] :
         {std::tuple{ZulStudioTab::workspace, "note.text", &m_workspaceTab},
          std::tuple{ZulStudioTab::settings, "gearshape.fill", &m_settingsTab}}) {
        auto *chip = new ZulChipButton(QString(), QString::fromLatin1(symbol), tabList);
        chip->setPadding(11, 7);
        chip->setCornerRadius(9);
        chip->setLooks({veskSystemFont(12, QFont::DemiBold), Qt::white, veskColorWithOpacity(m_accent, 0.28),
                        veskColorWithOpacity(m_accent, 0.68), 1},
                       {veskSystemFont(12, QFont::Medium), VeskGlassTokens::textSecondary(),
                        VeskGlassTokens::surface1(), VeskGlassTokens::borderSubtle(), 1});
        VeskAccessibleControl::setRole(chip, QAccessible::PageTab);
        // The binding is copied into the capture by name, because a structured binding could not
        // be captured directly before C++20.
        connect(chip, &QAbstractButton::clicked, this, [this, tab = tab] { m_viewModel.setSelectedTab(tab); });
        tabs->addWidget(chip);
        *button = chip;
    }
    row->addWidget(tabList);
    row->addStretch(1);

    auto *actions = new QHBoxLayout();
    actions->setSpacing(8);
    m_drawerButton = new VeskButton(VeskGlassButtonStyle{false}, QString(), QStringLiteral("sidebar.right"), m_headerRow);
    // The tooltips show each command's keys; the labels, which say what it does, are set in
    // retranslate and syncActions.
    m_drawerButton->setToolTip(ZulCommand::of(ZulCommandID::toggleEdgeDrawer).keysText());
    VeskAccessibleControl::setRole(m_drawerButton, QAccessible::CheckBox);
    connect(m_drawerButton, &QAbstractButton::clicked, this, [this] { m_viewModel.toggleEdgeDrawer(); });
    m_stickyButton =
        new VeskButton(VeskGlassButtonStyle{false}, QString(), QStringLiteral("macwindow.on.rectangle"), m_headerRow);
    m_stickyButton->setToolTip(ZulCommand::of(ZulCommandID::newFloatingSticky).keysText());
    connect(m_stickyButton, &QAbstractButton::clicked, this, [this] { m_viewModel.createAndFloatStickyNote(); });
    m_newNoteButton = new VeskButton(VeskPrimaryButtonStyle{}, QString(), QStringLiteral("plus"), m_headerRow);
    connect(m_newNoteButton, &QAbstractButton::clicked, this, &MainZulStudioView::newNote);
    m_menuButton =
        new MenuButton(VeskGlassButtonStyle{false}, QString(), QStringLiteral("line.3.horizontal"), m_headerRow);
    VeskAccessibleControl::setRole(m_menuButton, QAccessible::ButtonMenu);
    m_menuButton->setContextMenuPolicy(Qt::CustomContextMenu);
    // Hidden until setCommandMenu hands it a menu.
    m_menuButton->hide();
    connect(m_menuButton, &QAbstractButton::clicked, this, &MainZulStudioView::openCommandMenu);
    // The context-menu key on the button opens what it holds.
    connect(m_menuButton, &QWidget::customContextMenuRequested, this, &MainZulStudioView::openCommandMenu);
    actions->addWidget(m_drawerButton);
    actions->addWidget(m_stickyButton);
    actions->addWidget(m_newNoteButton);
    actions->addWidget(m_menuButton);
    row->addLayout(actions);

    m_headerBar = new VeskUnifiedHeaderBar(m_headerRow, 52, 18, 8, Qt::transparent, this);
}

// Builds each font the first frame uses and asks for its height; the result is discarded, and only
// the lookup done on the way is kept. meanwhile is asked before each face, and a false stops the
// rest, leaving those fonts to be found when they are first drawn.
void MainZulStudioView::lookUpFirstFrameFonts(const std::function<bool()> &meanwhile)
{
    struct Face {
        double pixelSize;
        QFont::Weight weight;
        VeskFontDesign design;
    };
    constexpr VeskFontDesign text = VeskFontDesign::standard;
    constexpr VeskFontDesign figures = VeskFontDesign::monospaced;
    // The header's version badge, the sidebar (search, note rows, filters and
    // tags), the header's buttons and tabs, the note's header, status bar,
    // text and results.
    static constexpr Face faces[] = {
        {10, QFont::DemiBold, figures},   {12.5, QFont::Normal, text},     {12.5, QFont::DemiBold, text},
        {10, QFont::Medium, figures},     {10, QFont::Bold, figures},      {9.5, QFont::Normal, figures},
        {11, QFont::Normal, text},        {10.5, QFont::DemiBold, figures}, {10.5, QFont::Medium, figures},
        {10.5, QFont::DemiBold, text},    {10.5, QFont::Medium, text},     {11.5, QFont::Medium, text},
        {17, QFont::Bold, text},          {11, QFont::Normal, figures},    {11, QFont::Bold, figures},
        {16, QFont::Bold, text},          {12, QFont::DemiBold, text},     {12.5, QFont::Medium, text},
        {14, QFont::Normal, figures},     {12.5, QFont::DemiBold, figures}, {12.5, QFont::Bold, figures},
    };
    if (!meanwhile())
        return;
    // The application font first, the one used by widgets with no font of their own.
    QFontMetricsF(QGuiApplication::font()).height();
    for (const Face &face : faces) {
        if (!meanwhile())
            return;
        QFontMetricsF(veskSystemFont(face.pixelSize, face.weight, face.design)).height();
    }
}

QWidget *MainZulStudioView::emptyWorkspaceState()
{
    // Made the first time no note is selected: with a note open, as at
    // nearly every start, it would only be laid out and styled for nothing
    // before the first frame.
    if (m_emptyState)
        return m_emptyState;
    // Parented to the editor stack and added to it once; later calls return this same widget.
    m_emptyState = new QWidget(m_editorStack);
    auto *emptyColumn = new QVBoxLayout(m_emptyState);
    emptyColumn->setSpacing(14);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        new VeskSymbolLabel(QStringLiteral("note.text"), 40, QFont::Light, veskColorWithOpacity(m_accent, 0.8), m_emptyState), 0,
        Qt::AlignHCenter);
    m_emptyText = new QLabel(m_emptyState);
    m_emptyText->setFont(veskSystemFont(14, QFont::Medium));
    m_emptyText->setStyleSheet(colourStyle(VeskGlassTokens::textSecondary()));
    emptyColumn->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    m_createButton = new VeskButton(VeskPrimaryButtonStyle{}, QString(), QStringLiteral("plus"), m_emptyState);
    connect(m_createButton, &QAbstractButton::clicked, this, &MainZulStudioView::newNote);
    emptyColumn->addWidget(m_createButton, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    // Its texts are set now, because retranslate skips the empty state until it exists.
    retranslateEmptyState();
    m_editorStack->addWidget(m_emptyState);
    return m_emptyState;
}

VeskButton *MainZulStudioView::createNoteButton()
{
    // Builds the empty state if it is not there yet, so the button returned is never null.
    emptyWorkspaceState();
    return m_createButton;
}

void MainZulStudioView::retranslateEmptyState()
{
    // Nothing to translate before the empty state is built; emptyWorkspaceState translates it when
    // it builds it.
    if (!m_emptyState)
        return;
    m_emptyText->setText(
        text("Ready for your next calculation or scratch note.", "Yeni hesaplaman veya hızlı notun için hazır."));
    m_createButton->setText(text("Create New Note", "Yeni Not Oluştur"));
}

QString MainZulStudioView::text(const char *en, const char *tr) const
{
    // Picks the English or the Turkish string by the model's language at the moment of the call,
    // so callers need not track the language.
    return veskText(QString::fromUtf8(en), QString::fromUtf8(tr), m_viewModel.language());
}

QWidget *MainZulStudioView::currentPage() const
{
    return m_pages->currentWidget();
}

void MainZulStudioView::retranslate()
{
    // Resets each header and empty-state text that carries words, remakes the feedback button,
    // then re-syncs the tabs and actions, whose labels carry words too.
    const VeskLanguage language = m_viewModel.language();
    m_subtitle->setText(text("Computational Scratchpad · Edge Drawer · Floating Stickies",
                             "Hesaplamalı Not Pedi · Kenar Çekmecesi · Yüzen Yapışkanlar"));
    m_versionBadgeButton->setToolTip(text("Version & Runtime Logs", "Sürüm & Uygulama Logları"));
    m_versionBadgeButton->setAccessibleName(m_versionBadgeButton->toolTip());
    m_settingsTab->setText(text("Settings", "Ayarlar"));
    m_drawerButton->setText(text("Edge Drawer", "Kenar Çekmecesi"));
    m_newNoteButton->setText(text("New Note", "Yeni Not"));
    m_menuButton->setToolTip(text("VeskZul Menu", "VeskZul Menüsü"));
    m_menuButton->setAccessibleName(m_menuButton->toolTip());
    retranslateEmptyState();

    // Deleting null does nothing, which the first call relies on. Deleting the old button also
    // takes it out of the slot's layout before the new one is added.
    delete m_feedbackButton;
    m_feedbackButton = new VeskFeedbackButton(QStringLiteral("VeskZul"), studioVersion(), VeskFeedbackKind::feature,
                                              language, VeskFeedbackButtonStyle::compactIcon, std::nullopt,
                                              m_feedbackSlot);
    m_feedbackSlot->layout()->addWidget(m_feedbackButton);

    syncTabs();
    syncActions();
    // Only a toast already up is re-synced, so its message and action title are read again.
    if (m_toast)
        syncToast();
}

void MainZulStudioView::syncTabs()
{
    // The workspace tab carries the note count, for example "Scratchpad (3)" for three notes.
    const bool settings = m_viewModel.selectedTab() == ZulStudioTab::settings;
    m_workspaceTab->setText(text("Scratchpad (", "Notlar (") + QString::number(m_viewModel.notes().size()) +
                            QLatin1Char(')'));
    m_workspaceTab->setSelected(!settings);
    m_settingsTab->setSelected(settings);
    // The settings page is built the first time its tab is selected and then kept in the page
    // stack.
    if (settings && !m_settingsView) {
        m_settingsView = new ZulSettingsView(m_viewModel, accentColor(kPalette), m_pages);
        m_pages->addWidget(m_settingsView);
    }
    // The cast gives both branches the type QWidget*, which the conditional needs.
    m_pages->setCurrentWidget(settings ? static_cast<QWidget *>(m_settingsView) : m_workspace);
    // Switching tabs changes what the window's accessible name starts with, so that name is synced
    // here too.
    syncWindowName();
}

void MainZulStudioView::syncWindowName()
{
    // The title bar keeps the product's name; a reader coming back to the
    // window hears first where it is: the open note, or the settings.
    QString place;
    // Settings come before the selected note. A selected note that no longer exists gives an empty
    // place, and so does having no selection.
    if (m_viewModel.selectedTab() == ZulStudioTab::settings)
        place = text("Settings", "Ayarlar");
    else if (const std::optional<QUuid> selected = m_viewModel.selectedNoteID())
        place = m_viewModel.findNote(*selected) ? m_viewModel.findNote(*selected)->displayTitle() : QString();
    // A note titled Budget gives "Budget — " followed by the window's title; with no place, the
    // window's title stands alone.
    const QString name = place.isEmpty() ? windowTitle() : place + QStringLiteral(" — ") + windowTitle();
    // Each naming is told to a reader, a naming that changes nothing too.
    if (accessibleName() != name)
        setAccessibleName(name);
}

void MainZulStudioView::syncActions()
{
    // The drawer's symbol faces the side the drawer opens on.
    m_drawerButton->setSymbol(m_viewModel.config().edgeSide == ZulEdgeSide::left ? QStringLiteral("sidebar.left")
                                                                                 : QStringLiteral("sidebar.right"));
    m_drawerButton->setActive(m_viewModel.isEdgeDrawerOpen());
    const int stickies = m_viewModel.activeStickyCount();
    // With no floating stickies the button reads "New Sticky"; with two it reads "Sticky (2)", and
    // it stays lit while any float. The label's width changes, so the header is fitted again.
    m_stickyButton->setText(stickies < 1 ? text("New Sticky", "Yeni Yapışkan")
                                         : text("Sticky", "Yapışkan") + QStringLiteral(" (") +
                                               QString::number(stickies) + QLatin1Char(')'));
    m_stickyButton->setActive(stickies > 0);
    fitHeader();
}

void MainZulStudioView::fitHeader()
{
    // A header narrower than its buttons' whole labels (a small screen, a
    // large scale) shows their symbols alone rather than labels cut short.
    const QList<VeskButton *> buttons = {m_drawerButton, m_stickyButton, m_newNoteButton};
    // Every label is shown first so that the row is measured at full width. If labels hidden by an
    // earlier narrow pass stayed hidden, a wider header would never find that they fit.
    for (VeskButton *button : buttons)
        button->setLabelHidden(false);
    // Laid out afresh, nested rows included, for what shows now (the
    // command menu's button comes and goes).
    m_headerRow->layout()->invalidate();
    m_headerRow->layout()->activate();
    const qreal room = m_headerBar->width() - m_headerBar->leadingPadding() - m_headerBar->trailingPadding();
    // A row needing 620 pixels with 600 between the bar's paddings hides all three labels; at 640
    // pixels of room they show. The menu button is not in the list and keeps its own look.
    const bool fits = m_headerRow->minimumSizeHint().width() <= room;
    for (VeskButton *button : buttons)
        button->setLabelHidden(!fits);
}

void MainZulStudioView::syncEditor()
{
    // Three cases: when no selected note exists, the editor goes and the empty state shows; the
    // note already shown keeps its editor; any other note retargets the note editor or gets a new
    // widget from the factory.
    const std::optional<QUuid> selected = m_viewModel.selectedNoteID();
    const bool exists = selected && m_viewModel.note(*selected).has_value();
    if (!exists) {
        // deleteLater rather than delete, so the editor can finish any event it is handling before
        // it goes.
        if (m_editor)
            m_editor->deleteLater();
        m_editor = nullptr;
        // A null id, so that no later selection matches it by chance.
        m_editorNoteID = QUuid();
        m_editorStack->setCurrentWidget(emptyWorkspaceState());
        return;
    }
    if (m_editor && m_editorNoteID == *selected)
        return;
    // The note editor is handed the new note in place; anything else the
    // factory made is made afresh.
    if (auto *noteEditor = qobject_cast<ComputationalEditorView *>(m_editor.data())) {
        m_editorNoteID = *selected;
        noteEditor->setNoteID(*selected);
        m_editorStack->setCurrentWidget(noteEditor);
        return;
    }
    if (m_editor)
        m_editor->deleteLater();
    m_editorNoteID = *selected;
    // A missing factory or a null result shows the empty state. Because the early return needs
    // m_editor, the next call tries the factory again.
    m_editor = m_makeEditor ? m_makeEditor(m_viewModel, *selected, m_editorStack) : nullptr;
    if (!m_editor) {
        m_editorStack->setCurrentWidget(emptyWorkspaceState());
        return;
    }
    m_editorStack->addWidget(m_editor);
    m_editorStack->setCurrentWidget(m_editor);
}

void MainZulStudioView::focusEditor()
{
    // Whoever opens the window means to type into the note; a header button
    // holding the keyboard would take the first Space, the search field the
    // first letters.
    if (m_viewModel.selectedTab() != ZulStudioTab::workspace || !m_editor)
        return;
    // The note editor's text view takes the keyboard, not its outer widget; any other editor takes
    // it itself.
    if (auto *noteEditor = qobject_cast<ComputationalEditorView *>(m_editor.data()))
        noteEditor->textView()->setFocus(Qt::OtherFocusReason);
    else
        m_editor->setFocus(Qt::OtherFocusReason);
}

QList<QWidget *> MainZulStudioView::tabStops() const
{
    // The feedback button's inner button is the stop, null while no feedback button exists.
    const QList<QWidget *> header{m_versionBadgeButton, m_feedbackButton ? m_feedbackButton->button() : nullptr,
                                  m_workspaceTab,       m_settingsTab,
                                  m_drawerButton,       m_stickyButton,
                                  m_newNoteButton,      m_menuButton};
    QList<QWidget *> stops;
    // On settings Tab walks the header, then the settings page; elsewhere it walks the sidebar,
    // then the header, then the editor's stops, or the editor widget and the create button when
    // there is no note editor.
    if (m_viewModel.selectedTab() == ZulStudioTab::settings && m_settingsView) {
        stops = header + m_settingsView->tabStops();
    } else {
        stops = m_sidebar->tabStops() + header;
        if (auto *noteEditor = qobject_cast<ComputationalEditorView *>(m_editor.data()))
            stops += noteEditor->tabStops();
        else
            stops += {m_editor.data(), m_createButton};
    }
    return ZulTabStops::shown(this, stops);
}

bool MainZulStudioView::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab follow tabStops first; Qt's own focus chain is used only when that moves
    // nothing.
    return ZulTabStops::moveAlong(this, tabStops(), next) || QWidget::focusNextPrevChild(next);
}

void MainZulStudioView::setCommandMenu(QMenu *menu)
{
    // Connections to the previous menu are cut, so it no longer touches this view when it hides or
    // is destroyed.
    if (m_commandMenu)
        disconnect(m_commandMenu, nullptr, this, nullptr);
    m_commandMenu = menu;
    m_menuButton->setVisible(menu != nullptr);
    fitHeader();
    if (!menu)
        return;
    // The button stays lit from the moment the menu opens until it hides, however it closes.
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuButton->setActive(false); });
    // A destroyed menu clears itself here, hiding the button, so openCommandMenu never pops up a
    // deleted menu.
    connect(menu, &QObject::destroyed, this, [this] { setCommandMenu(nullptr); });
}

void MainZulStudioView::openCommandMenu()
{
    if (!m_commandMenu)
        return;
    m_menuButton->setActive(true);
    // Below the button, its right edge with the button's: the button
    // stands at the window's right end.
    const QPoint below(m_menuButton->width() - m_commandMenu->sizeHint().width(), m_menuButton->height() + 4);
    m_commandMenu->popup(m_menuButton->mapToGlobal(below));
}

void MainZulStudioView::newNote()
{
    // The keyboard goes to the text before the text becomes the new note's:
    // a reader told of the text changing in a field that by then holds the
    // keyboard would not speak the move into it.
    focusEditor();
    m_viewModel.createNote();
}

void MainZulStudioView::syncToast()
{
    const std::optional<QString> &message = m_viewModel.toastMessage();
    if (message) {
        if (!m_toast) {
            m_toast = new VeskToastBanner(*message, m_viewModel.toastIsError(), this);
            m_toast->setOpacity(0);
            m_toastProgress = 0;
            connect(m_toast, &VeskToastBanner::actionTriggered, this, [this] { m_viewModel.performToastAction(); });
            m_toast->show();
        }
        // A newer toast changes the text in place; a leaving one comes back.
        m_toast->setActionTitle(m_viewModel.toastActionTitle());
        m_toast->setMessage(*message);
        m_toast->setIsError(m_viewModel.toastIsError());
        m_toast->raise();
        // The show animation restarts from the current progress unless the toast is fully in or
        // already heading in. A toast leaving at 0.4 turns round and runs from 0.4 to 1.
        if (m_toastProgress < 1 &&
            !(m_toastAnimation->state() == QAbstractAnimation::Running && m_toastAnimation->endValue().toReal() >= 1)) {
            m_toastAnimation->stop();
            m_toastAnimation->setStartValue(m_toastProgress);
            m_toastAnimation->setEndValue(1.0);
            m_toastAnimation->start();
        }
        placeToast();
        return;
    }
    if (!m_toast)
        return;
    // No message: the toast slides out from wherever it is, and the animation's finish deletes it
    // at 0.
    m_toastAnimation->stop();
    m_toastAnimation->setStartValue(m_toastProgress);
    m_toastAnimation->setEndValue(0.0);
    m_toastAnimation->start();
}

void MainZulStudioView::placeToast()
{
    if (!m_toast)
        return;
    const QSize size = m_toast->sizeHint();
    // The resting place is toastBottomPadding above the window's bottom.
    qreal shown = height() - toastBottomPadding - size.height();
    // The line just typed stands right above the note's status bar: the
    // toast (a failed save's, say) rests on the bar, never over the text.
    const auto *editor = qobject_cast<const ComputationalEditorView *>(m_editor.data());
    if (editor && editor->statusBar()->isVisible()) {
        const int barTop = editor->statusBar()->mapTo(this, QPoint()).y();
        // The bar's top pushes the toast down but never below the window's bottom. With height
        // 800, a 40-pixel toast and a padding of 20, the rest is 740; a bar at 760 makes it 760,
        // which the clamp to 800 minus 40 keeps.
        shown = std::min<qreal>(std::max<qreal>(shown, barTop), height() - size.height());
    }
    const qreal hidden = height();
    // Progress runs from below the window up to the rest: at 0.5, with the rest at 760, the toast
    // stands at 780.
    const int y = int(hidden + (shown - hidden) * m_toastProgress);
    m_toast->setGeometry((width() - size.width()) / 2, y, size.width(), size.height());
    m_toast->setOpacity(m_toastProgress);
}

void MainZulStudioView::syncSheet()
{
    // Opens a sheet when the flag is raised and none is up, and closes it when the flag drops.
    const bool wanted = m_viewModel.isVersionLogsSheetPresented();
    if (wanted && !m_sheet) {
        auto *sheet = new VeskSheetDialog(this, QStringLiteral("VeskZul"));
        sheet->setFixedSize(sheetWidth, sheetHeight);
        sheet->layout()->addWidget(new VeskVersionAndLogsView(QStringLiteral("VeskZul"), studioVersion(), nullptr, kPalette,
                                                     m_viewModel.language(), {}, [this] {
                                                         m_viewModel.setIsVersionLogsSheetPresented(false);
                                                     }));
        // However the sheet goes (close button, Escape, the window manager),
        // the flag follows.
        connect(sheet, &QDialog::finished, this, [this] { m_viewModel.setIsVersionLogsSheetPresented(false); });
        m_sheet = sheet;
        // open shows the sheet window-modal and returns at once; finished sets the flag back
        // later.
        sheet->open();
    } else if (!wanted && m_sheet) {
        QDialog *sheet = m_sheet;
        // m_sheet is cleared and the connections are cut before the close, so closing it neither
        // reaches the model again nor finds a sheet still recorded.
        m_sheet = nullptr;
        disconnect(sheet, nullptr, this, nullptr);
        sheet->close();
    }
}

void MainZulStudioView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Hands the ground the region to paint, the size and pixel ratio, and the palette as the look;
    // VeskGroundBackground does the drawing.
    m_ground.paint(painter, event->region(), size(), devicePixelRatioF(), quint64(kPalette),
                   [](QPainter &drawing, const QRectF &bounds) { VeskGroundBackground::paintGround(drawing, bounds, kPalette); });
}

void MainZulStudioView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the window shows, the keyboard goes into the editor, after the base class has
    // handled the event.
    focusEditor();
}

void MainZulStudioView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The toast's rest depends on the height and the header's room on the width, so both are
    // worked out again at each resize.
    placeToast();
    fitHeader();
}
