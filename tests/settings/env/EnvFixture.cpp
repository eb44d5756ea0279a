#include "EnvFixture.h"

#include "foundation/strings/CMStringList.h"
#include "foundation/services/CMAppServices.h"
#include "settings/drums/DefaultDrumTable.h"
#include "settings/env/CIniFile.h"
#include "settings/env/CIniFile_ViewEnv.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "settings/prefs/DefaultTieSlurWidths.h"
#include "settings/strings/StringTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace envtest {

namespace {

// No test of this program may touch the real home folder: the whole process runs with a private one.
class PrivateHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        qputenv("HOME", m_Home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_Home.path() + "/data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_Home.path() + "/config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (m_Home.path() + "/cache").toLocal8Bit());
    }

private:
    QTemporaryDir m_Home;
};

const auto* const gPrivateHome = ::testing::AddGlobalTestEnvironment(new PrivateHome);

} // namespace

void EnvTest::SetUp()
{
    ASSERT_TRUE(m_DataHome.isValid());
    m_OldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_DataHome.path().toLocal8Bit());
    m_OldOrganization = QCoreApplication::organizationName();
    m_OldApplication = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("MorvaneHaus"));
    QCoreApplication::setApplicationName(QStringLiteral("Cantivo"));
    if (!CMStringList::GetGlobal()) {
        CreateStringTableRegistry();
        m_bCreatedStrings = true;
    }
    CDlgPreference_General::ResetStates();
    DefaultTieSlurWidths::Reset();
    DefaultDrumTable::Reset();
    CIniFile_ViewEnv::SetViewEnvOverride(CMString(), CMString());
    CEnvServices::Register(&m_Services);
    // The environment files are those of the notation layout unless a test says otherwise.
    ApplicationMode::Set(ApplicationMode::kNotation);
}

void EnvTest::TearDown()
{
    CEnvServices::Reset();
    CMAppServices::Reset();
    CIniFile_ViewEnv::SetViewEnvOverride(CMString(), CMString());
    CDlgPreference_General::ResetStates();
    DefaultTieSlurWidths::Reset();
    DefaultDrumTable::Reset();
    if (m_bCreatedStrings)
        CMStringList::DeleteGlobal();
    QCoreApplication::setOrganizationName(m_OldOrganization);
    QCoreApplication::setApplicationName(m_OldApplication);
    qputenv("XDG_DATA_HOME", m_OldDataHome);
}

QString EnvTest::EnvRoot() const
{
    return m_DataHome.path() + QStringLiteral("/MorvaneHaus/Cantivo/EnvInfo");
}

QString EnvTest::EnvPath(const QString& name) const
{
    return EnvRoot() + name;
}

QByteArray EnvTest::ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void EnvTest::WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace envtest
