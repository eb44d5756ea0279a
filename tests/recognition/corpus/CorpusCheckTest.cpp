/*
 * Tests the comparison of recognised staves and symbols with the truth of a page, from reading the
 * JSON truth to whole pages run through the engine. The staff tests bypass the engine's search:
 * StavesOf turns a truth into a staff table, FillStaffTable puts it into the engine's global
 * state, CaptureStaffData reads it back and CompareStaves judges it. The engine tests load the
 * model first and free it at the end; two of them also need a corpus folder and are skipped
 * without one. Truth coordinates are continuous, with the middle of pixel i at i + 0.5.
 */
#include "recognition/corpus/CorpusCheck.h"

#include "foundation/services/ApplicationMode.h"
#include "kit/TempFolder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/EnginePipeline.h"
#include "recognition/engine/HandStaffTable.h"
#include "recognition/engine/core/EngineMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace {

// Takes the folder from CANTIVO_CORPUS or else a path relative to the working directory. A folder
// without a truth subfolder counts as none: the empty string tells the caller to skip.
QString CorpusFolder()
{
    QByteArray env = qgetenv("CANTIVO_CORPUS");
    QString folder = env.isEmpty() ? QStringLiteral("../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(folder).exists(QStringLiteral("truth")) ? folder : QString();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A small page: two systems, the second with a one-line staff; lines in continuous coordinates.
const char kSmallTruth[] = R"({"dpi": 300, "width": 1000, "height": 800, "systems": 2,
  "staves": [
    {"system": 0, "space": 20.0, "lines": [[100.5, 200.5, 900.5, 200.5], [100.5, 220.5, 900.5, 220.5],
      [100.5, 240.5, 900.5, 240.5], [100.5, 260.5, 900.5, 260.5], [100.5, 280.5, 900.5, 280.5]]},
    {"system": 1, "space": 20.0, "lines": [[100.5, 500.5, 900.5, 508.5], [100.5, 520.5, 900.5, 528.5],
      [100.5, 540.5, 900.5, 548.5], [100.5, 560.5, 900.5, 568.5], [100.5, 580.5, 900.5, 588.5]]},
    {"system": 1, "space": 0, "lines": [[100.5, 700.5, 900.5, 700.5]]}
  ], "barlines": [], "symbols": []})";

// The engine's staff table as the staff search would leave it for a truth page: every line on its
// truth line (rows in the truth's frame, columns as pixel indices).
std::vector<HandStaff> StavesOf(const PageTruth& truth)
{
    std::vector<HandStaff> staves;
    for (const TruthStaff& staff : truth.staves) {
        const TruthLine& top = staff.lines[0]; // the only line of a one-line staff
        // The middle of pixel i is at i + 0.5, so a left end of 100.5 becomes column 100, and a
        // right end of 900.5 becomes 901, one past the last column.
        int nLeft = static_cast<int>(std::lround(top.x0 - 0.5));
        int nRight = static_cast<int>(std::lround(top.x1 - 0.5)) + 1;
        double dSlope = (top.y1 - top.y0) / (top.x1 - top.x0);
        // Both heights are taken at the middle of the left column, so a slope does not distort the
        // spacing: the second staff gives (580.5 - 500.5) / 4 = 20.
        double dTop = top.YAt(nLeft + 0.5);
        double dSpacing =
            staff.IsOneLine() ? 0 : (staff.lines[4].YAt(nLeft + 0.5) - top.YAt(nLeft + 0.5)) / 4;
        // A single line has no spacing to measure, so the table gets a nominal 20.
        staves.push_back({staff.nSystem, nLeft, nRight, dTop, staff.IsOneLine() ? 20.0 : dSpacing, dSlope,
                          staff.IsOneLine()});
    }
    return staves;
}

// Gives each test an engine just reset and checks that a second reset returns to the same number
// of memory blocks, so engine memory that is kept too long shows in the test that caused it.
class CorpusCheckStaves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetRecognitionEngine();
        nBaseBlocks = GetEngineBlockCount();
    }
    void TearDown() override
    {
        ResetRecognitionEngine();
        EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
    }

    // Goes through a file and ReadPageTruth, so the tests that start here depend on the reader
    // too. It uses EXPECT because ASSERT cannot stand in a function that returns a value.
    PageTruth SmallTruth()
    {
        QString path = folder.file(QStringLiteral("truth/small.json"));
        WriteFile(path, kSmallTruth);
        PageTruth truth;
        QString error;
        EXPECT_TRUE(CorpusCheck::ReadPageTruth(path, &truth, &error)) << error.toStdString();
        return truth;
    }

    kit::TempFolder folder;
    int nBaseBlocks = 0;
};

} // namespace

// The second staff falls 8 pixels over 800 columns, so its middle line, starting at 540.5, is at
// 544.5 half way. The slant is 1024 times the mean slope over the lines, not over the staves: 5 of
// the 11 lines slope by 0.01, which gives 1024 * 0.01 * 5 / 11 = 4.65.
TEST_F(CorpusCheckStaves, ReadsTheTruthOfAPage)
{
    PageTruth truth = SmallTruth();
    EXPECT_EQ(truth.nDpi, 300);
    EXPECT_EQ(truth.nWidth, 1000);
    EXPECT_EQ(truth.nSystems, 2);
    ASSERT_EQ(truth.staves.size(), 3);
    EXPECT_EQ(truth.staves[1].nSystem, 1);
    EXPECT_EQ(truth.staves[1].lines.size(), 5);
    EXPECT_DOUBLE_EQ(truth.staves[1].lines[2].YAt(500.5), 544.5);
    EXPECT_TRUE(truth.staves[2].IsOneLine());
    EXPECT_DOUBLE_EQ(truth.staves[2].MiddleLine().y0, 700.5);
    // One staff of three slopes 8 pixels over 800 columns.
    EXPECT_NEAR(truth.Slant(), 1024.0 * 0.01 * 5 / 11, 1e-9);
}

// Valid system numbers run from 0 to one below the count: with a count of 1, neither 1 nor -1
// names a system. A refusal must come with a message and leave no half-read list of staves.
TEST_F(CorpusCheckStaves, RefusesTruthOfAnotherShape)
{
    struct Case
    {
        const char* pszName;
        const char* pszJson;
    } cases[] = {
        {"not JSON", "{\"dpi\": 300,"},
        {"an array", "[1, 2]"},
        {"no staves", R"({"dpi": 300, "width": 10, "height": 10, "systems": 0})"},
        {"no system count", R"({"dpi": 300, "width": 10, "height": 10, "staves": []})"},
        {"three lines",
         R"({"dpi": 1, "width": 1, "height": 1, "systems": 1, "staves": [{"system": 0, "lines": [[0,0,1,0],[0,1,1,1],[0,2,1,2]]}]})"},
        {"a short line",
         R"({"dpi": 1, "width": 1, "height": 1, "systems": 1, "staves": [{"system": 0, "lines": [[0,0,1]]}]})"},
        {"a text coordinate",
         R"({"dpi": 1, "width": 1, "height": 1, "systems": 1, "staves": [{"system": 0, "lines": [[0,"0",1,0]]}]})"},
        {"a system beyond the count",
         R"({"dpi": 1, "width": 1, "height": 1, "systems": 1, "staves": [{"system": 1, "lines": [[0,0,1,0]]}]})"},
        {"a negative system",
         R"({"dpi": 1, "width": 1, "height": 1, "systems": 1, "staves": [{"system": -1, "lines": [[0,0,1,0]]}]})"},
    };
    for (const Case& c : cases) {
        QString path = folder.file(QStringLiteral("bad.json"));
        WriteFile(path, c.pszJson);
        PageTruth truth;
        truth.nSystems = 99;
        QString error;
        EXPECT_FALSE(CorpusCheck::ReadPageTruth(path, &truth, &error)) << c.pszName;
        EXPECT_FALSE(error.isEmpty()) << c.pszName;
        EXPECT_TRUE(truth.staves.isEmpty()) << c.pszName;
    }
    PageTruth truth;
    QString error;
    EXPECT_FALSE(CorpusCheck::ReadPageTruth(folder.file(QStringLiteral("missing.json")), &truth, &error));
}

TEST_F(CorpusCheckStaves, AStaffTableOnTheTruthPasses)
{
    PageTruth truth = SmallTruth();
    FillStaffTable(StavesOf(truth), 1000, 800);
    // The truth's slant of 4.65, rounded to a whole number. It is set before the capture, which
    // takes what the engine's state holds at that moment.
    SetGlobalSlant(5);
    StaffComparison c = CorpusCheck::CompareStaves(truth, CaptureStaffData());
    EXPECT_EQ(c.nFound, 3);
    EXPECT_EQ(c.nExpected, 3);
    EXPECT_EQ(c.nMatched, 3);
    EXPECT_LT(c.dMaxLineError, 0.05);
    EXPECT_EQ(c.nOneLineFound, 1);
    EXPECT_EQ(c.nOneLineExpected, 1);
    EXPECT_EQ(c.nSystemsFound, 2);
    EXPECT_TRUE(c.bSystemsAgree);
    EXPECT_EQ(c.nSlant, 5);
    EXPECT_TRUE(c.Passed());
}

// Spoils a correct table in one way per case and states what the comparison must then say. Number,
// place and grouping of the staves are judged apart, so a table can have its staves in place and
// still fail. The limit for a line lies between the 0.8 pixels that pass and the 1.5 that do not.
TEST_F(CorpusCheckStaves, EachKindOfMissIsCaught)
{
    PageTruth truth = SmallTruth();
    struct Case
    {
        const char* pszName;
        void (*pfnSpoil)(std::vector<HandStaff>*);
        int nFound, nMatched;
        // A lower bound for the largest line error. With 0 it still asks that something was
        // measured, because the error is negative when nothing was.
        double dMinError;
        bool bSystemsAgree;
    } cases[] = {
        {"a line 1.5 px off", [](std::vector<HandStaff>* p) { (*p)[1].dTopY += 1.5; }, 3, 2, 1.4, true},
        {"a line 0.8 px off", [](std::vector<HandStaff>* p) { (*p)[1].dTopY += 0.8; }, 3, 3, 0.7, true},
        {"a staff too many",
         [](std::vector<HandStaff>* p) {
             // A staff from 400 to 480, between the truth's first at 200.5 and its second at
             // 500.5: it pairs with nothing and gives the second system three staves instead of
             // two.
             p->push_back({1, 100, 900, 400.0, 20.0});
         },
         4, 3, 0, false},
        {"a staff missing", [](std::vector<HandStaff>* p) { p->erase(p->begin() + 1); }, 2, 2, 0, false},
        {"one system",
         [](std::vector<HandStaff>* p) {
             for (HandStaff& s : *p)
                 s.nSystem = 0;
         },
         3, 3, 0, false},
        {"wrong slope", [](std::vector<HandStaff>* p) { (*p)[1].dSlope = 0; }, 3, 2, 7.9, true},
        {"one-line taken as five",
         [](std::vector<HandStaff>* p) {
             (*p)[2].bOneLine = false;
             (*p)[2].dTopY -= 40;
         },
         3, 2, 0, true},
    };
    // In the slope case the left end stays right and the right end is off by 0.01 * 800 = 8
    // pixels, so looking at the left end alone would miss it. In the last case the five lines run
    // from 660.5 to 740.5, the middle one on the truth's single line at 700.5: the place fits, but
    // the kind of staff does not.
    for (const Case& c : cases) {
        std::vector<HandStaff> staves = StavesOf(truth);
        c.pfnSpoil(&staves);
        FillStaffTable(staves, 1000, 800);
        StaffComparison result = CorpusCheck::CompareStaves(truth, CaptureStaffData());
        EXPECT_EQ(result.nFound, c.nFound) << c.pszName;
        EXPECT_EQ(result.nMatched, c.nMatched) << c.pszName;
        EXPECT_GE(result.dMaxLineError, c.dMinError) << c.pszName;
        EXPECT_EQ(result.bSystemsAgree, c.bSystemsAgree) << c.pszName;
        bool bShouldPass = c.nFound == 3 && c.nMatched == 3 && c.bSystemsAgree;
        EXPECT_EQ(result.Passed(), bShouldPass) << c.pszName;
    }
}

TEST_F(CorpusCheckStaves, AnEmptyTableFindsNothing)
{
    PageTruth truth = SmallTruth();
    StaffComparison c = CorpusCheck::CompareStaves(truth, CaptureStaffData());
    EXPECT_EQ(c.nFound, 0);
    EXPECT_EQ(c.nMatched, 0);
    EXPECT_EQ(c.nSystemsFound, 0);
    // A negative error marks that no line was compared; 0 would read as a perfect fit.
    EXPECT_LT(c.dMaxLineError, 0);
    EXPECT_FALSE(c.Passed());
}

TEST_F(CorpusCheckStaves, RealTruthAgainstItsOwnStaffTable)
{
    QString corpus = CorpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << "no corpus";
    for (const char* pszPage :
         {"Brahms__Johannes_5_Trennung-1-rot+0.6", "Fugue_1-1", "Schubert__Franz_6_Wasserfluth-2-200dpi"}) {
        PageTruth truth;
        QString error;
        QString path = QDir(corpus).filePath(QStringLiteral("truth/%1.json").arg(QLatin1String(pszPage)));
        ASSERT_TRUE(CorpusCheck::ReadPageTruth(path, &truth, &error)) << error.toStdString();
        std::vector<HandStaff> staves = StavesOf(truth);
        FillStaffTable(staves, truth.nWidth, truth.nHeight);
        StaffComparison c = CorpusCheck::CompareStaves(truth, CaptureStaffData());
        EXPECT_TRUE(c.Passed()) << pszPage << " max error " << c.dMaxLineError;
        // Moving one middle staff by a staff space pairs it with nothing or the wrong truth.
        staves[staves.size() / 2].dTopY += truth.staves[0].dSpace;
        FillStaffTable(staves, truth.nWidth, truth.nHeight);
        // Shifted by one space, four lines of a five-line staff still lie on printed lines, so it
        // takes a comparison of whole staves to see the miss.
        EXPECT_FALSE(CorpusCheck::CompareStaves(truth, CaptureStaffData()).Passed()) << pszPage;
    }
}

TEST(CorpusCheckReport, RowsHaveOneCellPerColumnAndTheSummaryCounts)
{
    CorpusPageResult good;
    good.page = QStringLiteral("Good-1");
    good.engineResult = QStringLiteral("ok");
    good.staves.nFound = good.staves.nExpected = good.staves.nMatched = 10;
    good.staves.nSystemsFound = good.staves.nSystemsExpected = 5;
    good.staves.bSystemsAgree = true;
    good.staves.dMaxLineError = 0.4;
    CorpusPageResult bad = good;
    bad.page = QStringLiteral("Bad-1");
    bad.staves.nMatched = 8;
    bad.staves.dMaxLineError = 2.25;
    CorpusPageResult unread;
    unread.page = QStringLiteral("Unread-1");
    unread.problem = QStringLiteral("cannot read x.png");

    EXPECT_TRUE(good.Passed());
    EXPECT_FALSE(bad.Passed());
    EXPECT_FALSE(unread.Passed());
    int nColumns = CorpusCheck::RowHeaders().size();
    for (const CorpusPageResult& r : {good, bad, unread})
        EXPECT_EQ(CorpusCheck::RowCells(r).size(), nColumns) << r.page.toStdString();
    QStringList cells = CorpusCheck::RowCells(bad);
    EXPECT_EQ(cells[2], QStringLiteral("10/10"));
    EXPECT_EQ(cells[3], QStringLiteral("8/10"));
    EXPECT_EQ(cells[4], QStringLiteral("2.25"));
    EXPECT_EQ(cells.last(), QStringLiteral("FAIL"));
    EXPECT_TRUE(CorpusCheck::FormatRow(CorpusCheck::RowCells(good)).startsWith(QStringLiteral("Good-1 ")));
    // Equal lengths show that headers and cells are padded to the same column widths.
    EXPECT_EQ(CorpusCheck::FormatRow(CorpusCheck::RowHeaders()).size(),
              CorpusCheck::FormatRow(CorpusCheck::RowCells(good)).size());

    // The unread page counts among the pages but not in the sums: 10 + 8 = 18 of 10 + 10 = 20
    // staves. The systems are right on 2 of 2 pages, since the bad page, a copy of the good one,
    // still groups its staves correctly.
    QString summary = CorpusCheck::SummaryLine({good, bad, unread}, 1.5);
    EXPECT_TRUE(summary.contains(QStringLiteral("pages 3, passed 1"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("staves matched 18/20"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("largest line error 2.25 px"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("systems right on 2/2 pages"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("1 not measured"))) << summary.toStdString();
}

TEST(CorpusCheckFolder, ListsPageImagesByNameAndPattern)
{
    kit::TempFolder folder;
    for (const char* pszName : {"B-1.png", "A-2.png", "A-1-200dpi.png", "notes.txt"})
        WriteFile(folder.file(QStringLiteral("pages/%1").arg(QLatin1String(pszName))), "x");
    // Listing goes by file name and does not open the images, whose content is just "x". The order
    // is by name, so index 0 is A-1-200dpi, 1 is A-2 and 2 is B-1.
    QStringList all = CorpusCheck::ListPages(folder.path());
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(all[0].endsWith(QStringLiteral("pages/A-1-200dpi.png")));
    EXPECT_TRUE(all[2].endsWith(QStringLiteral("pages/B-1.png")));
    // Patterns are matched against the name without .png, as B-1 without a wildcard shows below,
    // and a page is listed if one of the patterns fits.
    EXPECT_EQ(CorpusCheck::ListPages(folder.path(), {QStringLiteral("A-*")}).size(), 2);
    EXPECT_EQ(
        CorpusCheck::ListPages(folder.path(), {QStringLiteral("*-200dpi"), QStringLiteral("B-1")}).size(), 2);
    EXPECT_EQ(CorpusCheck::TruthPathFor(folder.path(), all[2]),
              folder.file(QStringLiteral("truth/B-1.json")));

    // An image that cannot be read is reported, not measured.
    WriteFile(folder.file(QStringLiteral("truth/B-1.json")), kSmallTruth);
    CorpusPageResult result =
        CorpusCheck::CheckPage(all[2], CorpusCheck::TruthPathFor(folder.path(), all[2]));
    EXPECT_EQ(result.page, QStringLiteral("B-1"));
    EXPECT_FALSE(result.problem.isEmpty());
    EXPECT_FALSE(result.Passed());
    // This page has no truth file and its image is unreadable as well; the problem must name the
    // missing truth.
    result = CorpusCheck::CheckPage(all[1], CorpusCheck::TruthPathFor(folder.path(), all[1]));
    EXPECT_TRUE(result.problem.contains(QStringLiteral("A-2.json"))) << result.problem.toStdString();
}

// The engine on a sample of the corpus: a clean page, a rotated one, a noisy rotated one and one at
// 200 dpi. Every staff must be found with every line within a pixel, and the systems.
TEST(CorpusCheckEngine, FindsTheStavesOfSampledCorpusPages)
{
    QString corpus = CorpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(CorpusCheck::EnsureEngineModel());
    // Counted after the model is loaded, so blocks the model may hold belong to the base and the
    // loop sees just what a page leaves behind.
    int nBaseBlocks = GetEngineBlockCount();
    QStringList pages = CorpusCheck::ListPages(
        corpus, {QStringLiteral("Fugue_1-1"), QStringLiteral("Brahms__Johannes_5_Trennung-1-rot+0.6"),
                 QStringLiteral("Lang__Josephine_1_Antwort-1-rot-1.2-noise"),
                 QStringLiteral("Schubert__Franz_6_Wasserfluth-2-200dpi")});
    // Without this, a page missing from the corpus would merely shorten the loop and the test
    // could still pass.
    ASSERT_EQ(pages.size(), 4);
    for (const QString& page : pages) {
        CorpusPageResult result = CorpusCheck::CheckPage(page, CorpusCheck::TruthPathFor(corpus, page));
        EXPECT_TRUE(result.Passed()) << CorpusCheck::FormatRow(CorpusCheck::RowCells(result)).toStdString();
        EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks) << "the engine is reset after each page";
    }
    FreeOcrModel();
}

namespace {

// Heads measured through the built score: a page with two voices sharing columns (the notation layout would
// push one voice's chords aside) and a landscape page (squeezed onto upright paper it loses its last bars'
// places). The check runs the page in the scan layout whatever mode its caller is in, and leaves that mode.
TEST(CorpusCheckEngine, HeadsOfTheBuiltScoreStandWherePrinted)
{
    QString corpus = CorpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(CorpusCheck::EnsureEngineModel());
    // Starts from no mode, so the check in the loop can tell whether CheckPageSymbols put back the
    // mode it was called in.
    ApplicationMode::Reset();
    const QStringList pages = CorpusCheck::ListPages(
        corpus, {QStringLiteral("Abbott__Jane_Bingham_Just_for_Today-1"), QStringLiteral("Fugue_1-1")});
    ASSERT_EQ(pages.size(), 2);
    for (const QString& page : pages) {
        const CorpusPageResult result =
            CorpusCheck::CheckPageSymbols(page, CorpusCheck::TruthPathFor(corpus, page));
        ASSERT_TRUE(result.bSymbolsMeasured) << result.problem.toStdString();
        const SymbolClassCount heads = result.symbols.value(QStringLiteral("head"));
        // Guards the two shares below, which a truth without heads would meet with 0 of 0.
        ASSERT_GT(heads.nExpected, 100);
        // The shares are compared in whole numbers, at least 99 found and at most 1 extra per 100
        // expected: of 250 heads, 248 must match and 2 may be extra.
        EXPECT_GE(heads.nMatched * 100, heads.nExpected * 99) << CorpusCheck::SymbolLine(result).toStdString();
        EXPECT_LE(heads.Extra() * 100, heads.nExpected) << CorpusCheck::SymbolLine(result).toStdString();
        EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNone);
    }
    FreeOcrModel();
}

} // namespace

namespace {

// A page photographed rather than scanned: turned by 2.5 degrees and lit unevenly, the paper going from
// white at the top left to a dull gray at the bottom right. Two systems of two staves with bar lines and
// a few notes; the truth is the staff lines' middles through the same turn.
void DrawTurnedPageInUnevenLight(const QString& imagePath, const QString& truthPath, double dAngle)
{
    const int nWidth = 2000;
    const int nHeight = 1500;
    const double dSpace = 20;
    const double dLine = 2.4;
    QImage image(nWidth, nHeight, QImage::Format_Grayscale8);
    image.fill(255);
    // QTransform applies the last call first: a point is moved so that the page's middle is the
    // origin, turned, and moved back. With y pointing down a positive angle turns clockwise, so
    // the minus sign makes a positive dAngle turn the page to the left. At 2.5 degrees a staff
    // 1640 long climbs about 72 pixels, more than three staff spaces.
    QTransform turn;
    turn.translate(nWidth / 2.0, nHeight / 2.0);
    turn.rotate(-dAngle);
    turn.translate(-nWidth / 2.0, -nHeight / 2.0);

    QJsonArray staves;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(turn);
        const double dLeft = 180;
        const double dRight = 1820;
        // Tops of the staves. At 80 high they leave 60 between the staves of a system and 330
        // between the systems, and s / 2 below puts them into systems 0, 0, 1, 1.
        const double tops[] = {300, 440, 850, 990};
        for (int s = 0; s < 4; ++s) {
            QJsonArray lines;
            for (int k = 0; k < 5; ++k) {
                const double y = tops[s] + k * dSpace;
                // The bar reaches half the line's width to either side of y, so the mapped y is
                // the middle of the ink, which is what the truth holds.
                painter.fillRect(QRectF(dLeft, y - dLine / 2, dRight - dLeft, dLine), Qt::black);
                const QLineF middle = turn.map(QLineF(dLeft, y, dRight, y));
                lines.append(QJsonArray{middle.x1(), middle.y1(), middle.x2(), middle.y2()});
            }
            staves.append(QJsonObject{{QStringLiteral("system"), s / 2},
                                      {QStringLiteral("space"), dSpace},
                                      {QStringLiteral("lines"), lines}});
        }
        for (int nSystem = 0; nSystem < 2; ++nSystem) {
            const double dTop = tops[2 * nSystem];
            // The bar lines run from the upper staff's top line to the lower staff's bottom line,
            // 300 to 440 + 80 = 520 in the first system.
            const double dBottom = tops[2 * nSystem + 1] + 4 * dSpace;
            for (double x : {dLeft, 600.0, 1000.0, 1400.0, dRight - 3})
                painter.fillRect(QRectF(x, dTop, 3, dBottom - dTop), Qt::black);
            for (int s = 0; s < 2; ++s) {
                const double dStaff = tops[2 * nSystem + s];
                for (int n = 0; n < 12; ++n) {
                    const double x = 260 + n * 100 + (n / 3) * 25;
                    // Heads move in steps of half a space from 0, the top line, to 8, the bottom
                    // line. In the upper staff n * 5 % 9 runs 0, 5, 1, 6, 2, 7, 3, 8, 4, so lines
                    // and gaps both get heads.
                    const double y = dStaff + dSpace * (0.5 * ((n * 5 + s * 3) % 9));
                    painter.setBrush(Qt::black);
                    painter.setPen(Qt::NoPen);
                    painter.drawEllipse(QPointF(x, y), dSpace * 0.62, dSpace * 0.45);
                    painter.fillRect(QRectF(x + dSpace * 0.52, y - 3.4 * dSpace, 2.2, 3.4 * dSpace),
                                     Qt::black);
                }
            }
        }
    }
    // The light falls off across the page; ink darkens with the paper.
    for (int y = 0; y < nHeight; ++y) {
        uchar* pRow = image.scanLine(y);
        for (int x = 0; x < nWidth; ++x) {
            // White paper stays 255 at the top left and drops to about 180 at the top right and
            // 140 at the bottom right. One threshold for the whole page, say 150, would turn the
            // bottom right corner black.
            const double dLight = 1.0 - 0.45 * (0.65 * x / nWidth + 0.35 * y / nHeight);
            pRow[x] = static_cast<uchar>(std::lround(pRow[x] * dLight));
        }
    }
    // 11811 dots per metre are 300 dpi (300 / 0.0254), the resolution the truth states.
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    QDir().mkpath(QFileInfo(imagePath).path());
    ASSERT_TRUE(image.save(imagePath));
    // The empty lists leave the drawn bar lines and notes out of the truth; the test below looks
    // at the staves alone.
    const QJsonObject truth{{QStringLiteral("dpi"), 300},
                            {QStringLiteral("width"), nWidth},
                            {QStringLiteral("height"), nHeight},
                            {QStringLiteral("systems"), 2},
                            {QStringLiteral("staves"), staves},
                            {QStringLiteral("barlines"), QJsonArray()},
                            {QStringLiteral("symbols"), QJsonArray()}};
    WriteFile(truthPath, QJsonDocument(truth).toJson());
}

// Every staff of a page turned by 2.5 degrees either way under uneven light is mapped back within a pixel,
// along its whole length.
TEST(CorpusCheckEngine, APageTurnedByTwoAndAHalfDegreesInUnevenLightMapsEveryStaffWithinAPixel)
{
    ASSERT_TRUE(CorpusCheck::EnsureEngineModel());
    kit::TempFolder folder;
    // Both directions are tried, and separate names keep the files of the two pages apart in the
    // one folder.
    for (double dAngle : {2.5, -2.5}) {
        const QString name = dAngle > 0 ? QStringLiteral("turned-left") : QStringLiteral("turned-right");
        const QString imagePath = folder.file(QStringLiteral("pages/%1.png").arg(name));
        const QString truthPath = folder.file(QStringLiteral("truth/%1.json").arg(name));
        DrawTurnedPageInUnevenLight(imagePath, truthPath, dAngle);
        const CorpusPageResult result = CorpusCheck::CheckPage(imagePath, truthPath);
        EXPECT_TRUE(result.Passed()) << CorpusCheck::FormatRow(CorpusCheck::RowCells(result)).toStdString();
        EXPECT_LE(result.staves.dMaxLineError, 1.0) << name.toStdString();
    }
    FreeOcrModel();
}

} // namespace
