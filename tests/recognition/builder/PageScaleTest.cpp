#include "BuilderFixture.h"

#include "foundation/thread/CMThread.h"
#include "score/spacing/CScGuideStaff.h"

#include <cstdlib>

namespace {

using PageScaleTest = BuilderTest;

TEST_F(PageScaleTest, EngineValuesConvertToModelUnitsAndBack)
{
    struct Case
    {
        int resolution;
        int staffSize;
        int value;
        int model;
    };
    // S = 500/127 and a printed staff of 8 mm: S x F x 72 / R is 1 at 300 dpi (staff 25) and 0.5 at 600 dpi
    // (staff 50), both a hair above through the image height (the staff-size ratio is single precision).
    // Negative sums truncate toward zero: -3 gives trunc(-2.5) = -2 points.
    const Case cases[] = {
        {300, 25, 0, 0}, {300, 25, 1, 4}, {300, 25, 10, 40}, {300, 25, 250, 1000}, {300, 25, -3, -8},
        {600, 50, 1, 4}, {600, 50, 2, 4}, {600, 50, 3, 8},   {600, 50, 100, 200},  {600, 50, -1, 0},
    };
    for (const Case& c : cases) {
        semkit::SemTree tree(kEngineHeight, kImageHeight + 1);
        const int system = tree.AddSystem(100, 40, 400, 64);
        tree.AddStaff(system, 100, c.staffSize);
        builder = std::make_unique<CLoadSem>(score.get(), c.resolution, c.resolution);
        builder->Load(tree.Finish(), &widths, &heights);
        EXPECT_EQ(builder->PixelToModel(c.value), c.model) << c.resolution << " dpi, value " << c.value;
        if (c.value > 0 && c.resolution == 300) {
            EXPECT_EQ(builder->ModelToPixel(c.model), c.value) << c.value;
        }
    }
}

TEST_F(PageScaleTest, SourceImagePointsMapIntoTheEngineFrameAndBack)
{
    struct Case
    {
        int y, x, skew, rowOffset, colOffset, spacing, mappedY, mappedX;
    };
    const Case cases[] = {
        {5, 3, 0, 0, 0, 16384, 6, 4}, // y 5 and x 3 go to the nearest even values
        {2, 4, 0, 0, 0, 16384, 2, 4},
        {100, 200, 0, 0, 0, 32768, 50, 100}, // a staff space of 32 pixels halves every value
        {100, 0, 0, 4096, 0, 16384, 104, 0}, // a row offset of 4 pixels
    };
    for (const Case& c : cases) {
        int y = c.y;
        int x = c.x;
        MapFromSourceImage(&y, &x, c.skew, c.rowOffset, c.colOffset, c.spacing);
        EXPECT_EQ(y, c.mappedY) << c.y << "," << c.x;
        EXPECT_EQ(x, c.mappedX) << c.y << "," << c.x;
    }
    // Back again to within the engine frame's own rounding: half its step of an eighth of a space (the
    // spacing / 16 pixels) and the offsets' and the answer's rounding to whole pixels, also on pages slanted
    // by 2.5 degrees either way (the offsets of such pages: a row offset for a descending slant, a column
    // offset for a rising one). A truncation at each step of the way back put points up to five pixels
    // left of and above where they came from.
    struct Slanted
    {
        int skew, rowOffset, colOffset;
    };
    const Slanted slants[] = {{0, 0, 0}, {12, 1536, 0}, {-20, 0, 700}, {45, 2480 * 45, 0}, {-45, 0, 3508 * 45}};
    for (const Slanted& slant : slants) {
        for (int spacing : {16384, 24000, 21504}) {
            const double bound = spacing / 1024.0 / 16 + 1;
            for (int value : {40, 400, 2000, 3400}) {
                int y = value;
                int x = 2400 - value / 2;
                MapFromSourceImage(&y, &x, slant.skew, slant.rowOffset, slant.colOffset, spacing);
                MapToSourceImage(&y, &x, slant.skew, slant.rowOffset, slant.colOffset, spacing);
                EXPECT_LE(std::abs(y - value), bound) << slant.skew << " " << spacing << " " << value;
                EXPECT_LE(std::abs(x - (2400 - value / 2)), bound) << slant.skew << " " << spacing << " " << value;
            }
        }
    }
}

TEST_F(PageScaleTest, OneSystemOfTwoStavesMakesOnePageWithTwoPianoParts)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100, 160}, {{semkit::Barline(180)}, {semkit::Barline(400)}});
    Build(tree);

    ASSERT_EQ(score->GetPageCount(), 1);
    CScPage* page = score->GetPage(0);
    ASSERT_EQ(builder->GetPage(), page);
    ASSERT_EQ(score->GetPartList()->GetPartCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(score->GetPartList()->GetPartAt(i)->GetPartName(), QStringLiteral("Piano"));
    ASSERT_EQ(page->GetSystemCount(), 1);
    CScSystem* system = page->GetSystemAt(0);
    EXPECT_EQ(system->GetVisibleSystemStaffCount(), 2);

    CScScoreHeadSize* size = score->GetHeadSize();
    EXPECT_FLOAT_EQ(size->GetPrintStaffSize(), 8.0f);
    EXPECT_EQ(page->GetWidth(), size->GetPageWidth());
    EXPECT_EQ(page->GetHeight(), size->GetPageHeight());
    ASSERT_EQ(widths.GetSize(), 1);
    ASSERT_EQ(heights.GetSize(), 1);
    EXPECT_NEAR(static_cast<int>(widths.GetAt(0)), size->GetPageWidth(), 1);
    EXPECT_NEAR(static_cast<int>(heights.GetAt(0)), size->GetPageHeight(), 1);
    // Margins follow the printed system: left 40, right 440, top 100 / 3, bottom 100 + 124, times 4.
    EXPECT_EQ(page->GetLeftMargin(), 160);
    EXPECT_EQ(page->GetRightMargin(), size->GetPageWidth() - 1760);
    EXPECT_EQ(page->GetTopMargin(), 132);
    EXPECT_EQ(page->GetBottomMargin(), size->GetPageHeight() - 896 > qMin(160, size->GetPageWidth() - 1760)
                                           ? qMin(160, size->GetPageWidth() - 1760) / 2
                                           : size->GetPageHeight() - 896);
    EXPECT_EQ(system->GetPosX(), 160);
    EXPECT_EQ(system->GetPosY(), 400);
}

TEST_F(PageScaleTest, MarginsAboveTheSideMarginsAreHalvedAndNoneIsNegative)
{
    semkit::SemTree tree = DefaultTree();
    // The system runs past the page's right edge: the right margin becomes 0 and so do top and bottom.
    const int system = tree.AddSystem(300, 10, 800, 64);
    tree.AddStaff(system, 300, kStaffSize);
    Build(tree);
    CScPage* page = score->GetPage(0);
    EXPECT_EQ(page->GetLeftMargin(), 40);
    EXPECT_EQ(page->GetRightMargin(), 0);
    EXPECT_EQ(page->GetTopMargin(), 0);
    EXPECT_EQ(page->GetBottomMargin(), 0);
}

TEST_F(PageScaleTest, PrintStaffSizeIsTheNearestWholeMillimetre)
{
    // Staff heights of 25, 26 and 27 engine units print at 8.3, 8.7 and 9.0 mm. A staff space of the score
    // then stands, mapped back onto the page, within a twentieth of the printed one; cut down to 8 mm the
    // 8.7 mm staff's spaces would come back an eighth short.
    struct Case
    {
        int staffSize;
        float printMM;
    };
    const Case cases[] = {{25, 8.0f}, {26, 9.0f}, {27, 9.0f}};
    for (const Case& c : cases) {
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 64);
        tree.AddStaff(system, 100, c.staffSize);
        Build(tree);
        EXPECT_FLOAT_EQ(score->GetHeadSize()->GetPrintStaffSize(), c.printMM) << c.staffSize;
        const int staffModel = 40 * score->GetHeadSize()->GetStaffHeightPt(); // ten staves' heights
        EXPECT_NEAR(builder->ModelToPixel(staffModel), 10 * c.staffSize, 10 * c.staffSize / 20) << c.staffSize;
    }
}

TEST_F(PageScaleTest, LandscapeScanKeepsItsWideSystemsOnLandscapePaper)
{
    // A landscape page (image wider than tall) whose system runs 800 engine units wide: on upright A4 paper
    // (630 units wide at this scale) it would stand past the page's right edge and be squeezed.
    semkit::SemTree tree = DefaultTree();
    tree.Page()->nOrigWidth = kImageHeight * 1414 / 1000;
    tree.Page()->nWidth = kEngineHeight * 1414 / 1000;
    const int system = tree.AddSystem(100, 40, 800, 64);
    const int staff = tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, staff, {semkit::Barline(440)});
    tree.AddBar(system, staff, {semkit::Barline(840)});
    Build(tree);

    CScScoreHeadSize* size = score->GetHeadSize();
    CScPage* page = score->GetPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_GT(size->GetPrintPaperWidth(), size->GetPrintPaperHeight());
    EXPECT_GT(page->GetWidth(), page->GetHeight());
    ASSERT_EQ(widths.GetSize(), 1);
    EXPECT_GT(widths.GetAt(0), heights.GetAt(0));
    // The system keeps its printed width: its right end (840 x 4) lies inside the page.
    EXPECT_EQ(page->GetRightMargin(), page->GetWidth() - 3360);
    EXPECT_GT(page->GetRightMargin(), 0);
    EXPECT_EQ(Bar(0, 1)->GetPosX(), 4 * 440);
    EXPECT_EQ(Bar(0, 1)->GetSuperGuideBar()->GetViewWidth(), 4 * 800 - 4 * 440);
}

TEST_F(PageScaleTest, NoBarIsFoundBeforeThePageExists)
{
    MakeBuilder();
    QPoint out;
    EXPECT_EQ(builder->FindBarAtPixel(QPoint(10, 10), &out, true), nullptr);
}

TEST_F(PageScaleTest, SettingsAreReadWithTheirDefaults)
{
    kit::PrivateSettingsStore store;
    struct Case
    {
        QVariant chords;
        bool recognize;
    };
    const Case cases[] = {{QVariant(), true},
                          {QVariant(0), false},
                          {QVariant(-2), false},
                          {QVariant(3), true},
                          {QVariant(QStringLiteral("true")), true}};
    for (const Case& c : cases) {
        {
            QSettings settings;
            if (c.chords.isValid())
                settings.setValue(QStringLiteral("PreferenceRecognizeChords"), c.chords);
            else
                settings.remove(QStringLiteral("PreferenceRecognizeChords"));
            settings.setValue(QStringLiteral("AutomaticallySplitVoices"), QStringLiteral("false"));
        }
        CLoadSem loader(score.get(), 300, 300);
        loader.ApplySettings(3, false, false);
        EXPECT_EQ(loader.IsRecognizeChords(), c.recognize) << c.chords.toString().toStdString();
        EXPECT_FALSE(loader.IsSplitVoices());
        EXPECT_TRUE(loader.IsSharedNotes());
        EXPECT_FALSE(loader.IsRecognizeLyrics());
    }
}

TEST_F(PageScaleTest, DashPatternMatchesTheFourDashesAndNothingElse)
{
    MakeBuilder();
    const QRegExp& dash = builder->GetDashPattern();
    for (const QString& text : {QStringLiteral("-"), QString(QChar(0x2013)), QString(QChar(0x2014)),
                                QString(QChar(0x207B)), QStringLiteral("--") + QChar(0x2014)})
        EXPECT_TRUE(dash.exactMatch(text)) << text.toStdString();
    for (const QString& text : {QStringLiteral("_"), QString(QChar(0x2212)), QStringLiteral("a"), QString()})
        EXPECT_FALSE(dash.exactMatch(text)) << text.toStdString();
}

// A worker whose procedure builds one page after its stop was asked for.
class StoppedBuilderThread : public CMThread
{
public:
    StoppedBuilderThread(CScScore* score, SEMMusicData* data) : m_score(score), m_data(data) {}
    ~StoppedBuilderThread() override { Stop(); }
    void ThreadProc() override
    {
        RequestStop();
        CLoadSem loader(m_score, 300, 300);
        loader.Load(m_data, &widths, &heights);
        stoppedBuild = true;
    }
    CScScore* m_score;
    SEMMusicData* m_data;
    CMDWordArray widths;
    CMDWordArray heights;
    bool stoppedBuild = false;
};

TEST_F(PageScaleTest, AStopRequestedBeforeTheBuildLeavesTheScoreWithoutAPage)
{
    semkit::SemTree tree = DefaultTree();
    OneSystem(tree, {100}, {{semkit::Barline(400)}});
    StoppedBuilderThread worker(score.get(), tree.Finish());
    worker.Start();
    worker.wait(10000);
    ASSERT_TRUE(worker.stoppedBuild);
    EXPECT_EQ(score->GetPageCount(), 0);
    EXPECT_EQ(worker.widths.GetSize(), 0);
    EXPECT_EQ(worker.heights.GetSize(), 0);
    // The same page off a worker is built whole: nothing there can ask for a stop.
    CLoadSem loader(score.get(), 300, 300);
    loader.Load(tree.Data(), &widths, &heights);
    EXPECT_EQ(score->GetPageCount(), 1);
}

// A stop asked for at the build's last stop check, the one before the voice clean-up, leaves the columns as
// the page made them; a whole build gives every column of the score the ratio 100, those of an earlier page
// too.
TEST_F(PageScaleTest, AWholeBuildGivesEveryColumnOfTheScoreTheSpaceRatio100)
{
    auto firstPage = [] {
        semkit::SemTree tree = DefaultTree();
        OneSystem(tree, {100}, {{semkit::Barline(200)}, {semkit::Barline(400)}});
        return tree;
    };
    int checks = 0;
    int stopAt = 0;
    const CLoadSem::StopQuestionScope stop([&] { return ++checks == stopAt; });
    semkit::SemTree counted = firstPage();
    Build(counted);
    const int lastCheck = checks;
    ASSERT_GE(lastCheck, 3);

    builder.reset();
    score = std::make_unique<CScScore>();
    score->GetHeadSize()->SetPrintPaperWidth(210);
    score->GetHeadSize()->SetPrintPaperHeight(297);
    checks = 0;
    stopAt = lastCheck;
    semkit::SemTree stopped = firstPage();
    Build(stopped);
    EXPECT_EQ(checks, lastCheck);
    CScGuideStaff* guide = score->GetPartList()->GetGuideStaff();
    ASSERT_EQ(guide->GetGuideBarCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(guide->GetGuideBarAt(i)->GetSpaceRatio(), -1) << "stopped, column " << i;

    stopAt = 0;
    guide->GetGuideBarAt(0)->SetSpaceRatio(250);
    semkit::SemTree second = DefaultTree();
    OneSystem(second, {100}, {{semkit::Barline(400)}});
    Build(second);
    ASSERT_EQ(score->GetPageCount(), 2);
    ASSERT_EQ(guide->GetGuideBarCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(guide->GetGuideBarAt(i)->GetSpaceRatio(), 100) << "whole, column " << i;
}

} // namespace
