#include "NotesFixture.h"

#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/parts/CScPart.h"

#include <cstring>

namespace {

class ChordAttributeTest : public NotesTest
{
protected:
    CScBeam* Beam(CScBaseNote* from, CScBaseNote* to)
    {
        auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
        EXPECT_TRUE(beam->SetBeamNotes(from, to, true));
        return beam;
    }
    static void Send(CScStem* chord, const char (&code)[5], int value)
    {
        qint32 data = value;
        chord->SetAttribute(MakeActionCode(code), 0, &data);
    }
};

TEST_F(ChordAttributeTest, StemLengthAndTailCodesLeaveBeamedAndLongChordsAlone)
{
    const int s = LineSpace();
    CScStem* eighth = AddChord(Bar(0), 0, 4, {37});
    CScStem* quarter = AddChord(Bar(0), 480, 3, {37});
    CScStem* a = AddChord(Bar(1), 0, 4, {37});
    CScStem* b = AddChord(Bar(1), 240, 4, {37});
    Beam(a, b);

    Send(eighth, "StSL", 9);
    EXPECT_EQ(eighth->GetStemLengthNow(), s * 9 / 2);
    const int beamed = a->GetStemLengthNow();
    Send(a, "StSL", 9);
    EXPECT_EQ(a->GetStemLengthNow(), beamed);

    Send(eighth, "StTH", 1);
    EXPECT_TRUE(eighth->IsTailHidden());
    Send(quarter, "StTH", 1);
    EXPECT_FALSE(quarter->IsTailHidden());
    Send(a, "StTH", 1);
    EXPECT_FALSE(a->IsTailHidden());

    const int before = quarter->GetStemLengthNow();
    Send(quarter, "StSP", 50);
    EXPECT_EQ(quarter->GetStemLengthNow(), before / 2);
}

TEST_F(ChordAttributeTest, AFlipOfSeveralSelectedChordsOfOneBeamFlipsItOnce)
{
    QVector<CScStem*> chords;
    // Four chords: a flip by each of them would bring the beam back where it was.
    for (int i = 0; i < 4; ++i)
        chords.append(AddChord(Bar(0), 240 * i, 4, {37}));
    Beam(chords.first(), chords.last());
    const unsigned char side = chords.first()->GetAutoStemType();
    for (CScStem* chord : chords)
        chord->SetSelected(true);
    for (CScStem* chord : chords)
        chord->SetAttribute(MakeActionCode("BaPl"), 0, nullptr);
    for (CScStem* chord : chords)
        EXPECT_NE(chord->GetAutoStemType(), side);
}

TEST_F(ChordAttributeTest, ScalingTheSlursOfAChordFromSizeZeroChangesNothing)
{
    CScStem* a = AddChord(Bar(0), 0, 3, {37});
    CScStem* b = AddChord(Bar(0), 480, 3, {39});
    auto* slur = qobject_cast<CScSlur*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kSlur));
    ASSERT_TRUE(slur->Connect(a, b));
    slur->SetStartOffset(10, 40);
    slur->SetEndOffset(-10, 60);
    struct Case
    {
        int value;
        CMPoint start;
        CMPoint end;
    };
    const Case cases[] = {{100100, {10, 40}, {-10, 60}}, {100050, {10, 20}, {-10, 30}}, {50, {10, 20}, {-10, 30}}};
    for (const Case& c : cases) {
        Send(a, "ChSS", c.value);
        EXPECT_EQ(slur->GetStartOffset(), c.start) << c.value;
        EXPECT_EQ(slur->GetEndOffset(), c.end) << c.value;
    }
}

} // namespace
