/*
 * Drives the language dialog through its boxes and OK, and judges it by the boxes it shows and the
 * text left in the settings store. The store is the link between the steps: a test may write a
 * language, construct the dialog, which reads it, then press OK and read the store again. A stored
 * value therefore has to be set before the dialog is built. The fixture empties the store after
 * each test, so no test starts from another's choice.
 */
#include "dialogs/recognition/CDlgOcrTextLanguage.h"

#include "kit/SourceTree.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Each call opens a new object on the same store, so a value written through one is found through
// the next. QSettings cannot be copied; returning it by value works because the temporary is built
// directly in the caller.
QSettings Settings()
{
    return QSettings(QStringLiteral("MorvaneHaus"), QStringLiteral("Cantivo"));
}

QCheckBox* Box(CDlgOcrTextLanguage& dialog, const char* name)
{
    return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
}

// The language boxes ticked, in the order German, English, French, Italian.
QString Ticked(CDlgOcrTextLanguage& dialog)
{
    QString ticked;
    for (const char* name : {"checkBoxGerman", "checkBox_English", "checkBox_French", "checkBox_Italian"})
        ticked += Box(dialog, name)->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
    return ticked;
}

class CDlgOcrTextLanguageTest : public ::testing::Test
{
protected:
    void TearDown() override { Settings().clear(); }
};

TEST_F(CDlgOcrTextLanguageTest, WithoutAStoredLanguageItWritesTheDefaultAndOkStoresItInItsOwnOrder)
{
    CDlgOcrTextLanguage dialog;
    // The constructor alone has already written "eng+deu", before anything is shown. OK then
    // writes the same two languages in box order, as "deu+eng", so the two texts differ although
    // the choice is the same.
    EXPECT_EQ(Settings().value(QStringLiteral("RecognitionLanguage")).toString(), QStringLiteral("eng+deu"));
    EXPECT_EQ(Ticked(dialog), QStringLiteral("xx--"));
    EXPECT_TRUE(Box(dialog, "checkBox_AlwaysAsk")->isChecked());
    dialog.show();
    dialog.grab().save(kit::OutputImagePath(QStringLiteral("CDlgOcrTextLanguage.png")));
    dialog.findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Settings().value(QStringLiteral("RecognitionLanguage")).toString(), QStringLiteral("deu+eng"));
}

TEST_F(CDlgOcrTextLanguageTest, StoredCodesTickTheirBoxes)
{
    struct Case
    {
        const char* stored;
        const char* ticked;
        const char* storedByOk;
    } cases[] = {
        {"deu+ita", "x--x", "deu+ita"},
        {"fra", "--x-", "fra"},
        {"ita+eng", "-x-x", "eng+ita"},
        {"spa", "----", ""}, // another language: nothing ticked, and OK without a click stores nothing
    };
    for (const Case& c : cases) {
        Settings().setValue(QStringLiteral("RecognitionLanguage"), QString::fromLatin1(c.stored));
        // Built anew in each round because the stored text is read on construction. For "ita+eng"
        // the boxes read "-x-x", and OK writes them back in box order as "eng+ita".
        CDlgOcrTextLanguage dialog;
        EXPECT_EQ(Ticked(dialog), QString::fromLatin1(c.ticked)) << c.stored;
        dialog.on_Btn_OK_clicked();
        EXPECT_EQ(Settings().value(QStringLiteral("RecognitionLanguage")).toString(),
                  QString::fromLatin1(c.storedByOk))
            << c.stored;
    }
    // The empty text of the last case is replaced on the next opening.
    CDlgOcrTextLanguage again;
    EXPECT_EQ(Settings().value(QStringLiteral("RecognitionLanguage")).toString(), QStringLiteral("eng+deu"));
}

TEST_F(CDlgOcrTextLanguageTest, TheLastLanguageCannotBeCleared)
{
    Settings().setValue(QStringLiteral("RecognitionLanguage"), QStringLiteral("fra"));
    CDlgOcrTextLanguage dialog;
    // French is the one ticked box, so clearing it makes the dialog tick English instead. Ticking
    // German then gives "xx--", and English can be cleared because German remains.
    Box(dialog, "checkBox_French")->click();
    EXPECT_EQ(Ticked(dialog), QStringLiteral("-x--"));
    Box(dialog, "checkBoxGerman")->click();
    Box(dialog, "checkBox_English")->click();
    EXPECT_EQ(Ticked(dialog), QStringLiteral("x---"));
}

TEST_F(CDlgOcrTextLanguageTest, ClearingAlwaysAskStoresFalse)
{
    CDlgOcrTextLanguage dialog;
    Box(dialog, "checkBox_AlwaysAsk")->click();
    dialog.on_Btn_OK_clicked();
    EXPECT_EQ(Settings().value(QStringLiteral("ShowRecognitionLanguageDialog")).toBool(), false);
    // A second dialog shows that the cleared box is read back from the store, not just kept in the
    // first dialog.
    CDlgOcrTextLanguage again;
    EXPECT_FALSE(Box(again, "checkBox_AlwaysAsk")->isChecked());
}

} // namespace
