// The score view's property commands: the value each command id hands the selection, and the cases in which
// a command hands nothing at all.

#include "ViewCommandFixture.h"

#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/staves/CScStaff.h"

#include <QColor>

#include <functional>

using namespace editortest;

namespace {

// A symbol in a bar that remembers the properties handed to it: the code and the 32-bit value.
class PropertySpy : public CScObject
{
public:
    explicit PropertySpy(CScObject* super) : CScObject(super) {}
    // Nothing is passed on to CScObject, so a command leaves its trace only in the list. The data
    // pointer is read as exactly 32 bits, which fits only commands that hand over a value of that
    // size.
    int SetAttribute(int code, int, void* data) override
    {
        // A null pointer is recorded as -1, which keeps it apart from a real 0 such as the one
        // "solid line" expects.
        received.append({code, data ? *static_cast<const qint32*>(data) : -1});
        return 0;
    }
    QVector<QPair<int, int>> received;
};

class ViewPropertiesTest : public ViewCommandTest
{
protected:
    // Puts a new spy into the given bar of the first staff. It is added to the bar as well as
    // constructed with it, and the returned pointer is what the test selects.
    PropertySpy* Spy(int bar)
    {
        auto* spy = new PropertySpy(Bar(0, bar));
        Bar(0, bar)->AddSubObject(spy);
        return spy;
    }
};

TEST_F(ViewPropertiesTest, EachCommandIdHandsItsValueToTheSelectionOrNothing)
{
    PropertySpy* spy = Spy(1);
    PropertySpy* other = Spy(2);
    struct Case
    {
        const char* name;
        // The view is passed in at the call, so the lambdas capture nothing and handlers of
        // different names fit one table.
        std::function<void(CScoreView*)> command;
        bool both;     // two objects selected
        // With 0 here the value of the row is not looked at.
        int code;      // 0: nothing may arrive
        int value;
    };
    // Ids outside a list do not all end alike: ratio 57204 and even 1 still hand over 100, and
    // widths 57181 and 57185 hand over 4, while chord view 57269 hands over nothing. Chord view
    // also stays silent when two objects are selected, whereas "combine off" reaches them.
    const QVector<Case> cases = {
        {"ratio outside the list", [](CScoreView* v) { v->OnCmd_Ratio(57204); }, false, MakeActionCode("SymZ"), 100},
        {"ratio id far off", [](CScoreView* v) { v->OnCmd_Ratio(1); }, false, MakeActionCode("SymZ"), 100},
        {"ratio 50", [](CScoreView* v) { v->OnCmd_Ratio(57202); }, false, MakeActionCode("SymZ"), 50},
        {"ratio 400", [](CScoreView* v) { v->OnCmd_Ratio(57208); }, false, MakeActionCode("SymZ"), 400},
        {"width outside the list", [](CScoreView* v) { v->OnCmd_LineWidth(57185); }, false, MakeActionCode("LWid"), 4},
        {"width below the list", [](CScoreView* v) { v->OnCmd_LineWidth(57181); }, false, MakeActionCode("LWid"), 4},
        {"width 1", [](CScoreView* v) { v->OnCmd_LineWidth(57182); }, false, MakeActionCode("LWid"), 1},
        {"width 6", [](CScoreView* v) { v->OnCmd_LineWidth(57186); }, false, MakeActionCode("LWid"), 6},
        {"width 20", [](CScoreView* v) { v->OnCmd_LineWidth(57191); }, false, MakeActionCode("LWid"), 20},
        {"dotted line", [](CScoreView* v) { v->OnCmd_LineStyle(57192); }, false, MakeActionCode("LSty"), 1},
        {"solid line", [](CScoreView* v) { v->OnCmd_LineStyle(57193); }, false, MakeActionCode("LSty"), 0},
        {"arrow kind", [](CScoreView* v) { v->OnCmd_ArrowKind(57196); }, false, MakeActionCode("ASty"), 2},
        {"brace kind", [](CScoreView* v) { v->OnCmd_BraceKind(57212); }, false, MakeActionCode("BRAC"), 2},
        {"chord view", [](CScoreView* v) { v->OnCmd_ChangeChordView(57267); }, false, MakeActionCode("ChCV"), 2},
        {"chord view out of range", [](CScoreView* v) { v->OnCmd_ChangeChordView(57269); }, false, 0, 0},
        {"chord view on two objects", [](CScoreView* v) { v->OnCmd_ChangeChordView(57266); }, true, 0, 0},
        {"combine off", [](CScoreView* v) { v->OnCmd_CombineRelation(57198); }, true, MakeActionCode("CgSu"), 0},
        {"combine on", [](CScoreView* v) { v->OnCmd_CombineRelation(57199); }, false, MakeActionCode("CgSu"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both spies live through the whole loop, so without clearing them the records of earlier
        // rows would break the count of one below.
        spy->received.clear();
        other->received.clear();
        if (c.both)
            Select({spy, other});
        else
            Select({spy});
        c.command(View());
        if (c.code == 0) {
            EXPECT_TRUE(spy->received.isEmpty());
            EXPECT_TRUE(other->received.isEmpty());
        } else {
            // The count is asserted before the first record is read, because indexing an empty
            // list would be invalid. A failure here ends the whole test, not just this row.
            ASSERT_EQ(spy->received.size(), 1);
            EXPECT_EQ(spy->received[0].first, c.code);
            EXPECT_EQ(spy->received[0].second, c.value);
        }
    }
}

TEST_F(ViewPropertiesTest, HeadCommandsChangeOnlyHeadsOfTheirKindOfStaff)
{
    // The second staff changes its type before any head type is read, so the remembered types are
    // those the commands will meet.
    score->GetStaffAt(1)->SetStaffType(1, false);
    CScNoteHead* flute = Chord(0, 0, 0)->GetFirstNoteHead();
    CScNoteHead* drum = Chord(1, 0, 0)->GetFirstNoteHead();
    const unsigned char fluteHead = flute->GetHeadType();
    const unsigned char drumHead = drum->GetHeadType();
    struct Case
    {
        const char* name;
        CScNoteHead* head;
        bool drumCommand;
        int id;
        int steps;          // undo steps made
        unsigned char type; // the head's type afterwards
    };
    // The row that succeeds must stay last: it turns the flute's head into 23, which would spoil
    // the first row's expectation, and its step is the one undone after the loop.
    const Case cases[] = {
        {"drum head on the flute", flute, true, 57287, 0, fluteHead},
        {"normal head on the drums", drum, false, 57272, 0, drumHead},
        {"normal head on the flute", flute, false, 57272, 1, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({c.head});
        // Emptying the undo list for each row makes the count below that of this command alone.
        score->GetActionManager()->Reset();
        if (c.drumCommand)
            View()->OnCmd_ChangeDrumNoteHead(c.id);
        else
            View()->OnCmd_ChangeNoteHead(c.id);
        EXPECT_EQ(c.head->GetHeadType(), c.type);
        EXPECT_EQ(UndoSteps(), c.steps);
    }
    // Only the last row left a step, so this single undo takes the flute's head from 23 back to
    // its first type.
    frame->Undo();
    EXPECT_EQ(flute->GetHeadType(), fluteHead);
}

TEST_F(ViewPropertiesTest, ACancelledColourDialogChangesNothingAndOpensNoStep)
{
    CScStem* chord = Chord(0, 0, 1);
    Select({chord});
    const QColor before = chord->GetColor();
    // A default QColor is invalid, not black, and that is how a cancelled dialog reaches the
    // command.
    View()->OnCmd_SetColour(QColor());
    EXPECT_EQ(chord->GetColor(), before);
    EXPECT_EQ(UndoSteps(), 0);

    View()->OnCmd_SetColour(QColor(200, 10, 10));
    EXPECT_EQ(chord->GetColor(), QColor(200, 10, 10));
    // The list was not reset in between, so a total of 1 counts both calls: none from the
    // cancelled one, one from the valid colour.
    EXPECT_EQ(UndoSteps(), 1);
    frame->Undo();
    EXPECT_EQ(chord->GetColor(), before);
}

TEST_F(ViewPropertiesTest, HidingASelectedChordIsOneStepThatUndoReverts)
{
    CScStem* chord = Chord(0, 0, 1);
    Select({chord});
    View()->OnCmd_Display(57201);
    EXPECT_FALSE(chord->IsVisible());
    EXPECT_EQ(UndoSteps(), 1);
    frame->Undo();
    EXPECT_TRUE(chord->IsVisible());
}

} // namespace
