/*
 * Finds the user's home and XDG base folders, makes folders private to the user, and keeps folders
 * whose byte names don't survive Qt's decoding reachable. home() tries HOME, then the password
 * database, then Qt's own guess, and the base folders build on it unless their variable holds an
 * absolute path. Every path goes through reachablePath(), which opens an undecodable folder once
 * and hands out its /proc descriptor path. That descriptor, and the cache that maps the raw bytes
 * to it, last for the whole run behind a mutex.
 */
#include "UserFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The account's home from the password database, or empty.
QByteArray accountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit, so 16384 bytes is the starting size then.
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    struct passwd entry {};
    struct passwd *found = nullptr;
    int error = 0;
    // ERANGE means the buffer is too small, so it doubles (16384, 32768, ...) while it is below 1
    // MiB; if it is still too small there, the loop ends with error still ERANGE and the result is
    // empty.
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (std::size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_dir)
        return {};
    return QByteArray(found->pw_dir);
}

// Each missing folder of `path` made, private to the user.
int makePrivateFolders(const QByteArray &path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    int error = ENOTDIR;
    // The search starts at index 1 so the leading slash gives no empty prefix: for "/a/b" the
    // prefixes are "/a", then "/a/b", after which slash is -1 and the loop ends.
    for (qsizetype slash = path.indexOf('/', 1); ; slash = path.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? path : path.left(slash);
        // A folder already there is not an error; otherwise only the last failing errno is kept.
        if (!prefix.isEmpty() && ::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
            error = errno;
        if (slash < 0)
            break;
    }
    // Success rests on the whole path ending as a folder, so a failed mkdir on an earlier prefix
    // is reported only when the full path is still missing.
    if (::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return 0;
    return error;
}

QString baseFolder(const char *variable, const char *belowHome)
{
    const QByteArray value = qgetenv(variable);
    // The XDG rules ignore a relative path here.
    if (value.startsWith('/'))
        return UserFolders::reachablePath(value, true);
    return UserFolders::home() + QLatin1Char('/') + QLatin1StringView(belowHome);
}

} // namespace

namespace UserFolders {

QString home()
{
    QByteArray path = qgetenv("HOME");
    if (path.isEmpty())
        path = accountHome();
    if (path.isEmpty())
        return QDir::homePath();
    return reachablePath(path, false);
}

QString dataHome()
{
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

QString configHome()
{
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

QString cacheHome()
{
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

int makeFolders(const QString &path)
{
    return makePrivateFolders(QFile::encodeName(path));
}

QString reachablePath(const QByteArray &bytes, bool create)
{
    const QString decoded = QFile::decodeName(bytes);
    // Bytes that decode and encode back unchanged are a name Qt can use as it is, so no descriptor
    // is needed.
    if (QFile::encodeName(decoded) == bytes)
        return decoded;

    static std::mutex lock;
    static QHash<QByteArray, QString> opened;
    const std::lock_guard guard(lock);
    // A cached entry means the folder is already open, so each byte path is opened at most once.
    if (const auto it = opened.constFind(bytes); it != opened.cend())
        return *it;
    if (create)
        makePrivateFolders(bytes);
    // Kept open for the whole run: the path below names it.
    const int fd = ::open(bytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return decoded;
    const QString path = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd);
    struct stat viaProc {}, direct {};
    // Using the /proc path is only kept when it reaches the same inode on the same device as the
    // descriptor; otherwise /proc is missing or shows something else, and the decoded path is
    // used.
    if (::stat(QFile::encodeName(path).constData(), &viaProc) != 0 || ::fstat(fd, &direct) != 0
        || viaProc.st_ino != direct.st_ino || viaProc.st_dev != direct.st_dev) {
        ::close(fd);
        return decoded;
    }
    opened.insert(bytes, path);
    return path;
}

} // namespace UserFolders
