/*
 * Checks that view settings travel from the preference statics and the services object into
 * View.ini and back again. SaveAtExit gathers both into the file and LoadAtStartUp spreads the
 * file over both, so a test sets state, runs one or both calls and reads the same two places. The
 * files lie below the fixture's private data folder, which lets a test plant View.ini itself
 * before loading.
 */
#include "EnvFixture.h"

#include "foundation/services/CMAppServices.h"
#include "settings/env/CIniFile_ViewEnv.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QDir>
#include <QFile>

namespace envtest {
namespace {

using Pref = CDlgPreference_General;

class CIniFile_ViewEnvTest : public EnvTest
{
protected:
    // The base has to run first: it checks the store and registers m_Services, which the load and
    // save calls reach.
    void SetUp() override
    {
        EnvTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
};

TEST_F(CIniFile_ViewEnvTest, ViewStateSurvivesARestart)
{
    // Ruler, ruler kind, page view, edit state, play position mode and zoom all get values other
    // than those an empty file gives, so a key lost on the way would show up below.
    Pref::SetState_RulerVisible(false);
    Pref::SetState_RulerKind(1);
    Pref::SetState_PageViewMode(2);
    Pref::SetState_EditState(true);
    Pref::SetState_EditToolWindowVisible(true);
    Pref::SetState_PlayPosMode(false);
    m_Services.m_nZoom = 175;
    m_Services.m_Windows = {{0, QRect(5, 6, 50, 60)},
                            {2, QRect(30, 40, 100, 200)},
                            {16, QRect(70, 80, 300, 400)},
                            {20, QRect(90, 95, 120, 130)},
                            {5, QRect(1, 2, 3, 4)}};
    m_Services.m_Visible = {{0, true}, {2, false}, {16, true}, {20, true}, {5, true}};
    ASSERT_TRUE(CIniFile_ViewEnv::SaveAtExit());

    // After the reset the values can only come back from the file. Ruler kind is 1 after a reset
    // as well, but a load without its key would give 0, so the check still tells.
    Pref::ResetStates();
    m_Services.m_nZoom = 100;
    const auto saved = m_Services.m_Windows;
    // saved keeps the old frames because writing through the iterator detaches the map from its
    // copy. One common 10 by 10 frame at the origin makes a restored position and a restored size
    // visible separately.
    for (auto it = m_Services.m_Windows.begin(); it != m_Services.m_Windows.end(); ++it)
        *it = QRect(0, 0, 10, 10);
    CIniFile_ViewEnv::LoadAtStartUp();

    EXPECT_FALSE(Pref::GetState_RulerVisible());
    EXPECT_EQ(Pref::GetState_RulerKind(), 1);
    EXPECT_EQ(Pref::GetState_PageViewMode(), 2);
    EXPECT_TRUE(Pref::GetState_EditState());
    EXPECT_TRUE(Pref::GetState_EditToolWindowVisible());
    EXPECT_FALSE(Pref::GetState_PlayPosMode());
    EXPECT_EQ(m_Services.m_nZoom, 175);
    // Kind 0 is never moved; only kinds 15 to 17 get their size back; kinds 3 to 14 are not stored.
    EXPECT_EQ(m_Services.m_Windows[0], QRect(0, 0, 10, 10));
    EXPECT_EQ(m_Services.m_Windows[2], QRect(30, 40, 10, 10));
    EXPECT_EQ(m_Services.m_Windows[16], saved[16]);
    EXPECT_EQ(m_Services.m_Windows[20], QRect(90, 95, 10, 10));
    EXPECT_EQ(m_Services.m_Windows[5], QRect(0, 0, 10, 10));
    // A window saved as hidden comes back with show state 2, a visible one with 1.
    EXPECT_EQ(m_Services.m_ShowState[2], 2);
    EXPECT_EQ(m_Services.m_ShowState[16], 1);
}

TEST_F(CIniFile_ViewEnvTest, EmptyFileGivesTheDefaults)
{
    m_Services.m_Windows = {{0, QRect()}, {1, QRect()}, {2, QRect()}, {21, QRect()}};
    Pref::SetState_RulerVisible(false);
    Pref::SetState_PlayPosMode(false);
    CIniFile_ViewEnv::LoadAtStartUp();
    EXPECT_TRUE(Pref::GetState_RulerVisible());
    EXPECT_EQ(Pref::GetState_RulerKind(), 0);
    EXPECT_EQ(Pref::GetState_PageViewMode(), 3);
    EXPECT_FALSE(Pref::GetState_EditState());
    EXPECT_TRUE(Pref::GetState_PlayPosMode());
    EXPECT_EQ(m_Services.m_nZoom, 100);
    // Kind 1 is present but gets no show state, while kind 0 gets one although it is never moved.
    EXPECT_EQ(m_Services.m_ShowState, (QMap<int, int>{{0, 1}, {2, 1}, {21, 1}}));
}

TEST_F(CIniFile_ViewEnvTest, RulerIsShownOnlyForOne)
{
    WriteBytes(EnvPath("/KelEnv/View.ini"), "[Preference_General]\rRuler=2\r[Preference_General_End]\r\r");
    CIniFile_ViewEnv::LoadAtStartUp();
    EXPECT_FALSE(Pref::GetState_RulerVisible());
}

TEST_F(CIniFile_ViewEnvTest, TheRulerKindIsTakenAsWrittenAndAMissingPageArrangementGivesThree)
{
    // Starting from 0 shows that the 3 below is set by the load and not left over.
    Pref::SetState_PageViewMode(0);
    WriteBytes(EnvPath("/KelEnv/View.ini"), "[Preference_General]\rRulerKind=7\r[Preference_General_End]\r\r");
    CIniFile_ViewEnv::LoadAtStartUp();
    EXPECT_EQ(Pref::GetState_RulerKind(), 7);
    EXPECT_EQ(Pref::GetState_PageViewMode(), 3);
}

TEST_F(CIniFile_ViewEnvTest, OverrideNameKeepsTheFileInTheEnvironmentFolder)
{
    // A name that climbs out of the folder is refused as a whole and the override stays empty.
    CIniFile_ViewEnv::SetViewEnvOverride(QStringLiteral("../../../../Escape"), QStringLiteral("1"));
    EXPECT_TRUE(CIniFile_ViewEnv::GetOverrideName().isEmpty());

    CIniFile_ViewEnv::SetViewEnvOverride(QStringLiteral("Mine"), QStringLiteral("9.9"));
    ASSERT_TRUE(CIniFile_ViewEnv::SaveAtExit());
    const QString overridePath = EnvPath("/KelEnv/Mine-View");
    EXPECT_TRUE(QFile::exists(overridePath));
    EXPECT_FALSE(QFile::exists(EnvPath("/KelEnv/View.ini")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/Mine-View")));

    CIniFile_ViewEnv file;
    file.LoadViewEnv();
    EXPECT_EQ(file.GetPath(), overridePath);
    EXPECT_EQ(file.GetVersion(), QStringLiteral("9.9"));

    // The override is static and outlives the objects that used it. Two empty strings clear it,
    // and the next file carries version 3.01 instead of 9.9.
    CIniFile_ViewEnv::SetViewEnvOverride(CMString(), CMString());
    CIniFile_ViewEnv plain;
    plain.SaveViewEnv();
    EXPECT_EQ(plain.GetString("INI File Info", "Version", ""), QStringLiteral("3.01"));
}

} // namespace
} // namespace envtest
