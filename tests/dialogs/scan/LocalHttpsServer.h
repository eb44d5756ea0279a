#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

#include <functional>

// A small HTTPS server on 127.0.0.1 for the phone-app tests, with the test certificate of tests/data/tls. It
// runs on the test's thread: the client's waiting loop serves it. Each request goes to the handler, which
// gives the reply's status and body; a handler that answers with status 0 sends nothing (a hung server).
class LocalHttpsServer : public QTcpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray body;
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LocalHttpsServer(Handler handler);
    bool IsValid() const { return m_bValid; }
    QString BaseUrl() const;
    const QList<Request>& Requests() const { return m_requests; }
    int Connections() const { return m_nConnections; }
    // The authority that signed the server's certificate: the only one the client is to trust.
    static QList<QSslCertificate> TestAuthority();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    Handler m_handler;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QList<Request> m_requests;
    int m_nConnections = 0;
    bool m_bValid = false;
};
