/*
 * Asks an update service over HTTPS for the newest version, offers it to the user and saves the
 * download if its SHA-256 matches. DoUpdate drives the steps in order: CheckServer fills a
 * CUpdateInfo, AskToInstall compares and asks, DownloadInstaller fetches the file. Both requests
 * go through Wait, whose local event loop lets the slots and the event filter run meanwhile; these
 * tell the waiting code what happened through m_bEnded, m_bCanceled and m_bError. The steps note
 * failures with SetError, and DoUpdate decides whether the text is logged or shown.
 */
#include "dialogs/update/CUpdater.h"

#include "dialogs/about/ProgramVersion.h"
#include "dialogs/progress/CDlgProgress.h"
#include "foundation/util/SettingsValue.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QUrlQuery>

namespace {

// The one check that runs; a second one asked for meanwhile does nothing.
bool gbCheckRunning = false;

// Read from the settings at each call, so a changed language counts from the next message on. 1 is
// German; any other value gives English.
int Language()
{
    return ReadSettingsInt(QStringLiteral("Language"), 0);
}

// The messages in English and German.
QString Text(const char* pszEnglish, const char* pszGerman)
{
    return Language() == 1 ? QString::fromUtf8(pszGerman) : QString::fromUtf8(pszEnglish);
}

// Empty parts are kept so that later parts hold their place: "3..1" gives "3", "" and "1", and the
// empty one reads as 0.
QStringList VersionParts(const QString& version)
{
    return version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
}

// QUrl lowers the scheme when it parses, so an address typed with "HTTPS" passes too.
bool IsHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

bool CUpdateInfo::IsValid() const
{
    if (version.isEmpty() || link.isEmpty())
        return false;
    for (const QString& part : VersionParts(version))
        if (part.toInt() < 0)
            return false;
    return true;
}

int CompareVersions(const QString& a, const QString& b)
{
    const QStringList aParts = VersionParts(a);
    const QStringList bParts = VersionParts(b);
    for (int i = 0; i < qMax(aParts.size(), bParts.size()); ++i) {
        // value(i) gives an empty string past the end of the shorter list, which reads as 0. For
        // 3.5 against 3.5.1 the third round compares 0 with 1 and returns -1.
        const qlonglong nA = aParts.value(i).toLongLong();
        const qlonglong nB = bParts.value(i).toLongLong();
        if (nA != nB)
            return nA < nB ? -1 : 1;
    }
    return 0;
}

CUpdater::CUpdater(QWidget* pParent) : m_pParent(pParent)
{
    // The filter is how the updater learns that the window closes while Wait is running.
    if (pParent)
        pParent->installEventFilter(this);
}

CUpdater::~CUpdater()
{
    delete m_pProgress;
    if (m_pReply)
        m_pReply->abort();
}

void CUpdater::SetTimeouts(int nCheckMs, int nDownloadMs)
{
    m_nCheckTimeoutMs = nCheckMs;
    m_nDownloadTimeoutMs = nDownloadMs;
}

// Trailing slashes of the setting's path are dropped before the script's path is added, so /app//
// becomes /app/update/check.php. An empty QUrl stands for an address that can't be used, and
// CheckServer tests for it.
QUrl CUpdater::CheckUrl(const QString& address, int nLanguage)
{
    QUrl url(address.trimmed());
    if (address.trimmed().isEmpty() || !IsHttps(url))
        return QUrl();
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/update/check.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sku"), QLatin1String(gProductCode));
    query.addQueryItem(QStringLiteral("lang"), nLanguage == 1 ? QStringLiteral("DE") : QStringLiteral("EN"));
    query.addQueryItem(QStringLiteral("os"), QSysInfo::kernelType());
    // This replaces a query the setting's address may carry; just the three items above are sent.
    url.setQuery(query);
    return url;
}

QString CUpdater::FreePlainFileName(const QString& folder, const QUrl& link)
{
    // Letters, digits, dots, dashes and underscores only, and no leading dot: the name shows what it is and
    // hides nothing.
    QString name = link.fileName();
    // The link's file name comes decoded, so a %20 is a space here and turns into an underscore.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Cantivo-update");
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    // The number goes before the last suffix, or before ".tar.gz" and its like.
    QString base = name;
    QString suffix;
    const int nDot = name.lastIndexOf(QLatin1Char('.'));
    // Leading dots are gone by now, so nDot is above 0 or, without a dot, -1. "setup" then keeps
    // an empty suffix and becomes "setup-1"; "app.tar.gz" splits into "app" and ".tar.gz" and
    // becomes "app-1.tar.gz".
    if (nDot > 0) {
        base = name.left(nDot);
        suffix = name.mid(nDot);
        if (base.endsWith(QLatin1String(".tar"))) {
            base.chop(4);
            suffix.prepend(QLatin1String(".tar"));
        }
    }
    for (int i = 1;; ++i) {
        // The replacement above took out percent signs, so the chained arg calls can't mistake
        // part of the name for a placeholder.
        const QString candidate = QStringLiteral("%1-%2%3").arg(base).arg(i).arg(suffix);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

QNetworkRequest CUpdater::MakeRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    // Redirects stay on HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Without a configuration of its own the request keeps Qt's default one.
    if (m_bSsl)
        request.setSslConfiguration(m_ssl);
    return request;
}

bool CUpdater::Wait(QNetworkReply* pReply, int nTimeoutMs)
{
    QEventLoop loop;
    // Lets eventFilter quit this loop from outside; it is cleared again before the loop goes out
    // of scope.
    m_pLoop = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(pReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(nTimeoutMs);
    // A quit that comes before exec has no effect. A reply already finished would therefore sit
    // here until the timer fires, and an ended check would wait as well.
    if (!pReply->isFinished() && !m_bEnded)
        loop.exec();
    m_pLoop = nullptr;
    // Closing the window aborts the reply, which finishes it too, so m_bEnded has to be tested
    // beside isFinished.
    return pReply->isFinished() && !m_bEnded;
}

bool CUpdater::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The window closing ends the check where it waits.
    if (pWatched == m_pParent && pEvent->type() == QEvent::Close) {
        // Set before the abort, because the abort reports an error at once and replyError drops it
        // only when this flag is already up.
        m_bEnded = true;
        if (m_pReply)
            m_pReply->abort();
        if (m_pLoop)
            m_pLoop->quit();
    }
    // The event is passed on, so the window still closes as usual.
    return QObject::eventFilter(pWatched, pEvent);
}

// A later error replaces an earlier one. The text may hold <br> tags, since DoUpdate shows it as
// rich text.
void CUpdater::SetError(const QString& text)
{
    m_errorText = text;
    m_bError = true;
}

void CUpdater::ShowBox(const QString& text, bool bRichText)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cantivo"), text, QMessageBox::Ok, m_pParent);
    box.setTextFormat(bRichText ? Qt::RichText : Qt::PlainText);
    box.exec();
}

// Gets the reply's lines into info. False means that there is nothing to go on with; an error text
// is set where there is something to tell, but not when the window was closed.
bool CUpdater::CheckServer(const QString&, const QString&, CUpdateInfo& info)
{
    info.Clear();
    const QString address =
        QSettings(QLatin1String(gSettingsOrganization), QLatin1String(gSettingsApplication))
            .value(AddressSetting())
            .toString();
    const QUrl url = CheckUrl(address, Language());
    if (url.isEmpty()) {
        if (!address.trimmed().isEmpty())
            SetError(Text("The update address is not an HTTPS address.",
                          "Die Update-Adresse ist keine HTTPS-Adresse."));
        // Without an address nobody is asked; the Help menu's check says so instead of doing nothing at all
        // (the automatic check stays silent, with nothing wrong to note).
        else if (!m_bAutomatic)
            SetError(
                Text("No update address is set, so no update was looked for.",
                     "Es ist keine Update-Adresse eingestellt, daher wurde nicht nach Updates gesucht."));
        return false;
    }
    m_pReply = m_network.get(MakeRequest(url));
    connect(m_pReply, &QNetworkReply::errorOccurred, this, &CUpdater::replyError);
    if (!Wait(m_pReply, m_nCheckTimeoutMs)) {
        // The abort below reports an error of its own, which is not what happened.
        disconnect(m_pReply, nullptr, this, nullptr);
        m_pReply->abort();
        if (!m_bEnded)
            SetError(Text("Unable to connect to server.%1Please verify your internet connection or try again "
                          "later.",
                          "Die Verbindung zum Server ist fehlgeschlagen.%1Bitte überprüfen Sie Ihre "
                          "Internetverbindung oder versuchen Sie es später erneut.")
                         .arg(QStringLiteral("<br><br>")));
        return false;
    }
    // At most 64 KiB of the reply are looked at, and the text ends at the first NUL byte.
    QByteArray body = m_pReply->read(65536);
    m_pReply->deleteLater();
    m_pReply = nullptr;
    const int nNul = body.indexOf('\0');
    if (nNul >= 0)
        body.truncate(nNul);
    QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    // Lines may end in CR LF.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (lines.isEmpty() || lines.first() != QLatin1String("OK"))
        return false;
    // A short reply leaves the remaining fields empty. With "OK" alone the version stays empty,
    // IsValid fails and AskToInstall treats the program as up to date.
    if (lines.size() >= 3) {
        info.version = lines[1];
        info.link = lines[2];
    }
    if (lines.size() >= 4)
        info.checksum = lines[3].trimmed();
    if (lines.size() >= 5)
        info.releaseNotes = lines[4];
    return true;
}

bool CUpdater::AskToInstall(const QString& runningVersion, const CUpdateInfo& info)
{
    // Only -1 goes on to the question: running 3.5.9 with 3.5.10 on offer asks, while an equal or
    // older offer, or an invalid one, ends here.
    if (!info.IsValid() || CompareVersions(runningVersion, info.version) != -1) {
        if (!m_bAutomatic)
            ShowBox(
                Text("Your version is already up to date!", "Ihre Version ist schon auf dem neuesten Stand!"),
                false);
        return false;
    }
    // Only an HTTPS link is offered; any other release-notes link is left out.
    const QUrl notes(info.releaseNotes);
    const QString notesLink = IsHttps(notes) ? notes.toString(QUrl::FullyEncoded).toHtmlEscaped() : QString();
    const QString anchorOpen = notesLink.isEmpty()
                                   ? QString()
                                   : QStringLiteral("<a href = '") + notesLink +
                                         QStringLiteral("' style=\"color:rgb(0, 153, 204)\">");
    const QString anchorClose = notesLink.isEmpty() ? QString() : QStringLiteral("</a>");
    QString question =
        Text("A new version of %1 is available!%2Would you like to update now?%3%4Click here to see "
             "the release notes.%5",
             "Eine neue Version von %1 ist verfügbar!%2Möchten Sie das Programm jetzt "
             "aktualisieren?%3%4Informationen über die neue Version finden Sie hier.%5");
    // Without a link the text is cut behind %3, which drops the sentence about the release notes.
    if (notesLink.isEmpty()) {
        const int nCut = question.indexOf(QStringLiteral("%3"));
        question = question.left(nCut + 2);
    }
    // One call with all the arguments fills the placeholders together. With chained calls, a
    // percent escape in the link, such as %20, could be taken for a placeholder.
    question = question.arg(QStringLiteral("Cantivo"), QStringLiteral("<br><br>"), QStringLiteral("<br><br>"),
                            anchorOpen, anchorClose);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cantivo"), question,
                    QMessageBox::Yes | QMessageBox::No, m_pParent);
    box.setTextFormat(Qt::RichText);
    // The box opens its one link, which is HTTPS, in the browser.
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    return box.exec() == QMessageBox::Yes;
}

// Fetches the file into a QSaveFile while hashing the same bytes, then commits or discards it.
// path is set before the download starts, so it names a finished file only when the method returns
// true.
bool CUpdater::DownloadInstaller(const CUpdateInfo& info, QString& path)
{
    const QUrl link(info.link);
    if (!IsHttps(link) || link.fileName().isEmpty()) {
        SetError(QStringLiteral("Failed to retrieve update link."));
        return false;
    }
    const QString folder = m_downloadFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                               : m_downloadFolder;
    QDir().mkpath(folder);
    path = QDir(folder).filePath(FreePlainFileName(folder, link));
    // Written beside its final name and put there only once it has arrived whole and matched its checksum.
    m_pFile = std::make_unique<QSaveFile>(path);
    if (!m_pFile->open(QIODevice::WriteOnly)) {
        SetError(Text("The file could not be opened:%1", "Die Datei konnte nicht geöffnet werden:%1")
                     .arg(QStringLiteral("<br><br>")) +
                 QLatin1Char('"') + path.toHtmlEscaped() + QLatin1Char('"'));
        m_pFile.reset();
        return false;
    }
    m_pHash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    m_pReply = m_network.get(MakeRequest(link));
    m_pProgress = new CDlgProgress(m_pParent);
    m_pProgress->SetTitle(QStringLiteral("Cantivo"));
    m_pProgress->SetText(Text("Downloading update...", "Update wird heruntergeladen..."));
    m_pProgress->show();
    connect(m_pReply, &QNetworkReply::errorOccurred, this, &CUpdater::replyError);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &CUpdater::updateDownloadProgress);
    connect(m_pProgress, &CDlgProgress::canceled, this, &CUpdater::progressCanceled);
    const bool bInTime = Wait(m_pReply, m_nDownloadTimeoutMs);
    // Bytes may have come in since the last progress signal. They must reach the hash and the file
    // before the digest is taken below.
    if (bInTime)
        TakeDownloadBytes();
    else if (m_pReply)
        disconnect(m_pReply, nullptr, this, nullptr);
    delete m_pProgress;
    m_pProgress = nullptr;
    const QByteArray digest = m_pHash->result().toHex();
    m_pHash.reset();
    bool bKept = false;
    if (bInTime && !m_bCanceled && !m_bError) {
        // A reply without a checksum is refused like a wrong one. toHex gives lower-case digits,
        // so the service's value is lowered before the comparison.
        if (!info.checksum.isEmpty() && digest == info.checksum.toLower().toLatin1())
            bKept = m_pFile->commit();
        else
            SetError(Text("The downloaded file did not match its checksum and was not kept.",
                          "Die heruntergeladene Datei passte nicht zu ihrer Prüfsumme und wurde verworfen."));
    } else if (!bInTime && !m_bEnded) {
        SetError(QStringLiteral("Failed download: time out."));
    }
    // Drops what was written so far; nothing appears under the final name.
    if (!bKept)
        m_pFile->cancelWriting();
    m_pFile.reset();
    if (m_pReply) {
        if (!bInTime)
            m_pReply->abort();
        m_pReply->deleteLater();
        m_pReply = nullptr;
    }
    return bKept;
}

// Moves what has arrived so far to the hash and the file, in the same order, so the digest is that
// of the bytes handed to the file. It does nothing when no download is open.
void CUpdater::TakeDownloadBytes()
{
    if (!m_pReply || !m_pFile)
        return;
    const QByteArray bytes = m_pReply->readAll();
    m_pHash->addData(bytes);
    m_pFile->write(bytes);
}

void CUpdater::updateDownloadProgress(qint64 nRead, qint64 nTotal)
{
    // Qt gives -1 for a total it doesn't know, and 0 would divide by zero; the bar then stays
    // where it is. 50 of 200 bytes give 25.
    if (m_pProgress && nTotal > 0)
        m_pProgress->SetValue(static_cast<int>(nRead * 100 / nTotal));
    TakeDownloadBytes();
}

// The abort finishes the reply, so Wait returns true as for a complete download. m_bCanceled is
// then what tells DownloadInstaller not to keep the file.
void CUpdater::progressCanceled()
{
    if (m_pReply)
        m_pReply->abort();
    m_bCanceled = true;
}

void CUpdater::replyError(QNetworkReply::NetworkError error)
{
    if (m_bEnded)
        return;
    SetError(QStringLiteral("QNetworkReply::NetworkError - ") + QString::number(static_cast<int>(error)));
}

void CUpdater::ShowInFileManager(const QString& path)
{
    // absolutePath leaves out the file name, so the folder is opened and not the downloaded file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// The flag silences the "up to date" and "no address" messages and sends a failed check to the
// logger. The question about a newer version still appears.
bool CUpdater::DoAutoUpdate()
{
    m_bAutomatic = true;
    const bool bResult = DoUpdate();
    m_bAutomatic = false;
    return bResult;
}

bool CUpdater::DoUpdate()
{
    // The event loop in Wait can deliver another request while a check is under way, from this
    // updater or another, as the flag is shared by them all.
    if (gbCheckRunning)
        return false;
    gbCheckRunning = true;
    // Clears the flag on every way out of the method, early returns included.
    struct Running
    {
        ~Running() { gbCheckRunning = false; }
    } running;

    CUpdateInfo info;
    QString path;
    bool bDone = false;
    if (!CheckServer(QLatin1String(gProductCode),
                     Language() == 1 ? QStringLiteral("DE") : QStringLiteral("EN"), info)) {
        if (m_bAutomatic) {
            // The error texts are written for a rich text box, so their line breaks become spaces
            // for the log.
            if (m_bError && !m_errorText.isEmpty() && m_logger)
                m_logger(QStringLiteral("update check: ") +
                         QString(m_errorText).replace(QStringLiteral("<br>"), QStringLiteral(" ")));
            return false;
        }
    } else if (AskToInstall(QLatin1String(gProgramVersion), info) && DownloadInstaller(info, path)) {
        m_savedFile = path;
        ShowInFileManager(path);
        // Shown as rich text, hence the escaping: a folder name with & or < in it appears as it is
        // written.
        ShowBox(Text("The new version was saved in your download folder:%1",
                     "Die neue Version wurde in Ihrem "
                     "Download-Ordner gespeichert:%1")
                        .arg(QStringLiteral("<br><br>")) +
                    QLatin1Char('"') + path.toHtmlEscaped() + QLatin1Char('"'),
                true);
        bDone = true;
    }
    // Errors of the download reach this box in the automatic check too, as the user has agreed to
    // the update by then. Once the window is closing no box is opened.
    if (!bDone && !m_bEnded && m_bError && !m_errorText.isEmpty())
        ShowBox(m_errorText, true);
    return bDone;
}
