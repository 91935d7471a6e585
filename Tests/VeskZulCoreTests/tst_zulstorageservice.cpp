/*
 * Exercises ZulStorageService, which keeps notes, settings and cached currency rates as three JSON
 * files in one folder. Each test gets a fresh temporary folder below a root that also stands in
 * for HOME and XDG_DATA_HOME, so nothing reaches the real home. A load never changes a file: a
 * wholly or partly unreadable file is copied beside itself once, under an .unreadable- name, and
 * defaults or starter notes are used instead. A save replaces a file whole and first keeps a
 * .replaced- copy of a file that something else has changed. Failures are reported without leaving
 * partial files. Pure helpers such as encoding, decoding, starter notes and tidying are tested
 * directly.
 */
#include "Services/ZulStorageService.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

#include <csignal>
#include <system_error>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixtures compared as text: the starter note contents and the expected saved notes and config
// files.
const QString kDataDir = QStringLiteral(VESK_TEST_DATA_DIR "/storage");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the whole buffer was written, so a short write fails the check.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString readText(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

ZulNote makeNote(const QString &title, const QDateTime &updatedAt = utc(2025, 1, 10, 12))
{
    // Each call gets a fresh random id, the same content and one tag. Created and updated times
    // are equal.
    return ZulNote(QUuid::createUuid(), title, QStringLiteral("1 + 2\n3 * 4"), ZulNoteTint::emerald,
                   false, false, false, std::nullopt, {QStringLiteral("t")}, updatedAt, updatedAt);
}

QList<ZulNote> makeVersion(const QString &tag, int count)
{
    QList<ZulNote> notes;
    for (int i = 0; i < count; ++i)
        notes.append(makeNote(QStringLiteral("%1 %2").arg(tag).arg(i)));
    return notes;
}

// Enough notes for a file read on several threads, their texts full of
// what could be taken for the file's own brackets, commas and quotes.
QList<ZulNote> largeCollection()
{
    QList<ZulNote> notes = makeVersion(QStringLiteral("m"), 1200);
    for (qsizetype i = 0; i < notes.size(); ++i)
        notes[i].content = QStringLiteral("[{\"a\": [1, 2]}, \\\" ] } , %1\n").arg(i).repeated(120);
    return notes;
}

QStringList titlesOf(const QList<ZulNote> &notes)
{
    QStringList titles;
    for (const ZulNote &note : notes)
        titles << note.title;
    return titles;
}

// A notes file as it might be left by a crash in the middle of writing it.
QByteArray truncatedNotesFile(qsizetype size)
{
    // One 4000-character note is encoded, then its surrounding brackets are stripped so the object
    // can be repeated to any size.
    ZulNote big = makeNote(QStringLiteral("big"));
    big.content = QString(4000, u'x');
    QByteArray one = ZulStorageService::encodeNotes({big}).value();
    one = one.mid(1, one.lastIndexOf(']') - 1).trimmed();  // the object without the brackets
    QByteArray file;
    file.reserve(size + one.size() + 2);
    file.append('[');
    // Objects are appended after '[' until the size is reached, then the file is cut at exactly
    // that size, so it ends mid-object with no closing bracket.
    while (file.size() < size)
        file.append(one).append(",\n");
    file.truncate(size);
    return file;
}

// Name of a kept copy: the original name, .unreadable-, a UTC time to the second, and a -N suffix
// when that name is taken.
const QRegularExpression kPreservedName(
    QStringLiteral("^(notes|config|rates)\\.json\\.unreadable-\\d{8}T\\d{6}Z(-\\d+)?$"));

QStringList preservedFiles(const QString &folder)
{
    // Matches only .unreadable- copies; .replaced- copies are not counted.
    return QDir(folder).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files, QDir::Name);
}

} // namespace

class TestZulStorageService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultFolderFollowsXdgDataHome_data();
    void defaultFolderFollowsXdgDataHome();
    void firstLaunchWritesStarterNotesOnly();
    void givenFolderIsUsedDirectly();
    void emptyArrayLoadsAsEmptyList();
    void starterNotesWordForWord();
    void savedFilesAreIndentedSortedWholeSeconds();
    void savedNotesReadBack();

    void preservesUnreadableNotesFile_data();
    void preservesUnreadableNotesFile();
    void loadsEveryReadableNote_data();
    void loadsEveryReadableNote();
    void preservesUnreadableConfigFile_data();
    void preservesUnreadableConfigFile();
    void preservesUnreadableRatesFile_data();
    void preservesUnreadableRatesFile();
    void unusableRatesFallBack_data();
    void unusableRatesFallBack();
    void settingsOutsideTheirRangeAreBroughtIn_data();
    void settingsOutsideTheirRangeAreBroughtIn();
    void readableFileIsReplacedWithoutCopy();
    void fileReplacedBehindOurBackIsChecked();
    void byteOrderMarkIsAccepted();
    void preservedFilesAreNeverReplaced();
    void directoryWhereFileShouldBe_data();
    void directoryWhereFileShouldBe();
    void unwritableFolderReportsAndKeepsOldFile_data();
    void unwritableFolderReportsAndKeepsOldFile();
    void undatableNoteIsNotWritten();

    void totalStorageBytes_data();
    void totalStorageBytes();
    void removesStaleTemporaryFiles();
    void tidyEphemeralNotes_data();
    void tidyEphemeralNotes();

    void overlappingSavesLeaveOneCompleteVersion();

private:
    QTemporaryDir m_root;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }
};

void TestZulStorageService::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Nothing here may reach the real home, even through the default folder.
    qputenv("HOME", QFile::encodeName(m_root.filePath("home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath("xdg-data")));
    ::umask(022); // the usual one: what a program makes is everyone's to read unless it says otherwise
}

void TestZulStorageService::init()
{
    // A new case folder per test keeps files left by one test away from the next.
    m_dir = std::make_unique<QTemporaryDir>(m_root.filePath("case-XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void TestZulStorageService::defaultFolderFollowsXdgDataHome_data()
{
    QTest::addColumn<QByteArray>("home");         // empty: unset; relative to the root
    QTest::addColumn<QByteArray>("xdgDataHome");  // empty: unset; relative to the root
    QTest::addColumn<QByteArray>("expected");     // relative to the root, or absolute
    QTest::newRow("XDG_DATA_HOME set") << QByteArray("home") << QByteArray("elsewhere/data")
                                       << QByteArray("elsewhere/data/Quarnell/VeskZul");
    QTest::newRow("XDG_DATA_HOME unset") << QByteArray("home") << QByteArray()
                                         << QByteArray("home/.local/share/Quarnell/VeskZul");
    // With neither variable set, the account's home from the password database is expected. That
    // row only compares the path and creates nothing there.
    QTest::newRow("HOME and XDG_DATA_HOME unset: the account's home")
        << QByteArray() << QByteArray() << QByteArray(::getpwuid(::getuid())->pw_dir) + "/.local/share/Quarnell/VeskZul";
    // Non-UTF-8 bytes in the variable must survive: the path is compared as raw bytes through
    // encodeName.
    QTest::newRow("XDG_DATA_HOME in Latin-1, not UTF-8") << QByteArray("home") << QByteArray("caf\xe9/data")
                                                         << QByteArray("caf\xe9/data/Quarnell/VeskZul");
}

void TestZulStorageService::defaultFolderFollowsXdgDataHome()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QByteArray, expected);
    const QByteArray root = QFile::encodeName(m_root.path()) + '/';
    const QByteArray savedHome = qgetenv("HOME"), savedData = qgetenv("XDG_DATA_HOME");
    // Both variables are set or unset for the row, then restored right after construction. So the
    // folder must be fixed when the service is built, not looked up again later.
    for (const auto &[name, value] : {std::pair{"HOME", home}, {"XDG_DATA_HOME", xdgDataHome}}) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, root + value);
    }
    const ZulStorageService storage;
    qputenv("HOME", savedHome);
    qputenv("XDG_DATA_HOME", savedData);

    QCOMPARE(storage.notesFileURL(), storage.baseDirectory() + "/notes.json");
    QCOMPARE(storage.configFileURL(), storage.baseDirectory() + "/config.json");
    QCOMPARE(storage.ratesFileURL(), storage.baseDirectory() + "/rates.json");
    if (expected.startsWith('/')) {
        // The real home: nothing is made there.
        QCOMPARE(QFile::encodeName(storage.baseDirectory()), expected);
        return;
    }
    // The folder is made only on the first save, not by the constructor.
    QVERIFY2(!QFileInfo::exists(storage.baseDirectory()), "made before anything was written");
    QVERIFY(storage.saveConfig(ZulConfig()));
    struct stat written {};
    // stat on the raw byte path shows the file really landed there, which a QString comparison
    // could not show for Latin-1 bytes.
    QVERIFY2(::stat(root + expected + "/config.json", &written) == 0, qPrintable(storage.configFileURL()));
}

void TestZulStorageService::firstLaunchWritesStarterNotesOnly()
{
    // XDG_DATA_HOME points at the case folder only while constructing, so the default folder
    // resolves inside it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder()));
    const ZulStorageService storage;
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath("xdg-data")));
    QCOMPARE(storage.baseDirectory(), folder() + "/Quarnell/VeskZul");

    // A missing config or rates file loads as defaults without creating anything; only missing
    // notes cause a write.
    QCOMPARE(storage.loadConfig(), ZulConfig());
    QCOMPARE(storage.loadCachedRates(), CurrencyRateTable::offlineDefaults());
    const ZulNotesLoadReport report = storage.loadNotesReporting();
    QCOMPARE(report.outcome, ZulNotesLoadOutcome::starterNotesCreated);
    QVERIFY2(report.problem.isEmpty(), qPrintable(report.problem));
    QCOMPARE(titlesOf(report.notes),
             QStringList({QString::fromUtf8("Bütçe & Hesaplama Oyun Alanı"),
                          QString::fromUtf8("Hızlı Karalama & Snippetler")}));

    // Afterwards only notes.json exists: no config, rates or temporary file.
    QCOMPARE(QDir(storage.baseDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"notes.json"}));
    const ZulResult<QList<ZulNote>> onDisk =
        ZulStorageService::decodeNotes(readBytes(storage.notesFileURL()));
    QVERIFY2(onDisk, qPrintable(onDisk.error()));
    QCOMPARE(onDisk.value(), report.notes);
    // Once written, the starter notes load as ordinary notes.
    QCOMPARE(storage.loadNotesReporting().outcome, ZulNotesLoadOutcome::loaded);
    QCOMPARE(storage.loadNotes(), report.notes);
}

void TestZulStorageService::givenFolderIsUsedDirectly()
{
    // A folder given to the constructor is used as it is, without the subfolders the default
    // location adds.
    const ZulStorageService storage(folder());
    QCOMPARE(storage.notesFileURL(), folder() + "/notes.json");
    // Even plain loadNotes writes starter notes into an empty folder.
    storage.loadNotes();
    QVERIFY(QFileInfo::exists(folder() + "/notes.json"));
    QVERIFY(!QFileInfo::exists(folder() + "/Quarnell"));
}

void TestZulStorageService::emptyArrayLoadsAsEmptyList()
{
    // An empty array is a valid file, not a reason to write starter notes.
    QVERIFY(writeBytes(folder() + "/notes.json", "[]"));
    const ZulNotesLoadReport report = ZulStorageService(folder()).loadNotesReporting();
    QCOMPARE(report.outcome, ZulNotesLoadOutcome::loaded);
    QVERIFY(report.notes.isEmpty());
}

void TestZulStorageService::starterNotesWordForWord()
{
    // The 250 ms stays in the returned notes' dates; only writing them cuts to whole seconds.
    const QDateTime now = utc(2025, 1, 10, 12, 0, 0, 250);
    const QList<ZulNote> first = ZulStorageService::makeStarterNotes(now);
    QCOMPARE(first.size(), 2);

    const ZulNote &budget = first.at(0);
    QCOMPARE(budget.title, QString::fromUtf8("Bütçe & Hesaplama Oyun Alanı"));
    QCOMPARE(budget.content, readText(kDataDir + "/starter-budget.txt"));
    QCOMPARE(budget.content.count(u'\n'), 26);
    QCOMPARE(budget.tint, ZulNoteTint::indigo);
    QVERIFY(budget.isPinned);
    QCOMPARE(budget.tags, QStringList({QString::fromUtf8("bütçe"), "hesaplama", "rehber"}));
    QCOMPARE(budget.createdAt, now);
    QCOMPARE(budget.updatedAt, now);

    const ZulNote &scratch = first.at(1);
    QCOMPARE(scratch.title, QString::fromUtf8("Hızlı Karalama & Snippetler"));
    QCOMPARE(scratch.content, readText(kDataDir + "/starter-scratch.txt"));
    QCOMPARE(scratch.content.count(u'\n'), 15);
    QCOMPARE(scratch.tint, ZulNoteTint::cyan);
    QVERIFY(!scratch.isPinned);
    QCOMPARE(scratch.tags, QStringList({"karalama", "sprint"}));
    // The second starter note is dated one minute before the first.
    QCOMPARE(scratch.createdAt, now.addSecs(-60));
    QCOMPARE(scratch.updatedAt, now.addSecs(-60));

    for (const ZulNote &note : first) {
        QVERIFY(!note.isEphemeral);
        QVERIFY(!note.isFloatingSticky);
        QVERIFY(!note.stickyFrame);
    }

    // Each call makes new ids. Once the ids are copied over, two calls for the same time must give
    // identical notes.
    QList<ZulNote> second = ZulStorageService::makeStarterNotes(now);
    QVERIFY(second.at(0).id != first.at(0).id);
    QVERIFY(second.at(1).id != first.at(1).id);
    QVERIFY(second.at(0).id != second.at(1).id);
    second[0].id = first.at(0).id;
    second[1].id = first.at(1).id;
    QCOMPARE(second, first);
}

void TestZulStorageService::savedFilesAreIndentedSortedWholeSeconds()
{
    const ZulStorageService storage(folder());
    const QList<ZulNote> notes = {
        ZulNote(QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff")),
                QStringLiteral("Groceries"), QStringLiteral("milk\neggs"), ZulNoteTint::amber, true,
                false, true, QRectF(10.5, -20, 340, 360), {"home", "weekly"},
                utc(2025, 1, 10, 12), utc(2025, 1, 11, 8, 30, 15)),
        ZulNote(QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000a")),
                QString::fromUtf8("Ünïcode “quoted”"), QString(), ZulNoteTint::violet, false, true,
                false, std::nullopt, {}, utc(1999, 12, 31, 23, 59, 59),
                utc(2000, 1, 1, 0, 0, 0, 999)),
    };
    QVERIFY(storage.saveNotes(notes).ok());
    // Compared with the fixtures as text, so indentation, key order and the date form must match
    // exactly.
    QCOMPARE(readText(storage.notesFileURL()), readText(kDataDir + "/saved-notes.json"));
    QVERIFY(storage.saveConfig(ZulConfig()).ok());
    QCOMPARE(readText(storage.configFileURL()), readText(kDataDir + "/saved-config.json"));
}

void TestZulStorageService::savedNotesReadBack()
{
    const ZulStorageService storage(folder());
    QList<ZulNote> notes = makeVersion(QStringLiteral("n"), 3);
    // A negative, fractional frame origin and control and non-BMP characters must survive a save
    // and a load unchanged.
    notes[1].stickyFrame = QRectF(-1500.25, 20, 340, 44);
    notes[2].content = QString::fromUtf8("emoji \U0001F600 and \"quotes\" and \\ and \u0007");
    QVERIFY(storage.saveNotes(notes).ok());
    const ZulNotesLoadReport report = ZulStorageService(folder()).loadNotesReporting();
    QCOMPARE(report.outcome, ZulNotesLoadOutcome::loaded);
    QCOMPARE(report.notes, notes);
    const QList<ZulNote> many = largeCollection();
    QVERIFY(storage.saveNotes(many).ok());
    // Over 4 MiB, large enough for the threaded read; a separate service value reads it back.
    QVERIFY(QFileInfo(storage.notesFileURL()).size() >= 4 << 20);
    QCOMPARE(ZulStorageService(folder()).loadNotes(), many);

    const ZulConfig config(false, ZulEdgeSide::left, 0, QStringLiteral("EUR"), 13.5, false, true);
    QVERIFY(storage.saveConfig(config).ok());
    QCOMPARE(ZulStorageService(folder()).loadConfig(), config);

    const CurrencyRateTable rates({{"USD", 1}, {"EUR", 0.9123456789}, {"KRW", 1391.5}},
                                  utc(2025, 3, 1, 9, 30, 5), true);
    QVERIFY(storage.saveCachedRates(rates).ok());
    QCOMPARE(ZulStorageService(folder()).loadCachedRates(), rates);
    // Dates in the rates file use the same whole-second UTC form as notes.
    QVERIFY(readText(storage.ratesFileURL()).contains("\"updatedAt\": \"2025-03-01T09:30:05Z\""));
}

void TestZulStorageService::preservesUnreadableNotesFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // Two validly encoded notes, cut or altered in each row so that the file as a whole cannot be
    // read.
    QByteArray valid = ZulStorageService::encodeNotes(makeVersion(QStringLiteral("v"), 2)).value();
    const auto replaced = [&valid](const char *from, const char *to) {
        QByteArray copy = valid;
        return copy.replace(from, to);
    };
    QTest::newRow("truncated JSON") << valid.left(valid.size() / 2);
    // A comma after the tags key breaks the JSON itself, so the whole file fails to parse rather
    // than one note being skipped.
    QTest::newRow("a note cut short") << replaced("\"tags\"", "\"tags\" ,");
    QTest::newRow("object instead of array") << QByteArray("{\"notes\": []}");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[{\x01", 6);
    // 100,000 nested arrays must be refused without bringing down the parser.
    QTest::newRow("nested too deep") << QByteArray(100000, '[');
    // A 50 MiB file ending mid-note, as a crash during a write could leave it.
    QTest::newRow("50 MB cut short") << truncatedNotesFile(50 * 1024 * 1024);
}

void TestZulStorageService::preservesUnreadableNotesFile()
{
    QFETCH(QByteArray, content);
    const QString path = folder() + "/notes.json";
    QVERIFY(writeBytes(path, content));
    // Mode 0640 differs from what the 022 umask would give, so the check below shows that the copy
    // takes the original file's mode.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const ZulStorageService storage(folder());

    const ZulNotesLoadReport report = storage.loadNotesReporting();
    QCOMPARE(report.outcome, ZulNotesLoadOutcome::unreadable);
    QVERIFY(!report.problem.isEmpty());
    // Starter notes stand in, but are not written over the unreadable file.
    QCOMPARE(report.notes.size(), 2);  // fresh starter notes
    QCOMPARE(report.notes.at(0).tint, ZulNoteTint::indigo);
    QVERIFY2(readBytes(path) == content, "the load changed the file");
    // A copy is kept at once, before anyone can repair or replace the file.
    QVERIFY2(kPreservedName.match(QFileInfo(report.keptCopyPath).fileName()).hasMatch(),
             qPrintable(report.keptCopyPath));
    QCOMPARE(QFileInfo(report.keptCopyPath).absolutePath(), QFileInfo(path).absolutePath());
    QVERIFY2(readBytes(report.keptCopyPath) == content, "the kept copy differs");
    QCOMPARE(QFile::permissions(report.keptCopyPath), QFile::permissions(path));
    // Loaded again, as at the next start: the copy already kept is the one.
    QCOMPARE(ZulStorageService(folder()).loadNotesReporting().keptCopyPath, report.keptCopyPath);

    // The user repairs the file meanwhile: the save after the next edit keeps the repair beside it.
    const QByteArray repaired = ZulStorageService::encodeNotes(makeVersion(QStringLiteral("repaired"), 1)).value();
    QVERIFY(writeBytes(path, repaired));
    const QList<ZulNote> edited = makeVersion(QStringLiteral("edited"), 3);
    const ZulResult<ZulSavedFile> saved = storage.saveNotes(edited);
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    // The repaired file is not what this service last read or wrote, so it is kept under a
    // .replaced- name before being overwritten.
    QVERIFY(saved.value().preservedFilePath.contains(".replaced-"));
    QVERIFY(readBytes(saved.value().preservedFilePath) == repaired);
    QCOMPARE(storage.loadNotes(), edited);

    const ZulResult<ZulSavedFile> again = storage.saveNotes(makeVersion(QStringLiteral("again"), 1));
    QVERIFY(again.ok());
    // The file is now the one this service wrote, so nothing is kept.
    QVERIFY(again.value().preservedFilePath.isEmpty());
    // One .unreadable- copy only; the .replaced- copy is not matched by preservedFiles.
    QCOMPARE(preservedFiles(folder()).size(), 1);
    // The kept copy is not part of the footprint.
    QCOMPARE(storage.totalStorageBytes(), QFileInfo(path).size());
}

// A notes file of `count` notes of which those at `bad` are titled "bad"
// and spoiled, in turn, by each of `spoil`.
QByteArray fileWithBadNotes(int count, const QList<int> &bad, const QList<std::function<void(QJsonObject &)>> &spoil,
                            int linesEach = 2)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        // Bad notes are titled "bad N", so any that slip through are caught by the title filter.
        ZulNote note = makeNote(QStringLiteral("%1 %2").arg(bad.contains(i) ? "bad" : "good").arg(i));
        note.content = QStringLiteral("%1 + 2\n").arg(i).repeated(linesEach);
        QJsonObject object = note.toJson();
        if (bad.contains(i))
            spoil.at(bad.indexOf(i) % spoil.size())(object);
        array.append(object);
    }
    return QJsonDocument(array).toJson();
}

void TestZulStorageService::loadsEveryReadableNote_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("readable");
    // Makes a spoiler that overwrites one key of the note object.
    const auto set = [](const char *key, const QJsonValue &value) {
        return [key, value](QJsonObject &note) { note.insert(QLatin1StringView(key), value); };
    };
    const QList<std::function<void(QJsonObject &)>> kinds = {
        set("tint", "pink"), set("createdAt", "2025-01-10T12:00:00.5Z"), set("title", 7), set("id", "X"),
        [](QJsonObject &note) { note.remove("tags"); }};
    QTest::newRow("an unknown tint") << fileWithBadNotes(3, {1}, {kinds[0]}) << 2;
    QTest::newRow("a date with fractions of a second") << fileWithBadNotes(3, {0}, {kinds[1]}) << 2;
    QTest::newRow("a text that is a number, a bad id") << fileWithBadNotes(4, {0, 3}, {kinds[2], kinds[3]}) << 2;
    QTest::newRow("every note without a required key") << fileWithBadNotes(2, {0, 1}, {kinds[4]}) << 0;
    QByteArray number = fileWithBadNotes(2, {}, kinds);
    // "42," right after the opening bracket adds an element that is not an object: 3 elements, 2
    // notes read, 1 counted unreadable.
    QTest::newRow("a number for a note") << number.insert(number.indexOf('[') + 1, "42,") << 2;
    // Read on several threads.
    const QByteArray large = fileWithBadNotes(10000, {3, 999, 1000, 2500, 4999, 5000, 7777, 8000, 9998, 9999}, kinds, 40);
    QVERIFY(large.size() > 4 << 20);
    QTest::newRow("ten bad notes among 10,000") << large << 9990;
}

void TestZulStorageService::loadsEveryReadableNote()
{
    QFETCH(QByteArray, content);
    QFETCH(int, readable);
    const QString path = folder() + "/notes.json";
    QVERIFY(writeBytes(path, content));
    const ZulStorageService storage(folder());
    const ZulNotesLoadReport report = storage.loadNotesReporting();
    // Skipped notes do not make the file unreadable: the outcome stays loaded.
    QCOMPARE(report.outcome, ZulNotesLoadOutcome::loaded);
    QCOMPARE(report.notes.size(), readable);
    QVERIFY(titlesOf(report.notes).filter(QRegularExpression("^bad ")).isEmpty());
    // The count of skipped notes is the array length minus the notes read.
    QCOMPARE(report.unreadableNoteCount, QJsonDocument::fromJson(content).array().size() - readable);
    QVERIFY2(readBytes(path) == content, "the load changed the file");
    // The file as it was is kept at once, byte for byte; the next save
    // writes the notes that were read and leaves the copy be.
    QVERIFY2(kPreservedName.match(QFileInfo(report.keptCopyPath).fileName()).hasMatch(), qPrintable(report.keptCopyPath));
    const ZulResult<ZulSavedFile> saved = storage.saveNotes(report.notes);
    QVERIFY(saved.ok() && saved.value().preservedFilePath.isEmpty());
    QCOMPARE(storage.loadNotes(), report.notes);
    // The one kept copy is still the only one after the save.
    QCOMPARE(preservedFiles(folder()), QStringList({QFileInfo(report.keptCopyPath).fileName()}));
    QVERIFY2(readBytes(report.keptCopyPath) == content, "the kept copy differs");
}

void TestZulStorageService::preservesUnreadableConfigFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // Broken JSON, a font size given as text, an edge value that is not accepted, and a top level
    // that is not an object all make the config unreadable.
    QTest::newRow("truncated") << QByteArray("{\"fontSize\": 1");
    QTest::newRow("font size as text") << QByteArray("{\"fontSize\": \"16\"}");
    QTest::newRow("edge top") << QByteArray("{\"edgeSide\": \"top\"}");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("bare number") << QByteArray("14");
}

void TestZulStorageService::preservesUnreadableConfigFile()
{
    QFETCH(QByteArray, content);
    const QString path = folder() + "/config.json";
    QVERIFY(writeBytes(path, content));
    const ZulStorageService storage(folder());
    const ZulLoadReport<ZulConfig> report = storage.loadConfigReporting();
    QCOMPARE(report.value, ZulConfig());
    QVERIFY(readBytes(path) == content);
    QVERIFY(kPreservedName.match(QFileInfo(report.keptCopyPath).fileName()).hasMatch());
    QVERIFY(readBytes(report.keptCopyPath) == content);
    // A second load reuses the copy already kept instead of making another.
    QCOMPARE(storage.loadConfigReporting().keptCopyPath, report.keptCopyPath);

    ZulConfig changed;
    changed.fontSize = 18;
    // Saving over the unreadable config succeeds, and the new value reads back.
    const ZulResult<ZulSavedFile> saved = storage.saveConfig(changed);
    QVERIFY(saved.ok());
    QCOMPARE(storage.loadConfig(), changed);
}

void TestZulStorageService::preservesUnreadableRatesFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated") << QByteArray("{\"ratesPerUSD\": {\"EUR\": 0.9");
    // isLive is required; without it the whole rates file is unreadable.
    QTest::newRow("without isLive") << QByteArray("{\"ratesPerUSD\": {\"EUR\": 0.9}}");
    QTest::newRow("rate as text") << QByteArray("{\"ratesPerUSD\": {\"EUR\": \"0.9\"}, \"isLive\": true}");
    QTest::newRow("fractional-second date")
        << QByteArray("{\"ratesPerUSD\": {}, \"isLive\": true, \"updatedAt\": \"2025-01-10T12:00:00.5Z\"}");
    // 1e400 overflows a double and is refused rather than read as infinity.
    QTest::newRow("rate beyond double") << QByteArray("{\"ratesPerUSD\": {\"EUR\": 1e400}, \"isLive\": true}");
}

void TestZulStorageService::preservesUnreadableRatesFile()
{
    QFETCH(QByteArray, content);
    const QString path = folder() + "/rates.json";
    QVERIFY(writeBytes(path, content));
    const ZulStorageService storage(folder());
    const ZulLoadReport<CurrencyRateTable> report = storage.loadCachedRatesReporting();
    QCOMPARE(report.value, CurrencyRateTable::offlineDefaults());
    QVERIFY(readBytes(path) == content);
    QVERIFY(kPreservedName.match(QFileInfo(report.keptCopyPath).fileName()).hasMatch());
    QVERIFY(readBytes(report.keptCopyPath) == content);

    const CurrencyRateTable fetched({{"USD", 1}, {"TRY", 41}}, utc(2025, 5, 5), true);
    const ZulResult<ZulSavedFile> saved = storage.saveCachedRates(fetched);
    QVERIFY2(saved, qPrintable(saved.error()));
    QCOMPARE(storage.loadCachedRates(), fetched);
}

void TestZulStorageService::unusableRatesFallBack_data()
{
    QTest::addColumn<QByteArray>("rates");      // the "ratesPerUSD" object
    QTest::addColumn<QStringList>("expected");  // code=rate, sorted
    // A zero or negative rate is replaced by the built-in rate for that code. Codes the table does
    // not know, lower-case spellings included, are dropped.
    QTest::newRow("all usable") << QByteArray(R"({"USD": 1, "EUR": 0.5})") << QStringList({"EUR=0.5", "USD=1"});
    QTest::newRow("zero takes the built-in rate") << QByteArray(R"({"USD": 1, "EUR": 0})") << QStringList({"EUR=0.92", "USD=1"});
    QTest::newRow("negative takes the built-in rate") << QByteArray(R"({"TRY": -38})") << QStringList({"TRY=38"});
    QTest::newRow("unknown code dropped") << QByteArray(R"({"XAU": 0, "GBP": 0.8})") << QStringList({"GBP=0.8"});
    QTest::newRow("lower-case code not matched") << QByteArray(R"({"eur": 0})") << QStringList();
    QTest::newRow("code nothing converts dropped") << QByteArray(R"({"l": 1, "EUR": 0.5})") << QStringList({"EUR=0.5"});
}

void TestZulStorageService::unusableRatesFallBack()
{
    QFETCH(QByteArray, rates);
    QFETCH(QStringList, expected);
    const QByteArray file = R"({"isLive": true, "updatedAt": "2025-01-10T12:00:00Z", "ratesPerUSD": )" + rates + "}";
    QVERIFY(writeBytes(folder() + "/rates.json", file));
    const CurrencyRateTable loaded = ZulStorageService(folder()).loadCachedRates();
    QStringList got;
    // Rates are collected as code=value and sorted, so the check does not depend on map order.
    for (auto it = loaded.ratesPerUSD.cbegin(); it != loaded.ratesPerUSD.cend(); ++it)
        got << it.key() + "=" + QString::number(it.value());
    got.sort();
    QCOMPARE(got, expected);
    QVERIFY(loaded.isLive);
    QCOMPARE(loaded.updatedAt, std::optional(utc(2025, 1, 10, 12)));
    // A file that decodes is not a corrupt one: the next save replaces it without a copy.
    const ZulResult<ZulSavedFile> saved = ZulStorageService(folder()).saveCachedRates(loaded);
    QVERIFY(saved);
    QVERIFY(saved.value().preservedFilePath.isEmpty());
}

void TestZulStorageService::settingsOutsideTheirRangeAreBroughtIn_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<qint64>("tidyHours");
    // Font size is brought into 11 to 22 and the tidy age into 0 to 168 hours. An absent key takes
    // its default, which the rows show as 14 and 24.
    QTest::newRow("in range") << QByteArray(R"({"fontSize": 16.5, "autoTidyEphemeralHours": 96})") << 16.5 << qint64(96);
    // The largest 64-bit value must be clamped, not overflow, when read.
    QTest::newRow("tidy age of the largest 64-bit number")
        << QByteArray(R"({"autoTidyEphemeralHours": 9223372036854775807})") << 14.0 << qint64(168);
    QTest::newRow("font beyond any screen") << QByteArray(R"({"fontSize": 1e308})") << 22.0 << qint64(24);
    QTest::newRow("negative font, negative tidy age (off)")
        << QByteArray(R"({"fontSize": -3, "autoTidyEphemeralHours": -5})") << 11.0 << qint64(0);
}

void TestZulStorageService::settingsOutsideTheirRangeAreBroughtIn()
{
    QFETCH(QByteArray, settings);
    QFETCH(double, fontSize);
    QFETCH(qint64, tidyHours);
    QVERIFY(writeBytes(folder() + "/config.json", settings));
    const ZulConfig loaded = ZulStorageService(folder()).loadConfig();
    QCOMPARE(loaded.fontSize, fontSize);
    QCOMPARE(loaded.autoTidyEphemeralHours, tidyHours);
}

void TestZulStorageService::readableFileIsReplacedWithoutCopy()
{
    // Written by another service of this process: the version last saved, so simply replaced.
    QVERIFY(ZulStorageService(folder()).saveNotes(makeVersion(QStringLiteral("other"), 2)).ok());
    QVERIFY(ZulStorageService(folder()).saveConfig(ZulConfig(false, ZulEdgeSide::left, 1, "EUR", 9, 0, 0)).ok());
    const ZulStorageService storage(folder());
    const ZulResult<ZulSavedFile> notes = storage.saveNotes(makeVersion(QStringLiteral("mine"), 1));
    const ZulResult<ZulSavedFile> config = storage.saveConfig(ZulConfig());
    QVERIFY(notes.ok() && config.ok());
    QVERIFY(notes.value().preservedFilePath.isEmpty() && config.value().preservedFilePath.isEmpty());
    // No copy of either file was made.
    QVERIFY(preservedFiles(folder()).isEmpty());
}

void TestZulStorageService::fileReplacedBehindOurBackIsChecked()
{
    const ZulStorageService storage(folder());
    QVERIFY(storage.saveNotes(makeVersion(QStringLiteral("a"), 2)).ok());
    QVERIFY(storage.saveNotes(makeVersion(QStringLiteral("b"), 2)).ok());
    // Something else scribbles over the file between two of our saves.
    const QByteArray scribble = "not notes at all";
    QVERIFY(writeBytes(storage.notesFileURL(), scribble));
    const ZulResult<ZulSavedFile> saved = storage.saveNotes(makeVersion(QStringLiteral("c"), 2));
    QVERIFY(saved.ok());
    // Foreign bytes found between two of our own saves are kept before being replaced, byte for
    // byte.
    QVERIFY(!saved.value().preservedFilePath.isEmpty());
    QCOMPARE(readBytes(saved.value().preservedFilePath), scribble);
}

void TestZulStorageService::byteOrderMarkIsAccepted()
{
    // Editors on other systems start a UTF-8 file with one.
    const ZulStorageService storage(folder());
    QVERIFY(storage.saveNotes(makeVersion(QStringLiteral("n"), 1)).ok() && storage.saveConfig(ZulConfig()).ok()
            && storage.saveCachedRates(CurrencyRateTable::offlineDefaults()).ok());
    for (const QString &path : {storage.notesFileURL(), storage.configFileURL(), storage.ratesFileURL()})
        QVERIFY(writeBytes(path, "\xEF\xBB\xBF" + readBytes(path)));
    const ZulStorageService fresh(folder());
    QCOMPARE(fresh.loadNotesReporting().outcome, ZulNotesLoadOutcome::loaded);
    // All three files load with no problem reported.
    QVERIFY(fresh.loadConfigReporting().problem.isEmpty() && fresh.loadCachedRatesReporting().problem.isEmpty());
}

void TestZulStorageService::preservedFilesAreNeverReplaced()
{
    const ZulStorageService storage(folder());
    const QByteArray readable = ZulStorageService::encodeNotes(makeVersion(QStringLiteral("r"), 1)).value();
    // Bytes found in the way of a save, and which of them are kept anew: the
    // same bytes as the newest copy kept for the same reason are not.
    const QList<std::pair<QByteArray, bool>> found = {{"first {", true}, {"first {", false}, {readable, true},
                                                      {"second [", true}, {readable, false}, {"first {", true}};
    QStringList kept;
    // 'first {' is kept, and the same bytes again reuse that copy. Readable bytes get a new
    // .replaced- copy, and 'second [' a new .unreadable- copy. Readable bytes again reuse the
    // .replaced- copy. 'first {' is then kept anew, because the newest .unreadable- copy now holds
    // 'second ['.
    for (const auto &[bytes, anew] : found) {
        QVERIFY(writeBytes(storage.notesFileURL(), bytes));
        const ZulResult<ZulSavedFile> saved = storage.saveNotes(makeVersion(QStringLiteral("x"), 1));
        QVERIFY(saved.ok());
        // A path already seen means the copy was reused; a new path means a new copy.
        QCOMPARE(kept.contains(saved.value().preservedFilePath), !anew);
        kept << saved.value().preservedFilePath;
        QCOMPARE(readBytes(kept.last()), bytes);
    }
    // Within the same second or not, each under its own name.
    QCOMPARE(preservedFiles(folder()).size(), 3);
    QCOMPARE(QDir(folder()).entryList({"notes.json.replaced-*"}).size(), 1);
}

void TestZulStorageService::directoryWhereFileShouldBe_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("notes") << "notes.json";
    QTest::newRow("config") << "config.json";
    QTest::newRow("rates") << "rates.json";
}

void TestZulStorageService::directoryWhereFileShouldBe()
{
    QFETCH(QString, name);
    // A directory with a file inside sits where the file should be, so the path can be neither
    // read as a file nor replaced.
    QVERIFY(QDir(folder()).mkpath(name + "/inner"));
    const ZulStorageService storage(folder());

    const ZulNotesLoadReport notes = storage.loadNotesReporting();
    QCOMPARE(storage.loadConfig(), ZulConfig());
    QCOMPARE(storage.loadCachedRates(), CurrencyRateTable::offlineDefaults());
    if (name == "notes.json") {
        QCOMPARE(notes.outcome, ZulNotesLoadOutcome::unreadable);
        QCOMPARE(notes.notes.size(), 2);
    }
    const ZulResult<ZulSavedFile> saved = name == "notes.json"
        ? storage.saveNotes(makeVersion(QStringLiteral("x"), 1))
        : name == "config.json" ? storage.saveConfig(ZulConfig())
                                : storage.saveCachedRates(CurrencyRateTable::offlineDefaults());
    // The save fails, names the file in its error, and leaves the directory and its content in
    // place.
    QVERIFY(!saved.ok());
    QVERIFY2(saved.error().contains(name), qPrintable(saved.error()));
    QVERIFY(QFileInfo(folder() + "/" + name + "/inner").isDir());
}

void TestZulStorageService::unwritableFolderReportsAndKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("folder without write permission") << "permissions";
    QTest::newRow("folder path under a regular file") << "under a file";
    QTest::newRow("no room to write, as on a full disk") << "size limit";
}

void TestZulStorageService::unwritableFolderReportsAndKeepsOldFile()
{
    QFETCH(QString, how);
    // The system's own words for the failure, where a write fails part way.
    const QString reason = how == "size limit" ? QString::fromStdString(std::generic_category().message(EFBIG)) : "";
    const bool byPermissions = how == "permissions";
    if (byPermissions && ::geteuid() == 0)
        QSKIP("running as root: file permissions do not stop root from writing");

    QString base = folder() + "/store";
    QVERIFY(QDir().mkpath(base));
    const QList<ZulNote> original = makeVersion(QStringLiteral("original"), 2);
    // A good notes file is written first, so the test can show that failed saves leave it
    // untouched.
    QVERIFY(ZulStorageService(base).saveNotes(original).ok());
    const QByteArray before = readBytes(base + "/notes.json");
    struct rlimit sizeLimit {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &sizeLimit) == 0);
    if (byPermissions) {
        QVERIFY(::chmod(QFile::encodeName(base).constData(), 0555) == 0);
    } else if (how == "size limit") {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = sizeLimit;
        tiny.rlim_cur = 64;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &tiny) == 0);
    } else {
        QVERIFY(writeBytes(folder() + "/plain-file", "x"));
        // A folder below a regular file can never be created.
        base = folder() + "/plain-file/store";
    }
    const ZulStorageService storage(base);
    const ZulResult<ZulSavedFile> notes = storage.saveNotes(makeVersion(QStringLiteral("new"), 1));
    const ZulResult<ZulSavedFile> config = storage.saveConfig(ZulConfig());
    const ZulResult<ZulSavedFile> rates = storage.saveCachedRates(CurrencyRateTable::offlineDefaults());
    ::setrlimit(RLIMIT_FSIZE, &sizeLimit);
    // The limit is already restored here. Every save must fail, and under the size limit each
    // error must carry the system's text for EFBIG; for the other cases the reason is empty and
    // always matches.
    for (const auto *result : {&notes, &config, &rates})
        QVERIFY2(!result->ok() && result->error().contains(reason), qPrintable(result->error()));
    if (how != "under a file") {
        // Another service on the same folder still reads what was there before.
        QCOMPARE(storage.loadNotes(), original);
        ::chmod(QFile::encodeName(base).constData(), 0755);
        // The file still holds the bytes written before the failed saves.
        QCOMPARE(readBytes(base + "/notes.json"), before);
        // No temporary file is left behind by the failed saves.
        QCOMPARE(QDir(base).entryList(QDir::Files), QStringList({"notes.json"}));
    } else {
        const ZulNotesLoadReport report = storage.loadNotesReporting();
        // With the folder impossible to create, loading still hands out starter notes, and the
        // failed write is reported.
        QCOMPARE(report.outcome, ZulNotesLoadOutcome::starterNotesCreated);
        QVERIFY2(!report.problem.isEmpty(), "a starter write that failed went unreported");
    }
    QVERIFY(!notes.error().isEmpty() && !config.error().isEmpty() && !rates.error().isEmpty());
}

void TestZulStorageService::undatableNoteIsNotWritten()
{
    const ZulStorageService storage(folder());
    const QList<ZulNote> good = makeVersion(QStringLiteral("good"), 1);
    QVERIFY(storage.saveNotes(good).ok());
    // An invalid date and year 10000, which does not fit the four-digit year form, each make the
    // whole save fail, and the earlier file stays.
    for (const QDateTime &bad : {QDateTime(), utc(10000, 1, 1)}) {
        QList<ZulNote> notes = good;
        notes.append(makeNote(QStringLiteral("bad"), bad));
        QVERIFY(!storage.saveNotes(notes).ok());
        QCOMPARE(storage.loadNotes(), good);
    }
}

void TestZulStorageService::totalStorageBytes_data()
{
    QTest::addColumn<QStringList>("files");  // name=size
    QTest::addColumn<qint64>("expected");
    QTest::newRow("no files") << QStringList() << qint64(0);
    QTest::newRow("notes only") << QStringList({"notes.json=1200"}) << qint64(1200);
    QTest::newRow("all three") << QStringList({"notes.json=1200", "config.json=30", "rates.json=7"}) << qint64(1237);
    // Only notes.json, config.json and rates.json are counted: 1200 + 30 + 7 = 1237 in the row
    // above, and just 30 here.
    QTest::newRow("other files not counted")
        << QStringList({"config.json=30", "notes.json.unreadable-20250110T120000Z=999", "other.txt=5"}) << qint64(30);
}

void TestZulStorageService::totalStorageBytes()
{
    QFETCH(QStringList, files);
    for (const QString &entry : files) {
        const QStringList parts = entry.split(u'=');
        QVERIFY(writeBytes(folder() + "/" + parts.at(0), QByteArray(parts.at(1).toInt(), 'a')));
    }
    QTEST(ZulStorageService(folder()).totalStorageBytes(), "expected");
}

void TestZulStorageService::removesStaleTemporaryFiles()
{
    // The notes a link into a folder of their own; "-old" files last written an hour ago.
    const QDir root(folder());
    QVERIFY(root.mkpath("synced") && root.mkpath("data"));
    // notes.json is a symbolic link, so its temporary files are looked for beside the link's
    // target and under the target's name.
    QVERIFY(QFile::link("../synced/mine.json", root.filePath("data/notes.json")));
    // Removed: an hour-old temp beside the link's target, and temps of config and rates in the
    // service folder whatever their age. Kept: a fresh temp beside the target, temps under the
    // wrong file name for their folder, and suffixes that are not only lower-case letters and
    // digits or are empty.
    const QStringList stale = {"synced/mine.json.tmp-old", "data/config.json.tmp-3kq9z1x", "data/rates.json.tmp-0"};
    const QStringList kept = {"synced/mine.json.tmp-new", "synced/notes.json.tmp-old", "data/mine.json.tmp-old",
                              "data/config.json.tmp-ABC", "data/config.json.tmp-a.part", "data/config.json.tmp-"};
    for (const QString &name : stale + kept) {
        QFile file(root.filePath(name));
        // Only the -old files are back-dated an hour; the rest keep the time they were made.
        QVERIFY(file.open(QIODevice::WriteOnly) && (!name.endsWith("-old") || file.setFileTime(
            QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime)));
    }
    // Returns the number of files removed: 3 here.
    QCOMPARE(ZulStorageService(root.filePath("data")).removeStaleTemporaryFiles(), stale.size());
    for (const QString &name : stale + kept)
        QVERIFY2(QFileInfo::exists(root.filePath(name)) != stale.contains(name), qPrintable(name));
}

void TestZulStorageService::tidyEphemeralNotes_data()
{
    QTest::addColumn<qint64>("maxAgeHours");
    QTest::addColumn<QStringList>("expectedKept");
    const QStringList all = {"old", "fresh", "pinned", "floating", "plain", "future", "older"};
    // 0 or less turns tidying off, so every note is kept.
    QTest::newRow("off at 0") << qint64(0) << all;
    QTest::newRow("off below 0") << qint64(-5) << all;
    // A note goes when it is ephemeral, neither pinned nor floating, and at least maxAgeHours old.
    // At 24 hours, "old" (exactly 24 h) and "older" go, while "fresh" stays.
    QTest::newRow("24 hours") << qint64(24) << QStringList({"fresh", "pinned", "floating", "plain", "future"});
    // At 1 hour "fresh" goes too, while "future", dated an hour ahead, is never old enough.
    QTest::newRow("1 hour") << qint64(1) << QStringList({"pinned", "floating", "plain", "future"});
    // 876,000 hours exceed every age here, so nothing goes.
    QTest::newRow("a century") << qint64(24 * 365 * 100) << all;
}

void TestZulStorageService::tidyEphemeralNotes()
{
    QFETCH(qint64, maxAgeHours);
    QFETCH(QStringList, expectedKept);
    const QDateTime now = utc(2025, 1, 10, 12);
    const auto note = [&](const char *title, qint64 secondsAgo, bool ephemeral, bool pinned, bool floating) {
        ZulNote n = makeNote(QString::fromLatin1(title), now.addSecs(-secondsAgo));
        n.isEphemeral = ephemeral;
        n.isPinned = pinned;
        n.isFloatingSticky = floating;
        return n;
    };
    const QList<ZulNote> notes = {
        note("old", 24 * 3600, true, false, false),            // exactly at the limit: goes
        note("fresh", 24 * 3600 - 60, true, false, false),     // 23 h 59 min: stays
        note("pinned", 1000 * 3600, true, true, false),
        note("floating", 1000 * 3600, true, false, true),
        note("plain", 1000 * 3600, false, false, false),
        note("future", -3600, true, false, false),
        note("older", 48 * 3600, true, false, false),
    };
    const ZulStorageService::TidyResult result =
        ZulStorageService::tidyEphemeralNotes(notes, maxAgeHours, now);
    QCOMPARE(titlesOf(result.kept), expectedKept);
    // Kept notes keep their order, and removedCount is the difference between the two lists.
    QCOMPARE(result.removedCount, int(notes.size() - expectedKept.size()));
}

void TestZulStorageService::overlappingSavesLeaveOneCompleteVersion()
{
    const ZulStorageService shared(folder());
    const QList<QList<ZulNote>> versions = {makeVersion(QStringLiteral("A"), 40),
                                            makeVersion(QStringLiteral("B"), 40),
                                            makeVersion(QStringLiteral("C"), 40)};
    std::atomic<int> failedSaves = 0;
    std::atomic<int> badReads = 0;
    std::atomic<int> reads = 0;
    std::atomic<bool> writing = true;

    const auto writer = [&](const ZulStorageService &storage, const QList<ZulNote> &version) {
        // Each of a writer's 60 saves must succeed despite the other writers.
        for (int i = 0; i < 60; ++i) {
            if (!storage.saveNotes(version).ok())
                ++failedSaves;
        }
    };
    // A full version is saved first, so the reader's first read finds a file.
    QVERIFY(shared.saveNotes(versions.at(0)).ok());
    std::thread reader([&] {
        while (writing) {
            const ZulResult<QList<ZulNote>> seen =
                ZulStorageService::decodeNotes(readBytes(shared.notesFileURL()));
            ++reads;
            // Anything other than one of the three whole versions, including a failed decode,
            // counts as a bad read. This shows each save replaces the file in one step.
            if (!seen || !versions.contains(seen.value()))
                ++badReads;
        }
    });
    // Two threads on one service value, a third on a separate one for the same folder.
    std::thread a(writer, std::cref(shared), std::cref(versions.at(0)));
    std::thread b(writer, std::cref(shared), std::cref(versions.at(1)));
    // c gets its own service value for the same folder, moved into the thread.
    std::thread c(writer, ZulStorageService(folder()), std::cref(versions.at(2)));
    a.join();
    b.join();
    c.join();
    writing = false;
    reader.join();

    QCOMPARE(failedSaves.load(), 0);
    QCOMPARE(badReads.load(), 0);
    QVERIFY(reads.load() > 0);
    QVERIFY(versions.contains(shared.loadNotes()));
    // Saves by the other writers are not taken for outside changes: no copy is kept, and no
    // temporary file is left.
    QVERIFY(preservedFiles(folder()).isEmpty());
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList({"notes.json"}));
}

QTEST_GUILESS_MAIN(TestZulStorageService)
#include "tst_zulstorageservice.moc"
