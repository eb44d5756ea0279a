// The chord-symbol dialog: it shows the working symbol's name and view, and OK writes the choices back into
// it, a chord outside the lists kept as it is.
#include "dialogs/symbols/CDlgEditChordSymbol.h"

#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

class CDlgEditChordSymbolTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Guitar")}, 2);
        working = std::make_unique<CScChordSymbolMsg>(score->GetStaffAt(0)->GetBarAt(0));
        working->SetChordText(CMString("F#m7/C#"));
        working->SetFlag8(true);
    }
    void TearDown() override { working.reset(); }
    std::unique_ptr<CScScore> score;
    std::unique_ptr<CScChordSymbolMsg> working;
};

TEST_F(CDlgEditChordSymbolTest, TheDialogShowsTheSymbolAndOkWritesTheChoicesBack)
{
    CDlgEditChordSymbol dialog;
    dialog.SetChordSymbol(working.get());
    EXPECT_EQ(dialog.GetRootCombo()->currentText(), QStringLiteral("F#"));
    EXPECT_EQ(dialog.GetSuffixCombo()->currentText(), QStringLiteral("m7"));
    EXPECT_EQ(dialog.GetBassCombo()->currentText(), QStringLiteral("C#"));
    EXPECT_EQ(dialog.GetSuffixCombo()->count(), 43) << "the suffix table's rows";
    EXPECT_TRUE(dialog.GetShowNameCheck()->isChecked());
    EXPECT_FALSE(dialog.GetShowDiagramCheck()->isChecked());

    dialog.GetRootCombo()->setCurrentText(QStringLiteral("Bb"));
    dialog.GetSuffixCombo()->setCurrentText(QStringLiteral("7~(9)"));
    dialog.GetBassCombo()->setCurrentIndex(0);
    dialog.GetShowDiagramCheck()->setChecked(true);
    dialog.GetApplyToAllCheck()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(QString(working->GetChordText()), QStringLiteral("Bb7~(9)"));
    EXPECT_EQ(working->GetRootAcci(), 2);
    EXPECT_EQ(working->GetBaseKeyChar(), 0) << "no bass";
    EXPECT_TRUE(working->GetFlag9());
    EXPECT_TRUE(dialog.IsApplyToAllChords());
}

TEST_F(CDlgEditChordSymbolTest, ANameOutsideTheListsIsOfferedAsItIs)
{
    working->SetChordText(CMString("C/Bbb"));
    working->SetSuffixString(CMString("13sus"));
    CDlgEditChordSymbol dialog;
    dialog.SetChordSymbol(working.get());
    EXPECT_EQ(dialog.GetSuffixCombo()->currentText(), QStringLiteral("13sus"));
    EXPECT_EQ(dialog.GetBassCombo()->currentText(), QStringLiteral("Bbb"));
    dialog.accept();
    EXPECT_EQ(QString(working->GetSuffixString()), QStringLiteral("13sus"));
    EXPECT_EQ(working->GetRootKeyChar(), 'C');
    EXPECT_EQ(working->GetBaseKeyChar(), 'B');
    EXPECT_EQ(working->GetBaseAcci(), 5) << "the double flat stays";
}

} // namespace
