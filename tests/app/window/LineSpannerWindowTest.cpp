// A hairpin made in the window over a range of bars, its end dragged by mouse into the next system, saved and
// read back.

#include "WindowFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScHalfPedal1Msg.h"
#include "score/spanners/CScRongumMsg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/spanners/CScStaffGraphicLineMsg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

namespace {

// Walks the first staff's bars and each bar's chain of sub-objects, so the result comes in bar
// order and index 0 is the hairpin that starts earliest. A hairpin over four bars is found once,
// since its aliases are not of this class. Objects flagged as deleted can still be in the chain
// and are skipped. The pointers still belong to the score. A score without a first staff gives an
// empty list.
QVector<CScCrescendoMsg*> HairpinsOf(CScScore* pScore)
{
    QVector<CScCrescendoMsg*> found;
    CScStaff* pStaff = pScore->GetStaffAt(0);
    for (int b = 0; pStaff && b < pStaff->GetBarCount(); ++b) {
        for (CScObject* pSub = pStaff->GetBarAt(b)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
            if (auto* pHairpin = qobject_cast<CScCrescendoMsg*>(pSub); pHairpin && !pHairpin->IsDeleted())
                found << pHairpin;
        }
    }
    return found;
}

// Each test starts from the same twelve-bar project, opened from disk through the window. The
// tests trigger real actions and send mouse events to the view, then read the outcome from the
// score, from the action manager's position or from grabbed pixels.
class LineSpannerWindowTest : public windowtest::WindowTest
{
protected:
    // The score is built and saved with a project of its own, then opened by path, so the window
    // works on a score it loaded itself. The window has to exist and have its size before the file
    // is opened, since the tests turn points into device pixels of its view.
    void SetUp() override
    {
        Build();
        Window().showNormal();
        Window().resize(1400, 900);
        // A flute of twelve bars, a quarter note at the start of each: more than one system on the first page.
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute")}, 12);
        CScStaff* pStaff = pScore->GetStaffAt(0);
        for (int b = 0; b < pStaff->GetBarCount(); ++b) {
            CScBar* pBar = pStaff->GetBarAt(b);
            // The chord is made with its bar as parent and then added to it, and the head likewise
            // with the chord. The added objects are what the walks over GetFirstSubObject meet, so
            // lines and chords share one chain and every walk has to filter by class.
            auto* pChord = new CScStem(pBar);
            pChord->SetTimePosition(0);
            pChord->SetNoteDuration(3, 0);
            pBar->AddSubObject(pChord);
            auto* pHead = new CScNoteHead(pChord);
            pHead->SetDiat(30);
            pChord->AddSubObject(pHead);
        }
        // Ownership passes from the smart pointer to the project here, so pScore must not be used
        // after this line.
        project.SetScore(pScore.release(), true);
        m_path = m_folder.file(QStringLiteral("hairpin.ctnf"));
        ASSERT_TRUE(project.SaveProjectArchive(CMString(m_path)));
        // This project's score is dropped once it is on disk; from here on the fixture uses the
        // copy the window reads.
        project.DeleteScore();
        ASSERT_TRUE(Window().OpenNotationProject(m_path, true));
        QApplication::processEvents();
        // The helpers below dereference the score without a check, so the set-up stops here if
        // opening gave none.
        ASSERT_NE(Score(), nullptr);
        // Steps recorded while the project was opened are cleared, so that an Undo in a test meets
        // the test's own step. The tests still compare positions with one read just before the
        // action, not with a fixed number.
        Score()->GetActionManager()->Reset();
    }
    // The tests leave the project changed. It is marked as saved before the base class tears the
    // window down, so that nothing there finds unsaved changes to ask about.
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
    }

    // Looked up afresh on each call, because an import puts another score in the window. Pointers
    // to bars or lines taken before an import must not be used after it.
    CScScore* Score() { return Window().GetScanProject().GetScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    // The index counts from zero: Bar(1) is the second bar of the flute.
    CScBar* Bar(int nBar) { return Score()->GetStaffAt(0)->GetBarAt(nBar); }
    // Turns a point counted from the bar's own origin into a pixel of the view: the bar's position
    // on the pages is added first, then the view's current mapping is applied. The result holds
    // only for the zoom and layout at the time of the call, so set the zoom and refresh before
    // calling it. The point must be given relative to the same bar that is passed.
    QPoint DevicePoint(CScBar* pBar, CMPoint inBar)
    {
        return View()->GetMDC()->LPtoDP(pBar->GetPositionOnPages() + inBar);
    }
    // Delivers one left-button event straight to the view and then lets queued work run, so the
    // caller sees the finished state. The last argument is the set of buttons held once the event
    // has happened: the left one for a press or a move, none for a release.
    void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(View(), &event);
        QApplication::processEvents();
    }

    // Dark pixels the view shows inside an alias's box.
    int InkInAliasBox(const QImage& shown, CScMultiBarMsgAlias* pAlias)
    {
        // The box is counted from the alias: sideways from its bar, downwards from its own
        // vertical position. Both offsets are added below before the corners are mapped to pixels.
        CMRect box = pAlias->GetBoundRect();
        // An alias without a box counts as no ink, which fails the callers' checks for more than
        // ten pixels.
        if (box.IsRectNull())
            return 0;
        box.OffsetRect(pAlias->GetSuperBar()->GetPositionOnPages() + CMPoint(0, pAlias->GetPosY()));
        const QPoint topLeft = View()->GetMDC()->LPtoDP(box.TopLeft());
        const QPoint bottomRight = View()->GetMDC()->LPtoDP(box.BottomRight());
        // Normalizing puts the corners in order whichever way the mapping runs, and the
        // intersection keeps every pixel read inside the image. A box wholly outside the view
        // leaves an empty rectangle, so the loops do not run and the count is 0.
        const QRect device = QRect(topLeft, bottomRight).normalized().intersected(shown.rect());
        int nInk = 0;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            // Grey runs from 0 for black to 255 for white, so a pixel of grey 100 counts as ink
            // and a white one does not. Whatever is drawn in the box counts, not just the line.
            for (int x = device.left(); x <= device.right(); ++x)
                nInk += qGray(shown.pixel(x, y)) < 160 ? 1 : 0;
        }
        return nInk;
    }

    // Lives as long as the fixture, so a test can save to the same path again and read the file
    // back before the folder goes.
    kit::TempFolder m_folder;
    QString m_path;
};

TEST_F(LineSpannerWindowTest, ACrescendoOverFourBarsIsDraggedIntoTheNextSystemSavedAndReadBack)
{
    // Bars 2 to 5 of the flute, then the crescendo button: one hairpin with an alias in each of the four bars.
    CScSelect* pSelect = Score()->GetSelect();
    // The range is given by zero-based bar indexes, both included: 1 to 4 covers four bars.
    pSelect->SelectStaffRange(Score()->GetStaffAt(0), Score()->GetStaffAt(0)->GetPart()->GetPartID(), 1, 4, 0);
    ASSERT_GT(pSelect->GetTargetCount(), 0);
    // Read after the selection is made, so that the difference checked below comes from the button
    // alone.
    const int nBefore = Score()->GetActionManager()->GetPosition();
    Action("actionCresendoMsg")->trigger();
    QApplication::processEvents();
    QVector<CScCrescendoMsg*> hairpins = HairpinsOf(Score());
    ASSERT_EQ(hairpins.size(), 1);
    CScCrescendoMsg* pHairpin = hairpins[0];
    EXPECT_TRUE(pHairpin->IsKindOf(MakeKindCode("CRES")));
    EXPECT_FALSE(pHairpin->IsInversed());
    EXPECT_EQ(pHairpin->GetStartBar(), Bar(1));
    // A line has one alias for each bar it touches, the start bar included, so the count is the
    // distance in bars plus one: bars 1 to 4 give a distance of 3 and 4 aliases.
    ASSERT_EQ(pHairpin->GetAliasCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pHairpin->GetAliasAt(i)->GetSuperObject(), Bar(1 + i)) << i;
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);

    // The first bar of the system after the one the hairpin ends in.
    CScSystemStaff* pEndSystem = Bar(4)->GetSuperSystemStaff();
    // The search starts right after the hairpin's last bar and stops at the first bar whose system
    // differs. If the first system held bars 0 to 5, bar 5 would be passed over and nTarget would
    // become 6. It stays -1 when all the remaining bars share the system, and the test then stops.
    int nTarget = -1;
    for (int b = 5; b < Score()->GetStaffAt(0)->GetBarCount() && nTarget < 0; ++b) {
        if (Bar(b)->GetSuperSystemStaff() != pEndSystem)
            nTarget = b;
    }
    ASSERT_GT(nTarget, 0) << "the score has one system";

    // Selected, its end handle is pressed and dragged to the middle of that bar; the release moves the end.
    // At full size the end handle stands clear of the opening's handle beside it.
    View()->SetZoomPercent(100);
    // The range selected for the button is still in place; it is replaced by the hairpin alone, so
    // that the press meets the hairpin's own handles.
    pSelect->ClearSelection(false);
    pSelect->AddSelectObject(pHairpin, true);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    // The end point is counted from the bar the line ends in, not from its start bar, hence
    // Bar(4).
    const QPoint from = DevicePoint(Bar(4), pHairpin->GetEndPoint());
    // The same height within the bar is kept, so the drag changes the bar and the horizontal place
    // of the end but not its height there.
    const QPoint to = DevicePoint(Bar(nTarget), CMPoint(Bar(nTarget)->GetBoundRect().width() / 2, pHairpin->GetEndPoint().y()));
    const int nBeforeDrag = Score()->GetActionManager()->GetPosition();
    // The halfway move makes this a drag with intermediate positions, not a jump. The two moves
    // and the release must still add up to one undo step, which is checked below.
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);

    // The hairpin is looked up again instead of trusting the old pointer, and the size check shows
    // that the drag left no second one behind.
    hairpins = HairpinsOf(Score());
    ASSERT_EQ(hairpins.size(), 1);
    pHairpin = hairpins[0];
    EXPECT_EQ(pHairpin->GetStartBar(), Bar(1));
    // With nTarget 6 the line runs from bar 1 to bar 6: a distance of 5 bars and 6 aliases.
    EXPECT_EQ(pHairpin->GetInterBarNum(), nTarget - 1);
    EXPECT_EQ(pHairpin->GetAliasCount(), nTarget);
    EXPECT_EQ(pHairpin->GetEndAlias()->GetSuperObject(), Bar(nTarget));
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBeforeDrag + 1);
    // The piece in the end bar's system is the last one, the start bar's the first.
    EXPECT_EQ(pHairpin->GetSegmentKind(pHairpin->GetStartAlias()), CScMultiBarMsg::SegmentFirst);
    EXPECT_EQ(pHairpin->GetSegmentKind(pHairpin->GetEndAlias()), CScMultiBarMsg::SegmentLast);

    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QImage screenshot = Window().grab().toImage();
    EXPECT_TRUE(screenshot.save(kit::OutputImagePath(QStringLiteral("line_spanner_hairpin_dragged.png"))));

    // Kept from the live score before saving, to compare with the value read from the file.
    const int nEndTime = pHairpin->GetEndTimeSlice();
    // The changed flag is set first, so that finding the project saved afterwards can come only
    // from the save itself.
    VorlisWindow::setChanged();
    Window().SaveProject(false, false);
    ASSERT_TRUE(VorlisWindow::IsSaved());
    // A second project reads the file, so the values below come from disk and not from the
    // window's score. Its bars are other objects, which is why the start bar is compared with
    // pReadStaff and not with Bar(1).
    COCRMusic reopened;
    ASSERT_TRUE(reopened.ReadProjectArchive(CMString(m_path)));
    ASSERT_NE(reopened.GetScore(), nullptr);
    const QVector<CScCrescendoMsg*> read = HairpinsOf(reopened.GetScore());
    ASSERT_EQ(read.size(), 1);
    CScStaff* pReadStaff = reopened.GetScore()->GetStaffAt(0);
    EXPECT_EQ(read[0]->GetStartBar(), pReadStaff->GetBarAt(1));
    EXPECT_EQ(read[0]->GetInterBarNum(), nTarget - 1);
    EXPECT_EQ(read[0]->GetEndTimeSlice(), nEndTime);
    EXPECT_EQ(read[0]->GetAliasCount(), nTarget);
    reopened.DeleteScore();
}

// Takes three pictures of the view: after the drag, after Undo and after a forced full redraw. The
// last serves as the reference. In the band where the dragged piece stood, the picture after Undo
// must equal it and the picture after the drag must not.
TEST_F(LineSpannerWindowTest, UndoingADragIntoTheNextSystemShowsWhatAFreshDrawingShows)
{
    CScSelect* pSelect = Score()->GetSelect();
    pSelect->SelectStaffRange(Score()->GetStaffAt(0), Score()->GetStaffAt(0)->GetPart()->GetPartID(), 1, 4, 0);
    Action("actionDeCresendoMsg")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(HairpinsOf(Score()).size(), 1);
    CScCrescendoMsg* pHairpin = HairpinsOf(Score())[0];
    CScSystemStaff* pEndSystem = Bar(4)->GetSuperSystemStaff();
    // Same search as in the test above: the first bar after the hairpin that lies in another
    // system.
    int nTarget = -1;
    for (int b = 5; b < Score()->GetStaffAt(0)->GetBarCount() && nTarget < 0; ++b) {
        if (Bar(b)->GetSuperSystemStaff() != pEndSystem)
            nTarget = b;
    }
    ASSERT_GT(nTarget, 0) << "the score has one system";

    View()->SetZoomPercent(100);
    pSelect->ClearSelection(false);
    pSelect->AddSelectObject(pHairpin, true);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    const QPoint from = DevicePoint(Bar(4), pHairpin->GetEndPoint());
    const QPoint to =
        DevicePoint(Bar(nTarget), CMPoint(Bar(nTarget)->GetBoundRect().width() / 2, pHairpin->GetEndPoint().y()));
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    // Without this check a drag that missed the handle would leave nothing for Undo to clear, and
    // the comparison of pictures would mean little.
    ASSERT_EQ(HairpinsOf(Score())[0]->GetAliasCount(), nTarget) << "the drag reached the next system";
    const QImage dragged = View()->grab().toImage();

    Action("actionUndo")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(HairpinsOf(Score())[0]->GetAliasCount(), 4);
    // Grabbed before the forced redraw below, which would wipe out any remains this picture is
    // meant to show.
    const QImage undone = View()->grab().toImage();
    View()->RedrawView(CMRect(), true);
    QApplication::processEvents();
    const QImage fresh = View()->grab().toImage();
    // Compared where the dragged piece stood, the next system's bars, clear of the caret and the selection.
    CScSystemStaff* pNext = Bar(nTarget)->GetSuperSystemStaff();
    ASSERT_NE(pNext, nullptr);
    // The band runs over the whole width of the view, from four of these units above the target
    // bar's origin to twelve below it. The smaller edge and the absolute difference make it valid
    // whichever edge maps lower: edges at 400 and 720 give a top of 400 and a height of 320.
    const int nSpace = pNext->GetStaffHeightPt();
    const int nTop = DevicePoint(Bar(nTarget), CMPoint(0, -4 * nSpace)).y();
    const int nBottom = DevicePoint(Bar(nTarget), CMPoint(0, 12 * nSpace)).y();
    const QRect area = QRect(0, std::min(nTop, nBottom), fresh.width(), std::abs(nBottom - nTop)).intersected(fresh.rect());
    // With the next system out of view there would be nothing to compare.
    ASSERT_FALSE(area.isEmpty());
    // The control for the check after it: the dragged piece must really show in this band, or
    // equal pictures would prove nothing.
    EXPECT_FALSE(dragged.copy(area) == fresh.copy(area));
    EXPECT_TRUE(undone.copy(area) == fresh.copy(area)) << "the piece in the next system is gone from the screen too";
}

// Imported hairpins, octave and trill lines in the window: each piece drawn on both sides of a system break,
// where the view shows it.
TEST_F(LineSpannerWindowTest, ImportedLinesShowTheirPiecesOnBothSidesOfABreak)
{
    // The project the fixture opened holds the tempo its open added; the import would first offer to save it.
    VorlisWindow::SetSaved(true);
    ASSERT_TRUE(Window().ImportMusicXMLFile(kit::SourcePath(QStringLiteral("tests/data/musicxml/spanners-across-breaks.musicxml"))));
    // Taken only after the import, which replaces the score the fixture opened.
    CScScore* pScore = Score();
    ASSERT_NE(pScore, nullptr);
    View()->SetZoomPercent(100);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    View()->RenderScoreImages();
    // One picture serves all the lines below, so zoom and layout must stay as they are until the
    // loop ends.
    const QImage shown = View()->grab().toImage();
    shown.save(kit::OutputImagePath(QStringLiteral("line_spanners_imported.png")));

    int nCrossing = 0;
    CScStaff* pStaff = pScore->GetStaffAt(0);
    for (int b = 0; b < pStaff->GetBarCount(); ++b) {
        for (CScObject* pSub = pStaff->GetBarAt(b)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
            // Every line class here derives from the multi-bar one; only the three kinds under
            // test go on, and other lines in the file are passed over.
            auto* pLine = qobject_cast<CScMultiBarMsg*>(pSub);
            if (!pLine || !(qobject_cast<CScCrescendoMsg*>(pLine) || qobject_cast<CSc8VABMsg*>(pLine) ||
                            qobject_cast<CScTrillMsg*>(pLine)))
                continue;
            CScMultiBarMsgAlias* pStart = pLine->GetStartAlias();
            CScMultiBarMsgAlias* pEnd = pLine->GetEndAlias();
            ASSERT_TRUE(pStart && pEnd) << pLine->metaObject()->className();
            // A start piece of kind SegmentFirst means that the line goes on in a later system.
            // Lines that stay within one system have another kind and are not counted.
            if (pLine->GetSegmentKind(pStart) != CScMultiBarMsg::SegmentFirst)
                continue;
            ++nCrossing;
            EXPECT_EQ(pLine->GetSegmentKind(pEnd), CScMultiBarMsg::SegmentLast) << pLine->metaObject()->className();
            // Each piece inks the view inside its own box.
            for (CScMultiBarMsgAlias* pAlias : {pStart, pEnd}) {
                // Asking for more than ten dark pixels keeps a few stray ones from passing for a
                // drawn piece.
                EXPECT_GT(InkInAliasBox(shown, pAlias), 10)
                    << pLine->metaObject()->className() << " bar " << pAlias->GetSuperBar()->GetBarNo();
            }
        }
    }
    // The crescendo, the octave line and the trill line each cross a break.
    EXPECT_EQ(nCrossing, 3);
}

// A click on an imported hairpin's piece in a later bar selects it; Delete takes it off in one step and Undo
// brings it back with its aliases.
TEST_F(LineSpannerWindowTest, AClickedImportedHairpinIsDeletedAndUndoBringsItBack)
{
    // The project the fixture opened holds the tempo its open added; the import would first offer to save it.
    VorlisWindow::SetSaved(true);
    ASSERT_TRUE(Window().ImportMusicXMLFile(kit::SourcePath(QStringLiteral("tests/data/musicxml/spanners-across-breaks.musicxml"))));
    View()->SetZoomPercent(100);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    View()->RenderScoreImages();
    QVector<CScCrescendoMsg*> hairpins = HairpinsOf(Score());
    // The file holds two hairpins; the first in bar order is clicked and deleted, and the other
    // must survive.
    ASSERT_EQ(hairpins.size(), 2);
    CScCrescendoMsg* pHairpin = hairpins[0];
    const int nAliases = pHairpin->GetAliasCount();
    // With more than two aliases the bar after the start bar is neither the first nor the last, so
    // the click lands away from both ends.
    ASSERT_GT(nAliases, 2);
    // The middle of its piece over the bar after its start bar, on the wedge's upper leg.
    CScBar* pStart = pHairpin->GetStartBar();
    CScBar* pNext = pStart->GetNextBar();
    // Gives the middle of the next bar, counted from the start bar. With the bars at 100 and 400
    // and a width of 300, this is 400 - 100 + 150 = 450. It relies on both bars standing in the
    // same system.
    const int nX = pNext->GetPosX() - pStart->GetPosX() + pNext->GetBoundRect().width() / 2;
    CMPoint p1;
    CMPoint p2;
    pHairpin->GetSegmentPoints(pHairpin->GetStartAlias(), &p1, &p2, pHairpin->GetSegmentKind(pHairpin->GetStartAlias()));
    // The share of the piece's length that lies left of the click; the lower bound of 1 avoids
    // dividing by zero. The upper leg rises in proportion: with the piece from 50 to 850 and nX at
    // 450, t is 0.5, and a gap width of 60 puts the click 30 above the starting point.
    const double t = double(nX - p1.x()) / std::max(1, p2.x() - p1.x());
    const int nY = p1.y() - static_cast<int>(t * pHairpin->GetGapWidth());
    const QPoint at = DevicePoint(pStart, CMPoint(nX, nY));
    // Clicked twice: the second click on the selected line moves nothing.
    for (int nClick = 0; nClick < 2; ++nClick) {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    hairpins = HairpinsOf(Score());
    ASSERT_EQ(hairpins.size(), 2);
    // The same object, not an equal one: the clicks must not have replaced it.
    EXPECT_EQ(hairpins[0], pHairpin);
    ASSERT_TRUE(pHairpin->IsSelected());

    // Read after the clicks, so that only the deletion is measured.
    const int nBefore = Score()->GetActionManager()->GetPosition();
    Action("actionDelete")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(HairpinsOf(Score()).size(), 1);
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    hairpins = HairpinsOf(Score());
    ASSERT_EQ(hairpins.size(), 2);
    // The restored hairpin is judged by its place in the list and its number of aliases, not by
    // its pointer.
    EXPECT_EQ(hairpins[0]->GetAliasCount(), nAliases);
    // The view draws it again where it stood, without a full redraw.
    View()->RenderScoreImages();
    QApplication::processEvents();
    const QImage shown = View()->grab().toImage();
    EXPECT_GT(InkInAliasBox(shown, hairpins[0]->GetStartAlias()), 10);
}

// Lines > Glissando joins the first and the last selected note in one step; Undo takes it away.
TEST_F(LineSpannerWindowTest, AGlissandoJoinsTheSelectedNotesInOneStep)
{
    // Counts the glissandi over the whole staff, so that a second one in another bar would show up
    // too. It asks for the score at each call and leaves out deleted objects, which is how the
    // count falls to 0 after Undo.
    auto glissandi = [this] {
        int count = 0;
        for (int b = 0; b < Score()->GetStaffAt(0)->GetBarCount(); ++b) {
            for (CScObject* pSub = Bar(b)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
                count += qobject_cast<CScGlissandoMsg*>(pSub) && !pSub->IsDeleted() ? 1 : 0;
        }
        return count;
    };
    CScSelect* pSelect = Score()->GetSelect();
    // Bars 2 and 3 by index hold one quarter note each, so the first and the last selected note
    // stand in neighbouring bars.
    pSelect->SelectStaffRange(Score()->GetStaffAt(0), Score()->GetStaffAt(0)->GetPart()->GetPartID(), 2, 3, 0);
    ASSERT_GT(pSelect->GetTargetCount(), 0);
    // Looked up by object name, which gives null if the window has no such action; the check stops
    // the test before the trigger.
    QAction* pLine = Window().findChild<QAction*>(QStringLiteral("actionLine_Glissando"));
    ASSERT_NE(pLine, nullptr);
    const int nBefore = Score()->GetActionManager()->GetPosition();
    pLine->trigger();
    QApplication::processEvents();
    ASSERT_EQ(glissandi(), 1);
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    CScGlissandoMsg* pGlissando = nullptr;
    for (CScObject* pSub = Bar(2)->GetFirstSubObject(); pSub && !pGlissando; pSub = pSub->GetNextObject())
        pGlissando = qobject_cast<CScGlissandoMsg*>(pSub);
    ASSERT_NE(pGlissando, nullptr);
    // One bar from start to end, hence an alias in each of the two bars.
    EXPECT_EQ(pGlissando->GetInterBarNum(), 1);
    EXPECT_EQ(pGlissando->GetAliasCount(), 2);
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(glissandi(), 0);
}

// Here the target is the note at the input cursor instead of a selected range. The test asks two
// things of the button: that the hairpin starts in that note's bar, and that the view is told of
// it.
TEST_F(LineSpannerWindowTest, AHairpinPutOnTheNoteBeingEnteredIsShownAtOnce)
{
    auto* pChord = qobject_cast<CScStem*>(Bar(2)->GetFirstNote());
    ASSERT_NE(pChord, nullptr);
    // Editing is resumed before the head is made the target, and the cursor is checked afterwards,
    // so the button is known to act during note entry.
    Score()->GetEdit()->ResumeEdit();
    Score()->SetEditTarget(pChord->GetNoteHead(0), true);
    ASSERT_TRUE(Score()->IsInputCursorActive());
    // The spy is made after the set-up, so signals from entering edit mode are not counted. No
    // events are processed between the trigger and the count, so a signal that waited for the
    // event loop would come too late.
    QSignalSpy shown(View(), &CScoreView::scoreViewChanged);
    Action("actionCresendoMsg")->trigger();
    ASSERT_EQ(HairpinsOf(Score()).size(), 1);
    EXPECT_EQ(HairpinsOf(Score())[0]->GetStartBar(), Bar(2));
    EXPECT_GE(shown.count(), 1) << "the view was not told to draw the new line";
}

// Covers two gestures on one line: drawing it with the tool, then dragging its peak from the start
// bar into the end bar. The second has to be an undo step of its own, so that undoing it moves the
// peak back and leaves the line.
TEST_F(LineSpannerWindowTest, AHalfPedalLineIsDrawnWithTheToolAndItsPeakDraggedInOneStep)
{
    // Collects the pedal lines afresh at each call, since a drag or an Undo may change what the
    // bars hold.
    auto pedals = [this] {
        QVector<CScHalfPedal2Msg*> found;
        for (int b = 0; b < Score()->GetStaffAt(0)->GetBarCount(); ++b) {
            for (CScObject* pSub = Bar(b)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
                if (auto* pPedal = qobject_cast<CScHalfPedal2Msg*>(pSub); pPedal && !pPedal->IsDeleted())
                    found << pPedal;
            }
        }
        return found;
    };
    View()->SetZoomPercent(100);
    QAction* pTool = Window().findChild<QAction*>(QStringLiteral("actionLine_HalfPedal2"));
    ASSERT_NE(pTool, nullptr);
    pTool->trigger();
    QApplication::processEvents();
    const int nSpace = Bar(1)->GetSuperSystemStaff()->GetStaffHeightPt();
    // Press and release share one height, five units below the bar's origin, so the line is drawn
    // level.
    const QPoint from = DevicePoint(Bar(1), CMPoint(60, 5 * nSpace));
    const QPoint to = DevicePoint(Bar(2), CMPoint(Bar(2)->GetBoundRect().width() / 2, 5 * nSpace));
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    ASSERT_EQ(pedals().size(), 1);
    CScHalfPedal2Msg* pPedal = pedals()[0];
    EXPECT_EQ(pPedal->GetStartBar(), Bar(1));
    EXPECT_EQ(pPedal->GetInterBarNum(), 1);
    EXPECT_TRUE(pPedal->IsHorizoned());
    // The peak starts a line space after the start.
    EXPECT_EQ(pPedal->GetAcuteInterBarNum(), 0);
    // The peak's horizontal place is counted from the bar the peak stands in. It can be compared
    // with the start position here because the peak is still in the start bar.
    EXPECT_EQ(pPedal->GetAcutePoint().x(), pPedal->GetPosX() + pPedal->GetLineSpace());

    // Out of the tool, selected, the peak is pressed and dragged into the end bar: one step.
    View()->OnCmd_ESC();
    QApplication::processEvents();
    // The tool must be off before the next press, which is meant to take hold of the peak and not
    // to draw another line.
    ASSERT_FALSE(Score()->IsEditStatus());
    CScSelect* pSelect = Score()->GetSelect();
    pSelect->ClearSelection(false);
    pSelect->AddSelectObject(pPedal, true);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    // The handle's horizontal place comes from the peak and its height from the line's own
    // position.
    const CMPoint peak(pPedal->GetAcutePoint().x(), pPedal->GetPosY());
    const QPoint press = DevicePoint(Bar(1), peak);
    const QPoint release = DevicePoint(Bar(2), CMPoint(40, pPedal->GetPosY()));
    const int nBefore = Score()->GetActionManager()->GetPosition();
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (press + release) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, release, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, release, Qt::NoButton);
    ASSERT_EQ(pedals().size(), 1);
    pPedal = pedals()[0];
    EXPECT_EQ(pPedal->GetAcuteInterBarNum(), 1);
    // The drop point went from score units to whole pixels and back, so a difference of up to 2 is
    // allowed. The value is counted from the end bar now, as the peak has moved there.
    EXPECT_NEAR(pPedal->GetAcutePoint().x(), 40, 2);
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), nBefore + 1);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(QStringLiteral("half_pedal_peak_dragged.png"))));
    Action("actionUndo")->trigger();
    QApplication::processEvents();
    // The pedal line is still there after Undo; only its peak is back in the start bar.
    EXPECT_EQ(pedals()[0]->GetAcuteInterBarNum(), 0);
}

// The press is in bar 2 and the release in bar 1, by index. The line must still be stored from the
// earlier bar to the later one, with the inversed flag telling that it was drawn the other way.
TEST_F(LineSpannerWindowTest, TheFirstHalfPedalFormDraggedBackwardsRunsFromThePointerToThePressTurnedOver)
{
    View()->SetZoomPercent(100);
    QAction* pTool = Window().findChild<QAction*>(QStringLiteral("actionLine_HalfPedal1"));
    ASSERT_NE(pTool, nullptr);
    pTool->trigger();
    QApplication::processEvents();
    const int nSpace = Bar(1)->GetSuperSystemStaff()->GetStaffHeightPt();
    const QPoint from = DevicePoint(Bar(2), CMPoint(Bar(2)->GetBoundRect().width() / 2, 5 * nSpace));
    const QPoint to = DevicePoint(Bar(1), CMPoint(60, 5 * nSpace));
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    CScHalfPedal1Msg* pLine = nullptr;
    // Searches the first four bars instead of only the expected one, so that a line put in the
    // wrong bar is reported by the start bar check and not as missing.
    for (int b = 0; b < 4 && !pLine; ++b) {
        for (CScObject* pSub = Bar(b)->GetFirstSubObject(); pSub && !pLine; pSub = pSub->GetNextObject())
            pLine = pSub->IsDeleted() ? nullptr : qobject_cast<CScHalfPedal1Msg*>(pSub);
    }
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(pLine->GetStartBar(), Bar(1));
    EXPECT_EQ(pLine->GetInterBarNum(), 1);
    EXPECT_TRUE(pLine->IsInversed());
    EXPECT_EQ(pLine->GetAliasCount(), 2);
}

// The Lines submenu's staff line, vibrato line and highlight tools, each dragged from bar 2 back to bar 1: the
// staff line and the highlight run from the pointer to the press, the vibrato line (kept level, never
// backwards) a line space from the press.
TEST_F(LineSpannerWindowTest, TheStaffLineAndVibratoToolsDrawTheirLinesByDragging)
{
    View()->SetZoomPercent(100);
    const int nSpace = Bar(1)->GetSuperSystemStaff()->GetStaffHeightPt();
    // One tool with the class it must create and the place its line must take: the zero-based
    // start bar and the distance in bars to the end. The alias count follows as that distance plus
    // one.
    struct Case {
        const char* action;
        const QMetaObject* kind;
        int startBar;
        int bars;
    };
    // The press is in bar 2 and the pointer ends in bar 1. The first two lines therefore start at
    // bar 1 and reach one bar on, while the vibrato line stays in bar 2 with a single alias.
    const Case cases[] = {{"actionLine_StaffLine", &CScStaffGraphicLineMsg::staticMetaObject, 1, 1},
                          {"actionLine_Highlight", &CScHighlightMsg::staticMetaObject, 1, 1},
                          {"actionLine_Vibrato", &CScRongumMsg::staticMetaObject, 2, 0}};
    // The lines drawn in earlier rounds stay in the score, so each round needs a class of its own
    // to find its line.
    for (const Case& c : cases) {
        QAction* pTool = Window().findChild<QAction*>(QString::fromLatin1(c.action));
        ASSERT_NE(pTool, nullptr) << c.action;
        pTool->trigger();
        QApplication::processEvents();
        const QPoint from = DevicePoint(Bar(2), CMPoint(Bar(2)->GetBoundRect().width() / 2, -3 * nSpace));
        const QPoint to = DevicePoint(Bar(1), CMPoint(60, -5 * nSpace));
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        CScMultiBarMsg* pLine = nullptr;
        for (int b = 0; b < 4 && !pLine; ++b) {
            for (CScObject* pSub = Bar(b)->GetFirstSubObject(); pSub && !pLine; pSub = pSub->GetNextObject()) {
                // Compares the exact class; a cast would also accept an object of a derived class.
                if (!pSub->IsDeleted() && pSub->metaObject() == c.kind)
                    pLine = qobject_cast<CScMultiBarMsg*>(pSub);
            }
        }
        ASSERT_NE(pLine, nullptr) << c.action;
        EXPECT_EQ(pLine->GetStartBar(), Bar(c.startBar)) << c.action;
        EXPECT_EQ(pLine->GetInterBarNum(), c.bars) << c.action;
        EXPECT_EQ(pLine->GetAliasCount(), c.bars + 1) << c.action;
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        EXPECT_TRUE(Window().grab().toImage().save(
            kit::OutputImagePath(QStringLiteral("%1.png").arg(QString::fromLatin1(c.action)))));
    }
}

} // namespace

namespace {

// An octave line drawn out with the tool turns its hook to where the pointer went, whatever its kind: dragged
// up from below the staff an 8vb line's hook points up at the staff. Drawn out level, or a hand's shake off
// level, the hook points at the staff: up under it, down over it. Turned round, the hook at the start lies
// inside what the first piece repaints.
TEST_F(LineSpannerWindowTest, AnOctaveLinesHookFollowsTheDragAndItsRepaintHoldsTheTurnedHook)
{
    View()->SetZoomPercent(100);
    const int nSpace = Bar(1)->GetSuperSystemStaff()->GetStaffHeightPt();
    // Heights are counted from the bar's origin and grow downwards, so a toY below fromY in value
    // is an upward drag. The last field is the direction the hook must take.
    struct Case
    {
        const char* tool;
        int fromY;
        int toY;
        bool up;
    };
    // The first four rows move a full unit, and the hook follows the pointer. The last four move
    // by nothing or by a third of a unit, and the side of the staff decides instead. With a unit
    // of 30, the seventh row goes from -180 to -190: the pointer went up, yet the hook must point
    // down because the line is above the staff.
    const Case cases[] = {{"pushButton_MeasTool_Clef_Oct8rb", 5 * nSpace, 4 * nSpace, true},
                          {"pushButton_MeasTool_Clef_Oct8rb", 5 * nSpace, 6 * nSpace, false},
                          {"pushButton_MeasTool_Clef_Oct8ra", -6 * nSpace, -5 * nSpace, false},
                          {"pushButton_MeasTool_Clef_Oct15ma", -5 * nSpace, -6 * nSpace, true},
                          {"pushButton_MeasTool_Clef_Oct8rb", 5 * nSpace, 5 * nSpace, true},
                          {"pushButton_MeasTool_Clef_Oct8rb", 5 * nSpace, 5 * nSpace + nSpace / 3, true},
                          {"pushButton_MeasTool_Clef_Oct8ra", -6 * nSpace, -6 * nSpace - nSpace / 3, false},
                          {"pushButton_MeasTool_Clef_Oct8ra", -6 * nSpace, -6 * nSpace, false}};
    // All rounds draw the same class from the same bar, so the lines already handled are
    // remembered here and passed over when the new one is looked for.
    QVector<CSc8VABMsg*> earlier;
    for (const Case& c : cases) {
        QAction* pTool = Window().findChild<QAction*>(QString::fromLatin1(c.tool));
        ASSERT_NE(pTool, nullptr) << c.tool;
        pTool->trigger();
        QApplication::processEvents();
        const QPoint from = DevicePoint(Bar(1), CMPoint(60, c.fromY));
        const QPoint to = DevicePoint(Bar(2), CMPoint(Bar(2)->GetBoundRect().width() / 2, c.toY));
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        // Leaves the tool, so that each round starts by choosing its own.
        View()->OnCmd_ESC();
        QApplication::processEvents();
        CSc8VABMsg* pLine = nullptr;
        for (CScObject* pSub = Bar(1)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject()) {
            if (auto* pFound = qobject_cast<CSc8VABMsg*>(pSub);
                pFound && !pFound->IsDeleted() && !earlier.contains(pFound))
                pLine = pFound;
        }
        ASSERT_NE(pLine, nullptr) << c.tool << " " << c.toY;
        // A negative stick height points up, since heights grow downwards.
        EXPECT_EQ(pLine->GetStickHeight() < 0, c.up) << c.tool << " " << c.toY;
        // The length is one and a half line spaces with the fraction cut off: a line space of 25
        // gives 37.
        EXPECT_EQ(std::abs(pLine->GetStickHeight()), static_cast<int>(1.5 * pLine->GetLineSpace())) << c.tool;

        // A long hook, well past what the line's own margins cover, turned to the start.
        pLine->SetStickHeight(static_cast<short>(c.up ? -150 : 150));
        pLine->SetInversed(true);
        View()->RefreshScoreViews(true);
        QApplication::processEvents();
        EXPECT_TRUE(Window().grab().toImage().save(kit::OutputImagePath(
            QStringLiteral("octave_%1_%2.png").arg(QString::fromLatin1(c.tool)).arg(c.up ? "up" : "down"))));
        CScMultiBarMsgAlias* pFirst = pLine->GetAliasAt(0);
        ASSERT_NE(pFirst, nullptr);
        CMPoint start;
        CMPoint end;
        const int kind = pLine->GetSegmentKind(pFirst);
        pLine->GetSegmentPoints(pFirst, &start, &end, kind);
        {
            // The drawing on this canvas is not looked at. The piece is drawn so that its cached
            // rectangle, read after this block, belongs to the hook as it is now.
            kit::Canvas canvas(200, 200);
            pLine->DrawSegment(canvas.DC(), Score(), pFirst, kind);
            canvas.Finish();
        }
        // The turned hook hangs from the start; what the piece repaints reaches past its end.
        const CMPoint hookEnd(start.x(), start.y() + pLine->GetStickHeight());
        const CMRect repaint = pFirst->GetCachedRect();
        // The point tested lies 4 units past the tip in the hook's direction, 46 in that example,
        // so a rectangle that ends exactly at the tip is not enough.
        EXPECT_TRUE(repaint.PtInRect(hookEnd + CMPoint(0, pLine->GetStickHeight() < 0 ? -4 : 4)))
            << c.tool << " " << repaint.top() << ".." << repaint.bottom() << " hook " << hookEnd.y();
        // The line stays in the score for the later rounds, with its hook back at the end.
        pLine->SetInversed(false);
        earlier << pLine;
    }
}

} // namespace
