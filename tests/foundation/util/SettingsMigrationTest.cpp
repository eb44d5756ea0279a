#include "foundation/util/SettingsMigration.h"

#include "foundation/util/SettingsValue.h"

#include "kit/PrivateSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QVariant>
#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kIdentifier = QStringLiteral("3.5.0/ShowScanAssistant");
const QString kMarker = QStringLiteral("SettingsMigration/3.5.0/ShowScanAssistant");

QVariant Stored(const QString& key)
{
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    return settings.value(key);
}

void Store(const QString& key, const QVariant& value)
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(key, value);
}

class SettingsMigrationTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_store.IsValid()); }
    kit::PrivateSettingsStore m_store;
};

TEST_F(SettingsMigrationTest, MarkerKeyIsUnderItsGroup)
{
    EXPECT_EQ(GetSettingsMigrationKey(kIdentifier), kMarker);
    EXPECT_EQ(GetSettingsMigrationKey(QStringLiteral("4.0.0/Other")),
              QStringLiteral("SettingsMigration/4.0.0/Other"));
}

TEST_F(SettingsMigrationTest, FreshStoreGetsTheScanAssistantAndTheMarker)
{
    EXPECT_FALSE(IsSettingsMigrationDone(kIdentifier));
    RunSettingsMigrations();
    EXPECT_TRUE(SettingsValueToBool(Stored("ShowScanAssistant"), false));
    EXPECT_TRUE(SettingsValueToBool(Stored(kMarker), false));
    EXPECT_TRUE(IsSettingsMigrationDone(kIdentifier));
}

TEST_F(SettingsMigrationTest, RunsOnceAndNeverOverwritesTheUsersLaterChoice)
{
    // An older version's user had switched the assistant off: the migration switches it on once.
    Store("ShowScanAssistant", false);
    RunSettingsMigrations();
    EXPECT_TRUE(SettingsValueToBool(Stored("ShowScanAssistant"), false));

    // The user switches it off again; later starts keep that.
    Store("ShowScanAssistant", false);
    RunSettingsMigrations();
    RunSettingsMigrations();
    EXPECT_FALSE(SettingsValueToBool(Stored("ShowScanAssistant"), true));
}

// On Linux the marker comes back from the store file as the word true; it must still count as done, or every
// start would switch the assistant on again over the user's choice.
TEST_F(SettingsMigrationTest, MarkerLeftByAnEarlierRunCountsAsDone)
{
    ASSERT_TRUE(QDir(m_store.Path()).mkpath(QStringLiteral("MorvaneHaus")));
    QFile file(m_store.Path() + QStringLiteral("/MorvaneHaus/Cantivo.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nShowScanAssistant=false\n\n[SettingsMigration]\n3.5.0\\ShowScanAssistant=true\n");
    file.close();

    EXPECT_TRUE(IsSettingsMigrationDone(kIdentifier));
    RunSettingsMigrations();
    EXPECT_FALSE(SettingsValueToBool(Stored("ShowScanAssistant"), true));
}

struct MarkerCase
{
    const char* name;
    QVariant marker;
    bool bDone;
};

TEST_F(SettingsMigrationTest, OnlyAMarkerThatReadsTrueCountsAsDone)
{
    const std::vector<MarkerCase> cases = {
        {"true", QVariant(true), true}, {"text true", QVariant(QStringLiteral("true")), true},
        {"one", QVariant(1), true},     {"false", QVariant(false), false},
        {"zero", QVariant(0), false},   {"unreadable text", QVariant(QStringLiteral("done")), false},
    };
    for (const MarkerCase& c : cases) {
        Store("ShowScanAssistant", false);
        Store(kMarker, c.marker);
        EXPECT_EQ(IsSettingsMigrationDone(kIdentifier), c.bDone) << c.name;
        RunSettingsMigrations();
        // A migration that counts as done leaves the user's value; one that does not runs and marks itself.
        EXPECT_EQ(SettingsValueToBool(Stored("ShowScanAssistant"), false), !c.bDone) << c.name;
        EXPECT_TRUE(IsSettingsMigrationDone(kIdentifier)) << c.name;
    }
}

TEST_F(SettingsMigrationTest, SingleStepsWriteOrRemoveOnlyOnce)
{
    const QString setId = QStringLiteral("9.0.0/SetLevel");
    MigrateSettingValue(setId, "Level", 5);
    EXPECT_EQ(SettingsValueToInt(Stored("Level"), 0), 5);
    Store("Level", 2);
    MigrateSettingValue(setId, "Level", 5);
    EXPECT_EQ(SettingsValueToInt(Stored("Level"), 0), 2);

    const QString removeId = QStringLiteral("9.0.0/DropOld");
    Store("Old", 1);
    MigrateRemoveSetting(removeId, "Old");
    EXPECT_FALSE(Stored("Old").isValid());
    EXPECT_TRUE(IsSettingsMigrationDone(removeId));
    Store("Old", 3);
    MigrateRemoveSetting(removeId, "Old");
    EXPECT_EQ(SettingsValueToInt(Stored("Old"), 0), 3);

    // Each identifier has its own marker.
    EXPECT_FALSE(IsSettingsMigrationDone(kIdentifier));
    MarkSettingsMigrationDone(kIdentifier);
    EXPECT_TRUE(IsSettingsMigrationDone(kIdentifier));
}

} // namespace
