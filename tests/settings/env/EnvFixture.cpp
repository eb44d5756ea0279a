#include "EnvFixture.h"
#include "kit/HeadlessHost.h"

#include "foundation/services/ApplicationMode.h"
#include "settings/strings/StringTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace envtest {

void EnvTest::SetUp()
{
    ASSERT_TRUE(m_Store.IsValid());
    CreateStringTableRegistry();
    CEnvServices::Register(&m_Services);
    // The environment files are those of the notation layout unless a test says otherwise.
    ApplicationMode::Set(ApplicationMode::kNotation);
}

void EnvTest::TearDown()
{
    // The services die with the test; everything else goes back with the process reset after the test.
    kit::UseHeadless<CEnvServices, HeadlessEnvServices>();
}

QString EnvTest::EnvRoot() const
{
    return m_Store.DataHome() + QStringLiteral("/MorvaneHaus/Cantivo/EnvInfo");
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
