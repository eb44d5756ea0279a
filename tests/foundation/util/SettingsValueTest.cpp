/*
 * Checks how stored settings are turned into int, bool and double, and how they read back from a
 * settings file. The first three tests pass QVariants straight to the converters, with a default
 * that shows when a value was refused. The last two put a PrivateSettingsStore in place first,
 * then read through a real file in its folder, once written by hand and once by QSettings itself.
 */
#include "foundation/util/SettingsValue.h"

#include "kit/PrivateSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct IntCase
{
    const char* name;
    QVariant value;
    int expected;
};

TEST(SettingsValueTest, ToIntAcceptsNumbersAndBooleans)
{
    // Blanks around a number are ignored, true and false match in capitals too, and fractions are
    // cut, so 3.75 gives 3. 99999999999 is above the int maximum of 2147483647 and gives the
    // default instead of a wrapped number.
    const std::vector<IntCase> cases = {
        {"boolean true", QVariant(true), 1},
        {"boolean false", QVariant(false), 0},
        {"text true", QVariant(QStringLiteral("true")), 1},
        {"text FALSE in capitals", QVariant(QStringLiteral("FALSE")), 0},
        {"int", QVariant(7), 7},
        {"negative text", QVariant(QStringLiteral("-12")), -12},
        {"text with blanks", QVariant(QStringLiteral(" 5 ")), 5},
        {"decimal text", QVariant(QStringLiteral("2.0")), 2},
        {"double", QVariant(3.75), 3},
        {"word", QVariant(QStringLiteral("maybe")), -99},
        {"empty text", QVariant(QString()), -99},
        {"absent", QVariant(), -99},
        {"beyond int", QVariant(QStringLiteral("99999999999")), -99},
    };
    // No readable row has the value -99, so that result can only be the default.
    for (const IntCase& c : cases)
        EXPECT_EQ(SettingsValueToInt(c.value, -99), c.expected) << c.name;
}

struct BoolCase
{
    const char* name;
    QVariant value;
    bool bReadable;
    // Not looked at when bReadable is false, as the caller's default is expected then.
    bool expected;
};

TEST(SettingsValueTest, ToBoolAcceptsNumbersAndBooleans)
{
    const std::vector<BoolCase> cases = {
        {"boolean true", QVariant(true), true, true},
        {"boolean false", QVariant(false), true, false},
        {"text true", QVariant(QStringLiteral("true")), true, true},
        {"text False", QVariant(QStringLiteral("False")), true, false},
        {"zero", QVariant(0), true, false},
        {"one as text", QVariant(QStringLiteral("1")), true, true},
        {"two", QVariant(2), true, true},
        {"word", QVariant(QStringLiteral("yes please")), false, false},
        {"absent", QVariant(), false, false},
    };
    for (const BoolCase& c : cases) {
        // An unreadable value gives whichever default the caller passes.
        EXPECT_EQ(SettingsValueToBool(c.value, false), c.bReadable ? c.expected : false) << c.name;
        // With both defaults tried, a readable value must win over each: zero stays false even
        // when the default is true.
        EXPECT_EQ(SettingsValueToBool(c.value, true), c.bReadable ? c.expected : true) << c.name;
    }
}

TEST(SettingsValueTest, ToDoubleKeepsFractionsAndAcceptsBooleans)
{
    const struct
    {
        const char* name;
        QVariant value;
        double expected;
    } cases[] = {
        {"decimal text", QVariant(QStringLiteral(" 0.55 ")), 0.55},
        {"double", QVariant(2.5), 2.5},
        {"int", QVariant(-3), -3.0},
        {"text true", QVariant(QStringLiteral("TRUE")), 1.0},
        {"boolean false", QVariant(false), 0.0},
        {"word", QVariant(QStringLiteral("half")), -9.5},
        {"not finite", QVariant(QStringLiteral("inf")), -9.5},
        {"absent", QVariant(), -9.5},
    };
    // Qt's own text conversion accepts inf as a number, so the expected -9.5 shows that the
    // converter refuses values that are not finite.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SettingsValueToDouble(c.value, -9.5), c.expected) << c.name;
}

// A store left by an earlier run: on Linux its booleans are the words true and false.
TEST(SettingsValueTest, StoreFileFromAnEarlierRunReadsBack)
{
    // Must come before the QSettings object, since setPath only affects objects created after it.
    kit::PrivateSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    ASSERT_TRUE(QDir(store.Path()).mkpath(QStringLiteral("MorvaneHaus")));
    QFile file(store.Path() + QStringLiteral("/MorvaneHaus/Cantivo.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Keys under General are read without a group, while Level needs the prefix Group/.
    file.write("[General]\nFlag=true\nOff=false\nCount=42\nName=Cello\n\n[Group]\nLevel=-3\n");
    file.close();

    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    EXPECT_EQ(settings.value("Flag").toInt(), 0) << "the plain reading the helper exists to avoid";
    EXPECT_EQ(ReadSettingsInt(settings, "Flag", -1), 1);
    EXPECT_TRUE(ReadSettingsBool(settings, "Flag", false));
    EXPECT_EQ(ReadSettingsInt(settings, "Off", -1), 0);
    EXPECT_FALSE(ReadSettingsBool(settings, "Off", true));
    EXPECT_EQ(ReadSettingsInt(settings, "Count", -1), 42);
    EXPECT_TRUE(ReadSettingsBool(settings, "Count", false));
    EXPECT_EQ(ReadSettingsInt(settings, "Name", -1), -1);
    // Without a settings object the helper finds the program's store itself, which is the same
    // private file here.
    EXPECT_EQ(ReadSettingsInt("Group/Level", 0), -3);
    EXPECT_TRUE(ReadSettingsBool("Flag", false));
    EXPECT_EQ(ReadSettingsInt("Missing", 17), 17);
    EXPECT_TRUE(ReadSettingsBool("Missing", true));
}

TEST(SettingsValueTest, ValuesWrittenInThisRunReadBackFromThePrivateStore)
{
    kit::PrivateSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    {
        // The inner scope destroys this object, which writes its pending values to disk before the
        // file is looked for.
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        settings.setValue("Flag", true);
        settings.setValue("Count", 42);
    }
    // The file lies in the private folder, not in the user's configuration.
    EXPECT_TRUE(QFileInfo(store.Path() + QStringLiteral("/MorvaneHaus/Cantivo.conf")).isFile());
    EXPECT_TRUE(ReadSettingsBool("Flag", false));
    EXPECT_EQ(ReadSettingsInt("Count", -1), 42);
}

} // namespace
