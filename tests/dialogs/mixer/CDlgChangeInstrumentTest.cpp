#include "dialogs/mixer/CDlgChangeInstrument.h"

#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "sound/dictionary/CSoundDBCatalogue.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

class CDlgChangeInstrumentTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CSoundDBCatalogue::RegisterSoundDatabase();
    }
    void TearDown() override { CSoundDBCatalogue::UnregisterSoundDatabase(); }
};

TEST_F(CDlgChangeInstrumentTest, ListsTheCatalogueAndAppliesARowAsOneUndoStep)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    CScPart* part = score->GetPartList()->GetPartAt(0);
    const short flute = part->GetProgramNo();
    CDlgChangeInstrument dialog(nullptr, part->GetStaffAt(0));
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Instruments"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 276);
    EXPECT_EQ(list->itemText(9), QStringLiteral("Piccolo"));
    EXPECT_EQ(list->currentText(), QStringLiteral("Flute")); // the part's own, so that OK alone changes nothing
    dialog.show();
    kit::SaveTestImage(dialog.grab().toImage());

    list->setCurrentIndex(list->findText(QStringLiteral("Clarinet in Bb")));
    dialog.ApplyChoice();
    EXPECT_EQ(QString(part->GetPartName()), QStringLiteral("Clarinet in Bb"));
    EXPECT_EQ(QString(part->GetAbbrevName()), QStringLiteral("Cl."));
    EXPECT_EQ(part->GetPartTranspose(), -2);
    EXPECT_NE(part->GetProgramNo(), flute);

    score->GetActionManager()->Undo();
    EXPECT_EQ(QString(part->GetPartName()), QStringLiteral("Flute"));
    EXPECT_EQ(part->GetPartTranspose(), 0);
    EXPECT_EQ(part->GetProgramNo(), flute);
}

TEST_F(CDlgChangeInstrumentTest, WithoutAStaffNothingChanges)
{
    CDlgChangeInstrument dialog(nullptr, nullptr);
    auto* list = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Instruments"));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(3);
    dialog.ApplyChoice(); // must not crash nor touch anything
    EXPECT_EQ(list->count(), 276);
}

} // namespace
