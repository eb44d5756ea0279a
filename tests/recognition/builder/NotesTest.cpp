#include "BuilderFixture.h"

namespace {

using NotesTest = BuilderTest;

TEST_F(NotesTest, ShapesFlagsAndBeamCountsGiveNoteValues)
{
    struct Case
    {
        int shape;
        int flags;
        int left;
        int right;
        int kind; // kStem or kRest
        int type;
        bool grace;
    };
    const Case cases[] = {
        {0, 0, 0, 0, ScKind::kStem, 0, false},  {1, 0, 0, 0, ScKind::kStem, 1, false},
        {2, 0, 0, 0, ScKind::kStem, 2, false},  {3, 0, 0, 0, ScKind::kStem, 3, false},
        {3, 0, 2, 1, ScKind::kStem, 5, false},  {3, 1, 3, 3, ScKind::kStem, 4, false},
        {4, 2, 0, 0, ScKind::kStem, 5, true},   {5, 0, 0, 0, ScKind::kRest, 0, false},
        {7, 0, 0, 0, ScKind::kRest, 2, false},  {8, 0, 0, 0, ScKind::kRest, 3, false},
        {10, 0, 0, 0, ScKind::kRest, 5, false}, {13, 0, 0, 0, ScKind::kRest, 8, false},
        {40, 0, 0, 0, ScKind::kStem, 3, false},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg msg = semkit::Chord(40, true, c.shape, {0}, c.flags);
        msg.payload.chord.beam.nCountOfLeft = c.left;
        msg.payload.chord.beam.nCountOfRight = c.right;
        // A bar of two wholes, where a breve rest alone is a breve and not the bar's whole rest.
        OneSystem(tree, {100}, {{semkit::Time(4, 2, false), msg, semkit::Barline(400)}});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 1) << c.shape;
        EXPECT_TRUE(notes[0]->IsKindOf(c.kind)) << c.shape;
        EXPECT_EQ(notes[0]->GetNoteType(), c.type) << c.shape << " flags " << c.flags;
        EXPECT_EQ(notes[0]->IsGrace(), c.grace) << c.shape;
    }
}

TEST_F(NotesTest, RestsStandAtTheirPitchPositions)
{
    struct Case
    {
        int shape;
        int pitch;
        bool made;
        int y; // in line spaces / 2
    };
    // Whole rests hang a line space lower, sixteenth rests half a space higher. A rest more than two spaces
    // beyond the outer lines (the 7 of a chord name above the staff, "rit." or a dynamic between a piano's
    // staves, a tempo mark's note) is no rest.
    const Case cases[] = {{6, -2, true, 0},   {6, 0, false, 0},    {7, 0, true, 0},    {8, 2, true, 2},
                          {10, 2, true, 1},   {9, -8, true, -8},   {9, 8, true, 8},    {9, -9, false, 0},
                          {9, 9, false, 0},   {10, -10, false, 0}, {10, 11, false, 0}, {9, -11, false, 0},
                          {9, -12, false, 0}, {9, 12, false, 0},   {10, -13, false, 0}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {{semkit::Rest(40, c.shape, c.pitch), semkit::Barline(400)}});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), c.made ? 1 : 0) << c.shape << " at " << c.pitch;
        if (c.made) {
            const int half = Bar(0, 0)->GetLineSpace() / 2;
            EXPECT_EQ(notes[0]->GetPosY(), c.y * half) << c.shape << " at " << c.pitch;
        }
    }
}

// Ink read as a rest far over the staff (the 7 of a chord name) makes no rest, and neither does it stand
// beside the chord under it as a second voice would: a line of up and down stems stays one voice.
TEST_F(NotesTest, ARestReadFarOverTheStaffSplitsNoVoices)
{
    for (const int pitch : {-14, 14}) {
        SCOPED_TRACE(pitch);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100},
                  {{semkit::Time(4, 4, false), semkit::Chord(40, true, 3, {2}), semkit::Rest(32, 9, pitch),
                    semkit::Chord(120, false, 3, {-2}), semkit::Chord(200, true, 3, {2}),
                    semkit::Chord(280, false, 3, {-3}), semkit::Barline(400)}});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 4);
        for (CScBaseNote* note : notes) {
            EXPECT_TRUE(note->IsKindOf(ScKind::kStem));
            EXPECT_EQ(note->GetVoice(), 1) << note->GetPosX();
        }
    }
}

TEST_F(NotesTest, ChordHeadsPitchesAccidentalsDotsAndVoices)
{
    semkit::SemTree tree = DefaultTree();
    SEMMsg chord = semkit::Chord(40, false, 2, {4, 0, -1});
    chord.payload.chord.notes[1].nAccid = 6; // a sharp (under its other code) on the middle line
    chord.payload.chord.nDotCount = 1;
    chord.payload.chord.nVoice = 258;
    // A full chord whose count claims three notes more than it has places for.
    std::vector<int> full;
    for (int k = 0; k < kChordNoteSlots; ++k)
        full.push_back(k - kChordNoteSlots / 2);
    SEMMsg many = semkit::Chord(120, false, 2, full);
    many.payload.chord.nNoteCount = kChordNoteSlots + 3;
    many.payload.chord.nDotCount = 4;
    OneSystem(tree, {100}, {{semkit::Clef(2, 0), chord, many, semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 2);
    auto* stem = qobject_cast<CScStem*>(notes[0]);
    ASSERT_NE(stem, nullptr);
    ASSERT_EQ(stem->GetNoteHeadCount(), 3);
    EXPECT_EQ(stem->GetVoice(), 2); // the low byte of 258
    EXPECT_EQ(stem->GetDotCount(), 1);
    // Treble clef: the bottom line (step 4) is E4, the middle line B4 (here B sharp), the step above C5.
    QList<int> keys;
    for (int i = 0; i < stem->GetNoteHeadCount(); ++i)
        keys.append(stem->GetNoteHead(i)->GetMIDIKey());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, QList<int>({64, 72, 72}));
    const int lineSpace = Bar(0, 0)->GetLineSpace();
    for (int i = 0; i < stem->GetNoteHeadCount(); ++i) {
        CScNoteHead* head = stem->GetNoteHead(i);
        const bool middle = head->GetPosY() == -2 * lineSpace;
        EXPECT_EQ(head->IsShowVariety(), middle);
        if (middle) {
            EXPECT_LT(head->GetVarietyPosX(), 0);
        }
        if (head->GetMIDIKey() == 64) {
            EXPECT_EQ(head->GetPosY(), 0);
        }
    }
    auto* clamped = qobject_cast<CScStem*>(notes[1]);
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(clamped->GetNoteHeadCount(), kChordNoteSlots);
    EXPECT_EQ(clamped->GetDotCount(), 0); // four dots are no dots
    EXPECT_EQ(clamped->GetVoice(), 1);
}

TEST_F(NotesTest, APrintedSignTheBarAlreadyImpliesIsStillShown)
{
    // Treble clef, no key: B sharp on the middle line, the same sharp printed again, a courtesy natural on
    // the bottom line (E is natural anyway), then a B without a sign, which keeps the bar's sharp.
    semkit::SemTree tree = DefaultTree();
    SEMMsg first = semkit::Chord(40, false, 2, {0});
    first.payload.chord.notes[0].nAccid = 1;
    SEMMsg again = semkit::Chord(120, false, 2, {0});
    again.payload.chord.notes[0].nAccid = 1;
    SEMMsg courtesy = semkit::Chord(200, false, 2, {4});
    courtesy.payload.chord.notes[0].nAccid = 3;
    SEMMsg plain = semkit::Chord(280, false, 2, {0});
    OneSystem(tree, {100}, {{semkit::Clef(2, 0), first, again, courtesy, plain, semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 4);
    struct Expected
    {
        int key;
        short shownKind; // the sign the score draws, 0 for none
    };
    const Expected expected[] = {{72, 1}, {72, 1}, {64, 3}, {72, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* chord = qobject_cast<CScStem*>(notes[i]);
        ASSERT_NE(chord, nullptr);
        ASSERT_EQ(chord->GetNoteHeadCount(), 1);
        CScNoteHead* head = chord->GetNoteHead(0);
        EXPECT_EQ(head->GetMIDIKey(), expected[i].key) << "chord " << i;
        EXPECT_EQ(head->CalcVarietyKind(true), expected[i].shownKind) << "chord " << i;
        EXPECT_EQ(head->GetVarietyRect().IsRectEmpty(), expected[i].shownKind == 0) << "chord " << i;
    }
    // A sign the rules call for is shown by them; only the redundant printed ones are forced.
    EXPECT_TRUE(qobject_cast<CScStem*>(notes[0])->GetNoteHead(0)->IsShowVariety());
    EXPECT_FALSE(qobject_cast<CScStem*>(notes[0])->GetNoteHead(0)->IsForcedShowVariety());
    EXPECT_TRUE(qobject_cast<CScStem*>(notes[1])->GetNoteHead(0)->IsForcedShowVariety());
}

TEST_F(NotesTest, AUnisonHeadOfTwoVoicesSoundsItsSignInBothAndShowsItOnce)
{
    // Treble clef, no key: one printed B flat on the middle line that a down chord (with a G below) and an
    // up chord in the same column both sound; the engine leaves the sign's printing to the down chord.
    semkit::SemTree tree = DefaultTree();
    SEMMsg down = semkit::Chord(50, false, 2, {0, 4});
    down.payload.chord.notes[0].nAccid = 2;
    SEMMsg up = semkit::Chord(54 + 8, true, 2, {0});
    up.payload.chord.notes[0].nAccid = 2;
    up.payload.chord.notes[0].bSignOnOtherVoice = 1;
    OneSystem(tree, {100}, {{semkit::Clef(2, 0), down, up, semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 2);
    int nFlatsShown = 0;
    int nBFlats = 0;
    for (CScBaseNote* note : notes) {
        auto* chord = qobject_cast<CScStem*>(note);
        ASSERT_NE(chord, nullptr);
        for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
            CScNoteHead* head = chord->GetNoteHead(i);
            if (head->GetMIDIKey() == 70)
                ++nBFlats;
            if (head->GetMIDIKey() == 70 && head->CalcVarietyKind(true) != 0 &&
                !head->GetVarietyRect().IsRectEmpty())
                ++nFlatsShown;
        }
    }
    EXPECT_EQ(nBFlats, 2) << "both voices sound the flat";
    EXPECT_EQ(nFlatsShown, 1);
}

TEST_F(NotesTest, ArticulationFlagsBecomeTheirMarks)
{
    struct Case
    {
        uint8_t SEMChord::*flag;
        int shape;
        bool stemUp;
        short kind;
    };
    const Case cases[] = {
        {&SEMChord::bUpBow, 2, true, CScNoteMarkMsg::kUpBow},
        {&SEMChord::bDownBow, 2, false, CScNoteMarkMsg::kDownBow},
        {&SEMChord::bAccent, 1, true, CScNoteMarkMsg::kAccent}, // an accent on a whole note stays one
        {&SEMChord::bAccent, 2, false, CScNoteMarkMsg::kAccent},
        {&SEMChord::bStaccato, 2, false, CScNoteMarkMsg::kStaccato},
        {&SEMChord::bPause, 2, false, CScNoteMarkMsg::kFermata},
        {&SEMChord::bMarcato, 2, false, CScNoteMarkMsg::kMarcato},
        {&SEMChord::bTenuto, 2, false, CScNoteMarkMsg::kTenuto},
        {&SEMChord::bTrill, 2, false, CScNoteMarkMsg::kTrill},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg msg = semkit::Chord(40, c.stemUp, c.shape, {0});
        msg.payload.chord.*(c.flag) = 1;
        OneSystem(tree, {100}, {{msg, semkit::Barline(400)}});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(MarkKinds(notes[0]), QList<short>({c.kind})) << c.kind;
    }
}

// On a one-line staff (a percussion or rhythm line) a half rest alone in a bar is the engine's reading of the
// bar's empty line, not a rest printed there.
TEST_F(NotesTest, AHalfRestAloneOnAOneLineStaffIsDropped)
{
    struct Case
    {
        const char* name;
        bool oneLine;
        std::vector<SEMMsg> content;
        int kept;
    };
    const Case cases[] = {
        {"a half rest alone on one line", true, {semkit::Rest(60, 7, 0)}, 0},
        {"a half rest and a half note on one line", true, {semkit::Rest(60, 7, 0), semkit::Chord(200, true, 2, {0})}, 2},
        {"a quarter rest alone on one line", true, {semkit::Rest(60, 8, 0)}, 1},
        {"a half rest alone on five lines", false, {semkit::Rest(60, 7, 0)}, 1},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 64);
        tree.AddStaff(system, 100, kStaffSize, c.oneLine);
        std::vector<SEMMsg> bar = {semkit::Time(2, 4, false)};
        bar.insert(bar.end(), c.content.begin(), c.content.end());
        bar.push_back(semkit::Barline(400));
        tree.AddBar(system, 0, bar);
        Build(tree);
        QList<CScObject*> objects;
        Bar(0, 0)->GetVoiceNotes(0, &objects, true);
        EXPECT_EQ(objects.size(), c.kept) << c.name;
    }
}

TEST_F(NotesTest, ThreeChordsOfOneBeamNumberMakeOneBeamInTheFirstChordsVoice)
{
    semkit::SemTree tree = DefaultTree();
    SEMMsg a = semkit::Beamed(semkit::Chord(40, false, 3, {0}), 5, 3, 0, 1);
    SEMMsg b = semkit::Beamed(semkit::Chord(80, false, 3, {1}), 5, 3, 1, 1);
    SEMMsg c = semkit::Beamed(semkit::Chord(120, false, 3, {2}), 5, 3, 1, 0);
    a.payload.chord.nVoice = 2;
    c.payload.chord.nVoice = 3;
    // Stored out of x order: the beam still runs from the leftmost to the rightmost chord.
    OneSystem(tree, {100}, {{c, a, b, semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 3);
    CScBeam* beam = notes[0]->GetBeam();
    ASSERT_NE(beam, nullptr);
    for (CScBaseNote* note : notes) {
        EXPECT_EQ(note->GetBeam(), beam);
        EXPECT_EQ(note->GetNoteType(), 4);
    }
    CScBaseNote* leftmost = notes[0];
    CScBaseNote* rightmost = notes[0];
    for (CScBaseNote* note : notes) {
        if (note->GetPosX() < leftmost->GetPosX())
            leftmost = note;
        if (note->GetPosX() > rightmost->GetPosX())
            rightmost = note;
    }
    EXPECT_EQ(beam->GetFirstNoteInBeam(), leftmost);
    EXPECT_EQ(beam->GetLastNoteInBeam(), rightmost);
    EXPECT_EQ(builder->GetBeamRecordCount(), 0);
    // Before the page's voice passes every chord took the voice its first chord was given; the passes
    // leave one voice.
    for (CScBaseNote* note : notes)
        EXPECT_EQ(note->GetVoice(), leftmost->GetVoice());
}

TEST_F(NotesTest, BeamedStemsEndAQuarterSpaceInsideTheBeamsOuterEdgeDownAsUp)
{
    // The engine gives a beamed stem's end at the beam's outer edge: above the staff (y -10 from the top
    // line) for a pair of up stems, below it (y 40, the bottom line is at 25) for a pair of down stems. The
    // score draws the main line, half a space thick, centred on the stem end, so both pairs end a quarter
    // space inside that edge, toward their heads; ending further inside draws the group nearer its heads
    // than the print (a down pair ending a whole space inside was a beam line off).
    semkit::SemTree tree = DefaultTree();
    SEMMsg upLeft = semkit::Beamed(semkit::Chord(60, true, 3, {4}), 1, 2, 0, 1);
    SEMMsg upRight = semkit::Beamed(semkit::Chord(120, true, 3, {4}), 1, 2, 1, 0);
    SEMMsg downLeft = semkit::Beamed(semkit::Chord(200, false, 3, {4}), 2, 2, 0, 1);
    SEMMsg downRight = semkit::Beamed(semkit::Chord(260, false, 3, {4}), 2, 2, 1, 0);
    upLeft.payload.chord.FlagPos.y = upRight.payload.chord.FlagPos.y = -10;
    downLeft.payload.chord.FlagPos.y = downRight.payload.chord.FlagPos.y = 40;
    OneSystem(tree, {100}, {{upLeft, upRight, downLeft, downRight, semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 4);
    const int quarter = Bar(0, 0)->GetLineSpace() / 4;
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(notes[i]->GetBeam(), nullptr) << i;
        const bool up = i < 2;
        const int engineEnd = builder->GetStemEndY(up ? -10 : 40);
        EXPECT_EQ(notes[i]->GetLinePosY() - engineEnd, up ? quarter : -quarter) << i;
    }
}

TEST_F(NotesTest, BeamedGraceStemsEndWhereThePageShowsThemAndAFreeOneTakesTheGraceLength)
{
    // A pair of beamed grace chords whose beam the engine found well above the staff (y -30), and an
    // unbeamed grace chord: the pair ends a quarter space inside the beam's outer edge, as plain beamed
    // stems do; the lone one keeps the score's grace stem.
    semkit::SemTree tree = DefaultTree();
    SEMMsg left = semkit::Beamed(semkit::Chord(60, true, 4, {4, -1}), 1, 2, 0, 2);
    SEMMsg right = semkit::Beamed(semkit::Chord(80, true, 4, {2, -3}), 1, 2, 2, 0);
    SEMMsg lone = semkit::Chord(200, true, 4, {0}, 1);
    left.payload.chord.FlagPos.y = right.payload.chord.FlagPos.y = -30;
    lone.payload.chord.FlagPos.y = -30;
    OneSystem(tree, {100}, {{left, right, lone, semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 3);
    const int quarter = Bar(0, 0)->GetLineSpace() / 4;
    const int engineEnd = builder->GetStemEndY(-30);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(notes[i]->IsGrace()) << i;
        ASSERT_NE(notes[i]->GetBeam(), nullptr) << i;
        EXPECT_EQ(notes[i]->GetLinePosY() - engineEnd, quarter) << i;
    }
    auto* stem = qobject_cast<CScStem*>(notes[2]);
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetStemLengthNow(), stem->GetStemLength(false));
}

TEST_F(NotesTest, ABeamLineTheNeighbourDoesNotShareIsAStub)
{
    // The engine counts the lines at each side of a stem, stubs included. An eighth and a sixteenth (either
    // way round) share the main line; the sixteenth's second line is a stub pointing to the eighth, not a
    // joined line the eighth never reaches. Two sixteenths share both lines.
    struct Case
    {
        int leftRight;  // the left chord's count on its right
        int rightLeft;  // the right chord's count on its left
        int leftStubs;  // expected stubs on the left chord's right side
        int rightStubs; // expected stubs on the right chord's left side
    };
    const Case cases[] = {{1, 2, 0, 1}, {2, 1, 1, 0}, {2, 2, 0, 0}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg a = semkit::Beamed(semkit::Chord(60, false, 3, {0}), 1, 2, 0, c.leftRight);
        SEMMsg b = semkit::Beamed(semkit::Chord(120, false, 3, {0}), 1, 2, c.rightLeft, 0);
        OneSystem(tree, {100}, {{a, b, semkit::Barline(400)}});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 2);
        ASSERT_NE(notes[0]->GetBeam(), nullptr);
        const int shared = std::min(c.leftRight, c.rightLeft);
        EXPECT_EQ(notes[0]->GetRightBeamJoined(), shared) << c.leftRight << "/" << c.rightLeft;
        EXPECT_EQ(notes[1]->GetLeftBeamJoined(), shared) << c.leftRight << "/" << c.rightLeft;
        EXPECT_EQ(notes[0]->GetRightBeamStubs(), c.leftStubs) << c.leftRight << "/" << c.rightLeft;
        EXPECT_EQ(notes[1]->GetLeftBeamStubs(), c.rightStubs) << c.leftRight << "/" << c.rightLeft;
        EXPECT_EQ(notes[0]->GetNoteType(), 3 + c.leftRight);
        EXPECT_EQ(notes[1]->GetNoteType(), 3 + c.rightLeft);
    }
    // A note of another layer between two beamed sixteenths, without lines of its own, is passed over: the
    // sixteenths keep both lines joined and get no stubs.
    score = std::make_unique<CScScore>();
    semkit::SemTree tree = DefaultTree();
    SEMMsg a = semkit::Beamed(semkit::Chord(60, false, 3, {0}), 1, 3, 0, 2);
    SEMMsg between = semkit::Beamed(semkit::Chord(140, false, 3, {0}, 2), 1, 3, 0, 0);
    SEMMsg b = semkit::Beamed(semkit::Chord(220, false, 3, {0}), 1, 3, 2, 0);
    OneSystem(tree, {100}, {{a, between, b, semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 3);
    ASSERT_NE(notes[0]->GetBeam(), nullptr);
    EXPECT_EQ(notes[0]->GetRightBeamJoined(), 2);
    EXPECT_EQ(notes[0]->GetRightBeamStubs(), 0);
    EXPECT_EQ(notes[1]->GetLeftBeamJoined() + notes[1]->GetRightBeamJoined(), 0);
    EXPECT_EQ(notes[1]->GetLeftBeamStubs() + notes[1]->GetRightBeamStubs(), 0);
    EXPECT_EQ(notes[2]->GetLeftBeamJoined(), 2);
    EXPECT_EQ(notes[2]->GetLeftBeamStubs(), 0);
}

// The engine's beam marks say which chords share a beam; the ends of each beam are its leftmost and
// rightmost members, a rest among them too, and a beam that would take a chord another beam of the bar
// already holds is not made.
TEST_F(NotesTest, BeamRecordsJoinTheirOuterMembersOnce)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> msgs;
        std::vector<int> beamOf;  // per note in x order: index of the beam (by first note), -1 none
        std::vector<int> firstOf; // per beam found, in x order of its first note: the note index of first
    };
    const SEMMsg restFirst = semkit::Beamed(semkit::Rest(40, 9, 0), 1, 3, 0, 1);
    const Case cases[] = {
        {"a rest opens the beam",
         {restFirst, semkit::Beamed(semkit::Chord(80, false, 3, {0}), 1, 3, 1, 1),
          semkit::Beamed(semkit::Chord(120, false, 3, {0}), 1, 3, 1, 0)},
         {0, 0, 0},
         {0}},
        // Beam 2 is made first (records are taken from the end); beam 1 would take its first chord.
        {"a second beam over a chord already beamed",
         {semkit::Beamed(semkit::Chord(40, false, 3, {0}), 1, 2, 0, 1),
          semkit::Beamed(semkit::Chord(80, false, 3, {0}), 2, 3, 0, 1),
          semkit::Beamed(semkit::Chord(120, false, 3, {0}), 1, 2, 1, 1),
          semkit::Beamed(semkit::Chord(160, false, 3, {0}), 2, 3, 1, 0)},
         {-1, 1, 1, 1},
         {1}},
        {"one node is no beam",
         {semkit::Beamed(semkit::Chord(40, false, 3, {0}), 1, 1, 0, 1),
          semkit::Beamed(semkit::Chord(80, false, 3, {0}), 1, 1, 1, 0)},
         {-1, -1},
         {}},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar = c.msgs;
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        Build(tree);
        QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        std::sort(notes.begin(), notes.end(),
                  [](CScBaseNote* a, CScBaseNote* b) { return a->GetPosX() < b->GetPosX(); });
        ASSERT_EQ(notes.size(), static_cast<int>(c.beamOf.size())) << c.name;
        QList<CScBeam*> beams;
        for (int i = 0; i < notes.size(); ++i) {
            CScBeam* beam = notes[i]->GetBeam();
            if (c.beamOf[i] < 0) {
                EXPECT_EQ(beam, nullptr) << c.name << " note " << i;
                continue;
            }
            ASSERT_NE(beam, nullptr) << c.name << " note " << i;
            EXPECT_EQ(beam, notes[c.beamOf[i]]->GetBeam()) << c.name << " note " << i;
            if (!beams.contains(beam))
                beams.append(beam);
        }
        ASSERT_EQ(beams.size(), static_cast<int>(c.firstOf.size())) << c.name;
        for (int b = 0; b < beams.size(); ++b) {
            EXPECT_EQ(beams[b]->GetFirstNoteInBeam(), notes[c.firstOf[b]]) << c.name;
            EXPECT_EQ(beams[b]->GetLastNoteInBeam(), notes.last()) << c.name;
        }
    }
}

TEST_F(NotesTest, AnUnusableBeamRecordIsSkippedAndTheBarsOtherBeamsAreMade)
{
    semkit::SemTree tree = DefaultTree();
    // Beam 1: two plain eighths. Beam 2: a record of two nodes of which only one chord was read, unusable.
    // Beam 2 is taken first (records are taken from the end), so it must not stop beam 1.
    SEMMsg a = semkit::Beamed(semkit::Chord(40, false, 3, {0}), 1, 2, 0, 1);
    SEMMsg b = semkit::Beamed(semkit::Chord(80, false, 3, {0}), 1, 2, 1, 0);
    SEMMsg lone = semkit::Beamed(semkit::Chord(120, false, 3, {0}), 2, 2, 0, 1);
    SEMMsg plain = semkit::Chord(160, false, 3, {0});
    OneSystem(tree, {100}, {{a, b, lone, plain, semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 4);
    int beamed = 0;
    for (CScBaseNote* note : notes)
        beamed += note->GetBeam() ? 1 : 0;
    EXPECT_EQ(beamed, 2);
    for (CScBaseNote* note : notes) {
        if (note->GetBeam()) {
            EXPECT_FALSE(note->IsGrace());
        }
    }
}

// A clef change is measured from the line that closes the bar before: the previous bar's last bar line, also
// when a chord read at that line is listed after it; nothing to measure from gives x 0.
TEST(PrevBarLine, TheBarLineClosingThePreviousBarGivesItsRightEdge)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<SEMMsg>> bars;
        int bar;
        int right;
    };
    const SEMMsg chord = semkit::Chord(100, false, 3, {0});
    const Case cases[] = {
        {"the first bar", {{semkit::Barline(150)}, {chord}}, 0, 0},
        {"after a bar ending with its line", {{chord, semkit::Barline(150)}, {chord}}, 1, 150},
        {"after a bar whose line has a chord listed after it", {{semkit::Barline(150), chord}, {chord}}, 1, 150},
        {"after a bar of two lines, the last", {{semkit::Barline(90), semkit::Barline(150)}, {chord}}, 1, 150},
        {"after a bar without a line", {{chord}, {chord}}, 1, 0},
        {"after an empty bar", {{}, {chord}}, 1, 0},
        {"a bar past the staff's last", {{chord, semkit::Barline(150)}, {chord}}, 3, 0},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 64);
        const int staff = tree.AddStaff(system, 100, BuilderTest::kStaffSize);
        for (const std::vector<SEMMsg>& bar : c.bars)
            tree.AddBar(system, staff, bar);
        SEMMusicData* data = tree.Finish();
        EXPECT_EQ(CLoadSem::GetPrevBarLineRight(&data->pPages->pSystems[0].pStaves[0], c.bar), c.right) << c.name;
    }
    EXPECT_EQ(CLoadSem::GetPrevBarLineRight(nullptr, 1), 0);
}

TEST_F(NotesTest, AClefFarIntoTheBarRepitchesUpToTheNextBarWithItsOwnClef)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 64);
    tree.AddStaff(system, 100, kStaffSize);
    // Treble clef at the start; a bass clef 8 staff heights (8 x 24 / 4 = 48 engine units) into bar 0,
    // after a note; bar 1 carries on; bar 2 has a treble clef of its own at its start.
    tree.AddBar(system, 0,
                {semkit::Clef(2, 0), semkit::Chord(20, false, 2, {0}), semkit::Clef(60, 1),
                 semkit::Chord(80, false, 2, {0}), semkit::Barline(100)});
    tree.AddBar(system, 0, {semkit::Chord(120, false, 2, {0}), semkit::Barline(200)});
    tree.AddBar(system, 0, {semkit::Clef(202, 0), semkit::Chord(240, false, 2, {0}), semkit::Barline(300)});
    // A clef closer than 8 staff heights to the bar line is the bar's own clef, not a change inside it.
    tree.AddBar(system, 0, {semkit::Clef(310, 1), semkit::Chord(340, false, 2, {0}), semkit::Barline(400)});
    Build(tree);
    auto key = [this](int bar, int index) {
        return qobject_cast<CScStem*>(Notes(Bar(0, bar))[index])->GetNoteHead(0)->GetMIDIKey();
    };
    EXPECT_EQ(key(0, 0), 71); // B4 on the middle line before the change
    EXPECT_EQ(key(0, 1), 50); // D3 on the middle line after it
    EXPECT_EQ(Bar(0, 0)->GetClefType(), 1);
    EXPECT_EQ(key(1, 0), 50);
    EXPECT_EQ(Bar(0, 1)->GetClefType(), 2);
    EXPECT_EQ(key(2, 0), 71);
    EXPECT_EQ(key(3, 0), 50);
    EXPECT_EQ(Bar(0, 3)->GetClefType(), 2);
}

TEST_F(NotesTest, WithoutVoiceSplittingEveryNoteAndRestEndsInVoiceOne)
{
    kit::PrivateSettingsStore store;
    QSettings().setValue(QStringLiteral("AutomaticallySplitVoices"), false);
    semkit::SemTree tree = DefaultTree();
    SEMMsg up = semkit::Chord(40, true, 2, {-2});
    SEMMsg down = semkit::Chord(44, false, 2, {3});
    SEMMsg rest = semkit::Rest(120, 7, 4);
    SEMMsg grace = semkit::Chord(150, true, 4, {0});
    OneSystem(tree, {100}, {{up, down, rest, grace, semkit::Barline(400)}});
    Build(tree);
    ASSERT_FALSE(builder->IsSplitVoices());
    int plain = 0;
    for (CScBaseNote* note : Notes(Bar(0, 0))) {
        if (note->IsGrace())
            continue;
        ++plain;
        EXPECT_EQ(note->GetVoice(), 1);
    }
    EXPECT_EQ(plain, 3);
}

TEST_F(NotesTest, VoicesAreNumberedByColumnsOfTheBar)
{
    struct Case
    {
        const char* name;
        std::vector<SEMMsg> msgs;
        std::vector<int> voices; // per message, in stored order
    };
    auto withVoice = [](SEMMsg msg, int voice) {
        msg.payload.chord.nVoice = voice;
        return msg;
    };
    // A whole note: no stem of its own, placed as an up stem is.
    auto stemless = [](int x, int step) {
        SEMMsg msg = semkit::Chord(x, true, 1, {step});
        msg.payload.chord.bVirtualStem = 1;
        return msg;
    };
    // T is a line space in engine units: 24 model units are 6. Up stems move left by T + T / 3 = 8.
    const Case cases[] = {
        // A left hand's low whole note under the upper voice's quarter is the lower voice's.
        {"a whole note under an up-stem chord in its column",
         {stemless(50, 8), semkit::Chord(54, true, 3, {0, -2})},
         {2, 1}},
        {"a whole note over an up-stem chord in its column",
         {stemless(50, -4), semkit::Chord(54, true, 3, {4})},
         {1, 2}},
        {"a whole note beside a down-stem chord",
         {stemless(50, 6), semkit::Chord(44, false, 3, {0})},
         {1, 2}},
        // Heads a second apart or at one pitch cannot share a column: the whole note stands a head's width
        // beside the up-stem quarter, and is the lower voice's as it would be in the quarter's column. Up and
        // down chords in the bar's first column make it a bar of two voices.
        {"a whole note at the pitch of an up-stem quarter, set after it",
         {semkit::Chord(50, false, 2, {2}), semkit::Chord(62, true, 2, {-2}),
          semkit::Chord(128, true, 3, {4}), stemless(136, 4)},
         {2, 1, 1, 2}},
        {"a whole note a second under an up-stem quarter, set after it",
         {semkit::Chord(50, false, 2, {2}), semkit::Chord(62, true, 2, {-2}),
          semkit::Chord(128, true, 3, {4}), stemless(136, 5)},
         {2, 1, 1, 2}},
        {"a whole note at the pitch of an up-stem quarter, set before it",
         {semkit::Chord(50, false, 2, {2}), semkit::Chord(62, true, 2, {-2}), stemless(128, 4),
          semkit::Chord(136, true, 3, {4})},
         {2, 1, 2, 1}},
        // A third under the quarter, the whole note could have shared its column: it is a note of its own
        // time.
        {"a whole note a third under an up-stem quarter, as far after it",
         {semkit::Chord(50, false, 2, {2}), semkit::Chord(62, true, 2, {-2}),
          semkit::Chord(128, true, 3, {4}), stemless(136, 6)},
         {2, 1, 1, 1}},
        {"a lone down chord", {semkit::Chord(40, false, 2, {0})}, {1}},
        {"a lone down chord keeps an engine voice", {withVoice(semkit::Chord(40, false, 2, {0}), 3)}, {3}},
        {"up and down chords in one column",
         {semkit::Chord(50, false, 2, {2}), semkit::Chord(54 + 8, true, 2, {-2})},
         {2, 1}},
        {"a rest alone in a close bar goes by its side",
         {semkit::Chord(40, true, 2, {0}), semkit::Chord(34, false, 2, {0}), semkit::Rest(120, 8, 0),
          semkit::Rest(200, 8, 5), semkit::Rest(280, 6, -2)},
         {1, 2, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> msgs = c.msgs;
        msgs.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {msgs});
        MakeBuilder();
        SEMMusicData* data = tree.Finish();
        SEMBar* bar = &data->pPages->pSystems[0].pStaves[0].pBars[0];
        // Voices are numbered on the engine's messages, before any note exists.
        score = std::make_unique<CScScore>();
        builder = std::make_unique<CLoadSem>(score.get(), kResolution, kResolution);
        builder->Load(data, &widths, &heights);
        for (size_t i = 0; i < c.voices.size(); ++i)
            EXPECT_EQ(bar->pMsgs[i].payload.chord.nVoice, c.voices[i]) << c.name << " #" << i;
    }
}

TEST_F(NotesTest, AWholeNoteInAnOverfullVoiceStaysAndAWholeRestGoes)
{
    // A half note with a whole note of another voice beside it at the same pitch, then quarters: the
    // voice they share runs past the bar's filled length.
    struct Case
    {
        const char* name;
        SEMMsg beside;
        int kind;
        int remaining;
    };
    SEMMsg whole = semkit::Chord(60, true, 1, {0});
    whole.payload.chord.bVirtualStem = 1;
    const Case cases[] = {
        {"a whole note", whole, ScKind::kStem, 1},
        {"a whole rest", semkit::Rest(60, 6, -2), ScKind::kRest, 0},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100},
                  {{semkit::Chord(40, true, 2, {0}), c.beside, semkit::Chord(140, true, 3, {1}),
                    semkit::Chord(200, true, 3, {2}), semkit::Chord(260, true, 3, {3}), semkit::Barline(400)}});
        Build(tree);
        CScBar* bar = Bar(0, 0);
        int wholes = 0;
        for (CScBaseNote* note : Notes(bar))
            wholes += note->IsKindOf(c.kind) && note->GetNoteType() == 1 ? 1 : 0;
        EXPECT_EQ(wholes, c.remaining) << c.name;
    }
}

TEST_F(NotesTest, ChordClassesSidesAndNoteTypes)
{
    SEMMsg rest = semkit::Rest(0, 10, 1);
    EXPECT_EQ(CLoadSem::GetChordClass(rest.payload.chord), 3);
    EXPECT_EQ(CLoadSem::GetChordSide(rest.payload.chord), 1); // a sixteenth rest counts one step higher
    SEMMsg whole = semkit::Rest(0, 6, 0);
    EXPECT_EQ(CLoadSem::GetChordSide(whole.payload.chord), 2); // a whole rest one step lower
    SEMMsg virtualStem = semkit::Chord(0, false, 3, {0});
    virtualStem.payload.chord.bVirtualStem = 1;
    EXPECT_EQ(CLoadSem::GetChordClass(virtualStem.payload.chord), 1);
    EXPECT_EQ(CLoadSem::GetChordClass(semkit::Chord(0, false, 3, {0}).payload.chord), 2);
    EXPECT_EQ(CLoadSem::GetNoteTypeFromFlags(semkit::Chord(0, false, 3, {0}, 2).payload.chord), 5);
}

TEST_F(NotesTest, CountsBeyondTheArraysPresentAreCutToTheArrays)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Chord(40, false, 2, {0}), semkit::Chord(80, false, 2, {1}), semkit::Barline(400)}});
    SEMMusicData* data = tree.Finish();
    SEMStaff& staff = data->pPages->pSystems[0].pStaves[0];
    staff.pBars[0].nMsgCount = 100000; // the array holds 3
    staff.nBarCount = 500;             // the array holds 1
    MakeBuilder();
    builder->Load(data, &widths, &heights);
    EXPECT_EQ(Notes(Bar(0, 0)).size(), 2);
    EXPECT_EQ(score->GetPage(0)->GetSystemAt(0)->GetBarCount(), 1);
    EXPECT_EQ(SemMsgCount(staff.pBars[0]), 3);
    EXPECT_EQ(SemBarCount(staff), 1);
    staff.pBars[0].nMsgCount = -4;
    EXPECT_EQ(SemMsgCount(staff.pBars[0]), 0);
}

TEST_F(NotesTest, AnEngineStaffMappedNowhereLoadsNothingAndBrokenCountsAreSkipped)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100}, {{semkit::Chord(40, false, 2, {0}), semkit::Barline(400)}});
    SEMMusicData* data = tree.Finish();
    // A bar that claims messages it does not have, and a staff that claims bars it does not have.
    SEMStaff& staff = data->pPages->pSystems[0].pStaves[0];
    staff.pBars[0].pMsgs = nullptr;
    MakeBuilder();
    builder->Load(data, &widths, &heights);
    EXPECT_TRUE(Notes(Bar(0, 0)).isEmpty());
    staff.pBars = nullptr;
    builder->LoadStaffBars(&staff, score->GetStaffAt(0), score->GetPage(0)->GetSystemAt(0));
    EXPECT_TRUE(Notes(Bar(0, 0)).isEmpty());
}

TEST_F(NotesTest, ChordSignsStandWherePrintedFromTheirHeads)
{
    // A sharp on each head of a third: signs that close collide, so the engraver sets one a column further
    // out, either one. The score's own stacking picks one order; each sign must stand at its printed
    // distance from its head whichever the engraver chose. The engine's distances are in its units, sixteen
    // a staff space, from the head's left to the sign's middle.
    struct Case
    {
        int upper;
        int lower;
    };
    const Case cases[] = {{-12, -30}, {-30, -12}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg chord = semkit::Chord(200, false, 2, {-2, 0});
        chord.payload.chord.notes[0].nAccid = 1;
        chord.payload.chord.notes[0].nAccidPosOffset = c.upper;
        chord.payload.chord.notes[1].nAccid = 1;
        chord.payload.chord.notes[1].nAccidPosOffset = c.lower;
        OneSystem(tree, {100}, {{semkit::Clef(2, 0), semkit::Chord(40, false, 2, {4}), chord,
                                 semkit::Barline(400)}});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 2);
        auto* stem = qobject_cast<CScStem*>(notes[1]);
        ASSERT_NE(stem, nullptr);
        ASSERT_EQ(stem->GetNoteHeadCount(), 2);
        // Model units per engine unit, from the two chords' places.
        const double scale = (notes[1]->GetPosX() - notes[0]->GetPosX()) / 160.0;
        const int lineSpace = Bar(0, 0)->GetLineSpace();
        for (int i = 0; i < 2; ++i) {
            CScNoteHead* head = stem->GetNoteHead(i);
            ASSERT_NE(head->CalcVarietyKind(true), 0) << c.upper << " head " << i;
            const bool upper = head->GetPosY() < -2 * lineSpace;
            const int left = head->GetPosX() + head->GetBoundRect().left();
            const double printed = left + (upper ? c.upper : c.lower) * scale;
            const int drawn = head->GetPosX() + head->GetVarietyRect().CenterPoint().x();
            EXPECT_NEAR(drawn, printed, lineSpace / 4.0) << c.upper << (upper ? " upper" : " lower");
        }
    }
}

TEST_F(NotesTest, SignsBesideASecondStandWherePrintedWhateverSideTheScoreGivesItsHeads)
{
    // A second puts one head on the other side of the stem: left of a down stem, right of an up one, a
    // head's width (some 1.3 staff spaces) from the chord's column. The score lays a lone chord out by
    // its voice and may turn the stem and swap the heads' sides; each sign must still stand where it was
    // printed, measured from the column its head was printed in.
    struct Case
    {
        const char* name;
        bool stemUp;
        int displaced;  // the index of the head printed on the other side
        int offsets[2]; // each sign's middle from its own head's left, engine units
    };
    const Case cases[] = {
        {"down stem", false, 1, {-12, -12}},
        {"up stem", true, 0, {-33, -12}},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg chord = semkit::Chord(200, c.stemUp, 2, {-1, 0});
        for (int i = 0; i < 2; ++i) {
            chord.payload.chord.notes[i].nAccid = 1;
            chord.payload.chord.notes[i].nAccidPosOffset = c.offsets[i];
        }
        chord.payload.chord.notes[c.displaced].bNormalSide = 0;
        OneSystem(tree, {100}, {{semkit::Clef(2, 0), semkit::Chord(40, c.stemUp, 2, {-4}), chord,
                                 semkit::Barline(400)}});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 2) << c.name;
        auto* stem = qobject_cast<CScStem*>(notes[1]);
        ASSERT_NE(stem, nullptr) << c.name;
        ASSERT_EQ(stem->GetNoteHeadCount(), 2) << c.name;
        const double scale = (notes[1]->GetPosX() - notes[0]->GetPosX()) / 160.0;
        const int lineSpace = Bar(0, 0)->GetLineSpace();
        const double headWidth = 1.3 * lineSpace;
        for (int h = 0; h < 2; ++h) {
            CScNoteHead* head = stem->GetNoteHead(h);
            ASSERT_NE(head->CalcVarietyKind(true), 0) << c.name << " head " << h;
            // The score keeps the heads in pitch order, top first, as they were given.
            const int i = head->GetPosY() < stem->GetNoteHead(1 - h)->GetPosY() ? 0 : 1;
            const double printedLeft = i != c.displaced ? 0 : (c.stemUp ? headWidth : -headWidth);
            const double printed = head->GetBoundRect().left() + printedLeft + c.offsets[i] * scale;
            const int drawn = head->GetPosX() + head->GetVarietyRect().CenterPoint().x();
            EXPECT_NEAR(drawn, printed, lineSpace / 4.0) << c.name << " head " << i;
        }
    }
}

TEST_F(NotesTest, SignsPrintedInABarWithAClefChangeKeepTheirPitchesAndStayShown)
{
    // Treble clef, no key: B sharp on the middle line, the same sharp printed again; a bass clef far into the
    // bar; then D sharp on the middle line, a courtesy sharp on it again, and a D without a sign, which keeps
    // the bar's sharp. The clef change lays the bar out and re-pitches the heads after it before the printed
    // signs are kept: neither may cost a head its own sign.
    semkit::SemTree tree = DefaultTree();
    auto signed_ = [](int x, int accid) {
        SEMMsg chord = semkit::Chord(x, false, 2, {0});
        chord.payload.chord.notes[0].nAccid = accid;
        return chord;
    };
    OneSystem(tree, {100},
              {{semkit::Clef(2, 0), signed_(20, 1), signed_(40, 1), semkit::Clef(120, 1), signed_(160, 1),
                signed_(200, 1), semkit::Chord(240, false, 2, {0}), semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 5);
    struct Expected
    {
        int key;
        short shownKind; // the sign the score draws, 0 for none
    };
    const Expected expected[] = {{72, 1}, {72, 1}, {51, 1}, {51, 1}, {51, 0}};
    for (int i = 0; i < 5; ++i) {
        auto* chord = qobject_cast<CScStem*>(notes[i]);
        ASSERT_NE(chord, nullptr);
        ASSERT_EQ(chord->GetNoteHeadCount(), 1);
        CScNoteHead* head = chord->GetNoteHead(0);
        EXPECT_EQ(head->GetMIDIKey(), expected[i].key) << "chord " << i;
        EXPECT_EQ(head->CalcVarietyKind(true), expected[i].shownKind) << "chord " << i;
    }
}

} // namespace

namespace {

// A dotted whole note lasts three halves: in a bar of the meter in force that holds it (also one after the
// bar that shows the time) it keeps its dot; in a shorter bar the dot is other ink, while a dotted half
// there keeps its dot.
TEST_F(NotesTest, AWholeNoteKeepsItsDotWhereTheMeterHoldsIt)
{
    struct Case
    {
        const char* name;
        int up;
        int down;
        int shape; // 1 a whole note, 2 a half
        QList<int> dots;
    };
    const Case cases[] = {
        {"dotted wholes in 3/2", 3, 2, 1, {1, 1}},
        {"dotted wholes in 4/4", 4, 4, 1, {0, 0}},
        {"dotted halves in 4/4", 4, 4, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg first = semkit::Chord(60, true, c.shape, {0});
        first.payload.chord.nDotCount = 1;
        SEMMsg second = semkit::Chord(240, true, c.shape, {0});
        second.payload.chord.nDotCount = 1;
        OneSystem(tree, {100},
                  {{semkit::Clef(2, 0), semkit::Time(c.up, c.down, false), first, semkit::Barline(200)},
                   {second, semkit::Barline(400)}});
        Build(tree);
        QList<int> dots;
        for (int b = 0; b < 2; ++b) {
            const QList<CScBaseNote*> notes = Notes(Bar(0, b));
            ASSERT_EQ(notes.size(), 1);
            dots.append(notes[0]->GetDotCount());
        }
        EXPECT_EQ(dots, c.dots);
    }
}

} // namespace
