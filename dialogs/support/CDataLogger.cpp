/*
 * Collects facts about the machine, the program and the open project and writes them as one
 * indented XML file. GenerateReport picks the folder and the report time, then WriteReport opens
 * the file and runs the section writers one after another on the same stream writer. Each section
 * opens and closes its own element, so the sections must run between the DataLog start and end.
 * The system readings come from text files under /proc, whose parsing sits in static methods that
 * take the text as an argument. The call blocks for the processor sample and possibly for the
 * network probe.
 */
#include "dialogs/support/CDataLogger.h"

#include "dialogs/services/DialogsHost.h"
#include "foundation/util/LocalTime.h"
#include "foundation/util/SettingsValue.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QSslSocket>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QXmlStreamWriter>

namespace {

const char* const kProgramVersion = "3.5.1";
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr double kBytesPerGigabyte = 1073741824.0;
// The two samples of the processor load lie this far apart.
constexpr unsigned long kCpuSampleMs = 200;

QSettings Settings()
{
    return QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication));
}

// A file that cannot be opened gives an empty string, which the parsers below answer with their
// error value.
QString ReadSystemFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The files of /proc report a size of 0: read until the end.
    return QString::fromUtf8(file.readAll());
}

QString TwoDecimals(double value)
{
    // QString::number ignores the locale, so the report has a decimal point on every system.
    return QString::number(value, 'f', 2);
}

// user + nice + system and the total of the first "cpu" line; false when it does not read.
bool ReadCpuTimes(const QString& stat, qint64* busy, qint64* total)
{
    for (const QString& line : stat.split(QLatin1Char('\n'))) {
        // The trailing space matters: it picks the summary line and passes over the per-core lines
        // such as "cpu0".
        if (!line.startsWith(QLatin1String("cpu ")))
            continue;
        // The summary line pads its label with two spaces; without simplified() the split would
        // give an empty field that fails to parse as a number.
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // At least the label, user, nice, system and idle must be there.
        if (fields.size() < 5)
            return false;
        // For "cpu 10 0 5 85" the total is 100 and the busy part 10 + 0 + 5 = 15. Further columns,
        // such as waiting for the disk, count in the total but not as busy.
        qint64 sum = 0;
        for (int i = 1; i < fields.size(); ++i) {
            bool ok = false;
            sum += fields.at(i).toLongLong(&ok);
            if (!ok)
                return false;
        }
        *busy = fields.at(1).toLongLong() + fields.at(2).toLongLong() + fields.at(3).toLongLong();
        *total = sum;
        return true;
    }
    return false;
}

} // namespace

// Until GenerateReport runs, the folder is the relative "Logger", so GetReportPath and a direct
// WriteReport refer to the working directory.
CDataLogger::CDataLogger(QObject* parent)
    : QObject(parent), m_folder(QStringLiteral("Logger")), m_ssl(QSslConfiguration::defaultConfiguration())
{
}

CDataLogger::~CDataLogger() = default;

QString CDataLogger::UserName()
{
    // With the variable unset the name is empty and the report is called "DataLog_.xml".
    return QString::fromUtf8(qgetenv("USER"));
}

QString CDataLogger::GetReportPath() const
{
    return m_folder + QStringLiteral("/DataLog_") + UserName() + QStringLiteral(".xml");
}

void CDataLogger::GenerateReport()
{
    // The override cursor needs a QApplication; under a plain QCoreApplication the report is
    // written without it.
    const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (cursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // The folder beside an installed program is not the user's to write: the report goes to the user's data.
    m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Logger");
    // Creates missing parent folders as well and accepts an existing one. A failure here shows up
    // when WriteReport cannot open the file.
    QDir().mkpath(m_folder);
    const QDateTime now = CurrentLocalDateTime();
    // Drops the milliseconds. The time must be set before WriteReport, because DatedEntry counts
    // the days of the project file up to it.
    m_logTime = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    WriteReport();
    if (cursor)
        QApplication::restoreOverrideCursor();
}

void CDataLogger::WriteReport()
{
    QFile file(GetReportPath());
    // On failure there is only a warning in the log: callers get no result, and no section is
    // gathered.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "Failed to open file for writing.";
        return;
    }
    QXmlStreamWriter writer(&file);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("DataLog"));
    writer.writeTextElement(QStringLiteral("LogTime"), m_logTime.toString(QString::fromLatin1(kTimeFormat)));
    WriteSystemInfo(writer);
    WriteStorageInfo(writer);
    WriteSslInfo(writer);
    WriteProgramInfo(writer);
    WriteSettingsInfo(writer);
    WriteProjectFileInfo(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    file.close();
}

void CDataLogger::WriteSystemInfo(QXmlStreamWriter& writer)
{
    writer.writeStartElement(QStringLiteral("SystemInfo"));
    writer.writeTextElement(QStringLiteral("UserName"), UserName());
    // Can hold up the report for as long as the probe's timeout.
    writer.writeTextElement(QStringLiteral("InternetConnection"),
                            CheckInternetConnection() ? QStringLiteral("Yes") : QStringLiteral("No"));
    writer.writeTextElement(QStringLiteral("OS"), QSysInfo::prettyProductName());
    writer.writeTextElement(QStringLiteral("OSArchitecture"), QSysInfo::currentCpuArchitecture());
    writer.writeTextElement(QStringLiteral("KernelVersion"), QSysInfo::kernelVersion());
    writer.writeTextElement(QStringLiteral("CPU"), GetCpuName());
    // A failed reading appears as "-1.00%", since GetCpuUsage reports errors as -1.
    writer.writeTextElement(QStringLiteral("CurrentCPUUsage"), TwoDecimals(GetCpuUsage()) + QLatin1Char('%'));
    writer.writeTextElement(QStringLiteral("TotalRAMMemoryGB"), GetTotalRam());
    writer.writeTextElement(QStringLiteral("FreeRAMMemoryGB"), GetFreeRam());
    writer.writeEndElement();
}

void CDataLogger::WriteStorageInfo(QXmlStreamWriter& writer)
{
    writer.writeStartElement(QStringLiteral("StorageInfo"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        writer.writeStartElement(QStringLiteral("Volume"));
        writer.writeTextElement(QStringLiteral("RootLabel"), volume.rootPath() + volume.name());
        writer.writeTextElement(QStringLiteral("FileSystemType"), QString::fromUtf8(volume.fileSystemType()));
        writer.writeTextElement(QStringLiteral("TotalSizeGB"), Gigabytes(volume.bytesTotal()));
        // bytesAvailable is the space the current user may fill, which can be less than the free
        // space where the file system keeps a reserve.
        writer.writeTextElement(QStringLiteral("FreeSpaceGB"), Gigabytes(volume.bytesAvailable()));
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void CDataLogger::WriteSslInfo(QXmlStreamWriter& writer)
{
    writer.writeStartElement(QStringLiteral("SSLProtocolInfo"));
    // This is the library version Qt was built against, while the next entry tells whether SSL
    // works at run time, so a version can stand beside a "No".
    writer.writeTextElement(QStringLiteral("QSslSocket"), QSslSocket::sslLibraryBuildVersionString());
    writer.writeTextElement(QStringLiteral("OpenSSLSupportStatus"),
                            QSslSocket::supportsSsl() ? QStringLiteral("Yes") : QStringLiteral("No"));
    writer.writeEndElement();
}

void CDataLogger::WriteProgramInfo(QXmlStreamWriter& writer)
{
    writer.writeStartElement(QStringLiteral("CantivoInfo"));
    writer.writeTextElement(QStringLiteral("ProgramVersion"), QString::fromLatin1(kProgramVersion));
    writer.writeTextElement(QStringLiteral("Product"), QStringLiteral("Cantivo"));
    writer.writeTextElement(QStringLiteral("ProgramPath"), QCoreApplication::applicationDirPath());
    // The default of -1 matches neither language, so a missing setting reads "Error" rather than
    // passing for English.
    const int language = ReadSettingsInt(QStringLiteral("Language"), -1);
    writer.writeTextElement(QStringLiteral("ProgramLanguage"), language == 0   ? QStringLiteral("English")
                                                               : language == 1 ? QStringLiteral("German")
                                                                               : QStringLiteral("Error"));
    // Whoever holds the pairing code can reach the user's phone uploads: the report says only that one is set.
    const QString code = Settings().value(QStringLiteral("QrCode")).toString();
    writer.writeTextElement(QStringLiteral("ProgramQrCode"),
                            code.isEmpty() ? QStringLiteral("QR code Error") : QStringLiteral("Set"));
    writer.writeEndElement();
}

void CDataLogger::WriteSettingsInfo(QXmlStreamWriter& writer)
{
    QSettings settings = Settings();
    writer.writeStartElement(QStringLiteral("SettingsInfo"));
    // Both lists keep their stored order, and an empty list leaves an empty element.
    writer.writeStartElement(QStringLiteral("RecentFileList"));
    for (const QString& file : settings.value(QStringLiteral("recentFileList")).toStringList())
        writer.writeTextElement(QStringLiteral("File"), file);
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("RecentProjectList"));
    for (const QString& project : settings.value(QStringLiteral("recentProjectList")).toStringList())
        writer.writeTextElement(QStringLiteral("Project"), project);
    writer.writeEndElement();
    writer.writeEndElement();
}

void CDataLogger::WriteProjectFileInfo(QXmlStreamWriter& writer)
{
    writer.writeStartElement(QStringLiteral("ProjectFileInfo"));
    DialogsHost* host = DialogsHost::Get();
    // Without a main window the section stays in the report as an empty element.
    if (host->GetMainWindow()) {
        const QString path = host->GetActiveProjectPath();
        writer.writeTextElement(QStringLiteral("ActiveProject"), path.isEmpty() ? QStringLiteral("Empty") : path);
        const QFileInfo info(path);
        // A project whose file does not exist is still named above, but gets no FileInfo.
        if (!path.isEmpty() && info.exists()) {
            writer.writeStartElement(QStringLiteral("FileInfo"));
            writer.writeTextElement(QStringLiteral("FileName"), info.fileName());
            writer.writeTextElement(QStringLiteral("FileOwner"), info.owner());
            writer.writeTextElement(QStringLiteral("FileSizeMB"), TwoDecimals(static_cast<double>(info.size()) / 1024.0));
            // File systems that do not record a creation time give an invalid one, which
            // DatedEntry turns into its fixed text.
            writer.writeTextElement(QStringLiteral("FileCreated"), DatedEntry(info.birthTime()));
            writer.writeTextElement(QStringLiteral("BirthTime"), DatedEntry(info.birthTime()));
            writer.writeTextElement(QStringLiteral("LastReadTime"), DatedEntry(info.lastRead()));
            writer.writeTextElement(QStringLiteral("FileLastModified"), DatedEntry(info.lastModified()));
            writer.writeTextElement(QStringLiteral("MetadataChangeTime"), DatedEntry(info.metadataChangeTime()));
            writer.writeEndElement();
        }
    }
    writer.writeEndElement();
}

QString CDataLogger::DatedEntry(const QDateTime& time) const
{
    if (!time.isValid())
        return QStringLiteral(" (0 days ago)");
    // Converted to local time first, because the day count compares calendar dates. A file saved
    // at 23:00 counts as 1 day old in a report made at 01:00, and a file time on a later date than
    // the report gives a negative count.
    const QDateTime local = time.toLocalTime();
    return local.toString(QString::fromLatin1(kTimeFormat)) + QStringLiteral(" (") +
           QString::number(local.date().daysTo(m_logTime.date())) + QStringLiteral(" days ago)");
}

bool CDataLogger::CheckInternetConnection()
{
    const QUrl url = QUrl(Settings().value(QStringLiteral("SupportProbeUrl")).toString(), QUrl::StrictMode);
    // Only an https address of the user's choice is asked; without one there is no probe at all.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setSslConfiguration(m_ssl);
    // The timeout aborts the request, which also emits finished; this bounds the wait in the event
    // loop below.
    request.setTransferTimeout(kProbeTimeoutMs);
    // A redirect is not followed, so no address other than the configured one is contacted. The
    // redirect answer itself carries no error and counts as reached, whereas a 404 is an error and
    // counts as not reached.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would be past and the loop would never quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool reached = reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return reached;
}

// Takes the first non-empty name, as the file repeats the line for each logical processor: "model
// name : Example CPU" gives "Example CPU". Processors whose cpuinfo has no such line end in the
// error text.
QString CDataLogger::CpuNameFromCpuInfo(const QString& cpuInfo)
{
    for (const QString& line : cpuInfo.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("model name")))
            continue;
        const int colon = line.indexOf(QLatin1Char(':'));
        const QString name = colon >= 0 ? line.mid(colon + 1).trimmed() : QString();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Error getting CPU name");
}

QString CDataLogger::GetCpuName()
{
    return CpuNameFromCpuInfo(ReadSystemFile(QStringLiteral("/proc/cpuinfo")));
}

double CDataLogger::CpuUsageFromStat(const QString& before, const QString& after)
{
    qint64 busy1 = 0, total1 = 0, busy2 = 0, total2 = 0;
    // A total that has not grown would mean dividing by zero or a negative span, so it counts as a
    // failed reading.
    if (!ReadCpuTimes(before, &busy1, &total1) || !ReadCpuTimes(after, &busy2, &total2) || total2 <= total1)
        return -1.0;
    // With busy 15 of 100 before and 45 of 160 after, this is 100 * 30 / 60 = 50 percent.
    return 100.0 * static_cast<double>(busy2 - busy1) / static_cast<double>(total2 - total1);
}

double CDataLogger::GetCpuUsage()
{
    // The counters run from system start, so one reading would only give the average since then;
    // the difference of two shows the present load. The calling thread sleeps in between.
    const QString before = ReadSystemFile(QStringLiteral("/proc/stat"));
    QThread::msleep(kCpuSampleMs);
    return CpuUsageFromStat(before, ReadSystemFile(QStringLiteral("/proc/stat")));
}

QString CDataLogger::MemoryFromMemInfo(const QString& memInfo, const QString& field, const QString& errorText)
{
    if (memInfo.trimmed().isEmpty())
        return errorText;
    for (const QString& line : memInfo.split(QLatin1Char('\n'))) {
        // The colon makes the name match in full, so a longer field name with the same beginning
        // is passed over.
        if (!line.startsWith(field + QLatin1Char(':')))
            continue;
        // "MemTotal:       16384000 kB"
        const QStringList fields = line.mid(field.size() + 1).simplified().split(QLatin1Char(' '));
        bool ok = false;
        const qint64 kilobytes = fields.value(0).toLongLong(&ok);
        if (!ok)
            return QString();
        // The file counts in units of 1024 bytes: 8388608 kB becomes 8589934592 bytes, written as
        // "8.00".
        return Gigabytes(kilobytes * 1024);
    }
    return QString();
}

QString CDataLogger::GetTotalRam()
{
    return MemoryFromMemInfo(ReadSystemFile(QStringLiteral("/proc/meminfo")), QStringLiteral("MemTotal"),
                             QStringLiteral("Error getting total RAM size"));
}

QString CDataLogger::GetFreeRam()
{
    // MemAvailable includes cache the kernel can give back, so it shows what programs can still
    // get better than MemFree, which is low on most running systems.
    return MemoryFromMemInfo(ReadSystemFile(QStringLiteral("/proc/meminfo")), QStringLiteral("MemAvailable"),
                             QStringLiteral("Error getting RAM info"));
}

QString CDataLogger::Gigabytes(qint64 bytes)
{
    // The cast comes before the division, so fractions survive: 1610612736 bytes read "1.50".
    return TwoDecimals(static_cast<double>(bytes) / kBytesPerGigabyte);
}
