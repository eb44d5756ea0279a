/*
 * Exercises how a second start finds the running one and hands it a file path. A server name is
 * published in shared memory, a client connects to that local socket, the server greets with "OK",
 * and the client sends a length-prefixed UTF-8 path. The server keeps a path as pending until a
 * receiver is set, and the tests run the event loop with qWaitFor so that socket traffic gets
 * handled. Socket names lie in a temporary folder made anew for each test, so equal names in
 * different tests do not collide.
 */
#include "app/startup/InstanceChannel.h"

#include <QBuffer>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class InstanceChannelTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Name(const char* pszName) const
    {
        return m_dir.path() + QLatin1Char('/') + QLatin1String(pszName);
    }

    // Builds the wire form by hand, so the tests can cut it at chosen bytes: a 32-bit big-endian
    // count of UTF-8 bytes, not characters, then the bytes. A path of 28 bytes starts with 00 00
    // 00 1C.
    static QByteArray Message(const QByteArray& utf8)
    {
        QByteArray message(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(utf8.size()), message.data());
        return message + utf8;
    }

    QTemporaryDir m_dir;
};

TEST_F(InstanceChannelTest, KeyAndServerNameCarryTheUserId)
{
    const QString uid = QString::number(::getuid());
    EXPECT_EQ(InstanceSegmentKey(), QStringLiteral("CANTIVO-3-") + uid);
    // The test run's runtime folder is private to the user, so the server lives there.
    EXPECT_EQ(InstanceServerBaseName(),
              QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/Cantivo-") + uid);
    // A runtime folder others may enter is not taken.
    QTemporaryDir open;
    QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    // The second call must see the new value, so the base name has to be worked out from the
    // environment on each call. With the folder refused, a bare name without a directory is
    // expected.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    EXPECT_EQ(InstanceServerBaseName(), QStringLiteral("Cantivo-") + uid);
}

TEST_F(InstanceChannelTest, APathOutsideLatin1ArrivesUnchangedAndWaitsForItsReceiver)
{
    CInstanceServer server;
    QString name = Name("srv");
    ASSERT_TRUE(server.startLocalServer(name));
    EXPECT_EQ(name, Name("srv"));

    const QString path = QString::fromUtf8("/home/user/Ωδή – café/日本語.ctnf");
    bool bAnswered = false;
    ASSERT_TRUE(SendToRunningInstance(name, path, &bAnswered));
    EXPECT_TRUE(bAnswered); // a start with a path does not wait for the greeting
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !server.PendingPaths().isEmpty(); }, 5000));
    EXPECT_EQ(server.PendingPaths(), QStringList{path});

    QStringList received;
    // Setting the receiver delivers the waiting path within the call itself: the next check runs
    // without the event loop turning in between. The pending list is emptied by it, so a path is
    // not delivered twice.
    server.SetReceiver([&](const QString& p) { received << p; });
    EXPECT_EQ(received, QStringList{path});
    EXPECT_TRUE(server.PendingPaths().isEmpty());
}

TEST_F(InstanceChannelTest, APathIsTakenOnlyWhenItHasArrivedWhole)
{
    CInstanceServer server;
    QString name = Name("srv");
    ASSERT_TRUE(server.startLocalServer(name));
    QStringList received;
    server.SetReceiver([&](const QString& p) { received << p; });

    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(1000));
    // The greeting comes first, before anything is sent.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return client.bytesAvailable() >= 2; }, 5000));
    EXPECT_EQ(client.readAll(), QByteArray("OK"));

    const QByteArray message = Message(QString::fromUtf8("/tmp/Müller/Ständchen.ctvo").toUtf8());
    // The path takes 28 bytes, so the message has 32. The first pass sends bytes 0 and 1, half of
    // the count; the second sends bytes 2 to 8, which completes the count and adds "/tmp/".
    // Neither may reach the receiver, and the remaining 23 bytes follow after the loop.
    for (int nCut : {2, 9}) {
        client.write(message.mid(nCut == 2 ? 0 : 2, nCut == 2 ? 2 : 7));
        client.flush();
        QTest::qWait(50);
        EXPECT_TRUE(received.isEmpty()) << nCut;
    }
    client.write(message.mid(9));
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received, QStringList{QString::fromUtf8("/tmp/Müller/Ständchen.ctvo")});
    // Once it has the path the server ends the connection.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
}

TEST_F(InstanceChannelTest, AnOversizedAnnouncementEndsTheConnectionUnread)
{
    CInstanceServer server;
    QString name = Name("srv");
    ASSERT_TRUE(server.startLocalServer(name));
    QStringList received;
    server.SetReceiver([&](const QString& p) { received << p; });

    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(1000));
    QByteArray header(4, '\0');
    // The count is one above the limit while only 16 bytes follow it. The server therefore has to
    // refuse on the count alone; one that waited for the announced bytes would keep the connection
    // open and the wait below would time out.
    qToBigEndian<quint32>(CInstanceServer::kMaxPathBytes + 1, header.data());
    client.write(header + QByteArray(16, 'a'));
    client.flush();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(server.PendingPaths().isEmpty());
}

TEST_F(InstanceChannelTest, ALiveServerKeepsItsNameAndAStaleSocketIsTakenOver)
{
    // A live server of the base name: the next start must not take its socket.
    QLocalServer live;
    ASSERT_TRUE(live.listen(Name("srv")));
    CInstanceServer second;
    QString name = Name("srv");
    // The name is passed by reference and comes back as the one really used: "srv" is taken by a
    // listening server, so it becomes "srv0". Callers must publish the returned name, not the one
    // they asked for.
    ASSERT_TRUE(second.startLocalServer(name));
    EXPECT_EQ(name, Name("srv0"));
    QLocalSocket toLive;
    toLive.connectToServer(Name("srv"));
    ASSERT_TRUE(toLive.waitForConnected(1000));
    EXPECT_TRUE(live.waitForNewConnection(1000));

    // A socket nobody listens on any more, as a crash leaves it: the base name itself is recovered.
    const QByteArray stalePath = QFile::encodeName(Name("stale"));
    // A plain socket is bound and closed because closing a descriptor leaves its file in the
    // folder, whereas QLocalServer removes its own on closing. Connecting to such a file is
    // refused, which tells it from a live server's.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(stalePath.size()), sizeof(address.sun_path));
    memcpy(address.sun_path, stalePath.constData(), static_cast<size_t>(stalePath.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo(Name("stale")).exists());
    CInstanceServer recovering;
    QString staleName = Name("stale");
    ASSERT_TRUE(recovering.startLocalServer(staleName));
    EXPECT_EQ(staleName, Name("stale"));
    bool bAnswered = false;
    EXPECT_TRUE(SendToRunningInstance(staleName, QStringLiteral("/a.ctnf"), &bAnswered));
}

TEST_F(InstanceChannelTest, AStartWithoutAPathWaitsForTheGreeting)
{
    // A server that takes connections but never greets, as a running instance still busy starting.
    QLocalServer busy;
    ASSERT_TRUE(busy.listen(Name("busy")));
    bool bAnswered = true;
    // Connecting succeeds as soon as the socket listens, so the result is true although no
    // greeting comes within the 200 ms given. The flag starts as true to prove that the call
    // itself clears it.
    EXPECT_TRUE(SendToRunningInstance(Name("busy"), QString(), &bAnswered, 200));
    EXPECT_FALSE(bAnswered);
}

TEST_F(InstanceChannelTest, NoServerMeansNoConnection)
{
    bool bAnswered = false;
    EXPECT_FALSE(SendToRunningInstance(Name("nobody"), QStringLiteral("/a.ctnf"), &bAnswered));
}

TEST_F(InstanceChannelTest, TheSegmentHoldsTheNameAsADataStreamString)
{
    // The process id keeps test runs going on at the same time from sharing a segment.
    const QString key = QStringLiteral("cantivo-test-segment-") + QString::number(::getpid());
    QSharedMemory first(key);
    const QString serverName = QString::fromUtf8("/run/user/1000/Cantivo-1000Ω");
    ASSERT_TRUE(PublishServerName(first, serverName));
    // The name has 28 UTF-16 units, so the count field holds 56 and the segment takes 60 bytes.
    // Its first unit, '/', is stored as 00 2F.
    EXPECT_EQ(first.size(), 4 + 2 * serverName.size());
    // A 32-bit big-endian byte count, then the UTF-16 code units, big-endian.
    const auto* pBytes = static_cast<const unsigned char*>(first.constData());
    EXPECT_EQ(qFromBigEndian<quint32>(pBytes), static_cast<quint32>(2 * serverName.size()));
    EXPECT_EQ((pBytes[4] << 8) | pBytes[5], serverName.at(0).unicode());

    QSharedMemory later(key);
    QString read;
    ASSERT_TRUE(ReadPublishedServerName(later, &read));
    EXPECT_EQ(read, serverName);
    // A reader must let go again, since a System V or POSIX segment handled by QSharedMemory lives
    // until its last user detaches. A reader that stayed attached would keep the name published
    // after its owner had gone.
    EXPECT_FALSE(later.isAttached());

    // A segment another process holds is not replaced.
    QSharedMemory second(key);
    EXPECT_FALSE(PublishServerName(second, QStringLiteral("other")));
    QSharedMemory check(key);
    ASSERT_TRUE(ReadPublishedServerName(check, &read));
    EXPECT_EQ(read, serverName);

    // This was the last attachment, so the segment goes with it and the next read finds nothing.
    first.detach();
    QSharedMemory none(key);
    EXPECT_FALSE(ReadPublishedServerName(none, &read));
}

TEST_F(InstanceChannelTest, AConnectionThatSendsNothingIsGreetedAndStaysOpen)
{
    CInstanceServer server;
    QString name = Name("srv");
    ASSERT_TRUE(server.startLocalServer(name));
    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(1000));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return client.bytesAvailable() >= 2; }, 5000));
    EXPECT_EQ(client.readAll(), QByteArray("OK"));
    // Silence for 100 ms after the greeting must not count as the end of the exchange.
    QTest::qWait(100);
    EXPECT_EQ(client.state(), QLocalSocket::ConnectedState);
}

} // namespace
