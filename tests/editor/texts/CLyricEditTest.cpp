// The lyric editor's write-back at one place after another: what it creates, changes, deletes, and the
// places it leaves as they were.
#include "editor/texts/CLyricEdit.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScLyricMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class CLyricEditTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Voice")}, 2);
        ASSERT_TRUE(m_score);
        m_bar = m_score->GetStaffAt(0)->GetBarAt(0);
        for (int time : {0, 480, 960}) {
            auto* chord = new CScStem(m_bar);
            chord->SetTimePosition(time);
            m_bar->AddSubObject(chord);
        }
    }

    std::unique_ptr<CLyricEdit> Open(int time, CScLyricMsg* syllable = nullptr)
    {
        auto edit = std::make_unique<CLyricEdit>(m_score.get());
        edit->SetLyricPos(m_bar, static_cast<short>(time), 0, true, syllable);
        edit->PrepareEdit(nullptr, nullptr);
        return edit;
    }
    CScLyricMsg* AddSyllable(int time, const QString& text)
    {
        auto* lyric = new CScLyricMsg(m_bar);
        lyric->SetTextRun(QStringLiteral("Liberation Serif"), 11, 2, CMColorRef(0, 0, 120), text);
        lyric->SetTimePosition(time);
        lyric->SetPosY(120);
        m_bar->AddSubObject(lyric);
        return lyric;
    }
    QList<CScLyricMsg*> Syllables() const
    {
        QList<CScLyricMsg*> found;
        for (CScObject* sub = m_bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* lyric = qobject_cast<CScLyricMsg*>(sub); lyric && !lyric->IsDeleted())
                found.append(lyric);
        return found;
    }
    int Steps() const { return m_score->GetActionManager()->GetActionCount(); }

    std::unique_ptr<CScScore> m_score;
    CScBar* m_bar = nullptr;
};

} // namespace

// "Hal", Tab, "lo" and closing make two syllables at the chords' times, one undo step each, with exactly the
// typed words; one undo takes the second away.
TEST_F(CLyricEditTest, TypedWordsBecomeOneSyllablePerChordOneStepEach)
{
    const int steps = Steps();
    auto edit = Open(0);
    EXPECT_EQ(QString(edit->GetText()), QString()) << "no placeholder";
    edit->InsertText(QStringLiteral("Hal"));
    EXPECT_TRUE(edit->OnKeyDown(Qt::Key_Tab, 0));
    EXPECT_EQ(edit->GetTime(), 480);
    EXPECT_EQ(Steps(), steps + 1);
    edit->InsertText(QStringLiteral("lo"));
    edit->CloseEdit();
    EXPECT_EQ(Steps(), steps + 2);
    const QList<CScLyricMsg*> syllables = Syllables();
    ASSERT_EQ(syllables.size(), 2);
    EXPECT_EQ(syllables[0]->GetText(), QStringLiteral("Hal"));
    EXPECT_EQ(syllables[0]->GetTimePosition(), 0);
    EXPECT_EQ(syllables[1]->GetText(), QStringLiteral("lo"));
    EXPECT_EQ(syllables[1]->GetTimePosition(), 480);
    EXPECT_EQ(syllables[1]->GetVerse(), 0);
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(Syllables().size(), 1);
}

// Places left as they were record nothing: an empty place stepped over creates no syllable, a syllable
// stepped over keeps its own runs, and Shift+Tab steps back.
TEST_F(CLyricEditTest, PlacesLeftAsTheyWereRecordNothing)
{
    CScLyricMsg* kept = AddSyllable(480, QStringLiteral("le"));
    const QByteArray block = kept->GetTextBlock();
    const int steps = Steps();
    auto edit = Open(0);
    EXPECT_TRUE(edit->MoveToNextLyric());
    EXPECT_EQ(edit->GetSyllable(), kept);
    EXPECT_TRUE(kept->IsUnDrawed()) << "the box stands over the syllable";
    EXPECT_TRUE(edit->MoveToNextLyric());
    EXPECT_FALSE(kept->IsUnDrawed());
    EXPECT_TRUE(edit->OnKeyDown(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(edit->GetTime(), 480);
    EXPECT_EQ(edit->GetSyllable(), kept);
    edit->CloseEdit();
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Syllables().size(), 1);
    EXPECT_EQ(kept->GetTextBlock(), block);
}

// Emptying a syllable deletes it alone in one step, whatever else is selected; changing one keeps its face.
TEST_F(CLyricEditTest, AnEmptiedSyllableGoesAloneAndAChangedOneKeepsItsFace)
{
    CScLyricMsg* emptied = AddSyllable(0, QStringLiteral("Hal"));
    CScLyricMsg* changed = AddSyllable(480, QStringLiteral("le"));
    CScLyricMsg* selected = AddSyllable(960, QStringLiteral("lu"));
    const int steps = Steps();
    auto edit = Open(0, emptied);
    m_score->GetSelect()->AddSelectObject(selected, true);
    edit->ReplaceText(QString());
    edit->MoveToNextLyric();
    EXPECT_TRUE(emptied->IsDeleted());
    EXPECT_FALSE(selected->IsDeleted());
    EXPECT_EQ(Steps(), steps + 1);
    edit->ReplaceText(QStringLiteral("lo"));
    edit->CloseEdit();
    EXPECT_EQ(changed->GetText(), QStringLiteral("lo"));
    EXPECT_EQ(changed->GetRuns().first().face, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(Steps(), steps + 2);
    m_score->GetActionManager()->Undo();
    m_score->GetActionManager()->Undo();
    EXPECT_FALSE(emptied->IsDeleted());
    EXPECT_EQ(changed->GetText(), QStringLiteral("le"));
}

// The box spaces the letters as the page does: a syllable's own character spacing, else the score's for
// lyrics; a syllable typed where none stood keeps the spacing it was typed with, a changed one its own.
TEST_F(CLyricEditTest, TheBoxAndANewSyllableTakeTheCharacterSpacing)
{
    CMFontProperty* lyrics = m_score->GetHeadFont()->GetGlobalLyricFontProperties();
    ASSERT_NE(lyrics, nullptr);
    lyrics->SetHSpace(3);
    CScLyricMsg* spaced = AddSyllable(480, QStringLiteral("le"));
    int five = 5;
    spaced->SetAttribute(MakeActionCode("HSpc"), 0, &five);
    struct Case
    {
        int time;
        int shown;
    };
    for (const Case& c : {Case{0, 3}, Case{480, 5}}) {
        SCOPED_TRACE(c.time);
        auto edit = Open(c.time, c.time == 480 ? spaced : nullptr);
        EXPECT_EQ(edit->GetHSpace(), c.shown) << "the box shows the spacing";
        edit->ReplaceText(QStringLiteral("la"));
        edit->CloseEdit();
    }
    const QList<CScLyricMsg*> made = Syllables();
    ASSERT_EQ(made.size(), 2);
    for (CScLyricMsg* syllable : made) {
        SCOPED_TRACE(syllable->GetTimePosition());
        EXPECT_EQ(syllable->GetText(), QStringLiteral("la"));
        EXPECT_EQ(syllable->GetHSpace(), syllable == spaced ? 5 : 3);
    }
}

// Only what an emptied box leaves behind is blank: a syllable of two spaces was typed and stays.
TEST_F(CLyricEditTest, TwoSpacesAreWordsAndOneOrThreeAreBlank)
{
    struct Case
    {
        const char* typed;
        bool kept;
    };
    for (const Case& c : {Case{" ", false}, Case{"  ", true}, Case{"   ", false}}) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        CScLyricMsg* syllable = AddSyllable(0, QStringLiteral("Hal"));
        auto edit = Open(0, syllable);
        edit->ReplaceText(QString::fromLatin1(c.typed));
        edit->CloseEdit();
        EXPECT_EQ(syllable->IsDeleted(), !c.kept);
        if (c.kept) {
            EXPECT_EQ(syllable->GetText(), QString::fromLatin1(c.typed));
        }
        syllable->SetNoUndoable(true);
        m_bar->RemoveSubObject(syllable, true);
    }
}

// A syllable that goes while its box is open (an undo, a conversion) is not brought back by an untouched
// box; words typed into the box are kept as a new syllable at its place.
TEST_F(CLyricEditTest, ASyllableThatWentWhileItsBoxWasOpenComesBackOnlyWithTypedWords)
{
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "untouched");
        CScLyricMsg* syllable = AddSyllable(480, QStringLiteral("le"));
        auto edit = Open(480, syllable);
        if (typed)
            edit->ReplaceText(QStringLiteral("la"));
        m_bar->RemoveSubObject(syllable, true);
        edit->CloseEdit();
        const QList<CScLyricMsg*> left = Syllables();
        if (!typed) {
            EXPECT_TRUE(left.isEmpty());
            continue;
        }
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left.first()->GetText(), QStringLiteral("la"));
        EXPECT_EQ(left.first()->GetTimePosition(), 480);
        left.first()->SetNoUndoable(true);
        m_bar->RemoveSubObject(left.first(), true);
    }
}

// Words typed under eighth notes that stood close together: the bar is spaced again for them, so that "a"
// and "long" stand as two words, a word space apart at the least, and not as "along".
TEST_F(CLyricEditTest, TypedWordsWidenTheirNotesSoThatTheyStandApart)
{
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(1);
    for (int i = 0; i < 8; ++i) {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(i * 240);
        chord->SetNoteDuration(4, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(37 + i % 3));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(37 + i % 3), 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
    }
    auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
    ASSERT_NE(system, nullptr);
    system->AutoLayout(false, true, system->GetFirstBarNo());

    auto edit = std::make_unique<CLyricEdit>(m_score.get());
    edit->SetLyricPos(bar, 0, 0, true, nullptr);
    edit->PrepareEdit(nullptr, nullptr);
    const QStringList words = {QStringLiteral("a"), QStringLiteral("long"), QStringLiteral("and"),
                               QStringLiteral("winding"), QStringLiteral("way")};
    for (const QString& word : words) {
        edit->InsertText(word);
        EXPECT_TRUE(edit->OnKeyDown(Qt::Key_Tab, 0));
    }
    edit->CloseEdit();

    QList<CScLyricMsg*> syllables;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub); lyric && !lyric->IsDeleted())
            syllables.append(lyric);
    ASSERT_EQ(syllables.size(), words.size());
    std::sort(syllables.begin(), syllables.end(),
              [](CScLyricMsg* a, CScLyricMsg* b) { return a->GetTimePosition() < b->GetTimePosition(); });
    for (int i = 0; i + 1 < syllables.size(); ++i) {
        const int right = syllables[i]->GetPosX() + syllables[i]->GetBoundRect().right();
        const int left = syllables[i + 1]->GetPosX() + syllables[i + 1]->GetBoundRect().left();
        EXPECT_GE(left - right, 12) << syllables[i]->GetText().toStdString() << " and "
                                    << syllables[i + 1]->GetText().toStdString();
    }
}
