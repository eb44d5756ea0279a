/*
 * Talks to the phone app's web services over https and makes each asynchronous Qt reply look like
 * a blocking call. The pairing calls check the code, build an encoded query or form body, pass
 * through request and read a JSON answer; the downloads go through Download, which streams the
 * body into a temporary file. Both ways meet in Run, whose nested event loop enforces time-out,
 * size limit and PDF check through a Transfer record. Because that loop can deliver events that
 * call back in here, request, downloadUrl and downloadFile each hold a BusyGuard on one
 * program-wide flag before anything is sent.
 */
#include "dialogs/scan/AppServer.h"

#include "foundation/util/SettingsValue.h"

#include <qrencode.h>

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <cmath>

namespace {

// The nested event loop of a call could start another call; one at a time for the whole program.
bool gAppServerBusy = false;

// Only the starting value, 268435456 bytes; SetDownloadLimit replaces it for one object.
constexpr qint64 kDefaultDownloadLimit = 256LL * 1024 * 1024;
// The service answers with a few lines of JSON.
constexpr qint64 kReplyLimit = 4LL * 1024 * 1024;

// Claims the flag for the lifetime of a call. With two guards alive, the outer one owns the flag
// and the inner one reports Refused; the caller must ask and return, since the guard itself stops
// nothing.
class BusyGuard
{
public:
    // The initialiser reads the flag before the body sets it. The other way round, every guard
    // would find the flag set and be refused.
    BusyGuard() : m_bOwner(!gAppServerBusy) { gAppServerBusy = true; }
    ~BusyGuard()
    {
        // A refused guard must leave the flag alone: it dies while the outer call is still
        // running, and clearing it would let a third call in.
        if (m_bOwner)
            gAppServerBusy = false;
    }
    bool Refused() const { return !m_bOwner; }

private:
    bool m_bOwner;
};

// QSettings can be neither copied nor moved, so this has to stay a single return of a temporary.
QSettings Settings()
{
    return QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication));
}

// A base address from the settings, when it is an https address with a host; refused otherwise (logged).
bool IsSecureAddress(const QUrl& url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

bool SecureBase(const char* key, QUrl* base)
{
    const QString text = Settings().value(QString::fromLatin1(key)).toString().trimmed();
    QUrl url(text, QUrl::StrictMode);
    if (!IsSecureAddress(url)) {
        qWarning() << "refused: the setting" << key << "is no https address";
        return false;
    }
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    // A query or fragment in the setting would otherwise end up in the address of each request
    // built on this base.
    url.setQuery(QString());
    url.setFragment(QString());
    *base = url;
    return true;
}

int TimeoutMs()
{
    int seconds = ReadSettingsInt(Settings(), QStringLiteral("AppRequestTimeout"), 30);
    // Accepts 1 to 3600 seconds; zero, a negative number or more than an hour falls back to 30.
    // The cap also keeps the product within int, at most 3600000.
    if (seconds <= 0 || seconds > 3600)
        seconds = 30;
    return seconds * 1000;
}

QString ErrorName(QNetworkReply::NetworkError error)
{
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

// Only the value is encoded, the key goes in as it stands: "qr" with "a b" gives "qr=a%20b".
QByteArray FormField(const char* key, const QString& value)
{
    return QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

// What one request delivers and where its body goes.
struct AppServer::Transfer
{
    QIODevice* sink = nullptr; // the body goes here; into body when null
    QByteArray body;
    qint64 limit = 0;
    bool bPdf = false; // the body must begin with "%PDF-"
    // Counts the whole body, whether it goes to the sink or to memory, since the limit applies to
    // both.
    qint64 received = 0;
    QByteArray head;       // the first bytes, for the PDF check
    bool bRefused = false; // too large, not a PDF, or the sink failed
    bool bTimedOut = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when the reply brought no HTTP status, for instance when no connection was made.
    int status = 0;
};

AppServer::AppServer()
    : m_pManager(new QNetworkAccessManager), m_ssl(QSslConfiguration::defaultConfiguration()),
      m_nDownloadLimit(kDefaultDownloadLimit)
{
}

AppServer::~AppServer()
{
    delete m_pManager;
}

// Drives one reply to its end and takes it over: the reply is scheduled for deletion here, so
// callers must not use it afterwards. The HTTP status is recorded but does not enter the result;
// Download checks it itself.
bool AppServer::Run(QNetworkReply* reply, Transfer* transfer)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Runs for each arriving chunk and once more after the loop. bRefused is set before each
    // abort, because abort can emit signals at once and a re-entered call must find the refusal
    // already recorded.
    auto take = [reply, transfer]() {
        if (transfer->bRefused)
            return;
        const QByteArray bytes = reply->readAll();
        transfer->received += bytes.size();
        // Tested before the chunk is stored, so the sink never holds more than the limit. A body
        // of exactly the limit still passes.
        if (transfer->received > transfer->limit) {
            transfer->bRefused = true;
            reply->abort();
            return;
        }
        // The five bytes may come in pieces, so a partial head only has to be a prefix. Chunks
        // "%P" and "DF-1.4" pass as "%P", then "%PDF-"; a reply starting with "<" is refused at
        // its first byte.
        if (transfer->bPdf && transfer->head.size() < 5) {
            transfer->head += bytes.left(5 - transfer->head.size());
            if (!QByteArray("%PDF-").startsWith(transfer->head)) {
                transfer->bRefused = true;
                reply->abort();
                return;
            }
        }
        if (!transfer->sink) {
            transfer->body += bytes;
        } else if (transfer->sink->write(bytes) != bytes.size()) {
            transfer->bRefused = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting finishes the reply, which ends the loop. The flag is what tells a time-out from the
    // other aborts, as they leave the same network error.
    QObject::connect(&timer, &QTimer::timeout, &loop, [reply, transfer]() {
        transfer->bTimedOut = true;
        reply->abort();
    });
    // Started once and not restarted by arriving data: it bounds the whole transfer, so a large
    // download that is still flowing ends too.
    timer.start(TimeoutMs());
    // A reply that has already finished does not send the signal again, and the loop would wait
    // for it in vain.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Collects bytes that arrived without a readyRead of their own being served.
    take();
    transfer->error = reply->error();
    transfer->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    // Catches bodies shorter than five bytes: "%PD" or an empty body passes the prefix test above
    // but is no PDF.
    if (transfer->bPdf && transfer->head != "%PDF-")
        transfer->bRefused = true;
    return !transfer->bRefused && !transfer->bTimedOut && transfer->error == QNetworkReply::NoError;
}

// The request text must already be encoded, as FormField and EncodeFormValue leave it. The reply
// is cleared first, so it is empty after a call refused before sending.
bool AppServer::request(int method, const QByteArray& requestText, QByteArray* reply)
{
    reply->clear();
    if (method != kGet && method != kPost)
        return false;
    BusyGuard busy;
    QUrl url;
    if (busy.Refused() || !SecureBase("AppServiceUrl", &url))
        return false;
    url.setPath(url.path() + QStringLiteral("/scan/v1/"));
    QNetworkRequest networkRequest;
    networkRequest.setSslConfiguration(m_ssl);
    QNetworkReply* networkReply = nullptr;
    if (method == kGet) {
        url.setQuery(QString::fromLatin1(requestText), QUrl::StrictMode);
        networkRequest.setUrl(url);
        networkReply = m_pManager->get(networkRequest);
    } else {
        networkRequest.setUrl(url);
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 QStringLiteral("application/x-www-form-urlencoded"));
        networkReply = m_pManager->post(networkRequest, requestText);
    }
    Transfer transfer;
    // Must be set before Run: the default limit of 0 would refuse the first byte.
    transfer.limit = kReplyLimit;
    const bool bDone = Run(networkReply, &transfer);
    *reply = transfer.body;
    return bDone;
}

bool AppServer::registerWaiting(const QString& code)
{
    if (!IsPairingCode(code))
        return false;
    QByteArray reply;
    if (!request(kPost, FormField("qr", code) + "&state=waiting", &reply))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    return error.error == QJsonParseError::NoError &&
           HasStringValue(document.object(), QStringLiteral("result"), QStringLiteral("ok"));
}

// False also covers a refused call, a network error and an unreadable answer, so it does not prove
// that the phone is absent.
bool AppServer::isConnected(const QString& code)
{
    if (!IsPairingCode(code))
        return false;
    QByteArray reply;
    if (!request(kGet, FormField("qr", code) + "&state", &reply))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    return error.error == QJsonParseError::NoError &&
           HasStringValue(document.object(), QStringLiteral("state"), QStringLiteral("connected"));
}

// Entries are appended; what the list held before stays.
bool AppServer::listFiles(QList<ImageInfo>* list, const QString& code)
{
    if (!IsPairingCode(code))
        return false;
    QByteArray reply;
    if (!request(kGet, FormField("qr", code), &reply))
        return false;
    return ParseFileList(reply, list);
}

bool AppServer::acknowledgeDownloaded(const QString& code, const QString& text)
{
    if (!IsPairingCode(code))
        return false;
    QByteArray reply;
    if (!request(kPost, FormField("qr", code) + "&downloaded=" + EncodeFormValue(text), &reply))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    return error.error == QJsonParseError::NoError &&
           HasStringValue(document.object(), QStringLiteral("result"), QStringLiteral("ok"));
}

// Takes no BusyGuard itself, so the caller must hold one. The file is opened before the request,
// so an unwritable path costs no traffic, and a file already at localPath survives until commit.
bool AppServer::Download(const QUrl& url, const QString& localPath, bool bPdf)
{
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Unable to open" << localPath;
        return false;
    }
    QNetworkRequest networkRequest(url);
    networkRequest.setSslConfiguration(m_ssl);
    Transfer transfer;
    transfer.sink = &file;
    transfer.limit = m_nDownloadLimit;
    transfer.bPdf = bPdf;
    bool bDone = Run(m_pManager->get(networkRequest), &transfer);
    // The address may carry the pairing code: the log names the host only.
    const QString where = url.host();
    // A refusal aborts the reply and so also leaves a network error; it is excluded here to reach
    // its own message below. A time-out stays in this branch.
    if (!bDone && transfer.error != QNetworkReply::NoError && !transfer.bRefused) {
        qWarning() << "Unable to download" << where;
        qWarning() << (transfer.bTimedOut ? QStringLiteral("time-out") : ErrorName(transfer.error));
    } else if (bDone && transfer.status != 200) {
        qWarning() << "Unable to download" << where << "status" << transfer.status;
        bDone = false;
    } else if (transfer.bRefused) {
        qWarning() << "Unable to download" << where << "the reply is too large or not the expected file";
    }
    if (!bDone) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "Unable to open" << localPath;
        return false;
    }
    return true;
}

bool AppServer::downloadUrl(const QString& url, const QString& localPath)
{
    BusyGuard busy;
    const QUrl address(url, QUrl::StrictMode);
    if (busy.Refused() || !address.isValid() ||
        address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        address.host().isEmpty())
        return false;
    return Download(address, localPath, false);
}

// localPath is filled only on success. A name has exactly 40 characters, 36 of code and 4 of
// extension, so separators and ".." cannot get through.
bool AppServer::downloadFile(const QString& name, QString* localPath)
{
    localPath->clear();
    // The name goes into the address and into a path: nothing but "<pairing code>.pdf" passes.
    if (!name.endsWith(QLatin1String(".pdf")) || !IsPairingCode(name.left(name.size() - 4))) {
        qWarning() << "refused: the file name is not a pairing code";
        return false;
    }
    BusyGuard busy;
    QUrl url;
    if (busy.Refused() || !SecureBase("AppFileStoreUrl", &url))
        return false;
    url.setPath(url.path() + QStringLiteral("/Files/%1").arg(name));
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/TempFiles/");
    if (!QDir().mkpath(folder)) {
        qWarning() << "Unable to open" << folder;
        return false;
    }
    const QString path = folder + name;
    if (!Download(url, path, true))
        return false;
    *localPath = path;
    return true;
}

QString CreatePairingCode()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool IsFileStoreAddress(const QString& text)
{
    return IsSecureAddress(QUrl(text.trimmed(), QUrl::StrictMode));
}

// Parsing alone would accept upper-case digits, so the text must also survive the round trip
// unchanged. The all-zero UUID is refused.
bool IsPairingCode(const QString& text)
{
    if (text.size() != 36)
        return false;
    const QUuid uuid = QUuid::fromString(text);
    return !uuid.isNull() && uuid.toString(QUuid::WithoutBraces) == text;
}

bool SaveQrCodeImage(const QString& text, const QString& path)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that holds the text at this correction
    // level.
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_H, QR_MODE_8, 1);
    if (!code)
        return false;
    const int width = code->width;
    QImage image(width, width, QImage::Format_RGB888);
    image.fill(Qt::white);
    // The lowest bit of each byte is the module's colour, set for dark; the other bits describe
    // its role in the symbol.
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code->data[y * width + x] & 1)
                image.setPixel(x, y, qRgba(0, 0, 0, 255));
    QRcode_free(code);
    // Fast scaling keeps module edges hard where smoothing would add grey. A symbol 21 modules
    // wide becomes 168 pixels.
    const QImage scaled = image.scaled(width * 8, width * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The format from the extension; the image replaces an older one only once it is written whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    if (!scaled.save(&file, format.isEmpty() ? nullptr : format.constData())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A missing key or a value of another type gives false: the number 1 does not match the text "1".
bool HasStringValue(const QJsonValue& value, const QString& key, const QString& text)
{
    if (!value.isObject())
        return false;
    const QJsonValue member = value.toObject().value(key);
    return member.isString() && member.toString() == text;
}

QByteArray EncodeFormValue(const QString& text)
{
    // The four that the service's form reader decodes, the plus first: the codes put in hold no plus.
    QString form = text;
    ReplaceAll(&form, QStringLiteral("+"), QStringLiteral("%2B"));
    ReplaceAll(&form, QStringLiteral("/"), QStringLiteral("%2F"));
    ReplaceAll(&form, QStringLiteral("="), QStringLiteral("%3D"));
    ReplaceAll(&form, QStringLiteral(" "), QStringLiteral("%20"));
    // Then what would end the field or the query, and what is no printable ASCII.
    QByteArray encoded;
    for (char c : form.toUtf8()) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Two digits are needed even for small bytes: a line feed becomes "%0A". Other characters
        // go byte by byte, so "é" becomes "%C3%A9".
        if (c == '&' || c == '#' || u < 0x21 || u > 0x7E)
            encoded += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            encoded += c;
    }
    return encoded;
}

void ReplaceAll(QString* text, const QString& oldText, const QString& newText)
{
    // An empty text is found at position 0 every time, so the loop below would never end.
    if (oldText.isEmpty())
        return;
    // Starting again from the front would never end when the new text holds the old one; then one pass.
    if (newText.contains(oldText)) {
        text->replace(oldText, newText);
        return;
    }
    // Searching from the front also catches matches that a replacement creates: "aa" to "a" turns
    // "aaaa" into "a", where one pass would stop at "aa".
    for (int at = text->indexOf(oldText); at >= 0; at = text->indexOf(oldText))
        text->replace(at, oldText.size(), newText);
}

// True means only that the reply was an array. Elements that are no objects or hold an ill-typed
// known key are skipped, unknown keys are ignored, and absent ones keep their defaults.
bool ParseFileList(const QByteArray& reply, QList<ImageInfo>* list)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        ImageInfo info;
        bool bWellTyped = true;
        for (auto it = object.begin(); it != object.end() && bWellTyped; ++it) {
            const QString key = it.key();
            const QJsonValue value = it.value();
            if (key == QLatin1String("name") || key == QLatin1String("url") || key == QLatin1String("md5")) {
                bWellTyped = value.isString();
                if (!bWellTyped)
                    break;
                if (key == QLatin1String("name"))
                    info.name = value.toString();
                else if (key == QLatin1String("url"))
                    info.url = value.toString();
                else
                    info.md5 = value.toString().toUtf8();
            } else if (key == QLatin1String("updated_at")) {
                // A time outside the 64-bit range has no meaning here; such an entry counts as ill-typed.
                bWellTyped = value.isDouble() && std::fabs(value.toDouble()) < 9.2e18;
                // The range test comes first because converting a double that does not fit qint64
                // is undefined. 1.9 becomes 1 and -1.9 becomes -1.
                if (bWellTyped)
                    info.updatedAt = static_cast<qint64>(std::trunc(value.toDouble()));
            }
        }
        if (bWellTyped)
            list->append(info);
    }
    return true;
}
