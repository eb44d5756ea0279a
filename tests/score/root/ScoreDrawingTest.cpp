#include "ScoreFixture.h"
#include "kit/HeadlessHost.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/containers/CMRectArray.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/CMQuickDrawImage.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "score/core/SelectionFeedback.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScPreferenceStates.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/PageShadows.h"

#include <QPainter>

namespace {

constexpr int kZoom = 100;    // four model units to a pixel
constexpr int kPageGap = 200; // model units between pages on the drawing plane

struct HighlightsShown : HeadlessScPreferenceStates
{
    bool GetState_SystemStaffHighlightVisible() const override { return true; }
    bool GetState_CtrlPointVisible() const override { return true; }
};

// A score of two one-staff parts on count A4 pages placed side by side on the drawing plane, each page with
// one system of three bars with treble clefs and a quarter note in every bar of the upper staff. The whole
// drawing plane is drawn into one image at a quarter of a pixel per unit, the workspace grey.
class ScoreDrawingTest : public ScoreTest
{
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        PrepareMusicDrawing();
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
    void TearDown() override
    {
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        ApplicationMode::Reset();
        CMDCUtils::DeleteCMDCUtils();
        ScoreTest::TearDown();
    }

    void BuildPages(int count)
    {
        kit::BuildParts(&score, {1, 1}, 3 * count);
        for (CScStaff* staff : kit::AllStaves(&score))
            for (int b = 0; b < staff->GetBarCount(); ++b)
                staff->GetBarAt(b)->SetClefType(1);
        for (int p = 0; p < count; ++p) {
            CScPage* page = kit::AppendPage(&score);
            page->SetBasePosX(p * (page->GetWidth() + kPageGap));
            CScSystem* system = kit::AppendSystem(page, 3);
            if (system->GetFirstBarNo() != 3 * p) {
                system->SetFirstBarNo(3 * p, true, false);
                system->UpdateStaffBars(true, true);
            }
            pages.append(page);
        }
        CScStaff* upper = kit::AllStaves(&score)[0];
        for (int b = 0; b < upper->GetBarCount(); ++b) {
            auto* chord = new CScStem(upper->GetBarAt(b));
            chord->SetTimePosition(0);
            chord->SetNoteDuration(3, 0);
            upper->GetBarAt(b)->AddSubObject(chord);
            auto* head = new CScNoteHead(chord);
            head->SetDiat(39);
            head->SetMIDIKey(67);
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
            upper->GetBarAt(b)->UpdateLayout(0, false);
            chords.append(chord);
        }
    }

    CScStem* AddChord(CScBar* bar, int time, unsigned char type, int step)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        return chord;
    }
    // Spaces every system of the score anew after its bars were filled.
    void LayOut()
    {
        for (CScStaff* staff : kit::AllStaves(&score))
            for (int b = 0; b < staff->GetBarCount(); ++b)
                staff->GetBarAt(b)->UpdateLayout(0, false);
        CScGuideStaff* guide = score.GetPartList()->GetGuideStaff();
        for (int i = 0; i < guide->GetGuideBarCount(); ++i) {
            guide->GetGuideBarAt(i)->ClearSpringArray();
            guide->GetGuideBarAt(i)->SetResetSpaceState(true);
        }
        for (CScPage* page : pages) {
            CScSystem* system = page->GetSystemAt(0);
            system->AutoLayout(true, true, system->GetFirstBarNo());
            system->UpdateBarPositions();
        }
        for (CScStaff* staff : kit::AllStaves(&score))
            for (int b = 0; b < staff->GetBarCount(); ++b)
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub;
                     sub = sub->GetNextObject())
                    if (auto* chord = qobject_cast<CScStem*>(sub))
                        chord->UpdateStemLayout();
    }

    QImage NewImage() const
    {
        const CScPage* last = pages.last();
        QImage image(Device(last->GetBasePosX() + last->GetWidth()) + 40, Device(last->GetHeight()) + 40,
                     QImage::Format_RGB32);
        image.fill(kWorkspace);
        return image;
    }
    // Draws as the view does: clip, shadows, the score, clip cleared.
    void DrawView(QImage* image, const CMRect* clip, int mode = 0, bool printing = false)
    {
        CMDC dc;
        dc.BeginPaint(image, CMRect(0, 0, image->width(), image->height()));
        dc.SetZoom(kZoom);
        dc.SetPrintingState(printing);
        score.SetClipRects(clip, nullptr);
        score.DrawPageShadows(&dc, mode);
        score.DrawScore(&dc);
        dc.EndPaint();
    }
    static int Device(int units) { return units * kZoom / 400; }
    QRect PageArea(int index) const
    {
        const CScPage* page = pages[index];
        return QRect(Device(page->GetBasePosX()), 0, Device(page->GetWidth()), Device(page->GetHeight()));
    }
    // The last device column and row of a page's paper, as the context maps it.
    int PaperRight(int index) const
    {
        CMDC dc;
        dc.SetZoom(kZoom);
        const CScPage* page = pages[index];
        return dc.LPtoDP(page->GetBasePosX()) + dc.LPtoDP(page->GetWidth() + 1);
    }
    int PaperBottom(int index) const
    {
        CMDC dc;
        dc.SetZoom(kZoom);
        return dc.LPtoDP(pages[index]->GetBasePosY()) + dc.LPtoDP(pages[index]->GetHeight() + 1);
    }
    // Ink darker than the paper and the workspace inside the page: the notation.
    static int DarkCount(const QImage& image, QRect area)
    {
        int count = 0;
        area &= image.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
        return count;
    }

    const QRgb kWorkspace = qRgb(120, 120, 120);
    CScScore score;
    QVector<CScPage*> pages;
    QVector<CScStem*> chords;
};

TEST_F(ScoreDrawingTest, WithoutAClipEveryPageIsDrawnAndAClipOverPageTwoDrawsOnlyPageTwo)
{
    BuildPages(3);
    QImage all = NewImage();
    DrawView(&all, nullptr);
    for (int p = 0; p < 3; ++p) {
        EXPECT_GT(DarkCount(all, PageArea(p)), 500) << "page " << p + 1;
        EXPECT_EQ(all.pixel(PageArea(p).center()), qRgb(255, 255, 255)) << "paper of page " << p + 1;
    }

    // A clip over the middle of page 2: pages 1 and 3 are neither painted nor inked; the clip rectangles
    // are back in the drawing plane afterwards, though both other pages were skipped.
    const CMRect page2 = pages[1]->GetPageRect();
    CMRect clip;
    clip.SetRect(page2.left() + 400, 200, page2.right() - 400, 1200);
    QImage some = NewImage();
    CMDC dc;
    dc.BeginPaint(&some, CMRect(0, 0, some.width(), some.height()));
    dc.SetZoom(kZoom);
    score.SetClipRects(&clip, nullptr);
    score.DrawPageShadows(&dc, 0);
    score.DrawScore(&dc);
    dc.EndPaint();
    EXPECT_EQ(score.GetFirstClipRect(), clip);
    EXPECT_TRUE(score.GetSecondClipRect().IsRectEmpty());
    EXPECT_GT(DarkCount(some, PageArea(1)), 500);
    EXPECT_EQ(DarkCount(some, PageArea(0)), 0);
    EXPECT_EQ(DarkCount(some, PageArea(2)), 0);
    EXPECT_EQ(some.pixel(PageArea(0).center()), kWorkspace);
    EXPECT_EQ(some.pixel(PageArea(2).center()), kWorkspace);
    score.SetClipRects(nullptr, nullptr);
}

// The paper is the theme's: a colour the user keeps in the editor's settings shows on every page.
TEST_F(ScoreDrawingTest, ThePagesArePaintedWithTheThemesPaperColour)
{
    BuildPages(2);
    CMQuickDrawImage::GetInstance()->SetPaperColor(CMColorRef(250, 240, 200));
    QImage image = NewImage();
    DrawView(&image, nullptr);
    CMQuickDrawImage::DeleteInstance();
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(image.pixel(PageArea(p).center()), qRgb(250, 240, 200)) << "paper of page " << p + 1;
        EXPECT_GT(DarkCount(image, PageArea(p)), 500) << "the notation lies on the paper of page " << p + 1;
    }
}

TEST_F(ScoreDrawingTest, AnObjectIsInTheAreaToDrawByItsCachedRectangle)
{
    BuildPages(1);
    CScObject object;
    CMRect first;
    first.SetRect(0, 0, 100, 100);
    CMRect second;
    second.SetRect(1000, 1000, 1100, 1100);
    CMRect inFirst;
    inFirst.SetRect(50, 50, 150, 150);
    CMRect inSecond;
    inSecond.SetRect(1050, 1050, 1060, 1060);
    CMRect outside;
    outside.SetRect(500, 500, 600, 600);
    CMRect empty;
    empty.SetRectEmpty();
    struct Row
    {
        const char* name;
        const CMRect* first;
        const CMRect* second;
        CMRect cached;
        bool drawn;
    };
    const Row rows[] = {
        {"no clip", nullptr, nullptr, outside, true},
        {"empty cached rectangle", &first, nullptr, empty, true},
        {"meets the first", &first, &second, inFirst, true},
        {"meets the second", &first, &second, inSecond, true},
        {"meets neither", &first, &second, outside, false},
        {"second only, missed", nullptr, &second, inFirst, false},
    };
    for (const Row& row : rows) {
        score.SetClipRects(row.first, row.second);
        object.SetCachedRect(row.cached);
        EXPECT_EQ(score.IsInRefreshRect(&object), row.drawn) << row.name;
    }
    // Moving the clip moves only what is set: an empty one stays empty.
    score.SetClipRects(&first, nullptr);
    score.OffsetClipRects(-30, 10);
    EXPECT_EQ(score.GetFirstClipRect(), CMRect(first.translated(-30, 10)));
    EXPECT_TRUE(score.GetSecondClipRect().IsRectEmpty());
    score.SetClipRects(nullptr, nullptr);
}

TEST_F(ScoreDrawingTest, PrintingDrawsTheNotationWithoutBackgroundsFramesShadowsOrInputPreview)
{
    BuildPages(2);
    // A note being entered at the first chord, an eighth: its bar shows the rest that fills the beat.
    chords[0]->SetNoteDuration(4, 0);
    chords[0]->GetSuperBar()->UpdateLayout(0, false);
    ASSERT_GT(chords[0]->GetFillRestValues(nullptr), 0);
    auto* cursor = new CScStem(&score);
    score.GetEdit()->SetEditObject(cursor);
    score.SetEditTarget(chords[0]->GetFirstNoteHead(), false);
    ASSERT_TRUE(score.IsInputCursorActive());
    const QRgb preview = gColorCerulean.GetRGB();
    const QRgb frame = CScPage::FrameColor().GetRGB();

    QImage screen = NewImage();
    DrawView(&screen, nullptr);
    QImage paper = NewImage();
    DrawView(&paper, nullptr, 0, true);

    const QRect page1 = PageArea(0);
    const QRect belowPage(page1.left() + 10, PaperBottom(0) + 2, page1.width() - 20, 3);
    EXPECT_EQ(screen.pixel(page1.center()), qRgb(255, 255, 255));
    // The frame along the page's left edge.
    const QRect leftEdge(page1.left(), 300, 1, 200);
    EXPECT_EQ(kit::ColourCount(screen.copy(leftEdge), frame), leftEdge.height());
    EXPECT_GT(kit::ColourCount(screen, preview), 0);
    EXPECT_LT(qGray(screen.pixel(belowPage.center())), qGray(kWorkspace)) << "the shadow below the page";

    EXPECT_GT(DarkCount(paper, page1), 500) << "the notation is printed";
    EXPECT_EQ(paper.pixel(page1.center()), kWorkspace) << "no paper background";
    EXPECT_EQ(kit::ColourCount(paper.copy(leftEdge), frame), 0);
    EXPECT_EQ(kit::ColourCount(paper, preview), 0);
    EXPECT_EQ(paper.pixel(belowPage.center()), kWorkspace);
    score.GetEdit()->SetEditObject(nullptr);
    delete cursor;
}

TEST_F(ScoreDrawingTest, APartScoresPagesHaveTheirOwnFrame)
{
    auto* part = kit::AddPartScore(score.GetDefPartScoreList(), QStringLiteral("Flute"));
    CScPage* page = kit::AppendPage(part);
    kit::AppendSystem(page, 3);
    QImage image(Device(page->GetWidth()) + 20, Device(page->GetHeight()) + 20, QImage::Format_RGB32);
    image.fill(kWorkspace);
    CMDC dc;
    dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
    dc.SetZoom(kZoom);
    part->DrawScore(&dc);
    dc.EndPaint();
    EXPECT_GT(kit::ColourCount(image, CScPage::PartScoreFrameColor().GetRGB()), 2 * Device(page->GetWidth()));
    // The smoothed edges of the music glyphs may take any grey, the plain frame's among them: the plain frame is
    // looked for along the page's edges, where it would be drawn.
    QImage edges = image;
    QPainter inside(&edges);
    inside.fillRect(QRect(3, 3, Device(page->GetWidth()) - 6, Device(page->GetHeight()) - 6), Qt::white);
    inside.end();
    EXPECT_EQ(kit::ColourCount(edges, CScPage::FrameColor().GetRGB()), 0);
}

TEST_F(ScoreDrawingTest, APartScoresPageNamesItsPartWhereThePartNameModeAsksForIt)
{
    // The name's own colour, looked for in the band above the top margin from the left one; a part score
    // without a name shows the program's name for one.
    const CMColorRef nameColour(200, 30, 40);
    struct Case
    {
        bool partScore;
        unsigned char mode;
        const char* name;
        bool shown;
    };
    for (const Case& c : {Case{true, 1, "Flute", true}, Case{true, 0, "Flute", false},
                          Case{true, 1, "", true}, Case{false, 1, "Flute", false}}) {
        SCOPED_TRACE(testing::Message() << c.partScore << " mode " << int(c.mode) << " " << c.name);
        CScScore main;
        CScScore* target = c.partScore ? kit::AddPartScore(main.GetDefPartScoreList(), QStringLiteral("Flute"))
                                       : &main;
        if (!c.partScore)
            kit::BuildParts(&main, {1}, 3);
        target->GetHeadInfo()->SetPartScoreName(CMString(c.name));
        target->GetHeadFont()->SetColorPartScoreName(nameColour);
        target->GetHeadView()->SetProperty(CScScoreHeadView::kPropPartNameMode, &c.mode);
        CScPage* page = kit::AppendPage(target);
        kit::AppendSystem(page, 3);
        QImage image(Device(page->GetWidth()), Device(page->GetHeight()), QImage::Format_RGB32);
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetZoom(kZoom);
        target->DrawScore(&dc);
        dc.EndPaint();
        const QImage band = image.copy(QRect(Device(page->GetLeftMargin()), 0,
                                             Device(page->GetWidth() / 2), Device(page->GetTopMargin())));
        const int named = kit::ColourCount(band, nameColour.GetRGB());
        if (c.shown)
            EXPECT_GT(named, 20);
        else
            EXPECT_EQ(named, 0);
    }
}

// A part name of two lines is drawn as two lines in the band above the top margin, not run together on one:
// its letters reach over more than one line's height, and both lines stay on the paper.
TEST_F(ScoreDrawingTest, APartScoresTwoLineNameStandsOnTwoLines)
{
    const CMColorRef nameColour(200, 30, 40);
    // The first and last pixel row that hold the name's colour.
    auto inkedRows = [&](const QString& name) {
        CScScore main;
        CScScore* target = kit::AddPartScore(main.GetDefPartScoreList(), QStringLiteral("Voice"));
        target->GetHeadInfo()->SetPartScoreName(CMString(name));
        target->GetHeadFont()->SetColorPartScoreName(nameColour);
        CScPage* page = kit::AppendPage(target);
        kit::AppendSystem(page, 3);
        QImage image(Device(page->GetWidth()), Device(page->GetHeight()), QImage::Format_RGB32);
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetZoom(kZoom);
        target->DrawScore(&dc);
        dc.EndPaint();
        const QImage band = image.copy(QRect(Device(page->GetLeftMargin()), 0, Device(page->GetWidth() / 2),
                                             Device(page->GetTopMargin())));
        int first = -1;
        int last = -1;
        for (int y = 0; y < band.height(); ++y) {
            for (int x = 0; x < band.width(); ++x) {
                if (band.pixel(x, y) == nameColour.GetRGB()) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        return std::make_pair(first, last);
    };
    const auto one = inkedRows(QStringLiteral("Singstimme"));
    const auto two = inkedRows(QStringLiteral("Singstimme\nVoice"));
    ASSERT_GE(one.first, 0);
    ASSERT_GE(two.first, 0);
    EXPECT_GT(two.second - two.first, 3 * (one.second - one.first) / 2);
}

// In page arrangement mode 3 the pages stand in pairs: an even page with a page after it casts no right
// shadow. Other modes give every page its right shadow.
TEST_F(ScoreDrawingTest, TheRightShadowFollowsThePageArrangementMode)
{
    BuildPages(6);
    struct Row
    {
        int mode;
        QVector<bool> right;
    };
    const Row rows[] = {
        {3, {true, false, true, false, true, true}},
        {0, {true, true, true, true, true, true}},
        {4, {true, true, true, true, true, true}},
    };
    for (const Row& row : rows) {
        QImage image = NewImage();
        DrawView(&image, nullptr, row.mode);
        for (int p = 0; p < 6; ++p) {
            const QRect area = PageArea(p);
            const QPoint besideRight(PaperRight(p) + 3, area.center().y());
            const bool shadow = qGray(image.pixel(besideRight)) < qGray(kWorkspace);
            EXPECT_EQ(shadow, row.right[p]) << "mode " << row.mode << ", page " << p + 1;
            EXPECT_LT(qGray(image.pixel(area.center().x(), PaperBottom(p) + 3)), qGray(kWorkspace))
                << "bottom shadow, mode " << row.mode << ", page " << p + 1;
        }
    }
}

TEST_F(ScoreDrawingTest, HighlightsUnderlayOnlyTheCaretsPageAndStaffNumbersStayOnThePaper)
{
    BuildPages(2);
    score.SetCaretBar(kit::AllStaves(&score)[0]->GetBarAt(3));
    ASSERT_EQ(score.GetCurrentPage(true), pages[1]);
    // The first system reaches the right edge of its page, so its numbers must be pulled back onto it.
    CScSystem* wide = pages[1]->GetSystemAt(0);
    wide->SetWidth(pages[1]->GetWidth() - wide->GetPosX());
    CScPart* flute = kit::AllStaves(&score)[0]->GetPart();
    const CMColorRef fluteColour(255, 200, 120);
    flute->SetColor(fluteColour, false);
    HighlightsShown shown;
    ScPreferenceStates::Register(&shown);
    score.SetStaffIdVisible(true);

    QImage image = NewImage();
    DrawView(&image, nullptr);
    kit::SaveTestImage(image);
    // Alpha 230 over white paper: close to the part's colour, under page 2's first staff only.
    auto highlighted = [&](int page) {
        int count = 0;
        const QRect area = PageArea(page);
        for (int y = area.top(); y < area.bottom(); y += 2)
            for (int x = area.left(); x < area.right(); x += 2) {
                const QColor c(image.pixel(x, y));
                count += std::abs(c.red() - 255) < 4 && std::abs(c.green() - 205) < 6 &&
                                 std::abs(c.blue() - 136) < 8
                             ? 1
                             : 0;
            }
        return count;
    };
    EXPECT_GT(highlighted(1), 100);
    EXPECT_EQ(highlighted(0), 0);

    // The numbers: on page 2 pulled back so that they end at the page's right edge, none beyond it.
    score.SetStaffIdVisible(false);
    QImage without = NewImage();
    DrawView(&without, nullptr);
    CScSystemStaff* staff = wide->GetSystemStaffAt(0);
    const int staffBottom = Device(wide->GetPosY() + staff->GetPosY());
    const QRect page2 = PageArea(1);
    const QRect nearRightEdge(page2.right() - 40, staffBottom - 30, 41, 36);
    EXPECT_GT(DarkCount(image, nearRightEdge), DarkCount(without, nearRightEdge) + 10);
    const QRect beyond(page2.right() + 1, staffBottom - 30, 30, 36);
    EXPECT_EQ(DarkCount(image, beyond), DarkCount(without, beyond));
}

// Names set on the staves show at their systems' left edges, in the room the systems' indent made for them.
TEST_F(ScoreDrawingTest, StaffNamesShowAtTheSystemsLeftEdge)
{
    BuildPages(1);
    QVector<CScStaff*> staves = kit::AllStaves(&score);
    CScSystem* system = pages[0]->GetSystemAt(0);
    staves[0]->AddStaffName(CMString("Violin"), CMString("I"), CMString(), CMString(), 2, 0, CMString("Vl."), 0);
    staves[1]->AddStaffName(CMString("Viola"), CMString(), CMString(), CMString(), 2, 0, CMString("Va."), 0);
    system->ResetStaffNames(true, true);
    system->FitLeftEdgeToStaffNames();
    const int left = Device(system->GetPosX());
    ASSERT_GT(left, Device(pages[0]->GetLeftMargin())) << "the system made room for the names";
    ASSERT_NE(system->GetSystemStaffAt(0)->GetStaffNameAlias(), nullptr);
    EXPECT_EQ(QString(system->GetSystemStaffAt(0)->GetStaffNameAlias()->GetDisplayText()),
              QStringLiteral("Violin I"));
    QImage image = NewImage();
    DrawView(&image, nullptr);
    kit::SaveTestImage(image);
    for (int k = 0; k < 2; ++k) {
        CScSystemStaff* staff = system->GetSystemStaffAt(k);
        const int bottom = Device(system->GetPosY() + staff->GetPosY());
        const int top = bottom - Device(staff->GetStaffHeight());
        const int margin = Device(pages[0]->GetLeftMargin());
        const QRect beforeStaff(margin - 4, top - 4, left - margin, bottom - top + 8);
        EXPECT_GT(DarkCount(image, beforeStaff), 20) << "staff " << k;
    }
}

// A piano's name printed on two lines stands as printed, one line over the other, beside the middle of the
// piano's two staves and left of their brace; the voice's one-line name beside its own staff.
TEST_F(ScoreDrawingTest, APartsNameStandsLeftOfItsBraceBesideTheMiddleOfItsStaves)
{
    kit::BuildParts(&score, {1, 2}, 3);
    CScPage* page = kit::AppendPage(&score);
    pages.append(page);
    CScSystem* system = kit::AppendSystem(page, 3);
    QVector<CScStaff*> staves = kit::AllStaves(&score);
    for (CScStaff* staff : staves)
        for (int b = 0; b < staff->GetBarCount(); ++b)
            staff->GetBarAt(b)->SetClefType(1);
    staves[1]->SetStaffConnection(2, CScStaff::kConnectStart);
    staves[2]->SetStaffConnection(2, CScStaff::kConnectStop);
    staves[0]->AddStaffName(CMString("Gesang"), CMString(), CMString(), CMString(), 2, 0, CMString(), 0);
    staves[1]->AddStaffName(CMString("Klavier"), CMString("Piano"), CMString(), CMString(), 2, 0, CMString(),
                            0);
    // The system makes room for the names once; drawn again without them, it stays where it is.
    system->ResetStaffNames(true, true);
    system->FitLeftEdgeToStaffNames();
    auto names = [&](bool shown) {
        system->ResetStaffNames(shown, true);
        QImage image = NewImage();
        DrawView(&image, nullptr);
        return image;
    };
    const QImage with = names(true);
    const QImage without = names(false);
    kit::SaveTestImage(with);
    // The names' own ink: what the drawing with them has darker than the one without, row band by row band.
    auto nameInk = [&](int top, int bottom) {
        QRect box;
        for (int y = std::max(top, 0); y <= bottom && y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (qGray(with.pixel(x, y)) < 60 && qGray(without.pixel(x, y)) >= 60)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const int systemTop = Device(system->GetPosY());
    auto staffTop = [&](int k) {
        CScSystemStaff* staff = system->GetSystemStaffAt(k);
        return systemTop + Device(staff->GetPosY() - staff->GetStaffHeight());
    };
    auto staffBottom = [&](int k) { return systemTop + Device(system->GetSystemStaffAt(k)->GetPosY()); };
    const int left = Device(system->GetPosX());
    const int braceWidth = Device(system->MeasureConnectionIndent());
    ASSERT_GT(braceWidth, 0);

    const int gap = (staffTop(1) - staffBottom(0)) / 2;
    const QRect voice = nameInk(staffTop(0) - gap, staffBottom(0) + gap);
    const QRect piano = nameInk(staffBottom(0) + gap, staffBottom(2) + gap);
    ASSERT_FALSE(voice.isNull());
    ASSERT_FALSE(piano.isNull());
    EXPECT_LT(piano.right(), left - braceWidth) << "the name stands clear of the brace";
    EXPECT_LT(voice.right(), left - braceWidth);
    // Two lines, their block centred between the upper staff's top and the lower staff's bottom line.
    EXPECT_GT(piano.height(), 2 * voice.height() - voice.height() / 2);
    const int middle = (staffTop(1) + staffBottom(2)) / 2;
    EXPECT_LE(std::abs(piano.center().y() - middle),
              Device(system->GetSystemStaffAt(1)->GetStaffHeight()) / 4);
    EXPECT_LE(std::abs(voice.center().y() - (staffTop(0) + staffBottom(0)) / 2),
              Device(system->GetSystemStaffAt(0)->GetStaffHeight()) / 4);
}

// The names of a bracketed quartet stand clear of the bracket, which is drawn three spaces out from the
// staves: the names ended inside its stroke.
TEST_F(ScoreDrawingTest, NamesStandLeftOfTheBracketOfTheirGroup)
{
    kit::BuildParts(&score, {1, 1}, 3);
    CScPage* page = kit::AppendPage(&score);
    pages.append(page);
    CScSystem* system = kit::AppendSystem(page, 3);
    QVector<CScStaff*> staves = kit::AllStaves(&score);
    staves[0]->SetStaffConnection(1, CScStaff::kConnectStart);
    staves[1]->SetStaffConnection(1, CScStaff::kConnectStop);
    staves[0]->AddStaffName(CMString("Violin"), CMString(), CMString(), CMString(), 2, 0, CMString(), 0);
    staves[1]->AddStaffName(CMString("Violoncello"), CMString(), CMString(), CMString(), 2, 0, CMString(), 0);
    system->ResetStaffNames(true, true);
    system->FitLeftEdgeToStaffNames();
    auto drawn = [&](bool shown) {
        system->ResetStaffNames(shown, true);
        QImage image = NewImage();
        DrawView(&image, nullptr);
        return image;
    };
    const QImage with = drawn(true);
    const QImage without = drawn(false);
    kit::SaveTestImage(with);
    const int left = Device(system->GetPosX());
    const int systemTop = Device(system->GetPosY());
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        CScSystemStaff* staff = system->GetSystemStaffAt(k);
        const int bottom = systemTop + Device(staff->GetPosY());
        const int top = bottom - Device(staff->GetStaffHeight());
        // Left of the staves: the bracket's ink in the drawing without names, the names' own ink.
        int bracketLeft = left;
        int nameRight = -1;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < left && x < with.width(); ++x) {
                const bool dark = qGray(with.pixel(x, y)) < 60;
                const bool darkWithout = qGray(without.pixel(x, y)) < 60;
                if (darkWithout)
                    bracketLeft = std::min(bracketLeft, x);
                else if (dark)
                    nameRight = std::max(nameRight, x);
            }
        }
        ASSERT_LT(bracketLeft, left) << "the bracket is drawn";
        ASSERT_GE(nameRight, 0) << "the name is drawn";
        // Where the two meet the name's ink is the bracket's: a name clear of it keeps a gap.
        const int gap = std::max(1, Device(staff->GetStaffHeightPt()) / 2);
        EXPECT_LT(nameRight + gap, bracketLeft) << "the name runs into the bracket";
    }
}

// The system manager's choice: a frame of its own colour around the chosen staff, none once it lets go.
TEST_F(ScoreDrawingTest, AChosenStaffIsFramedOnScreenOnly)
{
    BuildPages(1);
    CScSystemStaff* staff = pages[0]->GetSystemAt(0)->GetSystemStaffAt(1);
    staff->SetHighlightVisible(true);
    QImage image = NewImage();
    DrawView(&image, nullptr);
    const int framed = kit::ColourCount(image, qRgb(1, 152, 207));
    EXPECT_GT(framed, 200);
    QImage printed = NewImage();
    DrawView(&printed, nullptr, 0, true);
    EXPECT_EQ(kit::ColourCount(printed, qRgb(1, 152, 207)), 0) << "a print shows no frame";
    staff->SetHighlightVisible(false);
    QImage released = NewImage();
    DrawView(&released, nullptr);
    EXPECT_EQ(kit::ColourCount(released, qRgb(1, 152, 207)), 0);
}

// One page as the editor view shows it, for a person to look at: the caret's page with its staves
// highlighted in their parts' colours and numbered, a chord in parentheses, a slanted parenthesis on the
// right of another, a whole note and a rest in square brackets, a selected chord with the arrow to its time
// in the bar, the shadows and the frame. Drawn at 200 % (two pixels to a unit of four).
TEST_F(ScoreDrawingTest, APageWithHighlightsStaffNumbersBracketsAndAnAnchorArrowForAPersonToSee)
{
    BuildPages(1);
    const QVector<CScStaff*> staves = kit::AllStaves(&score);
    staves[0]->GetPart()->SetColor(CMColorRef(255, 214, 150), false);
    staves[1]->GetPart()->SetColor(CMColorRef(176, 222, 255), false);
    score.SetCaretBar(staves[0]->GetBarAt(0));
    HighlightsShown shown;
    ScPreferenceStates::Register(&shown);
    score.SetStaffIdVisible(true);

    // A melody over the three bars, a bass of half notes and rests.
    const int steps[] = {40, 41, 43, 42, 41, 40, 39};
    for (int i = 0; i < 3; ++i)
        AddChord(staves[0]->GetBarAt(0), 480 * (i + 1), 3, steps[i]);
    AddChord(staves[0]->GetBarAt(1), 960, 2, steps[3]);
    AddChord(staves[0]->GetBarAt(2), 960, 3, steps[4]);
    AddChord(staves[0]->GetBarAt(2), 1440, 3, steps[5]);
    AddChord(staves[1]->GetBarAt(0), 0, 2, 36);
    AddChord(staves[1]->GetBarAt(0), 960, 2, 38);
    auto* rest = new CScRest(staves[1]->GetBarAt(1));
    rest->SetTimePosition(0);
    rest->SetNoteDuration(2, 0);
    staves[1]->GetBarAt(1)->AddSubObject(rest);
    AddChord(staves[1]->GetBarAt(1), 960, 2, 37);
    CScStem* whole = AddChord(staves[1]->GetBarAt(2), 0, 1, 36);
    LayOut();
    whole->SetBracketKind(2);

    chords[0]->SetBracketKind(1);
    chords[1]->SetBracketKind(10);
    rest->SetBracketKind(2);
    score.GetSelect()->AddSelectObject(chords[2], true);

    QImage image(Device(pages[0]->GetWidth()) * 2 + 40, Device(pages[0]->GetHeight()) * 2 + 40,
                 QImage::Format_RGB32);
    image.fill(kWorkspace);
    CMDC dc;
    dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
    dc.SetZoom(2 * kZoom);
    dc.SetViewportOrg(16, 16);
    dc.SetAntialiasing(true);
    score.DrawPageShadows(&dc, 0);
    score.DrawScore(&dc);
    // The selected chord's arrow from a point above it to its time in the bar.
    CScBar* bar = chords[2]->GetSuperBar();
    const CMPoint above = bar->GetPositionOnPages() + CMPoint(chords[2]->GetPosX() + 240, -190);
    const CMRect arrow = chords[2]->DrawAnchorArrow(&dc, bar, above, -2);
    dc.EndPaint();
    EXPECT_FALSE(kit::SaveTestImage(image).isEmpty());

    EXPECT_FALSE(arrow.IsRectNull());
    // The highlight and the selection colour are on the page, and something bracket-shaped beside each
    // bracketed note: ink left of the first chord's selection rectangle.
    auto device = [&](CMPoint p) { return QPoint(16 + p.x() / 2, 16 + p.y() / 2); };
    const QColor highlight(image.pixel(device(bar->GetPositionOnPages() + CMPoint(200, -130))));
    EXPECT_GT(highlight.red(), 240);
    EXPECT_LT(highlight.blue(), 180);
    EXPECT_GT(kit::ColourCount(image, gColorSelection.GetRGB()), 0);
    const CMRect sel = chords[0]->GetSelectionRect();
    const CMPoint chordAt = chords[0]->GetSuperBar()->GetPositionOnPages() + chords[0]->GetOffsetPoint();
    const QPoint leftOfChord = device(chordAt + CMPoint(sel.left(), (sel.top() + sel.bottom()) / 2));
    EXPECT_GT(kit::InkCount(image, QRect(leftOfChord - QPoint(16, 6), QSize(14, 12))), 0);
}

TEST_F(ScoreDrawingTest, PageRectsInsideAnAreaAndADrawingWithoutADevice)
{
    BuildPages(3);
    pages[2]->SetVisible(false);
    const CMRect second = pages[1]->GetPageRect();
    struct Row
    {
        const char* name;
        QRect area;
        int count;
    };
    const Row rows[] = {
        {"over the first two pages", QRect(100, 100, second.left(), 400), 2},
        {"inside the second", QRect(second.left() + 10, 10, 50, 50), 1},
        {"over the hidden third only", QRect(pages[2]->GetBasePosX() + 10, 10, 50, 50), 0},
        {"in the gap", QRect(pages[0]->GetWidth() + 20, 10, 50, 50), 0},
    };
    for (const Row& row : rows) {
        QRect area = row.area;
        CMRectArray rects;
        score.CollectPageRects(&area, &rects);
        ASSERT_EQ(rects.GetSize(), row.count) << row.name;
        for (int i = 0; i < rects.GetSize(); ++i)
            EXPECT_TRUE(QRect(area).contains(rects[i])) << row.name;
    }

    // Drawn once on a context of its own, every note knows where it lies; the refresh area is empty after.
    score.AddRefreshRect(QRect(0, 0, 500, 500));
    ASSERT_TRUE(chords[0]->GetCachedRect().IsRectEmpty());
    score.DrawOffscreen();
    EXPECT_FALSE(chords[0]->GetCachedRect().IsRectEmpty());
    EXPECT_TRUE(score.GetRefreshRect().IsRectEmpty());
}

TEST_F(ScoreDrawingTest, TheScoreInvalidatedAsksForEveryShownPageAgain)
{
    BuildPages(3);
    pages[1]->SetVisible(false);
    score.AddRefreshRect(QRect(-500, -500, 10, 10));
    score.Invalidate();
    const CMRect area = score.GetRefreshRect();
    EXPECT_TRUE(QRect(area).contains(QRect(pages[0]->GetPageRect())));
    EXPECT_TRUE(QRect(area).contains(QRect(pages[2]->GetPageRect())));
    EXPECT_FALSE(QRect(area).contains(QPoint(-400, -400))) << "what was in the area before is dropped";
    // While the score may not refresh, a page only forgets where it was drawn.
    score.SetRefreshRect(nullptr);
    score.SetAbleToRefresh(false);
    score.Invalidate();
    EXPECT_TRUE(score.GetRefreshRect().IsRectEmpty());
    score.SetAbleToRefresh(true);
    EXPECT_TRUE(score.GetBoundRect().IsRectEmpty());
}

// A rubber band on the drawing plane reaches the objects of the pages it meets, in their page's frame.
TEST_F(ScoreDrawingTest, ARubberBandGoesToThePagesItMeetsInTheirFrame)
{
    BuildPages(2);
    struct BandSpy : CScObject
    {
        using CScObject::CScObject;
        void IntersectsRect(CMRect rect) override
        {
            seen = rect;
            ++calls;
        }
        CMRect seen;
        int calls = 0;
    };
    auto* first = new BandSpy(pages[0]);
    pages[0]->AddSubObject(first);
    auto* second = new BandSpy(pages[1]);
    pages[1]->AddSubObject(second);
    const int x2 = pages[1]->GetBasePosX();
    score.IntersectsRect(CMRect(QRect(x2 + 100, 300, 400, 200)));
    EXPECT_EQ(first->calls, 0);
    ASSERT_EQ(second->calls, 1);
    EXPECT_EQ(second->seen, CMRect(QRect(100, 300, 400, 200)));
}

// A picture that fails to load, or has no width or height, leaves nothing to tile: the walk ends at once.
TEST(PageShadowsTest, TilingEndsForAMissingOrSizelessPictureAndCutsTheLastTile)
{
    QImage canvas(200, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const QRect band(10, 5, 95, 6);
    EXPECT_EQ(PageShadows::TileAlong(&painter, QImage(), band, band.left(), true), 0);
    EXPECT_EQ(PageShadows::TileAlong(&painter, QImage(0, 6, QImage::Format_ARGB32), band, band.left(), true),
              0);
    EXPECT_EQ(
        PageShadows::TileAlong(&painter, QImage(16, 0, QImage::Format_ARGB32), band, band.left(), false), 0);
    QImage tile(16, 6, QImage::Format_RGB32);
    tile.fill(Qt::black);
    EXPECT_EQ(PageShadows::TileAlong(&painter, tile, band, band.left(), true), 6); // 95 = 5 x 16 + 15
    painter.end();
    EXPECT_EQ(kit::InkCount(canvas), 95 * 6);
    EXPECT_EQ(kit::InkBounds(canvas), band);

    const PageShadows& shadows = PageShadows::Get();
    EXPECT_FALSE(shadows.bottom.isNull());
    EXPECT_FALSE(shadows.right.isNull());
    EXPECT_FALSE(shadows.corner.isNull());
}

} // namespace
