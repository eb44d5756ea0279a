#include "NotesFixture.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"

#include <memory>

namespace {

// A child with a fixed rectangle.
class BoxChild : public CScObject
{
public:
    BoxChild(CScObject* super, CMRect box) : CScObject(super), m_box(box) {}
    CMRect GetBoundRect() override { return m_box; }

private:
    CMRect m_box;
};

class NoteOutlineTest : public NotesTest
{
};

TEST_F(NoteOutlineTest, ARestAddsItsOwnRectangleAndItsVisibleChildrenAtTheirOffsets)
{
    auto* rest = new CScRest(Bar(0));
    rest->SetNoteDuration(3, 0);
    Bar(0)->AddSubObject(rest);
    const CMRect own = rest->GetBoundRect();
    ASSERT_FALSE(own.IsRectEmpty());

    CMRectsBound plain;
    rest->AddToOutline(&plain, CMPoint(1000, 2000), false);
    EXPECT_EQ(plain.GetTop(), own.top() + 2000);
    EXPECT_EQ(plain.GetBottom(), own.bottom() + 2000);

    // A mark far above the rest at offset (0, -300) raises the outline's top; a hidden one does not.
    auto* mark = new BoxChild(rest, CMRect(0, -10, 10, 0));
    mark->SetPosY(-300);
    rest->AddSubObject(mark);
    CMRectsBound withMark;
    rest->AddToOutline(&withMark, CMPoint(1000, 2000), false);
    EXPECT_EQ(withMark.GetTop(), 2000 - 310);
    mark->SetVisible(false);
    CMRectsBound hiddenMark;
    rest->AddToOutline(&hiddenMark, CMPoint(1000, 2000), false);
    EXPECT_EQ(hiddenMark.GetTop(), own.top() + 2000);

    // A hidden rest adds nothing.
    rest->SetVisible(false);
    CMRectsBound hidden;
    rest->AddToOutline(&hidden, CMPoint(0, 0), false);
    EXPECT_TRUE(hidden.IsEmpty());
}

// Curves and texts keep clear of a beam or a tuplet bracket through the outlines of the notes: the note that
// begins the link carries its shape, the others do not add it a second time.
TEST_F(NoteOutlineTest, AChordCarriesTheBeamAndTheTupletItBegins)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {30});
    CScStem* b = AddChord(Bar(0), 240, 4, {30});
    CScStem* c = AddChord(Bar(0), 480, 4, {30});
    CScPart* part = a->GetPart();
    auto* beam = qobject_cast<CScBeam*>(part->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(a, c, true));
    const CMPoint at = a->GetAbsolutePos();
    // A small probe on the beam line halfway between the outer stems, in a's frame.
    const CMPoint stemA(a->GetStemPosX(), a->GetLinePosY());
    const CMPoint stemC = c->GetAbsolutePos() - at + CMPoint(c->GetStemPosX(), c->GetLinePosY());
    ASSERT_GT(stemC.x() - stemA.x(), 4 * LineSpace());
    const CMPoint middle((stemA.x() + stemC.x()) / 2, (stemA.y() + stemC.y()) / 2);
    const CMRect probe(middle.x() - 1, middle.y() - 1, middle.x() + 1, middle.y() + 1);

    const auto outlineOf = [&at](CScStem* chord) {
        auto outline = std::make_unique<CMRectsBound>();
        chord->AddToOutline(outline.get(), chord->GetAbsolutePos() - at, false);
        return outline;
    };
    EXPECT_TRUE(outlineOf(a)->GetOverlap(probe, nullptr, nullptr)) << "the first chord carries the beam";
    EXPECT_FALSE(outlineOf(c)->GetOverlap(probe, nullptr, nullptr));

    // A tuplet bracket far above the chords: its number and bracket raise the top of its first chord only.
    const int topA = outlineOf(a)->GetTop();
    const int topC = outlineOf(c)->GetTop();
    auto* tuplet = qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet));
    tuplet->SetFirstNote(a);
    tuplet->SetLastNote(c);
    for (CScStem* chord : {a, b, c})
        chord->AddTuplet(tuplet);
    tuplet->SetStartOffset(0, -20 * LineSpace());
    tuplet->SetEndOffset(0, -20 * LineSpace());
    EXPECT_LT(outlineOf(a)->GetTop(), -19 * LineSpace());
    EXPECT_LT(outlineOf(a)->GetTop(), topA);
    EXPECT_EQ(outlineOf(c)->GetTop(), topC);

    // A hidden chord adds no links either.
    a->SetVisible(false);
    EXPECT_FALSE(outlineOf(a)->GetOverlap(probe, nullptr, nullptr));
    EXPECT_GT(outlineOf(a)->GetTop(), -19 * LineSpace());
}

// What a system staff collects for placing texts clear of the notes asks each child of the bar through the
// object model's outline collection, not through the note's own type: the chord's accidentals, its marks and
// the beam it begins must all reach it that way.
TEST_F(NoteOutlineTest, TheBarsOutlineCollectionReachesAccidentalsMarksAndBeams)
{
    const auto collect = [this](CScBar* bar) {
        auto outline = std::make_unique<CMRectsBound>();
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            sub->AddToOutline(outline.get(), sub->GetOffsetPoint(), false);
        return outline;
    };

    // A sharp well left of its head widens the outline to the accidental's left edge.
    CScStem* sharp = AddChord(Bar(0), 0, 3, {38});
    CScNoteHead* head = sharp->GetFirstNoteHead();
    head->SetMIDIKey(66);
    head->SetVarietyForcedShow(true);
    head->SetVarietyPosX(static_cast<short>(head->GetPosX() - 3 * LineSpace()));
    const CMRect accidental = head->GetVarietyRect();
    ASSERT_FALSE(accidental.IsRectEmpty());
    const CMPoint headAt = sharp->GetOffsetPoint() + head->GetOffsetPoint();
    const CMPoint inAccidental = headAt + accidental.CenterPoint();
    const CMRect onAccidental(inAccidental.x() - 1, inAccidental.y() - 1, inAccidental.x() + 1,
                              inAccidental.y() + 1);
    EXPECT_TRUE(collect(Bar(0))->GetOverlap(onAccidental, nullptr, nullptr)) << "the head's accidental";

    // A mark of the chord far above the staff raises the top.
    auto* mark = new BoxChild(sharp, CMRect(0, -10, 10, 0));
    mark->SetPosY(-30 * LineSpace());
    sharp->AddSubObject(mark);
    EXPECT_EQ(collect(Bar(0))->GetTop(), sharp->GetOffsetPoint().y() - 30 * LineSpace() - 10) << "the mark";

    // The beam of three eighths in the next bar: a probe on the beam line between the outer stems.
    CScStem* a = AddChord(Bar(1), 0, 4, {30});
    AddChord(Bar(1), 240, 4, {30});
    CScStem* c = AddChord(Bar(1), 480, 4, {30});
    auto* beam = qobject_cast<CScBeam*>(a->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(a, c, true));
    const CMPoint stemA = a->GetOffsetPoint() + CMPoint(a->GetStemPosX(), a->GetLinePosY());
    const CMPoint stemC = c->GetOffsetPoint() + CMPoint(c->GetStemPosX(), c->GetLinePosY());
    ASSERT_GT(stemC.x() - stemA.x(), 4 * LineSpace());
    const CMPoint middle((stemA.x() + stemC.x()) / 2, (stemA.y() + stemC.y()) / 2);
    const CMRect probe(middle.x() - 1, middle.y() - 1, middle.x() + 1, middle.y() + 1);
    EXPECT_TRUE(collect(Bar(1))->GetOverlap(probe, nullptr, nullptr)) << "the beam";
}

} // namespace
