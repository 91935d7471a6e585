/*
 * Desktop versions of the studio's services: clipboard writes, the export save dialog, asking for
 * and raising the studio window, and fetching live currency rates. Each wraps one Qt or VeskKit
 * facility. Only the save chooser keeps state across starts, the last export folder in the
 * settings file, and only the rates fetcher holds a resource, its own network manager.
 */
#include "ViewModels/ZulDesktopStudioServices.h"

#include "Engine/ConversionCatalog.h"
#include "VeskKit/Design/VeskAppActivationDelegate.h"
#include "VeskKit/Localization/VeskText.h"
#include "VeskKit/Localization/VeskUserDefaults.h"
#include "VeskKit/System/VeskReopenStudioWindowNotifier.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>

namespace {

// In the application's settings file, beside the studio window's place.
const QString kLastExportFolderKey = QStringLiteral("export/lastFolder");

} // namespace

void ZulSystemClipboard::setText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // With no clipboard the text is dropped and nothing is reported; only the Clipboard mode is
    // written, not the selection.
    if (!clipboard)
        return;
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
}

std::optional<QString> ZulFileDialogSaveChooser::chooseSaveLocation(const QString &proposedFileName,
                                                                    ZulExportFormat format, VeskLanguage language)
{
    QString filter;
    // A format outside these three cases leaves the filter empty.
    switch (format) {
    case ZulExportFormat::markdownWithResults:
        filter = veskText(QStringLiteral("Markdown (*.md)"), QStringLiteral("Markdown belgesi (*.md)"), language);
        break;
    case ZulExportFormat::plainText:
        filter = veskText(QStringLiteral("Plain text (*.txt)"), QStringLiteral("Düz metin (*.txt)"), language);
        break;
    case ZulExportFormat::csv:
        filter = veskText(QStringLiteral("Comma-separated values (*.csv)"),
                          QStringLiteral("Virgülle ayrılmış değerler (*.csv)"), language);
        break;
    }
    // The folder of the last export, across starts, while it is still there.
    const QString lastFolder = VeskUserDefaults::string(kLastExportFolderKey).value_or(QString());
    // The saved folder is used only when it is set and still a directory; otherwise the home
    // folder. The proposed name is joined to it, so the dialog opens with that name filled in.
    const QDir folder = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? QDir(lastFolder) : QDir::home();
    QFileDialog dialog(nullptr, QString(), folder.filePath(proposedFileName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the format's own.
    dialog.setDefaultSuffix(fileExtension(format));
    // Cancelling, or accepting with nothing selected, gives nullopt and leaves the remembered
    // folder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    // The folder of the chosen file is remembered, wherever the user navigated to pick it.
    VeskUserDefaults::setString(kLastExportFolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}

void ZulDesktopWindowActivation::postReopenStudioWindow()
{
    // Observers connected through observeReopenStudioWindow receive this post queued.
    VeskReopenStudioWindowNotifier::post();
}

// The returned connection lets the caller disconnect; the handler runs in the receiver's thread
// and ends with it.
QMetaObject::Connection ZulDesktopWindowActivation::observeReopenStudioWindow(QObject *receiver,
                                                                             std::function<void()> handler)
{
    // Queued: the observer acts after the poster has finished its own step.
    return QObject::connect(VeskReopenStudioWindowNotifier::shared(),
                            &VeskReopenStudioWindowNotifier::veskReopenStudioWindow, receiver, std::move(handler),
                            Qt::QueuedConnection);
}

void ZulDesktopWindowActivation::bringStudioWindowToFront()
{
    VeskAppActivationDelegate::bringStudioWindowToFront();
}

// Each fetcher owns its own network manager, destroyed with it.
ZulNetworkRatesFetcher::ZulNetworkRatesFetcher() : m_session(std::make_unique<QNetworkAccessManager>()) {}

ZulNetworkRatesFetcher::~ZulNetworkRatesFetcher() = default;

void ZulNetworkRatesFetcher::fetchLiveRates(QObject *receiver, Handler handler)
{
    // A failed result reaches the handler as nullopt, so it sees either a table or nothing, and
    // the error itself is dropped.
    ConversionCatalog::fetchLiveRates(*m_session, receiver,
                                      [handler = std::move(handler)](ZulResult<CurrencyRateTable> result) {
                                          if (result.ok())
                                              handler(result.value());
                                          else
                                              handler(std::nullopt);
                                      });
}
