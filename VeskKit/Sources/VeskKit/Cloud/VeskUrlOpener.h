#pragma once

#include <QUrl>

#include <functional>
#include <memory>

// Hands an address to the desktop: a web page to the default browser, a
// folder to the file manager. Views take one so that a test can see what
// would have been opened without starting anything.
class VeskUrlOpener
{
public:
    virtual ~VeskUrlOpener() = default;

    // Whether the desktop accepted the address; callers may ignore it.
    virtual bool openUrl(const QUrl &url) = 0;

    // The real desktop, shared and never destroyed: xdg-open where it is
    // installed, else what Qt finds ($BROWSER, a browser it knows of).
    static std::shared_ptr<VeskUrlOpener> desktop();

    // Told, on the thread of the event loop, of an address nothing on the
    // desktop could open (no opener, no browser or file manager behind it),
    // which may be known only once xdg-open has given up. Without one only
    // the opener's own error output says so.
    using FailureReporter = std::function<void(const QUrl &url)>;
    static void setDesktopFailureReporter(FailureReporter reporter);
};
