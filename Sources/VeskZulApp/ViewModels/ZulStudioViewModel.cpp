/*
 * Builds and runs the application's live state. The constructor first fills in any services the
 * environment leaves out. It then wires the note store, the evaluation scheduler and the screen
 * state so that their signals are re-emitted as the view model's own. Next it loads settings,
 * rates and notes, tidies the notes and reports every unreadable file in one toast. Most published
 * getters and setters forward to ZulScreenState, and the setters held here emit only on a real
 * change. Start-up follows one of two paths: with startsAfterFirstFrame, evaluations are held
 * aside and the hotkeys and floating panels wait for firstFrameShown; otherwise the hotkeys are
 * registered inside the constructor and the panels follow after a short delay.
 */
#include "ViewModels/ZulStudioViewModel.h"

#include "Models/ZulNoteOrder.h"

#include "VeskKit/Localization/VeskText.h"
#include "VeskKit/System/VeskGlobalHotkeyManager.h"
#include "VeskKit/System/VeskLaunchAtLogin.h"
#include "VeskKit/Utilities/VeskAppLogger.h"
#include "ViewModels/ZulCommand.h"
#include "ViewModels/ZulEdgeDrawerControlling.h"
#include "ViewModels/ZulEvaluationScheduler.h"
#include "ViewModels/ZulNoteStore.h"
#include "ViewModels/ZulNotesFileWatcher.h"
#include "ViewModels/ZulNullStudioServices.h"
#include "ViewModels/ZulScreenState.h"
#include "ViewModels/ZulStickyControlling.h"
#include "ViewModels/ZulStudioWindowActivation.h"

#include <QPointer>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Fills each empty service slot with a null, offline or default implementation and keeps any slot
// already set. After this, the rest of the view model can call any service without checking it
// first.
void fillMissingServices(ZulStudioEnvironment &environment)
{
    if (!environment.makeEdgeDrawerController) {
        // The factory ignores the view model it is given. ensureEdgeDrawerController calls it on
        // first need, not here.
        environment.makeEdgeDrawerController = [](ZulStudioViewModel &) {
            return std::make_unique<ZulNullEdgeDrawerController>();
        };
    }
    if (!environment.makeStickyController) {
        environment.makeStickyController = [](ZulStudioViewModel &) {
            return std::make_unique<ZulNullStickyController>();
        };
    }
    if (!environment.clipboard)
        environment.clipboard = std::make_shared<ZulNullClipboard>();
    if (!environment.saveFileChooser)
        environment.saveFileChooser = std::make_shared<ZulNullSaveFileChooser>();
    if (!environment.windowActivation)
        environment.windowActivation = std::make_shared<ZulInProcessWindowActivation>();
    if (!environment.liveRatesFetcher)
        environment.liveRatesFetcher = std::make_shared<ZulOfflineRatesFetcher>();
    // The default hotkey manager is the real one, so global shortcuts are attempted unless the
    // environment supplies its own factory.
    if (!environment.makeHotkeyManager)
        environment.makeHotkeyManager = [] { return std::make_unique<VeskGlobalHotkeyManager>(); };
    // The default clock reads system time in UTC, and now() converts whatever the clock returns to
    // UTC again.
    if (!environment.clock)
        environment.clock = [] { return QDateTime::currentDateTimeUtc(); };
}

} // namespace

ZulStudioViewModel::ZulStudioViewModel(ZulStorageService storage, ZulStudioEnvironment environment,
                                       QObject *parent)
    : QObject(parent),
      m_language(VeskLanguage::current()),
      m_launchAtLogin(VeskLaunchAtLogin::isEnabled()),
      m_logger(VeskAppLogger::shared(QStringLiteral("VeskZul"))),
      m_storage(std::move(storage)),
      m_environment(std::move(environment))
{
    // Started first so that firstFrameShown can measure how much of bootstrapDelayMs has already
    // passed.
    m_sinceCreated.start();
    // Must run before any service is used: the next line calls makeHotkeyManager, which is
    // guaranteed set only after this call.
    fillMissingServices(m_environment);
    m_hotkeyManager = m_environment.makeHotkeyManager();

    // The store gets time through now() rather than through the raw clock, so its timestamps pass
    // through the same UTC conversion as the view model's.
    m_store = std::make_unique<ZulNoteStore>(m_language, m_storage, m_environment.notesWriter,
                                             m_environment.steadyClock, [this] { return now(); }, m_logger);
    // Persistence reports its measured disk use and its own toasts here. The store's per-note
    // signals below are re-emitted unchanged as the view model's.
    connect(&m_store->persistence(), &ZulNotesPersistence::footprintMeasured, this,
            &ZulStudioViewModel::setStorageFootprintBytes);
    connect(&m_store->persistence(), &ZulNotesPersistence::toastDue, this, &ZulStudioViewModel::showToast);
    connect(m_store.get(), &ZulNoteStore::notesChanged, this, &ZulStudioViewModel::notesChanged);
    connect(m_store.get(), &ZulNoteStore::noteChanged, this, &ZulStudioViewModel::noteChanged);
    connect(m_store.get(), &ZulNoteStore::noteAdded, this, &ZulStudioViewModel::noteAdded);
    connect(m_store.get(), &ZulNoteStore::noteRemoved, this, &ZulStudioViewModel::noteRemoved);
    connect(m_store.get(), &ZulNoteStore::notesReset, this, &ZulStudioViewModel::notesReset);

    // The scheduler looks notes up by id through the store each time it needs one, rather than
    // holding notes of its own.
    m_scheduler = std::make_unique<ZulEvaluationScheduler>(
        m_store->notes(), [this](const QUuid &id) { return m_store->findNote(id); }, m_config, m_rates,
        [this] { return now(); }, m_logger);
    connect(m_scheduler.get(), &ZulEvaluationScheduler::evaluationChanged, this,
            &ZulStudioViewModel::evaluationChanged);
    connect(m_scheduler.get(), &ZulEvaluationScheduler::evaluationsReset, this,
            &ZulStudioViewModel::evaluationsReset);
    connect(m_scheduler.get(), &ZulEvaluationScheduler::evaluationsByNoteIDChanged, this,
            &ZulStudioViewModel::evaluationsByNoteIDChanged);
    // When the day changes, every note and the scratch pad are evaluated again with a fresh
    // engine.
    connect(m_scheduler.get(), &ZulEvaluationScheduler::dayChanged, this, [this] {
        recomputeAllEvaluations();
        refreshQuickScratchSummary();
    });

    // Each screen-state signal is forwarded one to one, so views bound to the view model see
    // screen changes without knowing ZulScreenState.
    m_screen = std::make_unique<ZulScreenState>(toastLifetimeMs);
    connect(m_screen.get(), &ZulScreenState::selectedTabChanged, this, &ZulStudioViewModel::selectedTabChanged);
    connect(m_screen.get(), &ZulScreenState::activeFilterChanged, this, &ZulStudioViewModel::activeFilterChanged);
    connect(m_screen.get(), &ZulScreenState::selectedTagChanged, this, &ZulStudioViewModel::selectedTagChanged);
    connect(m_screen.get(), &ZulScreenState::searchTextChanged, this, &ZulStudioViewModel::searchTextChanged);
    connect(m_screen.get(), &ZulScreenState::toastMessageChanged, this, &ZulStudioViewModel::toastMessageChanged);
    connect(m_screen.get(), &ZulScreenState::toastIsErrorChanged, this, &ZulStudioViewModel::toastIsErrorChanged);
    connect(m_screen.get(), &ZulScreenState::quickScratchTextChanged, this,
            &ZulStudioViewModel::quickScratchTextChanged);
    connect(m_screen.get(), &ZulScreenState::quickScratchSummaryChanged, this,
            &ZulStudioViewModel::quickScratchSummaryChanged);

    // The settings come first: tidying needs their age limit.
    const ZulLoadReport<ZulConfig> loadedConfig = m_storage.loadConfigReporting();
    // The loaded value is used whatever the problem was. The report's problem text and
    // keptCopyPath only feed the logs and the toast below.
    m_config = loadedConfig.value;
    const ZulLoadReport<CurrencyRateTable> loadedRates = m_storage.loadCachedRatesReporting();
    m_rates = loadedRates.value;
    // An injected loadNotes replaces reading the notes through storage.
    const ZulNotesLoadReport loaded =
        m_environment.loadNotes ? m_environment.loadNotes() : m_storage.loadNotesReporting();

    // Drops ephemeral notes older than the settings' age limit, measured from now(). removedCount
    // then decides whether the save below happens at once.
    const ZulStorageService::TidyResult tidied =
        ZulStorageService::tidyEphemeralNotes(loaded.notes, m_config.autoTidyEphemeralHours, now());
    // An emptied collection comes back with the starter notes at the next launch.
    m_store->replaceNotes(tidied.kept.isEmpty() ? ZulStorageService::makeStarterNotes(now()) : tidied.kept);
    // Another program (a sync tool, an editor) may change the file while we
    // run: what it wrote is taken in before each save, and when it is seen.
    m_store->persistence().setBeforeWrite([this] { takeOutsideNotes(); });
    // The watcher is parented to the view model, so Qt deletes it along with the view model.
    m_notesFileWatcher = new ZulNotesFileWatcher(m_storage.notesFileURL(), this);
    connect(m_notesFileWatcher, &ZulNotesFileWatcher::mayHaveChanged, this,
            &ZulStudioViewModel::notesFileMayHaveChanged);
    // The tidied collection no longer matches the file, so it is written at once instead of
    // waiting for the save pause.
    if (tidied.removedCount > 0)
        m_store->requestSave(ZulSaveUrgency::now);

    // This is only the initial value; later values arrive through footprintMeasured.
    m_storageFootprintBytes = m_storage.totalStorageBytes();
    m_selectedNoteID = firstInDisplayOrder();

    // Evaluating the notes off screen on every core while the first frame
    // is made only slows that frame down; they start once it is out.
    if (m_environment.startsAfterFirstFrame)
        m_scheduler->holdAsideEvaluations();
    // Runs on both start-up paths. When evaluations are held aside, the scheduler keeps them until
    // firstFrameShown releases them.
    recomputeAllEvaluations();
    refreshQuickScratchSummary();

    // With a deferred start, firstFrameShown registers the hotkeys instead.
    if (!m_environment.startsAfterFirstFrame)
        registerGlobalHotkeys();
    startAutoTidySchedule();
    m_scheduler->scheduleMidnightRefresh();

    log(QStringLiteral("lifecycle"),
        QStringLiteral("VeskZul initialized (%1 note(s), tidied=%2, currency=%3)")
            .arg(notes().size())
            .arg(tidied.removedCount)
            .arg(m_config.defaultCurrency));

    // One toast says everything that could not be read; the user may go
    // and repair a file, so each names the copy kept of it.
    QStringList unreadable;
    // The settings line names the kept copy when one exists, and otherwise only says that defaults
    // are used. text() chooses the wording in the current language.
    if (!loadedConfig.problem.isEmpty()) {
        logUnreadableFile(QStringLiteral("lifecycle"), loadedConfig.problem, loadedConfig.keptCopyPath);
        unreadable << (loadedConfig.keptCopyPath.isEmpty()
                           ? text("Your settings file could not be read; default settings are used.",
                                  "Ayarlar dosyanız okunamadı; varsayılan ayarlar kullanılıyor.")
                           : text("Your settings file could not be read. A copy was kept as %1; default "
                                  "settings are used.",
                                  "Ayarlar dosyanız okunamadı. Bir kopyası %1 olarak saklandı; varsayılan "
                                  "ayarlar kullanılıyor.")
                                 .arg(loadedConfig.keptCopyPath));
    }
    // An unreadable rates cache is only logged and adds no line to the toast.
    if (!loadedRates.problem.isEmpty())
        logUnreadableFile(QStringLiteral("rates"), loadedRates.problem, loadedRates.keptCopyPath);
    if (loaded.outcome == ZulNotesLoadOutcome::unreadable) {
        logUnreadableFile(QStringLiteral("notes"), loaded.problem, loaded.keptCopyPath);
        unreadable << (loaded.keptCopyPath.isEmpty()
                           ? text("Your notes file could not be read. It was kept as it is; starter notes are "
                                  "shown.",
                                  "Not dosyanız okunamadı. Dosya olduğu gibi saklandı; başlangıç notları "
                                  "gösteriliyor.")
                           : text("Your notes file could not be read. A copy was kept as %1; starter notes "
                                  "are shown.",
                                  "Not dosyanız okunamadı. Bir kopyası %1 olarak saklandı; başlangıç notları "
                                  "gösteriliyor.")
                                 .arg(loaded.keptCopyPath));
    }
    // Single notes that could not be read, left out of an otherwise loaded file, are logged as
    // errors and add their own sentence through unreadableNotesText.
    if (loaded.unreadableNoteCount > 0) {
        m_logger->log(VeskLogLevel::error, QStringLiteral("notes"),
                      QStringLiteral("Notes that could not be read were left out; the file as it was is %1: %2")
                          .arg(loaded.keptCopyPath.isEmpty() ? QStringLiteral("left untouched")
                                                             : QStringLiteral("kept as ") + loaded.keptCopyPath,
                               loaded.problem));
        unreadable << unreadableNotesText(loaded.unreadableNoteCount, loaded.keptCopyPath);
    }
    // Starter notes created together with a problem text add the persistence's failure line for
    // that problem.
    if (loaded.outcome == ZulNotesLoadOutcome::starterNotesCreated && !loaded.problem.isEmpty())
        unreadable << m_store->persistence().noteFailure(loaded.problem);
    // Renumbered duplicate ids are only logged as a warning and add nothing to the toast.
    if (loaded.renumberedCount > 0) {
        m_logger->log(VeskLogLevel::warn, QStringLiteral("notes"),
                      QStringLiteral("%1 note(s) of the notes file had the id of an earlier note and were given a "
                                     "new one; the file as it was is kept beside it at the next save")
                          .arg(loaded.renumberedCount));
    }
    // Example: an unreadable settings file plus two unreadable notes give two sentences, joined by
    // a single space into one error toast.
    if (!unreadable.isEmpty())
        showToast(unreadable.join(u' '), true);

    // On an immediate start, start-up counts as complete here, so a later firstFrameShown returns
    // at once. The floating panels still wait bootstrapDelayMs, 250 ms.
    if (!m_environment.startsAfterFirstFrame) {
        m_startupCompleted = true;
        QTimer::singleShot(bootstrapDelayMs, this, [this] { bootstrapFloatingControllers(); });
    }
}

// Acts once. m_startupCompleted is set by the constructor on an immediate start, and here on a
// deferred one.
void ZulStudioViewModel::firstFrameShown()
{
    if (m_startupCompleted)
        return;
    m_startupCompleted = true;
    m_scheduler->releaseAsideEvaluations();
    registerGlobalHotkeys();
    // Keeps the panels at least bootstrapDelayMs after construction. With 180 ms elapsed the wait
    // is 70 ms; with 400 ms elapsed it is max(0, -150) = 0, so the panels come up on the next
    // event-loop turn.
    const qint64 remaining = std::max<qint64>(0, bootstrapDelayMs - m_sinceCreated.elapsed());
    QTimer::singleShot(int(remaining), this, [this] { bootstrapFloatingControllers(); });
}

// Pending saves are written before the scheduler shuts down, while the store and everything it
// reads are still alive.
ZulStudioViewModel::~ZulStudioViewModel()
{
    flushPendingSaves();
    m_scheduler->shutDown();
}

// MARK: - Published state

void ZulStudioViewModel::setSelectedNoteID(const std::optional<QUuid> &id)
{
    // Like the other setters here, an unchanged value emits nothing, so bound views are not
    // refreshed for no change.
    if (m_selectedNoteID == id)
        return;
    m_selectedNoteID = id;
    emit selectedNoteIDChanged();
}

// These accessors forward to the screen state. Its change signals reach views through the
// connections made in the constructor.
ZulStudioTab ZulStudioViewModel::selectedTab() const
{
    return m_screen->selectedTab();
}

void ZulStudioViewModel::setSelectedTab(ZulStudioTab tab)
{
    m_screen->setSelectedTab(tab);
}

ZulNoteFilter ZulStudioViewModel::activeFilter() const
{
    return m_screen->activeFilter();
}

void ZulStudioViewModel::setActiveFilter(ZulNoteFilter filter)
{
    m_screen->setActiveFilter(filter);
}

const std::optional<QString> &ZulStudioViewModel::selectedTag() const
{
    return m_screen->selectedTag();
}

void ZulStudioViewModel::setSelectedTag(const std::optional<QString> &tag)
{
    m_screen->setSelectedTag(tag);
}

const QString &ZulStudioViewModel::searchText() const
{
    return m_screen->searchText();
}

void ZulStudioViewModel::setSearchText(const QString &text)
{
    m_screen->setSearchText(text);
}

const std::optional<QString> &ZulStudioViewModel::toastMessage() const
{
    return m_screen->toastMessage();
}

bool ZulStudioViewModel::toastIsError() const
{
    return m_screen->toastIsError();
}

// Passes no action, so a newer toast removes whatever action the previous toast offered.
void ZulStudioViewModel::showToast(const QString &message, bool isError)
{
    m_screen->showToast(message, isError);
}

const QString &ZulStudioViewModel::toastActionTitle() const
{
    return m_screen->toastActionTitle();
}

void ZulStudioViewModel::performToastAction()
{
    m_screen->performToastAction();
}

const QString &ZulStudioViewModel::quickScratchText() const
{
    return m_screen->quickScratchText();
}

// Evaluates the summary right after the text changes, because ZulScreenState leaves that work to
// its owner.
void ZulStudioViewModel::setQuickScratchText(const QString &text)
{
    m_screen->setQuickScratchText(text);
    refreshQuickScratchSummary();
}

const NoteEvaluationSummary &ZulStudioViewModel::quickScratchSummary() const
{
    return m_screen->quickScratchSummary();
}

void ZulStudioViewModel::setIsEdgeDrawerOpen(bool open)
{
    if (m_isEdgeDrawerOpen == open)
        return;
    m_isEdgeDrawerOpen = open;
    emit isEdgeDrawerOpenChanged();
}

void ZulStudioViewModel::setLanguage(VeskLanguage language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit languageChanged();
}

void ZulStudioViewModel::setIsVersionLogsSheetPresented(bool presented)
{
    if (m_isVersionLogsSheetPresented == presented)
        return;
    m_isVersionLogsSheetPresented = presented;
    emit isVersionLogsSheetPresentedChanged();
}

// Connected to footprintMeasured in the constructor. This setter and the two below are private and
// change only from inside the view model.
void ZulStudioViewModel::setStorageFootprintBytes(qint64 bytes)
{
    if (m_storageFootprintBytes == bytes)
        return;
    m_storageFootprintBytes = bytes;
    emit storageFootprintBytesChanged();
}

void ZulStudioViewModel::setIsRefreshingRates(bool refreshing)
{
    if (m_isRefreshingRates == refreshing)
        return;
    m_isRefreshingRates = refreshing;
    emit isRefreshingRatesChanged();
}

void ZulStudioViewModel::setLaunchAtLogin(bool enabled)
{
    if (m_launchAtLogin == enabled)
        return;
    m_launchAtLogin = enabled;
    emit launchAtLoginChanged();
}

// MARK: - Small helpers

QString ZulStudioViewModel::text(const char *en, const char *tr) const
{
    // Chooses between the two given texts by the current language; both C strings are read as
    // UTF-8.
    return veskText(QString::fromUtf8(en), QString::fromUtf8(tr), m_language);
}

QDateTime ZulStudioViewModel::now() const
{
    // Whatever zone the environment's clock uses, every instant leaves here in UTC.
    return m_environment.clock().toUTC();
}

void ZulStudioViewModel::logUnreadableFile(const QString &category, const QString &problem,
                                           const QString &keptCopyPath) const
{
    // An empty keptCopyPath means the file was left in place untouched; otherwise the log names
    // the copy.
    m_logger->log(VeskLogLevel::error, category,
                  keptCopyPath.isEmpty() ? QStringLiteral("File could not be read and was left untouched: ") + problem
                                         : QStringLiteral("File could not be read; a copy was kept as %1: %2")
                                               .arg(keptCopyPath, problem));
}

void ZulStudioViewModel::log(const QString &category, const QString &message) const
{
    m_logger->log(VeskLogLevel::info, category, message);
}

void ZulStudioViewModel::reselectAfterRemoval()
{
    // Nothing changes while nothing is selected, or while the selected note is still in the store
    // (index zero or more). Only a lost selection moves, to the first note in display order or to
    // none.
    if (!m_selectedNoteID || m_store->indexOfNote(*m_selectedNoteID) >= 0)
        return;
    setSelectedNoteID(firstInDisplayOrder());
}

// MARK: - Evaluation

ComputationalNoteEngine ZulStudioViewModel::currentEngine()
{
    return m_scheduler->currentEngine();
}

void ZulStudioViewModel::recomputeAllEvaluations()
{
    // The selected note is passed so the scheduler evaluates it among the notes done at once.
    m_scheduler->recomputeAllEvaluations(m_selectedNoteID);
}

void ZulStudioViewModel::refreshQuickScratchSummary()
{
    // Takes a fresh engine on every call, so the scratch summary reflects the current day,
    // currency and rates.
    m_screen->setQuickScratchSummary(currentEngine().evaluate(m_screen->quickScratchText()));
}

// MARK: - Start-up

void ZulStudioViewModel::registerGlobalHotkeys()
{
    // Without a manager, nothing is registered and no toast is shown.
    if (!m_hotkeyManager)
        return;
    // Each callback holds a QPointer, so a hotkey that fires after the view model is destroyed
    // does nothing.
    const QPointer<ZulStudioViewModel> weakSelf(this);
    QStringList held;
    for (const ZulCommand &command : ZulCommand::all()) {
        const std::optional<VeskHotkeyDescriptor> hotkey = command.hotkey();
        if (!hotkey)
            continue;
        const std::optional<quint32> registered = m_hotkeyManager->registerHotkey(*hotkey, [weakSelf, id = command.id] {
            if (weakSelf)
                weakSelf->performCommand(id);
        });
        // Where grabs can be had at all, a refused one is a chord another
        // program holds: it is not taken over, and the command menu's keys
        // still work inside the application.
        if (!registered && m_hotkeyManager->isAvailable()) {
            m_hotkeysHeldElsewhere.append(command.id);
            held.append(command.keysText());
        }
    }
    // When nothing was refused, there is no warning, no toast and no signal.
    if (held.isEmpty())
        return;
    const QString chords = held.join(QStringLiteral(", "));
    m_logger->log(VeskLogLevel::warn, QStringLiteral("lifecycle"),
                  QStringLiteral("Global shortcut(s) held by another program, left to it: ") + chords);
    // One refused chord selects the singular text and two or more the plural. The chords fill %1,
    // joined by commas.
    const QString message =
        (held.size() == 1
             ? text("Another program already uses %1: here the shortcut works only inside VeskZul.",
                    "%1 kısayolunu başka bir program kullanıyor: kısayol yalnızca VeskZul içinde çalışır.")
             : text("Another program already uses %1: here these shortcuts work only inside VeskZul.",
                    "%1 kısayollarını başka bir program kullanıyor: bu kısayollar yalnızca VeskZul içinde çalışır."))
            .arg(chords);
    // Beside what start-up said already (a file that could not be read).
    const std::optional<QString> &shown = toastMessage();
    // Appended after any start-up toast with a space, so a message about an unreadable file is not
    // replaced.
    showToast(shown ? *shown + u' ' + message : message, true);
    emit hotkeysHeldElsewhereChanged();
}

void ZulStudioViewModel::startAutoTidySchedule()
{
    // The timer is created once. Later calls only restart it with the environment's interval,
    // which QTimer::start reads as milliseconds.
    if (!m_tidyTimer) {
        m_tidyTimer = new QTimer(this);
        connect(m_tidyTimer, &QTimer::timeout, this, &ZulStudioViewModel::runTimedTidy);
    }
    m_tidyTimer->start(int(m_environment.autoTidyInterval.count()));
}

void ZulStudioViewModel::bootstrapFloatingControllers()
{
    // The drawer chrome comes up before any sticky panel.
    syncEdgeDrawerChrome();
    // Loops over a copy of the list, so a panel that changes notes() while opening cannot disturb
    // the iteration.
    const QList<ZulNote> snapshot = notes();
    for (const ZulNote &note : snapshot) {
        // Only notes marked as floating get a panel, and reopenSticky leaves the keyboard with the
        // studio.
        if (note.isFloatingSticky)
            ensureStickyController().reopenSticky(note.id);
    }
}

ZulEdgeDrawerControlling &ZulStudioViewModel::ensureEdgeDrawerController()
{
    // Made on first call from the environment's factory, which fillMissingServices guarantees is
    // set. The controller then lives as long as the view model.
    if (!m_edgeDrawerController)
        m_edgeDrawerController = m_environment.makeEdgeDrawerController(*this);
    return *m_edgeDrawerController;
}

ZulStickyControlling &ZulStudioViewModel::ensureStickyController()
{
    if (!m_stickyController)
        m_stickyController = m_environment.makeStickyController(*this);
    return *m_stickyController;
}

// MARK: - Look-ups

const QList<ZulNote> &ZulStudioViewModel::notes() const
{
    return m_store->notes();
}

const ZulNote *ZulStudioViewModel::findNote(const QUuid &id) const
{
    return m_store->findNote(id);
}

std::optional<ZulNote> ZulStudioViewModel::note(const QUuid &id) const
{
    // Returns a copy, unlike findNote, whose pointer is valid only until notes() next changes.
    const ZulNote *found = m_store->findNote(id);
    if (!found)
        return std::nullopt;
    return *found;
}

const ZulEvaluationMap &ZulStudioViewModel::evaluationsByNoteID() const
{
    return m_scheduler->evaluations();
}

NoteEvaluationSummary ZulStudioViewModel::evaluation(const QUuid &id) const
{
    const ZulEvaluationMap &evaluations = m_scheduler->evaluations();
    const auto found = evaluations.constFind(id);
    // An unknown id, or a note that has no evaluation yet, gives the empty summary.
    return found == evaluations.cend() ? NoteEvaluationSummary::empty() : found->summary();
}

const CompactNoteEvaluation &ZulStudioViewModel::cachedEvaluation(const QUuid &id) const
{
    return m_scheduler->cachedEvaluation(id);
}

NoteEvaluationSummary ZulStudioViewModel::selectedNoteEvaluation() const
{
    // No selection gives the empty summary.
    if (!m_selectedNoteID)
        return NoteEvaluationSummary::empty();
    return evaluation(*m_selectedNoteID);
}

int ZulStudioViewModel::activeStickyCount() const
{
    const QList<ZulNote> &all = notes();
    // Counts notes flagged as floating stickies, whether or not their panels have been created
    // yet.
    return int(std::count_if(all.cbegin(), all.cend(),
                             [](const ZulNote &note) { return note.isFloatingSticky; }));
}
