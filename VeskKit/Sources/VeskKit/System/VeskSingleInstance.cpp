#include "VeskKit/System/VeskSingleInstance.h"

#include "FolderLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace {

const QByteArray reopenRequest = QByteArrayLiteral("reopen\n");
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");
// A request is one short line; anything longer is not ours.
constexpr qint64 maxRequestBytes = 64;
// A launch writes its request as soon as it is connected and gives up on the
// answer after claim()'s wait; a client still silent after as long is no
// launch of ours, and would otherwise keep a descriptor for as long as it
// likes (thousands of them run the process out of descriptors).
constexpr int silentClientMs = 3000;

// A folder only its owner, this user, can enter: whatever is inside is out
// of everyone else's reach, whatever its own permissions say.
bool isPrivateFolder(const QString& path)
{
    const QFileInfo folder(path);
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return folder.isDir() && folder.ownerId() == ::getuid() && !(folder.permissions() & others);
}

} // namespace

VeskSingleInstance::VeskSingleInstance(const QString& applicationId, QObject* parent)
    : QObject(parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_socketPath = folder + u'/' + applicationId + QStringLiteral(".instance");
}

VeskSingleInstance::~VeskSingleInstance()
{
    if (m_server)
        m_server->close();
}

VeskSingleInstance::Role VeskSingleInstance::claim(int timeoutMs)
{
    if (m_server)
        return Role::primary;

    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(qMax<qint64>(100, timeoutMs - clock.elapsed())); };

    // A lock the kernel holds, not a lock file made and removed: on a disk
    // the runtime folder may lie on (a private one instead of the desktop's
    // memory-backed folder), writing a lock file through to the disk and
    // removing it took milliseconds at every launch. The kernel lets go of
    // it when a launch ends in any way, so none is left stale either. Where
    // the folder keeps no locks, launches go unserialised rather than giving
    // up: the hand-over itself still works. The file stays, under a name of
    // its own: an earlier version's launch would take it for a lock file
    // left behind and wait for it to grow old.
    const QFileInfo socket(m_socketPath);
    const FolderLock lock = FolderLock::take(socket.absolutePath(), socket.fileName() + QStringLiteral(".claim"),
                                             std::chrono::milliseconds(timeoutMs));
    if (lock.state() == FolderLock::State::heldElsewhere)
        return Role::failed;

    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (!socket.waitForConnected(left()))
            break;
        socket.write(reopenRequest);
        socket.flush();
        QByteArray reply;
        while (!reply.contains('\n') && socket.waitForReadyRead(left()))
            reply += socket.readAll();
        if (reply == acknowledgement)
            return Role::handedOver;
        // A copy on its way out has stopped answering and lets go of the
        // socket: this launch takes over once it has. A copy that holds on
        // without a word is not ours to replace.
        if (socket.state() != QLocalSocket::UnconnectedState || clock.elapsed() >= timeoutMs)
            return Role::failed;
    }

    // Nobody answers: whatever is left at the path is the socket of a copy
    // that ended without cleaning up.
    QLocalServer::removeServer(m_socketPath);
    auto* server = new QLocalServer(this);
    // Only the user may reach the socket. In a folder of their own that holds
    // already; elsewhere Qt makes the socket in a folder of its own, sets its
    // permissions there and moves it into place, a folder made and removed
    // on the disk at every launch.
    if (!isPrivateFolder(socket.absolutePath()))
        server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        delete server;
        return Role::failed;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &VeskSingleInstance::acceptConnections);
    return Role::primary;
}

void VeskSingleInstance::release()
{
    if (m_server) {
        m_server->close();
        delete m_server.data();
    }
}

bool VeskSingleInstance::requestReopen(const QString& applicationId, int timeoutMs)
{
    if (applicationId.isEmpty() || applicationId.contains(u'/'))
        return false;
    QLocalSocket socket;
    socket.connectToServer(VeskSingleInstance(applicationId).socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(reopenRequest);
    // The copy may run on this very thread, so its acknowledgement cannot be
    // awaited here; the request is complete once written.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    socket.disconnectFromServer();
    return true;
}

void VeskSingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(silentClientMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxRequestBytes)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(maxRequestBytes);
            if (line != reopenRequest) {
                socket->abort();
                return;
            }
            socket->write(acknowledgement);
            socket->flush();
            socket->disconnectFromServer();
            emit reopenRequested();
        });
    }
}
