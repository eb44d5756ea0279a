/*
 * Checks the recognition page on its own and as the first tab of the preferences. Building the
 * page makes a missing pairing code and its QR image. Some boxes store their setting at the click,
 * while others, the favourite editor and the file store address wait for Apply. In the preferences
 * the page is embedded: the outer Apply button reaches it while its tab is current, and it stays
 * open afterwards. The tests see the results in the settings, which the fixture empties after each
 * test, and in the editor list handed over by pointer.
 */
#include "dialogs/prefs/CDlgOcrPreferencePage.h"

#include "dialogs/prefs/CDlgPreferences.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "recognition/run/CDlgOcrPreference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

// Worked out anew at each call, since the data folder follows the environment, which one test
// changes.
QString QrImagePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/qrcode.bmp");
}

// Finds the child by type and object name, at any depth. A missing one is reported by its name
// before the caller uses the null.
template <typename T> T* Child(QWidget& widget, const char* name)
{
    T* child = widget.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The page with the program chooser answered by the test.
class Page : public CDlgOcrPreferencePage
{
public:
    // Left empty, it plays a chooser closed without a choice.
    QString chosen;

protected:
    QString ChooseApplicationFile(const QString&) override { return chosen; }
};

class CDlgOcrPreferencePageTest : public ::testing::Test
{
protected:
    // Without this, a code or a box stored by one test would decide what the next test's page
    // shows.
    void TearDown() override { Settings().clear(); }
};

TEST_F(CDlgOcrPreferencePageTest, OpeningWithoutACodeMakesOneWithA296PixelQrImage)
{
    CDlgPreferences preferences;
    const QString code = Settings().value(QStringLiteral("QrCode")).toString();
    EXPECT_EQ(code.size(), 36);
    EXPECT_EQ(Settings().value(QStringLiteral("QrCodePath")).toString(), QrImagePath());
    const QImage image(QrImagePath());
    ASSERT_EQ(image.size(), QSize(296, 296));
    // The corner of a QR symbol is the dark outer ring of a finder pattern. Black in the first 8
    // by 8 pixels therefore shows that the symbol starts at the very edge, without a white margin,
    // and that its modules are at least 8 pixels wide.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(qGray(image.pixel(x, y)), 0) << x << "," << y;
    EXPECT_FALSE(Child<QLabel>(preferences, "label_barcode")->pixmap(Qt::ReturnByValue).isNull());
    // The finished image must be the one file in the folder, with no intermediate file left beside
    // it.
    EXPECT_EQ(QDir(QFileInfo(QrImagePath()).path()).entryList(QDir::Files),
              QStringList{QStringLiteral("qrcode.bmp")});

    preferences.show();
    preferences.grab().save(kit::OutputImagePath(QStringLiteral("CDlgPreferences_Common.png")));

    // The code stays while its image does.
    CDlgOcrPreferencePage again;
    EXPECT_EQ(Settings().value(QStringLiteral("QrCode")).toString(), code);
}

TEST_F(CDlgOcrPreferencePageTest, AStoredImageOfAnotherSizeIsReplacedWithANewCode)
{
    QTemporaryDir dir;
    const QString stale = dir.filePath(QStringLiteral("old.bmp"));
    // A readable image that is wrong in its size, so the size must be what leads to the
    // replacement.
    QImage wrong(300, 300, QImage::Format_RGB888);
    wrong.fill(Qt::white);
    ASSERT_TRUE(wrong.save(stale));
    Settings().setValue(QStringLiteral("QrCode"), QStringLiteral("old"));
    Settings().setValue(QStringLiteral("QrCodePath"), stale);
    CDlgOcrPreferencePage page;
    EXPECT_NE(Settings().value(QStringLiteral("QrCode")).toString(), QStringLiteral("old"));
    EXPECT_EQ(Settings().value(QStringLiteral("QrCodePath")).toString(), QrImagePath());
    EXPECT_EQ(QImage(QrImagePath()).size(), QSize(296, 296));
}

TEST_F(CDlgOcrPreferencePageTest, AFolderThatCannotBeWrittenEndsTheAttemptsAndStoresNoCode)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The data folder would lie below a plain file: it can never be made.
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    // The constructor has to return: the attempts to write the image must end although none can
    // succeed. The variable is set before it because Qt on Linux takes the data folder from there.
    CDlgOcrPreferencePage page;
    EXPECT_FALSE(Settings().contains(QStringLiteral("QrCode")));
    EXPECT_FALSE(Settings().contains(QStringLiteral("QrCodePath")));
    EXPECT_TRUE(
        Child<QLabel>(page, "label_barcode_text")->text().startsWith(QStringLiteral("No pairing code")));
    EXPECT_FALSE(page.MakePairingCode());
}

TEST_F(CDlgOcrPreferencePageTest, ReadsItsDefaultsAndWritesTheOnChangeKeysAtOnce)
{
    CDlgOcrPreferencePage page;
    EXPECT_TRUE(Child<QCheckBox>(page, "checkBox_UnrecogWithImage")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, "checkBox_UnrecogExpression")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, "checkBox_ShowUI")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, "checkBox_Updates")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(page, "checkBox_convertGermanChordNames")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(page, "checkBoxAskLyricLanguage")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, "checkBox_ChordRecognition")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, "checkBox_TextOutsideStaves")->isChecked());
    // isVisibleTo asks whether the button would show if the page did. The page is not shown here,
    // so isVisible would be false for any child.
    EXPECT_FALSE(Child<QPushButton>(page, "Btn_Refresh")->isVisibleTo(&page));
    // Showing a default must not store it; these keys stay absent until something is changed or
    // applied.
    for (const char* key : {"PreferenceRecognizeChords", "PreferenceTextOutsideStaves",
                            "ShowRecognitionLanguageDialog", "RecognizeLyrics", "RecognizeExpressions"})
        EXPECT_FALSE(Settings().contains(QString::fromLatin1(key))) << key;

    Child<QCheckBox>(page, "checkBox_ChordRecognition")->click();
    EXPECT_EQ(Settings().value(QStringLiteral("PreferenceRecognizeChords")).toInt(), 0);
    Child<QCheckBox>(page, "checkBox_TextOutsideStaves")->click();
    EXPECT_EQ(Settings().value(QStringLiteral("PreferenceTextOutsideStaves")).toInt(), 0);
    Child<QCheckBox>(page, "checkBoxAskLyricLanguage")->click();
    EXPECT_TRUE(Settings().value(QStringLiteral("ShowRecognitionLanguageDialog")).toBool());
    EXPECT_FALSE(Settings().contains(QStringLiteral("RecognizeLyrics"))); // waits for Apply

    CDlgOcrPreferencePage again;
    EXPECT_FALSE(Child<QCheckBox>(again, "checkBox_ChordRecognition")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(again, "checkBox_TextOutsideStaves")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(again, "checkBoxAskLyricLanguage")->isChecked());
}

TEST_F(CDlgOcrPreferencePageTest, ApplyStoresTheBoxesTheFlagsAndTheFavouriteEditor)
{
    // Set to false beforehand, so an Apply that wrote a fixed true would be noticed.
    CDlgOcrPreference::SetState_TextRecog(false);
    // Seven editors, entries 0 to 6 of the combo box. The list and favorite are declared before
    // the page, which works on them through their addresses, so that they outlive it.
    QVector<QString> editors(7);
    editors[0] = QStringLiteral("/opt/sib");
    editors[2] = QStringLiteral("/usr/bin/musescore");
    int favorite = 0;
    Page page;
    page.SetEditorList(&editors, &favorite);
    EXPECT_EQ(Child<QLineEdit>(page, "pathEdit")->text(), QStringLiteral("/opt/sib"));
    Child<QComboBox>(page, "comboBox")->setCurrentIndex(2);
    EXPECT_EQ(Child<QLineEdit>(page, "pathEdit")->text(), QStringLiteral("/usr/bin/musescore"));
    // Despite its name this box governs the lyrics: unticking it stores RecognizeLyrics as false.
    // checkBox_UnrecogExpression goes with RecognizeExpressions in the same sense, ticked being
    // true.
    Child<QCheckBox>(page, "checkBox_UnrecogWithImage")->click();
    Child<QCheckBox>(page, "checkBox_convertGermanChordNames")->click();
    Child<QPushButton>(page, "Btn_OK")->click();

    EXPECT_EQ(page.result(), QDialog::Accepted); // not embedded: OK closes it
    EXPECT_FALSE(CDlgOcrPreference::GetState_UnrecogWithImage());
    EXPECT_TRUE(CDlgOcrPreference::GetState_UnrecogExpressions());
    EXPECT_FALSE(CDlgOcrPreference::GetState_TextRecog()); // written back as it was
    QSettings settings = Settings();
    EXPECT_EQ(settings.value(QStringLiteral("RecognizeLyrics")).toBool(), false);
    EXPECT_EQ(settings.value(QStringLiteral("RecognizeExpressions")).toBool(), true);
    EXPECT_EQ(settings.value(QStringLiteral("ConvertGermanChordNames")).toBool(), true);
    EXPECT_EQ(settings.value(QStringLiteral("FavoriteNotationEditor")).toInt(), 2);
    EXPECT_EQ(favorite, 2);
}

// The phone app's pages come from the file store the user names: an https address is stored, an empty field
// forgets it, and anything else is refused with a warning and leaves the stored address as it was.
TEST_F(CDlgOcrPreferencePageTest, TheFileStoreAddressIsStoredOnlyWhenItIsHttps)
{
    const QString stored = QStringLiteral("https://old.example.org/store");
    struct Case
    {
        QString typed;
        QVariant expected; // invalid: the key is gone
        int nWarnings;
    } cases[] = {
        {QStringLiteral("  https://files.example.org/pages/ "),
         QStringLiteral("https://files.example.org/pages/"), 0},
        {QString(), QVariant(), 0},
        {QStringLiteral("http://files.example.org"), stored, 1},
        {QStringLiteral("files.example.org"), stored, 1},
        {QStringLiteral("https://"), stored, 1},
        {stored, stored, 0},
    };
    for (const Case& c : cases) {
        // Each round starts with an address in the store, so a refusal, which keeps it, differs
        // from an emptied field, which removes it.
        Settings().setValue(QStringLiteral("AppFileStoreUrl"), stored);
        int nWarnings = 0;
        // Answers the warning that opens inside Apply; without the driver the modal box would hold
        // up the test.
        uitest::ModalDriver driver([&nWarnings](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                ++nWarnings;
                pBox->accept();
            }
        });
        Page page;
        auto* pEdit = Child<QLineEdit>(page, "fileStoreEdit");
        ASSERT_NE(pEdit, nullptr);
        EXPECT_EQ(pEdit->text(), stored);
        pEdit->setText(c.typed);
        page.Apply();
        EXPECT_EQ(nWarnings, c.nWarnings) << c.typed.toStdString();
        EXPECT_EQ(Settings().value(QStringLiteral("AppFileStoreUrl")), c.expected) << c.typed.toStdString();
        if (c.nWarnings) {
            EXPECT_EQ(pEdit->text(), stored) << "a refused address shows the stored one again";
        }
    }
}

TEST_F(CDlgOcrPreferencePageTest, TheEditorRowFollowsTheChoice)
{
    QVector<QString> editors(7, QStringLiteral("/opt/editor"));
    // One past the last editor. Entry 7 has no path in the list, so the path row is hidden and
    // Apply must leave all seven paths as they are.
    int favorite = 7;
    Page page;
    // isVisible is false for the children of a hidden window, so without this the two checks below
    // would prove nothing.
    page.show();
    page.SetEditorList(&editors, &favorite);
    EXPECT_FALSE(Child<QLineEdit>(page, "pathEdit")->isVisible());
    EXPECT_FALSE(Child<QLabel>(page, "label_3")->isVisible());
    // Must come before Apply, which closes a page that is not embedded.
    page.SetEmbedded();
    page.Apply();
    EXPECT_EQ(Settings().value(QStringLiteral("FavoriteNotationEditor")).toInt(), 7);
    EXPECT_EQ(editors, QVector<QString>(7, QStringLiteral("/opt/editor")));
    EXPECT_NE(page.result(), QDialog::Accepted); // embedded: Apply leaves it open
}

TEST_F(CDlgOcrPreferencePageTest, AChosenProgramBecomesTheOtherEditorAtOnce)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("notation-editor"));
    {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    QVector<QString> editors(7);
    int favorite = 0;
    Page page;
    page.SetEditorList(&editors, &favorite);
    page.chosen = program;
    // The chosen file goes straight into the last entry, 6 of 0 to 6: the combo box, the path
    // field, the caller's list and the settings have it before an Apply.
    Child<QToolButton>(page, "selectButton")->click();
    EXPECT_EQ(Child<QComboBox>(page, "comboBox")->currentIndex(), 6);
    EXPECT_EQ(Child<QLineEdit>(page, "pathEdit")->text(), program);
    EXPECT_EQ(editors[6], program);
    EXPECT_EQ(Settings().value(QStringLiteral("OtherMusicEditor")).toString(), program);
    page.SetEmbedded();
    page.Apply();
    EXPECT_EQ(Settings().value(QStringLiteral("FavoriteNotationEditor")).toInt(), 6);

    page.chosen.clear(); // the chooser closed without a choice
    Child<QToolButton>(page, "selectButton")->click();
    EXPECT_EQ(Settings().value(QStringLiteral("OtherMusicEditor")).toString(), program);
}

TEST_F(CDlgOcrPreferencePageTest, ThePreferencesApplyThePageOnlyWhileItIsTheCurrentTab)
{
    CDlgPreferences preferences;
    EXPECT_EQ(preferences.Tabs()->tabText(0), QStringLiteral("Common"));
    // The preferences have an Apply button of their own, so the embedded page hides its OK button.
    EXPECT_FALSE(Child<QPushButton>(preferences, "Btn_OK")->isVisibleTo(&preferences));
    Child<QCheckBox>(preferences, "checkBox_Updates")->click();
    // With the other tab in front, Apply passes the page by and the key stays absent. The unticked
    // box is not lost: back on the first tab, the next Apply stores false.
    preferences.Tabs()->setCurrentIndex(1);
    Child<QPushButton>(preferences, "pushButton_Apply")->click();
    EXPECT_FALSE(Settings().contains(QStringLiteral("AutomaticCheckForUpdates")));
    preferences.Tabs()->setCurrentIndex(0);
    Child<QPushButton>(preferences, "pushButton_Apply")->click();
    EXPECT_EQ(Settings().value(QStringLiteral("AutomaticCheckForUpdates")).toBool(), false);
    // Embedded, the page stays open after its apply.
    EXPECT_FALSE(preferences.OcrPage()->isHidden());
}

TEST_F(CDlgOcrPreferencePageTest, ALanguageSwitchKeepsThePairingCode)
{
    CDlgPreferences preferences;
    const QString code = Settings().value(QStringLiteral("QrCode")).toString();
    ASSERT_FALSE(code.isEmpty());
    // Leaves the first tab, so a language switch that fell back to tab 0 would be noticed.
    preferences.Tabs()->setCurrentIndex(1);
    preferences.Retranslate();
    EXPECT_EQ(Settings().value(QStringLiteral("QrCode")).toString(), code);
    EXPECT_EQ(preferences.Tabs()->currentIndex(), 1);
    // The Refresh button still makes a new one.
    preferences.OcrPage()->on_Btn_Refresh_clicked();
    EXPECT_NE(Settings().value(QStringLiteral("QrCode")).toString(), code);
}

} // namespace
