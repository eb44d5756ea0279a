// Note and rest values applied to a selection, as the note palette does with notes selected: in the main
// score and its part score the selected rests become notes of the value (or the chords rests), nothing else
// of the bar goes, and the selection is emptied; one undo takes it back everywhere.
#include "ScoreWalksFixture.h"
#include "foundation/containers/CMPtrArray.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScSelect.h"
#include "score/texts/CScTextMsg.h"

#include <sstream>

namespace {

class NoteValuesTest : public ScoreWalksTest
{
protected:
    // Bar 1: rest@0, chord@480, rest@960, chord@1440 and a text; bar 2 a chord. Ids pair the objects of the
    // main score and the part score.
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        main = kit::MakeNewScore({"Flute"}, 4);
        CScBar* bar = MainBar(1);
        AddRest(bar, 0);
        AddChord(bar, 480);
        AddRest(bar, 960);
        AddChord(bar, 1440);
        auto* text = new CScTextMsg(bar);
        text->SetText(CMString(QStringLiteral("dolce")));
        bar->AddSubObject(text);
        AddChord(MainBar(2), 0);
        short id = 100;
        for (int b = 0; b < 4; ++b)
            GiveIds(MainBar(b), &id);
        part = main->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
    }

    CScBar* MainBar(int index) const { return main->GetStaffAt(0)->GetBarAt(index); }
    CScBar* PartBar(int index) const { return part->GetStaffAt(0)->GetBarAt(index); }

    // The live notes of a bar in their order with their value indexes, then how many texts it holds.
    static std::string Describe(CScBar* bar)
    {
        std::ostringstream out;
        int texts = 0;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsDeleted())
                continue;
            if (auto* chord = qobject_cast<CScStem*>(sub))
                out << "chord t" << int(chord->GetNoteType()) << " ";
            else if (auto* rest = qobject_cast<CScRest*>(sub))
                out << "rest t" << int(rest->GetNoteType()) << " ";
            else if (qobject_cast<CScTextMsg*>(sub))
                ++texts;
        }
        out << "texts " << texts;
        return out.str();
    }

    template <class T> T* NoteAt(CScBar* bar, int time)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<T*>(sub);
            if (note && !sub->IsDeleted() && note->GetTimePosition() == time)
                return note;
        }
        return nullptr;
    }

    // The selection step that the part score copies.
    void Select(const QVector<CScObject*>& objects)
    {
        CMPtrArray list;
        for (CScObject* object : objects)
            list.Add(object);
        main->GetSelect()->SelectObjects(1, &list, true);
    }

    // The palette's value command with a selection: one step, the value as its data.
    void ApplyValue(const char* code, unsigned char value)
    {
        const char text[5] = {code[0], code[1], code[2], code[3], 0};
        CMString name(QStringLiteral("Value"));
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode(text), main.get(), &name, true));
        if (text[0] == 'R')
            main->ApplyRestValueToSelection(value);
        else
            main->ApplyNoteValueToSelection(value);
        main->GetSelect()->DeletePrototype();
        main->GetSelect()->ClearSelection(true);
        CScActionProcess::EndProcess(true, main.get(), &value, true);
    }

    static void GiveIds(CScObjectList* list, short* id)
    {
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            sub->SetObjectID((*id)++);
            if (auto* inner = qobject_cast<CScObjectList*>(sub))
                GiveIds(inner, id);
        }
    }

    std::unique_ptr<CScScore> main;
    CScPartScore* part = nullptr;
};

struct ValueCase
{
    const char* name;
    const char* code;
    unsigned char value;
    QVector<int> selectedTimes; // notes of bar 1 selected
    std::string expected;       // bar 1 afterwards, in both scores
};

class NoteValueTableTest : public NoteValuesTest, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(NoteValueTableTest, TheValueReachesTheSelectedNotesOfBothScoresAndNothingElseGoes)
{
    const ValueCase& c = GetParam();
    QVector<CScObject*> selected;
    for (int time : c.selectedTimes) {
        CScObject* note = NoteAt<CScBaseNote>(MainBar(1), time);
        ASSERT_NE(note, nullptr) << time;
        selected.append(note);
    }
    Select(selected);
    ASSERT_EQ(part->GetSelect()->GetSelectedCount(), selected.size());
    const std::string before = Describe(MainBar(1));
    ASSERT_EQ(Describe(PartBar(1)), before);
    const std::string secondBar = Describe(MainBar(2));

    ApplyValue(c.code, c.value);

    EXPECT_EQ(Describe(MainBar(1)), c.expected);
    EXPECT_EQ(Describe(PartBar(1)), c.expected);
    EXPECT_EQ(Describe(MainBar(2)), secondBar);
    EXPECT_EQ(Describe(PartBar(2)), secondBar);
    EXPECT_FALSE(main->GetSelect()->IsAnySelected());
    EXPECT_FALSE(part->GetSelect()->IsAnySelected());

    main->Undo();
    EXPECT_EQ(Describe(MainBar(1)), before);
    EXPECT_EQ(Describe(PartBar(1)), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteValueTableTest,
    ::testing::Values(
        ValueCase{"RestsBecomeEighths", "NVSe", 4, {0, 960}, "chord t4 chord t3 chord t4 chord t3 texts 1"},
        ValueCase{"ChordTakesTheValue", "NVSe", 4, {480}, "rest t3 chord t4 rest t3 chord t3 texts 1"},
        ValueCase{"RestAndChordTogether", "NVSe", 5, {0, 480}, "chord t5 chord t5 rest t3 chord t3 texts 1"},
        ValueCase{"ChordsBecomeRests", "RVSe", 3, {480, 1440}, "rest t3 rest t3 rest t3 rest t3 texts 1"},
        ValueCase{"RestTakesTheRestValue", "RVSe", 4, {960}, "rest t3 chord t3 rest t4 chord t3 texts 1"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

} // namespace
