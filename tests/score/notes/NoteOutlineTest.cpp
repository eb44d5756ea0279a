#include "NotesFixture.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScRest.h"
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
    rest->AddToRectsBound(&plain, CMPoint(1000, 2000), false);
    EXPECT_EQ(plain.GetTop(), own.top() + 2000);
    EXPECT_EQ(plain.GetBottom(), own.bottom() + 2000);

    // A mark far above the rest at offset (0, -300) raises the outline's top; a hidden one does not.
    auto* mark = new BoxChild(rest, CMRect(0, -10, 10, 0));
    mark->SetPosY(-300);
    rest->AddSubObject(mark);
    CMRectsBound withMark;
    rest->AddToRectsBound(&withMark, CMPoint(1000, 2000), false);
    EXPECT_EQ(withMark.GetTop(), 2000 - 310);
    mark->SetVisible(false);
    CMRectsBound hiddenMark;
    rest->AddToRectsBound(&hiddenMark, CMPoint(1000, 2000), false);
    EXPECT_EQ(hiddenMark.GetTop(), own.top() + 2000);

    // A hidden rest adds nothing.
    rest->SetVisible(false);
    CMRectsBound hidden;
    rest->AddToRectsBound(&hidden, CMPoint(0, 0), false);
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
        chord->AddToRectsBound(outline.get(), chord->GetAbsolutePos() - at, false);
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

} // namespace
