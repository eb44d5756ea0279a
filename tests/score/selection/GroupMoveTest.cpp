// A Shift-drag of several selected symbols: texts, technique words, chord symbols and note marks take the
// group's move themselves ("MvOb"). Carried over another bar, a symbol in a bar is made again in that bar
// (a chord symbol on the beat there), stays selected as its new self, and one undo takes the drag back.

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/parts/CScPartScore.h"
#include "score/root/ActionData.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One kind of symbol to move. The test reads the class from the object that make returns, so no
// kind is given here. The name becomes part of the test's name and may hold only letters, digits
// and underscores.
struct GroupMoveCase
{
    const char* name;
    std::function<CScObject*(CScBar*)> make;
};

// Sets up one staff of four bars with a text in bar 2. A test adds its own symbol, selects it
// along with the text, calls ShiftDrag and then searches the bars for the result.
class GroupMoveFixture : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute")}, 4);
        ASSERT_TRUE(m_score);
        kit::PutSelectionInMode(m_score->GetSelect(), 0);
        // A text of the group, two bars on: it makes the selection a group.
        CMTE_FontInfo font;
        font.faceName = CMString(QStringLiteral("Liberation Sans"));
        font.nSize = 14;
        m_text = CScTextMsg::CreateFromString(QStringLiteral("dolce"), font);
        m_text->SetKind(CScTextMsg::kKindExpression);
        // CreateFromString is given no bar, so the text's owner is set here. From bar 2 the text
        // still has a bar to land in when a drag goes one bar on.
        m_text->SetSuperObject(Bar(2));
        Bar(2)->AddSubObject(m_text);
        m_text->SetOffsetPoint(CMPoint(40, -200));
    }

    CScBar* Bar(int index) { return m_score->GetStaffAt(0)->GetBarAt(index); }
    int BarStep() { return GetPositionOnPages(Bar(1)).x() - GetPositionOnPages(Bar(0)).x(); }

    // The press took the first object; Shift held, the pointer goes by the distance in two moves.
    void ShiftDrag(CScObject* pressed, CMPoint distance)
    {
        CScSelect* select = m_score->GetSelect();
        ASSERT_TRUE(select->IsMultiSelected());
        // Clears the steps recorded during the setup, so a count of 1 afterwards is the drag.
        m_score->GetActionManager()->Reset();
        CScObject::SetCurrentEditObject(pressed);
        select->SetMouseState(2);
        // The start point is arbitrary, as the group moves by how far the pointer goes and not by
        // where it stands. For a distance of (80, 40) the pointer goes to (1020, 1000), a quarter
        // of the way across, and then to (1080, 1040); the symbol must end 80 and 40 away, without
        // the first 20 counted twice.
        select->SetCurMousePos(CMPoint(1000, 1000));
        CMDC dc;
        QPoint halfway(1000 + distance.x() / 4, 1000), end(1000 + distance.x(), 1000 + distance.y());
        EXPECT_TRUE(select->MouseMove(&dc, &halfway, CShortKeyPress::kShift));
        EXPECT_TRUE(select->MouseMove(&dc, &end, CShortKeyPress::kShift));
        select->MouseUp(&dc, &end, CShortKeyPress::kShift);
    }

    static QVector<CScObject*> Live(CScBar* bar, const QMetaObject* kind)
    {
        QVector<CScObject*> found;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // Compares the exact class: Qt keeps one meta-object for each class, so an object of a
            // derived class does not match.
            if (!sub->IsDeleted() && sub->metaObject() == kind)
                found.append(sub);
        }
        return found;
    }

    std::unique_ptr<CScScore> m_score;
    // Not an owner. After a drag over a bar line the test searches bar 3 by class instead of using
    // this pointer.
    CScTextMsg* m_text = nullptr;
};

class GroupMoveTest : public GroupMoveFixture, public ::testing::WithParamInterface<GroupMoveCase>
{
};

TEST_P(GroupMoveTest, CarriedOverTheNextBarTheSymbolIsMadeAgainThereAndStaysSelected)
{
    CScObject* symbol = GetParam().make(Bar(0));
    // Class and place are taken now, because the drag replaces the symbol with a new object.
    const QMetaObject* kind = symbol->metaObject();
    const CMPoint from = GetPositionOnPages(symbol);
    m_score->GetSelect()->AddSelectObject(symbol, true);
    m_score->GetSelect()->AddSelectObject(m_text, true);
    ShiftDrag(symbol, CMPoint(BarStep(), 10));

    EXPECT_TRUE(Live(Bar(0), kind).isEmpty());
    ASSERT_EQ(Live(Bar(1), kind).size(), 1);
    CScObject* moved = Live(Bar(1), kind).first();
    EXPECT_TRUE(moved->IsSelected());
    EXPECT_EQ(GetPositionOnPages(moved).y(), from.y() + 10);
    // A chord symbol snaps to a beat, so its x may differ from the distance dragged: it starts 60
    // into bar 0 and comes to time 0 in bar 1. The others land exactly where the drag puts them.
    if (auto* chord = qobject_cast<CScChordSymbolMsg*>(moved))
        EXPECT_EQ(chord->GetTimePosition(), 0) << "on the beat under its place in the new bar";
    else
        EXPECT_EQ(GetPositionOnPages(moved).x(), from.x() + BarStep());
    ASSERT_EQ(Live(Bar(3), &CScTextMsg::staticMetaObject).size(), 1);
    EXPECT_EQ(m_score->GetActionManager()->GetActionCount(), 1) << "one step for the whole drag";

    m_score->GetActionManager()->Undo();
    EXPECT_TRUE(Live(Bar(1), kind).isEmpty());
    ASSERT_EQ(Live(Bar(0), kind).size(), 1);
    EXPECT_EQ(GetPositionOnPages(Live(Bar(0), kind).first()), from);
}

TEST_P(GroupMoveTest, MovedWithinItsBarTheSymbolStaysItselfAndOnlyItsPlaceMoves)
{
    CScObject* symbol = GetParam().make(Bar(1));
    const CMPoint from = GetPositionOnPages(symbol);
    m_score->GetSelect()->AddSelectObject(symbol, true);
    m_score->GetSelect()->AddSelectObject(m_text, true);
    // Small enough to stay inside bar 1: a mark 200 into the bar goes to 224, a chord symbol from
    // 60 to 84. Here the chord symbol does not snap either.
    ShiftDrag(symbol, CMPoint(24, -16));
    EXPECT_FALSE(symbol->IsDeleted());
    EXPECT_EQ(symbol->GetSuperObject(), Bar(1));
    EXPECT_EQ(GetPositionOnPages(symbol), from + CMPoint(24, -16));
}

const GroupMoveCase kGroupMoveCases[] = {
    {"ChordSymbol",
     [](CScBar* bar) {
         auto* chord = new CScChordSymbolMsg(bar);
         chord->SetRootKeyChar('G');
         bar->AddSubObject(chord);
         chord->SetOffsetPoint(CMPoint(60, -240));
         return chord;
     }},
    {"FreeNoteMark",
     [](CScBar* bar) {
         auto* mark = new CScNoteMarkMsg(bar);
         mark->SetKind(18);
         bar->AddSubObject(mark);
         mark->SetOffsetPoint(CMPoint(200, -160));
         return mark;
     }},
    {"TechniqueWords",
     [](CScBar* bar) {
         auto* words = new CScExpressionMsg(bar);
         words->SetText(CMString(QStringLiteral("pizz.")));
         bar->AddSubObject(words);
         words->SetOffsetPoint(CMPoint(200, -280));
         return words;
     }},
};

INSTANTIATE_TEST_SUITE_P(Symbols, GroupMoveTest, ::testing::ValuesIn(kGroupMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A mark on a chord belongs to the chord: the group moves only its place beside it.
TEST_F(GroupMoveFixture, AMarkOnAChordStaysOnItAndOnlyItsPlaceMoves)
{
    auto* chord = new CScStem(Bar(0));
    chord->SetTimePosition(0);
    chord->SetNoteDuration(3, 0);
    chord->SetVoice(1);
    Bar(0)->AddSubObject(chord);
    // The mark's owner is the chord and not the bar, unlike the free mark in the table above.
    auto* mark = new CScNoteMarkMsg(chord);
    mark->SetKind(18);
    chord->AddSubObject(mark);
    mark->SetOffsetPoint(CMPoint(0, -120));
    // This is the offset from the chord, not a place on the page. The chord is not selected, so
    // the offset takes up the whole distance: with a bar step of 800, (0, -120) becomes (800,
    // -110).
    const CMPoint from = mark->GetOffsetPoint();
    m_score->GetSelect()->AddSelectObject(mark, true);
    m_score->GetSelect()->AddSelectObject(m_text, true);
    ShiftDrag(mark, CMPoint(BarStep(), 10));
    EXPECT_FALSE(mark->IsDeleted());
    EXPECT_EQ(mark->GetSuperObject(), chord);
    EXPECT_EQ(mark->GetOffsetPoint(), from + CMPoint(BarStep(), 10));
}

} // namespace

namespace {

// The group move is the full score's own: the part score keeps its copies of the moved symbols.
TEST_F(GroupMoveFixture, AGroupMoveInTheFullScoreLeavesThePartScoresSymbols)
{
    // The part is made while bar 1 holds no mark, so its copy has to come through the action
    // below.
    CScPartScore* part = m_score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    CScBar* partBar = part->GetStaffAt(0)->GetBarAt(1);
    auto* pattern = new CScNoteMarkMsg(Bar(1));
    pattern->SetKind(18);
    pattern->SetOffsetPoint(CMPoint(200, -160));
    // The pattern is not added to the bar here; this pointer owns it and keeps it alive through
    // the action, whose record points to it.
    std::unique_ptr<CScObject> held(pattern);
    const int code = MakeActionCode("MgCr");
    // Start, completion and end in this order put the mark into the full score and the part alike,
    // which the two null checks below confirm.
    ASSERT_TRUE(CScActionProcess::StartProcess(code, m_score.get(), nullptr, true));
    CScContainerActionData record{Bar(1), pattern, 0};
    m_score->CompleteAction(code, &record);
    CScActionProcess::EndProcess(true, m_score.get(), &record, true);
    CScObject* mark = Bar(1)->FindSubObject(ScKind::kNoteMark);
    CScObject* partMark = partBar->FindSubObject(ScKind::kNoteMark);
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(partMark, nullptr);

    m_score->GetSelect()->AddSelectObject(mark, true);
    m_score->GetSelect()->AddSelectObject(m_text, true);
    ShiftDrag(mark, CMPoint(24, -16));
    EXPECT_FALSE(mark->IsDeleted());
    EXPECT_FALSE(partMark->IsDeleted());
}

} // namespace

namespace {

// Syllables in the group go to their staff together: each moves with the group and in time into the bar of
// its system staff that it reaches.
class GroupMoveLyricTest : public GroupMoveFixture
{
protected:
    CScLyricMsg* AddLyric(CScBar* bar, const QString& text, int x)
    {
        // Also selects the syllable, unlike the makers in the table. The place is given twice with
        // the same values, as the offset and through SetPosX and SetPosY.
        auto* lyric = new CScLyricMsg(bar);
        lyric->SetText(text);
        lyric->SetVerse(0);
        bar->AddSubObject(lyric);
        lyric->SetOffsetPoint(CMPoint(x, 120));
        lyric->SetPosX(x);
        lyric->SetPosY(120);
        m_score->GetSelect()->AddSelectObject(lyric, true);
        return lyric;
    }

    static CScLyricMsg* FindLyric(CScBar* bar, const QString& text)
    {
        // Goes by text because a syllable carried into another bar is a new object. The first live
        // match is taken, so the texts in a bar have to differ.
        for (CScObject* sub : Live(bar, &CScLyricMsg::staticMetaObject)) {
            if (static_cast<CScLyricMsg*>(sub)->GetText() == text)
                return static_cast<CScLyricMsg*>(sub);
        }
        return nullptr;
    }
};

TEST_F(GroupMoveLyricTest, SyllablesMoveWithTheGroupIntoTheBarOfTheirSystemStaffTheyReach)
{
    // 20 before the end of its bar; the drag goes 80 to the right.
    CScLyricMsg* carried = AddLyric(Bar(0), QStringLiteral("Ky"), Bar(0)->GetBarRealWidth() - 20);
    // The carried syllable ends 80 - 20 = 60 past the bar line, in bar 1. This one goes from 20 to
    // 100 and so keeps its bar.
    CScLyricMsg* staying = AddLyric(Bar(1), QStringLiteral("ri"), 20);
    m_score->GetSelect()->AddSelectObject(m_text, true);
    const CMPoint carriedFrom = GetPositionOnPages(carried);
    const CMPoint stayingFrom = GetPositionOnPages(staying);
    ShiftDrag(carried, CMPoint(80, 40));

    EXPECT_EQ(FindLyric(Bar(0), QStringLiteral("Ky")), nullptr);
    CScLyricMsg* moved = FindLyric(Bar(1), QStringLiteral("Ky"));
    ASSERT_NE(moved, nullptr) << "carried over the bar line, the syllable belongs to the next bar";
    EXPECT_TRUE(moved->IsSelected());
    EXPECT_EQ(GetPositionOnPages(moved), carriedFrom + CMPoint(80, 40));
    // Not carried over a bar line, this syllable is still the same object, so its old pointer
    // serves here and after the undo.
    EXPECT_EQ(staying->GetSuperObject(), Bar(1));
    EXPECT_EQ(GetPositionOnPages(staying), stayingFrom + CMPoint(80, 40));
    EXPECT_EQ(m_score->GetActionManager()->GetActionCount(), 1) << "one step for the whole drag";

    m_score->GetActionManager()->Undo();
    EXPECT_EQ(FindLyric(Bar(1), QStringLiteral("Ky")), nullptr);
    ASSERT_NE(FindLyric(Bar(0), QStringLiteral("Ky")), nullptr);
    EXPECT_EQ(GetPositionOnPages(FindLyric(Bar(0), QStringLiteral("Ky"))), carriedFrom);
    EXPECT_EQ(GetPositionOnPages(staying), stayingFrom);
}

} // namespace
