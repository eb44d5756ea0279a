/*
 * Serves HTTPS on a free local port by reacting to socket signals, so it needs a running event
 * loop on its own thread. For each connection the decrypted bytes collect in a buffer until a
 * whole request is there; the handler then gives the reply, which is written before the connection
 * closes. The certificate and key are loaded once in the constructor and shared by all
 * connections.
 */
#include "LocalHttpsServer.h"

#include "kit/SourceTree.h"

#include <QFile>
#include <QSslSocket>

#include <memory>

namespace {

QByteArray ReadFile(const QString& relative)
{
    QFile file(kit::SourcePath(relative));
    // A file that cannot be opened gives an empty array. The certificate or key made from it is
    // null, and the server then stays invalid.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray StatusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

LocalHttpsServer::LocalHttpsServer(Handler handler) : m_handler(std::move(handler))
{
    m_certificate = QSslCertificate(ReadFile(QStringLiteral("tests/data/tls/server.crt")), QSsl::Pem);
    m_key = QSslKey(ReadFile(QStringLiteral("tests/data/tls/server.key")), QSsl::Ec, QSsl::Pem);
    // Port 0 lets the system pick a free port, so BaseUrl() is of use only after this has
    // succeeded. Without a certificate and key the server does not listen at all.
    m_bValid = !m_certificate.isNull() && !m_key.isNull() && listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpsServer::BaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(serverPort());
}

QList<QSslCertificate> LocalHttpsServer::TestAuthority()
{
    return QSslCertificate::fromData(ReadFile(QStringLiteral("tests/data/tls/ca.crt")), QSsl::Pem);
}

void LocalHttpsServer::incomingConnection(qintptr socketDescriptor)
{
    // Counted before the handshake, so a client that refuses the certificate raises this number
    // without adding a request.
    ++m_nConnections;
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    // One buffer per connection; the lambda holds it, so it lives as long as the connection to the
    // signal.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer]() {
        *buffer += socket->readAll();
        const int headerEnd = buffer->indexOf("\r\n\r\n");
        // A request may arrive in pieces; the bytes stay in the buffer until the next readyRead.
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        int length = 0;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        // The 4 is the blank line's \r\n\r\n. With the header ending at 50 and a length of 10, the
        // request is whole from 64 bytes on.
        if (buffer->size() < headerEnd + 4 + length)
            return;
        Request request{first.value(0), first.value(1), buffer->mid(headerEnd + 4, length)};
        buffer->clear();
        m_requests.append(request);
        const Reply reply = m_handler(request);
        if (reply.status == 0)
            return; // hangs: the client has to give up by itself
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + StatusText(reply.status) +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body);
        // Closes only after the bytes written above have been sent.
        socket->disconnectFromHost();
    });
    // Comes after the certificate and key are set, because the handshake presents them.
    socket->startServerEncryption();
}
