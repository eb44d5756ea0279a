#include "NotesFixture.h"

#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTuplet.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"

namespace {

// Objects that remember the rubber bands they were asked about.
template <class Base> class BandSpy : public Base
{
public:
    explicit BandSpy(CScObject* super) : Base(super) {}
    void IntersectsRect(CMRect rect) override { bands.append(rect); }
    QVector<CMRect> bands;
};

class NoteRubberBandTest : public NotesTest
{
protected:
    BandSpy<CScTuplet>* Tuplet(CScBaseNote* first, CScBaseNote* last)
    {
        CScMultiNodeList* list = first->GetPart()->GetMultiNodeList();
        auto* tuplet = new BandSpy<CScTuplet>(list);
        list->AddSubObject(tuplet);
        tuplet->SetFirstNote(first);
        tuplet->SetLastNote(last);
        first->AddTuplet(tuplet);
        last->AddTuplet(tuplet);
        return tuplet;
    }
};

TEST_F(NoteRubberBandTest, TheBandReachesChildrenAndTheTupletsANoteBeginsInTheCurrentVoiceOnly)
{
    CScStem* first = AddChord(Bar(0), 0, 4, {37});
    CScStem* last = AddChord(Bar(0), 160, 4, {37});
    BandSpy<CScTuplet>* tuplet = Tuplet(first, last);
    auto* child = new BandSpy<CScObject>(first);
    child->SetPosX(7);
    first->AddSubObject(child);

    const CMRect band(-100, -100, 100, 100);
    first->IntersectsRect(band);
    ASSERT_EQ(child->bands.size(), 1);
    EXPECT_EQ(child->bands[0].left(), band.left() - 7);
    ASSERT_EQ(tuplet->bands.size(), 1);
    EXPECT_EQ(tuplet->bands[0].left(), band.left() + first->GetAbsolutePos().x());
    EXPECT_EQ(tuplet->bands[0].top(), band.top() + first->GetAbsolutePos().y());

    // The tuplet's last note does not hand the band on; a note outside the current voice takes nothing.
    last->IntersectsRect(band);
    EXPECT_EQ(tuplet->bands.size(), 1);
    score.GetHeadVoice()->SetCurrentVoice(2);
    first->IntersectsRect(band);
    EXPECT_EQ(child->bands.size(), 1);
    EXPECT_EQ(tuplet->bands.size(), 1);
    score.GetHeadVoice()->SetCurrentVoice(0);
}

// A head joins the band's selection when its box lies inside, and hands the band on to the tie it starts, in
// the frame of the notes the tie joins; the head a tie ends at leaves it alone.
TEST_F(NoteRubberBandTest, AHeadTakesTheBandItselfAndHandsItToTheTieItStarts)
{
    CScNoteHead* from = AddChord(Bar(0), 0, 3, {30})->GetFirstNoteHead();
    CScNoteHead* to = AddChord(Bar(0), 480, 3, {30})->GetFirstNoteHead();
    CScMultiNodeList* list = from->GetSuperStem()->GetPart()->GetMultiNodeList();
    auto* tie = new BandSpy<CScTie>(list);
    list->AddSubObject(tie);
    ASSERT_TRUE(tie->Connect(from, to, false));

    CMRect band = from->GetBoundRect();
    band.InflateRect(2, 2);
    CMRect narrow = band;
    narrow.DeflateRect(4, 4);
    from->IntersectsRect(narrow);
    EXPECT_FALSE(score.GetSelect()->IsObjectSelected(from));
    from->IntersectsRect(band);
    EXPECT_TRUE(score.GetSelect()->IsObjectSelected(from));
    ASSERT_EQ(tie->bands.size(), 2);
    EXPECT_EQ(tie->bands[1].topLeft(), band.topLeft() + from->GetAbsolutePos());

    to->IntersectsRect(band);
    EXPECT_EQ(tie->bands.size(), 2);
}

} // namespace
