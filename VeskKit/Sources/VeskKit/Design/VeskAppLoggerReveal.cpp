#include "VeskKit/Design/VeskAppLoggerReveal.h"

#include "UserFolders.h"
#include "VeskKit/Utilities/VeskAppLogger.h"

void revealInFinder(const VeskAppLogger &logger, const std::shared_ptr<VeskUrlOpener> &opener)
{
    // Made as the logger makes it: the user's alone.
    UserFolders::makeFolders(logger.logDirectoryURL());
    if (opener)
        opener->openUrl(QUrl::fromLocalFile(logger.logDirectoryURL()));
}
