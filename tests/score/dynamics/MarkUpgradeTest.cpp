/*
 * Feeds the raw bytes of a mark to ReadObject under a chosen stream version and checks what the
 * reader makes of them. Where a version changed how a mark is placed, the same bytes are read just
 * before and just at the boundary, so the version is the sole difference between the two marks.
 * The last two tests read no stream: they set kinds and attributes on a new mark and check the
 * effect, velocity and offsets that follow.
 */
#include "../barattributes/SignatureDrawing.h"
#include "../selection/SelectionFixture.h"

#include "kit/Bytes.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/effects/CScFermataEffect.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/effects/CScRongumEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/settings/CScScoreHeadPlay.h"

namespace {

// Marks read into bars and chords of a score, as a file of an older version brings them.
class MarkUpgradeTest : public SelectionTest
{
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        PrepareMusicDrawing();
    }

    // Hands the object to its parent even when the read fails: a fatal assertion cannot stand in a
    // function that returns a value, so a failed read is recorded and the test goes on with a
    // valid pointer.
    template <class T, class P> T* ReadInto(P* parent, const QByteArray& body, unsigned short version)
    {
        auto* object = new T(parent);
        CScStreamContext context;
        context.nVersion = version;
        kit::ReadDevice in(body);
        EXPECT_TRUE(object->ReadObject(in.get(), body.size(), &context));
        parent->AddSubObject(object);
        return object;
    }
};

TEST_F(MarkUpgradeTest, ADynamicOfVersion771MovesRightByHalfItsDrawnWidth)
{
    // Kind 3 ("p") at x offset 10 from its time slice.
    const QByteArray body = kit::FromHex("32 03 00 09 0a 00");
    // Tag 32 carries the kind and tag 09 the offset, each value in 16 bits with the low byte
    // first, so 0a 00 is 10.
    auto* before = ReadInto<CScDynamicMsg>(Bar(0, 1), body, 771);
    auto* after = ReadInto<CScDynamicMsg>(Bar(0, 1), body, 772);
    EXPECT_EQ(after->GetTimeSliceOffsetX(), 10);
    const int ls = before->GetLineSpace();
    const int width = before->GetTextWidth();
    // A text without width would shift by 0, and the next check would then pass for a mark that
    // never moved.
    ASSERT_GT(width, 0);
    EXPECT_EQ(before->GetTimeSliceOffsetX(), 10 + width * ls * 2 / 100);
    // Half the width the letters are drawn with: the drawn box less its margin of 4 units on each side.
    const CMRect drawn = before->GetBoundRect();
    EXPECT_NEAR(before->GetTimeSliceOffsetX() - 10, (drawn.Width() - 9) / 2, 2);
}

TEST_F(MarkUpgradeTest, AReprizeSignOfVersion784MovesRightByHalfItsGlyph)
{
    // The kind as one byte, as streams of that time wrote it.
    const QByteArray body = kit::FromHex("32 00");
    auto* before = ReadInto<CScMeasReprizeMsg>(Bar(0, 2), body, 784);
    auto* after = ReadInto<CScMeasReprizeMsg>(Bar(0, 2), body, 785);
    EXPECT_EQ(after->GetTimeSliceOffsetX(), 0);
    const int half = before->GetGlyphRect().Width() >> 1;
    // Rules out an empty or tiny glyph box, for which the shift checked next would prove nothing.
    EXPECT_GT(half, 20);
    EXPECT_EQ(before->GetTimeSliceOffsetX(), half);
}

TEST_F(MarkUpgradeTest, OldStopsHarmonicsAndMordentsTakeTheEffectTheirKindGives)
{
    CScStem* chord = AddChord(Bar(0, 1), 0, {4});
    struct Row
    {
        // Each version belongs to its row: kind 44 gets its trill at 1025 and none at 1026, so the
        // conversion stops at that boundary.
        short kind;
        unsigned short version;
        int trillKind; // -1: no trill effect; -2: no effect at all
    } rows[] = {
        {44, 1025, 1}, {45, 1025, 2}, {46, 1025, 3}, {24, 1025, -2}, {26, 1025, -2}, {44, 1026, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " version " << row.version);
        // The length is given because the body is binary; the appended zero is the high byte of
        // the 16-bit kind, so kind 44 becomes 32 2c 00.
        QByteArray body("\x32", 1);
        body.append(static_cast<char>(row.kind)).append('\0');
        auto* mark = ReadInto<CScNoteMarkMsg>(chord, body, row.version);
        // The cast gives null both for a missing effect and for one of another class, which is why
        // the other branch asks GetEffect itself.
        auto* trill = dynamic_cast<CScNoteTrillEffect*>(mark->GetEffect());
        if (row.trillKind >= 0) {
            ASSERT_NE(trill, nullptr);
            EXPECT_EQ(trill->GetTransKind(), row.trillKind);
        } else {
            EXPECT_EQ(mark->GetEffect(), nullptr);
        }
    }
}

TEST_F(MarkUpgradeTest, ANaturalHarmonicOfVersion1023MovesLeftByASixthOfItsFigure)
{
    const QByteArray body = kit::FromHex("32 1a 00 09 3c 00");
    auto* before = ReadInto<CScNoteMarkMsg>(Bar(0, 1), body, 1023);
    auto* after = ReadInto<CScNoteMarkMsg>(Bar(0, 1), body, 1024);
    EXPECT_EQ(after->GetTimeSliceOffsetX(), 60);
    CMRect box = before->GetGlyphRect();
    // The bytes 1a 00 and 3c 00 are kind 26 and offset 60. The sixth is a whole-number division,
    // so a box 32 units wide would move the mark by 5, to 55.
    EXPECT_EQ(before->GetTimeSliceOffsetX(), 60 - (box.right() - box.left()) / 6);
    // A box narrower than 6 units would give a shift of 0 and satisfy the line above; this one
    // demands a real move.
    EXPECT_LT(before->GetTimeSliceOffsetX(), 60);
}

TEST_F(MarkUpgradeTest, AKindGivesItsEffectWithTheScoresArticulationValues)
{
    CScStem* chord = AddChord(Bar(0, 1), 0, {4});
    auto* mark = new CScNoteMarkMsg(chord);
    chord->AddSubObject(mark);
    mark->SetKind(31);
    auto* staccato = dynamic_cast<CScNoteAttrEffect*>(mark->GetEffect());
    ASSERT_NE(staccato, nullptr);
    EXPECT_EQ(staccato->GetDynamicScale(), 100);
    EXPECT_EQ(staccato->GetDurationScale(), 40);

    // The same kind again keeps the effect it has, whatever the score's values are now.
    CScBaseEffect* held = mark->GetEffect();
    // The pointer is compared, not the values: a kind set again must leave the very same effect
    // object in place.
    score.GetHeadPlay()->SetArticValue(3, 55);
    mark->SetKind(31);
    EXPECT_EQ(mark->GetEffect(), held);

    // Going through kind 18 makes the later 19 a real change of kind. The score's value has to be
    // stored before that change, since the effect takes it when the kind brings it in.
    mark->SetKind(18);
    score.GetHeadPlay()->SetArticValue(5, 150);
    mark->SetKind(19);
    auto* fermata = dynamic_cast<CScFermataEffect*>(mark->GetEffect());
    ASSERT_NE(fermata, nullptr);
    EXPECT_EQ(fermata->GetTempoScale(), 150) << "the score's fermata value, not the table's 200";

    mark->SetKind(62);
    auto* figure = dynamic_cast<CScNoteRongumEffect*>(mark->GetEffect());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetEffectKind(), 7);
    mark->SetKind(67);
    auto* wave = dynamic_cast<CScRongumEffect*>(mark->GetEffect());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetRongumKind(), 2);
    mark->SetKind(24);
    EXPECT_EQ(mark->GetEffect(), nullptr);
}

TEST_F(MarkUpgradeTest, DynamicAttributesStepTheKindAndScaleTheOffsets)
{
    auto* mark = new CScDynamicMsg(Bar(0, 1));
    Bar(0, 1)->AddSubObject(mark);
    mark->SetDynamicKind(17);
    int none = 0;
    // From 17 the step leads round to 1 and not to 0, because 0 is the free text, which stays
    // outside the cycle. The velocity of the new kind comes with it.
    mark->SetAttribute(MakeActionCode("ChKn"), 0, &none);
    EXPECT_EQ(mark->GetDynamicKind(), 1);
    EXPECT_EQ(mark->GetVelocity(), 23);
    mark->SetDynamicKind(0);
    mark->SetAttribute(MakeActionCode("ChKn"), 0, &none);
    EXPECT_EQ(mark->GetDynamicKind(), 0) << "a free text has no next mark";

    mark->SetTimeSliceOffsetX(40);
    mark->SetStaffStepOffsetY(-10);
    // The two sizes travel in one number, the old one times 1000 plus the new one. An old size of
    // 0 gives no ratio to scale by, so the offsets must stay as they are.
    int fromNothing = 75; // size 0 to 75
    mark->SetAttribute(MakeActionCode("ChSS"), fromNothing, &fromNothing);
    EXPECT_EQ(mark->GetTimeSliceOffsetX(), 40);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), -10);
    // From size 100 to 75: 40 becomes 30, and -10 becomes -7.5, which is cut toward zero to -7.
    int smaller = 100075;
    mark->SetAttribute(MakeActionCode("ChSS"), smaller, &smaller);
    EXPECT_EQ(mark->GetTimeSliceOffsetX(), 30);
    EXPECT_EQ(mark->GetStaffStepOffsetY(), -7);

    int velocity = 90;
    mark->SetAttribute(MakeActionCode("DyVa"), velocity, &velocity);
    EXPECT_EQ(mark->GetVelocity(), 90);
}

} // namespace
