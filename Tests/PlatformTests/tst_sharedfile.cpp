/*
 * Checks that SharedFile::replaceWhole puts a file in place in a crash-safe order: write, flush
 * the file, rename, then flush the folder. The test wraps the system's steps so that each call is
 * logged by name before it runs. Each data row then replaces "data/file.json" directly or through
 * a link and compares the log, the resulting bytes, whether the link survived and what was left in
 * the linked folder.
 */
#include "SharedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The system's own steps, each noted as it runs.
SharedFile::ReplaceSteps recording(QStringList &log)
{
    const SharedFile::ReplaceSteps system = SharedFile::ReplaceSteps::system();
    SharedFile::ReplaceSteps steps;
    steps.write = [&log, system](int fd, QByteArrayView bytes) { return log << "write", system.write(fd, bytes); };
    steps.syncFile = [&log, system](int fd) { return log << "sync file", system.syncFile(fd); };
    steps.rename = [&log, system](const QByteArray &from, const QByteArray &to) {
        return log << "rename", system.rename(from, to);
    };
    steps.syncFolder = [&log, system](const QString &folder) {
        log << "sync folder " + QDir(folder).dirName();
        system.syncFolder(folder);
    };
    return steps;
}

} // namespace

class TestSharedFile : public QObject
{
    Q_OBJECT

private slots:
    void replaceIsFlushedBeforeAndAfterTheRename_data();
    void replaceIsFlushedBeforeAndAfterTheRename();
};

void TestSharedFile::replaceIsFlushedBeforeAndAfterTheRename_data()
{
    QTest::addColumn<QString>("link");  // what data/file.json is a link to, if anything
    QTest::addColumn<bool>("existing");
    QTest::addColumn<qsizetype>("size"); // of the new file, written in several writes from a megabyte on
    QTest::newRow("over an older file") << "" << true << qsizetype(9);
    QTest::newRow("where there was none") << "" << false << qsizetype(9);
    QTest::newRow("through a relative link") << "../synced/file.json" << true << qsizetype(9);
    // "hop" is the link made below in data, which leads on to ../synced/file.json.
    QTest::newRow("through a link to a link") << "hop" << true << qsizetype(9);
    QTest::newRow("through a link to a file not there yet") << "../synced/file.json" << false << qsizetype(9);
    QTest::newRow("empty") << "" << true << qsizetype(0);
    // That is 3,145,735 bytes, past the megabyte from which the write is split.
    QTest::newRow("megabytes and a few bytes") << "" << true << qsizetype((3 << 20) + 7);
}

void TestSharedFile::replaceIsFlushedBeforeAndAfterTheRename()
{
    QFETCH(QString, link);
    QFETCH(bool, existing);
    QFETCH(qsizetype, size);
    QByteArray bytes(size, Qt::Uninitialized);
    // The letter shifts every 4096 bytes (i=1 gives 'h', i=4096 gives 'v'), so a chunk written in
    // the wrong place changes the content.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 4096) % 26);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("data")) && QDir().mkpath(dir.filePath("synced")));
    const QString path = dir.filePath("data/file.json");
    const QString target = link.isEmpty() ? path : dir.filePath("synced/file.json");
    // Made in every row, so "hop" always exists beside file.json.
    QVERIFY(::symlink("../synced/file.json", QFile::encodeName(dir.filePath("data/hop")).constData()) == 0);
    if (!link.isEmpty())
        QVERIFY(QFile::link(link, path));
    if (existing) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    QStringList log;
    const SharedFile::Replaced replaced = SharedFile::replaceWhole(path, bytes, 0666, recording(log));
    QVERIFY2(replaced.failure.isEmpty(), qPrintable(replaced.failure));
    // The data reaches the disk before the name points at it, and the name
    // itself after; through a link, in the folder the link leads to.
    QCOMPARE(log, QStringList({"write", "sync file", "rename", link.isEmpty() ? "sync folder data" : "sync folder synced"}));
    QVERIFY(readBytes(target) == bytes);
    QCOMPARE(QFileInfo(path).isSymLink(), !link.isEmpty());
    // Hidden entries count too, so a temporary file left in the target's folder would fail this
    // check.
    QCOMPARE(QDir(dir.filePath("synced")).entryList(QDir::Files | QDir::Hidden),
             link.isEmpty() ? QStringList() : QStringList({"file.json"}));
}

QTEST_GUILESS_MAIN(TestSharedFile)

#include "tst_sharedfile.moc"
