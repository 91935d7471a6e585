#include "VeskKit/Cloud/VeskUrlOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace {

// xdg-open gives up at once when nothing can open an address; on a desktop
// without a helper of its own it runs the browser and waits for it, and
// what that browser ends with much later says nothing about the opening.
constexpr qint64 kGivingUpMs = 10000;

VeskUrlOpener::FailureReporter &failureReporter()
{
    static VeskUrlOpener::FailureReporter reporter;
    return reporter;
}

void reportFailure(const QUrl &url)
{
    if (const VeskUrlOpener::FailureReporter &reporter = failureReporter())
        reporter(url);
}

class DesktopUrlOpener final : public VeskUrlOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) {
            if (QDesktopServices::openUrl(url))
                return true;
            reportFailure(url);
            return false;
        }
        // Run as a child, not detached, for its exit status: 0 once the
        // address went to a program that opens it.
        auto *process = new QProcess(QCoreApplication::instance());
        process->setProgram(opener);
        process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(process, &QProcess::finished, process,
                         [process, url, started](int exitCode, QProcess::ExitStatus status) {
                             if ((status != QProcess::NormalExit || exitCode != 0) && started->elapsed() < kGivingUpMs)
                                 reportFailure(url);
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            reportFailure(url);
            process->deleteLater();
        });
        process->start();
        return true;
    }
};

} // namespace

std::shared_ptr<VeskUrlOpener> VeskUrlOpener::desktop()
{
    static const std::shared_ptr<VeskUrlOpener> opener = std::make_shared<DesktopUrlOpener>();
    return opener;
}

void VeskUrlOpener::setDesktopFailureReporter(FailureReporter reporter)
{
    failureReporter() = std::move(reporter);
}
