#pragma once

#include "VeskKit/Localization/VeskLanguage.h"

#include <QDialog>
#include <QUrl>

// Says that nothing on the desktop could open an address (a web page, the
// log folder) and shows it, ready to copy, so the user can open it another
// way. Not modal: it waits beside whatever the user turns to.
class ZulOpenFailureNotice : public QDialog {
    Q_OBJECT
public:
    // Deleted once closed.
    ZulOpenFailureNotice(const QUrl &url, VeskLanguage language, QWidget *parent = nullptr);

    // The address as shown: a folder's path, a page's full address.
    static QString shownAddress(const QUrl &url);
};
