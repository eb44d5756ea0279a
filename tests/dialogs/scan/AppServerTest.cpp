/*
 * Lets the client for the scan service talk to a local HTTPS server and checks what it sends, what
 * it accepts and which files it leaves. Start launches the server with a handler given by the
 * test, writes its address into the settings and makes the client trust the test authority, so it
 * has to come before a request. Handlers hold references to local variables, and a test changes
 * the next reply by assigning to them. The server records its requests and connections, which
 * shows whether a refused call got as far as the network. The last tests check the JSON, form text
 * and pairing code helpers without a server.
 */
#include "dialogs/scan/AppServer.h"

#include "LocalHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// In the form IsPairingCode accepts: 36 characters, lower case, without braces.
const QString kCode = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// The Part's example list: one well-typed object, one whose name is a number, a bare number and an object
// with only a url.
const QByteArray kFileList = R"([
  {"name": "page1.jpg", "url": "https://store/page1.jpg", "updated_at": 17.9, "md5": "abc"},
  {"name": 5, "url": "https://store/x"},
  42,
  {"url": "https://store/only-url"}
])";

// An empty name gives the folder itself with a trailing slash, which TearDown and the folder
// listings make use of.
QString TempFilesPath(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/TempFiles/") +
           name;
}

// A client that trusts the test authority and nothing else, talking to a server whose handler the test gives.
class AppServerTest : public ::testing::Test
{
protected:
    void Start(LocalHttpsServer::Handler handler)
    {
        // The server comes first because its address is known only once it is running. A failed
        // assertion below leaves just this helper; the test body that called it goes on.
        m_server = std::make_unique<LocalHttpsServer>(std::move(handler));
        ASSERT_TRUE(m_server->IsValid());
        QSettings settings = Settings();
        settings.setValue(QStringLiteral("AppServiceUrl"), m_server->BaseUrl());
        settings.setValue(QStringLiteral("AppFileStoreUrl"), m_server->BaseUrl());
        // Starts from a copy of the default configuration and replaces its authorities, so
        // certificates issued by the system's authorities are not accepted by this client.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(LocalHttpsServer::TestAuthority());
        m_client.SetSslConfiguration(ssl);
    }
    void TearDown() override
    {
        Settings().clear();
        // Downloads go to the real application data folder of the account running the tests, not
        // to a temporary one, so they are removed here together with the folder.
        QDir(TempFilesPath(QString())).removeRecursively();
    }

    // Declared before m_client and therefore destroyed after it, so the server outlives the client
    // that talks to it.
    std::unique_ptr<LocalHttpsServer> m_server;
    AppServer m_client;
};

TEST_F(AppServerTest, ListsTheWellTypedObjectsOfTheFileList)
{
    Start([](const LocalHttpsServer::Request&) { return LocalHttpsServer::Reply{200, kFileList}; });
    QList<ImageInfo> files;
    ASSERT_TRUE(m_client.listFiles(&files, kCode));
    // Two of the four entries remain: the object whose name is a number and the bare 42 are
    // skipped without spoiling the rest. A missing key is no error; it leaves an empty text or 0.
    // The time 17.9 is cut to 17.
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].updatedAt, 17);
    EXPECT_EQ(files[0].name, QStringLiteral("page1.jpg"));
    EXPECT_EQ(files[0].md5, QByteArray("abc"));
    EXPECT_EQ(files[1].url, QStringLiteral("https://store/only-url"));
    EXPECT_TRUE(files[1].name.isEmpty());
    EXPECT_EQ(files[1].updatedAt, 0);
    ASSERT_EQ(m_server->Requests().size(), 1);
    EXPECT_EQ(m_server->Requests()[0].method, QByteArray("GET"));
    EXPECT_EQ(m_server->Requests()[0].target, "/scan/v1/?qr=" + kCode.toLatin1());
}

TEST_F(AppServerTest, ServiceRepliesCountOnlyWithTheExactValue)
{
    QByteArray answer;
    // The reply is captured by reference, so each assignment to answer decides what the next call
    // receives.
    Start([&answer](const LocalHttpsServer::Request&) { return LocalHttpsServer::Reply{200, answer}; });
    answer = R"({"result": "ok"})";
    EXPECT_TRUE(m_client.registerWaiting(kCode));
    EXPECT_EQ(m_server->Requests().last().method, QByteArray("POST"));
    EXPECT_EQ(m_server->Requests().last().body, "qr=" + kCode.toLatin1() + "&state=waiting");
    answer = R"({"result": "OK"})";
    EXPECT_FALSE(m_client.registerWaiting(kCode));
    answer = "not json";
    EXPECT_FALSE(m_client.acknowledgeDownloaded(kCode, QStringLiteral("a b")));
    answer = R"({"result": "ok"})";
    EXPECT_TRUE(m_client.acknowledgeDownloaded(kCode, QStringLiteral("a b&state=x")));
    // The & and = of the value are encoded, so "state=x" stays part of the downloaded field and
    // does not become a field of its own.
    EXPECT_EQ(m_server->Requests().last().body, "qr=" + kCode.toLatin1() + "&downloaded=a%20b%26state%3Dx");
    answer = R"({"state": "connected"})";
    EXPECT_TRUE(m_client.isConnected(kCode));
    // The query ends in a bare "state" without a value, which sets it apart from the file list
    // request to the same path.
    EXPECT_EQ(m_server->Requests().last().target, "/scan/v1/?qr=" + kCode.toLatin1() + "&state");
    answer = R"({"state": "waiting"})";
    EXPECT_FALSE(m_client.isConnected(kCode));
}

TEST_F(AppServerTest, DownloadsThePairingCodesPdfIntoTempFiles)
{
    const QByteArray pdf = "%PDF-1.4\n% a page\n%%EOF\n";
    Start([&pdf](const LocalHttpsServer::Request& request) {
        if (request.target == "/Files/" + kCode.toLatin1() + ".pdf")
            return LocalHttpsServer::Reply{200, pdf};
        return LocalHttpsServer::Reply{404, "no such file"};
    });
    QString path;
    ASSERT_TRUE(m_client.downloadFile(kCode + QStringLiteral(".pdf"), &path));
    EXPECT_EQ(path, TempFilesPath(kCode + QStringLiteral(".pdf")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), pdf);

    const QString unknown = QStringLiteral("11111111-2222-4333-8444-555555555555.pdf");
    // path still holds the first download's file name here. The failed call must empty it, or the
    // caller could take the old page for the new one.
    EXPECT_FALSE(m_client.downloadFile(unknown, &path));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TempFilesPath(unknown)));
    // Nothing but the downloaded page lies in the folder: no temporary file stays behind.
    EXPECT_EQ(QDir(TempFilesPath(QString())).entryList(QDir::Files),
              QStringList{kCode + QStringLiteral(".pdf")});
}

TEST_F(AppServerTest, RefusedDownloadsLeaveTheEarlierFileAsItWas)
{
    QByteArray body;
    int status = 200;
    Start([&](const LocalHttpsServer::Request&) { return LocalHttpsServer::Reply{status, body}; });
    const QString name = kCode + QStringLiteral(".pdf");
    const QString target = TempFilesPath(name);
    QDir().mkpath(QFileInfo(target).path());
    {
        // The block closes the file, and so flushes it, before the first download tries to replace
        // it.
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF-earlier");
    }
    // Each reply fails a different check: the content does not begin like a PDF, the status is a
    // success code but not 200, the size of 5005 bytes exceeds the limit of 4096, or there is no
    // content at all.
    struct Case
    {
        const char* what;
        int status;
        QByteArray body;
    } cases[] = {
        {"an error page with status 200", 200, "<html>Service unavailable</html>"},
        {"a PDF under another status", 203, "%PDF-1.4 partial"},
        {"a PDF larger than the limit", 200, "%PDF-" + QByteArray(5000, 'x')},
        {"an empty body", 200, QByteArray()},
    };
    m_client.SetDownloadLimit(4096);
    for (const Case& c : cases) {
        status = c.status;
        body = c.body;
        QString path;
        EXPECT_FALSE(m_client.downloadFile(name, &path)) << c.what;
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("%PDF-earlier")) << c.what;
    }
    // Just the earlier file is in the folder, so a refused download leaves no partial file beside
    // it.
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{name});
}

TEST_F(AppServerTest, RefusesWhatWouldLeakOrMisleadBeforeSendingAnything)
{
    // The server would answer any request with "ok", so a false result has to come from the
    // client's own checks.
    Start([](const LocalHttpsServer::Request&) {
        return LocalHttpsServer::Reply{200, R"({"result": "ok"})"};
    });
    QString path;
    // Names that are no pairing code never reach the address or the folder.
    for (const QString& name :
         {QStringLiteral("../../.bashrc"), QStringLiteral("x.pdf"), kCode.toUpper() + QStringLiteral(".pdf"),
          kCode + QStringLiteral(".pdf/../a")})
        EXPECT_FALSE(m_client.downloadFile(name, &path)) << name.toStdString();
    // A code that carries a second form field is refused outright, not encoded and sent.
    EXPECT_FALSE(m_client.registerWaiting(QStringLiteral("abc&state=connected")));
    // A plain http address is refused, though a server answers there.
    Settings().setValue(QStringLiteral("AppServiceUrl"),
                        QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
    // Both addresses keep the server's real port and differ from the working ones in the scheme,
    // so a failure cannot be put down to nobody listening.
    Settings().setValue(QStringLiteral("AppFileStoreUrl"),
                        QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
    EXPECT_FALSE(m_client.registerWaiting(kCode));
    EXPECT_FALSE(m_client.downloadFile(kCode + QStringLiteral(".pdf"), &path));
    EXPECT_FALSE(m_client.downloadUrl(QStringLiteral("http://127.0.0.1:%1/a").arg(m_server->serverPort()),
                                      QDir::temp().filePath(QStringLiteral("a"))));
    // Counts connections and not requests, so even an attempt that broke off before sending a
    // request would show up.
    EXPECT_EQ(m_server->Connections(), 0);
}

TEST_F(AppServerTest, AServerThatTrustsNoOneElseIsNotTrustedByDefault)
{
    Start([](const LocalHttpsServer::Request&) {
        return LocalHttpsServer::Reply{200, R"({"result": "ok"})"};
    });
    // It reads the same stored address and so reaches the same server; the authorities it trusts
    // are the one difference from m_client, which succeeds right after it.
    AppServer stranger; // the system's authorities only
    EXPECT_FALSE(stranger.registerWaiting(kCode));
    EXPECT_TRUE(m_client.registerWaiting(kCode));
}

TEST_F(AppServerTest, AHungServerEndsInTheTimeOut)
{
    Start([](const LocalHttpsServer::Request&) { return LocalHttpsServer::Reply{0, QByteArray()}; });
    // Set after the client was built, so the limit takes effect without a new client. Both the
    // download and the plain request have to come back with false instead of waiting on.
    Settings().setValue(QStringLiteral("AppRequestTimeout"), 1);
    QString path;
    EXPECT_FALSE(m_client.downloadFile(kCode + QStringLiteral(".pdf"), &path));
    EXPECT_FALSE(QFileInfo::exists(TempFilesPath(kCode + QStringLiteral(".pdf"))));
    EXPECT_FALSE(m_client.isConnected(kCode));
}

TEST_F(AppServerTest, ASecondCallWhileOneRunsIsRefused)
{
    // Starts as true so that the check at the end also fails if the handler never ran.
    bool bInner = true;
    AppServer* client = &m_client;
    Start([&](const LocalHttpsServer::Request&) {
        // The server runs inside the first call's waiting loop: a call from here is a second call meanwhile.
        QByteArray reply;
        // The outer isConnected is still waiting at this point. The inner call has to return false
        // at once and must not disturb the outer one, which still gets its "connected" reply.
        bInner = client->request(AppServer::kGet, "qr=" + kCode.toLatin1(), &reply);
        return LocalHttpsServer::Reply{200, R"({"state": "connected"})"};
    });
    EXPECT_TRUE(m_client.isConnected(kCode));
    EXPECT_FALSE(bInner);
    // One recorded request shows that the inner call was turned away before it was sent.
    EXPECT_EQ(m_server->Requests().size(), 1);
}

TEST(AppServerJsonTest, ReadsTheFileListByTheTypesOfItsKeys)
{
    // bArray tells whether the reply is a JSON array at all, not whether it held anything usable:
    // [1, "a", null] is true with 0 entries. A known key of the wrong type drops its object,
    // whereas an object with nothing but unknown keys counts as an entry.
    struct Case
    {
        const char* reply;
        bool bArray;
        int nEntries;
    } cases[] = {
        {"[]", true, 0},
        {R"({"name": "a"})", false, 0},
        {"[1, \"a\", null]", true, 0},
        {R"([{"md5": 3}])", true, 0},
        {R"([{"updated_at": "17"}])", true, 0},
        {R"([{"other": 1}])", true, 1},
        {R"([{"updated_at": -2.7}])", true, 1},
        {"[", false, 0},
    };
    for (const Case& c : cases) {
        QList<ImageInfo> list;
        EXPECT_EQ(ParseFileList(c.reply, &list), c.bArray) << c.reply;
        EXPECT_EQ(list.size(), c.nEntries) << c.reply;
    }
    QList<ImageInfo> list;
    ASSERT_TRUE(ParseFileList(R"([{"updated_at": -2.7}])", &list));
    EXPECT_EQ(list[0].updatedAt, -2); // toward zero
}

TEST(AppServerJsonTest, HasStringValueMatchesExactly)
{
    const QJsonValue reply = QJsonDocument::fromJson(R"({"result": "ok", "n": 1})").object();
    EXPECT_TRUE(HasStringValue(reply, QStringLiteral("result"), QStringLiteral("ok")));
    EXPECT_FALSE(HasStringValue(reply, QStringLiteral("result"), QStringLiteral("OK")));
    // The number 1 does not match the text "1": the type has to agree as well, with no conversion.
    EXPECT_FALSE(HasStringValue(reply, QStringLiteral("n"), QStringLiteral("1")));
    EXPECT_FALSE(HasStringValue(reply, QStringLiteral("state"), QStringLiteral("ok")));
    // A reply that is a bare string and not an object has no keys, so it gives false even though
    // its text is the one looked for.
    EXPECT_FALSE(
        HasStringValue(QJsonValue(QStringLiteral("ok")), QStringLiteral("result"), QStringLiteral("ok")));
}

TEST(AppServerFormTest, EncodesWhatWouldBreakAFormField)
{
    // A space becomes %20 and not a plus sign. Characters outside ASCII are encoded byte by byte
    // from their UTF-8 form, so one umlaut gives %C3%A4. Letters, digits, hyphen, underscore and
    // dot pass unchanged.
    struct Case
    {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a b+c/d=e%f", "a%20b%2Bc%2Fd%3De%f"},
        {"x&y#z", "x%26y%23z"},
        {"\xc3\xa4\n", "%C3%A4%0A"},
        {"plain-text_1.pdf", "plain-text_1.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeFormValue(QString::fromUtf8(c.text)), QByteArray(c.encoded)) << c.text;
}

TEST(AppServerFormTest, ReplaceAllEndsAlsoWhenTheNewTextHoldsTheOld)
{
    // In the second case the new text "aa" contains the old "a". Searching from the start after
    // each replacement would find it again without end, so inserted text must not be searched
    // there. An empty old text, which would match everywhere, leaves the text alone.
    struct Case
    {
        const char *text, *oldText, *newText, *expected;
    } cases[] = {
        {"aab", "ab", "b", "b"}, // from the start again: "aab" -> "ab" -> "b"
        {"a-a", "a", "aa", "aa-aa"},
        {"abc", "", "x", "abc"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        ReplaceAll(&text, QString::fromLatin1(c.oldText), QString::fromLatin1(c.newText));
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.text;
    }
}

TEST(PairingCodeTest, CodesAreUuidTextAndTheirQrImageStartsWithAFinderCorner)
{
    const QString code = CreatePairingCode();
    // 32 hexadecimal digits and 4 hyphens. The form with braces, which QUuid writes by default, is
    // not a pairing code, and neither is the upper case form.
    EXPECT_EQ(code.size(), 36);
    EXPECT_TRUE(IsPairingCode(code));
    EXPECT_FALSE(IsPairingCode(QLatin1Char('{') + code + QLatin1Char('}')));
    EXPECT_FALSE(IsPairingCode(code.toUpper()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("code.bmp"));
    ASSERT_TRUE(SaveQrCodeImage(code, path));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    // Each module of the code is 8 pixels wide. The smallest QR code has 21 modules a side, so the
    // image is at least 168 pixels wide.
    EXPECT_EQ(image.width() % 8, 0);
    EXPECT_GE(image.width(), 21 * 8);
    // The first 8×8 pixels are the corner module of the finder pattern and must be black
    // throughout, so the image has no white margin of its own. Pixel (12, 12), checked afterwards,
    // is the middle of the module one step right and one down.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(qGray(image.pixel(x, y)), 0) << x << "," << y;
    // Below the corner module lies the white ring of the finder pattern.
    EXPECT_EQ(qGray(image.pixel(8 + 4, 8 + 4)), 255);
    // A missing folder is not created; saving reports false.
    EXPECT_FALSE(SaveQrCodeImage(code, dir.filePath(QStringLiteral("missing/code.bmp"))));
}

} // namespace
