/*
 * Turns an errno from a file operation into a short message in the requested language. A fixed
 * table holds English and Turkish words for common file errors. Any other code becomes "System
 * error" followed by its symbolic name, or by its number when the C library knows no such error.
 */
#include "VeskKit/Localization/VeskSystemErrorText.h"

#include "VeskKit/Localization/VeskText.h"

#include <cerrno>
#include <cstring>

namespace {

// One table row: an errno value and its wording in each language, as UTF-8 literals.
struct ErrorWords
{
    int error;
    const char *en;
    const char *tr;
};

// The errors a file is written and read with; others are rare enough to
// go by their symbol.
constexpr ErrorWords kWords[] = {
    {ENOENT, "No such file or folder", "Böyle bir dosya ya da klasör yok"},
    {EACCES, "Permission denied", "Erişim izni yok"},
    {EPERM, "Operation not permitted", "İşleme izin verilmiyor"},
    {ENOSPC, "No space left on the disk", "Diskte yer kalmadı"},
    {EDQUOT, "Disk quota exceeded", "Disk kotası aşıldı"},
    {EROFS, "The disk is read-only", "Disk salt okunur"},
    {EEXIST, "The file already exists", "Dosya zaten var"},
    {EISDIR, "It is a folder", "Bu bir klasör"},
    {ENOTDIR, "A part of the path is not a folder", "Yolun bir parçası klasör değil"},
    {ENAMETOOLONG, "The file name is too long", "Dosya adı çok uzun"},
    {EFBIG, "The file is too large", "Dosya çok büyük"},
    {EIO, "Input/output error", "Giriş/çıkış hatası"},
    {ELOOP, "Too many levels of symbolic links", "Çok fazla iç içe sembolik bağ var"},
    {EMFILE, "Too many open files", "Çok fazla açık dosya var"},
    {ENFILE, "Too many open files in the system", "Sistemde çok fazla açık dosya var"},
    {EBUSY, "The device or resource is busy", "Aygıt ya da kaynak meşgul"},
    {ETXTBSY, "The file is in use", "Dosya kullanımda"},
    {EXDEV, "The file cannot be moved to another disk", "Dosya başka bir diske taşınamaz"},
    {EINVAL, "Invalid name or argument", "Geçersiz ad ya da değer"},
    {ENXIO, "No such device or address", "Böyle bir aygıt ya da adres yok"},
    {ENODEV, "No such device", "Böyle bir aygıt yok"},
    {EAGAIN, "The resource is temporarily unavailable", "Kaynak geçici olarak kullanılamıyor"},
    {EINTR, "The operation was interrupted", "İşlem kesildi"},
    {ENOMEM, "Not enough memory", "Yeterli bellek yok"},
};

} // namespace

QString veskSystemErrorText(int error, VeskLanguage language)
{
    // A linear scan over a small table; the first row with a matching code wins.
    for (const ErrorWords &words : kWords) {
        if (words.error == error)
            return veskText(QString::fromUtf8(words.en), QString::fromUtf8(words.tr), language);
    }
    // The symbol is asked for only when strerrordesc_np knows the code. An unknown code such as
    // 99999 has no description, so the message becomes "System error 99999".
    const char *symbol = ::strerrordesc_np(error) ? ::strerrorname_np(error) : nullptr;
    const QString name = symbol ? QString::fromLatin1(symbol) : QString::number(error);
    // The placeholder is filled after the language is chosen, so both wordings carry the same
    // name.
    return veskText(QStringLiteral("System error %1"), QStringLiteral("Sistem hatası %1"), language).arg(name);
}
