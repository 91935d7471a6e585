/*
 * Builds the notice shown when no desktop program could open an address: a message picked by
 * whether the address is a local file, the address in a read-only field, and Copy and OK buttons.
 * The constructor lays these out in one column, and shownAddress supplies the field's text.
 */
#include "App/ZulOpenFailureNotice.h"

#include "VeskKit/Localization/VeskText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ZulOpenFailureNotice::ZulOpenFailureNotice(const QUrl &url, VeskLanguage language, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("openFailureNotice"));
    // The dialog frees itself once closed, so whoever creates it with new need keep no pointer and
    // delete nothing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("VeskZul"));
    // The language is fixed at construction, so an open notice keeps its texts through a later
    // language change.
    const auto text = [language](const char *en, const char *tr) {
        return veskText(QString::fromUtf8(en), QString::fromUtf8(tr), language);
    };
    auto *column = new QVBoxLayout(this);
    auto *message = new QLabel(
        url.isLocalFile()
            ? text("No file manager could open the folder. It is here:",
                   "Klasörü açabilecek bir dosya yöneticisi bulunamadı. Klasörün yeri:")
            : text("No web browser could open the page. Open this address in a browser yourself:",
                   "Sayfayı açabilecek bir web tarayıcısı bulunamadı. Bu adresi bir tarayıcıda kendiniz açın:"));
    message->setObjectName(QStringLiteral("openFailureMessage"));
    message->setWordWrap(true);
    column->addWidget(message);
    // Whole and selectable, however long.
    auto *address = new QLineEdit(shownAddress(url));
    address->setObjectName(QStringLiteral("openFailureAddress"));
    address->setReadOnly(true);
    // A long address then shows from its start rather than scrolled to its end.
    address->setCursorPosition(0);
    address->setMinimumWidth(420);
    message->setBuddy(address);
    column->addWidget(address);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *copy = new QPushButton(text("Copy", "Kopyala"));
    copy->setObjectName(QStringLiteral("openFailureCopy"));
    // The field belongs to the dialog, so the captured pointer lives as long as the button; the
    // whole address is copied, not just a selection.
    connect(copy, &QPushButton::clicked, this, [address] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(address->text());
    });
    buttons->addWidget(copy);
    auto *close = new QPushButton(text("OK", "Tamam"));
    // Enter presses OK, which accepts and so closes and deletes the notice.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    column->addLayout(buttons);
}

QString ZulOpenFailureNotice::shownAddress(const QUrl &url)
{
    // A file URL shows as a plain path; any other URL shows fully encoded, so the copied text is
    // an exact address.
    return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}
