#include "../builder/BuilderFixture.h"

#include "kit/TempFolder.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/builder/OcrTextReader.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A page of one five-line staff: lines 10 pixels apart from y 100, x 50 to 950.
PageTruth OneStaffTruth()
{
    PageTruth truth;
    truth.nDpi = 300;
    truth.nWidth = 1000;
    truth.nHeight = 1000;
    truth.nSystems = 1;
    TruthStaff staff;
    staff.dSpace = 10;
    for (int i = 0; i < 5; ++i)
        staff.lines.append(TruthLine{50, 100.0 + 10 * i, 950, 100.0 + 10 * i});
    truth.staves.append(staff);
    return truth;
}

TruthSymbol Box(const char* cls, double x0, double y0, double x1, double y1)
{
    TruthSymbol box;
    box.cls = QString::fromLatin1(cls);
    box.x0 = x0;
    box.y0 = y0;
    box.x1 = x1;
    box.y1 = y1;
    return box;
}

BuiltSymbol Found(const char* cls, double x, double y, int step = 0)
{
    BuiltSymbol symbol;
    symbol.cls = QString::fromLatin1(cls);
    symbol.x = x;
    symbol.y = y;
    symbol.nStep = step;
    return symbol;
}

TEST(CorpusSymbols, FoundSymbolsMatchTheNearestUnmatchedBoxOfTheirClass)
{
    const PageTruth truth = OneStaffTruth();
    // Two heads side by side on the middle line (step 4) and one on the top line (step 0); a rest.
    const QVector<TruthSymbol> expected = {Box("head", 100, 115, 112, 125), Box("head", 114, 115, 126, 125),
                                           Box("head", 300, 95, 312, 105), Box("rest", 400, 110, 408, 130)};
    const QVector<BuiltSymbol> found = {
        Found("head", 113, 120, 4), // between the two: the nearer (first) box
        Found("head", 113, 121, 4), // the second box, the first being taken
        Found("head", 306, 108, 1), // in reach of the top-line head, one step too low
        Found("head", 500, 120, 4), // far from every head
        Found("rest", 404, 134),    // within half a space below the rest's box
        Found("clef", 404, 120),    // a clef matches no rest
    };
    StaffComparison staves;
    staves.nExpected = 1;
    staves.nFound = 2;
    staves.nMatched = 1;
    const SymbolComparison c = CorpusCheck::CompareSymbols(truth, expected, found, staves);
    auto counts = [&c](const char* cls) {
        const SymbolClassCount n = c.value(QString::fromLatin1(cls));
        return std::vector<int>{n.nExpected, n.nFound, n.nMatched};
    };
    EXPECT_EQ(counts("head"), (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(counts("head_step"), (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(counts("rest"), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(counts("clef"), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(counts("staff"), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(c.size(), CorpusCheck::SymbolClasses().size());
}

TEST(CorpusSymbols, AHeadMeasuredAtItsChordsColumnPairsWithTheBoxOnItsOwnStep)
{
    // A chord of two heads a step apart, the upper printed left of the stem (two voices in one column): the
    // score measures both at the column, where the upper head is nearer to the lower head's box than to its
    // own. Each still pairs with the box on its own step, in whichever order they come.
    const PageTruth truth = OneStaffTruth(); // spaces of 10 px, lines at y 100 to 140
    const QVector<TruthSymbol> expected = {Box("head", 80, 110, 92, 120), Box("head", 91, 115, 103, 125)};
    for (const bool upperFirst : {true, false}) {
        QVector<BuiltSymbol> found = {Found("head", 97, 115, 3), Found("head", 97, 120, 4)};
        if (!upperFirst)
            std::swap(found[0], found[1]);
        const SymbolComparison c = CorpusCheck::CompareSymbols(truth, expected, found, StaffComparison());
        EXPECT_EQ(c.value(QStringLiteral("head")).nMatched, 2) << upperFirst;
        EXPECT_EQ(c.value(QStringLiteral("head_step")).nMatched, 2) << upperFirst;
    }
}

TEST(CorpusSymbols, AHeadMadeTwiceLeavesTheBoxOfTheStepBesideItToTheHeadOnThatStep)
{
    // Printed: heads on the second and the third space's steps (y 115 and 125). Built: the upper head twice,
    // then the lower one. The second upper head has no box on its step; the box beside it is the lower
    // head's, in whichever order the heads come.
    const PageTruth truth = OneStaffTruth();
    const QVector<TruthSymbol> expected = {Box("head", 90, 110, 102, 120), Box("head", 90, 120, 102, 130)};
    for (const bool lowerLast : {true, false}) {
        QVector<BuiltSymbol> found = {Found("head", 96, 115, 3), Found("head", 97, 115, 3),
                                      Found("head", 96, 125, 5)};
        if (!lowerLast)
            std::swap(found[0], found[2]);
        const SymbolComparison c = CorpusCheck::CompareSymbols(truth, expected, found, StaffComparison());
        EXPECT_EQ(c.value(QStringLiteral("head")).nMatched, 2) << lowerLast;
        EXPECT_EQ(c.value(QStringLiteral("head")).nFound, 3) << lowerLast;
        EXPECT_EQ(c.value(QStringLiteral("head_step")).nMatched, 2) << lowerLast;
    }
}

TEST(CorpusSymbols, TheStrokesOfABarLinePairWithTheirBoxesLeftToRight)
{
    // A final line printed with its strokes 0.8 of a space apart, measured as a double line whose strokes
    // stand closer and a little to the right: the left find lies nearer the right box. Taking it would
    // leave the right find no box in reach.
    const PageTruth truth = OneStaffTruth(); // spaces of 10 px, lines at y 100 to 140
    const QVector<TruthSymbol> expected = {Box("barline", 200, 100, 200, 140), Box("barline", 208, 100, 208, 140)};
    const QVector<BuiltSymbol> found = {Found("barline", 203.5, 120), Found("barline", 209.5, 120)};
    const SymbolComparison c = CorpusCheck::CompareSymbols(truth, expected, found, StaffComparison());
    EXPECT_EQ(c.value(QStringLiteral("barline")).nMatched, 2);
}

TEST(CorpusSymbols, KeysAndTimesPlacedByTheLayoutPairWithTheirPrintedBoxAlongTheStaff)
{
    // The check places a key or a time by the layout at its bar's start, some spaces off its print: along
    // the staff it pairs within four spaces of its box, across the staff only within half a space as every
    // other class does. A head is placed where the score draws it and keeps the half space either way.
    const PageTruth truth = OneStaffTruth(); // spaces of 10 px, lines at y 100 to 140
    struct Case
    {
        const char* name;
        const char* cls;
        double x;
        double y;
        bool matched;
    };
    const Case cases[] = {
        {"time 2.5 spaces left", "timesig", 175, 120, true},
        {"time 3.5 spaces right", "timesig", 250, 120, true},
        {"key 3 spaces left", "keysig", 170, 120, true},
        {"time 5 spaces left", "timesig", 150, 120, false},
        {"time a space below the staff", "timesig", 205, 151, false},
        {"head 2.5 spaces left", "head", 175, 120, false},
        {"head within half a space", "head", 196, 120, true},
    };
    for (const Case& c : cases) {
        const SymbolComparison result =
            CorpusCheck::CompareSymbols(truth, {Box(c.cls, 200, 100, 215, 140)}, {Found(c.cls, c.x, c.y, 4)},
                                        StaffComparison());
        const SymbolClassCount n = result.value(QString::fromLatin1(c.cls));
        EXPECT_EQ(n.nMatched, c.matched ? 1 : 0) << c.name;
        EXPECT_EQ(n.Extra(), c.matched ? 0 : 1) << c.name;
    }
}

TEST(CorpusSymbols, ExtraFindsAreCountedPerPageAndNeverOffsetByBoxesOfAnotherPage)
{
    // Page a misses one of its two heads; page b finds a head where none is printed.
    const PageTruth truth = OneStaffTruth();
    CorpusPageResult a;
    a.page = QStringLiteral("Song-1");
    a.symbols =
        CorpusCheck::CompareSymbols(truth, {Box("head", 100, 115, 112, 125), Box("head", 300, 115, 312, 125)},
                                    {Found("head", 106, 120, 4)}, StaffComparison());
    CorpusPageResult b;
    b.page = QStringLiteral("Song-2");
    b.symbols = CorpusCheck::CompareSymbols(truth, {Box("head", 100, 115, 112, 125)},
                                            {Found("head", 106, 120, 4), Found("head", 600, 120, 4)},
                                            StaffComparison());
    EXPECT_EQ(a.symbols.value(QStringLiteral("head")).Extra(), 0);
    EXPECT_EQ(b.symbols.value(QStringLiteral("head")).Extra(), 1);
    const QStringList headRow =
        CorpusCheck::SymbolSummaryLines({a, b}).filter(QRegularExpression(QStringLiteral("^head ")));
    ASSERT_FALSE(headRow.isEmpty());
    // expected 3, found 3, matched 2: one extra although as many finds as boxes.
    EXPECT_EQ(headRow.first().simplified(), QStringLiteral("head 3 3 2 1 0.667 0.667"));
}

TEST(CorpusSymbols, EachBeamBoxOfTheTruthIsOnePrintedLine)
{
    // The engraver boxes each printed beam line on its own. Spaces of 20 px, lines 10 px thick, 15 px
    // apart. Group one: two lines over four sixteenths, falling 21 px, so their boxes overlap by half.
    // Group two: the main line over three chords, a second line over the first two, a stub left of the
    // third.
    kit::TempFolder folder;
    QJsonArray symbols;
    auto add = [&symbols](const char* cls, double x0, double y0, double x1, double y1) {
        QJsonObject object;
        object.insert(QStringLiteral("class"), QString::fromLatin1(cls));
        object.insert(QStringLiteral("box"), QJsonArray{x0, y0, x1, y1});
        symbols.append(object);
    };
    add("Beam", 100, 100, 282, 131);
    add("Beam", 100, 115, 282, 146);
    add("Beam", 500, 100, 662, 110);
    add("Beam", 500, 115, 582, 125);
    add("Beam", 640, 115, 662, 125);
    for (int x : {100, 160, 220, 280, 500, 580, 660})
        add("Stem", x, 100, x + 2, 200);
    QJsonArray lines;
    for (int i = 0; i < 5; ++i)
        lines.append(QJsonArray{50, 240.0 + 20 * i, 950, 240.0 + 20 * i});
    QJsonObject staff;
    staff.insert(QStringLiteral("system"), 0);
    staff.insert(QStringLiteral("lines"), lines);
    staff.insert(QStringLiteral("space"), 20);
    QJsonObject root;
    root.insert(QStringLiteral("dpi"), 300);
    root.insert(QStringLiteral("width"), 1000);
    root.insert(QStringLiteral("height"), 400);
    root.insert(QStringLiteral("systems"), 1);
    root.insert(QStringLiteral("staves"), QJsonArray{staff});
    root.insert(QStringLiteral("symbols"), symbols);
    root.insert(QStringLiteral("barlines"),
                QJsonArray{QJsonArray{50, 240, 50, 320}, QJsonArray{950, 240, 950, 320}});
    const QString truthPath = folder.file(QStringLiteral("page.json"));
    QFile file(truthPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();

    PageTruth truth;
    QString error;
    ASSERT_TRUE(CorpusCheck::ReadPageTruth(truthPath, &truth, &error)) << error.toStdString();
    QVector<TruthSymbol> boxes;
    ASSERT_TRUE(CorpusCheck::ReadSymbolTruth(truthPath, truth, &boxes, &error));
    int beams = 0;
    int barlines = 0;
    for (const TruthSymbol& box : boxes) {
        beams += box.cls == QLatin1String("beam") ? 1 : 0;
        barlines += box.cls == QLatin1String("barline") ? 1 : 0;
    }
    EXPECT_EQ(beams, 5);
    // The staff's opening line separates no bars: only the closing one is counted.
    EXPECT_EQ(barlines, 1);

    // The score's lines, each at its middle: every one meets its own box, none is left over.
    QVector<BuiltSymbol> found;
    for (const QPointF& point : {QPointF(191, 115.5), QPointF(191, 130.5), QPointF(581, 105),
                                 QPointF(541, 120), QPointF(651, 120)}) {
        BuiltSymbol symbol;
        symbol.cls = QStringLiteral("beam");
        symbol.x = point.x();
        symbol.y = point.y();
        found.append(symbol);
    }
    const SymbolClassCount count =
        CorpusCheck::CompareSymbols(truth, boxes, found, StaffComparison()).value(QStringLiteral("beam"));
    EXPECT_EQ(count.nExpected, 5);
    EXPECT_EQ(count.nMatched, 5);
    EXPECT_EQ(count.Extra(), 0);
}

// A one-line staff's bar line reaches a space above and below its line: two spaces high, not four, it is a
// stroke all the same; a repeat sign's dots beside it are not.
TEST(CorpusSymbols, ABarLineOfAOneLineStaffIsAStroke)
{
    kit::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/page.json");
    QJsonObject root;
    root.insert(QStringLiteral("symbols"), QJsonArray());
    root.insert(QStringLiteral("barlines"),
                QJsonArray{QJsonArray{500, 291, 502, 309}, QJsonArray{505, 293, 509, 297},
                           QJsonArray{505, 303, 509, 307}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();
    PageTruth truth;
    truth.nDpi = 300;
    truth.nWidth = 1000;
    truth.nHeight = 1000;
    truth.nSystems = 1;
    TruthStaff staff;
    staff.dSpace = 10;
    staff.lines.append(TruthLine{50, 300, 950, 300});
    truth.staves.append(staff);

    QVector<TruthSymbol> boxes;
    QString error;
    ASSERT_TRUE(CorpusCheck::ReadSymbolTruth(path, truth, &boxes, &error)) << error.toStdString();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().cls, QStringLiteral("barline"));
    EXPECT_EQ(boxes.first().x0, 500);
}

TEST(CorpusSymbols, TruthTieWrittenTwiceAtOneBoxIsOneTie)
{
    kit::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/page.json");
    QJsonArray symbols;
    auto add = [&symbols](const char* cls, double x0, double y0, double x1, double y1) {
        QJsonObject object;
        object.insert(QStringLiteral("class"), QString::fromLatin1(cls));
        object.insert(QStringLiteral("box"), QJsonArray{x0, y0, x1, y1});
        symbols.append(object);
    };
    // The engraver's pair for one tie, a second tie further on, and two unison heads of two voices at one
    // box, which stay two heads.
    add("TieSegment", 200, 126, 260, 132);
    add("TieSegment", 200, 126, 260, 132);
    add("TieSegment", 300, 126, 360, 132);
    add("Note", 196, 115, 206, 125);
    add("Note", 196, 115, 206, 125);
    QJsonObject root;
    root.insert(QStringLiteral("symbols"), symbols);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();

    QVector<TruthSymbol> boxes;
    QString error;
    ASSERT_TRUE(CorpusCheck::ReadSymbolTruth(path, OneStaffTruth(), &boxes, &error)) << error.toStdString();
    QMap<QString, QVector<double>> leftEdges;
    for (const TruthSymbol& box : boxes)
        leftEdges[box.cls].append(box.x0);
    EXPECT_EQ(leftEdges.value(QStringLiteral("tie")), (QVector<double>{200, 300}));
    EXPECT_EQ(leftEdges.value(QStringLiteral("head")).size(), 2);
}

TEST(CorpusSymbols, TruthSignaturesAreGroupedAndOtherClassesLeftOut)
{
    kit::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/page.json");
    QJsonArray symbols;
    auto add = [&symbols](const char* cls, double x0, double y0, double x1, double y1) {
        QJsonObject object;
        object.insert(QStringLiteral("class"), QString::fromLatin1(cls));
        object.insert(QStringLiteral("box"), QJsonArray{x0, y0, x1, y1});
        object.insert(QStringLiteral("shape"), QStringLiteral("x"));
        symbols.append(object);
    };
    add("KeySig", 100, 95, 108, 125); // three sharps of one key
    add("KeySig", 110, 100, 118, 130);
    add("KeySig", 120, 92, 128, 122);
    add("KeySig", 400, 95, 408, 125); // a key change further on
    add("TimeSig", 140, 100, 150, 110);
    add("TimeSig", 140, 110, 150, 120);
    add("Stem", 200, 80, 201, 120);
    add("Note", 196, 115, 206, 125);
    QJsonObject root;
    root.insert(QStringLiteral("symbols"), symbols);
    // A bar line through the staff, and a repeat sign's two dots boxed beside it, which are no strokes.
    root.insert(QStringLiteral("barlines"),
                QJsonArray{QJsonArray{500, 100, 500, 140}, QJsonArray{505, 112, 509, 117},
                           QJsonArray{505, 122, 509, 127}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();

    QVector<TruthSymbol> boxes;
    QString error;
    ASSERT_TRUE(CorpusCheck::ReadSymbolTruth(path, OneStaffTruth(), &boxes, &error)) << error.toStdString();
    QMap<QString, int> perClass;
    for (const TruthSymbol& box : boxes)
        perClass[box.cls] += 1;
    EXPECT_EQ(perClass.value(QStringLiteral("keysig")), 2);
    EXPECT_EQ(perClass.value(QStringLiteral("timesig")), 1);
    EXPECT_EQ(perClass.value(QStringLiteral("head")), 1);
    EXPECT_EQ(perClass.value(QStringLiteral("barline")), 1);
    EXPECT_EQ(boxes.size(), 5);
    for (const TruthSymbol& box : boxes) {
        if (box.cls == QLatin1String("keysig") && box.x0 < 300) {
            EXPECT_EQ(box.x1, 128);
            EXPECT_EQ(box.y0, 92);
            EXPECT_EQ(box.y1, 130);
        }
    }
    QFile broken(folder.path() + QStringLiteral("/broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"symbols": [{"class": "Note", "box": [1, 2, 3]}]})");
    broken.close();
    EXPECT_FALSE(CorpusCheck::ReadSymbolTruth(broken.fileName(), OneStaffTruth(), &boxes, &error));
}

TEST(CorpusSymbols, ABracketedAccidentalOfTheTruthIsOneSign)
{
    // Spaces of 10: a sharp between brackets (each bracket boxed apart, under half a space wide), then a
    // chord's natural and sharp side by side in two columns, which stay two signs, then a natural of a
    // narrow face (under half a space wide too) between its brackets.
    kit::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/page.json");
    QJsonArray symbols;
    auto add = [&symbols](double x0, double y0, double x1, double y1) {
        QJsonObject object;
        object.insert(QStringLiteral("class"), QStringLiteral("Accidental"));
        object.insert(QStringLiteral("box"), QJsonArray{x0, y0, x1, y1});
        object.insert(QStringLiteral("shape"), QStringLiteral("x"));
        symbols.append(object);
    };
    add(100, 103, 104.5, 123); // (
    add(105, 98, 115, 128);    // sharp
    add(115.5, 103, 120, 123); // )
    add(140, 90, 146.5, 120);  // natural
    add(147, 100, 157, 130);   // sharp
    add(200, 103, 203.5, 123); // (
    add(204, 96, 208.5, 126);  // narrow natural
    add(209, 103, 212.5, 123); // )
    QJsonObject root;
    root.insert(QStringLiteral("symbols"), symbols);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();

    QVector<TruthSymbol> boxes;
    QString error;
    ASSERT_TRUE(CorpusCheck::ReadSymbolTruth(path, OneStaffTruth(), &boxes, &error)) << error.toStdString();
    ASSERT_EQ(boxes.size(), 4);
    std::sort(boxes.begin(), boxes.end(),
              [](const TruthSymbol& a, const TruthSymbol& b) { return a.x0 < b.x0; });
    EXPECT_EQ(boxes[0].x0, 100);
    EXPECT_EQ(boxes[0].x1, 120);
    EXPECT_EQ(boxes[0].y0, 98);
    EXPECT_EQ(boxes[0].y1, 128);
    EXPECT_EQ(boxes[1].x1, 146.5);
    EXPECT_EQ(boxes[2].x0, 147);
    EXPECT_EQ(boxes[3].x0, 200);
    EXPECT_EQ(boxes[3].x1, 212.5);
    EXPECT_EQ(boxes[3].y0, 96);
}

TEST(CorpusSymbols, ATempoMarkBoxedWordByWordIsOneMark)
{
    // Spaces of 10, above the staff: words and glyphs of one mark at word gaps up to 1.3 spaces, then a
    // second mark further on the same row, 26 spaces away.
    kit::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/page.json");
    QJsonArray symbols;
    auto add = [&symbols](double x0, double x1) {
        QJsonObject object;
        object.insert(QStringLiteral("class"), QStringLiteral("Tempo"));
        object.insert(QStringLiteral("box"), QJsonArray{x0, 70, x1, 90});
        object.insert(QStringLiteral("shape"), QStringLiteral("x"));
        symbols.append(object);
    };
    add(100, 240); // "Moving gently"
    add(253, 300); // "about"
    add(306, 330); // "72"
    add(331, 338); // the note
    add(600, 700); // "rit."
    QJsonObject root;
    root.insert(QStringLiteral("symbols"), symbols);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();

    QVector<TruthSymbol> boxes;
    QString error;
    ASSERT_TRUE(CorpusCheck::ReadSymbolTruth(path, OneStaffTruth(), &boxes, &error)) << error.toStdString();
    ASSERT_EQ(boxes.size(), 2);
    std::sort(boxes.begin(), boxes.end(),
              [](const TruthSymbol& a, const TruthSymbol& b) { return a.x0 < b.x0; });
    EXPECT_EQ(boxes[0].cls, QStringLiteral("tempo"));
    EXPECT_EQ(boxes[0].x0, 100);
    EXPECT_EQ(boxes[0].x1, 338);
    EXPECT_EQ(boxes[1].x0, 600);
    EXPECT_EQ(boxes[1].x1, 700);
}

TEST(CorpusSymbols, JsonReportHoldsPagesAndTheSum)
{
    CorpusPageResult a;
    a.page = QStringLiteral("Song-1");
    a.dSeconds = 0.5;
    a.symbols[QStringLiteral("head")] = SymbolClassCount{10, 8, 7};
    CorpusPageResult b;
    b.page = QStringLiteral("Song-1-200dpi");
    b.dSeconds = 0.25;
    b.symbols[QStringLiteral("head")] = SymbolClassCount{10, 12, 9};
    const QJsonObject root = QJsonDocument::fromJson(CorpusCheck::SymbolJson({a, b}, 0.75)).object();
    const QJsonArray pages = root.value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].toObject().value(QStringLiteral("page")).toString(), QStringLiteral("Song-1-200dpi"));
    const QJsonObject summary = root.value(QStringLiteral("summary")).toObject();
    EXPECT_EQ(summary.value(QStringLiteral("pages")).toInt(), 2);
    EXPECT_DOUBLE_EQ(summary.value(QStringLiteral("seconds")).toDouble(), 0.75);
    const QJsonObject head =
        summary.value(QStringLiteral("classes")).toObject().value(QStringLiteral("head")).toObject();
    EXPECT_EQ(head.value(QStringLiteral("expected")).toInt(), 20);
    EXPECT_EQ(head.value(QStringLiteral("found")).toInt(), 20);
    EXPECT_EQ(head.value(QStringLiteral("matched")).toInt(), 16);
    const QStringList lines = CorpusCheck::SymbolSummaryLines({a, b});
    EXPECT_TRUE(lines.filter(QStringLiteral("variant 200dpi (1 pages)")).size() == 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("variant clean (1 pages)")).size() == 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("%")).isEmpty());
    // expected, found, matched, extra (finds that match no box, page by page), recall, precision; the first
    // table is the whole run, one more per variant.
    const QStringList headRow = lines.filter(QRegularExpression(QStringLiteral("^head ")));
    ASSERT_EQ(headRow.size(), 3);
    EXPECT_EQ(headRow.first().simplified(), QStringLiteral("head 20 20 16 4 0.800 0.800"));
}

TEST(CorpusSymbols, ResolutionIsEstimatedFromAnA4Page)
{
    EXPECT_EQ(CorpusCheck::EstimateResolution(2480, 3508), 300);
    EXPECT_EQ(CorpusCheck::EstimateResolution(1654, 2339), 200);
    EXPECT_EQ(CorpusCheck::EstimateResolution(3508, 2480), 300); // landscape
    EXPECT_EQ(CorpusCheck::EstimateResolution(2480, 3000), 300); // the larger of the two
}

// The symbols of one class among those the check collects.
QVector<BuiltSymbol> OfClass(const QVector<BuiltSymbol>& symbols, const char* cls)
{
    QVector<BuiltSymbol> found;
    for (const BuiltSymbol& symbol : symbols)
        if (symbol.cls == QLatin1String(cls))
            found.append(symbol);
    return found;
}

using CorpusSymbolsBuilt = BuilderTest;

TEST_F(CorpusSymbolsBuilt, BuiltSymbolsMapBackToWhereTheEnginePutThem)
{
    // One engine unit is one page pixel here (spacing 16384) and four model units (the default scale).
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(system, 100, kStaffSize);
    SEMMsg chord = semkit::Chord(100, false, 2, {0});
    chord.payload.chord.notes[0].nAccid = 2;
    tree.AddBar(system, 0, {semkit::Clef(4, 0), semkit::Key(2), chord, semkit::Barline(200)});
    tree.AddBar(system, 0, {semkit::Rest(60 + 200, 8, 0), semkit::Barline(400)});
    Build(tree);
    const QVector<BuiltSymbol> found =
        CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage());
    auto first = [&found](const char* cls) {
        for (const BuiltSymbol& symbol : found) {
            if (symbol.cls == QLatin1String(cls))
                return symbol;
        }
        return BuiltSymbol();
    };
    int heads = 0;
    for (const BuiltSymbol& symbol : found)
        heads += symbol.cls == QLatin1String("head") ? 1 : 0;
    EXPECT_EQ(heads, 1);
    // The head on the middle line: x at the chord's column (left of the staff 40 + 100), y at the middle line
    // (top 100 + two spaces of 6).
    const BuiltSymbol head = first("head");
    EXPECT_NEAR(head.x, 140, 8);
    EXPECT_NEAR(head.y, 112, 3);
    EXPECT_EQ(head.nStep, 4);
    EXPECT_LT(first("accidental").x, head.x);
    EXPECT_EQ(first("clef").cls, QStringLiteral("clef"));
    EXPECT_EQ(first("keysig").cls, QStringLiteral("keysig"));
    EXPECT_NEAR(first("barline").x, 240, 3); // the first bar ends at its bar line
    EXPECT_NEAR(first("rest").x, 40 + 260 - 3, 8);
}

TEST_F(CorpusSymbolsBuilt, AKeyIsMeasuredAtTheMiddleOfItsSigns)
{
    // Under a treble clef on a staff whose top line is at y 100 (spaces of 6 pixels, the middle line at
    // 112): one sharp stands on the top line, wholly in the staff's upper half, clear of the middle line by
    // more than the half space a find may miss its box by; two sharps reach down to the third space (C);
    // one flat sits on the middle line with its stem above.
    struct Case
    {
        int key;
        double low;
        double high;
    };
    const Case cases[] = {{1, 97, 103}, {2, 101, 108}, {-1, 106, 112}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 25);
        tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(system, 0, {semkit::Clef(4, 0), semkit::Key(c.key), semkit::Barline(400)});
        Build(tree);
        const QVector<BuiltSymbol> keys =
            OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "keysig");
        ASSERT_EQ(keys.size(), 1) << c.key;
        EXPECT_GE(keys[0].y, c.low) << c.key;
        EXPECT_LE(keys[0].y, c.high) << c.key;
    }
}

TEST_F(CorpusSymbolsBuilt, TheStrokesOfADoubleBarLineEachPairWithTheirOwnPrintedStroke)
{
    // A double bar line ending the first bar; its strokes are printed 0.56 of a space apart (the space is
    // 6 pixels), and the measured bar end stands 0.3 of a space left of the printed outer stroke: nearer the
    // inner stroke's box than its own.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, 0, {semkit::Barline(200, 1)});
    tree.AddBar(system, 0, {semkit::Barline(400)});
    Build(tree);
    const QVector<BuiltSymbol> found =
        CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage());
    QVector<BuiltSymbol> strokes;
    for (const BuiltSymbol& symbol : found) {
        if (symbol.cls == QLatin1String("barline") && symbol.x < 300)
            strokes.append(symbol);
    }
    ASSERT_EQ(strokes.size(), 2);
    EXPECT_LT(strokes[0].x, strokes[1].x) << "listed left to right, as printed";

    const double y = strokes[0].y;
    const double outer = std::max(strokes[0].x, strokes[1].x) + 0.3 * 6;
    const double inner = outer - 0.56 * 6;
    PageTruth truth;
    truth.nDpi = 300;
    truth.nWidth = 1000;
    truth.nHeight = 1000;
    truth.nSystems = 1;
    TruthStaff staff;
    staff.dSpace = 6;
    for (int i = 0; i < 5; ++i)
        staff.lines.append(TruthLine{40, y - 12 + 6 * i, 440, y - 12 + 6 * i});
    truth.staves.append(staff);
    const QVector<TruthSymbol> expected = {Box("barline", inner, y - 12, inner, y + 12),
                                           Box("barline", outer, y - 12, outer, y + 12)};
    StaffComparison staves;
    const SymbolComparison c = CorpusCheck::CompareSymbols(truth, expected, strokes, staves);
    EXPECT_EQ(c.value(QStringLiteral("barline")).nMatched, 2);
}

TEST_F(CorpusSymbolsBuilt, AFinalOrEndRepeatLineIsMeasuredAtTheMiddlesOfItsStrokes)
{
    // The score draws the thick stroke half a space wide ending at the bar's end (its middle a quarter space
    // inside) and the thin one a space before: with spaces of 6 pixels and the bar ending at x 440, at 438.5
    // and 434. Measured at the end itself, the thin stroke's find lay nearer the thick stroke's box.
    for (int engineKind : {5, 2}) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 25);
        tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(system, 0, {semkit::Barline(400, engineKind)});
        Build(tree);
        const QVector<BuiltSymbol> strokes =
            OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "barline");
        ASSERT_EQ(strokes.size(), 2) << engineKind;
        EXPECT_NEAR(strokes[0].x, 434, 1) << engineKind;
        EXPECT_NEAR(strokes[1].x, 438.5, 1) << engineKind;
    }
}

TEST_F(CorpusSymbolsBuilt, TheHeadsOfASecondAreMeasuredEachSideOfTheStem)
{
    // A chord of two heads a step apart (spaces of 6 pixels, the stem at x 140). The lower head is drawn
    // left of the stem and the upper right of it, whichever way the stem points, a head's width apart.
    // Measured both at the chord's column, the displaced head lay nearer its neighbour's box. The last two
    // stems point against the score's own rule (an up stem above the middle line, a down one below it):
    // turned by that rule, both heads were drawn a head's width off their print.
    struct Case {
        bool stemUp;
        std::vector<int> steps;
    };
    for (const Case& c : {Case{true, {2, 3}}, Case{false, {-3, -2}}, Case{true, {-1, 0}}, Case{false, {0, 1}}}) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 25);
        tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(system, 0, {semkit::Chord(100, c.stemUp, 2, c.steps), semkit::Barline(400)});
        Build(tree);
        QVector<BuiltSymbol> heads =
            OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "head");
        ASSERT_EQ(heads.size(), 2) << c.stemUp;
        std::sort(heads.begin(), heads.end(),
                  [](const BuiltSymbol& a, const BuiltSymbol& b) { return a.y < b.y; });
        const BuiltSymbol& upper = heads[0];
        const BuiltSymbol& lower = heads[1];
        EXPECT_EQ(upper.nStep, 4 + c.steps[0]) << c.stemUp;
        EXPECT_EQ(lower.nStep, 4 + c.steps[1]) << c.stemUp;
        const double space = 6;
        EXPECT_GT(upper.x - lower.x, 0.9 * space) << c.stemUp;
        EXPECT_LT(upper.x - lower.x, 1.6 * space) << c.stemUp;
        EXPECT_LT(lower.x, 140 - 0.3 * space) << c.stemUp;
        EXPECT_GT(upper.x, 140 + 0.3 * space) << c.stemUp;
    }
}

TEST_F(CorpusSymbolsBuilt, ASystemEndsAtItsFinalBarLineWhenTheStaffEndReadsAFractionOfASpaceLong)
{
    // A staff from x 40 to 440 (spaces of 6 pixels) whose one bar ends with a bar line. The engine's staff
    // end may read long, more than half a space past the final line's right edge; the score draws that line
    // at the system's end, so the system then ends at the line. Measured at the staff's end, the final line
    // fell outside its box and counted as an extra besides.
    struct Case {
        int lineRight; // the bar line's right edge, from the staff's left end
        double drawnAt;
    };
    for (const Case& c : {Case{400, 440}, Case{396, 436}}) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 25);
        tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(system, 0, {semkit::Chord(100, false, 2, {0}), semkit::Barline(c.lineRight)});
        Build(tree);
        const QVector<BuiltSymbol> lines =
            OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "barline");
        ASSERT_EQ(lines.size(), 1) << c.lineRight;
        EXPECT_NEAR(lines[0].x, c.drawnAt, 1) << c.lineRight;
    }
}

TEST_F(CorpusSymbolsBuilt, AClefChangeInsideABarIsMeasuredWhereItIsPrinted)
{
    // A treble staff of four times the usual size (spaces of 25 pixels, the left edge at x 40) whose first bar
    // changes to the bass clef past its middle, between two chords, and carries it into the second bar,
    // which opens with no clef printed.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 2000, 100);
    tree.AddStaff(system, 100, 4 * kStaffSize);
    tree.AddBar(system, 0,
                {semkit::Clef(16, 0), semkit::Chord(200, false, 2, {0}), semkit::Clef(900, 1),
                 semkit::Chord(1100, false, 2, {0}), semkit::Barline(1300)});
    tree.AddBar(system, 0, {semkit::Chord(1500, false, 2, {0}), semkit::Barline(1900)});
    Build(tree);
    QVector<double> clefs;
    for (const BuiltSymbol& symbol : CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage())) {
        if (symbol.cls == QLatin1String("clef"))
            clefs.append(symbol.x);
    }
    ASSERT_EQ(clefs.size(), 2); // the opening clef and the change, not the one the second bar inherits
    std::sort(clefs.begin(), clefs.end());
    EXPECT_LT(clefs[0], 40 + 200);
    // The change within half a space of the engine's clef centre, where a printed clef's box pairs with it.
    EXPECT_NEAR(clefs[1], 40 + 900, 12);
}

TEST_F(CorpusSymbolsBuilt, AnAccidentalIsMeasuredAtTheMiddleOfTheSignTheScoreDraws)
{
    // A staff of four times the usual size (spaces of 25 pixels, the top line at y 100): a sharp, a natural
    // and a flat before heads on the middle line (y 150). Each sign's right edge keeps the same gap to its
    // head, so the narrower natural's middle lies nearer its head than the sharp's; a flat's bowl sits on the
    // head's line and its stem rises, so its middle stands above the head.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 1400, 100);
    tree.AddStaff(system, 100, 4 * kStaffSize);
    const int kinds[] = {1, 3, 2}; // the engine's sharp, natural, flat
    std::vector<SEMMsg> msgs;
    for (int i = 0; i < 3; ++i) {
        SEMMsg chord = semkit::Chord(200 + 400 * i, false, 2, {0});
        chord.payload.chord.notes[0].nAccid = kinds[i];
        msgs.push_back(chord);
    }
    msgs.push_back(semkit::Barline(1400));
    tree.AddBar(system, 0, msgs);
    Build(tree);
    QVector<BuiltSymbol> heads;
    QVector<BuiltSymbol> signs;
    for (const BuiltSymbol& symbol :
         CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage())) {
        if (symbol.cls == QLatin1String("head"))
            heads.append(symbol);
        else if (symbol.cls == QLatin1String("accidental"))
            signs.append(symbol);
    }
    ASSERT_EQ(heads.size(), 3);
    ASSERT_EQ(signs.size(), 3);
    auto byX = [](const BuiltSymbol& a, const BuiltSymbol& b) { return a.x < b.x; };
    std::sort(heads.begin(), heads.end(), byX);
    std::sort(signs.begin(), signs.end(), byX);
    const double space = 25;
    const double sharpBefore = heads[0].x - signs[0].x;
    const double naturalBefore = heads[1].x - signs[1].x;
    EXPECT_GT(sharpBefore - naturalBefore, 0.1 * space);
    EXPECT_LT(sharpBefore - naturalBefore, 0.25 * space);
    EXPECT_NEAR(signs[0].y, heads[0].y, 0.1 * space);
    EXPECT_NEAR(signs[1].y, heads[1].y, 0.1 * space);
    EXPECT_GT(heads[2].y - signs[2].y, 0.4 * space);
    EXPECT_LT(heads[2].y - signs[2].y, 0.8 * space);
}

TEST_F(CorpusSymbolsBuilt, ARestIsMeasuredAtTheMiddleOfItsGlyph)
{
    // Spaces of 25 pixels, the top line at y 100, the middle line at 150: a whole rest (the engine's shape 6,
    // two steps above the middle line) hangs from the second line (y 125), a half rest (shape 7) sits on the
    // middle line, a quarter and an eighth rest (shapes 8 and 9) stand about the middle line.
    struct Case
    {
        int shape;
        int pitch;
        double top; // where the glyph's middle lies on the page
        double bottom;
    };
    const Case cases[] = {
        {6, -2, 125, 125 + 0.6 * 25},
        {7, 0, 150 - 0.6 * 25, 150},
        {8, 0, 150 - 0.4 * 25, 150 + 0.4 * 25},
        {9, 0, 150 - 0.4 * 25, 150 + 0.4 * 25},
    };
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 1800, 100);
    tree.AddStaff(system, 100, 4 * kStaffSize);
    for (int i = 0; i < 4; ++i) // a bar each
        tree.AddBar(
            system, 0,
            {semkit::Rest(200 + 400 * i, cases[i].shape, cases[i].pitch), semkit::Barline(400 * (i + 1))});
    Build(tree);
    QVector<BuiltSymbol> rests;
    for (const BuiltSymbol& symbol :
         CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage())) {
        if (symbol.cls == QLatin1String("rest"))
            rests.append(symbol);
    }
    ASSERT_EQ(rests.size(), 4);
    std::sort(rests.begin(), rests.end(),
              [](const BuiltSymbol& a, const BuiltSymbol& b) { return a.x < b.x; });
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(rests[i].y, cases[i].top) << "shape " << cases[i].shape;
        EXPECT_LE(rests[i].y, cases[i].bottom) << "shape " << cases[i].shape;
    }
}

TEST_F(CorpusSymbolsBuilt, ARestTheScoreHoldsButDoesNotShowIsNoRestFound)
{
    // Two bars of one quarter rest each; the second rest is hidden, as a rest filling a voice's silence is.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 800, 100);
    tree.AddStaff(system, 100, 4 * kStaffSize);
    for (int i = 0; i < 2; ++i)
        tree.AddBar(system, 0, {semkit::Rest(200 + 400 * i, 8, 0), semkit::Barline(400 * (i + 1))});
    Build(tree);
    const QList<CScBaseNote*> second = Notes(Bar(0, 1));
    ASSERT_EQ(second.size(), 1);
    auto countRests = [&]() {
        return OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "rest")
            .size();
    };
    EXPECT_EQ(countRests(), 2);
    second.first()->SetVisible(false);
    EXPECT_EQ(countRests(), 1);
}

TEST_F(CorpusSymbolsBuilt, APickUpBarShowsNoTimeSignatureOfItsOwn)
{
    // A printed 4/4 over a bar of one quarter: the builder fits the bar to its notes, and the full bar after
    // it returns to 4/4. Only the printed signature is shown.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, 0, {semkit::Time(4, 4, false), semkit::Chord(80, false, 3, {0}), semkit::Barline(200)});
    tree.AddBar(system, 0, {semkit::Chord(220, false, 1, {0}), semkit::Barline(400)});
    Build(tree);
    ASSERT_NE(Bar(0, 0)->GetImplicitBarType(), 0);
    EXPECT_EQ(
        OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "timesig").size(), 1);
}

TEST_F(CorpusSymbolsBuilt, ATimeChangeAtASystemsStartIsShownThereAndAnnouncedAtTheSystemAbovesEnd)
{
    // 3/4 in the first system (its staff from x 40 to 440, spaces of 6); the second system opens with 2/4
    // and keeps it in its second bar. The change is printed at the second system's start and, while the
    // score shows courtesy times, announced at the first system's end: before its last line when that
    // closes the staff, after it where the staff runs on (a line at 410).
    struct Case
    {
        unsigned char showPreChange;
        int lastLine;
        int times;
        int courtesyFrom;
        int courtesyTo;
    };
    for (const Case& c : {Case{3, 400, 3, 420, 440}, Case{3, 370, 3, 410, 430}, Case{1, 400, 2, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << int(c.showPreChange) << " " << c.lastLine);
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int first = tree.AddSystem(100, 40, 400, 25);
        tree.AddStaff(first, 100, kStaffSize);
        tree.AddBar(first, 0,
                    {semkit::Time(3, 4, false), semkit::Chord(80, false, 2, {0}),
                     semkit::Chord(120, false, 3, {0}), semkit::Barline(c.lastLine)});
        const int second = tree.AddSystem(300, 40, 400, 25);
        tree.AddStaff(second, 300, kStaffSize);
        tree.AddBar(second, 0,
                    {semkit::Time(2, 4, false), semkit::Chord(80, false, 2, {0}), semkit::Barline(200)});
        tree.AddBar(second, 0, {semkit::Chord(260, false, 2, {0}), semkit::Barline(400)});
        Build(tree);
        score->GetHeadView()->SetShowPreChange(c.showPreChange);
        QVector<BuiltSymbol> times =
            OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "timesig");
        ASSERT_EQ(times.size(), c.times);
        std::sort(times.begin(), times.end(), [](const BuiltSymbol& a, const BuiltSymbol& b) {
            return std::make_pair(a.y, a.x) < std::make_pair(b.y, b.x);
        });
        EXPECT_NEAR(times.first().y, 112, 6);
        EXPECT_LT(times.first().x, 100); // the first system's own 3/4 at its start
        EXPECT_NEAR(times.last().y, 312, 6);
        if (c.times == 3) {
            EXPECT_NEAR(times[1].y, 112, 6);
            EXPECT_GT(times[1].x, c.courtesyFrom);
            EXPECT_LT(times[1].x, c.courtesyTo);
        }
    }
}

TEST_F(CorpusSymbolsBuilt, ACourtesyTimeIsOnlyShownForAChange)
{
    // Two systems in 3/4 throughout, and a last system with no system after it: no courtesy time anywhere.
    semkit::SemTree tree = DefaultTree();
    const int first = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(first, 100, kStaffSize);
    tree.AddBar(first, 0,
                {semkit::Time(3, 4, false), semkit::Chord(80, false, 2, {0}),
                 semkit::Chord(120, false, 3, {0}), semkit::Barline(400)});
    const int second = tree.AddSystem(300, 40, 400, 25);
    tree.AddStaff(second, 300, kStaffSize);
    tree.AddBar(second, 0,
                {semkit::Chord(80, false, 2, {0}), semkit::Chord(120, false, 3, {0}), semkit::Barline(400)});
    Build(tree);
    EXPECT_EQ(
        OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "timesig").size(), 1);
}

TEST_F(CorpusSymbolsBuilt, StavesPrintingTimesOfTheirOwnShowThemOnlyWhereTheColumnsTimeChanges)
{
    // 3/2 over 9/4 at the start, nothing printed in the second bar, then 2/2 over both staves: the lower
    // staff takes the column's time over in the second bar without a sign of its own being shown there.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 124);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddStaff(system, 160, kStaffSize);
    tree.AddBar(system, 0, {semkit::Time(3, 2, false), semkit::Barline(130)});
    tree.AddBar(system, 0, {semkit::Barline(260)});
    tree.AddBar(system, 0, {semkit::Time(2, 2, false), semkit::Barline(400)});
    tree.AddBar(system, 1, {semkit::Time(9, 4, false), semkit::Barline(130)});
    tree.AddBar(system, 1, {semkit::Barline(260)});
    tree.AddBar(system, 1, {semkit::Time(2, 2, false), semkit::Barline(400)});
    Build(tree);
    const QVector<BuiltSymbol> times =
        OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "timesig");
    ASSERT_EQ(times.size(), 4);
    for (const BuiltSymbol& time : times) {
        // At the first bar's start (x 40 to 170) or the third's (x 300 to 440), never in the second bar.
        EXPECT_TRUE(time.x < 170 || time.x > 300) << time.x;
    }
}

TEST_F(CorpusSymbolsBuilt, SixEightAfterThreeFourIsAChangeOfTime)
{
    // The two bars last the same, yet the second prints its new time.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, 0, {semkit::Time(3, 4, false), semkit::Barline(200)});
    tree.AddBar(system, 0, {semkit::Time(6, 8, false), semkit::Barline(400)});
    Build(tree);
    EXPECT_EQ(
        OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "timesig").size(), 2);
}

TEST_F(CorpusSymbolsBuilt, AHeadReachingIntoTheNextStaffIsMeasuredOnThatStaff)
{
    // Two staves (tops 100 and 200, spaces of 6): a chord of the upper staff with one head on its own middle
    // line and one on the middle line of the staff below.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    const int upper = tree.AddStaff(system, 100, kStaffSize);
    const int lower = tree.AddStaff(system, 200, kStaffSize);
    SEMMsg chord = semkit::Chord(100, false, 2, {0, 0});
    chord.payload.chord.notes[1].nStaffOffset = 1;
    tree.AddBar(system, upper, {chord, semkit::Barline(400)});
    tree.AddBar(system, lower, {semkit::Barline(400)});
    Build(tree);
    QVector<double> rows;
    for (const BuiltSymbol& symbol : CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage())) {
        if (symbol.cls == QLatin1String("head"))
            rows.append(symbol.y);
    }
    ASSERT_EQ(rows.size(), 2);
    std::sort(rows.begin(), rows.end());
    EXPECT_NEAR(rows[0], 112, 3);
    EXPECT_NEAR(rows[1], 212, 3);
}

TEST_F(CorpusSymbolsBuilt, BeamsAreMeasuredWhereTheyAreDrawnAtTheStemEnds)
{
    // Two stem-up eighths on the middle line (y 112), beamed near y 90, well above their heads; a stem-down
    // pair beamed near y 150, below the staff's bottom line (y 124). The beam layout may trim the stems a
    // little toward the heads; the beam is measured where the score draws it, on the stem side of the heads.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(system, 100, kStaffSize);
    SEMMsg upLeft = semkit::Beamed(semkit::Chord(100, true, 3, {0}), 1, 2, 0, 1);
    SEMMsg upRight = semkit::Beamed(semkit::Chord(160, true, 3, {0}), 1, 2, 1, 0);
    SEMMsg downLeft = semkit::Beamed(semkit::Chord(240, false, 3, {0}), 2, 2, 0, 1);
    SEMMsg downRight = semkit::Beamed(semkit::Chord(300, false, 3, {0}), 2, 2, 1, 0);
    // The engine gives a stem's end from the staff's top line.
    upLeft.payload.chord.FlagPos.y = upRight.payload.chord.FlagPos.y = 90 - 100;
    downLeft.payload.chord.FlagPos.y = downRight.payload.chord.FlagPos.y = 150 - 100;
    tree.AddBar(system, 0, {upLeft, upRight, downLeft, downRight, semkit::Barline(400)});
    Build(tree);
    QVector<BuiltSymbol> beams;
    for (const BuiltSymbol& symbol : CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage())) {
        if (symbol.cls == QLatin1String("beam"))
            beams.append(symbol);
    }
    ASSERT_EQ(beams.size(), 2);
    std::sort(beams.begin(), beams.end(), [](const BuiltSymbol& a, const BuiltSymbol& b) { return a.x < b.x; });
    // Between the two stems (left of the staff 40 + 100 .. 160, the stems at the heads' right side when up).
    EXPECT_GT(beams[0].x, 140);
    EXPECT_LT(beams[0].x, 210);
    EXPECT_GT(beams[0].y, 80);
    EXPECT_LT(beams[0].y, 100);
    EXPECT_GT(beams[1].x, 280);
    EXPECT_LT(beams[1].x, 345);
    EXPECT_GT(beams[1].y, 132);
    EXPECT_LT(beams[1].y, 152);
}

TEST_F(CorpusSymbolsBuilt, ABeamLineRunsOverANoteWithoutLinesBetweenItsStems)
{
    // Two beamed sixteenths at x 100 and 260 (the staff starts at 40) with a note of another layer at 180
    // between them, on no line of the beam: the score draws both lines from the first stem to the last, so
    // each is measured about the middle, x 180, not between the first stem and the note between.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(system, 100, kStaffSize);
    SEMMsg a = semkit::Beamed(semkit::Chord(60, false, 3, {0}), 1, 3, 0, 2);
    SEMMsg between = semkit::Beamed(semkit::Chord(140, false, 3, {0}, 2), 1, 3, 0, 0);
    SEMMsg b = semkit::Beamed(semkit::Chord(220, false, 3, {0}), 1, 3, 2, 0);
    tree.AddBar(system, 0, {a, between, b, semkit::Barline(400)});
    Build(tree);
    QVector<BuiltSymbol> beams;
    for (const BuiltSymbol& symbol :
         CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage())) {
        if (symbol.cls == QLatin1String("beam"))
            beams.append(symbol);
    }
    ASSERT_EQ(beams.size(), 2);
    for (const BuiltSymbol& beam : beams)
        EXPECT_NEAR(beam.x, 180, 15);
}

TEST_F(CorpusSymbolsBuilt, LyricHyphensAreNoSyllablesOfTheTruth)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, 0, {semkit::Barline(400)});
    Build(tree);
    CScBar* bar = Bar(0, 0);
    ASSERT_NE(bar, nullptr);
    const CMPoint origin = CLoadSem::GetBarOrigin(bar);
    CLoadSem::LyricLines lines;
    int relX = 20;
    for (const char* text : {"Hal", "-", "le", "-", "lu"}) {
        CLoadSem::StaveTextItem item;
        item.bar = bar;
        item.relX = relX;
        item.relY = 80;
        item.x = origin.x() + relX;
        item.y = origin.y() + item.relY;
        item.modelWidth = 40;
        item.modelHeight = 20;
        item.text = QString::fromLatin1(text);
        builder->MakeStaveTextObject(item, &lines);
        relX += 100;
    }
    QStringList lyrics;
    for (const BuiltSymbol& symbol : CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage())) {
        if (symbol.cls == QLatin1String("lyrics"))
            lyrics.append(symbol.text);
    }
    EXPECT_EQ(lyrics, (QStringList{"Hal", "le", "lu"}));
}

TEST_F(CorpusSymbolsBuilt, ATempoMarkIsMeasuredOverTheFirstNotesAboveTheStaff)
{
    // One engine unit is one page pixel; the staff's top line is at y 100, its space 6 pixels, its bar from
    // x 40. A printed mark's words start past the clef and key (seven to ten spaces in) and stand one and a
    // half to four spaces above the top line.
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 400, 25);
    tree.AddStaff(system, 100, kStaffSize);
    tree.AddBar(system, 0, {semkit::Barline(400)});
    Build(tree);
    CScBar* bar = Bar(0, 0);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(CLoadSem::CreateTempoMsg(bar->GetSuperGuideBar(), QStringLiteral("Allegro"), 120, false), nullptr);
    QVector<BuiltSymbol> tempi;
    for (const BuiltSymbol& symbol : CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage())) {
        if (symbol.cls == QLatin1String("tempo"))
            tempi.append(symbol);
    }
    ASSERT_EQ(tempi.size(), 1);
    EXPECT_GT(tempi[0].x, 40 + 9 * 6);
    EXPECT_LT(tempi[0].x, 40 + 14 * 6);
    EXPECT_GT(tempi[0].y, 100 - 4 * 6);
    EXPECT_LT(tempi[0].y, 100 - 1.5 * 6);
}

TEST_F(CorpusSymbolsBuilt, ADynamicMarkTheEngineFoundIsMeasuredAtTheMiddleOfItsLetters)
{
    // Spaces of 25 pixels, the staff's top line at y 100 and its bar from x 40. The engine reports a mark by
    // its middle and its extent along the staff (the score keeps it at its left edge on its baseline, as a
    // mark read from the page's words), its column counted from the system's start and its row
    // from the staff's top line; the mark's letters are printed under the staff, their middle at y 240.
    struct Case
    {
        int type;      // the engine's kind of mark
        int left;      // the printed letters' extent on the page
        int right;
    };
    const Case cases[] = {
        {4, 300, 332},  // p
        {6, 600, 669},  // mf
        {2, 900, 994},  // ppp
    };
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(100, 40, 1800, 100);
    tree.AddStaff(system, 100, 4 * kStaffSize);
    tree.AddBar(system, 0, {semkit::Barline(1800)});
    tree.Finish();
    std::vector<SEMDynamic> marks;
    for (const Case& c : cases) {
        SEMDynamic mark;
        std::memset(&mark, 0, sizeof mark);
        mark.nType = c.type;
        mark.nC0 = c.left - 40;
        mark.nC1 = c.right - 40;
        mark.nC = (c.left + c.right) / 2 - 40;
        mark.nR = 240 - 100;
        marks.push_back(mark);
    }
    SEMStaff& staff = tree.Data()->pPages->pSystems[0].pStaves[0];
    staff.pDynamics = marks.data();
    staff.nDynamicCount = static_cast<int>(marks.size());
    MakeBuilder()->Load(tree.Data(), &widths, &heights);
    QVector<BuiltSymbol> found = OfClass(
        CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "dynamic");
    ASSERT_EQ(found.size(), 3);
    std::sort(found.begin(), found.end(),
              [](const BuiltSymbol& a, const BuiltSymbol& b) { return a.x < b.x; });
    for (int i = 0; i < 3; ++i) {
        // Within a quarter space of the letters' middle: the check pairs a mark with a box it lies within half
        // a space of, and the letters of a mark are each boxed apart on some pages.
        EXPECT_NEAR(found[i].x, (cases[i].left + cases[i].right) / 2.0, 25 / 4.0)
            << found[i].text.toStdString();
        EXPECT_NEAR(found[i].y, 240, 25 / 4.0) << found[i].text.toStdString();
    }
}

TEST(CorpusTexts, LyricsAreReadExactlyInsideTheirBoxesWithoutTheScoresBlanks)
{
    kit::TempFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("scores")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("truth")));
    auto write = [&folder](const QString& name, const QByteArray& data) {
        QFile file(folder.file(name));
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    };
    // The second syllable carries a blank in the score, as some do; the page shows "geht".
    ASSERT_TRUE(write(QStringLiteral("scores/Song.musicxml"),
                      "<score-partwise><part id=\"P1\"><measure number=\"1\">"
                      "<note><lyric><text>Hal</text></lyric></note>"
                      "<note><lyric><text> geht</text></lyric></note>"
                      "<note><lyric><text>lujah</text></lyric></note>"
                      "</measure></part></score-partwise>"));
    ASSERT_TRUE(write(QStringLiteral("truth/Song-1.json"),
                      "{\"symbols\": ["
                      "{\"class\": \"Lyrics\", \"box\": [100, 500, 130, 520]},"
                      "{\"class\": \"Lyrics\", \"box\": [200, 500, 240, 520]},"
                      "{\"class\": \"Lyrics\", \"box\": [300, 500, 350, 520]}]}"));
    CorpusPageResult page;
    page.page = QStringLiteral("Song-1");
    page.bSymbolsMeasured = true;
    auto lyric = [](const char* text, double x) {
        BuiltSymbol symbol = Found("lyrics", x, 510);
        symbol.text = QString::fromUtf8(text);
        return symbol;
    };
    // The third is read right but stands under the second's box: not read there.
    page.texts = {lyric("Hal", 115), lyric("geht", 220), lyric("lujah", 230)};
    const CorpusTextFigures figures = CorpusCheck::MeasureTextFigures(folder.path(), {page});
    EXPECT_TRUE(figures.skippedScores.isEmpty());
    EXPECT_EQ(figures.nLyricsPaired, 3);
    EXPECT_EQ(figures.nLyricsExact, 2);
}

TEST(CorpusSymbols, StaffAndSystemTextsAreTextsAndAFooterBelowEveryBoxIsNotCounted)
{
    kit::TempFolder folder;
    const QString path = folder.path() + QStringLiteral("/page.json");
    QJsonArray symbols;
    auto add = [&symbols](const char* cls, double x0, double y0, double x1, double y1) {
        QJsonObject object;
        object.insert(QStringLiteral("class"), QString::fromLatin1(cls));
        object.insert(QStringLiteral("box"), QJsonArray{x0, y0, x1, y1});
        symbols.append(object);
    };
    add("Text", 400, 20, 600, 50);       // the title
    add("StaffText", 100, 60, 160, 80);  // "dolce" over the staff
    add("SystemText", 700, 60, 760, 80); // "rit." over the system
    add("Harmony", 300, 60, 330, 80);    // a chord name is no text
    QJsonObject root;
    root.insert(QStringLiteral("symbols"), symbols);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    file.close();
    const PageTruth truth = OneStaffTruth();
    QVector<TruthSymbol> boxes;
    QString error;
    ASSERT_TRUE(CorpusCheck::ReadSymbolTruth(path, truth, &boxes, &error)) << error.toStdString();
    ASSERT_EQ(boxes.size(), 3);
    for (const TruthSymbol& box : boxes)
        EXPECT_EQ(box.cls, QStringLiteral("text"));

    // The staff's bottom line is the lowest the truth boxes (y 140, spaces of 10).
    const QVector<BuiltSymbol> found = {
        Found("text", 130, 70),  // the staff text
        Found("text", 500, 148), // under the staff, within a space: a text where none is printed
        Found("text", 500, 900), // the licence line at the page's foot
    };
    const SymbolClassCount text =
        CorpusCheck::CompareSymbols(truth, boxes, found, StaffComparison()).value(QStringLiteral("text"));
    EXPECT_EQ(text.nExpected, 3);
    EXPECT_EQ(text.nFound, 2);
    EXPECT_EQ(text.nMatched, 1);
}

// The words of one row under a staff as the reader gives them, each box in page pixels, one symbol per
// letter across it.
struct ReadWord
{
    QString text;
    int left;
    int top;
    int right;
    int bottom;
};

OcrReading ReadingOf(const QVector<ReadWord>& words)
{
    OcrReading reading;
    for (const ReadWord& w : words) {
        reading.elements.append({w.text, 95.0f, w.left, w.top, w.right, w.bottom, OcrElement::kNoPointSize,
                                 int(reading.symbols.size())});
        const int letter = (w.right - w.left) / std::max(1, int(w.text.size()));
        for (int i = 0; i < w.text.size(); ++i)
            reading.symbols.append({QString(w.text[i]), 95.0f, w.left + letter * i, w.top,
                                    w.left + letter * (i + 1), w.bottom});
    }
    return reading;
}

TEST_F(CorpusSymbolsBuilt, SyllablesAndMarksReadFromTheWordsAreMeasuredAtTheMiddleOfTheirPrint)
{
    // One staff (engine rows 100 to 125, page rows 394 to 492, spaces of about 24.6 pixels) with a chord at
    // engine column 150. Each word is read under the staff; its measured point must lie in the middle half
    // of its printed box, across and down.
    struct Case
    {
        QString text;
        const char* cls;
        int centreFromHead; // the box's middle, pixels right of the head's
        int width;
        int height;
    };
    const Case cases[] = {
        // Sung on the chord, printed centred on its head: the builder sets it by the chord, not its edge.
        {QStringLiteral("love"), "lyrics", 0, 60, 36},
        {QStringLiteral("sing"), "lyrics", 0, 80, 36},
        // Under no head: it keeps its left edge, also where it begins just past a head.
        {QStringLiteral("far"), "lyrics", 300, 64, 30},
        {QStringLiteral("to"), "lyrics", 42, 40, 36},
        // A mark whose italic f hangs below its baseline as the p's descender does.
        {QStringLiteral("mf"), "dynamic", 0, 60, 62},
        {QStringLiteral("p"), "dynamic", 0, 26, 40},
    };
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree(kEngineHeight, kImageHeight, kPageSpacing);
        const int system = tree.AddSystem(100, 40, 400, 64);
        const int staff = tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(system, staff, {semkit::Chord(150, true, 2, {4}), semkit::Barline(400)});
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights);
        const QVector<BuiltSymbol> heads =
            OfClass(CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()), "head");
        ASSERT_EQ(heads.size(), 1);
        const int centre = static_cast<int>(heads[0].x) + c.centreFromHead;
        const ReadWord word{c.text, centre - c.width / 2, 540, centre + c.width / 2, 540 + c.height};
        CLoadSem::LyricLines lines;
        // The reader's sizes are scaled into the engine's frame, a quarter of the page's.
        builder->ReadStaveTextReading(ReadingOf({word}), &lines, 100 * kEngineHeight / kImageHeight, kPageSpacing,
                                      0, 0, 0);
        QVector<BuiltSymbol> texts;
        CorpusCheck::CollectScoreTexts(*builder, *tree.Page(), builder->GetPage(), &texts);
        const QVector<BuiltSymbol> found = OfClass(texts, c.cls);
        const std::string label = c.text.toStdString();
        ASSERT_EQ(found.size(), 1) << label;
        EXPECT_EQ(found[0].text, c.text) << label;
        EXPECT_NEAR(found[0].x, centre, c.width / 4.0) << label;
        EXPECT_NEAR(found[0].y, word.top + c.height / 2.0, c.height / 4.0) << label;
    }
}

TEST_F(CorpusSymbolsBuilt, ATextIsMeasuredAtTheMiddleOfItsLinesAsItsFontDrawsThem)
{
    semkit::SemTree tree = DefaultTree();
    const int system = tree.AddSystem(300, 40, 400, 25);
    tree.AddStaff(system, 300, kStaffSize);
    tree.AddBar(system, 0, {semkit::Barline(400)});
    Build(tree);
    CScPage* page = builder->GetPage();
    ASSERT_NE(page, nullptr);
    CMTE_FontInfo font;
    font.faceName = CMString(QStringLiteral("DejaVu Sans"));
    font.nSize = 12;
    const QStringList lines{QStringLiteral("Allegro moderato"), QStringLiteral("con moto")};
    CScTextMsg* text = CScTextMsg::MakeTextMsg(page, lines, font, 0);
    ASSERT_NE(text, nullptr);
    text->SetPosX(400);
    text->SetPosY(200);
    // The lines drawn in the face at the size, four model units to the point, one line under the other: the
    // middle of their ink.
    QFont drawn(QStringLiteral("DejaVu Sans"));
    drawn.setPixelSize(4 * font.nSize);
    const QFontMetrics metrics(drawn);
    QImage ink(2000, 2 * metrics.height() + 20, QImage::Format_Grayscale8);
    ink.fill(Qt::white);
    {
        QPainter painter(&ink);
        painter.setFont(drawn);
        painter.setPen(Qt::black);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPoint(0, metrics.ascent() + i * metrics.height()), lines[i]);
    }
    QRect box;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (qGray(ink.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(box.isEmpty());
    QVector<BuiltSymbol> texts;
    CorpusCheck::CollectScoreTexts(*builder, *tree.Page(), page, &texts);
    const QVector<BuiltSymbol> found = OfClass(texts, "text");
    ASSERT_EQ(found.size(), 1);
    // Four model units to a page pixel here; the page origin is the score page's.
    const CMPoint origin = page->GetAbsolutePos();
    const double middleX = (origin.x() + 400 + box.center().x()) / 4.0;
    const double middleY = (origin.y() + 200 + box.center().y()) / 4.0;
    EXPECT_NEAR(found[0].x, middleX, box.width() / 4.0 / 10);
    EXPECT_NEAR(found[0].y, middleY, box.height() / 4.0 / 4);
}

} // namespace
