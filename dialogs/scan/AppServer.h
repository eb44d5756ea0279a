#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QString>

class QIODevice;
class QJsonValue;
class QNetworkReply;

// One entry of the pairing service's file list.
struct ImageInfo
{
    qint64 updatedAt = 0; // "updated_at", truncated toward zero; 0 when absent
    QByteArray md5;       // "md5"
    QString name;         // "name"
    QString note;         // not sent by the service: always empty
    QString url;          // "url"
};

// The client of the phone app's services: the pairing web service (path "/scan/v1/" below the setting
// "AppServiceUrl") and the file store (path "/Files/" below "AppFileStoreUrl") where the phone app leaves the
// pages it photographed, as "<pairing code>.pdf".
//
// Every call blocks its caller in a local event loop until the reply is in (the caller's events, painting
// and timers are served meanwhile). What keeps that safe:
// - both base addresses must be https; any other address is refused before anything is sent;
// - every request ends after the time-out of the setting "AppRequestTimeout" (seconds, 30 when absent);
// - while one call runs, every other call of any client is refused (the nested loop could start one);
// - the pairing code, the only secret, must be UUID text before it goes into a URL or a file name, and
//   every value in a query is encoded;
// - a download counts only with status 200 and a body below the size limit (checked while it arrives), and
//   lands in a temporary file renamed into place at the end, so a refused download leaves no new file; the
//   file store's pages must also begin as a PDF does ("%PDF-").
class AppServer
{
public:
    enum Method
    {
        kGet = 0,
        kPost = 1
    };

    AppServer();
    virtual ~AppServer();
    AppServer(const AppServer&) = delete;
    AppServer& operator=(const AppServer&) = delete;

    // The TLS settings of every request, the trusted certificates among them (the system's by default).
    void SetSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }
    // The largest download in bytes.
    void SetDownloadLimit(qint64 nBytes) { m_nDownloadLimit = nBytes; }

    // A request to the pairing service: GET with the request text as query, or POST with it as form body.
    // True when the reply came without network error; the body (also of a failed reply) in reply.
    bool request(int method, const QByteArray& requestText, QByteArray* reply);
    bool registerWaiting(const QString& code);
    bool isConnected(const QString& code);
    bool listFiles(QList<ImageInfo>* list, const QString& code);
    bool acknowledgeDownloaded(const QString& code, const QString& text);
    // Downloads an https URL to a local file.
    bool downloadUrl(const QString& url, const QString& localPath);
    // Downloads "<pairing code>.pdf" from the file store to "<writable data folder>/TempFiles/<name>".
    bool downloadFile(const QString& name, QString* localPath);

private:
    struct Transfer;
    bool Run(QNetworkReply* reply, Transfer* transfer);
    bool Download(const QUrl& url, const QString& localPath, bool bPdf);

    QNetworkAccessManager* m_pManager;
    QSslConfiguration m_ssl;
    qint64 m_nDownloadLimit;
};

// A new pairing code: the text of a random UUID without braces, 36 characters.
QString CreatePairingCode();
// True when the text can serve as the file store's address (the setting "AppFileStoreUrl"): https, with a
// host.
bool IsFileStoreAddress(const QString& text);
// True when the text is a pairing code as CreatePairingCode makes them (lower-case UUID text).
bool IsPairingCode(const QString& text);
// Writes the text as a QR code (error correction H, 8 pixels a module, black on white, no quiet zone) to
// the path, in the format its extension names; false when it cannot be encoded or written.
bool SaveQrCodeImage(const QString& text, const QString& path);

// True when the value is an object whose key holds exactly this text.
bool HasStringValue(const QJsonValue& value, const QString& key, const QString& text);
// A text for a form field: "+", "/", "=" and blanks become "%2B", "%2F", "%3D" and "%20", and so do the
// bytes that would end the field or the query ("&" "%26", "#" "%23") and those outside printable ASCII;
// every other byte, "%" too, stays.
QByteArray EncodeFormValue(const QString& text);
// Replaces every occurrence of the old text, from the start, until none is left.
void ReplaceAll(QString* text, const QString& oldText, const QString& newText);
// The entries of a file-list reply; false when it is no JSON array.
bool ParseFileList(const QByteArray& reply, QList<ImageInfo>* list);
