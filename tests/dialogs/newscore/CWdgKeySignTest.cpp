/*
 * Checks the key signature page on a real score of two staves. The page is handed the key of the
 * first bar, and a click on a radio button writes the chosen key across the staves up to the next
 * key change, as one undo step. The fixture binds the score through g_pPreviewScore, and Keys
 * turns a staff into a row of numbers that can be compared in one go.
 */
#include "dialogs/newscore/CWdgKeySign.h"

#include "dialogs/newscore/ScorePreview.h"
#include "dialogs/symbols/CKeySignChooser.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Two parts of eight bars; from bar 6 on every staff shows two sharps.
class CWdgKeySignTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 8);
        for (int s = 0; s < 2; ++s) {
            // Indexes count from zero, so 5 to 7 are bars 6 to 8. Kind 1 is sharps and kind 2
            // flats.
            for (int i = 5; i < 8; ++i)
                Bar(s, i)->SetKeySign(1, 2);
        }
        // Empties the undo list, so that later undo checks see only what the page records.
        m_score->GetActionManager()->Reset();
        g_pPreviewScore = m_score.get();
    }
    // The global must not go on pointing at the score, which is destroyed with the fixture.
    void TearDown() override { g_pPreviewScore = nullptr; }

    CScBar* Bar(int staff, int index) const { return m_score->GetStaffAt(staff)->GetBarAt(index); }
    CScKeySignMsg* FirstKey() const { return qobject_cast<CScKeySignMsg*>(Bar(0, 0)->GetKeySign()); }
    // Kind times ten plus count, bar by bar.
    QVector<int> Keys(int staff) const
    {
        // Two sharps give 1 * 10 + 2 = 12, four flats 2 * 10 + 4 = 24, and no key gives 0. Counts
        // stay below ten, so two different keys cannot share a number.
        QVector<int> keys;
        for (int i = 0; i < 8; ++i)
            keys << Bar(staff, i)->GetKeyAcciKind() * 10 + Bar(staff, i)->GetKeyAcciCount();
        return keys;
    }

    std::unique_ptr<CScScore> m_score;
};

TEST_F(CWdgKeySignTest, FourFlatsChangeEveryStaffUpToTheFirstLaterKeyAsOneUndoStep)
{
    CWdgKeySign page(nullptr);
    page.SetKeySign(FirstKey());
    page.show();
    EXPECT_EQ(page.GetKeySignKind(), CKeySignChooser::kNoAccidentals);
    auto* pNoKey = page.findChild<QRadioButton*>(QStringLiteral("radioButton_15"));
    ASSERT_NE(pNoKey, nullptr);
    EXPECT_TRUE(pNoKey->isChecked()) << "the key the score has is shown";

    // Buttons 1 to 7 are sharps and 8 to 14 flats, so button 11 stands for 11 - 7 = 4 flats.
    page.findChild<QRadioButton*>(QStringLiteral("radioButton_11"))->click();
    // The first five bars take the new key. Bar 6 starts a key of its own, so the change stops
    // there and 12 remains.
    const QVector<int> expected{24, 24, 24, 24, 24, 12, 12, 12};
    EXPECT_EQ(Keys(0), expected);
    EXPECT_EQ(Keys(1), expected);
    EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("label"))->pixmap(Qt::ReturnByValue).isNull());
    page.grab().save(kit::OutputImagePath(QStringLiteral("new_score_key_page.png")));

    ASSERT_EQ(m_score->GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(Keys(0), (QVector<int>{0, 0, 0, 0, 0, 12, 12, 12}));
    // The single undo covered all the bars written on both staves.
    EXPECT_FALSE(m_score->GetActionManager()->CanUndo());
}

TEST_F(CWdgKeySignTest, ButtonsGiveTheirKeysAndTheKeyWithoutAccidentalsShowsNaturals)
{
    struct Case
    {
        const char* pszButton;
        int nKind;
        int nCount;
    };
    // The first and last button of each row, then the one without accidentals.
    const Case cases[] = {{"radioButton_1", 1, 1}, {"radioButton_7", 1, 7}, {"radioButton_8", 2, 1},
                          {"radioButton_14", 2, 7}, {"radioButton_15", 0, 0}};
    // The score is not restored between cases. The key without accidentals comes last, so it has
    // seven flats to replace; on the untouched score 0 and 0 would hold even if nothing were
    // written.
    for (const Case& c : cases) {
        CWdgKeySign page(nullptr);
        page.SetKeySign(FirstKey());
        page.findChild<QRadioButton*>(QLatin1String(c.pszButton))->click();
        // Read from the second staff although the page was given the first staff's key, so this
        // also covers the spread to other staves.
        EXPECT_EQ(Bar(1, 0)->GetKeyAcciKind(), c.nKind) << c.pszButton;
        EXPECT_EQ(Bar(1, 0)->GetKeyAcciCount(), c.nCount) << c.pszButton;
    }
    // A key read from the score is shown: three sharps is the third button.
    CWdgKeySign page(nullptr);
    Bar(0, 0)->SetKeySign(1, 3);
    page.SetKeySign(FirstKey());
    // Counted from zero, so the third button gives 2.
    EXPECT_EQ(page.GetKeySignKind(), 2);
    EXPECT_TRUE(page.findChild<QRadioButton*>(QStringLiteral("radioButton_3"))->isChecked());
}

} // namespace
