#include "App/VeskZulApp.h"

#include "App/ZulCommandMenu.h"
#include "App/ZulOpenFailureNotice.h"
#include "App/ZulTrayIcon.h"
#include "VeskKit/Cloud/VeskUrlOpener.h"
#include "VeskKit/Design/VeskAppActivationDelegate.h"
#include "VeskKit/Design/VeskContextMenuKey.h"
#include "VeskKit/Design/VeskFieldFocus.h"
#include "VeskKit/Design/VeskGlassMenu.h"
#include "VeskKit/Design/VeskProductPalette.h"
#include "VeskKit/Design/VeskWheelFocus.h"
#include "VeskKit/Design/VeskWindowSystem.h"
#include "VeskKit/Localization/VeskUserDefaults.h"
#include "VeskKit/Localization/VeskText.h"
#include "ViewModels/ZulStudioViewModel.h"
#include "Views/ComputationalEditorView.h"
#include "Views/EdgeDrawerController.h"
#include "Views/FloatingStickyNoteController.h"
#include "Views/ZulScreenLayout.h"
#include "Views/ZulTrayPopoverWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Where the studio window was left, in the application's settings file:
// Qt's own record (size, place, maximised, the screens of the time) and the
// frame alone, to tell whether that place is still on a screen.
const QString kStudioGeometryKey = QStringLiteral("studioWindow/geometry");
const QString kStudioFrameKey = QStringLiteral("studioWindow/frame");

} // namespace

VeskZulApp::VeskZulApp(ZulStorageService storage, ZulStudioEnvironment environment,
                       MainZulStudioView::EditorFactory makeEditor, QObject *parent)
    : QObject(parent),
      m_viewModel(std::make_unique<ZulStudioViewModel>(std::move(storage), std::move(environment))),
      m_makeEditor(std::move(makeEditor))
{
    // Menus Qt builds by itself (a text field's edit menu) must not come up
    // light on the dark windows either.
    VeskGlassMenu::applyApplicationWide(VeskProductPalette::deepIndigo);
    VeskWheelFocus::applyApplicationWide();
    VeskContextMenuKey::applyApplicationWide();
    VeskFieldFocus::applyApplicationWide();
    m_commandMenu = new ZulCommandMenu(*m_viewModel);
    connect(m_viewModel.get(), &ZulStudioViewModel::scratchCalculatorRequested, this,
            &VeskZulApp::openScratchCalculator);
    connect(m_viewModel.get(), &ZulStudioViewModel::languageChanged, this, &VeskZulApp::followLanguageInQtTexts);
    // "Send Feedback" and the log's "Folder" with no browser or file manager
    // to take them: the user is told where to go instead.
    VeskUrlOpener::setDesktopFailureReporter([this](const QUrl &url) {
        // Over the studio, where there is one.
        auto *notice = new ZulOpenFailureNotice(url, m_viewModel->language(), m_studio);
        notice->show();
        notice->raise();
        notice->activateWindow();
    });

    // What the studio's first frame does not show waits for it; with no
    // studio being opened, for the next turn of the event loop.
    m_restOfStartup.setSingleShot(true);
    connect(&m_restOfStartup, &QTimer::timeout, this, &VeskZulApp::completeStartup);
    m_restOfStartup.start(0);

    // Seen before any window's own handling, so the key quits wherever the
    // keyboard is, the studio hidden or not.
    qApp->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_studio && m_studio->isVisible())
            keepStudioPlace();
    });
}

void VeskZulApp::completeStartup()
{
    if (m_startupCompleted)
        return;
    m_startupCompleted = true;
    m_restOfStartup.stop();
    followLanguageInQtTexts();
    m_trayMenu = new VeskGlassMenu();
    m_trayMenu->addActions(m_commandMenu->actions());
    m_trayMenu->addSeparator();
    // The desktop has no application menu to quit from; the tray's menu is it.
    QAction *quit = m_trayMenu->addAction(QString(), this, &VeskZulApp::quit);
    quit->setShortcut(quitShortcut());
    auto retitleQuit = [this, quit] {
        quit->setText(veskText(QStringLiteral("Quit VeskZul"), QStringLiteral("VeskZul'den Çık"),
                               m_viewModel->language()));
    };
    retitleQuit();
    connect(m_viewModel.get(), &ZulStudioViewModel::languageChanged, quit, retitleQuit);
    m_tray = new ZulTrayIcon(*m_viewModel, this);
    m_tray->setContextMenu(m_trayMenu);
    // A click opens the popover beside the icon (a second click closes it).
    m_tray->setClickAction([this](const QRect &iconGeometry) { togglePopover(iconGeometry); });
    m_viewModel->firstFrameShown();
    emit startupCompleted();
}

QKeySequence VeskZulApp::quitShortcut()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Q);
}

void VeskZulApp::quit()
{
    // Quitting closes every window, the studio among them; that close must
    // not start a second quit.
    if (m_quitting)
        return;
    const QScopedValueRollback<bool> quitting(m_quitting, true);
    QCoreApplication::quit();
}

bool VeskZulApp::trayIsAvailable() const
{
    return m_trayAvailability ? m_trayAvailability() : QSystemTrayIcon::isSystemTrayAvailable();
}

bool VeskZulApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (QKeySequence(key->keyCombination()) == quitShortcut()) {
            quit();
            return true;
        }
    } else if (event->type() == QEvent::Paint && !m_startupCompleted && m_studio && watched == m_studio.data()
               && m_studio->isVisible()) {
        // Run once this paint, and with it the first frame, is over.
        m_restOfStartup.start(0);
    } else if (event->type() == QEvent::Close && m_studio && watched == m_studio.data()) {
        keepStudioPlace();
        if (!trayIsAvailable()) {
            m_studioClosedWithoutTray = true;
            quitUnlessPanelsAreOpen();
        }
    } else if (event->type() == QEvent::Hide && m_studioClosedWithoutTray && watched->isWidgetType()
               && static_cast<QWidget *>(watched)->isWindow()) {
        // A sticky or the drawer closing may have been the last way back.
        quitUnlessPanelsAreOpen();
    }
    return QObject::eventFilter(watched, event);
}

void VeskZulApp::quitUnlessPanelsAreOpen()
{
    // An open sticky or drawer still shows the notes, and Ctrl+Q there still
    // quits; once they are gone too, nothing would be left to bring the
    // application back or end it.
    const QList<ZulNote> &notes = m_viewModel->notes();
    const bool floating = std::any_of(notes.cbegin(), notes.cend(), [](const ZulNote &note) { return note.isFloatingSticky; });
    if (!floating && !m_viewModel->isEdgeDrawerOpen())
        quit();
}

ZulTrayPopoverWindow *VeskZulApp::ensurePopover()
{
    if (!m_popover)
        m_popover = new ZulTrayPopoverWindow(m_viewModel.get(), [this] { openStudioWindow(); },
                                             accentColor(VeskProductPalette::deepIndigo));
    return m_popover;
}

void VeskZulApp::togglePopover(const QRect &iconGeometry)
{
    ensurePopover()->toggleNear(iconGeometry.isEmpty() ? std::nullopt : std::optional<QRect>(iconGeometry));
}

void VeskZulApp::openScratchCalculator()
{
    // Beside the tray icon when there is one that says where it is; else in
    // plain view, not wherever the pointer was left.
    const QRect icon = m_tray && m_tray->trayIcon()->isVisible() ? m_tray->trayIcon()->geometry() : QRect();
    ensurePopover()->showNear(icon.isEmpty() ? std::nullopt : std::optional<QRect>(icon), false);
}

VeskZulApp::~VeskZulApp()
{
    // Windows closed on the way out are not the user's closing.
    qApp->removeEventFilter(this);
    VeskUrlOpener::setDesktopFailureReporter({});
    delete m_popover.data();
    delete m_studio.data();
    delete m_trayMenu;
    delete m_commandMenu;
}

ZulStudioEnvironment VeskZulApp::desktopEnvironment()
{
    ZulStudioEnvironment environment = ZulStudioEnvironment::desktop();
    environment.nativeWayland = VeskWindowSystem::isNativeWayland();
    environment.startsAfterFirstFrame = true;
    environment.makeEdgeDrawerController = [](ZulStudioViewModel &viewModel) {
        return std::make_unique<EdgeDrawerController>(viewModel);
    };
    environment.makeStickyController = [](ZulStudioViewModel &viewModel) {
        return std::make_unique<FloatingStickyNoteController>(viewModel);
    };
    return environment;
}

MainZulStudioView::EditorFactory VeskZulApp::studioEditorFactory()
{
    return [](ZulStudioViewModel &viewModel, const QUuid &noteID, QWidget *parent) -> QWidget * {
        return new ComputationalEditorView(&viewModel, noteID, false, true, parent);
    };
}

void VeskZulApp::openStudioWindow()
{
    m_studioClosedWithoutTray = false;
    if (!m_studio) {
        auto *studio = new MainZulStudioView(*m_viewModel, accentColor(VeskProductPalette::deepIndigo), m_makeEditor);
        studio->setObjectName(QStringLiteral("studio"));
        studio->setWindowTitle(QStringLiteral("VeskZul"));
        // Closing hides the window; with a tray the application stays there.
        studio->setAttribute(Qt::WA_DeleteOnClose, false);
        // The command menu without a tray to open it from.
        studio->setCommandMenu(m_commandMenu);
        m_studio = studio;
        m_viewModel->bindStudioWindowOpener([this] { openStudioWindow(); });
        // At its own size before it is first drawn, so its layouts are made
        // once, at the size it shows at.
        restoreStudioPlace();
        // Moved to another screen, or the screen changed (its resolution,
        // its scale, a panel), the window fits again.
        studio->winId();
        if (QWindow *handle = studio->windowHandle()) {
            const auto follow = [this](QScreen *screen) {
                if (screen)
                    connect(screen, &QScreen::availableGeometryChanged, this, &VeskZulApp::fitStudioToScreen,
                            Qt::UniqueConnection);
                fitStudioToScreen();
            };
            connect(handle, &QWindow::screenChanged, studio, follow);
            follow(handle->screen());
        }
        // Drawn once, when it is first exposed; the rest of start-up waits
        // for that, or for firstFrameWaitMs where no exposure comes.
        if (!m_startupCompleted)
            m_restOfStartup.start(firstFrameWaitMs);
    } else if (!m_studio->isVisible()) {
        // Shown again after a close, the window manager would place it anew.
        restoreStudioPlace();
    }
    if (m_studio->isMinimized())
        m_studio->showNormal();
    else
        m_studio->show();
    m_studio->raise();
    m_studio->activateWindow();
    VeskAppActivationDelegate::bringStudioWindowToFront();
}

void VeskZulApp::followLanguageInQtTexts()
{
    // What Qt draws by itself (the save dialog, a text field's edit menu)
    // speaks the interface language too; installing the catalog tells every
    // widget, so the change is live.
    QCoreApplication::removeTranslator(&m_qtTexts);
    if (m_qtTexts.load(m_viewModel->language().locale(), QStringLiteral("qt"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTexts);
}

void VeskZulApp::keepStudioPlace()
{
    VeskUserDefaults::setValue(kStudioGeometryKey, m_studio->saveGeometry());
    VeskUserDefaults::setValue(kStudioFrameKey, m_studio->frameGeometry());
}

void VeskZulApp::restoreStudioPlace()
{
    const QByteArray saved = VeskUserDefaults::value(kStudioGeometryKey).toByteArray();
    const ZulScreenLayout layout = ZulScreenLayout::current();
    const QRectF frame = ZulScreenCoordinates::toBottomLeft(VeskUserDefaults::value(kStudioFrameKey).toRectF(),
                                                            layout.flipAxis);
    if (!saved.isEmpty() && layout.isReachable(frame) && m_studio->restoreGeometry(saved)) {
        // Left on a larger screen, or at another scale: on this one whole.
        fitStudioToScreen();
        return;
    }
    // First start, or a place no screen shows any more: the default size
    // where the screen holds it, centred.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        m_studio->setMinimumSize(QSize(minimumWidth, minimumHeight).boundedTo(available.size()));
        m_studio->resize(QSize(defaultWidth, defaultHeight).boundedTo(available.size()));
        const QSize room = (available.size() - m_studio->frameGeometry().size()).expandedTo(QSize(0, 0));
        m_studio->move(available.topLeft() + QPoint(room.width() / 2, room.height() / 2));
    } else {
        m_studio->setMinimumSize(minimumWidth, minimumHeight);
        m_studio->resize(defaultWidth, defaultHeight);
    }
}

void VeskZulApp::fitStudioToScreen()
{
    if (!m_studio)
        return;
    const QScreen *screen = m_studio->screen() ? m_studio->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        m_studio->setMinimumSize(minimumWidth, minimumHeight);
        return;
    }
    const QRect available = screen->availableGeometry();
    m_studio->setMinimumSize(QSize(minimumWidth, minimumHeight).boundedTo(available.size()));
    if (m_studio->isMaximized() || m_studio->isFullScreen())
        return;
    // The frame inside the free area: no larger, then moved onto it.
    const QRect frame = m_studio->frameGeometry();
    const QSize margins = frame.size() - m_studio->size();
    const QSize size = m_studio->size().boundedTo(available.size() - margins);
    if (size != m_studio->size())
        m_studio->resize(size);
    const QSize outer = size + margins;
    // Filling the whole free area, it is maximised: openbox takes a frameless
    // window as large as the screen for a full-screen one and stacks it over
    // the panels, the tray and the drawer and stickies kept above.
    if (outer == available.size()) {
        m_studio->move(available.topLeft());
        m_studio->setWindowState(m_studio->windowState() | Qt::WindowMaximized);
        return;
    }
    const QPoint topLeft(std::clamp(frame.left(), available.left(), available.right() + 1 - outer.width()),
                         std::clamp(frame.top(), available.top(), available.bottom() + 1 - outer.height()));
    if (topLeft != frame.topLeft())
        m_studio->move(topLeft);
}
