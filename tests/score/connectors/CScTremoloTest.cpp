#include "../barattributes/SignatureDrawing.h"
#include "../notes/NotesFixture.h"

#include "kit/Bytes.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/CScActionManager.h"
#include "score/effects/CScTremoloEffect.h"
#include "score/parts/CScPart.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/settings/CScScoreHeadVoice.h"

namespace {

// Tremolos between two chords of the upper staff's first bar, placed by their stored x (scan layout) so
// the distance between the stems is the test's to choose. Staff size 24: strokes 12 thick, 6 apart.
class CScTremoloTest : public NotesTest
{
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kScan);
        ASSERT_EQ(LineSpace(), 24);
    }
    CScTremolo* NewTremolo()
    {
        return qobject_cast<CScTremolo*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kTremolo));
    }
    // Two chords of the type at x 0 and x distance, joined by a tremolo of the kind.
    CScTremolo* Pair(unsigned char type, unsigned char kind, int distance = 240)
    {
        const int ticks = score.GetNoteTicks(type, 0);
        CScStem* a = AddChord(Bar(0), 0, type, {41});
        CScStem* b = AddChord(Bar(0), ticks, type, {41});
        a->SetBasePosX(0);
        b->SetBasePosX(distance);
        CScTremolo* tremolo = NewTremolo();
        tremolo->AttachToStems(a, b, kind);
        return tremolo;
    }
};

TEST_F(CScTremoloTest, StrokeSizesFollowTheStaffSizeAndTheKind)
{
    CScTremolo* tremolo = Pair(4, 0);
    EXPECT_EQ(tremolo->GetStrokeThickness(), 12);
    EXPECT_EQ(tremolo->GetStrokeGap(), 6);
    EXPECT_EQ(tremolo->GetStrokeMarginX(), 24);
    const int heights[] = {12, 30, 48, 66};
    for (unsigned char kind = 0; kind < 4; ++kind) {
        tremolo->SetTremoloKind(kind);
        EXPECT_EQ(tremolo->GetTremoloKind(), kind);
        EXPECT_EQ(tremolo->GetTotalHeight(), heights[kind]);
    }
    EXPECT_EQ(NewTremolo()->GetTremoloKind(), 0);
    EXPECT_EQ(NewTremolo()->GetStrokeThickness(), 0) << "no chord, no size";
}

TEST_F(CScTremoloTest, ModesByNoteTypeAndFlags)
{
    CScTremolo* sixteenths = Pair(5, 1);
    EXPECT_TRUE(sixteenths->IsStemEndMode());
    sixteenths->SetDrawStemTail(true);
    EXPECT_FALSE(sixteenths->IsStemEndMode());

    CScTremolo* quarters = Pair(3, 1);
    EXPECT_FALSE(quarters->IsStemEndMode());
    const int change = MakeActionCode("ChKn");
    quarters->SetAttribute(change, 0, nullptr);
    EXPECT_TRUE(quarters->IsLongLineofQuarter());
    EXPECT_TRUE(quarters->IsStemEndMode());
    quarters->SetAttribute(change, 0, nullptr);
    EXPECT_FALSE(quarters->IsLongLineofQuarter());
    unsigned char on = 1;
    quarters->SetAttribute(MakeActionCode("CTTy"), 0, &on);
    EXPECT_TRUE(quarters->IsStemEndMode());
}

TEST_F(CScTremoloTest, PointOnLineInterpolatesInsideAndHoldsOutside)
{
    const CMPoint p(0, 0);
    const CMPoint q(100, 50);
    EXPECT_EQ(CScTremolo::GetPointOnLine(p, q, 0).y(), 0);
    EXPECT_EQ(CScTremolo::GetPointOnLine(p, q, 50).y(), 25);
    EXPECT_EQ(CScTremolo::GetPointOnLine(p, q, 150).y(), 50);
    EXPECT_EQ(CScTremolo::GetPointOnLine(p, q, -10).y(), 0);
}

TEST_F(CScTremoloTest, AttachingTakesBeamedChordsOutOfTheirBeam)
{
    CScStem* a = AddChord(Bar(0), 0, 4, {41});
    CScStem* b = AddChord(Bar(0), 240, 4, {41});
    auto* beam = qobject_cast<CScBeam*>(upper->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_TRUE(beam->SetBeamNotes(a, b, true));
    CScTremolo* tremolo = NewTremolo();
    ASSERT_TRUE(tremolo->AttachToStem(a, 1));
    EXPECT_EQ(tremolo->GetStartStem(), a);
    EXPECT_EQ(tremolo->GetLastStem(), b);
    EXPECT_EQ(a->GetTremolo(), tremolo);
    EXPECT_EQ(b->GetTremolo(), tremolo);
    EXPECT_EQ(a->GetBeam(), nullptr);
    EXPECT_EQ(b->GetBeam(), nullptr);
    EXPECT_EQ(tremolo->GetTremoloKind(), 1);
}

TEST_F(CScTremoloTest, InATwoVoiceBarItJoinsTheNextChordOfTheSameVoice)
{
    // Voice 1 has eighths at 0 and 240, voice 2 one between them; all voices are current, so the
    // current-voice filter alone would let voice 1 join voice 2's chord.
    enum class Entry
    {
        kAttachToStem,
        kAddToNext
    };
    for (Entry entry : {Entry::kAttachToStem, Entry::kAddToNext}) {
        SCOPED_TRACE(entry == Entry::kAttachToStem ? "AttachToStem" : "AddTremoloToNext");
        score.GetHeadVoice()->SetCurrentVoice(0);
        CScBar* bar = Bar(entry == Entry::kAttachToStem ? 0 : 1);
        CScStem* a = AddChord(bar, 0, 4, {41});
        CScStem* other = AddChord(bar, 120, 4, {45});
        CScStem* b = AddChord(bar, 240, 4, {41});
        a->SetVoice(1);
        b->SetVoice(1);
        other->SetVoice(2);
        ASSERT_EQ(a->GetNextObject(), other);
        if (entry == Entry::kAttachToStem) {
            ASSERT_TRUE(NewTremolo()->AttachToStem(a, 1));
        } else {
            b->SetSelected(true);
            ASSERT_TRUE(a->AddTremoloToNext(1));
        }
        CScTremolo* tremolo = a->GetTremolo();
        ASSERT_NE(tremolo, nullptr);
        EXPECT_EQ(tremolo->GetStartStem(), a);
        EXPECT_EQ(tremolo->GetLastStem(), b);
        EXPECT_EQ(b->GetTremolo(), tremolo);
        EXPECT_EQ(other->GetTremolo(), nullptr);
        EXPECT_EQ(tremolo->GetTremoloKind(), 1);
    }
}

// The strokes are drawn downward from their ends for stems up and for half notes and longer, upward
// otherwise; a press on the drawn band takes the strokes' end.
TEST_F(CScTremoloTest, APressOnTheDrawnStrokesTakesTheirStart)
{
    struct Case
    {
        unsigned char nType;
        unsigned char nStem;
        bool bDrawnDown;
    } const cases[] = {{2, 2, true}, {2, 1, true}, {3, 2, false}, {3, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.nType) << " stem " << int(c.nStem));
        CScTremolo* tremolo = Pair(c.nType, 1);
        for (CScStem* chord : {tremolo->GetStartStem(), tremolo->GetLastStem()})
            chord->SetStemDirection(c.nStem, false);
        ASSERT_EQ(tremolo->GetStartStem()->GetAutoStemType(), c.nStem);
        ASSERT_FALSE(tremolo->IsStemEndMode());
        const CMPoint start = tremolo->GetStartPoint();
        const int t = tremolo->GetStrokeThickness();
        QPoint onBand(start.x() + tremolo->GetStrokeMarginX(), start.y() + (c.bDrawnDown ? t / 2 : -t / 2));
        EXPECT_EQ(tremolo->HitPart(nullptr, &onBand), 1);
        tremolo->Delete(false);
    }
}

// A tremolo lives in no bar: its strokes lie in its chords' frame, the refresh area on the pages. A drag of
// the strokes refreshes where they were and where they go.
TEST_F(CScTremoloTest, AnInvalidatedTremoloRefreshesItsStrokesWhereThePagesShowThem)
{
    CScTremolo* tremolo = Pair(4, 2, 240);
    CScStem* first = tremolo->GetStartStem();
    const CMPoint toPages = GetPositionOnPages(first) - first->GetAbsolutePos();
    ASSERT_NE(toPages, CMPoint()) << "the frames differ";
    auto onPages = [&] {
        CMRect rect = tremolo->GetBoundRect();
        rect.OffsetRect(toPages);
        return rect;
    };
    const CMRect before = onPages();
    ASSERT_FALSE(before.IsRectEmpty());
    score.SetAbleToRefresh(true);
    score.SetRefreshRect(nullptr);
    tremolo->Invalidate();
    tremolo->SetStartDeltaPosY(-8 * LineSpace());
    tremolo->SetLastDeltaPosY(-8 * LineSpace());
    tremolo->Invalidate();
    const CMRect after = onPages();
    ASSERT_FALSE(after.intersects(before)) << "the strokes moved clear of where they were";
    EXPECT_TRUE(score.GetRefreshRect().contains(before)) << "where they were";
    EXPECT_TRUE(score.GetRefreshRect().contains(after)) << "where they now stand";
}

TEST_F(CScTremoloTest, ItHoldsItsChordsByGuardedPointers)
{
    CScTremolo* tremolo = NewTremolo();
    auto* loose = new CScStem(nullptr);
    tremolo->SetStartStem(loose);
    tremolo->SetLastStem(loose);
    EXPECT_TRUE(tremolo->HasValidLinks());
    delete loose;
    EXPECT_EQ(tremolo->GetStartStem(), nullptr);
    EXPECT_FALSE(tremolo->HasValidLinks());
    CMRect first(1, 2, 3, 4);
    tremolo->CalcStrokeRects(&first, nullptr);
    EXPECT_EQ(first, CMRect(1, 2, 3, 4)) << "nothing without chords";
}

TEST_F(CScTremoloTest, DeletingItClearsBothChordsLinks)
{
    CScTremolo* tremolo = Pair(4, 1);
    CScStem* a = tremolo->GetStartStem();
    CScStem* b = tremolo->GetLastStem();
    tremolo->Delete(false);
    EXPECT_EQ(a->GetTremolo(), nullptr);
    EXPECT_EQ(b->GetTremolo(), nullptr);
}

TEST_F(CScTremoloTest, StreamKeepsOffsetsAndKindAndReadsTheOlderKindTag)
{
    CScTremolo* tremolo = Pair(3, 2);
    tremolo->SetStartDeltaPosY(-7);
    tremolo->SetLastDeltaPosY(9);
    CScTremolo* back = NewTremolo();
    kit::ReadDevice in(kit::Written([&](QIODevice* device) { return tremolo->WriteBody(device, nullptr); }));
    ASSERT_TRUE(back->ReadBody(in.get(), nullptr));
    EXPECT_EQ(back->GetStartDeltaPosY(), -7);
    EXPECT_EQ(back->GetLastDeltaPosY(), 9);
    EXPECT_EQ(back->GetTremoloKind(), 2);

    // Tag 50, eight bytes, the kind first.
    CScTremolo* old = NewTremolo();
    kit::ReadDevice oldIn(kit::FromHex("03 00 00 00 00 00 00 00"));
    ASSERT_TRUE(old->ReadProperty(oldIn.get(), 50, nullptr));
    EXPECT_EQ(old->GetTremoloKind(), 3);
    kit::ReadDevice shortIn(kit::FromHex("03 00"));
    EXPECT_FALSE(NewTremolo()->ReadProperty(shortIn.get(), 50, nullptr)) << "a cut value fails";
}

// A tremolo holds its kind in the effect it is made with, and no stored form says "no effect": one whose
// stored effect cannot be read keeps its own, so that it writes what it reads back.
TEST_F(CScTremoloTest, AStoredEffectThatCannotBeReadLeavesTheTremolosOwn)
{
    CScTremolo* tremolo = Pair(3, 2);
    // Tag 15's value: an empty effect.
    kit::ReadDevice in(kit::FromHex("00 00"));
    ASSERT_TRUE(tremolo->ReadProperty(in.get(), 15, nullptr));
    ASSERT_NE(tremolo->GetEffect(), nullptr);
    EXPECT_EQ(tremolo->GetTremoloKind(), 2);

    const QByteArray written = kit::Written([&](QIODevice* device) { return tremolo->WriteBody(device, nullptr); });
    CScTremolo* back = NewTremolo();
    kit::ReadDevice again(written);
    ASSERT_TRUE(back->ReadBody(again.get(), nullptr));
    EXPECT_EQ(back->GetTremoloKind(), 2);
    EXPECT_EQ(kit::Written([&](QIODevice* device) { return back->WriteBody(device, nullptr); }).toHex(),
              written.toHex());
}

TEST_F(CScTremoloTest, CopyFromIsOneUndoStepAndAPlainCopyHasNoChords)
{
    CScTremolo* source = Pair(4, 2);
    source->SetStartDeltaPosY(5);
    source->SetLastDeltaPosY(-5);
    CScTremolo* target = NewTremolo();
    CScActionManager* manager = score.GetActionManager();
    manager->StartAction(CMString("Copy"), true);
    target->CopyFrom(source);
    manager->EndAction();
    EXPECT_EQ(target->GetStartDeltaPosY(), 5);
    EXPECT_EQ(target->GetTremoloKind(), 2);
    manager->Undo();
    EXPECT_EQ(target->GetStartDeltaPosY(), 0);
    EXPECT_EQ(target->GetLastDeltaPosY(), 0);
    EXPECT_EQ(target->GetTremoloKind(), 0);

    CScTremolo* plain = NewTremolo();
    plain->CopyData(source);
    EXPECT_EQ(plain->GetStartDeltaPosY(), 5);
    EXPECT_EQ(plain->GetStartStem(), nullptr);
}

// Strokes drawn at one model unit per pixel with the first stem end at the canvas origin; a column's ink
// counts the strokes crossing it.
class CScTremoloDrawingTest : public CScTremoloTest
{
protected:
    void SetUp() override
    {
        CScTremoloTest::SetUp();
        PrepareMusicDrawing();
    }
    // The strokes crossing the device columns dx model units right of the first stem end: the runs of ink
    // down each column.
    QVector<int> StrokesAt(CScTremolo* tremolo, const QVector<int>& dxs)
    {
        SignatureCanvas canvas(LineSpace(), 640);
        canvas.DC()->SetWindowOrg(tremolo->GetStartPoint());
        tremolo->Draw(canvas.DC(), &score);
        const QImage& image = canvas.Finish();
        QVector<int> counts;
        for (int dx : dxs) {
            const int x = SignatureCanvas::kOriginX + dx;
            int runs = 0;
            bool inside = false;
            for (int y = 0; y < image.height(); ++y) {
                const bool ink = kit::IsInk(image.pixel(x, y));
                if (ink && !inside)
                    ++runs;
                inside = ink;
            }
            counts.append(runs);
        }
        return counts;
    }
};

TEST_F(CScTremoloDrawingTest, ThirtySecondsOfKindTwoDrawTwoFullStrokesAndAShortOne)
{
    CScTremolo* tremolo = Pair(6, 2, 240);
    ASSERT_TRUE(tremolo->IsStemEndMode());
    const int span = tremolo->GetLastPoint().x() - tremolo->GetStartPoint().x();
    ASSERT_GT(span, 3 * 24) << tremolo->GetStartPoint().x() << " " << tremolo->GetLastPoint().x();
    // Next to the stems only the two full strokes; in the middle the short one as well.
    EXPECT_EQ(StrokesAt(tremolo, {6, span / 2, span - 6}), (QVector<int>{2, 3, 2}));
}

TEST_F(CScTremoloDrawingTest, EighthsOfKindOneDrawTwoShortStrokesAStaffSizeFromTheStems)
{
    CScTremolo* tremolo = Pair(4, 1, 240);
    ASSERT_FALSE(tremolo->IsStemEndMode());
    const int span = tremolo->GetLastPoint().x() - tremolo->GetStartPoint().x();
    // A staff size clear of each stem.
    EXPECT_EQ(StrokesAt(tremolo, {24 - 3, 24 + 3, span / 2, span - 24 - 3, span - 24 + 3}),
              (QVector<int>{0, 2, 2, 2, 0}));
}

// Stems closer than two margins and a staff size leave no room for the margins: the short strokes are a
// staff size long, centred between the stems.
TEST_F(CScTremoloDrawingTest, CloseStemsGetShortStrokesAStaffSizeLongCentredBetweenThem)
{
    CScTremolo* tremolo = Pair(4, 1, 60);
    ASSERT_FALSE(tremolo->IsStemEndMode());
    const int span = tremolo->GetLastPoint().x() - tremolo->GetStartPoint().x();
    ASSERT_LT(span, 3 * 24);
    ASSERT_GT(span, 24 + 6);
    const int middle = span / 2;
    EXPECT_EQ(
        StrokesAt(tremolo, {middle - 12 - 3, middle - 12 + 3, middle, middle + 12 - 3, middle + 12 + 3}),
        (QVector<int>{0, 2, 2, 2, 0}));
}

// The view draws every page through one drawing context: a brush or pen the strokes leave behind fills the
// paper of the next page drawn.
TEST_F(CScTremoloDrawingTest, DrawingTheStrokesLeavesThePenAndBrushAsTheyWere)
{
    CScTremolo* tremolo = Pair(4, 1, 240);
    SignatureCanvas canvas(LineSpace(), 640);
    CMDC* dc = canvas.DC();
    dc->SetWindowOrg(tremolo->GetStartPoint());
    const QBrush paper(Qt::white);
    dc->setBrush(paper);
    const QPen pen = dc->pen();
    tremolo->Draw(dc, &score);
    EXPECT_EQ(dc->brush(), paper);
    EXPECT_EQ(dc->pen(), pen);
    canvas.Finish();
}

// A voice that does not stay shown hides its strokes only while another voice is being edited.
TEST_F(CScTremoloDrawingTest, VoiceFlagSevenCountsOnlyWhileAnotherVoiceIsCurrent)
{
    CScTremolo* tremolo = Pair(4, 1, 240);
    CScScoreHeadVoice* voices = score.GetHeadVoice();
    const unsigned char hiddenWhileOthersEdit = voices->GetVoiceByte(1) & ~0x80;
    voices->SetProperty(CScScoreHeadVoice::kPropFirstVoiceByte, &hiddenWhileOthersEdit);
    ASSERT_FALSE(voices->IsVoiceFlag7(1));
    const int middle = (tremolo->GetLastPoint().x() - tremolo->GetStartPoint().x()) / 2;
    EXPECT_GT(StrokesAt(tremolo, {middle})[0], 0) << "no voice current";
    voices->SetCurrentVoice(1);
    EXPECT_GT(StrokesAt(tremolo, {middle})[0], 0) << "its own voice current";
    voices->SetCurrentVoice(2);
    EXPECT_EQ(StrokesAt(tremolo, {middle})[0], 0) << "another voice current";
    voices->SetCurrentVoice(0);
}

TEST_F(CScTremoloDrawingTest, DraggingTheStrokesMovesBothOffsetsInOneUndoStep)
{
    CScTremolo* tremolo = Pair(4, 1, 240);
    const CMPoint start = tremolo->GetStartPoint();
    const int span = tremolo->GetLastPoint().x() - start.x();
    QPoint body(start.x() + span / 2, start.y() + (tremolo->GetStartStem()->GetAutoStemType() == 1 ? 3 : -3));
    ASSERT_EQ(tremolo->HitPart(nullptr, &body), CScTremolo::kHitStrokes);
    score.GetSelect()->SetCurMousePos(CMPoint(body));
    ASSERT_TRUE(tremolo->MouseDown(nullptr, &body, 0));
    QPoint moved = body + QPoint(0, 6);
    score.GetSelect()->SetCurMousePos(CMPoint(moved));
    ASSERT_TRUE(tremolo->MouseMove(nullptr, &moved, 0));
    ASSERT_TRUE(tremolo->MouseUp(nullptr, &moved, 0));
    EXPECT_EQ(tremolo->GetStartDeltaPosY(), 6);
    EXPECT_EQ(tremolo->GetLastDeltaPosY(), 6);
    score.GetActionManager()->Undo();
    EXPECT_EQ(tremolo->GetStartDeltaPosY(), 0);
    EXPECT_EQ(tremolo->GetLastDeltaPosY(), 0);
}

// In stem-end mode the handles are the stem ends; the whole tremolo drags both.
TEST_F(CScTremoloDrawingTest, InStemEndModeADragMovesTheStemEnds)
{
    CScTremolo* tremolo = Pair(5, 1, 240);
    ASSERT_TRUE(tremolo->IsStemEndMode());
    CScStem* a = tremolo->GetStartStem();
    CScStem* b = tremolo->GetLastStem();
    QPoint first = tremolo->GetStartPoint();
    QPoint last = tremolo->GetLastPoint();
    EXPECT_EQ(tremolo->HitPart(nullptr, &first), CScTremolo::kHitStartStemEnd);
    EXPECT_EQ(tremolo->HitPart(nullptr, &last), CScTremolo::kHitLastStemEnd);
    QPoint far(first.x() - 1000, first.y());
    EXPECT_EQ(tremolo->HitPart(nullptr, &far), -1);

    const int endA = a->GetLinePosY();
    const int endB = b->GetLinePosY();
    QPoint body = (first + last) / 2;
    body.ry() += a->GetAutoStemType() == 1 ? 3 : -3;
    ASSERT_EQ(tremolo->HitPart(nullptr, &body), CScTremolo::kHitBothStemEnds);
    score.GetSelect()->SetCurMousePos(CMPoint(body));
    ASSERT_TRUE(tremolo->MouseDown(nullptr, &body, 0));
    QPoint moved = body + QPoint(0, -10);
    score.GetSelect()->SetCurMousePos(CMPoint(moved));
    tremolo->MouseMove(nullptr, &moved, 0);
    tremolo->MouseUp(nullptr, &moved, 0);
    EXPECT_EQ(a->GetLinePosY(), endA - 10);
    EXPECT_EQ(b->GetLinePosY(), endB - 10);
    score.GetActionManager()->Undo();
    EXPECT_EQ(a->GetLinePosY(), endA);
    EXPECT_EQ(b->GetLinePosY(), endB);
}

} // namespace
