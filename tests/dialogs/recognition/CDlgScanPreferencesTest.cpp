/*
 * Checks six recognition options as they travel from the settings store into check boxes and, on
 * OK, back again. Building the dialog reads the store, a missing key shows as checked, and nothing
 * is written until OK is pressed. Besides the store, OK also sets flags held by CDlgOcrPreference,
 * which outlive the dialog. Both kinds of state are therefore put back after each fixture test.
 */
#include "dialogs/recognition/CDlgScanPreferences.h"

#include "kit/InkCanvas.h"
#include "recognition/run/CDlgOcrPreference.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// This array and kKeys run in parallel: box i shows the value under key i, and character i of
// Checked stands for it. The names do not always agree; checkBox_UnrecogWithImage, for example,
// shows RecognizeLyrics. A change of order here has to be made in kKeys and in the expected texts
// too.
const char* const kBoxes[] = {"checkBox_UnrecogWithImage",  "checkBox_UnrecogExpression",
                              "checkBox_ChordRecognition",  "checkBox_TextOutsideStaves",
                              "checkBox_AutomaticallySplitVoices", "checkBox_EnableSharedNotes"};
const char* const kKeys[] = {"RecognizeLyrics",           "RecognizeExpressions",     "PreferenceRecognizeChords",
                             "PreferenceTextOutsideStaves", "AutomaticallySplitVoices", "EnableSharedNotes"};

QCheckBox* Box(CDlgScanPreferences& dialog, const char* name)
{
    return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
}

QString Checked(CDlgScanPreferences& dialog)
{
    QString checked;
    for (const char* name : kBoxes)
        checked += Box(dialog, name)->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
    return checked;
}

class CDlgScanPreferencesTest : public ::testing::Test
{
protected:
    // Clearing the store does not reach the two flags in CDlgOcrPreference, so they are set back
    // to true separately. Without that, a test that unchecks a box would change the start of the
    // next one.
    void TearDown() override
    {
        Settings().clear();
        CDlgOcrPreference::SetState_UnrecogWithImage(true);
        CDlgOcrPreference::SetState_UnrecogExpressions(true);
    }
};

TEST_F(CDlgScanPreferencesTest, OnAnEmptyStoreAllSixShowCheckedAndOkStoresThem)
{
    CDlgScanPreferences dialog;
    EXPECT_EQ(Checked(dialog), QStringLiteral("xxxxxx"));
    kit::SaveTestImage(dialog.grab().toImage());
    EXPECT_TRUE(Settings().allKeys().isEmpty()) << "nothing is written before OK";
    dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Ok"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QSettings settings = Settings();
    // The first two options are stored as booleans and read back as the word "true"; the other
    // four are integers. toInt would give 0 for the word "true", so the two groups cannot share
    // one check.
    EXPECT_EQ(settings.value(kKeys[0]).toString(), QStringLiteral("true"));
    EXPECT_EQ(settings.value(kKeys[1]).toString(), QStringLiteral("true"));
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(settings.value(kKeys[i]).toInt(), 1) << kKeys[i];
}

TEST_F(CDlgScanPreferencesTest, StoredValuesShowAsTheyWereStored)
{
    const struct
    {
        const char* key;
        QVariant value;
        QString checked;
    } cases[] = {
        {"PreferenceRecognizeChords", 0, QStringLiteral("xx-xxx")},
        {"PreferenceRecognizeChords", 5, QStringLiteral("xxxxxx")},
        {"PreferenceRecognizeChords", -1, QStringLiteral("xxxxxx")},
        {"RecognizeLyrics", false, QStringLiteral("-xxxxx")},
        {"RecognizeExpressions", QStringLiteral("false"), QStringLiteral("x-xxxx")},
        {"EnableSharedNotes", 0, QStringLiteral("xxxxx-")},
        {"EnableSharedNotes", 3, QStringLiteral("xxxxxx")},
        // Booleans come back from the Linux store as words; the integer options read them too.
        {"EnableSharedNotes", false, QStringLiteral("xxxxx-")},
        {"AutomaticallySplitVoices", 0, QStringLiteral("xxxx-x")},
    };
    for (const auto& c : cases) {
        // Leaves exactly one key in the store, so the other five boxes show their default,
        // checked. For the integer options 0 alone means unchecked: 5, 3 and -1 all show as
        // checked.
        Settings().clear();
        Settings().setValue(QString::fromLatin1(c.key), c.value);
        CDlgScanPreferences dialog;
        EXPECT_EQ(Checked(dialog), c.checked) << c.key << " = " << c.value.toString().toStdString();
    }
}

TEST_F(CDlgScanPreferencesTest, ARejectedDialogWritesNothingAndLeavesTheFlags)
{
    Settings().setValue(QStringLiteral("AutomaticallySplitVoices"), 0);
    CDlgOcrPreference::SetState_UnrecogWithImage(true);
    {
        // The inner block destroys the dialog before the store is examined, so a write made while
        // closing would be noticed as well.
        CDlgScanPreferences dialog;
        Box(dialog, "checkBox_UnrecogWithImage")->setChecked(false);
        dialog.reject();
    }
    // Comparing the whole key list also catches a default written under one of the other five
    // keys, which a look at this single value would miss.
    EXPECT_EQ(Settings().allKeys(), QStringList{QStringLiteral("AutomaticallySplitVoices")});
    EXPECT_EQ(Settings().value(QStringLiteral("AutomaticallySplitVoices")).toInt(), 0)
        << "the user's choice of voice splitting stays";
    EXPECT_TRUE(CDlgOcrPreference::GetState_UnrecogWithImage());

    // The same change is now confirmed with OK. Voice splitting was never touched, but its box
    // opened unchecked from the stored 0, so OK writes 0 again and not the default 1.
    CDlgScanPreferences dialog;
    Box(dialog, "checkBox_UnrecogWithImage")->setChecked(false);
    Box(dialog, "checkBox_ChordRecognition")->setChecked(false);
    dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Ok"))->click();
    EXPECT_FALSE(CDlgOcrPreference::GetState_UnrecogWithImage());
    EXPECT_EQ(Settings().value(QStringLiteral("PreferenceRecognizeChords")).toInt(), 0);
    EXPECT_EQ(Settings().value(QStringLiteral("AutomaticallySplitVoices")).toInt(), 0);
}

} // namespace

// The options are answered with OK: the window system is asked for a title bar with neither a close nor a
// help button (on X11 only a customised title bar leaves the close button out).
TEST(CDlgScanPreferencesTitleBar, OffersNeitherCloseNorHelp)
{
    CDlgScanPreferences dialog;
    const Qt::WindowFlags flags = dialog.windowFlags();
    // With CustomizeWindowHint set, Qt adds no default title bar parts and the window gets just
    // those named. The title hint must therefore be given explicitly.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
}
