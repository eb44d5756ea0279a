// A page photographed rather than scanned, turned by 2.5 degrees under uneven light, recognised as every page
// is; what the built score holds is mapped back into the page image and compared with where it was drawn.

#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/TempFolder.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/VRObjectClassTable.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/strings/StringTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr ushort kTrebleClef = 0xF026;
constexpr ushort kSharp = 0xF0A9;
constexpr ushort kBlackHead = 0xF0D9;

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
// A staff of 7 mm at 300 dpi: the score keeps staves of whole millimetres, so its lines fall on the page's.
constexpr double kSpace = 300 * 7 / 25.4 / 4;
constexpr double kLeft = 180;
constexpr double kRight = 1820;
const double kStaffTops[] = {300, 440, 850, 990};
const double kBarLines[] = {700, 1250, kRight - 3};

// The box of what a path darkens to at least half black once turned, in continuous page coordinates.
QRectF InkBox(const QPainterPath& path, const QTransform& turn)
{
    const QRect area = turn.map(path).boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    QImage image(area.size(), QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-area.topLeft());
        painter.setTransform(turn, true);
        painter.fillPath(path, Qt::black);
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return QRectF(area.left() + left, area.top() + top, right - left + 1, bottom - top + 1);
}

QJsonArray BoxJson(const QRectF& box)
{
    return QJsonArray{box.left(), box.top(), box.right(), box.bottom()};
}

struct DrawnPage
{
    QTransform turn;
    QVector<QRectF> clefs;
    QVector<QRectF> keys;
    QVector<QRectF> barLines; // one box per system and line
};

// Two systems of two staves, each staff opening with a treble clef and a key of two sharps, three bars of
// stemmed heads, bar lines through each system. The paper goes from white at the top left to a dull gray at
// the bottom right, and the ink darkens with it.
DrawnPage DrawPage(const QString& imagePath, const QString& truthPath, double dAngle)
{
    DrawnPage drawn;
    drawn.turn.translate(kWidth / 2.0, kHeight / 2.0);
    drawn.turn.rotate(-dAngle);
    drawn.turn.translate(-kWidth / 2.0, -kHeight / 2.0);
    QFont font(QStringLiteral("NeumalisSc"));
    font.setPixelSize(static_cast<int>(4 * kSpace));
    auto glyph = [&font](ushort code, double x, double baseline) {
        QPainterPath path;
        path.addText(QPointF(x, baseline), font, QString(QChar(code)));
        return path;
    };

    QPainterPath ink;
    QJsonArray staves;
    QJsonArray symbols;
    for (int s = 0; s < 4; ++s) {
        const double top = kStaffTops[s];
        const double bottom = top + 4 * kSpace;
        QJsonArray lines;
        for (int k = 0; k < 5; ++k) {
            const double y = top + k * kSpace;
            ink.addRect(QRectF(kLeft, y - 1.2, kRight - kLeft, 2.4));
            const QLineF middle = drawn.turn.map(QLineF(kLeft, y, kRight, y));
            lines.append(QJsonArray{middle.x1(), middle.y1(), middle.x2(), middle.y2()});
        }
        staves.append(QJsonObject{{QStringLiteral("system"), s / 2},
                                  {QStringLiteral("space"), kSpace},
                                  {QStringLiteral("lines"), lines}});
        // The clef's origin on the bottom line; the sharps on the top line (F) and the third space (C).
        const QPainterPath clef = glyph(kTrebleClef, kLeft + 0.6 * kSpace, bottom);
        QPainterPath key = glyph(kSharp, kLeft + 4 * kSpace, top);
        key.addPath(glyph(kSharp, kLeft + 5.1 * kSpace, bottom - 2.5 * kSpace));
        ink.addPath(clef);
        ink.addPath(key);
        drawn.clefs.append(InkBox(clef, drawn.turn));
        drawn.keys.append(InkBox(key, drawn.turn));
        symbols.append(QJsonObject{{QStringLiteral("class"), QStringLiteral("Clef")},
                                   {QStringLiteral("box"), BoxJson(drawn.clefs.last())}});
        symbols.append(QJsonObject{{QStringLiteral("class"), QStringLiteral("KeySig")},
                                   {QStringLiteral("box"), BoxJson(drawn.keys.last())}});
        // Quarter notes climbing and falling by steps, stems up, a bar line's width clear of each line.
        for (int n = 0; n < 18; ++n) {
            const double x = 350 + n * 80 + (n / 6) * 40;
            const int step = (n * 3 + s) % 7; // 0 the bottom line, upward
            const double y = bottom - step * kSpace / 2;
            QPainterPath head = glyph(kBlackHead, x, y);
            ink.addPath(head);
            const QRectF box = head.boundingRect();
            ink.addRect(QRectF(box.right() - 2.2, y - 3.5 * kSpace, 2.2, 3.5 * kSpace));
        }
    }
    QJsonArray barlines;
    for (int system = 0; system < 2; ++system) {
        const double top = kStaffTops[2 * system];
        const double bottom = kStaffTops[2 * system + 1] + 4 * kSpace;
        for (double x : {kLeft, kBarLines[0], kBarLines[1], kBarLines[2]}) {
            QPainterPath line;
            line.addRect(QRectF(x, top - 1.2, 3, bottom - top + 2.4));
            ink.addPath(line);
            // Boxed over each staff, as the score counts them.
            for (int s = 0; x != kLeft && s < 2; ++s) {
                QPainterPath part;
                part.addRect(QRectF(x, kStaffTops[2 * system + s] - 1.2, 3, 4 * kSpace + 2.4));
                drawn.barLines.append(InkBox(part, drawn.turn));
                barlines.append(BoxJson(drawn.barLines.last()));
            }
        }
    }

    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(drawn.turn);
        ink.setFillRule(Qt::WindingFill);
        painter.fillPath(ink, Qt::black);
    }
    for (int y = 0; y < kHeight; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const double light = 1.0 - 0.45 * (0.65 * x / kWidth + 0.35 * y / kHeight);
            row[x] = static_cast<uchar>(std::lround(row[x] * light));
        }
    }
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    QDir().mkpath(QFileInfo(imagePath).path());
    EXPECT_TRUE(image.save(imagePath));
    const QJsonObject truth{{QStringLiteral("dpi"), 300},         {QStringLiteral("width"), kWidth},
                            {QStringLiteral("height"), kHeight},  {QStringLiteral("systems"), 2},
                            {QStringLiteral("staves"), staves},   {QStringLiteral("barlines"), barlines},
                            {QStringLiteral("symbols"), symbols}};
    QDir().mkpath(QFileInfo(truthPath).path());
    QFile file(truthPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(truth).toJson());
    return drawn;
}

// A staff's top line in the built score mapped back into the page: its two ends.
struct MappedLine
{
    QPointF left;
    QPointF right;
};

struct BuiltPage
{
    QVector<MappedLine> staves; // per system staff
    QVector<BuiltSymbol> symbols;
};

// The page goes through the run as every page does; the built score's staves are mapped back through the
// page's builder, the one that knows the page's scale.
BuiltPage RecognizeAndMapBack(const QString& imagePath)
{
    BuiltPage built;
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    const int mode = ApplicationMode::Get();
    ApplicationMode::Set(ApplicationMode::kScan);
    COCRMusic ocr;
    ocr.AddPage(CMString(imagePath), CMString(QFileInfo(imagePath).fileName()));
    ocr.SetPageBuilder([&built](CScScore* pScore, const OcrPageBuildInput& input, std::vector<int>* pWidths,
                                std::vector<int>* pHeights) {
        OcrPageBuildInput observed = input;
        if (input.pResult && input.pResult->pPages) {
            const SEMPage& engine = *input.pResult->pPages;
            observed.onBuilt = [&built, &engine](const CLoadSem& builder) {
                CScPage* page = builder.GetPage();
                if (!page)
                    return;
                built.symbols = CorpusCheck::CollectScoreSymbols(builder, engine, page);
                const CMPoint origin = page->GetAbsolutePos();
                auto map = [&](int x, int y) {
                    int row = builder.ModelToPixel(y - origin.y());
                    int column = builder.ModelToPixel(x - origin.x());
                    MapToSourceImage(&row, &column, engine.nSkewAngle, engine.nRowOffset, engine.nColOffset,
                                     engine.nSpacing);
                    return QPointF(column + 0.5, row + 0.5);
                };
                for (int s = 0; s < page->GetSystemCount(); ++s) {
                    CScSystem* system = page->GetSystemAt(s);
                    for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
                        CScSystemStaff* staff = system->GetSystemStaffAt(k);
                        const int bars = staff ? staff->GetBarCount() : 0;
                        if (bars == 0)
                            continue;
                        const CMPoint start = CLoadSem::GetBarOrigin(staff->GetBarAt(0));
                        CScBar* last = staff->GetBarAt(bars - 1);
                        CScGuideBar* column = last->GetSuperGuideBar();
                        const int end = CLoadSem::GetBarOrigin(last).x() + (column ? column->GetViewWidth() : 0);
                        // The origin stands on the bottom line; the staff is placed by its top line.
                        const int top = start.y() - 4 * staff->GetStaffHeightPt();
                        built.staves.append({map(start.x(), top), map(end, top)});
                    }
                }
            };
        }
        return BuildOcrPage(pScore, observed, pWidths, pHeights);
    });
    const int startPage = g_nOcrStartPage.exchange(0);
    ocr.RecognizeFiles(nullptr);
    g_nOcrStartPage = startPage;
    ocr.DeleteScore();
    ApplicationMode::Set(mode);
    return built;
}

// The distance from a point to the nearest of a drawn page's staff lines, measured across the line, with
// that line's staff.
double OffsetFromNearestLine(const DrawnPage& drawn, const QPointF& point, int* pStaff)
{
    const QTransform back = drawn.turn.inverted();
    const QPointF flat = back.map(point);
    double best = 1e9;
    for (int s = 0; s < 4; ++s) {
        for (int k = 0; k < 5; ++k) {
            const double offset = flat.y() - (kStaffTops[s] + k * kSpace);
            if (std::fabs(offset) < std::fabs(best)) {
                best = offset;
                *pStaff = s;
            }
        }
    }
    return best;
}

// Every staff keeps its place: the lines' mean offset over the page is within a pixel, each line end within
// one step of the engine's result units (an eighth of a space, the resolution of every position it hands
// on). Bar lines, clefs and keys are found on every staff; bar lines and the keys' signs land where they
// were printed as the staves do. The back-mapping that truncated at every step put all of them some three
// pixels left of and above their print.
TEST(PageBackMapping, APageTurnedByTwoAndAHalfDegreesInUnevenLightMapsBackWithinAPixel)
{
    ASSERT_TRUE(RegisterMusicFonts());
    ASSERT_TRUE(CorpusCheck::EnsureEngineModel());
    const double step = kSpace / 8;
    kit::TempFolder folder;
    for (double angle : {2.5, -2.5}) {
        SCOPED_TRACE(angle);
        const QString imagePath = folder.file(QStringLiteral("pages/turned.png"));
        const QString truthPath = folder.file(QStringLiteral("truth/turned.json"));
        const DrawnPage drawn = DrawPage(imagePath, truthPath, angle);
        const BuiltPage built = RecognizeAndMapBack(imagePath);

        // The staves' top lines, where the built score anchors each staff, at both ends.
        ASSERT_EQ(built.staves.size(), 4);
        double sum = 0;
        for (int s = 0; s < built.staves.size(); ++s) {
            for (const QPointF& end : {built.staves[s].left, built.staves[s].right}) {
                int staff = -1;
                const double offset = OffsetFromNearestLine(drawn, end, &staff);
                EXPECT_EQ(staff, s);
                EXPECT_LE(std::fabs(offset), step) << "staff " << s << " at x " << end.x();
                sum += offset;
            }
        }
        EXPECT_LE(std::fabs(sum / 8), 1.0);

        auto nearest = [](const QVector<QRectF>& boxes, const QPointF& at) {
            QPointF best = boxes.first().center();
            for (const QRectF& box : boxes) {
                if (QLineF(box.center(), at).length() < QLineF(best, at).length())
                    best = box.center();
            }
            return best;
        };
        int clefs = 0, keys = 0, lines = 0;
        double sumX = 0;
        for (const BuiltSymbol& symbol : built.symbols) {
            const QPointF at(symbol.x, symbol.y);
            if (symbol.cls == QLatin1String("clef")) {
                ++clefs;
            } else if (symbol.cls == QLatin1String("keysig")) {
                // Along the staff the key stands where the layout sets it; across, at its signs' middle.
                ++keys;
                EXPECT_LE(std::fabs(at.y() - nearest(drawn.keys, at).y()), step) << at.x() << ", " << at.y();
            } else if (symbol.cls == QLatin1String("barline")) {
                ++lines;
                const double dx = at.x() - nearest(drawn.barLines, at).x();
                EXPECT_LE(std::fabs(dx), step) << at.x() << ", " << at.y();
                sumX += dx;
            }
        }
        EXPECT_EQ(clefs, 4);
        EXPECT_EQ(keys, 4);
        ASSERT_EQ(lines, 12);
        EXPECT_LE(std::fabs(sumX / lines), 1.0);
    }
    FreeOcrModel();
}

} // namespace
