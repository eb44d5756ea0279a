/*
 * Checks the instrument change marker on three points: a bar written with one reads back without
 * it, it paints itself only while selected and not printing, and a drag is held inside its column
 * and recorded as one action. The tests put a marker into bar 1, call it directly, and judge by
 * its cached rectangle, its x or the score's action count.
 */
#include "../notes/NotesFixture.h"

#include "kit/InkCanvas.h"
#include "score/barattributes/CScInstrumentChangeMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"

#include <QPoint>

namespace {

class CScInstrumentChangeMsgTest : public NotesTest
{
protected:
    CScInstrumentChangeMsg* Marker(CScBar* bar, int x)
    {
        auto* marker = qobject_cast<CScInstrumentChangeMsg*>(
            CreateScObject(&CScInstrumentChangeMsg::staticMetaObject, bar));
        bar->AddSubObject(marker);
        marker->SetPosX(x);
        return marker;
    }
};

TEST_F(CScInstrumentChangeMsgTest, AStreamWithAMarkerReadsWithoutIt)
{
    CScInstrumentChangeMsg* marker = Marker(Bar(1), 100);
    CScObject plain(nullptr);
    // The plain object takes over the marker's base data, so equal properties mean the marker
    // writes nothing of its own.
    plain.CopyBaseData(marker);
    EXPECT_EQ(OwnProperties(marker), OwnProperties(&plain));

    QByteArray bytes = WriteObjectBytes(Bar(1), nullptr);
    // Without this check the loop below would also pass if the marker had never been written.
    ASSERT_TRUE(bytes.contains("SInC") || bytes.contains("CnIS")); // the marker is in the stream
    CScObject* read = ReadObjectBytes(bytes, upper->GetBarList(), nullptr);
    ASSERT_NE(read, nullptr);
    auto* bar = qobject_cast<CScBar*>(read);
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        EXPECT_FALSE(sub->IsKindOf(ScKind::kInstrumentChange));
    delete read;
}

TEST_F(CScInstrumentChangeMsgTest, OnlyASelectedMarkerIsDrawnAndNeverPrinted)
{
    CScInstrumentChangeMsg* marker = Marker(Bar(1), 0);
    struct Case
    {
        bool selected;
        bool printing;
        bool drawn;
    };
    // A drawn marker leaves the rectangle it drew as its cached rectangle.
    for (Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        marker->SetFlag(CScObject::kFlagSelected, c.selected, false);
        // Clears what the previous pass may have left, so a filled rectangle afterwards can come
        // from this Draw call alone.
        marker->ResetCachedRect();
        kit::Canvas canvas;
        canvas.DC()->SetPrintingState(c.printing);
        marker->Draw(canvas.DC(), &score);
        EXPECT_EQ(!marker->GetCachedRect().IsRectEmpty(), c.drawn) << c.selected << c.printing;
        if (c.drawn) {
            EXPECT_EQ(marker->GetCachedRect(), marker->GetBoundRect());
        }
    }
}

TEST_F(CScInstrumentChangeMsgTest, ADragStaysInsideItsColumnAndIsOneStep)
{
    CScInstrumentChangeMsg* marker = Marker(Bar(1), 40);
    const int width = Bar(1)->GetSuperGuideBar()->GetViewWidth();
    ASSERT_GT(width, 0);
    const int actions = score.GetActionManager()->GetActionCount();
    QPoint far(marker->GetAbsolutePos().x() + 10 * width, 0);
    marker->MouseMove(nullptr, &far, 0);
    EXPECT_EQ(marker->GetPosX(), width);
    QPoint left(marker->GetAbsolutePos().x() - 10 * width, 0);
    marker->MouseMove(nullptr, &left, 0);
    EXPECT_EQ(marker->GetPosX(), 0);
    // The selection hands the pointer on in the marker's own frame: a pointer 30 units right of the marker
    // takes it 30 units right.
    QPoint right(30, 0);
    marker->MouseMove(nullptr, &right, 0);
    EXPECT_EQ(marker->GetPosX(), 30);
    QPoint none;
    marker->MouseUp(nullptr, &none, 0);
    // Three moves and one release add a single action, counted from before the first move; the
    // cleared flag shows that the action was closed.
    EXPECT_EQ(score.GetActionManager()->GetActionCount(), actions + 1);
    EXPECT_FALSE(CScActionProcess::GetActionProcessingFlag());
}

} // namespace
