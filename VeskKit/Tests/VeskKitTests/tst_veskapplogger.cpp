#include "VeskKit/Utilities/VeskAppLogger.h"

#include "SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <atomic>
#include <csignal>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_mirrorLock;
std::vector<SystemLog::Record> g_mirrored;
std::atomic<int> g_mirrorCount{0};

void captureRecord(const SystemLog::Record& record)
{
    g_mirrorCount.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard guard(g_mirrorLock);
    if (g_mirrored.size() < 100)
        g_mirrored.push_back(record);
}

// Everything written to file descriptor 2 while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { finish(); }

    QByteArray finish()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
            m_file.seek(0);
            m_text = m_file.readAll();
        }
        return m_text;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
    QByteArray m_text;
};

VeskAppLogger::VersionProvider fixedVersion(const QString& version = QStringLiteral("1.2.3"),
                                            const QString& build = QStringLiteral("45"))
{
    return [version, build] { return VeskAppVersion(version, build); };
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QList<QByteArray> nonEmptyLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

QByteArray entryLine(const char* level, const char* message, const char* category = "notes")
{
    return QByteArray(R"({"build":"7","category":")") + category + R"(","id":"ID","level":")" + level
        + R"(","message":")" + message + R"(","timestamp":"2025-03-01T10:00:00.000Z","version":"1.0.0"})";
}

} // namespace

class TestVeskAppLogger : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void levelsOrderAndNames();

    void redaction_data();
    void redaction();
    void secretsNeverReachTheFile_data();
    void secretsNeverReachTheFile();
    void categoryIsWrittenUnchanged();

    void lineFormat_data();
    void lineFormat();

    void limitsAreClamped_data();
    void limitsAreClamped();
    void pathsFollowTheName_data();
    void pathsFollowTheName();
    void firstWriteCreatesFolderAndFile();

    void rotation_data();
    void rotation();

    void recentEntriesSkipsUnreadableLines_data();
    void recentEntriesSkipsUnreadableLines();
    void exportPlainTextListsOldestFirst();
    void clearRemovesEveryFileButKeepsTheFolder();

    void sharedRegistryKeepsOneLoggerPerName();

    void writeFailureIsReportedAndDropped_data();
    void writeFailureIsReportedAndDropped();
    void partialWriteLeavesOnlyWholeLines();

    void mirrorsEachEntryToTheSystemLog_data();
    void mirrorsEachEntryToTheSystemLog();

    void manyThreadsWriteWholeLinesAndLoseNone();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    SystemLog::Sink m_previousSink = nullptr;
};

void TestVeskAppLogger::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", m_home->filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home->filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", m_home->filePath(QStringLiteral("cache")).toUtf8());
    m_previousSink = SystemLog::setSink(&captureRecord);
    std::lock_guard guard(g_mirrorLock);
    g_mirrored.clear();
    g_mirrorCount = 0;
}

void TestVeskAppLogger::cleanup()
{
    SystemLog::setSink(m_previousSink);
    m_home.reset();
}

void TestVeskAppLogger::levelsOrderAndNames()
{
    QVERIFY(VeskLogLevel::debug < VeskLogLevel::info);
    QVERIFY(VeskLogLevel::info < VeskLogLevel::warn);
    QVERIFY(VeskLogLevel::warn < VeskLogLevel::error);
    QStringList raws, labels;
    for (VeskLogLevel level : kVeskLogLevelAllCases) {
        raws << rawValue(level);
        labels << label(level);
        QCOMPARE(VeskLogLevelFromRaw(rawValue(level)), level);
    }
    QCOMPARE(raws, QStringList({"debug", "info", "warn", "error"}));
    QCOMPARE(labels, QStringList({"DEBUG", "INFO", "WARN", "ERROR"}));
    for (const char* other : {"WARN", "warning", "Info", "", "fatal"})
        QVERIFY2(!VeskLogLevelFromRaw(QString::fromUtf8(other)), other);
}

void TestVeskAppLogger::redaction_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bearer token of 8+ chars") << "Authorization: Bearer eyJhbGciOi.JIUzI1-NiJ9_x"
                                              << "Authorization: Bearer [REDACTED]";
    QTest::newRow("bearer any case, tab kept") << "bEaReR\tabcdefgh rest" << "bEaReR\t[REDACTED] rest";
    QTest::newRow("bearer 7 chars stays") << "Bearer abcdefg" << "Bearer abcdefg";
    QTest::newRow("bearer base64 token whole") << "Bearer abcdefgh+ijklmnop/qrstuv==" << "Bearer [REDACTED]";
    QTest::newRow("basic credentials") << R"("authorization":"Basic YTpi")" << R"("authorization":"Basic [REDACTED]")";
    QTest::newRow("url password holding an at sign") << "redis://:p@ss:w@cache:6379" << "redis://:[REDACTED]@cache:6379";
    QTest::newRow("basic word, url port stay") << "basic http://127.0.0.1:80/?to=a@b.c" << "basic http://127.0.0.1:80/?to=a@b.c";
    QTest::newRow("passwd and pwd") << R"(passwd=a PWD: b {"pwd":"c d"})" << R"(passwd=[REDACTED] PWD: [REDACTED] {"pwd":"[REDACTED]"})";
    QTest::newRow("openai-style key") << "using sk-proj-4fA9xQ2LmZ7pR1tV8wY3 now" << "using [REDACTED_KEY] now";
    QTest::newRow("sk key too short stays") << "sk-123456789 end" << "sk-123456789 end";
    QTest::newRow("sk key glued to word stays") << "ask-abcdefghijkl" << "ask-abcdefghijkl";
    QTest::newRow("google-style key") << "key AIzaSyD-9tSrke72PouQMnMX_7Oz1abcdEF." << "key [REDACTED_KEY].";
    QTest::newRow("AIza too short stays") << "AIzaSyD9tSrke72Pou" << "AIzaSyD9tSrke72Pou";
    QTest::newRow("api_key equals") << "api_key=abc123XYZ&x" << "api_key=[REDACTED]";
    QTest::newRow("api-key colon with spaces") << "API-Key : s3cr3t-v@lue, next" << "API-Key : [REDACTED], next";
    QTest::newRow("apikey") << "apikey=zzz;other" << "apikey=[REDACTED];other";
    QTest::newRow("token colon") << "token:ghp_16C7e42F292c6912E7710c838347Ae178B4a" << "token:[REDACTED]";
    QTest::newRow("secret upper case") << "CLIENT_SECRET=Xy9/+Qw==" << "CLIENT_SECRET=[REDACTED]";
    QTest::newRow("password stops at comma") << "user=bob password=hunter2,ok" << "user=bob password=[REDACTED],ok";
    QTest::newRow("word without separator stays") << "the password is strong" << "the password is strong";
    QTest::newRow("double-quoted value") << R"(password="hunter 2" ok)" << R"(password="[REDACTED]" ok)";
    QTest::newRow("single-quoted value") << "token = 'abc def'" << "token = '[REDACTED]'";
    QTest::newRow("json member") << R"({"api_key": "s3cr3t\"x", "n": 1})" << R"({"api_key": "[REDACTED]", "n": 1})";
    QTest::newRow("unclosed quote") << R"(secret="abc def)" << R"(secret="[REDACTED])";
    QTest::newRow("several in one text")
        << "Bearer abcdefghij sk-abcdefghijklmnop token=xyz"
        << "Bearer [REDACTED] [REDACTED_KEY] token=[REDACTED]";
    const QString high(QChar(0xd800)), low(QChar(0xdc00));
    QTest::newRow("lone high surrogate before a password")
        << high + " password=hunter2" << high + " password=[REDACTED]";
    QTest::newRow("lone low surrogate ending a token, kept as it was")
        << "Bearer abcdefgh" + low + " secret: x" << "Bearer [REDACTED]" + low + " secret: [REDACTED]";
    QTest::newRow("empty value, key below") << "secret=\napi_key: Zq7x9Kw2" << "secret=\napi_key: [REDACTED]";
    QTest::newRow("empty value, member below") << "pwd=\n\"pwd\": \"Zq7x9K\"" << "pwd=\n\"pwd\": \"[REDACTED]\"";
    QTest::newRow("empty value, line separator") << "token:\u2028pwd: Zq7x" << "token:\u2028pwd: [REDACTED]";
    QTest::newRow("open quote, line separator") << "pwd=\"\u2028pwd\": \"Zq7x\"" << "pwd=\"\u2028pwd\": \"[REDACTED]\"";
    QTest::newRow("bearer alone, key below") << "Bearer\npassword:Zq7x9Kw2" << "Bearer\npassword:[REDACTED]";
    QTest::newRow("basic alone, key below")
        << "authorization: basic\ntoken: Zq7x" << "authorization: basic\ntoken: [REDACTED]";
    QTest::newRow("nothing secret") << "Saved 3 notes in 12 ms" << "Saved 3 notes in 12 ms";
    QTest::newRow("empty") << "" << "";
}

void TestVeskAppLogger::redaction()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(VeskAppLogger::redactSecrets(input), expected);
}

void TestVeskAppLogger::secretsNeverReachTheFile_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("secret");

    QTest::newRow("bearer") << "GET /v1 Authorization: Bearer 9f8e7d6c5b4a3f2e1d0c" << "9f8e7d6c5b4a3f2e1d0c";
    QTest::newRow("sk key") << "provider key sk-live_51HxYzAbCdEfGh" << "sk-live_51HxYzAbCdEfGh";
    QTest::newRow("AIza key") << "maps AIzaSyA1b2C3d4E5f6G7h8I9j0" << "AIzaSyA1b2C3d4E5f6G7h8I9j0";
    QTest::newRow("api key pair") << "cfg api-key=Zq81LmP0xx done" << "Zq81LmP0xx";
    QTest::newRow("password pair") << "login password: Tr0ub4dor&3" << "Tr0ub4dor&3";
    QTest::newRow("quoted password") << R"(password="correct horse")" << "correct horse";
    QTest::newRow("json secret") << R"({"secret":"wJalrXUtnFEMI/K7MDENG"})" << "wJalrXUtnFEMI";
}

void TestVeskAppLogger::secretsNeverReachTheFile()
{
    QFETCH(QString, message);
    QFETCH(QString, secret);
    VeskAppLogger logger(QStringLiteral("Secrets"), m_home->filePath("logs"), 1 << 20, 5, fixedVersion());
    logger.error(message, QStringLiteral("rates"));
    const QByteArray file = readAll(logger.currentLogFileURL());
    QVERIFY(!file.isEmpty());
    QVERIFY2(!file.contains(secret.toUtf8()), file.constData());
    QVERIFY(!QString::fromUtf8(file).remove(u'\\').contains(secret));
    std::lock_guard guard(g_mirrorLock);
    QCOMPARE(g_mirrored.size(), size_t(1));
    QVERIFY(!g_mirrored.front().text.contains(secret));
}

void TestVeskAppLogger::categoryIsWrittenUnchanged()
{
    VeskAppLogger logger(QStringLiteral("Cat"), m_home->filePath("logs"), 1 << 20, 5, fixedVersion());
    const QString category = QStringLiteral("token=abc123456789");
    logger.info(QStringLiteral("token=abc123456789"), category);
    const QList<VeskLogEntry> entries = logger.recentEntries(10, VeskLogLevel::debug);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.front().category, category);
    QCOMPARE(entries.front().message, QStringLiteral("token=[REDACTED]"));
}

void TestVeskAppLogger::lineFormat_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("encoded");

    QTest::newRow("plain") << "Started" << QByteArray("Started");
    QTest::newRow("solidus escaped") << "a/b" << QByteArray(R"(a\/b)");
    QTest::newRow("quote and backslash") << R"(say "hi" C:\x)" << QByteArray(R"(say \"hi\" C:\\x)");
    QTest::newRow("named controls") << "l1\nl2\r\t\b\f" << QByteArray(R"(l1\nl2\r\t\b\f)");
    QTest::newRow("other controls") << QString::fromUtf8("a\x01z\x1f") << QByteArray(R"(a\u0001z\u001f)");
    QTest::newRow("delete stays raw") << QString::fromUtf8("a\x7f") << QByteArray("a\x7f");
    QTest::newRow("non-ascii as utf-8") << QStringLiteral("çığ 計 😀") << QStringLiteral("çığ 計 😀").toUtf8();
}

void TestVeskAppLogger::lineFormat()
{
    QFETCH(QString, message);
    QFETCH(QByteArray, encoded);

    VeskAppLogger logger(QStringLiteral("Format"), m_home->filePath("logs"), 1 << 20, 5, fixedVersion("2.0.1", "88"));
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    logger.warn(message, QStringLiteral("ex/port"));
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

    const QByteArray file = readAll(logger.currentLogFileURL());
    QVERIFY(file.endsWith('\n'));
    QCOMPARE(file.count('\n'), 1);

    static const QRegularExpression shape(
        R"re(^\{"build":"88","category":"ex\\/port","id":"([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})",)re"
        R"re("level":"warn","message":"(.*)","timestamp":"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)","version":"2\.0\.1"\}\n$)re",
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = shape.match(QString::fromUtf8(file));
    QVERIFY2(match.hasMatch(), file.constData());
    QCOMPARE(match.captured(2).toUtf8(), encoded);

    const QDateTime stamped = QDateTime::fromString(match.captured(3), Qt::ISODateWithMs);
    QVERIFY(stamped.isValid());
    QVERIFY(stamped >= before && stamped <= after);

    const QList<VeskLogEntry> entries = logger.recentEntries(5, VeskLogLevel::debug);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.front().message, message);
    QCOMPARE(entries.front().id, match.captured(1));
    QCOMPARE(entries.front().level, VeskLogLevel::warn);
}

void TestVeskAppLogger::limitsAreClamped_data()
{
    QTest::addColumn<quint64>("givenBytes");
    QTest::addColumn<int>("givenFiles");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<int>("files");

    QTest::newRow("zeros") << quint64(0) << 0 << quint64(4096) << 1;
    QTest::newRow("just below minimum, negative files") << quint64(4095) << -3 << quint64(4096) << 1;
    QTest::newRow("kept as given") << quint64(5000) << 7 << quint64(5000) << 7;
}

void TestVeskAppLogger::limitsAreClamped()
{
    QFETCH(quint64, givenBytes);
    QFETCH(int, givenFiles);
    VeskAppLogger logger(QStringLiteral("Clamp"), std::nullopt, givenBytes, givenFiles, fixedVersion());
    QTEST(logger.maxFileBytes(), "bytes");
    QTEST(logger.maxRotatedFiles(), "files");
}

void TestVeskAppLogger::pathsFollowTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("givenFolder");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");

    QTest::newRow("application") << "VeskZul" << false << "data/Quarnell/VeskZul/logs" << "veskzul.log";
    QTest::newRow("spaces only in the stem") << "My App" << false << "data/Quarnell/My App/logs" << "my-app.log";
    QTest::newRow("given folder unchanged") << "My App" << true << "elsewhere" << "my-app.log";
}

void TestVeskAppLogger::pathsFollowTheName()
{
    QFETCH(QString, name);
    QFETCH(bool, givenFolder);
    QFETCH(QString, folder);
    QFETCH(QString, file);

    const QString expectedFolder = m_home->filePath(folder);
    VeskAppLogger logger(name, givenFolder ? std::optional<QString>(expectedFolder) : std::nullopt, 1 << 20, 5,
                         fixedVersion());
    QCOMPARE(QDir::cleanPath(logger.logDirectoryURL()), expectedFolder);
    QCOMPARE(QDir::cleanPath(logger.currentLogFileURL()), expectedFolder + u'/' + file);
    QCOMPARE(logger.appName(), name);
    QVERIFY(!QFileInfo::exists(expectedFolder));

    logger.info(QStringLiteral("hello"), QStringLiteral("lifecycle"));
    QVERIFY(QFileInfo::exists(expectedFolder + u'/' + file));
}

void TestVeskAppLogger::firstWriteCreatesFolderAndFile()
{
    const QString folder = m_home->filePath(QStringLiteral("deep/er/logs"));
    VeskAppLogger logger(QStringLiteral("Fresh"), folder, 1 << 20, 5, fixedVersion());
    QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral("deep"))));
    logger.info(QStringLiteral("one"), QStringLiteral("lifecycle"));
    logger.info(QStringLiteral("two"), QStringLiteral("lifecycle"));
    const QList<QByteArray> lines = nonEmptyLines(readAll(logger.currentLogFileURL()));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains(R"("message":"one")"));
    QVERIFY(lines[1].contains(R"("message":"two")"));
    // The atomic first write leaves no temporary file behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"fresh.log"}));
}

void TestVeskAppLogger::rotation_data()
{
    QTest::addColumn<int>("currentSize");
    QTest::addColumn<int>("maxRotated");
    QTest::addColumn<QStringList>("existingRotated"); // contents of .1, .2, ... ("" = absent)
    QTest::addColumn<bool>("rotates");
    QTest::addColumn<QStringList>("rotatedAfter");    // expected contents of .1, .2, ...

    const QString cur = QStringLiteral("CURRENT");
    QTest::newRow("one byte below the limit") << 4095 << 5 << QStringList() << false << QStringList({"", "", "", "", ""});
    QTest::newRow("exactly the limit") << 4096 << 5 << QStringList() << true << QStringList({cur, "", "", "", ""});
    QTest::newRow("chain shifts and drops the oldest")
        << 5000 << 5 << QStringList({"r1", "r2", "r3", "r4", "r5"}) << true << QStringList({cur, "r1", "r2", "r3", "r4"});
    QTest::newRow("gap in the chain") << 4096 << 5 << QStringList({"r1", "", "r3"}) << true
                                      << QStringList({cur, "r1", "", "r3", ""});
    QTest::newRow("single rotated file is replaced") << 4096 << 1 << QStringList({"r1"}) << true << QStringList({cur});
}

void TestVeskAppLogger::rotation()
{
    QFETCH(int, currentSize);
    QFETCH(int, maxRotated);
    QFETCH(QStringList, existingRotated);
    QFETCH(bool, rotates);
    QFETCH(QStringList, rotatedAfter);

    VeskAppLogger logger(QStringLiteral("Rot"), m_home->filePath("logs"), 4096, maxRotated, fixedVersion());
    const QString current = logger.currentLogFileURL();
    QByteArray old = "CURRENT";
    old.append(QByteArray(currentSize - old.size(), 'x'));
    writeFile(current, old);
    for (int i = 0; i < existingRotated.size(); ++i) {
        if (!existingRotated[i].isEmpty())
            writeFile(current + u'.' + QString::number(i + 1), existingRotated[i].toUtf8());
    }

    logger.info(QStringLiteral("after"), QStringLiteral("notes"));

    const QByteArray now = readAll(current);
    if (rotates) {
        QCOMPARE(nonEmptyLines(now).size(), 1);
        QVERIFY(now.startsWith('{'));
    } else {
        QVERIFY(now.startsWith(old));
        QVERIFY(now.size() > old.size());
    }
    for (int i = 0; i < rotatedAfter.size(); ++i) {
        const QString path = current + u'.' + QString::number(i + 1);
        const QByteArray content = readAll(path);
        if (rotatedAfter[i].isEmpty()) {
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        } else {
            QVERIFY2(content.startsWith(rotatedAfter[i].toUtf8()), qPrintable(path));
        }
    }
    QVERIFY(!QFileInfo::exists(current + u'.' + QString::number(rotatedAfter.size() + 1)));
}

void TestVeskAppLogger::recentEntriesSkipsUnreadableLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("limit");
    QTest::addColumn<VeskLogLevel>("minimumLevel");
    QTest::addColumn<QStringList>("messages");

    const QByteArray good = entryLine("info", "a") + '\n' + entryLine("warn", "b") + '\n' + entryLine("debug", "c") + '\n'
        + entryLine("error", "d") + '\n';
    QTest::newRow("all, newest first") << good << 120 << VeskLogLevel::debug << QStringList({"d", "c", "b", "a"});
    QTest::newRow("warn and above") << good << 120 << VeskLogLevel::warn << QStringList({"d", "b"});
    QTest::newRow("limit counts kept entries") << good << 2 << VeskLogLevel::info << QStringList({"d", "b"});
    QTest::newRow("limit zero") << good << 0 << VeskLogLevel::debug << QStringList();
    QTest::newRow("empty file") << QByteArray() << 10 << VeskLogLevel::debug << QStringList();
    QTest::newRow("not json") << entryLine("info", "a") + "\nnot json at all\n" + entryLine("info", "b") + '\n' << 10
                              << VeskLogLevel::debug << QStringList({"b", "a"});
    QTest::newRow("missing key")
        << entryLine("info", "a") + "\n" + R"({"build":"1","category":"c","id":"i","level":"info","message":"m","version":"1"})"
               + "\n" + entryLine("info", "b")
        << 10 << VeskLogLevel::debug << QStringList({"b", "a"});
    QTest::newRow("unknown level") << entryLine("fatal", "x") + "\n" + entryLine("WARN", "y") + "\n" + entryLine("warn", "z")
                                   << 10 << VeskLogLevel::debug << QStringList({"z"});
    QTest::newRow("value not a string")
        << QByteArray(R"({"build":7,"category":"c","id":"i","level":"info","message":"m","timestamp":"t","version":"1"})")
               + "\n" + entryLine("info", "ok")
        << 10 << VeskLogLevel::debug << QStringList({"ok"});
    QTest::newRow("other key order and extra keys")
        << QByteArray(R"({"zzz":1,"version":"1","timestamp":"t","message":"m\/x","level":"error","id":"i","category":"c","build":"2"})")
        << 10 << VeskLogLevel::debug << QStringList({"m/x"});
    QTest::newRow("invalid utf-8 and torn last line")
        << entryLine("info", "a") + "\n" + entryLine("info", "b\xff\xfe") + "\n" + entryLine("info", "c") + "\n{\"build\":\"7\",\"cat"
        << 10 << VeskLogLevel::debug << QStringList({"c", "a"});
    QTest::newRow("blank lines") << "\n\n" + entryLine("info", "a") + "\n\n\n" << 10 << VeskLogLevel::debug
                                 << QStringList({"a"});
}

void TestVeskAppLogger::recentEntriesSkipsUnreadableLines()
{
    QFETCH(QByteArray, content);
    QFETCH(int, limit);
    QFETCH(VeskLogLevel, minimumLevel);
    QFETCH(QStringList, messages);

    VeskAppLogger logger(QStringLiteral("Reader"), m_home->filePath("logs"), 1 << 20, 5, fixedVersion());
    writeFile(logger.currentLogFileURL(), content);
    QStringList got;
    for (const VeskLogEntry& entry : logger.recentEntries(limit, minimumLevel))
        got << entry.message;
    QCOMPARE(got, messages);
}

void TestVeskAppLogger::exportPlainTextListsOldestFirst()
{
    VeskAppLogger logger(QStringLiteral("Export"), m_home->filePath("logs"), 1 << 20, 5, fixedVersion("1.4.2", "157"));
    QCOMPARE(logger.exportPlainText(250, VeskLogLevel::debug), QString());

    writeFile(logger.currentLogFileURL(),
              entryLine("info", "first") + '\n' + entryLine("warn", "second", "rates") + '\n' + entryLine("debug", "third")
                  + '\n' + entryLine("error", "fourth", "export") + '\n');
    QCOMPARE(logger.exportPlainText(250, VeskLogLevel::warn),
             QStringLiteral("[2025-03-01T10:00:00.000Z] [WARN] [v1.0.0#7] [rates] second\n"
                            "[2025-03-01T10:00:00.000Z] [ERROR] [v1.0.0#7] [export] fourth"));
    QCOMPARE(logger.exportPlainText(1, VeskLogLevel::debug),
             QStringLiteral("[2025-03-01T10:00:00.000Z] [ERROR] [v1.0.0#7] [export] fourth"));
}

void TestVeskAppLogger::clearRemovesEveryFileButKeepsTheFolder()
{
    VeskAppLogger logger(QStringLiteral("Clear"), m_home->filePath("logs"), 4096, 3, fixedVersion());
    const QString current = logger.currentLogFileURL();
    for (const QString& suffix : {QString(), QStringLiteral(".1"), QStringLiteral(".3"), QStringLiteral(".4")})
        writeFile(current + suffix, "x\n");
    logger.clear();
    QVERIFY(QFileInfo(logger.logDirectoryURL()).isDir());
    QCOMPARE(QDir(logger.logDirectoryURL()).entryList(QDir::Files), QStringList({"clear.log.4"}));
    QVERIFY(logger.recentEntries(10, VeskLogLevel::debug).isEmpty());
    logger.clear(); // nothing left to remove is no error

    logger.info(QStringLiteral("again"), QStringLiteral("notes"));
    QCOMPARE(logger.recentEntries(10, VeskLogLevel::debug).size(), 1);
}

void TestVeskAppLogger::sharedRegistryKeepsOneLoggerPerName()
{
    const auto first = VeskAppLogger::shared(QStringLiteral("Registry App"), fixedVersion("3.1.4", "15"));
    const auto again = VeskAppLogger::shared(QStringLiteral("Registry App"), fixedVersion("9.9.9", "99"));
    const auto other = VeskAppLogger::shared(QStringLiteral("registry app"));
    QCOMPARE(first.get(), again.get());
    QVERIFY(other.get() != first.get());
    QCOMPARE(first->maxFileBytes(), quint64(2 * 1024 * 1024));
    QCOMPARE(first->maxRotatedFiles(), 5);
    QCOMPARE(QDir::cleanPath(first->currentLogFileURL()),
             m_home->filePath(QStringLiteral("data/Quarnell/Registry App/logs/registry-app.log")));

    again->info(QStringLiteral("stamped"), QStringLiteral("lifecycle"));
    const QList<VeskLogEntry> entries = first->recentEntries(1, VeskLogLevel::debug);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.front().version, QStringLiteral("3.1.4"));
    QCOMPARE(entries.front().build, QStringLiteral("15"));

    // Without a provider the build's own version is stamped.
    other->info(QStringLiteral("default"), QStringLiteral("lifecycle"));
    const QList<VeskLogEntry> own = other->recentEntries(1, VeskLogLevel::debug);
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.front().version, QStringLiteral(VESK_APP_VERSION));
    QCOMPARE(own.front().build, QStringLiteral(VESK_APP_BUILD));
}

void TestVeskAppLogger::writeFailureIsReportedAndDropped_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("folder path is a file") << "file-as-folder";
    QTest::newRow("disk full") << "full-disk";
}

void TestVeskAppLogger::writeFailureIsReportedAndDropped()
{
    QFETCH(QString, obstacle);
    const QString folder = m_home->filePath(QStringLiteral("blocked/logs"));
    VeskAppLogger logger(QStringLiteral("Blocked App"), folder, 1 << 20, 5, fixedVersion());
    if (obstacle == QLatin1String("file-as-folder")) {
        writeFile(m_home->filePath(QStringLiteral("blocked")), "in the way");
    } else {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), logger.currentLogFileURL()));
    }

    StderrCapture capture;
    logger.info(QStringLiteral("lost one"), QStringLiteral("notes"));
    logger.error(QStringLiteral("lost two"), QStringLiteral("notes"));
    const QByteArray err = capture.finish();

    const QList<QByteArray> lines = nonEmptyLines(err);
    QCOMPARE(lines.size(), 2);
    for (const QByteArray& line : lines)
        QVERIFY2(line.startsWith("[VeskAppLogger:Blocked App] write failed: ") && line.size() > 42, line.constData());
    QVERIFY(err.endsWith('\n'));
    QVERIFY(logger.recentEntries(10, VeskLogLevel::debug).isEmpty());

    // Once the way is clear the next call writes again.
    if (obstacle == QLatin1String("file-as-folder"))
        QVERIFY(QFile::remove(m_home->filePath(QStringLiteral("blocked"))));
    else
        QVERIFY(QFile::remove(logger.currentLogFileURL()));
    logger.info(QStringLiteral("kept"), QStringLiteral("notes"));
    const QList<VeskLogEntry> entries = logger.recentEntries(10, VeskLogLevel::debug);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.front().message, QStringLiteral("kept"));
}

void TestVeskAppLogger::partialWriteLeavesOnlyWholeLines()
{
    // A file size limit makes the kernel accept only part of a write, as a
    // nearly full disk does.
    VeskAppLogger logger(QStringLiteral("Partial"), m_home->filePath("logs"), 1 << 20, 5, fixedVersion());
    logger.info(QStringLiteral("before"), QStringLiteral("notes"));
    const qint64 size = QFileInfo(logger.currentLogFileURL()).size();

    QByteArray err;
    {
        struct rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const sighandler_t previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = old;
        limited.rlim_cur = rlim_t(size + 40);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        StderrCapture capture;
        logger.info(QStringLiteral("this line is far longer than forty bytes and cannot fit"), QStringLiteral("notes"));
        err = capture.finish();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    QVERIFY2(err.startsWith("[VeskAppLogger:Partial] write failed: "), err.constData());
    QCOMPARE(QFileInfo(logger.currentLogFileURL()).size(), size);

    logger.info(QStringLiteral("after"), QStringLiteral("notes"));
    QStringList messages;
    for (const VeskLogEntry& entry : logger.recentEntries(10, VeskLogLevel::debug))
        messages << entry.message;
    QCOMPARE(messages, QStringList({"after", "before"}));
}

void TestVeskAppLogger::mirrorsEachEntryToTheSystemLog_data()
{
    QTest::addColumn<VeskLogLevel>("level");
    QTest::addColumn<SystemLog::Type>("type");
    QTest::newRow("debug") << VeskLogLevel::debug << SystemLog::Type::Debug;
    QTest::newRow("info") << VeskLogLevel::info << SystemLog::Type::Info;
    QTest::newRow("warn goes as error") << VeskLogLevel::warn << SystemLog::Type::Error;
    QTest::newRow("error") << VeskLogLevel::error << SystemLog::Type::Error;
}

void TestVeskAppLogger::mirrorsEachEntryToTheSystemLog()
{
    QFETCH(VeskLogLevel, level);
    QFETCH(SystemLog::Type, type);
    VeskAppLogger logger(QStringLiteral("My App"), m_home->filePath("logs"), 1 << 20, 5, fixedVersion());
    logger.log(level, QStringLiteral("rates"), QStringLiteral("refresh token=abc failed"));
    std::lock_guard guard(g_mirrorLock);
    QCOMPARE(g_mirrored.size(), size_t(1));
    const SystemLog::Record& record = g_mirrored.front();
    QCOMPARE(record.subsystem, QStringLiteral("com.quarnell.my-app"));
    QCOMPARE(record.category, QStringLiteral("runtime"));
    QCOMPARE(record.type, type);
    QCOMPARE(record.text, QStringLiteral("[rates] refresh token=[REDACTED] failed"));
}

void TestVeskAppLogger::manyThreadsWriteWholeLinesAndLoseNone()
{
    constexpr int threads = 8;
    constexpr int perThread = 10000;
    constexpr quint64 maxBytes = 256 * 1024;
    constexpr int maxRotated = 100; // room for every line, so none is rotated away

    std::atomic<int> providerCalls{0};
    VeskAppLogger logger(QStringLiteral("Busy"), m_home->filePath("logs"), maxBytes, maxRotated, [&] {
        providerCalls.fetch_add(1, std::memory_order_relaxed);
        return VeskAppVersion(QStringLiteral("1.0.0"), QStringLiteral("1"));
    });

    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&logger, t] {
            const QString category = QStringLiteral("worker");
            for (int n = 0; n < perThread; ++n)
                logger.info(QStringLiteral("t=%1 n=%2 password=hunter%2 padding-padding").arg(t).arg(n), category);
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    QCOMPARE(providerCalls.load(), threads * perThread);
    QCOMPARE(g_mirrorCount.load(), threads * perThread);

    // Oldest file first: the highest rotated number down to the current file.
    QStringList files;
    for (int n = maxRotated; n >= 1; --n) {
        const QString path = logger.currentLogFileURL() + u'.' + QString::number(n);
        if (QFileInfo::exists(path))
            files << path;
    }
    QVERIFY(files.size() > 5);
    QVERIFY(!QFileInfo::exists(logger.currentLogFileURL() + u'.' + QString::number(files.size() + 1)));
    files << logger.currentLogFileURL();

    static const QRegularExpression body(QStringLiteral("^t=(\\d) n=(\\d+) password=\\[REDACTED\\] padding-padding$"));
    std::vector<int> next(threads, 0);
    qint64 longest = 0;
    for (int i = 0; i < files.size(); ++i) {
        const QByteArray content = readAll(files[i]);
        QVERIFY(content.endsWith('\n'));
        const QList<QByteArray> lines = nonEmptyLines(content);
        for (const QByteArray& line : lines) {
            longest = std::max<qint64>(longest, line.size() + 1);
            const std::optional<VeskLogEntry> entry = VeskLogEntry::fromJsonLine(line);
            QVERIFY2(entry, line.constData());
            const QRegularExpressionMatch match = body.match(entry->message);
            QVERIFY2(match.hasMatch(), qPrintable(entry->message));
            const int t = match.captured(1).toInt();
            QCOMPARE(match.captured(2).toInt(), next[t]); // each thread's lines in its order, none missing
            ++next[t];
        }
        if (i + 1 < files.size()) {
            // A rotated file reached the limit and grew past it by at most one line.
            QVERIFY(quint64(content.size()) >= maxBytes);
            QVERIFY(quint64(content.size()) < maxBytes + quint64(longest));
        }
    }
    for (int t = 0; t < threads; ++t)
        QCOMPARE(next[t], perThread);
}

QTEST_GUILESS_MAIN(TestVeskAppLogger)
#include "tst_veskapplogger.moc"
