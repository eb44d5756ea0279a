// Bar properties on a score whose first part has two staves: the staff chosen is the one changed, never a
// staff of another part.

#include "dialogs/bars/CDlgBarProperties.h"

#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// The score has two parts, of two staves and one, with four bars each. Staff indexes run through
// both parts: 0 and 1 lie in the first, 2 is the second part's only staff.
class CDlgBarPropertiesTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        m_pScore = std::make_unique<CScScore>();
        kit::BuildParts(m_pScore.get(), {2, 1}, 4);
    }
    // Key and time modes of bars 1..4 of every staff: "00 00 00 00 | ...".
    QString Modes() const
    {
        QStringList staves;
        // GetStaffAt gives null past the last staff, which ends the loop.
        for (int s = 0; CScStaff* pStaff = m_pScore->GetStaffAt(s); ++s) {
            QStringList bars;
            for (int b = 0; b < 4; ++b) {
                CScBar* pBar = pStaff->GetBarAt(b);
                bars << QStringLiteral("%1%2").arg(pBar->GetKeySignMode()).arg(pBar->GetTimeSignMode());
            }
            staves << bars.join(QLatin1Char(' '));
        }
        return staves.join(QStringLiteral(" | "));
    }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(CDlgBarPropertiesTest, OkChangesTheChosenStaffOnly)
{
    struct Case
    {
        int nCaretStaff;
        int nChosen; // entry of the staff list, -1 to keep the one the dialog opened on
        QString modes;
    };
    // The caret stands at bar index 1 and the range ends at bar 3, so the second and third bars
    // change. Key entry 2 reads back as mode 3 and time entry 1 as mode 2, hence "32" in those two
    // places.
    const Case cases[] = {
        {0, 1, QStringLiteral("00 00 00 00 | 00 32 32 00 | 00 00 00 00")},
        {2, -1, QStringLiteral("00 00 00 00 | 00 00 00 00 | 00 32 32 00")},
        {1, -1, QStringLiteral("00 00 00 00 | 00 32 32 00 | 00 00 00 00")},
        {2, 0, QStringLiteral("00 32 32 00 | 00 00 00 00 | 00 00 00 00")},
    };
    for (const Case& c : cases) {
        // The caret goes first: the dialog picks its staff from it, and the test never sets the
        // first bar of the range itself.
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(c.nCaretStaff)->GetBarAt(1));
        const QString before = Modes();
        CDlgBarProperties dialog(nullptr, m_pScore.get());
        auto* pStaves = dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Staves"));
        ASSERT_EQ(pStaves->count(), 3);
        EXPECT_EQ(pStaves->currentIndex(), c.nCaretStaff) << "opens on the caret's staff";
        if (c.nChosen >= 0)
            pStaves->setCurrentIndex(c.nChosen);
        dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Key"))->setCurrentIndex(2);
        dialog.findChild<QComboBox*>(QStringLiteral("comboBox_Time"))->setCurrentIndex(1);
        dialog.findChild<QSpinBox*>(QStringLiteral("spinBox_BarsTo"))->setValue(3);
        dialog.accept();
        EXPECT_EQ(Modes().toStdString(), c.modes.toStdString()) << c.nCaretStaff << " " << c.nChosen;
        // A single undo has to take back key and time together. It also restores the score for the
        // next case, since all cases share the one built in SetUp.
        m_pScore->GetActionManager()->Undo();
        EXPECT_EQ(Modes(), before);
    }
}

TEST_F(CDlgBarPropertiesTest, TheWindowKeepsTheFormsSize)
{
    CDlgBarProperties dialog(nullptr, m_pScore.get());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GE(dialog.width(), 320);
    EXPECT_GE(dialog.height(), 330);
    // The dialog can also be built without a score and is fixed in size then too.
    CDlgBarProperties without(nullptr, nullptr);
    EXPECT_EQ(without.minimumSize(), without.maximumSize());
}

} // namespace
