/*
 * Copies or exports one note together with its evaluated results. Both paths look the note up by
 * id and stop silently if it is unknown, then have ZulExportService render the content with the
 * note's evaluation summary. Copying goes through copyToClipboard. Export asks the user for a
 * location, writes the file and reports the outcome through the log and a toast.
 */
#include "ViewModels/ZulStudioViewModel.h"

#include "Services/ZulExportService.h"
#include "VeskKit/Localization/VeskSystemErrorText.h"
#include "VeskKit/Utilities/VeskAppLogger.h"
#include "ViewModels/ZulSaveFileChooser.h"

#include <QFileInfo>

void ZulStudioViewModel::copyNoteWithResults(const QUuid &id)
{
    // An unknown id ends the copy silently, with no toast.
    const std::optional<ZulNote> found = note(id);
    if (!found)
        return;
    const NoteEvaluationSummary summary = evaluation(id);
    const QString rendered = ZulExportService::renderWithInlineResults(found->content, summary);
    copyToClipboard(rendered, text("Note with live results", "Sonuçlu not"));
    log(QStringLiteral("export"),
        QStringLiteral("Copied evaluated note to clipboard (evaluatedLines=%1)").arg(summary.lines.size()));
}

void ZulStudioViewModel::exportNoteToDisk(const QUuid &id, ZulExportFormat format)
{
    const std::optional<ZulNote> found = note(id);
    if (!found)
        return;
    const QString content = ZulExportService::exportNote(*found, evaluation(id), format, true);
    const std::optional<QString> location = m_environment.saveFileChooser->chooseSaveLocation(
        ZulExportService::proposedFileName(*found, format), format, m_language);
    // A cancelled chooser (no value) or an empty path ends the export silently.
    if (!location || location->isEmpty())
        return;

    const QString extension = fileExtension(format);
    // systemError starts at 0 and is handed to writeExport; the toast turns it into localized
    // text, while the log gets the service's own error message.
    int systemError = 0;
    const ZulResult<qsizetype> written = ZulExportService::writeExport(*location, content, &systemError);
    if (!written) {
        m_logger->log(VeskLogLevel::error, QStringLiteral("export"),
                      QStringLiteral("Note export failed (format=%1): %2").arg(extension, written.error()));
        showToast(text("Export failed: ", "Dışa aktarma hatası: ") + veskSystemErrorText(systemError, m_language),
                  true);
        return;
    }
    log(QStringLiteral("export"),
        QStringLiteral("Exported note to disk (format=%1, bytes=%2)").arg(extension).arg(written.value()));
    // Only the file name is shown, not the full chosen path.
    showToast(text("Exported ", "Dışa aktarıldı: ") + QFileInfo(*location).fileName(), false);
}
