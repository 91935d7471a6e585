/*
 * Checks that the first claim of an application id becomes primary and listens on a local socket,
 * and that later claims pass their request to it and report handedOver. The binary also plays the
 * later launch: main sends "--launch" runs to launchMode, which claims once and turns the role
 * into an exit code, and launch() starts such a child and waits for that code. init points
 * XDG_RUNTIME_DIR at a fresh temporary folder for every row and cleanup puts it back, so no socket
 * or lock file carries over between rows.
 */
#include "VeskKit/System/VeskSingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Exit codes of the helper mode, one per role.
constexpr int exitHandedOver = 0;
constexpr int exitPrimary = 2;
constexpr int exitFailed = 3;

// Parent and child use the same id, so both derive the same socket path: the runtime folder plus
// the id and ".instance".
const QString appId = QStringLiteral("com.quarnell.SingleInstanceTest");

// The test binary started again with --launch acts as a later launch of the
// application: it claims and exits with the code of its role.
int launchMode(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    VeskSingleInstance instance(appId);
    switch (instance.claim()) {
    case VeskSingleInstance::Role::handedOver:
        return exitHandedOver;
    case VeskSingleInstance::Role::primary:
        return exitPrimary;
    case VeskSingleInstance::Role::failed:
        return exitFailed;
    }
    return exitFailed;
}

} // namespace

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void laterLaunchHandsOverAndExits_data();
    void laterLaunchHandsOverAndExits();
    void firstLaunchBecomesPrimary_data();
    void firstLaunchBecomesPrimary();
    void strangerAtTheSocketIsIgnored_data();
    void strangerAtTheSocketIsIgnored();
    void silentServerMeansFailure();
    void socketIsTheUsersAlone_data();
    void socketIsTheUsersAlone();
    void reopenRequestNeedsAListeningCopy_data();
    void reopenRequestNeedsAListeningCopy();

private:
    // Returns the child's exit code, or -1 if it did not start within 5 s, -2 if it still ran
    // after 15 s, and -3 if it crashed; none of these equals a role code.
    int launch();

    // Replaced in init for every row; resetting it in cleanup deletes the folder with any socket
    // and lock files left in it.
    std::unique_ptr<QTemporaryDir> m_runtime;
    QByteArray m_savedRuntime;
};

void tst_SingleInstance::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    // QProcess children inherit this environment, so the later launch looks for the socket in the
    // same folder as the primary here.
    qputenv("XDG_RUNTIME_DIR", m_runtime->path().toUtf8());
}

void tst_SingleInstance::cleanup()
{
    qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    m_runtime.reset();
}

int tst_SingleInstance::launch()
{
    // Started asynchronously: the primary in this process must keep its
    // event loop running to answer.
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {"--launch"});
    if (!process.waitForStarted(5000))
        return -1;
    // qWaitFor processes events while it polls, which lets the primary accept and answer the
    // child; a blocking waitForFinished would not.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000))
        return -2;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
}

void tst_SingleInstance::laterLaunchHandsOverAndExits_data()
{
    QTest::addColumn<int>("launches");
    QTest::newRow("one later launch") << 1;
    QTest::newRow("three later launches") << 3;
}

void tst_SingleInstance::laterLaunchHandsOverAndExits()
{
    QFETCH(int, launches);

    VeskSingleInstance primary(appId);
    QCOMPARE(primary.claim(), VeskSingleInstance::Role::primary);
    QCOMPARE(primary.socketPath(), m_runtime->filePath(appId + ".instance"));
    QSignalSpy reopened(&primary, &VeskSingleInstance::reopenRequested);

    for (int i = 1; i <= launches; ++i) {
        QCOMPARE(launch(), exitHandedOver);
        // The signal reaches the spy through this process's event loop, possibly after the child
        // has exited, hence the retrying compare; the i-th launch must raise the count to exactly
        // i, so each handover emits once.
        QTRY_COMPARE(reopened.count(), i);
    }
}

void tst_SingleInstance::firstLaunchBecomesPrimary_data()
{
    QTest::addColumn<QString>("leftover");
    QTest::newRow("clean runtime folder") << "";
    QTest::newRow("socket file of a crashed copy") << "socket";
    QTest::newRow("stale lock file") << "lock";
    QTest::newRow("a copy that let go of it") << "released";
    QTest::newRow("a copy ending without an answer") << "ending";
}

void tst_SingleInstance::firstLaunchBecomesPrimary()
{
    QFETCH(QString, leftover);

    const QString path = m_runtime->filePath(appId + ".instance");
    if (leftover == QLatin1String("socket")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (leftover == QLatin1String("lock")) {
        QFile file(path + ".lock");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The lock of a process on this machine that no longer runs.
        file.write("999999\nveskzul\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // Built for every row but claims only in the "released" row, where it stays alive, so release
    // alone must free the socket path for the child.
    VeskSingleInstance earlier(appId);
    if (leftover == QLatin1String("released")) {
        QCOMPARE(earlier.claim(), VeskSingleInstance::Role::primary);
        earlier.release();
    }
    QLocalServer ending; // takes the launch's request, then goes away without a word
    // Through the short-circuit, listen runs only in the "ending" row; in the others the server
    // never listens and the handler below never fires.
    QVERIFY(leftover != QLatin1String("ending") || ending.listen(path));
    // 200 ms after the child connects, the server closes without writing anything, and the child
    // must then take over as primary; in silentServerMeansFailure the listener stays and the claim
    // fails instead. The timer is parented to the server, so it cannot fire after the server is
    // gone.
    connect(&ending, &QLocalServer::newConnection, this,
            [&ending] { QTimer::singleShot(200, &ending, [&ending] { ending.close(); }); });
    QCOMPARE(launch(), exitPrimary);

    // That copy has ended; the next claim is primary again.
    VeskSingleInstance instance(appId);
    QCOMPARE(instance.claim(), VeskSingleInstance::Role::primary);
}

void tst_SingleInstance::strangerAtTheSocketIsIgnored_data()
{
    QTest::addColumn<QByteArray>("says");
    // The primary must drop a connection that sends a line other than its request, and also one
    // that sends nothing and stays open.
    QTest::newRow("another line") << QByteArray("something else\n");
    QTest::newRow("nothing, for good") << QByteArray();
}

void tst_SingleInstance::strangerAtTheSocketIsIgnored()
{
    QFETCH(QByteArray, says);
    VeskSingleInstance primary(appId);
    QCOMPARE(primary.claim(), VeskSingleInstance::Role::primary);
    QSignalSpy reopened(&primary, &VeskSingleInstance::reopenRequested);

    QLocalSocket stranger;
    stranger.connectToServer(primary.socketPath());
    QVERIFY(stranger.waitForConnected(2000));
    stranger.write(says);
    stranger.flush();
    QTRY_COMPARE_WITH_TIMEOUT(stranger.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(reopened.count(), 0);

    // The primary still serves proper requests.
    QCOMPARE(launch(), exitHandedOver);
    QTRY_COMPARE(reopened.count(), 1);
}

void tst_SingleInstance::silentServerMeansFailure()
{
    // Something listens at the socket but never answers.
    QLocalServer silent;
    QVERIFY(silent.listen(m_runtime->filePath(appId + ".instance")));
    VeskSingleInstance instance(appId);
    // The listener accepts but never answers, so the claim can neither hand over nor take the path
    // from it, and after the short wait it reports failed.
    QCOMPARE(instance.claim(500), VeskSingleInstance::Role::failed);
}

void tst_SingleInstance::socketIsTheUsersAlone_data()
{
    QTest::addColumn<bool>("privateFolder");
    QTest::newRow("runtime folder of the user's own") << true;
    // The runtime folder and Qt's stand-in for it are open to all, so the
    // socket goes to the temporary folder.
    QTest::newRow("no folder of the user's own") << false;
}

void tst_SingleInstance::socketIsTheUsersAlone()
{
    QFETCH(bool, privateFolder);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QByteArray savedTemp = qgetenv("TMPDIR");
    const auto restoreTemp = qScopeGuard([&] { qputenv("TMPDIR", savedTemp); });
    if (!privateFolder) {
        const QDir folder(m_runtime->path());
        for (const QString &open :
             {QStringLiteral("open"), QStringLiteral("runtime-") + QFileInfo(folder.path()).owner()}) {
            QVERIFY(folder.mkpath(open));
            QVERIFY(QFile::setPermissions(folder.filePath(open), owner | others));
        }
        qputenv("XDG_RUNTIME_DIR", folder.filePath(QStringLiteral("open")).toUtf8());
        qputenv("TMPDIR", folder.path().toUtf8());
        // The temporary folder becomes readable and enterable by others but not writable, so a
        // socket placed there sits in a folder that is not shut and must restrict itself.
        QVERIFY(QFile::setPermissions(folder.path(), owner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    VeskSingleInstance primary(appId);
    QCOMPARE(primary.claim(), VeskSingleInstance::Role::primary);
    const QFileInfo socket(primary.socketPath());
    QVERIFY(socket.exists());
    // Nobody else reaches the socket: its folder keeps them out, or the
    // socket itself does.
    const bool folderShut = !(QFileInfo(socket.absolutePath()).permissions() & others);
    QCOMPARE(folderShut, privateFolder);
    QVERIFY(folderShut || !(socket.permissions() & others));
    QCOMPARE(launch(), exitHandedOver);
}

void tst_SingleInstance::reopenRequestNeedsAListeningCopy_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("listening");

    QTest::newRow("nobody listens") << appId << false;
    QTest::newRow("empty id") << QString() << true;
    // An id is a name, never a path, even one that would lead back to the
    // running copy's socket.
    QTest::newRow("id with a slash") << QStringLiteral("sub/../") + appId << true;
}

void tst_SingleInstance::reopenRequestNeedsAListeningCopy()
{
    QFETCH(QString, id);
    QFETCH(bool, listening);
    // Makes "sub" exist so that "sub/../" plus the id would resolve on disk to the running copy's
    // socket; without it the slash row could pass only because the path is missing.
    QVERIFY(QDir(m_runtime->path()).mkpath(QStringLiteral("sub")));
    VeskSingleInstance running(appId);
    if (listening)
        QCOMPARE(running.claim(500), VeskSingleInstance::Role::primary);
    QSignalSpy reopened(&running, &VeskSingleInstance::reopenRequested);
    QVERIFY(!VeskSingleInstance::requestReopen(id, 500));
    QTest::qWait(50);
    QCOMPARE(reopened.count(), 0);
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--launch") == 0)
        return launchMode(argc, argv);
    // A hand-written main stands in for QTEST_MAIN so the same binary can also run as the later
    // launch.
    QCoreApplication app(argc, argv);
    tst_SingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
