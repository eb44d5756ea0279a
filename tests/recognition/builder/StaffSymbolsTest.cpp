#include "BuilderFixture.h"

#include "score/barsymbols/CScMultiNodeList.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/CScObjectAlias.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <cstring>

namespace {

class StaffSymbolsTest : public BuilderTest
{
protected:
    template <class T> QList<T*> Objects(CScBar* bar)
    {
        QList<T*> found;
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* object = qobject_cast<T*>(sub))
                found.append(object);
        }
        return found;
    }

    // One staff at row 100 with two bars (the first ends at column 200) holding a quarter at 60 and at 250.
    static void TwoBars(semkit::SemTree& tree)
    {
        OneSystem(tree, {100},
                  {{semkit::Chord(60, false, 3, {0}), semkit::Barline(200)},
                   {semkit::Chord(250, false, 3, {0}), semkit::Barline(400)}});
    }
    SEMStaff& Staff0(semkit::SemTree& tree) { return tree.Data()->pPages->pSystems[0].pStaves[0]; }
    // A curve record from left to right ({row, column} in the system's frame), bending by radius (below 0:
    // up), and the system that is given it as its one curve.
    static SEMSlur Curve(SEMPoint left, SEMPoint right, int radius)
    {
        SEMSlur slur;
        std::memset(&slur, 0, sizeof slur);
        slur.m_ptLeftPos = left;
        slur.m_ptRightPos = right;
        slur.nRadius_10 = radius;
        return slur;
    }
    static void GiveCurve(semkit::SemTree& tree, SEMSlur* slur, int system = 0)
    {
        SEMSystem& record = tree.Data()->pPages->pSystems[system];
        record.pSlurs = slur;
        record.nSlurCount = 1;
        record.nSlurArraySize = 1;
    }
    // A fresh score built from one bar of two quarters (stems as given; steps 0 and the second's step, on the
    // middle line at row 12 and up) under one curve at the row, bending by radius.
    void LoadTwoQuartersUnderACurve(bool stemUp, int secondStep, int row, int radius)
    {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100},
                  {{semkit::Chord(60, stemUp, 3, {0}), semkit::Chord(120, stemUp, 3, {secondStep}),
                    semkit::Barline(400)}});
        tree.Finish();
        SEMSlur slur = Curve({row, 66}, {row, 114}, radius);
        GiveCurve(tree, &slur);
        MakeBuilder()->Load(tree.Data(), &widths, &heights);
    }
    CScObject* SlurMade()
    {
        return score->GetPartList()->GetPartAt(0)->GetMultiNodeList()->FindSubObject(ScKind::kSlur);
    }
};

SEMDynamic Dynamic(int type, int row, int column, int c0 = 0, int c1 = 0)
{
    SEMDynamic d;
    std::memset(&d, 0, sizeof d);
    d.nType = type;
    d.nR = row;
    d.nC = column;
    d.nC0 = c0;
    d.nC1 = c1;
    return d;
}

SEMText StaffText(const char* text, int column)
{
    SEMText t;
    std::memset(&t, 0, sizeof t);
    t.nAbot = 80;
    t.nHeight = 10;
    t.nC0 = column;
    std::strncpy(t.szText, text, sizeof t.szText - 1);
    return t;
}

TEST_F(StaffSymbolsTest, DynamicMarksTakeTheirKindOrFreeTextAndLandInTheBarUnderThem)
{
    struct Case
    {
        int type;
        short kind;
        const char* text;
    };
    const Case cases[] = {{2, 1, ""},      {6, 5, ""},      {9, 8, ""},  {10, 0, "ffff"}, {11, 11, ""},
                          {12, 13, ""},    {13, 12, ""},    {14, 9, ""}, {15, 10, ""},    {16, 14, ""},
                          {17, 0, "sfpp"}, {18, 0, "pppp"}, {19, 0, ""}, {40, 0, ""}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        TwoBars(tree);
        tree.Finish();
        SEMDynamic d = Dynamic(c.type, 120, -20);
        Staff0(tree).pDynamics = &d;
        Staff0(tree).nDynamicCount = 1;
        MakeBuilder()->Load(tree.Data(), &widths, &heights);
        // A mark left of the system's first bar belongs to that bar, before its start.
        const QList<CScDynamicMsg*> marks = Objects<CScDynamicMsg>(Bar(0, 0));
        ASSERT_EQ(marks.size(), 1) << c.type;
        EXPECT_EQ(marks[0]->GetDynamicKind(), c.kind) << c.type;
        EXPECT_EQ(marks[0]->GetDynamicString(), CMString(QString::fromLatin1(c.text))) << c.type;
        EXPECT_LT(marks[0]->GetPosX(), 0) << c.type;
    }
}

TEST_F(StaffSymbolsTest, HairpinsSpanFromTheirStartBarToTheirEndBar)
{
    semkit::SemTree tree = DefaultTree();
    TwoBars(tree);
    tree.Finish();
    SEMDynamic wedges[] = {Dynamic(0, 120, 0, 50, 300), Dynamic(1, 120, 0, 220, 260)};
    Staff0(tree).pDynamics = wedges;
    Staff0(tree).nDynamicCount = 2;
    MakeBuilder()->Load(tree.Data(), &widths, &heights);

    const QList<CScCrescendoMsg*> first = Objects<CScCrescendoMsg>(Bar(0, 0));
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0]->IsInversed());
    EXPECT_EQ(first[0]->GetInterBarNum(), 1);
    EXPECT_EQ(first[0]->GetEndBar(), Bar(0, 1));
    EXPECT_EQ(first[0]->GetGapWidth(), (first[0]->GetLineSpace() + 1) / 2);
    // The bar it reaches into holds its alias.
    bool aliased = false;
    for (CScObjectAlias* alias : Objects<CScObjectAlias>(Bar(0, 1)))
        aliased = aliased || alias->GetOriginalObject() == first[0];
    EXPECT_TRUE(aliased);

    const QList<CScCrescendoMsg*> second = Objects<CScCrescendoMsg>(Bar(0, 1));
    ASSERT_EQ(second.size(), 1);
    EXPECT_FALSE(second[0]->IsInversed());
    EXPECT_EQ(second[0]->GetInterBarNum(), 0);
}

TEST_F(StaffSymbolsTest, AHairpinPastTheStaffsLastBarEndsInTheLastBarThatExists)
{
    semkit::SemTree tree = DefaultTree();
    TwoBars(tree);
    tree.Finish();
    SEMDynamic wedge = Dynamic(1, 120, 0, 50, 300);
    Staff0(tree).pDynamics = &wedge;
    Staff0(tree).nDynamicCount = 1;
    MakeBuilder();
    // The staff loses its second bar before the symbols are read: the end column finds no bar there.
    builder->Load(tree.Data(), &widths, &heights);
    auto* hairpin = Objects<CScCrescendoMsg>(Bar(0, 0)).value(0);
    ASSERT_NE(hairpin, nullptr);
    CScStaff* staff = score->GetStaffAt(0);
    staff->DeleteBars(1, 1);
    CScSystem* system = builder->GetPage()->GetSystemAt(0);
    int offset = 0;
    CScBar* end = builder->FindBarAtX(system, staff, 300, &offset);
    EXPECT_EQ(end, Bar(0, 0));
}

TEST_F(StaffSymbolsTest, EndingRecordsOfTypeOneOrLessMakeBracketsLabelledOne)
{
    semkit::SemTree tree = DefaultTree();
    TwoBars(tree);
    tree.Finish();
    SEMEnding endings[3];
    std::memset(endings, 0, sizeof endings);
    const int types[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        endings[i].nType = types[i];
        endings[i].nR = 60;
        endings[i].nC0 = 220;
        endings[i].nC1 = 380;
    }
    Staff0(tree).pEndings = endings;
    Staff0(tree).nEndingCount = 3;
    MakeBuilder()->Load(tree.Data(), &widths, &heights);
    const QList<CScEndingMsg*> brackets = Objects<CScEndingMsg>(Bar(0, 1));
    ASSERT_EQ(brackets.size(), 2);
    for (CScEndingMsg* bracket : brackets) {
        EXPECT_EQ(bracket->GetLabel(), CMString("1"));
        EXPECT_EQ(bracket->GetLineType(), 0);
        EXPECT_EQ(bracket->GetInterBarNum(), 0);
    }
}

TEST_F(StaffSymbolsTest, ASlurWhoseEndsFindOneHeadTiesItToTheNextChord)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Chord(60, false, 3, {0}), semkit::Chord(120, false, 3, {0}), semkit::Barline(400)}});
    tree.Finish();
    SEMSlur slur = Curve({12, 60}, {12, 62}, 5);
    GiveCurve(tree, &slur);
    MakeBuilder()->Load(tree.Data(), &widths, &heights);

    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 2);
    auto* head = qobject_cast<CScNoteHead*>(notes[0]->GetFirstSubObject());
    ASSERT_NE(head, nullptr);
    CScTie* tie = head->GetTieStartingHere();
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->GetEndNoteHead()->GetSuperStem(), notes[1]);
    EXPECT_EQ(score->GetPartList()->GetPartAt(0)->GetMultiNodeList()->FindSubObject(ScKind::kSlur), nullptr);
}

// A tie bends away from its heads. A curve over two heads of one key that sags towards them, or one under
// them that rises towards them, belongs to something else (a slur or a tuplet's curve over the notes of the
// staff above), and stays a slur between the chords.
TEST_F(StaffSymbolsTest, ACurveTiesItsHeadsOnlyWhereItBendsAwayFromThem)
{
    struct Case
    {
        const char* name;
        int row;    // of both curve ends; the heads stand on the middle line, at row 12
        int radius; // below 0 the curve bulges up
        bool tie;
    };
    const Case cases[] = {{"over the heads, bending up", 6, -5, true},
                          {"over the heads, sagging towards them", 6, 5, false},
                          {"under the heads, bending down", 19, 5, true},
                          {"under the heads, rising towards them", 19, -5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTwoQuartersUnderACurve(false, 0, c.row, c.radius);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 2);
        auto* head = qobject_cast<CScNoteHead*>(notes[0]->GetFirstSubObject());
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->GetTieStartingHere() != nullptr, c.tie);
        EXPECT_EQ(SlurMade() != nullptr, !c.tie);
    }
}

// A tie stands on the side of its heads the page prints it on, whichever side the stems would give it.
TEST_F(StaffSymbolsTest, ATieTakesTheSideItsCurveBendsTo)
{
    struct Case
    {
        bool stemUp;
        int row;    // of both curve ends; the heads stand on the middle line, at row 12
        int radius; // below 0 the curve bulges up
        unsigned char direction;
    };
    const Case cases[] = {
        {false, 6, -5, 1},
        {false, 19, 5, 2},
        {true, 6, -5, 1},
        {true, 19, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stemUp ? "stems up" : "stems down") + ", row " + std::to_string(c.row));
        LoadTwoQuartersUnderACurve(c.stemUp, 0, c.row, c.radius);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 2);
        auto* head = qobject_cast<CScNoteHead*>(notes[0]->GetFirstSubObject());
        ASSERT_NE(head, nullptr);
        CScTie* tie = head->GetTieStartingHere();
        ASSERT_NE(tie, nullptr);
        EXPECT_EQ(tie->GetCurveDirection(), c.direction);
    }
}

// A slur stands on the side of the notes the page prints it on, which the curve's bend tells, whichever side
// the stems would give it.
TEST_F(StaffSymbolsTest, ASlurTakesTheSideItsCurveBendsTo)
{
    struct Case
    {
        bool stemUp;
        int radius;              // below 0 the curve bulges up
        unsigned char direction; // 1 above the notes, 2 below
    };
    const Case cases[] = {{false, 5, 2}, {false, -5, 1}, {true, -5, 1}, {true, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stemUp ? "stems up" : "stems down") + ", radius " +
                     std::to_string(c.radius));
        // Two heads a third apart: no tie.
        LoadTwoQuartersUnderACurve(c.stemUp, 2, 6, c.radius);
        auto* made = qobject_cast<CScSlur*>(SlurMade());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetCurveDirection(), c.direction);
    }
}

// A grace note's slur to its main note bends on the grace head's side, away from the grace stem.
TEST_F(StaffSymbolsTest, AGraceNotesSlurBendsAwayFromItsStem)
{
    struct Case
    {
        int step;
        bool stemUp;
    };
    const Case cases[] = {{-6, true}, {0, true}, {8, true}, {-6, false}, {0, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + (c.stemUp ? " up" : " down"));
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100},
                  {{semkit::Chord(60, c.stemUp, 4, {c.step}), semkit::Chord(100, true, 3, {c.step + 1}),
                    semkit::Barline(400)}});
        Build(tree);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
        ASSERT_EQ(notes.size(), 2);
        auto* grace = qobject_cast<CScStem*>(notes[0]);
        ASSERT_TRUE(grace && grace->IsGrace());
        auto* made = qobject_cast<CScSlur*>(
            score->GetPartList()->GetPartAt(0)->GetMultiNodeList()->FindSubObject(ScKind::kSlur));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetCurveDirection(), grace->GetAutoStemType() == 2 ? 1 : 2);
    }
}

// Two voices' chords in one column (a long note over the other voice's quarter) stand at one place in their
// bar. A tie over the upper voice's heads joins those heads, whichever chord the bar lists first.
TEST_F(StaffSymbolsTest, ATieOverTwoVoicesInOneColumnJoinsTheHeadsItStandsOver)
{
    for (const bool upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst ? "upper voice listed first" : "lower voice listed first");
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        std::vector<SEMMsg> bar;
        for (const int x : {60, 120}) {
            SEMMsg upper = semkit::Chord(x, true, 3, {-2});
            upper.payload.chord.nVoice = 1;
            SEMMsg lower = semkit::Chord(x, false, 3, {2});
            lower.payload.chord.nVoice = 2;
            bar.push_back(upperFirst ? upper : lower);
            bar.push_back(upperFirst ? lower : upper);
        }
        bar.push_back(semkit::Barline(400));
        OneSystem(tree, {100}, {bar});
        tree.Finish();
        SEMSlur slur = Curve({4, 66}, {4, 114}, -5);
        GiveCurve(tree, &slur);
        MakeBuilder()->Load(tree.Data(), &widths, &heights);

        CScNoteHead* upperHeads[2] = {nullptr, nullptr};
        int n = 0;
        for (CScBaseNote* note : Notes(Bar(0, 0))) {
            if (note->GetVoice() == 1 && n < 2)
                upperHeads[n++] = qobject_cast<CScNoteHead*>(note->GetFirstSubObject());
        }
        ASSERT_EQ(n, 2);
        ASSERT_NE(upperHeads[0], nullptr);
        CScTie* tie = upperHeads[0]->GetTieStartingHere();
        ASSERT_NE(tie, nullptr);
        EXPECT_EQ(tie->GetEndNoteHead(), upperHeads[1]);
    }
}

// A curve from a head to the same key in the next bar is a tie across the bar line when its ends stand
// at the heads' row; a curve between them whose ends stand far off that row (a slur arching over the bar
// line) is no tie, and stays a slur between the two chords rather than being lost.
TEST_F(StaffSymbolsTest, ACurveAcrossABarLineIsATieAtTheHeadsRowAndASlurOffIt)
{
    struct Case
    {
        const char* name;
        int row; // of both curve ends
        bool tie;
    };
    const Case cases[] = {{"at the heads' row", 12, true}, {"far above the heads", -40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        TwoBars(tree);
        tree.Finish();
        SEMSlur slur = Curve({c.row, 66}, {c.row, 244}, 5);
        GiveCurve(tree, &slur);
        MakeBuilder()->Load(tree.Data(), &widths, &heights);

        const QList<CScBaseNote*> first = Notes(Bar(0, 0));
        const QList<CScBaseNote*> second = Notes(Bar(0, 1));
        ASSERT_EQ(first.size(), 1);
        ASSERT_EQ(second.size(), 1);
        auto* head = qobject_cast<CScNoteHead*>(first[0]->GetFirstSubObject());
        ASSERT_NE(head, nullptr);
        CScTie* tie = head->GetTieStartingHere();
        auto* slurMade = qobject_cast<CScSlur*>(
            score->GetPartList()->GetPartAt(0)->GetMultiNodeList()->FindSubObject(ScKind::kSlur));
        if (c.tie) {
            ASSERT_NE(tie, nullptr);
            EXPECT_EQ(tie->GetEndNoteHead()->GetSuperStem(), second[0]);
            EXPECT_EQ(slurMade, nullptr);
        } else {
            EXPECT_EQ(tie, nullptr);
            ASSERT_NE(slurMade, nullptr);
        }
    }
}

// A sign holds to its bar's end, so the head a tie carries over the bar line is printed without one: a
// curve at the heads' row from a sharp or flat to the same step in the next bar, that head showing no sign
// of its own, is a tie and the tied head sounds the sign's pitch. A head with a sign of its own (a natural),
// or no curve, keeps its own pitch.
TEST_F(StaffSymbolsTest, ATieOverTheBarLineCarriesTheSignToTheTiedHead)
{
    struct Case
    {
        const char* name;
        int sign;    // the first head's sign (1 sharp, 2 flat)
        int ownSign; // the second head's sign (0 none, 3 natural)
        bool curve;  // a curve at the heads' row joins them
        int shift;   // the second head's key against the plain step
    };
    const Case cases[] = {
        {"sharp tied over", 1, 0, true, 1},
        {"flat tied over", 2, 0, true, -1},
        {"no curve", 1, 0, false, 0},
        {"a natural of its own", 2, 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg first = semkit::Chord(60, false, 3, {0});
        first.payload.chord.notes[0].nAccid = c.sign;
        SEMMsg second = semkit::Chord(250, false, 3, {0});
        second.payload.chord.notes[0].nAccid = c.ownSign;
        OneSystem(tree, {100}, {{first, semkit::Barline(200)}, {second, semkit::Barline(400)}});
        tree.Finish();
        SEMSlur slur = Curve({12, 66}, {12, 244}, 5);
        if (c.curve)
            GiveCurve(tree, &slur);
        MakeBuilder()->Load(tree.Data(), &widths, &heights);

        const QList<CScBaseNote*> a = Notes(Bar(0, 0));
        const QList<CScBaseNote*> b = Notes(Bar(0, 1));
        ASSERT_EQ(a.size(), 1);
        ASSERT_EQ(b.size(), 1);
        auto* headA = qobject_cast<CScNoteHead*>(a[0]->GetFirstSubObject());
        auto* headB = qobject_cast<CScNoteHead*>(b[0]->GetFirstSubObject());
        ASSERT_NE(headA, nullptr);
        ASSERT_NE(headB, nullptr);
        // The same step read alone, in a bar of its own with no sign, is the plain key.
        const int nPlain = headA->GetMIDIKey() - (c.sign == 1 ? 1 : -1);
        EXPECT_EQ(headB->GetMIDIKey(), nPlain + c.shift);
        CScTie* tie = headA->GetTieStartingHere();
        if (c.curve && c.ownSign == 0) {
            ASSERT_NE(tie, nullptr);
            EXPECT_EQ(tie->GetEndNoteHead(), headB);
        } else {
            EXPECT_TRUE(tie == nullptr || tie->GetEndNoteHead() != headB);
        }
    }
}

// A tie joins heads of one pitch, so a head tied on from a head that took a sign over the bar line sounds
// that sign's pitch too, though it stands in the bar after the sign and shows none of its own; whichever
// of the two curves the page lists first.
TEST_F(StaffSymbolsTest, AHeadTiedOnFromATiedOverHeadKeepsTheCarriedSign)
{
    for (const bool overTheBarLineFirst : {true, false}) {
        SCOPED_TRACE(overTheBarLineFirst ? "tie over the bar line listed first"
                                         : "tie in the bar listed first");
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg signed_ = semkit::Chord(60, false, 3, {0});
        signed_.payload.chord.notes[0].nAccid = 2;
        OneSystem(
            tree, {100},
            {{signed_, semkit::Barline(200)},
             {semkit::Chord(250, false, 3, {0}), semkit::Chord(320, false, 3, {0}), semkit::Barline(400)}});
        tree.Finish();
        SEMSlur overBarLine = Curve({12, 66}, {12, 244}, 5);
        SEMSlur inBar = Curve({12, 256}, {12, 314}, 5);
        SEMSlur curves[2] = {overTheBarLineFirst ? overBarLine : inBar,
                             overTheBarLineFirst ? inBar : overBarLine};
        SEMSystem& record = tree.Data()->pPages->pSystems[0];
        record.pSlurs = curves;
        record.nSlurCount = 2;
        record.nSlurArraySize = 2;
        MakeBuilder()->Load(tree.Data(), &widths, &heights);

        const QList<CScBaseNote*> a = Notes(Bar(0, 0));
        const QList<CScBaseNote*> b = Notes(Bar(0, 1));
        ASSERT_EQ(a.size(), 1);
        ASSERT_EQ(b.size(), 2);
        auto* flat = qobject_cast<CScNoteHead*>(a[0]->GetFirstSubObject());
        auto* tiedOver = qobject_cast<CScNoteHead*>(b[0]->GetFirstSubObject());
        auto* tiedOn = qobject_cast<CScNoteHead*>(b[1]->GetFirstSubObject());
        ASSERT_TRUE(flat && tiedOver && tiedOn);
        ASSERT_NE(tiedOver->GetTieStartingHere(), nullptr);
        EXPECT_EQ(tiedOver->GetTieStartingHere()->GetEndNoteHead(), tiedOn);
        EXPECT_EQ(tiedOver->GetMIDIKey(), flat->GetMIDIKey());
        EXPECT_EQ(tiedOn->GetMIDIKey(), flat->GetMIDIKey());
    }
}

// Between two close staves a curve just over the lower staff's top-line heads belongs to them, though it
// stands nearer the upper staff's bottom line: the heads the curve's ends are weighed against are the
// heads themselves, not their chords' bottom-line origins.
TEST_F(StaffSymbolsTest, ACurveEndTakesTheHeadItStandsBeside)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100, 140},
              {{semkit::Chord(60, false, 3, {-4}), semkit::Barline(200)},
               {semkit::Chord(250, false, 3, {-4}), semkit::Barline(400)}});
    tree.Finish();
    SEMSlur slur = Curve({36, 66}, {36, 244}, -5); // bulging up, away from the heads
    GiveCurve(tree, &slur);
    MakeBuilder()->Load(tree.Data(), &widths, &heights);

    for (int staff : {0, 1}) {
        const QList<CScBaseNote*> first = Notes(Bar(staff, 0));
        const QList<CScBaseNote*> second = Notes(Bar(staff, 1));
        ASSERT_EQ(first.size(), 1) << staff;
        ASSERT_EQ(second.size(), 1) << staff;
        auto* head = qobject_cast<CScNoteHead*>(first[0]->GetFirstSubObject());
        ASSERT_NE(head, nullptr) << staff;
        CScTie* tie = head->GetTieStartingHere();
        if (staff == 0) {
            EXPECT_EQ(tie, nullptr);
        } else {
            ASSERT_NE(tie, nullptr);
            EXPECT_EQ(tie->GetEndNoteHead()->GetSuperStem(), second[0]);
        }
    }
}

TEST_F(StaffSymbolsTest, ATieBrokenBySystemBreakJoinsTheLastChordToTheNextSystemsFirst)
{
    // Either half of the broken curve alone makes the tie: the half running out to the first system's
    // end, or the half coming in before the second system's first head. The half coming in never ties
    // that head onward to the same key after it, also where it runs on over the head's left edge.
    struct Case
    {
        int system;
        SEMPoint left; // row, column
        SEMPoint right;
    };
    const Case cases[] = {{0, {12, 262}, {12, 395}}, {1, {12, 0}, {12, 50}}, {1, {12, 0}, {12, 63}}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        for (int top : {100, 400}) {
            const int system = tree.AddSystem(top, 40, 400, 64);
            const int staff = tree.AddStaff(system, top, kStaffSize);
            tree.AddBar(system, staff,
                        {semkit::Chord(60, false, 3, {0}), semkit::Chord(250, false, 3, {0}),
                         semkit::Barline(400)});
        }
        tree.Finish();
        SEMSlur slur = Curve(c.left, c.right, 5);
        GiveCurve(tree, &slur, c.system);
        MakeBuilder()->Load(tree.Data(), &widths, &heights);

        const QList<CScBaseNote*> first = Notes(Bar(0, 0));
        const QList<CScBaseNote*> second = Notes(Bar(0, 1));
        ASSERT_EQ(first.size(), 2) << c.system;
        ASSERT_EQ(second.size(), 2) << c.system;
        auto* last = qobject_cast<CScNoteHead*>(first[1]->GetFirstSubObject());
        auto* opening = qobject_cast<CScNoteHead*>(second[0]->GetFirstSubObject());
        ASSERT_NE(last, nullptr);
        ASSERT_NE(opening, nullptr);
        CScTie* tie = last->GetTieStartingHere();
        ASSERT_NE(tie, nullptr) << c.system;
        EXPECT_EQ(tie->GetEndNoteHead(), opening) << c.system;
        EXPECT_EQ(opening->GetTieStartingHere(), nullptr) << c.system;
        EXPECT_EQ(qobject_cast<CScNoteHead*>(first[0]->GetFirstSubObject())->GetTieStartingHere(), nullptr)
            << c.system;
    }
}

TEST_F(StaffSymbolsTest, TremoloRecordsJoinTwoChordsOrMarkOneAndRemovedRecordsMakeNothing)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Chord(60, false, 3, {0}), semkit::Chord(120, false, 3, {0}),
                semkit::Chord(180, false, 3, {0}), semkit::Barline(400)}});
    tree.Finish();
    SEMTremol records[3];
    std::memset(records, 0, sizeof records);
    records[0].nKind = 2; // between the first two chords, one extra stroke
    records[0].ptLeftPos = {12, 60};
    records[0].ptRightPos = {12, 120};
    records[0].nFamilyCount = 1;
    records[1].nKind = 1; // across the third chord's stem, three strokes
    records[1].ptLeftPos = {12, 180};
    records[1].ptRightPos = {12, 180};
    records[1].nFamilyCount = 2;
    records[2].nKind = 1; // merged into another record by the engine
    records[2].ptLeftPos = {12, 60};
    records[2].nFamilyCount = -1;
    SEMSystem& system = tree.Data()->pPages->pSystems[0];
    system.pTremols = records;
    system.nTremolCount = 3;
    system.nTremolArraySize = 3;
    MakeBuilder()->Load(tree.Data(), &widths, &heights);

    const QList<CScBaseNote*> notes = Notes(Bar(0, 0));
    ASSERT_EQ(notes.size(), 3);
    auto* first = qobject_cast<CScStem*>(notes[0]);
    auto* second = qobject_cast<CScStem*>(notes[1]);
    auto* third = qobject_cast<CScStem*>(notes[2]);
    ASSERT_TRUE(first && second && third);
    CScTremolo* tremolo = first->GetTremolo();
    ASSERT_NE(tremolo, nullptr);
    EXPECT_EQ(second->GetTremolo(), tremolo);
    EXPECT_EQ(tremolo->GetStartStem(), first);
    EXPECT_EQ(tremolo->GetLastStem(), second);
    // The joined chords play half their printed value; the marked one keeps its own.
    EXPECT_EQ(first->GetNoteType(), third->GetNoteType() + 1);
    EXPECT_EQ(second->GetNoteType(), third->GetNoteType() + 1);
    EXPECT_EQ(third->GetTremolo(), nullptr);
    QList<short> kinds;
    for (CScBaseNote* note : notes) {
        for (CScObject* sub = note->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* mark = qobject_cast<CScNoteMarkMsg*>(sub))
                kinds.append(note == third ? mark->GetKind() : -1);
        }
    }
    EXPECT_EQ(kinds, QList<short>{22});
}

TEST_F(StaffSymbolsTest, StaffTextsBecomeStyledWordsOrChordSymbols)
{
    struct Case
    {
        const char* text;
        bool recognizeChords;
        int texts;
        int chords;
        int style;
    };
    const Case cases[] = {
        {"Allegro.", true, 1, 0, 1}, {"tranquillo.", true, 1, 0, 2}, {"cresc.", false, 1, 0, 3},
        {"Allegro", true, 0, 0, 0},  {"allegro.", true, 0, 0, 0},    {"Am7", true, 0, 1, 0},
        {"Am7", false, 0, 0, 0},     {"G(A)", true, 0, 1, 0},
        // Letters the engine could not place, written in front of the next text, name no chord.
        {"0IinA", true, 0, 0, 0},
    };
    kit::PrivateSettingsStore store;
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        TwoBars(tree);
        tree.Finish();
        SEMText text = StaffText(c.text, 240);
        Staff0(tree).pTexts = &text;
        Staff0(tree).nTextCount = 1;
        QSettings().setValue(QStringLiteral("PreferenceRecognizeChords"), c.recognizeChords ? 1 : 0);
        MakeBuilder()->Load(tree.Data(), &widths, &heights);
        const QList<CScTextMsg*> texts = Objects<CScTextMsg>(Bar(0, 1));
        const QList<CScChordSymbolMsg*> chords = Objects<CScChordSymbolMsg>(Bar(0, 1));
        ASSERT_EQ(texts.size(), c.texts) << c.text;
        ASSERT_EQ(chords.size(), c.chords) << c.text;
        if (c.texts) {
            EXPECT_EQ(texts[0]->GetText(), CMString(QString::fromLatin1(c.text)));
            EXPECT_EQ(texts[0]->GetFontInfo().faceName, CMString("Arial"));
            EXPECT_EQ(texts[0]->GetFontInfo().nSize, 12);
            EXPECT_EQ(texts[0]->GetFontInfo().nStyle, c.style) << c.text;
            EXPECT_GT(texts[0]->GetWidth(), 0);
        }
        if (c.chords) {
            EXPECT_TRUE(chords[0]->GetFlag(CScChordSymbolMsg::kFlag8));
        }
    }
}

TEST_F(StaffSymbolsTest, AMarcatoTheEngineReadAsALetterOverANoteIsTheNotesMark)
{
    // The second bar's quarter stands at column 250, its head on the middle line; a wedge "A" one space wide
    // (columns c0 to c0 + 6), its lower edge four rows over the top line, five rows high.
    struct Case
    {
        const char* text;
        int c0;
        bool engineMarcato; // the engine found the wedge as the chord's mark too
        int marcatos;
        int chords;
    };
    const Case cases[] = {
        {"A", 247, false, 1, 0},
        {"A", 247, true, 1, 0},
        // Over no note: the chord name it reads.
        {"A", 320, false, 0, 1},
        {"Am", 247, false, 0, 1},
    };
    kit::PrivateSettingsStore store;
    QSettings().setValue(QStringLiteral("PreferenceRecognizeChords"), 1);
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        SEMMsg note = semkit::Chord(250, false, 3, {0});
        note.payload.chord.bMarcato = c.engineMarcato ? 1 : 0;
        OneSystem(tree, {100}, {{semkit::Chord(60, false, 3, {0}), semkit::Barline(200)}, {note, semkit::Barline(400)}});
        tree.Finish();
        SEMText text = StaffText(c.text, c.c0);
        text.nC1 = c.c0 + 6;
        text.nAbot = -4;
        text.nHeight = 5;
        Staff0(tree).pTexts = &text;
        Staff0(tree).nTextCount = 1;
        MakeBuilder()->Load(tree.Data(), &widths, &heights);
        const std::string label = std::string(c.text) + " " + std::to_string(c.c0);
        const QList<CScBaseNote*> notes = Notes(Bar(0, 1));
        ASSERT_EQ(notes.size(), 1) << label;
        EXPECT_EQ(MarkKinds(notes[0]).count(CScNoteMarkMsg::kMarcato), c.marcatos) << label;
        EXPECT_EQ(Objects<CScChordSymbolMsg>(Bar(0, 1)).size(), c.chords) << label;
    }
}

TEST_F(StaffSymbolsTest, ChordNamesKeepTheirPartsAndAnEmptySuffixReadsMajor)
{
    semkit::SemTree tree = DefaultTree();
    TwoBars(tree);
    tree.Finish();
    SEMText texts[] = {StaffText("F#m7/C#", 240), StaffText("Bb", 300)};
    Staff0(tree).pTexts = texts;
    Staff0(tree).nTextCount = 2;
    MakeBuilder()->Load(tree.Data(), &widths, &heights);
    const QList<CScChordSymbolMsg*> chords = Objects<CScChordSymbolMsg>(Bar(0, 1));
    ASSERT_EQ(chords.size(), 2);
    EXPECT_EQ(chords[0]->GetRootKeyChar(), 'F');
    EXPECT_EQ(chords[0]->GetRootAcci(), 1);
    EXPECT_EQ(chords[0]->GetSuffixString(), CMString("m7"));
    EXPECT_EQ(chords[0]->GetBaseKeyChar(), 'C');
    EXPECT_EQ(chords[0]->GetBaseAcci(), 1);
    EXPECT_EQ(chords[1]->GetRootKeyChar(), 'B');
    EXPECT_EQ(chords[1]->GetRootAcci(), 2);
    EXPECT_EQ(chords[1]->GetSuffixString(), CMString("(major)"));
}

TEST_F(StaffSymbolsTest, WithTextRecognitionOffNoStaffTextMakesAnything)
{
    semkit::SemTree tree = DefaultTree();
    TwoBars(tree);
    tree.Finish();
    SEMText texts[] = {StaffText("Allegro.", 240), StaffText("C7", 300)};
    Staff0(tree).pTexts = texts;
    Staff0(tree).nTextCount = 2;
    MakeBuilder()->SetTextRecognition(false);
    builder->Load(tree.Data(), &widths, &heights);
    EXPECT_TRUE(Objects<CScTextMsg>(Bar(0, 1)).isEmpty());
    EXPECT_TRUE(Objects<CScChordSymbolMsg>(Bar(0, 1)).isEmpty());
}

TEST_F(StaffSymbolsTest, ExpressionWordsAreFoundByteForByteInListOrder)
{
    EXPECT_EQ(CLoadSem::FindExpressionWord("a tempo."), 0);
    EXPECT_EQ(CLoadSem::FindExpressionWord("Allegro."), 12);
    EXPECT_EQ(CLoadSem::FindExpressionWord("decrescendo"), 53);
    EXPECT_EQ(CLoadSem::FindExpressionWord("Allegro"), -1);
    EXPECT_EQ(CLoadSem::FindExpressionWord(""), -1);
    EXPECT_EQ(CLoadSem::FindExpressionWord(nullptr), -1);
}

TEST_F(StaffSymbolsTest, APickUpBarIsAnUpbeatInTheMeterOfTheBarsAfterIt)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Time(4, 4, false), semkit::Chord(80, false, 3, {0}), semkit::Barline(200)},
               {semkit::Chord(220, false, 1, {0}), semkit::Barline(400)}});
    Build(tree);
    CScBar* first = Bar(0, 0);
    ASSERT_NE(first, nullptr);
    // An upbeat: it holds a quarter, but counts in the printed 4/4 of the bars after it.
    EXPECT_TRUE(first->GetSuperGuideBar()->IsUpbeatBar());
    const CMFraction time = first->GetSuperGuideBar()->GetBarTime();
    EXPECT_EQ(time.GetNumerator(), 4);
    EXPECT_EQ(time.GetDenominator(), 4);
    auto* sign = qobject_cast<CScTimeSignMsg*>(first->GetTimeSign());
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->GetTimeUp(), 4);
    EXPECT_EQ(sign->GetTimeDn(), 4);
    EXPECT_EQ(first->GetImplicitBarType(), 1);
    EXPECT_FALSE(Bar(0, 1)->GetSuperGuideBar()->IsUpbeatBar());
    // The full second bar keeps its time.
    EXPECT_EQ(Bar(0, 1)->GetSuperGuideBar()->GetBarTime().GetNumerator(), 4);
    EXPECT_EQ(Bar(0, 1)->GetImplicitBarType(), 0);
}

TEST_F(StaffSymbolsTest, AnUpbeatsStaffWithAMisreadSignatureTakesTheMeterOfTheOthers)
{
    // Three staves open with a quarter before a full 4/4 bar; the last staff's signature was read as 3/4.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 184);
    for (int k = 0; k < 3; ++k) {
        const int staff = tree.AddStaff(system, 100 + 60 * k, kStaffSize);
        tree.AddBar(
            system, staff,
            {semkit::Time(k == 2 ? 3 : 4, 4, false), semkit::Chord(80, false, 3, {0}), semkit::Barline(200)});
        tree.AddBar(system, staff, {semkit::Chord(220, false, 1, {0}), semkit::Barline(400)});
    }
    Build(tree);
    ASSERT_EQ(score->GetStaffCount(), 3);
    EXPECT_TRUE(Bar(0, 0)->GetSuperGuideBar()->IsUpbeatBar());
    for (int k = 0; k < 3; ++k) {
        auto* sign = qobject_cast<CScTimeSignMsg*>(Bar(k, 0)->GetTimeSign());
        ASSERT_NE(sign, nullptr) << k;
        EXPECT_EQ(sign->GetTimeUp(), 4) << k;
        EXPECT_EQ(sign->GetTimeDn(), 4) << k;
        // The quarter lasts a quarter, not stretched from a bar of 3/4 to one of 4/4.
        const QList<CScBaseNote*> notes = Notes(Bar(k, 0));
        ASSERT_EQ(notes.size(), 1) << k;
        EXPECT_NEAR(notes[0]->GetDurationExact(true), score->GetWholeNoteTicks() / 4.0, 1e-6) << k;
    }
}

TEST_F(StaffSymbolsTest, AShortBarsTimeIsReducedOrRefusedWhenItDoesNotFitItsSignature)
{
    struct Case
    {
        int filled;
        int whole;
        bool fits;
        int up;
        int down;
    };
    const Case cases[] = {
        {480, 1920, true, 1, 4},  // a quarter
        {1440, 1920, true, 3, 4}, // three quarters
        {119, 480, false, 0, 0},  // would be kept as 119/224
        {1, 1920, false, 0, 0},   // a denominator of 1920
        {0, 1920, false, 0, 0},   // nothing filled
    };
    for (const Case& c : cases) {
        CMFraction time(7, 7);
        EXPECT_EQ(CLoadSem::ShortBarTime(c.filled, c.whole, &time), c.fits) << c.filled << "/" << c.whole;
        if (c.fits) {
            EXPECT_EQ(time.GetNumerator(), c.up);
            EXPECT_EQ(time.GetDenominator(), c.down);
        }
    }
}

TEST_F(StaffSymbolsTest, AFullFirstBarIsLeftAlone)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Time(4, 4, false), semkit::Chord(80, false, 1, {0}), semkit::Barline(200)}});
    Build(tree);
    EXPECT_EQ(Bar(0, 0)->GetSuperGuideBar()->GetBarTime().GetNumerator(), 4);
    EXPECT_EQ(Bar(0, 0)->GetImplicitBarType(), 0);
}

TEST_F(StaffSymbolsTest, BreveRestsGoALoneWholeRestStays)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Rest(80, 5, 0), semkit::Chord(120, false, 3, {0}), semkit::Barline(200)},
               {semkit::Rest(250, 6, -2), semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> first = Notes(Bar(0, 0));
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0]->IsKindOf(ScKind::kStem));
    // The score shows no rest of its own in an empty bar, so the recognised whole rest is kept.
    const QList<CScBaseNote*> second = Notes(Bar(0, 1));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0]->GetNoteType(), 1);
}

} // namespace

namespace {

class TextBlocksTest : public BuilderTest
{
protected:
    // One staff at row 100 with one bar; the boxes are read as the staff's recognised texts.
    QList<CScTextMsg*> Build(std::vector<SEMRecognizedText> boxes, CTextEditView* view = nullptr)
    {
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {{semkit::Barline(400)}});
        tree.Finish();
        SEMStaff& staff = tree.Data()->pPages->pSystems[0].pStaves[0];
        m_boxes = std::move(boxes);
        staff.pRecognizedTexts = m_boxes.data();
        staff.nRecognizedTextCount = static_cast<int>(m_boxes.size());
        MakeBuilder();
        if (view)
            builder->SetTextView(view);
        builder->Load(tree.Data(), &widths, &heights);
        QList<CScTextMsg*> texts;
        for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub))
                texts.append(text);
        }
        return texts;
    }
    static SEMRecognizedText Box(int height, const char* text)
    {
        return SEMRecognizedText{60, 50, 120, 50 + height, const_cast<char*>(text)};
    }
    std::vector<SEMRecognizedText> m_boxes;
};

TEST_F(TextBlocksTest, TheSizeFollowsTheBoxHeightAndTheShapesOfTheCharacters)
{
    struct Case
    {
        int height;
        const char* text;
        int size;
        int yShift; // against the plain box position
    };
    // On this page an engine length l is 4 l model units; the estimated size is 4 l / 4.6.
    const Case cases[] = {{19, "arco", 20, -14}, {20, "arco", 21, -34}, {2, "...", 8, 0},
                          {26, "Bgy", 20, 0},    {38, "Bgy", 29, 0},    {26, "Bar", 22, 0}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        const QList<CScTextMsg*> texts = Build({Box(c.height, c.text)});
        ASSERT_EQ(texts.size(), 1) << c.text;
        EXPECT_EQ(texts[0]->GetFont().pointSize(), c.size) << c.text << " " << c.height;
        EXPECT_EQ(texts[0]->GetPosY(), builder->GetStemEndY(50) - 20 + c.yShift) << c.text;
        EXPECT_EQ(texts[0]->GetKind(), 0);
        // The block holds the text in the estimated size, one node per character and the end marker.
        CTextEditView block;
        ASSERT_TRUE(block.LoadRichText(texts[0]->GetBuffer())) << c.text;
        EXPECT_EQ(block.GetText(), CMString(QString::fromLatin1(c.text) + QChar(26))) << c.text;
        EXPECT_EQ(block.GetStyleAt(0)->GetFontSize(), c.size) << c.text;
        EXPECT_EQ(block.GetStyleAt(0)->GetHSpace(), 1) << c.text;
    }
    score = std::make_unique<CScScore>();
    const QList<CScTextMsg*> empty = Build({Box(20, "")});
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0]->GetWidth(), 40);
}

TEST_F(TextBlocksTest, TheTextViewIsLeftEmptyOnEveryWayOut)
{
    // A view left with a stale text and no paragraphs cannot lay the staff's texts out; it is emptied all
    // the same, and the next page's texts lay out in it again.
    CTextEditView view;
    for (QChar c : QStringLiteral("stale"))
        view.InsertCharAt(view.GetUnitCount(), c);
    EXPECT_TRUE(Build({Box(20, "dolce"), Box(20, "arco")}, &view).isEmpty());
    EXPECT_EQ(view.GetText(), CMString(QString(QChar(26))));
    EXPECT_EQ(view.GetParagCount(), 1);
    score = std::make_unique<CScScore>();
    EXPECT_EQ(Build({Box(20, "dolce")}, &view).size(), 1);
    EXPECT_EQ(view.GetText(), CMString(QString(QChar(26))));
    EXPECT_EQ(view.GetParagCount(), 1);
}

TEST_F(TextBlocksTest, TextShapeClasses)
{
    EXPECT_EQ(CLoadSem::ClassifyTextShape(QStringLiteral("arco")), 1);
    EXPECT_EQ(CLoadSem::ClassifyTextShape(QStringLiteral("...")), 2);
    EXPECT_EQ(CLoadSem::ClassifyTextShape(QStringLiteral("'-'")), 2);
    EXPECT_EQ(CLoadSem::ClassifyTextShape(QStringLiteral("dolce")), 0);
    EXPECT_EQ(CLoadSem::ClassifyTextShape(QString()), 0);
    EXPECT_EQ(CLoadSem::ShrinkSizeForDescenders(22, QStringLiteral("gy")), 20);
    EXPECT_EQ(CLoadSem::ShrinkSizeForDescenders(33, QStringLiteral("y")), 29);
    EXPECT_EQ(CLoadSem::ShrinkSizeForDescenders(33, QStringLiteral("Bar")), 33);
}

} // namespace

namespace {

class GraceAndArpeggioTest : public BuilderTest
{
protected:
    QList<CScSlur*> Slurs()
    {
        QList<CScSlur*> slurs;
        CScMultiNodeList* list = score->GetPartList()->GetPartAt(0)->GetMultiNodeList();
        for (CScObject* sub = list->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* slur = qobject_cast<CScSlur*>(sub))
                slurs.append(slur);
        }
        return slurs;
    }
};

TEST_F(GraceAndArpeggioTest, AGraceChordIsSlurredToTheChordAfterItUnlessARestOpensTheBar)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100},
              {{semkit::Chord(60, false, 4, {0}, 2), semkit::Chord(90, false, 3, {0}), semkit::Barline(200)},
               {semkit::Rest(220, 7, 0), semkit::Chord(260, false, 4, {0}, 2),
                semkit::Chord(290, false, 3, {0}), semkit::Barline(400)}});
    Build(tree);
    const QList<CScBaseNote*> first = Notes(Bar(0, 0));
    ASSERT_EQ(first.size(), 2);
    ASSERT_TRUE(first[0]->IsGrace());
    const QList<CScSlur*> slurs = Slurs();
    ASSERT_EQ(slurs.size(), 1);
    EXPECT_EQ(slurs[0]->GetStartStem(), first[0]);
    EXPECT_EQ(slurs[0]->GetEndStem(), first[1]);
    // The chords know their slur, and its curve runs from the grace chord to the chord after it.
    auto* grace = qobject_cast<CScStem*>(first[0]);
    auto* main = qobject_cast<CScStem*>(first[1]);
    ASSERT_TRUE(grace && main);
    EXPECT_EQ(grace->GetSlurCount(), 1);
    EXPECT_EQ(main->GetSlurCount(), 1);
    EXPECT_LT(slurs[0]->GetStartPoint().x(), slurs[0]->GetEndPoint().x());
}

TEST_F(GraceAndArpeggioTest, ArpeggioCandidatesInsideTheirBarBecomeArpeggioLines)
{
    SemPageServices services;
    // Inside the first bar; at the system's left edge (no room before it); far right of the system.
    services.arpeggioCandidates = {{100, 96, 40}, {40, 96, 40}, {600, 96, 40}};
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100}, {{semkit::Chord(80, false, 3, {0}), semkit::Barline(400)}});
    Build(tree, &services);
    QList<CScArpeggioMsg*> lines;
    for (CScObject* sub = Bar(0, 0)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* line = qobject_cast<CScArpeggioMsg*>(sub))
            lines.append(line);
    }
    ASSERT_EQ(lines.size(), 1);
    QPoint relative;
    builder->FindBarAtPixel(QPoint(100, 96), &relative, false);
    EXPECT_EQ(lines[0]->GetPosX(), relative.x());
    EXPECT_EQ(lines[0]->GetWidth(), 0);
    // Heights scale by the engine page's width over the image's (a quarter on this page).
    const SEMPage* page = tree.Page();
    EXPECT_EQ(lines[0]->GetHeight(),
              builder->PixelToModel(40 * (page->nWidth * 100 / page->nOrigWidth) / 100));
}

} // namespace
