#pragma once

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>

#include <functional>
#include <memory>

class CDlgProgress;
class QEventLoop;
class QSaveFile;
class QWidget;

// The parsed reply of the update service: its lines 2 to 5 (newest version, download link, the download's
// SHA-256 in hex, release-notes link).
struct CUpdateInfo
{
    QString version;
    QString link;
    QString checksum;
    QString releaseNotes;

    void Clear() { *this = CUpdateInfo(); }
    // A version and a link, and no version part below 0 (a part that is no number reads as 0).
    bool IsValid() const;
};

// -1 when a is older than b, 1 when newer, 0 when equal. Parts compare as numbers and a missing part counts
// as 0, so 3.5.10 is newer than 3.5.1, 3.6 newer than 3.5.1, and 03.5.1 and 3.5.1.0 equal 3.5.1.
int CompareVersions(const QString& a, const QString& b);

// One update check. The service's address is the setting "UpdateCheckAddress" (empty by default: then nothing
// is asked of anybody); it, the download and every link the reply gives must be HTTPS. A newer version is
// downloaded, when the user agrees, into the download folder under a free plain name, and kept only when its
// SHA-256 equals the one the reply gave; it is then shown in the file manager. Nothing is run, opened, closed
// or quit. One check runs at a time; every wait is timed, and closing the parent window ends it.
class CUpdater : public QObject
{
    Q_OBJECT

public:
    // The parent of the message boxes and the progress dialog (the main window).
    explicit CUpdater(QWidget* pParent);
    ~CUpdater() override;

    static QString AddressSetting() { return QStringLiteral("UpdateCheckAddress"); }
    static constexpr int kCheckTimeoutMs = 40000;
    static constexpr int kDownloadTimeoutMs = 3000000;

    void SetTimeouts(int nCheckMs, int nDownloadMs);
    void SetSslConfiguration(const QSslConfiguration& configuration)
    {
        m_ssl = configuration;
        m_bSsl = true;
    }
    // Where the automatic check notes an error it does not show (the start log).
    void SetLogger(std::function<void(const QString&)> logger) { m_logger = std::move(logger); }
    // The folder the download is saved in; the user's download folder unless set.
    void SetDownloadFolder(const QString& folder) { m_downloadFolder = folder; }
    QString GetErrorText() const { return m_errorText; }
    QString GetSavedFile() const { return m_savedFile; }
    // The check request's address for the setting's address; empty when it is empty or not HTTPS.
    static QUrl CheckUrl(const QString& address, int nLanguage);
    // A plain file name for the link's last path part, not yet taken in the folder.
    static QString FreePlainFileName(const QString& folder, const QUrl& link);

public slots:
    bool DoAutoUpdate();
    // True when a newer version was saved and shown.
    bool DoUpdate();
    void updateDownloadProgress(qint64 nRead, qint64 nTotal);
    void progressCanceled();
    void replyError(QNetworkReply::NetworkError error);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    // Opens the download folder in the file manager.
    virtual void ShowInFileManager(const QString& path);

private:
    bool CheckServer(const QString& productCode, const QString& language, CUpdateInfo& info);
    bool AskToInstall(const QString& runningVersion, const CUpdateInfo& info);
    bool DownloadInstaller(const CUpdateInfo& info, QString& path);
    // Runs a local loop until the reply finishes, the time runs out or the check is ended; true when the
    // reply finished in time.
    bool Wait(QNetworkReply* pReply, int nTimeoutMs);
    QNetworkRequest MakeRequest(const QUrl& url) const;
    void SetError(const QString& text);
    void ShowBox(const QString& text, bool bRichText);
    void TakeDownloadBytes();

    bool m_bAutomatic = false;
    QPointer<QWidget> m_pParent;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_pReply;
    QString m_errorText;
    bool m_bError = false;
    CDlgProgress* m_pProgress = nullptr;
    std::unique_ptr<QSaveFile> m_pFile;
    std::unique_ptr<QCryptographicHash> m_pHash;
    bool m_bCanceled = false;
    bool m_bEnded = false;
    QPointer<QEventLoop> m_pLoop;
    int m_nCheckTimeoutMs = kCheckTimeoutMs;
    int m_nDownloadTimeoutMs = kDownloadTimeoutMs;
    QSslConfiguration m_ssl;
    bool m_bSsl = false;
    std::function<void(const QString&)> m_logger;
    QString m_downloadFolder;
    QString m_savedFile;
};
