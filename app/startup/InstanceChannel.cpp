#include "app/startup/InstanceChannel.h"

#include "dialogs/about/ProgramVersion.h"

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QSharedMemory>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

// A server that started as it should is news only to whoever looks for it; its failures and recoveries stay
// on the terminal.
Q_LOGGING_CATEGORY(lcInstance, "cantivo.startup.instance")

namespace {

QString UserId()
{
    return QString::number(::getuid());
}

QByteArray PathMessage(const QString& path)
{
    const QByteArray bytes = path.toUtf8();
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(bytes.size()), message.data());
    return message + bytes;
}

} // namespace

QString InstanceSegmentKey()
{
    return QLatin1String(gProductCode) + QLatin1Char('-') + UserId();
}

QString InstanceServerBaseName()
{
    const QString name = QStringLiteral("Cantivo-") + UserId();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QFileInfo folder(QString::fromLocal8Bit(runtime));
    // The desktop makes the runtime folder for the user alone (mode 0700); only such a folder is taken.
    if (!runtime.isEmpty() && folder.isDir() && folder.ownerId() == ::getuid() &&
        (folder.permissions() &
         (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)) == 0)
        return folder.absoluteFilePath() + QLatin1Char('/') + name;
    return name;
}

bool IsPeerThisUser(qintptr socketDescriptor)
{
    struct ucred credentials = {};
    socklen_t nLength = sizeof(credentials);
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &nLength) !=
        0)
        return false;
    return credentials.uid == ::getuid();
}

bool ReadPublishedServerName(QSharedMemory& segment, QString* pName)
{
    if (!segment.attach(QSharedMemory::ReadWrite))
        return false;
    QString name;
    segment.lock();
    {
        QBuffer buffer;
        buffer.setData(static_cast<const char*>(segment.constData()), segment.size());
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in >> name;
        if (in.status() != QDataStream::Ok)
            name.clear();
    }
    segment.unlock();
    segment.detach();
    *pName = name;
    return !name.isEmpty();
}

bool PublishServerName(QSharedMemory& segment, const QString& name)
{
    if (segment.isAttached())
        segment.detach();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QDataStream out(&buffer);
    out << name;
    const int nSize = static_cast<int>(buffer.size());
    if (!segment.create(nSize, QSharedMemory::ReadWrite)) {
        // A segment of the key that the look for a running instance did not reach (its key file was made
        // only now) is one a crashed instance left: attaching and detaching removes it when nobody else holds
        // it. A segment some process still holds stays, and the name is not published.
        if (segment.error() != QSharedMemory::AlreadyExists || !segment.attach())
            return false;
        segment.detach();
        if (!segment.create(nSize, QSharedMemory::ReadWrite))
            return false;
    }
    segment.lock();
    memcpy(segment.data(), buffer.data().constData(), static_cast<size_t>(qMin(segment.size(), nSize)));
    segment.unlock();
    return true;
}

bool SendToRunningInstance(const QString& serverName, const QString& path, bool* pAnswered,
                           int nGreetingTimeoutMs)
{
    *pAnswered = true;
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(1000)) {
        qDebug().noquote() << "Client: the local server did not respond.";
        return false;
    }
    if (!IsPeerThisUser(socket.socketDescriptor())) {
        qDebug().noquote() << "Client: the local server belongs to another user.";
        return false;
    }
    qCDebug(lcInstance).noquote() << "Client: connected to a local server!";
    if (path.isEmpty()) {
        *pAnswered = socket.bytesAvailable() > 0 || socket.waitForReadyRead(nGreetingTimeoutMs);
        return true;
    }
    const QByteArray message = PathMessage(path);
    const qint64 nWritten = socket.write(message);
    socket.waitForBytesWritten(1000);
    if (nWritten > 0)
        qCDebug(lcInstance).noquote() << QStringLiteral("Client: %1 bytes were sent.").arg(nWritten);
    // The server ends the connection once it has read the path; leaving first could lose it when the server
    // takes the connection only later.
    if (socket.state() == QLocalSocket::ConnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

CInstanceServer::CInstanceServer(QObject* pParent) : QObject(pParent) {}

CInstanceServer::~CInstanceServer() = default;

bool CInstanceServer::startLocalServer(QString& name)
{
    QString candidate = name;
    for (int i = 0; i < 256; ++i) {
        if (createLocalServer(candidate)) {
            name = candidate;
            return true;
        }
        candidate = name + QString::number(i);
    }
    return false;
}

bool CInstanceServer::createLocalServer(const QString& name)
{
    // Listening with user-only access puts the new socket in place by renaming it over any file of that name,
    // so a name that is taken is looked at first: a server that answers keeps it, and only a socket nobody
    // answers on (left by an instance that crashed) is removed.
    const QString socketPath =
        name.startsWith(QLatin1Char('/')) ? name : QDir::tempPath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(socketPath) || QFileInfo(socketPath).isSymLink()) {
        QLocalSocket probe;
        probe.connectToServer(name);
        const bool bAlive = probe.waitForConnected(1000);
        probe.abort();
        if (bAlive) {
            qDebug().noquote() << QStringLiteral("Server: unable to start server ") + name;
            return false;
        }
        // A start that found what a crash left behind says so whatever the log rules: it explains a window
        // that took over from one the user still remembers.
        if (QLocalServer::removeServer(name))
            qWarning().noquote() << QStringLiteral("Server: local server ") + name +
                                      QStringLiteral(
                                          " successfully recovered after previous unclean shutdown.");
        else
            qWarning().noquote() << QStringLiteral("Server: unable to recover local server ") + name +
                                      QStringLiteral(" after previous unclean shutdown.");
    }
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_pServer->listen(name)) {
        connect(m_pServer, &QLocalServer::newConnection, this, &CInstanceServer::slotNewConnection);
        qCDebug(lcInstance).noquote()
            << QStringLiteral("Server: local server ") + name + QStringLiteral(" successfully created.");
        return true;
    }
    qDebug().noquote() << QStringLiteral("Server: unable to start server ") + name;
    m_pServer->close();
    m_pServer->deleteLater();
    m_pServer = nullptr;
    return false;
}

void CInstanceServer::slotNewConnection()
{
    while (QLocalSocket* pSocket = m_pServer ? m_pServer->nextPendingConnection() : nullptr) {
        if (!IsPeerThisUser(pSocket->socketDescriptor())) {
            pSocket->abort();
            pSocket->deleteLater();
            continue;
        }
        // A later start writes its path and ends at once, often before its connection is taken here: what it
        // sent is read before the end of the connection is handled.
        connect(pSocket, &QLocalSocket::disconnected, this, [this, pSocket]() {
            if (m_buffers.contains(pSocket))
                ReadFrom(pSocket);
            m_buffers.remove(pSocket);
            pSocket->deleteLater();
        });
        connect(pSocket, &QLocalSocket::readyRead, this, &CInstanceServer::slotReadClient);
        m_buffers.insert(pSocket, QByteArray());
        qCDebug(lcInstance).noquote() << "Server: a new client is connected.";
        // Whatever already came is taken before the greeting, which fails on a peer that has gone and would
        // then discard it.
        pSocket->waitForReadyRead(0);
        ReadFrom(pSocket);
        if (!m_buffers.contains(pSocket))
            continue;
        pSocket->write("OK", 2);
        pSocket->flush();
    }
}

void CInstanceServer::slotReadClient()
{
    if (auto* pSocket = qobject_cast<QLocalSocket*>(sender()))
        ReadFrom(pSocket);
}

void CInstanceServer::ReadFrom(QLocalSocket* pSocket)
{
    if (!m_buffers.contains(pSocket))
        return;
    QByteArray& buffer = m_buffers[pSocket];
    buffer += pSocket->readAll();
    if (buffer.size() < 4)
        return;
    const quint32 nLength = qFromBigEndian<quint32>(buffer.constData());
    if (nLength > kMaxPathBytes) {
        qDebug().noquote() << QStringLiteral("Server: refused a path of %1 bytes.").arg(nLength);
        m_buffers.remove(pSocket);
        pSocket->abort();
        pSocket->deleteLater();
        return;
    }
    if (static_cast<quint32>(buffer.size()) < 4 + nLength)
        return;
    const QString path = QString::fromUtf8(buffer.constData() + 4, static_cast<int>(nLength));
    m_buffers.remove(pSocket);
    pSocket->disconnectFromServer();
    pSocket->deleteLater();
    if (path.isEmpty())
        return;
    qCDebug(lcInstance).noquote() << QStringLiteral("Server: received data: ") + path;
    Deliver(path);
}

void CInstanceServer::SetReceiver(std::function<void(const QString&)> receiver)
{
    m_receiver = std::move(receiver);
    if (!m_receiver)
        return;
    const QStringList pending = m_pendingPaths;
    m_pendingPaths.clear();
    for (const QString& path : pending)
        m_receiver(path);
}

void CInstanceServer::Deliver(const QString& path)
{
    if (m_receiver)
        m_receiver(path);
    else
        m_pendingPaths << path;
}
