/*
 * These ZulStudioViewModel methods carry out user commands: opening or raising the studio window,
 * toggling the edge drawer, making a floating sticky, copying to the clipboard, refreshing live
 * currency rates and choosing the menu bar badge. performCommand is the one switch that sends a
 * ZulCommandID to these methods, or to signals for listeners. Window opening uses the bound opener
 * callback when there is one, and otherwise goes through the window activation service. The rate
 * refresh runs asynchronously; m_isRefreshingRates keeps a second refresh from starting until the
 * callback clears it.
 */
#include "ViewModels/ZulStudioViewModel.h"

#include "Engine/ZulNumberFormatter.h"
#include "VeskKit/Utilities/VeskAppLogger.h"
#include "ViewModels/ZulClipboard.h"
#include "ViewModels/ZulCommand.h"
#include "ViewModels/ZulEdgeDrawerControlling.h"
#include "ViewModels/ZulEvaluationScheduler.h"
#include "ViewModels/ZulLiveRatesFetching.h"
#include "ViewModels/ZulStickyControlling.h"
#include "ViewModels/ZulStudioWindowActivation.h"

#include <QPointer>

// The opener can be replaced any number of times, but the reopen observer is registered only once;
// its lambda reads m_studioWindowOpener when it fires, so it always calls the latest opener.
void ZulStudioViewModel::bindStudioWindowOpener(StudioWindowOpener opener)
{
    m_studioWindowOpener = std::move(opener);
    if (m_observingReopenRequests)
        return;
    m_observingReopenRequests = true;
    m_environment.windowActivation->observeReopenStudioWindow(this, [this] {
        if (m_studioWindowOpener)
            m_studioWindowOpener();
    });
}

void ZulStudioViewModel::openStudioWindowForNote(const QUuid &id)
{
    // Selection and tab are set before the window opens, so it shows this note in the workspace.
    setSelectedNoteID(id);
    setSelectedTab(ZulStudioTab::workspace);
    if (m_studioWindowOpener) {
        m_studioWindowOpener();
        return;
    }
    // Without an opener, a reopen request is posted and the app is activated and its studio window
    // raised directly.
    m_environment.windowActivation->postReopenStudioWindow();
    m_environment.windowActivation->activateIgnoringOtherApps();
    m_environment.windowActivation->bringStudioWindowToFront();
}

void ZulStudioViewModel::toggleEdgeDrawer()
{
    ZulEdgeDrawerControlling &drawer = ensureEdgeDrawerController();
    // Toggling turns the drawer feature on in the config if it was off, so the command works even
    // while the drawer is disabled.
    if (!m_config.edgeDrawerEnabled)
        updateConfig([](ZulConfig &config) { config.edgeDrawerEnabled = true; });
    if (drawer.isDrawerOpen())
        drawer.closeDrawer();
    else
        drawer.openDrawer();
    // The open flag is read back from the controller after the call rather than assumed from the
    // toggle.
    setIsEdgeDrawerOpen(drawer.isDrawerOpen());
}

void ZulStudioViewModel::syncEdgeDrawerChrome()
{
    // When enabled, the controller is created if needed and placed on the configured side; when
    // disabled, it is never created just to be hidden.
    if (m_config.edgeDrawerEnabled) {
        ensureEdgeDrawerController().syncEdgePlacement(m_config.edgeSide);
        return;
    }
    if (m_edgeDrawerController)
        m_edgeDrawerController->hideAll();
    setIsEdgeDrawerOpen(false);
}

void ZulStudioViewModel::createAndFloatStickyNote()
{
    const auto &tints = ZulNoteTintAllCases();
    // The tint cycles with the note count: with 7 notes and, say, 5 tints, the index is 7 % 5 = 2.
    const ZulNoteTint tint = tints.at(std::size_t(notes().size()) % tints.size());
    // Passing true as the last argument makes createNote show the note as a floating sticky.
    const ZulNote created = createNote(text("Sticky Note", "Yapışkan Not"), QString(), tint, false, true);
    showToast(text("Floating sticky created: ", "Yüzen yapışkan oluşturuldu: ") + created.displayTitle(), false);
}

void ZulStudioViewModel::copyToClipboard(const QString &copied, const std::optional<QString> &label)
{
    m_environment.clipboard->setText(copied);
    // A given label is shown in the toast instead of the copied text; without one, the whole
    // copied text is shown.
    showToast(text("Copied: ", "Kopyalandı: ") + label.value_or(copied), false);
}

void ZulStudioViewModel::refreshLiveCurrencyRates()
{
    // A refresh already running makes this call do nothing.
    if (m_isRefreshingRates)
        return;
    setIsRefreshingRates(true);
    log(QStringLiteral("rates"), QStringLiteral("Refreshing live ECB/Frankfurter FX rates"));
    m_environment.liveRatesFetcher->fetchLiveRates(this, [this](std::optional<CurrencyRateTable> table) {
        // The flag is cleared before the result is checked, so a failed fetch also allows a retry.
        setIsRefreshingRates(false);
        if (!table) {
            m_logger->log(VeskLogLevel::warn, QStringLiteral("rates"),
                          QStringLiteral("Live FX rate refresh unavailable; continuing with built-in/cached rates"));
            showToast(text("Offline mode — using built-in FX rates.",
                           "Çevrimdışı mod — yerleşik döviz kurları kullanılıyor."),
                      true);
            return;
        }
        // On success, the new table replaces m_rates and is cached to storage; a failed save is
        // only logged, and the fetched rates stay in use.
        m_rates = *table;
        emit ratesChanged();
        const ZulResult<ZulSavedFile> saved = m_storage.saveCachedRates(m_rates);
        if (!saved.ok()) {
            m_logger->log(VeskLogLevel::warn, QStringLiteral("rates"),
                          QStringLiteral("Saving fetched rates failed: ") + saved.error());
        }
        setStorageFootprintBytes(m_storage.totalStorageBytes());
        // The engine cache is cleared before every evaluation is recomputed, so results are worked
        // out again against the new table.
        m_scheduler->clearEngineCache();
        recomputeAllEvaluations();
        refreshQuickScratchSummary();
        log(QStringLiteral("rates"),
            QStringLiteral("Updated live FX rates (%1 currencies)").arg(m_rates.ratesPerUSD.size()));
        showToast(text("Live ECB/Frankfurter FX rates updated.", "Canlı ECB/Frankfurter döviz kurları güncellendi."),
                  false);
    });
}

void ZulStudioViewModel::performCommand(ZulCommandID command)
{
    switch (command) {
    case ZulCommandID::newNote:
        createNote();
        break;
    case ZulCommandID::toggleEdgeDrawer:
        toggleEdgeDrawer();
        break;
    case ZulCommandID::newFloatingSticky:
        createAndFloatStickyNote();
        break;
    case ZulCommandID::copyActiveNote:
        // Copy and export act only when a note is selected; otherwise the command does nothing.
        if (m_selectedNoteID)
            copyNoteWithResults(*m_selectedNoteID);
        break;
    case ZulCommandID::exportActiveNote:
        if (m_selectedNoteID)
            exportNoteToDisk(*m_selectedNoteID, ZulExportFormat::markdownWithResults);
        break;
    case ZulCommandID::refreshLiveCurrencyRates:
        refreshLiveCurrencyRates();
        break;
    case ZulCommandID::openScratchCalculator:
        // The scratch calculator and the line-result request are left to whatever listens to these
        // signals.
        emit scratchCalculatorRequested();
        break;
    case ZulCommandID::speakLineResult:
        emit lineResultRequested();
        break;
    }
}

QString ZulStudioViewModel::menuBarBadgeText() const
{
    // The badge shows the selected note's numeric total when its cached evaluation has one; with
    // no selection or no total, it shows the number of notes.
    const std::optional<double> total =
        m_selectedNoteID ? cachedEvaluation(*m_selectedNoteID).totalNumericSum : std::nullopt;
    if (total)
        return ZulNumberFormatter::format(*total, 0);
    return QString::number(notes().size());
}
