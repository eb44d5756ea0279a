#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QSharedMemory;

// One running instance per user. The first start publishes the name of its local server in a shared-memory
// segment; a later start reads it, hands its file path to that server and ends. The segment's key and the
// server's name carry the user id, and the server sits in the user's own runtime folder where there is one,
// so two users never meet; a connection from another user is refused all the same.
//
// The exchange: the server greets every connection with the two bytes "OK"; a later start with a path sends
// its length (32 bits, big-endian) and its UTF-8 bytes. A path is taken only once it has arrived whole.

// "CANTIVO-3-<user id>".
QString InstanceSegmentKey();
// The base name of the server: "<runtime folder>/Cantivo-<user id>", or "Cantivo-<user id>" (a socket in the
// temporary folder, for the user only) where the desktop gives no runtime folder.
QString InstanceServerBaseName();

// The server name a running instance published, read under the segment's lock; false when there is no
// segment or it holds no name. Leaves the segment detached.
bool ReadPublishedServerName(QSharedMemory& segment, QString* pName);
// Creates the segment holding the name (the process stays attached); false when it cannot be created.
bool PublishServerName(QSharedMemory& segment, const QString& name);

// The later start's side: connects (1000 ms), then either sends the path (1000 ms to write, as long again for
// the server to read it and end the connection) or, without a path, waits up to the greeting time-out for the
// greeting. True when a connection was made; *pAnswered tells whether a greeting came (true when a path was
// sent, which does not wait for it).
bool SendToRunningInstance(const QString& serverName, const QString& path, bool* pAnswered,
                           int nGreetingTimeoutMs = 15000);

// The running instance's side.
class CInstanceServer : public QObject
{
    Q_OBJECT
public:
    explicit CInstanceServer(QObject* pParent = nullptr);
    ~CInstanceServer() override;

    // Tries the base name, then the base name followed by 0 to 254; on success the name holds the one used.
    bool startLocalServer(QString& name);
    // Listens under exactly this name. A name that is taken is freed only when nothing answers a connect to
    // it (the socket of an instance that crashed); a live server keeps its name.
    bool createLocalServer(const QString& name);
    QLocalServer* GetServer() const { return m_pServer; }

    // Where received paths go. Until a receiver is set they are kept, and setting one hands them over in the
    // order they came.
    void SetReceiver(std::function<void(const QString&)> receiver);
    QStringList PendingPaths() const { return m_pendingPaths; }
    // A longer announced path ends the connection unread.
    static constexpr quint32 kMaxPathBytes = 65536;

private slots:
    void slotNewConnection();
    void slotReadClient();

private:
    void ReadFrom(QLocalSocket* pSocket);
    void Deliver(const QString& path);

    QLocalServer* m_pServer = nullptr;
    QHash<QLocalSocket*, QByteArray> m_buffers;
    std::function<void(const QString&)> m_receiver;
    QStringList m_pendingPaths;
};

// True when the process at the other end of the local socket runs as this user.
bool IsPeerThisUser(qintptr socketDescriptor);
