#include "EditorFixture.h"

#include "editor/CHRulerView.h"
#include "editor/CLyricsCtrlView.h"
#include "editor/CVRulerView.h"
#include "editor/services/EditorHost.h"
#include "foundation/strings/CMStringList.h"
#include "kit/InkCanvas.h"
#include "kit/score/PassiveInPlaceEditor.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditWidgets.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QApplication>
#include <QWheelEvent>
#include <QPointer>

using namespace editortest;

namespace {

class FrameViewTest : public EditorTest
{
};

TEST_F(FrameViewTest, AttachingTwiceLeavesOneDocumentAndSignalsEachScore)
{
    auto first = MakePagedScore(1);
    auto second = MakePagedScore(2);
    QVector<CScScore*> signalled;
    // Connected before the first Attach, so the list holds both signals in order.
    QObject::connect(frame, &CFrameView::scoreChanged, [&](CScScore* s) { signalled.append(s); });
    Attach(first.get());
    // A QPointer turns null when its object is destroyed, so the check after the second Attach
    // proves that the first document was deleted and not merely replaced.
    QPointer<CScoreDoc> firstDoc = frame->GetScoreDoc();
    Attach(second.get());
    EXPECT_TRUE(firstDoc.isNull());
    EXPECT_EQ(signalled, (QVector<CScScore*>{first.get(), second.get()}));
    EXPECT_EQ(frame->GetCurrentScore(), second.get());
    EXPECT_EQ(frame->GetPageCount(), 2);
    // The score stays the caller's: the document only showed it.
    EXPECT_EQ(first->GetPageCount(), 1);
}

// A score the document does not own stays when the next one is attached; its open in-place editor must not.
TEST_F(FrameViewTest, AttachingAnotherScoreClosesTheFirstScoresInPlaceEditor)
{
    kit::ReportingWidgets widgets;
    // The registration has to precede OpenTextEdit, so that the editor is made by the widgets that
    // count closings.
    ScEditWidgets::Register(&widgets);
    auto first = MakePagedScore(1);
    auto second = MakePagedScore(1);
    Attach(first.get());
    first->GetEdit()->OpenTextEdit(QRect(0, 0, 100, 40), nullptr, 100);
    ASSERT_NE(first->GetEdit()->GetActiveEditWidget(), nullptr);
    Attach(second.get());
    // The count shows that the editor was closed once. The check after it shows that the first
    // score no longer refers to it.
    EXPECT_EQ(widgets.closed, 1);
    EXPECT_EQ(first->GetEdit()->GetActiveEditWidget(), nullptr);
    // Removes the registration while widgets, a local object, still exists.
    ScEditWidgets::Reset();
}

// The parts' playback channels are not stored: the attached score gets them, drums on their own channel.
TEST_F(FrameViewTest, AnAttachedScoresPartsGetTheirPlaybackChannels)
{
    auto score = MakePagedScore(1);
    CScPartList* parts = score->GetPartList();
    ASSERT_EQ(parts->GetPartCount(), 2);
    // With program -1 the second part is the drum part. It is expected on channel 9, which is
    // MIDI's percussion channel 10 counted from 0.
    parts->GetPartAt(1)->SetProgramNo(-1);
    // Every staff gets channel 3 of its own before attaching. GetPlayChannelNo(false) must pass
    // over it and give 0 and 9, while GetPlayChannelNo(true) must still return 3.
    for (CScStaff* staff : kit::AllStaves(score.get()))
        staff->SetStaffChannelNo(3, false);
    Attach(score.get());
    EXPECT_EQ(parts->GetPartAt(0)->GetStaffAt(0)->GetPlayChannelNo(false), 0);
    EXPECT_EQ(parts->GetPartAt(1)->GetStaffAt(0)->GetPlayChannelNo(false), 9);
    // A staff given its own channel keeps it where the own channels count.
    EXPECT_EQ(parts->GetPartAt(0)->GetStaffAt(0)->GetPlayChannelNo(true), 3);
}

TEST_F(FrameViewTest, ANewDocumentOwnsADefaultScoreOfFiftyBars)
{
    ASSERT_TRUE(frame->NewDocument());
    ASSERT_NE(frame->GetCurrentScore(), nullptr);
    EXPECT_EQ(frame->GetCurrentScore()->GetBarCount(), 50);
    EXPECT_GE(frame->GetPageCount(), 1);
    // Its undo history starts from a state named as a new score's, not as an opened file's.
    const CMString base = frame->GetCurrentScore()->GetActionManager()->GetBaseName();
    // Without this check, two empty strings would satisfy the comparison below.
    EXPECT_FALSE(base.IsEmpty());
    EXPECT_EQ(base, LoadTableString(4, 320));
}

TEST_F(FrameViewTest, ControlWheelZoomsTheView)
{
    auto score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    // An angle of 120 is one notch of an ordinary wheel. With Control held it takes the zoom from
    // 100 to 120, and the opposite notch takes it back to 100.
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame, &up);
    EXPECT_EQ(View()->GetZoomPercent(), 120);
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame, &down);
    EXPECT_EQ(View()->GetZoomPercent(), 100);
    // A turn that reports no distance counts as a turn down.
    QWheelEvent still(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 0), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    // The step down from 100 is 10, giving 90, whereas the step down from 120 was 20.
    QApplication::sendEvent(frame, &still);
    EXPECT_EQ(View()->GetZoomPercent(), 90);
}

// The frame as a user sees it: the two pages of a score side by side, the rulers along the top and the left,
// and the lyrics strip beside the first staff.
TEST_F(FrameViewTest, TheFrameShowsTwoPagesRulersAndTheLyricsStrip)
{
    area->resize(1100, 760);
    auto score = MakePagedScore(2);
    Attach(score.get());
    View()->SetPageViewMode(2, true);
    score->SetCurrentPage(score->GetPage(0));
    // The page is made current without a caret bar, so the picture does not depend on a caret's
    // place.
    score->SetCaretBar(nullptr);
    CScSystemStaff* staff = score->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0);
    frame->GetLyricsStrip()->SetVersePos(0, 200);
    frame->GetLyricsStrip()->SetVersePos(2, 320);
    frame->GetLyricsStrip()->SetSystemStaff(staff);
    frame->GetLyricsStrip()->SetVersePos(0, 200);
    frame->GetLyricsStrip()->SetVersePos(2, 320);
    frame->GetLyricsStrip()->Reposition();
    // Lets pending layout, resize and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage image = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    kit::SaveTestImage(image);

    // The image is in the scroll area's coordinates and page rectangles are in the view's. This
    // offset leads from one to the other.
    const QPoint inView = View()->mapTo(area.get(), QPoint(0, 0));
    // Both pages are white paper with ink on them.
    for (int p = 0; p < 2; ++p) {
        QRect page = View()->GetPageDeviceRect(score->GetPage(p));
        page.translate(inView);
        // Leaving out 4 pixels on each side keeps the page's edge out of the counts. More than
        // half of the rest must be pure white, and more than 200 pixels must be ink.
        const QImage paper = image.copy(page.adjusted(4, 4, -4, -4));
        EXPECT_GT(kit::ColourCount(paper, qRgb(255, 255, 255)), paper.width() * paper.height() / 2) << p;
        EXPECT_GT(kit::InkCount(paper), 200) << p;
    }
    // The horizontal ruler over the view carries the band and white ticks.
    const QRect ruler(frame->GetHRulerView()->mapTo(area.get(), QPoint(0, 0)), frame->GetHRulerView()->size());
    EXPECT_GT(kit::ColourCount(image.copy(ruler), qRgb(127, 127, 127)), 100);
    EXPECT_GT(kit::ColourCount(image.copy(ruler), qRgb(255, 255, 255)), 20);
    EXPECT_TRUE(frame->GetVRulerView()->isVisible());
    EXPECT_TRUE(frame->GetLyricsStrip()->isVisible());
    // The workspace around the pages is grey.
    EXPECT_EQ(image.pixel(inView + QPoint(View()->width() - 2, View()->height() / 2)) & 0xFFFFFF, 0x787878u);
}

// Answers in the user's place, so the frame's questions return at once, and records what was asked
// for the tests to check.
class AnsweringHost : public HeadlessEditorHost
{
public:
    bool AskContinueCorrection(const QString& text, const QString& bars, const QString&) override
    {
        asked = text;
        list = bars;
        return true;
    }
    // The fixed answer 100 is the value the test later looks for in the new tempo mark.
    int AskFirstTempo(int) override
    {
        ++tempoQuestions;
        return 100;
    }
    QString asked;
    QString list;
    int tempoQuestions = 0;
};

TEST_F(FrameViewTest, AFirstTempoThatCannotPlayIsAskedForAndMadeAfresh)
{
    AnsweringHost host;
    EditorHost::Register(&host);
    auto score = MakePagedScore(1);
    Attach(score.get());
    CScGuideBar* column = score->GetPartList()->GetGuideBarAt(0);
    ASSERT_NE(column, nullptr);
    CScTempoMsg* slow = column->AddTempoMsg(nullptr, 19, true);
    ASSERT_NE(slow, nullptr);
    // The value played and the value printed are set separately, so both are given 19. Afterwards
    // both must read 100.
    slow->SetPlayValue(19);
    slow->SetTempoValueString(CMString(QStringLiteral("19")));
    ASSERT_TRUE(frame->EnsureFirstTempo());
    EXPECT_EQ(host.tempoQuestions, 1);
    bool found = false;
    // The condition declares mark and ends the loop at the first index that yields no tempo
    // object.
    for (int i = 0; auto* mark = qobject_cast<CScTempoMsg*>(column->GetSubObjectOfKindAt(i, ScKind::kTempo)); ++i)
        if (mark->GetPlayValue() == 100) {
            found = true;
            EXPECT_EQ(QString(mark->GetTempoValueString()), QStringLiteral("100"));
            EXPECT_EQ(QString(mark->GetTempoValueFontName()), QStringLiteral("Verdana"));
            EXPECT_EQ(mark->GetTempoValueFontSize(), 14);
        }
    // The checks on text and font run only for a matching mark, so this one fails the test when
    // there is none.
    EXPECT_TRUE(found);
}

TEST_F(FrameViewTest, AFirstTempoThatPlaysAsksNothing)
{
    AnsweringHost host;
    EditorHost::Register(&host);
    auto score = MakePagedScore(1);
    Attach(score.get());
    CScTempoMsg* mark = score->GetPartList()->GetGuideBarAt(0)->AddTempoMsg(nullptr, 90, true);
    ASSERT_NE(mark, nullptr);
    // With 90 the call must succeed without a question, the counterpart to 19 in the test before.
    mark->SetPlayValue(90);
    EXPECT_TRUE(frame->EnsureFirstTempo());
    EXPECT_EQ(host.tempoQuestions, 0);
}

} // namespace

namespace {

// The first page is short of room on both sides, with a right margin of 40 and its system at 50.
// It must grow 113 wider and its second staff must move down by 226, twice 113. The second page
// already has the room and must stay as it is. The old sizes are read before the adjustment, since
// it changes the pages in place.
TEST_F(FrameViewTest, RecognizedPagesGetRoomAtTheRightAndTheTop)
{
    auto score = MakePagedScore(2);
    Attach(score.get());
    CScPage* tight = score->GetPage(0);
    tight->SetRightMargin(40);
    const int width = tight->GetWidth();
    CScSystem* high = tight->GetSystemAt(0);
    high->SetOffsetPoint(high->GetPosX(), 50);
    CScSystemStaff* staff = high->GetSystemStaffAt(1);
    const int staffY = staff->GetPosY();
    CScPage* roomy = score->GetPage(1);
    const int roomyWidth = roomy->GetWidth();
    const int roomyStaffY = roomy->GetSystemAt(0)->GetSystemStaffAt(0)->GetPosY();
    // The second page serves as the unchanged one only if its first system starts at 113 or lower,
    // so this is checked before the adjustment.
    ASSERT_GE(roomy->GetFirstSystemY(), 113);
    EXPECT_EQ(frame->AdjustRecognizedPages(true), 2);
    EXPECT_EQ(tight->GetWidth(), width + 113);
    EXPECT_EQ(staff->GetPosY(), staffY + 226);
    EXPECT_EQ(roomy->GetWidth(), roomyWidth);
    EXPECT_EQ(roomy->GetSystemAt(0)->GetSystemStaffAt(0)->GetPosY(), roomyStaffY);
}

} // namespace
