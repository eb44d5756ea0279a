// The "Change to ..." menu of a recognised word: its entries in their shown wording and what choosing one
// does.
#include "kit/score/ScoreBuilder.h"

#include "editor/texts/TextsCorrectorMenu.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextsCorrector.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class TextsCorrectorMenuTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 2);
        m_bar = m_score->GetStaffAt(0)->GetBarAt(0);
        m_text = new CScTextMsg(m_bar);
        m_text->SetText(CMString(QStringLiteral("tr")));
        m_bar->AddSubObject(m_text);
    }

    static QStringList Texts(const QMenu& menu)
    {
        QStringList texts;
        for (QAction* action : menu.actions())
            texts.append(action->text());
        return texts;
    }

    std::unique_ptr<CScScore> m_score;
    CScBar* m_bar = nullptr;
    CScTextMsg* m_text = nullptr;
};

TEST_F(TextsCorrectorMenuTest, ACommonTextOffersEveryKindButItsOwnInTheMenusWording)
{
    CTextsCorrector corrector(m_text);
    QMenu menu;
    ASSERT_TRUE(AddConvertActions(&corrector, &menu));
    EXPECT_EQ(Texts(menu),
              QStringList({"Chord Symbol", "Lyric", "NoteMark", "Expression", "Title", "Sub title",
                           "Composer", "Lyric text", "Express", "Highlight", "Bar Number", "RehearsalMark"}));
}

TEST_F(TextsCorrectorMenuTest, ChoosingAnEntryConvertsTheWord)
{
    CTextsCorrector corrector(m_text);
    QMenu menu;
    ASSERT_TRUE(AddConvertActions(&corrector, &menu));
    QAction* lyric = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->text() == QStringLiteral("Lyric"))
            lyric = action;
    }
    ASSERT_NE(lyric, nullptr);
    lyric->trigger();
    EXPECT_TRUE(m_text->IsDeleted());
    int syllables = 0;
    for (CScObject* sub = m_bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        syllables += qobject_cast<CScLyricMsg*>(sub) && !sub->IsDeleted() ? 1 : 0;
    EXPECT_EQ(syllables, 1);
}

TEST_F(TextsCorrectorMenuTest, NoMenuOrAGoneWordAddsNothing)
{
    QMenu menu;
    CTextsCorrector none(nullptr);
    EXPECT_FALSE(AddConvertActions(&none, &menu));
    CTextsCorrector corrector(m_text);
    EXPECT_FALSE(AddConvertActions(&corrector, nullptr));
    EXPECT_TRUE(menu.actions().isEmpty());
}

} // namespace
