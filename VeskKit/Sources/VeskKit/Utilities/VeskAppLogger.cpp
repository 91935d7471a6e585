#include "VeskKit/Utilities/VeskAppLogger.h"

#include "SharedFile.h"
#include "SystemLog.h"
#include "UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr quint64 kMinimumFileBytes = 4096;
constexpr quint64 kSharedMaxFileBytes = 2 * 1024 * 1024;
constexpr int kSharedMaxRotatedFiles = 5;
// A log that could not rotate may outgrow its limit; one far beyond it is
// not read back whole.
constexpr qint64 kLargestReadBytes = qint64(1) << 30;

fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

struct RedactionRule {
    QRegularExpression pattern;
    QString replacement;
};

RedactionRule makeRule(const QString& pattern, const char* replacement)
{
    // Unicode properties make \b and \s judge letters and blanks beyond ASCII.
    RedactionRule rule{QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption),
                       QString::fromUtf8(replacement)};
    rule.pattern.optimize();
    return rule;
}

const std::vector<RedactionRule>& redactionRules()
{
    // The names whose value is a secret, as in key=value, key: value or a
    // JSON member.
    static const QString keys = QStringLiteral(R"((?:api[_-]?key|token|secret|password|passwd|pwd))");
    // No value reaches past its line: after an empty "secret=" the next
    // line's "api_key: ..." would be taken for its value, key word and all,
    // and the key's own value would get through. So only blanks (\h) stand
    // between a word, its sign and its value, and a quoted value ends with
    // its line (\v: any line break, U+2028 included).
    static const std::vector<RedactionRule> rules = {
        // The whole token: base64 and base64url characters, padding, and the
        // dots between a JWT's parts.
        makeRule(QStringLiteral(R"((?i)(bearer\h+)[A-Za-z0-9._~+/=\-]{8,})"), R"(\1[REDACTED])"),
        makeRule(QStringLiteral(R"((?i)(authorization["']?\h*[=:]\h*["']?basic\h+)[A-Za-z0-9._~+/=\-]+)"),
                 R"(\1[REDACTED])"),
        // The password of scheme://user:password@host, up to the last "@"
        // before the host, as an unescaped "@" may stand inside it.
        makeRule(QStringLiteral(R"((://[^\s/?#@:]*:)[^\s/?#]+(@))"), R"(\1[REDACTED]\2)"),
        makeRule(QStringLiteral(R"(\b(sk-[A-Za-z0-9_\-]{10,})\b)"), "[REDACTED_KEY]"),
        makeRule(QStringLiteral(R"(\b(AIza[0-9A-Za-z\-_]{16,})\b)"), "[REDACTED_KEY]"),
        makeRule(QStringLiteral("(?i)(") + keys + QStringLiteral(R"(\h*[=:]\h*)[^\s,;\"']+)"), R"(\1[REDACTED])"),
        // The rule above stops at a quote mark, so password="..." and
        // "token": "..." would keep their values; a quoted value goes as a whole
        // (escaped quotes included, an unclosed quote up to the line's end).
        makeRule(QStringLiteral("(?i)(") + keys + QStringLiteral(R"(["']?\h*[=:]\h*")(?:[^"\\\v]|\\[^\v])+("?))"),
                 R"(\1[REDACTED]\2)"),
        makeRule(QStringLiteral("(?i)(") + keys + QStringLiteral(R"(["']?\h*[=:]\h*')[^'\v]+('?))"),
                 R"(\1[REDACTED]\2)"),
    };
    return rules;
}

// The regular expression engine refuses a text that is not well-formed
// UTF-16, and every rule would then match nothing: one lone surrogate would
// let every secret after it through. So the rules look at a copy in which
// each lone surrogate stands as U+FFFD, one unit for one so that offsets
// agree, while what they keep is taken from the text itself.
QString wellFormed(const QString& text)
{
    QString copy = text;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            copy[i] = QChar::ReplacementCharacter;
    }
    return copy;
}

// Every match of the rule replaced by its template, where "\N" stands for
// the text of group N.
QString replaceMatches(const RedactionRule& rule, const QString& text)
{
    const QString subject = wellFormed(text);
    QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(subject);
    if (!matches.hasNext())
        return text;
    const QStringView source(text);
    QString result;
    qsizetype kept = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += source.sliced(kept, match.capturedStart() - kept);
        const QString& pattern = rule.replacement;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (pattern.at(i) == u'\\' && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
                const int group = pattern.at(++i).digitValue();
                if (match.capturedStart(group) >= 0)
                    result += source.sliced(match.capturedStart(group), match.capturedLength(group));
            } else {
                result += pattern.at(i);
            }
        }
        kept = match.capturedEnd();
    }
    result += source.sliced(kept);
    return result;
}

SystemLog::Type systemLogType(VeskLogLevel level)
{
    switch (level) {
    case VeskLogLevel::debug: return SystemLog::Type::Debug;
    case VeskLogLevel::info: return SystemLog::Type::Info;
    case VeskLogLevel::warn:
    case VeskLogLevel::error: return SystemLog::Type::Error;
    }
    return SystemLog::Type::Info;
}

QString defaultLogDirectory(const QString& appName)
{
    return UserFolders::dataHome() + QStringLiteral("/Quarnell/") + appName + QStringLiteral("/logs");
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::system_category().message(error));
}

void reportWriteFailure(const QString& appName, const QString& description) noexcept
{
    try {
        const QByteArray line =
            (QStringLiteral("[VeskAppLogger:") + appName + QStringLiteral("] write failed: ") + description + u'\n')
                .toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    } catch (...) {
        std::fputs("[VeskAppLogger] write failed\n", stderr);
    }
}

struct Registry {
    std::mutex lock;
    std::map<QString, std::shared_ptr<VeskAppLogger>> loggers;
};

Registry& registry()
{
    // Never destroyed: a logger stays usable by code that runs during exit.
    static Registry* instance = new Registry;
    return *instance;
}

} // namespace

VeskAppLogger::VeskAppLogger(const QString& appName, const std::optional<QString>& directory, quint64 maxFileBytes,
                             int maxRotatedFiles, VersionProvider versionProvider)
    : m_appName(appName)
    , m_logDirectoryURL(directory ? *directory : defaultLogDirectory(appName))
    , m_maxFileBytes(maxFileBytes < kMinimumFileBytes ? kMinimumFileBytes : maxFileBytes)
    , m_maxRotatedFiles(maxRotatedFiles < 1 ? 1 : maxRotatedFiles)
    , m_versionProvider(std::move(versionProvider))
{
    const QString stem = appName.toLower().replace(u' ', u'-');
    m_currentLogFileURL = m_logDirectoryURL + (m_logDirectoryURL.endsWith(u'/') ? QString() : QStringLiteral("/"))
        + stem + QStringLiteral(".log");
    m_systemLogSubsystem = QStringLiteral("com.quarnell.") + stem;
}

std::shared_ptr<VeskAppLogger> VeskAppLogger::shared(const QString& appName, VersionProvider versionProvider)
{
    Registry& reg = registry();
    std::lock_guard guard(reg.lock);
    auto found = reg.loggers.find(appName);
    if (found != reg.loggers.end())
        return found->second;
    if (!versionProvider)
        versionProvider = [] { return VeskAppVersion::current(VeskBundle::main(), QStringLiteral("1.0.0"), QStringLiteral("100")); };
    auto logger = std::make_shared<VeskAppLogger>(appName, std::nullopt, kSharedMaxFileBytes, kSharedMaxRotatedFiles,
                                                  std::move(versionProvider));
    reg.loggers.emplace(appName, logger);
    return logger;
}

void VeskAppLogger::log(VeskLogLevel level, const QString& category, const QString& message) noexcept
{
    try {
        const VeskAppVersion version = m_versionProvider ? m_versionProvider() : VeskAppVersion::current();
        const QString redacted = redactSecrets(message);
        const VeskLogEntry entry{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                 QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
                                 level,
                                 category,
                                 redacted,
                                 version.shortVersion,
                                 version.buildNumber};

        const SystemLog::Type type = systemLogType(level);
        if (SystemLog::isEnabled(type)) {
            SystemLog::write({m_systemLogSubsystem, QStringLiteral("runtime"), type,
                              u'[' + category + QStringLiteral("] ") + redacted});
        }

        std::lock_guard guard(m_lock);
        // What the application logs says what the user does: it is theirs alone.
        if (const int error = UserFolders::makeFolders(m_logDirectoryURL); error != 0) {
            reportWriteFailure(m_appName, QStringLiteral("could not create the folder %1: %2")
                                              .arg(m_logDirectoryURL, errorText(error)));
            return;
        }
        rotateIfNeededLocked();
        QString failure;
        if (!appendLocked(entry.toJsonLine() + '\n', failure))
            reportWriteFailure(m_appName, failure);
    } catch (const std::exception& e) {
        reportWriteFailure(m_appName, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportWriteFailure(m_appName, QStringLiteral("unknown error"));
    }
}

void VeskAppLogger::debug(const QString& message, const QString& category) noexcept
{
    log(VeskLogLevel::debug, category, message);
}

void VeskAppLogger::info(const QString& message, const QString& category) noexcept
{
    log(VeskLogLevel::info, category, message);
}

void VeskAppLogger::warn(const QString& message, const QString& category) noexcept
{
    log(VeskLogLevel::warn, category, message);
}

void VeskAppLogger::error(const QString& message, const QString& category) noexcept
{
    log(VeskLogLevel::error, category, message);
}

void VeskAppLogger::prepareRedaction()
{
    redactionRules();
}

QString VeskAppLogger::redactSecrets(const QString& text)
{
    QString result = text;
    for (const RedactionRule& rule : redactionRules()) {
        if (rule.pattern.isValid())
            result = replaceMatches(rule, result);
    }
    return result;
}

QString VeskAppLogger::rotatedLogFileURL(int n) const
{
    return m_currentLogFileURL + u'.' + QString::number(n);
}

void VeskAppLogger::rotateIfNeededLocked()
{
    std::error_code ec;
    const fs::path current = toPath(m_currentLogFileURL);
    const std::uintmax_t size = fs::file_size(current, ec);
    if (ec || size < m_maxFileBytes)
        return;
    // Every step ignores its failure: a log that cannot rotate keeps growing
    // rather than losing the line about to be written.
    fs::remove(toPath(rotatedLogFileURL(m_maxRotatedFiles)), ec);
    for (int n = m_maxRotatedFiles - 1; n >= 1; --n) {
        const fs::path from = toPath(rotatedLogFileURL(n));
        if (fs::exists(from, ec))
            fs::rename(from, toPath(rotatedLogFileURL(n + 1)), ec);
    }
    fs::rename(current, toPath(rotatedLogFileURL(1)), ec);
}

bool VeskAppLogger::appendLocked(const QByteArray& bytes, QString& failure)
{
    // A FIFO or device put where the log belongs is neither waited for nor
    // written through.
    SharedFile::Opened opened = SharedFile::openRegular(m_currentLogFileURL, O_WRONLY | O_APPEND);
    if (opened.failure) {
        if (opened.failure.kind != SharedFile::Failure::Kind::missing) {
            failure = m_currentLogFileURL + u' ' + opened.failure.describe();
            return false;
        }
        // No file yet: it appears whole or not at all.
        failure = SharedFile::replaceWhole(m_currentLogFileURL, bytes, 0600).failure;
        return failure.isEmpty();
    }

    // A half-written line would glue itself to the next one and spoil both.
    const int writeError = SharedFile::appendWhole(opened, bytes);
    opened.file.reset(); // a failed close loses nothing more than the write already did
    if (writeError != 0) {
        failure = errorText(writeError);
        return false;
    }
    return true;
}

QList<VeskLogEntry> VeskAppLogger::recentEntries(int limit, VeskLogLevel minimumLevel) const
{
    QList<VeskLogEntry> result;
    if (limit < 1)
        return result;
    std::lock_guard guard(m_lock);
    // Only a regular file is read: a device in its place would never end.
    const std::optional<QByteArray> read = SharedFile::read(m_currentLogFileURL, kLargestReadBytes);
    if (!read)
        return result;
    const QByteArray &text = *read;
    qsizetype end = text.size();
    while (end > 0) {
        const qsizetype newline = text.lastIndexOf('\n', end - 1);
        const qsizetype start = newline + 1;
        if (end > start) {
            const std::optional<VeskLogEntry> entry = VeskLogEntry::fromJsonLine(text.mid(start, end - start));
            if (entry && entry->level >= minimumLevel) {
                result.append(*entry);
                if (result.size() >= limit)
                    break;
            }
        }
        end = newline < 0 ? 0 : newline;
    }
    return result;
}

QString VeskAppLogger::exportPlainText(int limit, VeskLogLevel minimumLevel) const
{
    const QList<VeskLogEntry> entries = recentEntries(limit, minimumLevel);
    QStringList lines;
    lines.reserve(entries.size());
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        lines.append(u'[' + it->timestamp + QStringLiteral("] [") + label(it->level) + QStringLiteral("] [v") + it->version
                     + u'#' + it->build + QStringLiteral("] [") + it->category + QStringLiteral("] ") + it->message);
    }
    return lines.join(u'\n');
}

void VeskAppLogger::clear()
{
    std::lock_guard guard(m_lock);
    std::error_code ec;
    fs::remove(toPath(m_currentLogFileURL), ec);
    for (int n = 1; n <= m_maxRotatedFiles; ++n)
        fs::remove(toPath(rotatedLogFileURL(n)), ec);
}
