// Clefs by kind and flags by printed line in the corpus check: the truth's kinds and lines read from the ink
// of a drawn page, the score's clef types named alike, and the comparison's table of kinds and confusions.

#include "../builder/BuilderFixture.h"

#include "foundation/draw/MusicFonts.h"
#include "recognition/corpus/CorpusCheck.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int kSpace = 20;
constexpr int kTopLine = 200;

// A page of one staff (spaces of 20 pixels from row 200, x 50 to 1150), its lines drawn two pixels thick.
struct DrawnPage
{
    PageTruth truth;
    QImage image{1200, 600, QImage::Format_RGB32};

    DrawnPage()
    {
        image.fill(Qt::white);
        truth.nDpi = 300;
        truth.nWidth = image.width();
        truth.nHeight = image.height();
        truth.nSystems = 1;
        TruthStaff staff;
        staff.dSpace = kSpace;
        QPainter painter(&image);
        for (int i = 0; i < 5; ++i) {
            const double y = kTopLine + kSpace * i + 1.0;
            staff.lines.append(TruthLine{50, y, 1150, y});
            painter.fillRect(QRect(50, kTopLine + kSpace * i, 1100, 2), Qt::black);
        }
        truth.staves.append(staff);
    }

    // Draws a glyph of our music font (one em a staff height) with its origin at (x, y) and returns the box
    // of the ink it added, as the truth boxes an element.
    TruthSymbol Draw(const char* cls, QVector<ushort> codes, int x, QVector<int> rows)
    {
        const QImage before = image.copy();
        QPainter painter(&image);
        QFont font(QStringLiteral("NeumalisSc"));
        font.setPixelSize(4 * kSpace);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int i = 0; i < codes.size(); ++i)
            painter.drawText(QPointF(x, rows[i]), QString(QChar(codes[i])));
        painter.end();
        TruthSymbol box;
        box.cls = QString::fromLatin1(cls);
        box.x0 = image.width();
        box.y0 = image.height();
        for (int r = 0; r < image.height(); ++r)
            for (int c = 0; c < image.width(); ++c)
                if (qGray(image.pixel(c, r)) < 128 && qGray(before.pixel(c, r)) >= 128) {
                    box.x0 = std::min(box.x0, double(c));
                    box.y0 = std::min(box.y0, double(r));
                    box.x1 = std::max(box.x1, double(c + 1));
                    box.y1 = std::max(box.y1, double(r + 1));
                }
        return box;
    }
};

constexpr ushort kGClef = 0xF026;
constexpr ushort kFClef = 0xF024;
constexpr ushort kCClef = 0xF025;
constexpr ushort kOctaveDigit = 0xF087;
constexpr ushort kFlagUp = 0xF0BF; // the eighth's flag; each level more one line more

// Our font's clefs stand with their origin on the staff's bottom line (a C clef then marks the middle line);
// one drawn a space higher stands a line higher. An 8 drawn under a treble clef makes it a tenor's clef.
TEST(CorpusKinds, TheTruthsClefKindsAndFlagLinesAreReadFromTheInkInTheirBoxes)
{
    ASSERT_TRUE(RegisterMusicFonts());
    DrawnPage page;
    const int bottom = kTopLine + 4 * kSpace;
    struct Clef
    {
        QVector<ushort> codes;
        QVector<int> rows;
        const char* kind;
    };
    const Clef clefs[] = {
        {{kGClef}, {bottom}, "G2"},
        {{kFClef}, {bottom}, "F4"},
        {{kCClef}, {bottom}, "C3"},
        {{kCClef}, {bottom - kSpace}, "C4"},
        {{kCClef}, {bottom + 2 * kSpace}, "C1"},
        {{kGClef, kOctaveDigit}, {bottom, bottom + 3 * kSpace}, "G2-8"},
    };
    QVector<TruthSymbol> symbols;
    QStringList expectedKinds;
    int x = 80;
    for (const Clef& clef : clefs) {
        QVector<ushort> codes = clef.codes;
        TruthSymbol box = page.Draw("clef", codes.mid(0, 1), x, clef.rows.mid(0, 1));
        if (codes.size() > 1) {
            // The figure centred under the clef, a half space clear of its tail.
            const int middle = static_cast<int>(box.x0 + box.x1) / 2;
            const TruthSymbol figure = page.Draw("clef", {kOctaveDigit}, middle - kSpace / 3, {clef.rows[1]});
            box.x0 = std::min(box.x0, figure.x0);
            box.x1 = std::max(box.x1, figure.x1);
            box.y0 = std::min(box.y0, figure.y0);
            box.y1 = std::max(box.y1, figure.y1);
        }
        symbols.append(box);
        expectedKinds << QString::fromLatin1(clef.kind);
        x += 5 * kSpace;
    }
    const int flagLines[] = {1, 2, 3};
    for (int lines : flagLines) {
        symbols.append(page.Draw("flag", {static_cast<ushort>(kFlagUp + lines - 1)}, x, {kTopLine}));
        x += 4 * kSpace;
    }
    CorpusCheck::MeasureTruthInk(page.truth, page.image, &symbols);
    QStringList kinds;
    int flags = 0;
    for (const TruthSymbol& symbol : symbols) {
        if (symbol.cls == QLatin1String("clef"))
            kinds << symbol.kind;
        flags += symbol.cls == QLatin1String("flag") ? 1 : 0;
    }
    EXPECT_EQ(kinds, expectedKinds);
    EXPECT_EQ(flags, 1 + 2 + 3) << "each flag box once per printed line";
}

// Clefs of the truth pair with found clefs of any kind; the kinds are counted apart, found and matched with
// the same kind, and a confusion row says what each truth kind was read as.
TEST(CorpusKinds, ClefsAreComparedByKindWithAConfusionTable)
{
    PageTruth truth;
    truth.nDpi = 300;
    TruthStaff staff;
    staff.dSpace = 10;
    for (int i = 0; i < 5; ++i)
        staff.lines.append(TruthLine{50, 100.0 + 10 * i, 950, 100.0 + 10 * i});
    truth.staves.append(staff);
    auto box = [](double x0, const char* kind) {
        TruthSymbol symbol;
        symbol.cls = QStringLiteral("clef");
        symbol.kind = QString::fromLatin1(kind);
        symbol.x0 = x0;
        symbol.y0 = 85;
        symbol.x1 = x0 + 25;
        symbol.y1 = 155;
        return symbol;
    };
    auto found = [](double x, const char* kind) {
        BuiltSymbol symbol;
        symbol.cls = QStringLiteral("clef");
        symbol.kind = QString::fromLatin1(kind);
        symbol.x = x;
        symbol.y = 120;
        return symbol;
    };
    const QVector<TruthSymbol> expected = {box(60, "G2"), box(300, "C3"), box(600, "F4"), box(800, "G2-8")};
    const QVector<BuiltSymbol> read = {found(72, "G2"), found(312, "G2"), found(612, "F4"), found(812, "G2")};
    const SymbolComparison c = CorpusCheck::CompareSymbols(truth, expected, read, StaffComparison());
    auto counts = [&c](const char* key) {
        const SymbolClassCount n = c.value(QString::fromLatin1(key));
        return std::vector<int>{n.nExpected, n.nFound, n.nMatched};
    };
    EXPECT_EQ(counts("clef"), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(counts("clef:G2"), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(counts("clef:C3"), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(counts("clef:F4"), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(counts("clef:G2-8"), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(c.value(QStringLiteral("clef:C3>G2")).nMatched, 1);
    EXPECT_EQ(c.value(QStringLiteral("clef:G2-8>G2")).nMatched, 1);
    EXPECT_EQ(c.value(QStringLiteral("clef:G2>G2")).nMatched, 1);

    CorpusPageResult page;
    page.page = QStringLiteral("song-1");
    page.bSymbolsMeasured = true;
    page.symbols = c;
    const QStringList lines = CorpusCheck::SymbolSummaryLines({page});
    const QStringList header = lines.filter(QRegularExpression(QStringLiteral("^read as:")));
    ASSERT_FALSE(header.isEmpty());
    EXPECT_EQ(header.first().simplified(), QStringLiteral("read as: F4 G2"));
    // C3 read once as G2, never as F4.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^C3 "))).value(0).simplified(),
              QStringLiteral("C3 0 1"));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^clef C3 "))).value(0).simplified(),
              QStringLiteral("clef C3 1 0 0 0 0.000 -"));
}

using CorpusKindsBuilt = BuilderTest;

// The score's clef types are named as the truth's kinds: the clef a staff opens with, as the check collects
// it.
TEST_F(CorpusKindsBuilt, AStaffsClefIsCollectedWithItsKind)
{
    struct Case
    {
        int shape;
        int pitchPos;
        const char* kind;
    };
    const Case cases[] = {{0, 2, "G2"},  {1, -2, "F4"},  {2, 0, "C3"},
                          {2, -2, "C4"}, {4, 2, "G2-8"}, {5, -2, "F4+8"}};
    for (const Case& c : cases) {
        score = std::make_unique<CScScore>();
        semkit::SemTree tree = DefaultTree();
        const int system = tree.AddSystem(100, 40, 400, 64);
        tree.AddStaff(system, 100, kStaffSize);
        tree.AddBar(
            system, 0,
            {semkit::Clef(2, c.shape, c.pitchPos), semkit::Chord(50, false, 2, {0}), semkit::Barline(100)});
        Build(tree);
        QStringList kinds;
        for (const BuiltSymbol& symbol :
             CorpusCheck::CollectScoreSymbols(*builder, *tree.Page(), builder->GetPage()))
            if (symbol.cls == QLatin1String("clef"))
                kinds << symbol.kind;
        EXPECT_EQ(kinds, QStringList{QString::fromLatin1(c.kind)}) << c.kind;
    }
}

} // namespace
