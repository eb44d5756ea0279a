/*
 * Checks tuplets from building through editing, saving, undo and mouse work to drawing. A test
 * lays chords or rests into bars of the upper staff, creates a tuplet through the staff's part and
 * hands it the first and last note; from these two the tuplet finds the run between them. The
 * tests then read back ratio, placement, offsets and text, or drive the mouse handlers and the
 * score's action manager. New tuplets take their settings from shared preference defaults, so some
 * tests change those before building one. A second fixture draws the tuplet on a canvas and
 * compares amounts of ink.
 */
#include "../barattributes/SignatureDrawing.h"
#include "kit/HeadlessHost.h"
#include "../notes/NotesFixture.h"

#include "kit/Bytes.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/CScRest.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScPreferenceStates.h"
#include "score/staves/CScStaff.h"
#include "settings/prefs/CScTupletDefInfo.h"

namespace {

// Tuplets over chords of the upper staff's first bars; the staff size is 24.
class CScTupletTest : public NotesTest
{
protected:
    // The layout and drag tests use plain numbers such as 33, 12 and 16 that are worked out for a
    // staff space of 24, so another size stops the test here instead of giving misleading failures
    // later.
    void SetUp() override
    {
        NotesTest::SetUp();
        ASSERT_EQ(LineSpace(), 24);
    }
    // Gives a tuplet without notes. The part creates the object by kind, and the cast yields null
    // if it is of another class.
    CScTuplet* NewTuplet()
    {
        return qobject_cast<CScTuplet*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kTuplet));
    }
    // Chords of the types one after another from time 0, one head each.
    QVector<CScBaseNote*> Run(CScBar* bar, const QVector<int>& types)
    {
        // Each chord starts where the plain length of the one before ends, with no tuplet
        // shortening: types {4, 4, 4} land at 0, 240 and 480.
        QVector<CScBaseNote*> notes;
        int time = 0;
        for (int type : types) {
            notes.append(AddChord(bar, time, static_cast<unsigned char>(type), {41}));
            time += score.GetNoteTicks(static_cast<unsigned char>(type), 0);
        }
        return notes;
    }
    // Needs at least one note, since first() and last() have no meaning on an empty vector. Only
    // the two ends are passed on; with one note both ends are the same.
    CScTuplet* Over(const QVector<CScBaseNote*>& notes)
    {
        CScTuplet* tuplet = NewTuplet();
        tuplet->SetNotes(notes.first(), notes.last());
        return tuplet;
    }
    // Hex text of the tags the object writes for its own properties, without the rest of its body,
    // so that a test can compare bytes as a string.
    static QString Properties(CScObject* object)
    {
        return kit::Hex(kit::Written([&](QIODevice* device) { return object->WriteProperties(device, nullptr); }));
    }
};

TEST_F(CScTupletTest, EachEighthOfATripletPlaysATwoThirdsLength)
{
    // Type 4 is an eighth of 240 ticks. At 3 in the time of 2 it plays 240 * 2 / 3 = 160, and the
    // three together fill 480. GetDuration(true) gives the played length, GetDuration(false) the
    // written one.
    QVector<CScBaseNote*> eighths = Run(Bar(0), {4, 4, 4});
    CScTuplet* tuplet = Over(eighths);
    EXPECT_EQ(tuplet->GetKindA(), 3);
    EXPECT_EQ(tuplet->GetKindB(), 2);
    for (CScBaseNote* note : eighths) {
        ASSERT_EQ(note->GetTupletCount(), 1);
        EXPECT_EQ(note->GetTuplet(0), tuplet);
        EXPECT_EQ(note->GetDuration(true), 160);
        EXPECT_EQ(note->GetDuration(false), 240);
    }
    EXPECT_EQ(tuplet->GetTotalDuration(), 480);
    EXPECT_TRUE(tuplet->HasValidLinks());
    // The run becomes one beam group.
    ASSERT_NE(eighths[0]->GetBeam(), nullptr);
    EXPECT_EQ(eighths[2]->GetBeam(), eighths[0]->GetBeam());
}

// A run's room is A lengths of its first note; a candidate joins while the run and the candidate fit in it.
TEST_F(CScTupletTest, CanAddNoteWhileTheRunHasRoom)
{
    struct Case
    {
        QVector<int> run;
        int candidate;
        bool accepted;
    };
    // With A at 3 an eighth first gives 3 * 240 = 720 ticks of room. Two eighths and a third make
    // exactly 720 and fit; an eighth and a quarter (240 + 480) also just fit; an eighth and a half
    // (240 + 960) do not. A quarter first raises the room to 1440, so the run {3} takes an eighth
    // easily.
    const Case cases[] = {
        {{4, 4, 4}, 4, false}, {{4, 4}, 4, true}, {{4}, 3, true}, {{4}, 2, false}, {{3}, 4, true},
    };
    for (const Case& c : cases) {
        QVector<CScBaseNote*> notes = Run(Bar(0), c.run);
        CScTuplet* tuplet = Over(notes);
        CScStem* candidate = AddChord(Bar(1), 0, static_cast<unsigned char>(c.candidate), {41});
        EXPECT_EQ(tuplet->CanAddNote(candidate), c.accepted) << c.run.size() << " then " << c.candidate;
        // The cases share the same two bars and start at time 0, so the tuplet and then its notes
        // go before the next case; leftovers would mix with the next run.
        tuplet->Delete(false);
        for (CScBaseNote* note : notes)
            Bar(0)->RemoveSubObject(note, true);
        Bar(1)->RemoveSubObject(candidate, true);
    }
}

TEST_F(CScTupletTest, CanAddNoteTakesChordsAndRestsOnly)
{
    // One eighth leaves 480 ticks free, so the refusals below come from the kind of object and not
    // from a lack of room.
    CScTuplet* tuplet = Over(Run(Bar(0), {4}));
    auto* rest = new CScRest(Bar(1));
    rest->SetNoteDuration(4, 0);
    Bar(1)->AddSubObject(rest);
    EXPECT_TRUE(tuplet->CanAddNote(rest));
    EXPECT_FALSE(tuplet->CanAddNote(NewTuplet()));
    EXPECT_FALSE(tuplet->CanAddNote(nullptr));
    // The room is measured by the first note's length; without one there is nothing to measure,
    // and even a fitting rest is refused.
    EXPECT_FALSE(NewTuplet()->CanAddNote(rest)) << "a tuplet without notes has no room";
}

// 255 halves make 244800 ticks of room, which a sixteen-bit sum reads as a negative number.
TEST_F(CScTupletTest, CanAddNoteCountsRoomBeyondSixteenBits)
{
    // The sum has to be made in a wider type: 255 * 960 = 244800 would wrap to -17344 in a signed
    // sixteen-bit value, and the second half, which needs just 1920 ticks in total, would be
    // refused.
    CScTuplet* tuplet = Over(Run(Bar(0), {2}));
    tuplet->SetKindA(255);
    CScStem* half = AddChord(Bar(1), 0, 2, {41});
    EXPECT_TRUE(tuplet->CanAddNote(half));
}

TEST_F(CScTupletTest, ADefaultTupletWritesNoTagsOfItsOwnAndAStyledOneReadsBack)
{
    CScTuplet* plain = NewTuplet();
    // Settings left at their defaults are not written, so a tag added for a default value shows up
    // here.
    EXPECT_EQ(Properties(plain), QString());

    // The values differ from the defaults and several are negative, so that a lost sign or a
    // swapped pair is noticed when they are read back.
    CScTuplet* styled = NewTuplet();
    styled->SetKind(5, 4);
    styled->SetNumDispType(2);
    styled->SetBraceShape(1);
    styled->SetStartOffset(-3, -40);
    styled->SetEndOffset(120, -44);
    styled->SetHeight(-24);
    styled->SetTextPosX(6);
    styled->SetTextPosY(-7);
    styled->SetUserText(CMString("7"));
    styled->SetViewTwoNumber(true);
    // Tag and value alternate, and offsets take two bytes with the low one first: 37 is followed
    // by FD FF for -3 and 38 by D8 FF for -40. Just the start of the bytes is compared here; the
    // later settings are covered by reading them back.
    EXPECT_TRUE(Properties(styled).startsWith("34 12 35 05 36 04 37 FD FF 38 D8 FF")) << Properties(styled).toStdString();

    // The bytes go into a fresh tuplet, so a match below can come only from what was written and
    // read.
    CScTuplet* back = NewTuplet();
    kit::ReadDevice in(kit::Written([&](QIODevice* device) { return styled->WriteBody(device, nullptr); }));
    ASSERT_TRUE(back->ReadBody(in.get(), nullptr));
    // Brace shape and number display share one byte: shape 1 in the upper four bits and number
    // type 2 in the lower four give 0x12.
    EXPECT_EQ(back->GetDispType(), 0x12);
    EXPECT_EQ(back->GetKindA(), 5);
    EXPECT_EQ(back->GetKindB(), 4);
    EXPECT_EQ(back->GetStartOffset(), CMPoint(-3, -40));
    EXPECT_EQ(back->GetEndOffset(), CMPoint(120, -44));
    EXPECT_EQ(back->GetHeight(), -24);
    EXPECT_EQ(back->GetTextPosX(), 6);
    EXPECT_EQ(back->GetTextPosY(), -7);
    EXPECT_EQ(back->GetUserText(), CMString("7"));
    EXPECT_TRUE(back->IsViewTwoNumber());
}

TEST_F(CScTupletTest, BracketDisplayJoinsShapeAndLinkLine)
{
    CScTuplet* tuplet = Over(Run(Bar(0), {4, 4, 4}));
    ASSERT_EQ(tuplet->GetBraceDispType(), 4) << "the defaults show the number only";
    const int code = MakeActionCode("ChKn");
    QVector<int> cycle;
    // The same call with the same arguments moves the display on by one and wraps after 4. It
    // starts at 4, so six steps give 0, 1, 2, 3, 4 and 0 again, passing the wrap twice.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tuplet->SetAttribute(code, 0, nullptr), 0);
        cycle.append(tuplet->GetBraceDispType());
    }
    EXPECT_EQ(cycle, (QVector<int>{0, 1, 2, 3, 4, 0}));

    tuplet->SetBraceDispType(5);
    EXPECT_EQ(tuplet->GetBraceDispType(), 0) << "an unknown display type changes nothing";
    // The link line is a state of its own. Type 4 leaves it as it was, so it is switched off first
    // to show that choosing the number alone does not turn it on again.
    tuplet->SetLinkLine(false);
    tuplet->SetBraceDispType(4);
    EXPECT_EQ(tuplet->GetBraceDispType(), 4);
    EXPECT_FALSE(tuplet->IsLinkLine()) << "number only keeps the link line";

    // Setting the shape must leave the lower four bits alone: 0x02 with shape 1 becomes 0x12.
    tuplet->SetDispType(0x02);
    tuplet->SetBraceShape(1);
    EXPECT_EQ(tuplet->GetDispType(), 0x12);
}

// The font has digits 0 to 9; a larger number is written digit by digit.
TEST_F(CScTupletTest, TheNumberIsWrittenInTupletDigits)
{
    const CScScoreFontCode* font = CScKayFontCode::GetInstance();
    // Builds the expected text from the font's own codes, so the table below can stay in plain
    // decimal: "12:8" becomes the digits 1 and 2, the colon and the digit 8.
    auto digits = [font](const QString& decimal) {
        CMString text;
        for (QChar c : decimal)
            text += c == ':' ? font->GetTupletColon() : font->GetTupletDigit(c.digitValue());
        return text;
    };
    struct Case
    {
        int a;
        int b;
        bool two;
        const char* userText;
        const char* shown;
    };
    // A user text takes the place of the ratio even when both numbers are to be shown: 3:2 with
    // "7" shows 7. A text that is no number, or a negative one, shows 0, while "120" is written in
    // full.
    const Case cases[] = {
        {3, 2, false, "", "3"},      {3, 2, true, "", "3:2"},  {12, 8, true, "", "12:8"},
        {100, 2, false, "", "100"},  {255, 10, true, "", "255:10"}, {3, 2, true, "7", "7"},
        {3, 2, false, "-5", "0"},    {3, 2, false, "x", "0"},  {3, 2, false, "120", "120"},
    };
    CScTuplet* tuplet = NewTuplet();
    for (const Case& c : cases) {
        tuplet->SetKind(static_cast<short>(c.a), static_cast<short>(c.b));
        tuplet->SetViewTwoNumber(c.two);
        tuplet->SetUserText(CMString(c.userText));
        EXPECT_EQ(tuplet->GetNumberText(), digits(c.shown)) << c.a << ":" << c.b << " '" << c.userText << "'";
    }
    // The width estimate counts five characters for two two-digit numbers.
    tuplet->SetUserText(CMString());
    tuplet->SetKind(10, 12);
    tuplet->SetViewTwoNumber(true);
    EXPECT_EQ(tuplet->GetNumberCharCount(), 5);
}

TEST_F(CScTupletTest, LayoutPlacesTheBracketOnTheStemSideOrAtTheHeads)
{
    // The side is taken from the first chord's automatic stem direction, where 2 means down,
    // instead of being fixed here. Placement 1 is above the notes and 2 is below.
    QVector<CScBaseNote*> eighths = Run(Bar(0), {4, 4, 4});
    auto* first = qobject_cast<CScStem*>(eighths.first());
    CScTuplet* tuplet = Over(eighths);
    const unsigned char stemSide = first->GetAutoStemType() == 2 ? 2 : 1;
    EXPECT_EQ(tuplet->GetPlacement(), stemSide);
    tuplet->SetJoinToNoteHead(true);
    // Joining to the heads puts the bracket on the side away from the stem, so 1 and 2 change
    // places.
    EXPECT_EQ(tuplet->GetPlacement(), stemSide == 1 ? 2 : 1);
    upper->SetStaffType(CScStaff::kTypeNumber, false);
    EXPECT_EQ(tuplet->GetPlacement(), 1) << "number notation keeps tuplets above";
    // The normal staff comes back before the distances are measured, because number notation has
    // its own rule for the side.
    upper->SetStaffType(CScStaff::kTypeNormal, false);

    // Above the notes with the link line: the line 1.4 + 0.5 spaces over the anchor, the hooks pointing
    // down a space, the number half a space plus 0.7 of a space above the line.
    tuplet->SetJoinToNoteHead(false);
    tuplet->SetBraceDispType(0);
    tuplet->PlaceBracket(1);
    tuplet->PlaceText(1);
    // The distances are cut to whole units: 1.4 * 24 = 33.6 gives 33, 0.5 * 24 gives 12 and 0.7 *
    // 24 = 16.8 gives 16. Y grows downwards, so above the anchor means subtracting.
    const CMPoint anchor = tuplet->GetNoteAnchor(first, 1);
    EXPECT_EQ(tuplet->GetStartOffset(), CMPoint(anchor.x(), anchor.y() - 33 - 12));
    EXPECT_EQ(tuplet->GetHeight(), 24);
    EXPECT_EQ(tuplet->GetTextPosY(), -12 - 16);
    // Placing the text below also turns the hooks: PlaceBracket is not called again, yet the
    // height goes from 24 to -24 and the number from -28 to 28.
    tuplet->PlaceText(2);
    EXPECT_EQ(tuplet->GetHeight(), -24);
    EXPECT_EQ(tuplet->GetTextPosY(), 12 + 16);
}

TEST_F(CScTupletTest, ATupletOpenedByARestGoesAboveUnlessJoinedToTheHeads)
{
    // The rest has no stem to follow; the chords after it point down (a high note), which must not count.
    auto* rest = new CScRest(Bar(0));
    rest->SetTimePosition(0);
    rest->SetNoteDuration(4, 0);
    Bar(0)->AddSubObject(rest);
    // Both chords must really point down, or the test could pass by following them; the two
    // assertions hold that condition.
    CScStem* b = AddChord(Bar(0), score.GetNoteTicks(4, 0), 4, {48});
    CScStem* c = AddChord(Bar(0), 2 * score.GetNoteTicks(4, 0), 4, {48});
    ASSERT_EQ(b->GetAutoStemType(), 2);
    ASSERT_EQ(c->GetAutoStemType(), 2);
    CScTuplet* tuplet = Over({rest, b, c});
    ASSERT_EQ(tuplet->GetFirstNote(), rest);
    EXPECT_EQ(tuplet->GetPlacement(), 1);
    tuplet->SetJoinToNoteHead(true);
    EXPECT_EQ(tuplet->GetPlacement(), 2);
}

TEST_F(CScTupletTest, RemovingNotesHandsOnTheEndsOrEndsTheTuplet)
{
    QVector<CScBaseNote*> pair = Run(Bar(0), {4, 4});
    CScTuplet* tuplet = Over(pair);
    // Removing an end note passes its role to the neighbour that stays, and the removed note
    // forgets the tuplet. With one note left nobody can take over, so RemoveNote returns false; a
    // null note has nothing to remove and counts as success.
    EXPECT_TRUE(tuplet->RemoveNote(pair[0]));
    EXPECT_EQ(tuplet->GetFirstNote(), pair[1]);
    EXPECT_EQ(pair[0]->GetTupletCount(), 0);
    EXPECT_FALSE(tuplet->RemoveNote(pair[1])) << "the only note left";
    EXPECT_TRUE(tuplet->RemoveNote(nullptr));
}

// A rest drawn on the other staff of the part carries the bracket there once: the start point adds the rest's
// drawing offset to an anchor taken without it.
TEST_F(CScTupletTest, ABracketOverARestShownOnTheOtherStaffStandsOverTheRestAsDrawn)
{
    auto* rest = new CScRest(Bar(1));
    rest->SetTimePosition(0);
    rest->SetNoteDuration(4, 0);
    Bar(1)->AddSubObject(rest);
    // The rest stays in the upper staff's bar and is only shown on the lower staff. The offset has
    // to differ from zero, as otherwise adding it twice or not at all would give the same point.
    rest->SetViewBarInStaffStep(Bar(1, lower));
    ASSERT_NE(rest->GetDrawOffset().y(), 0);
    CScBaseNote* second = AddChord(Bar(1), 240, 4, {41});
    CScBaseNote* third = AddChord(Bar(1), 480, 4, {41});
    // Rest and chords are put in one voice before the tuplet spans them, so that they form one
    // run.
    rest->SetVoice(second->GetVoice());
    CScTuplet* tuplet = Over({rest, second, third});
    ASSERT_EQ(tuplet->GetFirstNote(), rest);
    ASSERT_EQ(tuplet->GetPlacement(), 1);
    const int drawnTop = rest->GetAbsolutePos().y() + rest->GetBoundRect().top();
    const int s = LineSpace();
    // The line may lie from the drawn top of the rest up to two staff spaces (48 units) above it.
    // A doubled or missing drawing offset is meant to fall outside that band.
    EXPECT_LE(tuplet->GetStartPoint().y(), drawnTop);
    EXPECT_GE(tuplet->GetStartPoint().y(), drawnTop - 2 * s);
}

// The first note's role passes along the run the tuplet spans: past a grace note of the voice (which is not
// in the run) and over into the next bar.
TEST_F(CScTupletTest, ARemovedFirstNoteHandsItsRoleToTheNextNoteOfTheRun)
{
    enum class Between
    {
        kGraceNote,
        kBarLine
    };
    for (Between between : {Between::kGraceNote, Between::kBarLine}) {
        SCOPED_TRACE(between == Between::kGraceNote ? "grace note" : "bar line");
        QVector<CScBaseNote*> run;
        if (between == Between::kGraceNote) {
            run.append(AddChord(Bar(0), 0, 4, {41}));
            // The grace note is added before the second chord at the same time 240, so it directly
            // follows the first note in the bar; the assertion below confirms that order.
            CScStem* grace = AddChord(Bar(0), 240, 4, {43});
            grace->SetGrace(true);
            run.append(AddChord(Bar(0), 240, 4, {41}));
            run.append(AddChord(Bar(0), 480, 4, {41}));
            ASSERT_EQ(run[0]->GetNextObject(), grace);
        } else {
            // Here the first note stands at 1680 in one bar and the others at 0 and 240 in the
            // next, so its successor cannot be found among the following objects of its own bar.
            run.append(AddChord(Bar(1), 1680, 4, {41}));
            run.append(AddChord(Bar(2), 0, 4, {41}));
            run.append(AddChord(Bar(2), 240, 4, {41}));
        }
        CScTuplet* tuplet = Over(run);
        ASSERT_EQ(run[1]->GetTupletCount(), 1) << "the run reaches the second note";
        ASSERT_TRUE(tuplet->RemoveNote(run[0]));
        EXPECT_EQ(tuplet->GetFirstNote(), run[1]);
        EXPECT_EQ(tuplet->GetLastNote(), run[2]);
        EXPECT_EQ(run[0]->GetTupletCount(), 0);
        // The same handing on works from the other end: the last role goes back to the middle
        // note, which is then both first and last.
        ASSERT_TRUE(tuplet->RemoveNote(run[2]));
        EXPECT_EQ(tuplet->GetLastNote(), run[1]);
    }
}

TEST_F(CScTupletTest, CopyFromIsOneUndoStepAndAPlainCopyHasNoNotes)
{
    CScTuplet* source = NewTuplet();
    source->SetKind(5, 4);
    source->SetDispType(0x11);
    source->SetStartOffset(4, -50);
    source->SetHeight(-20);
    source->SetUserText(CMString("9"));

    CScTuplet* target = Over(Run(Bar(0), {4, 4, 4}));
    const unsigned char dispBefore = target->GetDispType();
    CScActionManager* manager = score.GetActionManager();
    // The copy is wrapped in one action, so a single Undo has to bring back ratio, display byte,
    // height and text together, while the target keeps its notes.
    manager->StartAction(CMString("Copy"), true);
    target->CopyFrom(source);
    manager->EndAction();
    EXPECT_EQ(target->GetKindA(), 5);
    EXPECT_EQ(target->GetDispType(), 0x11);
    EXPECT_EQ(target->GetUserText(), CMString("9"));
    manager->Undo();
    EXPECT_EQ(target->GetKindA(), 3);
    EXPECT_EQ(target->GetKindB(), 2);
    EXPECT_EQ(target->GetDispType(), dispBefore);
    // The height before the copy was the layout's own: one staff space, positive with the bracket
    // above and negative with it below, not the -20 of the source.
    EXPECT_EQ(target->GetHeight(), 24 * (target->GetBracketSide() == 1 ? 1 : -1));
    EXPECT_EQ(target->GetUserText(), CMString());
    EXPECT_NE(target->GetFirstNote(), nullptr);

    CScTuplet* plain = NewTuplet();
    // CopyData carries the settings but not the link to the notes, so the new tuplet does not
    // claim notes that belong to the target.
    plain->CopyData(target);
    EXPECT_EQ(plain->GetFirstNote(), nullptr);
    EXPECT_EQ(plain->GetHeight(), target->GetHeight());
}

TEST_F(CScTupletTest, DefaultsApplyAllOrTheOneSettingTheInspectorChanged)
{
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    // The defaults are set before the tuplet is built, since it takes them up without a call to
    // ApplyDefInfo.
    defaults->SetNoneStandardTupletValue(5, 4);
    defaults->SetBraceDispType(1);
    defaults->SetSecondNumVisible(true);
    CScTuplet* tuplet = Over(Run(Bar(0), {5, 5, 5, 5, 5}));
    EXPECT_EQ(tuplet->GetKindA(), 5);
    EXPECT_EQ(tuplet->GetKindB(), 4);
    EXPECT_EQ(tuplet->GetBraceDispType(), 1);
    EXPECT_TRUE(tuplet->IsViewTwoNumber());

    defaults->SetNoneStandardTupletValue(7, 4);
    defaults->SetSecondNumVisible(false);
    defaults->SetBraceDispType(3);
    // The action code limits ApplyDefInfo to one setting and has to be set before the call. The
    // other two defaults are changed as well, to show that they are passed over: the ratio stays
    // 5:4 although the defaults now say 7:4.
    defaults->SetActionProcessKind(MakeActionCode("TuBD"));
    tuplet->ApplyDefInfo();
    EXPECT_EQ(tuplet->GetBraceDispType(), 3);
    EXPECT_EQ(tuplet->GetKindA(), 5) << "only the bracket display was asked for";
    EXPECT_TRUE(tuplet->IsViewTwoNumber());
}

TEST_F(CScTupletTest, ANewRatioMayNotOverfillTheBar)
{
    CScTuplet* tuplet = Over(Run(Bar(0), {4, 4, 4}));
    // The ratio under test is read from the shared defaults, not passed as an argument, so each
    // check first stores its own pair.
    CScTupletDefInfo* defaults = ScPreferenceStates::Get()->GetTupletDefInfo();
    defaults->SetNoneStandardTupletValue(3, 2);
    EXPECT_TRUE(tuplet->CanApplyNoneStandardRatio()) << "notes that do not get longer";
    defaults->SetNoneStandardTupletValue(0, 2);
    EXPECT_FALSE(tuplet->CanApplyNoneStandardRatio());
    // Three eighths in the time of six fill 1440 ticks where 480 were: the voice grows to twice the bar.
    defaults->SetNoneStandardTupletValue(3, 6);
    EXPECT_FALSE(tuplet->CanApplyNoneStandardRatio());
}

TEST_F(CScTupletTest, ADoubleClickAsksTheMainWindowForTheTupletDialog)
{
    // Stands in for the main window and records which tuplet asked for the dialog.
    struct Host : HeadlessScEditorHost
    {
        void OpenTupletDialog(CScObject* tuplet) override { opened = tuplet; }
        CScObject* opened = nullptr;
    } host;
    ScEditorHost::Register(&host);
    CScTuplet* tuplet = Over(Run(Bar(0), {4, 4, 4}));
    // A point far from the bracket and number has to be left unhandled, without reaching the host.
    QPoint far(-100000, -100000);
    EXPECT_FALSE(tuplet->MouseDoubleClick(nullptr, &far, 0));
    EXPECT_EQ(host.opened, nullptr);
    QPoint start = tuplet->GetStartPoint();
    start.ry() -= 20; // inside the number's box above the line
    start.rx() = (tuplet->GetStartPoint().x() + tuplet->GetEndPoint().x()) / 2;
    EXPECT_TRUE(tuplet->MouseDoubleClick(nullptr, &start, 0));
    EXPECT_EQ(host.opened, tuplet);
    // The host lives on this test's stack, so the headless one takes its place again before the
    // function ends. The checks since Register are EXPECTs, which do not leave the test early.
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

// A drag of the line's start moves the line and keeps the hook tips where they are, as one undo step.
TEST_F(CScTupletTest, DraggingTheLineStartMovesTheLineButNotTheHookTips)
{
    CScTuplet* tuplet = Over(Run(Bar(0), {4, 4, 4}));
    tuplet->SetBraceDispType(0);
    // The layout is run after the change of display, so that the points noted below belong to the
    // bracket with its line.
    tuplet->UpdateLayout();
    const CMPoint start = tuplet->GetStartPoint();
    const CMPoint leftTip(start.x(), start.y() + tuplet->GetHeight());
    const CMPoint rightTip(tuplet->GetEndPoint().x(), tuplet->GetEndPoint().y() + tuplet->GetHeight());
    QPoint press = start;
    ASSERT_EQ(tuplet->HitPart(nullptr, &press), CScTuplet::kHitLineStart);
    // The score's selection keeps the mouse position apart from the point passed to the handler,
    // so both are set to the same place before the press and before the move.
    score.GetSelect()->SetCurMousePos(CMPoint(press));
    ASSERT_TRUE(tuplet->MouseDown(nullptr, &press, 0));
    QPoint down = press + QPoint(0, 10);
    score.GetSelect()->SetCurMousePos(CMPoint(down));
    EXPECT_TRUE(tuplet->MouseMove(nullptr, &down, 0));
    EXPECT_TRUE(tuplet->MouseUp(nullptr, &down, 0));
    EXPECT_EQ(tuplet->GetStartPoint(), start + CMPoint(0, 10));
    // The line goes down by 10, so the height has to fall by 10 for the tips to stay. Both hooks
    // share that one height, which means the right end of the line must go down by 10 as well.
    EXPECT_EQ(CMPoint(tuplet->GetStartPoint().x(), tuplet->GetStartPoint().y() + tuplet->GetHeight()),
              leftTip);
    EXPECT_EQ(CMPoint(tuplet->GetEndPoint().x(), tuplet->GetEndPoint().y() + tuplet->GetHeight()), rightTip);
    score.GetActionManager()->Undo();
    EXPECT_EQ(tuplet->GetStartPoint(), start);
}

// With Shift a mostly horizontal number drag keeps the number's height; without it the number moves freely.
TEST_F(CScTupletTest, ShiftLocksANumberDragToOneDirection)
{
    CScTuplet* tuplet = Over(Run(Bar(0), {4, 4, 4}));
    const CMPoint a = tuplet->GetStartPoint();
    const CMPoint b = tuplet->GetEndPoint();
    // The defaults show the number only, and halfway between the two ends the press hits the
    // number.
    QPoint press((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    ASSERT_EQ(tuplet->HitPart(nullptr, &press), CScTuplet::kHitNumber);
    score.GetSelect()->SetCurMousePos(CMPoint(press));
    ASSERT_TRUE(tuplet->MouseDown(nullptr, &press, 0));
    const int shift = 0x2000000;
    score.GetSelect()->SetCurMousePos(CMPoint(press));
    // A move of no distance has no direction. It must not settle the lock, as the next move of 30
    // across and 5 down still has to count as horizontal.
    tuplet->MouseMove(nullptr, &press, shift);
    QPoint moved = press + QPoint(30, 5);
    score.GetSelect()->SetCurMousePos(CMPoint(moved));
    EXPECT_TRUE(tuplet->MouseMove(nullptr, &moved, shift));
    EXPECT_EQ(tuplet->GetTextPosX(), 30);
    EXPECT_EQ(tuplet->GetTextPosY(), 0);
    moved = press + QPoint(30, 20);
    score.GetSelect()->SetCurMousePos(CMPoint(moved));
    EXPECT_TRUE(tuplet->MouseMove(nullptr, &moved, 0));
    // The offset is counted from the press and not from the last move: the step from 5 to 20 is
    // 15, yet the number stands at 20.
    EXPECT_EQ(tuplet->GetTextPosY(), 20) << "Shift released: free again";
    tuplet->MouseUp(nullptr, &moved, 0);
}

// A tuplet lives in no bar: its bracket and number lie in its notes' frame, the refresh area on the pages.
// The place it was drawn at and the place it moved to are refreshed there, and nothing beside it and its
// notes.
TEST_F(CScTupletTest, AnInvalidatedTupletRefreshesItsBracketAndNumberWhereThePagesShowThem)
{
    QVector<CScBaseNote*> notes = Run(Bar(0), {4, 4, 4});
    CScTuplet* tuplet = Over(notes);
    // The tuplet's rectangle is in the frame of its notes' absolute positions, so the way from
    // there to the pages is the difference between the first note's two positions.
    const CMPoint toPages = GetPositionOnPages(notes.first()) - notes.first()->GetAbsolutePos();
    ASSERT_NE(toPages, CMPoint()) << "the frames differ";
    auto onPages = [&] {
        CMRect rect = tuplet->GetBoundRect();
        rect.OffsetRect(toPages);
        return rect;
    };
    const CMRect before = onPages();
    ASSERT_FALSE(before.IsRectEmpty());
    score.SetAbleToRefresh(true);
    score.SetRefreshRect(nullptr);
    // Nothing is drawn in this test, so the rectangle is stored by hand. This has to happen before
    // the move, since afterwards the bounds describe the new place.
    tuplet->SetCachedRect(tuplet->GetBoundRect()); // as its drawing leaves it
    tuplet->Invalidate();
    tuplet->OffsetY(-5 * LineSpace());
    tuplet->Invalidate();
    const CMRect after = onPages();
    // If the two places overlapped, refreshing one could pass for refreshing the other.
    ASSERT_FALSE(after.intersects(before)) << "the move takes the bracket clear of where it was";
    const QRect refresh = score.GetRefreshRect();
    EXPECT_TRUE(refresh.contains(before)) << "where it was drawn";
    EXPECT_TRUE(refresh.contains(after)) << "where it now stands";

    // What the notes refresh for themselves, with the tuplet where it stands now, and the bracket's two
    // places.
    QRect wanted = before.united(after);
    for (CScBaseNote* note : {notes.first(), notes.last()}) {
        // A note's rectangle is relative to the note itself, so it is shifted by the whole page
        // position and not by the difference used for the tuplet.
        CMRect own = note->GetTotalBoundRect();
        own.OffsetRect(GetPositionOnPages(note));
        wanted = wanted.united(own);
    }
    EXPECT_TRUE(wanted.contains(refresh))
        << "the refresh area reaches " << refresh.left() << "," << refresh.top()
        << ", the tuplet and its notes from " << wanted.left() << "," << wanted.top();
}

// Drawing at one model unit per pixel with the first note at the canvas origin.
class CScTupletDrawingTest : public CScTupletTest
{
protected:
    void SetUp() override
    {
        // The fixture below creates the score, so it is set up before the music drawing is
        // prepared.
        CScTupletTest::SetUp();
        PrepareMusicDrawing();
    }
    // Counts the inked pixels of the tuplet drawn alone. Moving the origin to the first note keeps
    // the picture on the canvas wherever the bar lies. The counts are meant for comparison with
    // each other, not as fixed values.
    int InkOf(CScTuplet* tuplet)
    {
        SignatureCanvas canvas(LineSpace(), 640);
        canvas.DC()->SetWindowOrg(tuplet->GetFirstNote()->GetAbsolutePos());
        tuplet->Draw(canvas.DC(), &score);
        return kit::InkCount(canvas.Finish());
    }
};

// With the link line off the bracket is broken around the number, and where the ends are closer than the
// number's width plus a staff space there is no room for it.
TEST_F(CScTupletDrawingTest, ABrokenBracketNeedsRoomForTheNumber)
{
    const int s = LineSpace();
    CScTuplet* tuplet = Over(Run(Bar(0), {4, 4, 4}));
    const CMPoint firstAt = tuplet->GetFirstNote()->GetAbsolutePos();
    const CMPoint lastAt = tuplet->GetLastNote()->GetAbsolutePos();
    // One staff space (24) is too narrow for a number plus a space; sixteen (384) leave room.
    for (int distance : {s, 16 * s}) {
        tuplet->SetStartOffset(0, -3 * s);
        // The end offset counts from the last note, so the gap between the notes is taken out.
        // With the last note 200 to the right and a distance of 24 the offset is -176, and the
        // ends lie 24 apart.
        tuplet->SetEndOffset(firstAt.x() + distance - lastAt.x(), -3 * s);
        tuplet->SetHeight(static_cast<short>(s));
        tuplet->SetBraceDispType(4);
        // The ink of the number alone is the base for the other two counts: what goes beyond it
        // comes from the bracket. Half the distance is a low bound that leaves room for the gap
        // around the number.
        const int numberOnly = InkOf(tuplet);
        ASSERT_GT(numberOnly, 0);
        tuplet->SetBraceDispType(2);
        const int broken = InkOf(tuplet);
        tuplet->SetBraceDispType(0);
        const int whole = InkOf(tuplet);
        if (distance == s)
            EXPECT_EQ(broken, numberOnly) << "no room: no bracket";
        else
            EXPECT_GT(broken, numberOnly + distance / 2);
        EXPECT_GT(whole, numberOnly + distance / 2) << "the whole bracket needs no room " << distance;
    }
}

TEST_F(CScTupletDrawingTest, AHiddenTupletIsDrawnOnlyWhileHiddenObjectsAreShown)
{
    CScTuplet* tuplet = Over(Run(Bar(0), {4, 4, 4}));
    // Shows first that the tuplet leaves ink at all, so that the zero after hiding it has a
    // meaning.
    ASSERT_GT(InkOf(tuplet), 0);
    tuplet->SetVisible(false);
    EXPECT_EQ(InkOf(tuplet), 0);
    // Changes a single answer, that hidden objects are shown; the other states stay those of the
    // headless class.
    struct States : HeadlessScPreferenceStates
    {
        bool GetState_HidenObjectVisible() const override { return true; }
    } states;
    ScPreferenceStates::Register(&states);
    EXPECT_GT(InkOf(tuplet), 0);
    // The states object is local, so the headless one is registered again before it goes out of
    // scope.
    kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
}

} // namespace
