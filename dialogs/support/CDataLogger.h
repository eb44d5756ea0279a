#pragma once

#include <QDateTime>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

class QXmlStreamWriter;

// The support report: what a support person needs to know of the machine and the program (system, memory,
// volumes, network reach, SSL, program version, language and paths, recent files, the open project file),
// written as one UTF-8 XML file into the "Logger" folder of the user's data folder, named after the user
// ("DataLog_<user>.xml"; a new report replaces the user's last one). Nothing of it is sent anywhere. The one
// network request is the reach probe: a GET of the https address in the setting "SupportProbeUrl", ten
// seconds at most, none when the setting is empty. The phone-app pairing code never appears in the report,
// only whether one is set. GUI thread only; the probe runs a local event loop.
class CDataLogger : public QObject
{
    Q_OBJECT

public:
    static constexpr int kProbeTimeoutMs = 10000;

    explicit CDataLogger(QObject* parent = nullptr);
    ~CDataLogger() override;

    void GenerateReport();
    void WriteReport();
    // The report file of the last GenerateReport.
    QString GetReportPath() const;
    void SetSslConfiguration(const QSslConfiguration& configuration) { m_ssl = configuration; }

    void WriteSystemInfo(QXmlStreamWriter& writer);
    void WriteStorageInfo(QXmlStreamWriter& writer);
    void WriteSslInfo(QXmlStreamWriter& writer);
    void WriteProgramInfo(QXmlStreamWriter& writer);
    void WriteSettingsInfo(QXmlStreamWriter& writer);
    void WriteProjectFileInfo(QXmlStreamWriter& writer);

    bool CheckInternetConnection();
    QString GetCpuName();
    double GetCpuUsage();
    QString GetTotalRam();
    QString GetFreeRam();

    // The readings of the system's own files (/proc/cpuinfo, /proc/stat, /proc/meminfo).
    static QString CpuNameFromCpuInfo(const QString& cpuInfo);
    // Percent of the time between two samples spent in user and system work; -1 when either does not read.
    static double CpuUsageFromStat(const QString& before, const QString& after);
    // A "MemTotal:" or "MemAvailable:" line in gigabytes; the error text when the file is empty, empty when
    // the line does not read as a number.
    static QString MemoryFromMemInfo(const QString& memInfo, const QString& field, const QString& errorText);
    // Bytes as gigabytes of 2 to the 30th bytes, two decimals.
    static QString Gigabytes(qint64 bytes);
    // "<time> (<days> days ago)" against the report's time; an unknown time reads " (0 days ago)".
    QString DatedEntry(const QDateTime& time) const;
    static QString UserName();

private:
    QString m_folder;
    QDateTime m_logTime;
    QSslConfiguration m_ssl;
};
