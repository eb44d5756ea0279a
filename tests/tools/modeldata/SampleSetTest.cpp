#include "tools/modeldata/SampleSet.h"
#include "SampleTruthKit.h"
#include "tools/modeldata/SampleLabels.h"

#include "kit/TempFolder.h"
#include "platform/imaging/CxImage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class SampleSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_glyphs.Load(&error)) << error.toStdString();
    }

    // The plan of the default set's first compositions, with the given copies.
    static QVector<SamplePagePlan> PlanOf(int nPages, QVector<SampleCopy> copies, uint64_t nSeed = 1)
    {
        SampleSetOptions options;
        options.nSeed = nSeed;
        options.nPages = nPages;
        options.copies = copies;
        return SampleSet::Plan(options);
    }

    SampleGlyphs m_glyphs;
};

int DarkPixels(const QImage& image, const QRectF& box)
{
    int nDark = 0;
    for (int y = std::max(0, int(box.top())); y < std::min(image.height(), int(std::ceil(box.bottom()))); ++y)
        for (int x = std::max(0, int(box.left())); x < std::min(image.width(), int(std::ceil(box.right())));
             ++x)
            nDark += qGray(image.pixel(x, y)) < 128;
    return nDark;
}

// Ink on every edge row and column of the box: the box is tight.
bool IsTight(const QImage& image, const QRectF& box)
{
    int x0 = int(box.left()), y0 = int(box.top()), x1 = int(box.right()) - 1, y1 = int(box.bottom()) - 1;
    return DarkPixels(image, QRectF(x0, y0, x1 - x0 + 1, 1)) > 0 &&
           DarkPixels(image, QRectF(x0, y1, x1 - x0 + 1, 1)) > 0 &&
           DarkPixels(image, QRectF(x0, y0, 1, y1 - y0 + 1)) > 0 &&
           DarkPixels(image, QRectF(x1, y0, 1, y1 - y0 + 1)) > 0;
}

QString ClassOf(const QString& label)
{
    for (const SampleLabel& entry : SampleLabels())
        if (label == QLatin1String(entry.pszLabel))
            return QString::fromLatin1(entry.pszClass);
    return QString();
}

// The middle of the dark run that crosses row y in column x, or NaN when the column is light there or the run
// is longer than a staff line (a symbol crosses it).
double RunMiddle(const QImage& image, int x, double y, int nLongest)
{
    int y0 = int(std::floor(y));
    int yDark = -1;
    for (int d = 0; d <= 2 && yDark < 0; ++d)
        for (int candidate : {y0 - d, y0 + d})
            if (yDark < 0 && candidate >= 0 && candidate < image.height() &&
                qGray(image.pixel(x, candidate)) < 128)
                yDark = candidate;
    if (yDark < 0)
        return std::nan("");
    int nTop = yDark, nBottom = yDark;
    while (nTop > 0 && qGray(image.pixel(x, nTop - 1)) < 128)
        --nTop;
    while (nBottom + 1 < image.height() && qGray(image.pixel(x, nBottom + 1)) < 128)
        ++nBottom;
    if (nBottom - nTop + 1 > nLongest)
        return std::nan("");
    return (nTop + nBottom + 1) / 2.0;
}

TEST(SampleLabelsTest, LabelsAreUniqueAndEachHasAClass)
{
    QSet<QString> seen;
    for (const SampleLabel& entry : SampleLabels()) {
        QString label = QString::fromLatin1(entry.pszLabel);
        EXPECT_FALSE(seen.contains(label)) << entry.pszLabel;
        seen.insert(label);
        EXPECT_FALSE(QString::fromLatin1(entry.pszClass).isEmpty()) << entry.pszLabel;
    }
    EXPECT_TRUE(IsSampleLabel(QStringLiteral("head.filled")));
    EXPECT_FALSE(IsSampleLabel(QStringLiteral("head")));
}

// A few compositions of the default set draw every label of the list, each in its role's class (the sharps
// and flats of key signatures as KeySig).
TEST_F(SampleSetTest, FirstCompositionsDrawEveryLabelInItsClass)
{
    QSet<QString> drawn;
    for (const SamplePagePlan& plan : PlanOf(6, {SampleCopy::Clean})) {
        ComposedPage page = SamplePageComposer::Compose(m_glyphs, plan.nSeed, plan.nDpi, plan.nWidth,
                                                        plan.nHeight, plan.dSpace);
        for (const SampleElement& element : page.elements) {
            if (element.label.isEmpty())
                continue;
            ASSERT_TRUE(IsSampleLabel(element.label)) << element.label.toStdString();
            bool bKeySignature =
                element.cls == QLatin1String("KeySig") &&
                (element.label == QLatin1String("acc.sharp") || element.label == QLatin1String("acc.flat"));
            bool bLyrics = element.cls == QLatin1String("Lyrics") && element.label == QLatin1String("text");
            if (!bKeySignature && !bLyrics) {
                EXPECT_EQ(element.cls, ClassOf(element.label)) << element.label.toStdString();
            }
            drawn.insert(element.label);
        }
    }
    for (const SampleLabel& entry : SampleLabels())
        EXPECT_TRUE(drawn.contains(QString::fromLatin1(entry.pszLabel))) << "never drawn: " << entry.pszLabel;
}

// Eighth and quarter rests stand in the staff and, for the classifier's sake, also clear of it above and
// below (the engine hands only those to the classifier); no other rest leaves the staff.
TEST_F(SampleSetTest, EighthAndQuarterRestsAlsoStandClearOfTheStaff)
{
    QMap<QString, int> inside, above, below;
    for (const SamplePagePlan& plan : PlanOf(6, {SampleCopy::Clean})) {
        ComposedPage page = SamplePageComposer::Compose(m_glyphs, plan.nSeed, plan.nDpi, plan.nWidth,
                                                        plan.nHeight, plan.dSpace);
        for (const SampleElement& element : page.elements) {
            if (!element.label.startsWith(QLatin1String("rest.")))
                continue;
            const QRectF box = element.path.boundingRect();
            const ComposedStaff* pNearest = nullptr;
            auto middle = [](const ComposedStaff& staff) { return staff.lines[staff.lines.size() / 2].y1(); };
            for (const ComposedStaff& staff : page.staves)
                if (!pNearest || std::abs(middle(staff) - box.center().y()) <
                                     std::abs(middle(*pNearest) - box.center().y()))
                    pNearest = &staff;
            if (!pNearest || pNearest->lines.size() != 5)
                continue; // a one-line staff's rests hang from its line
            if (box.bottom() < pNearest->lines[0].y1())
                ++above[element.label];
            else if (box.top() > pNearest->lines[4].y1())
                ++below[element.label];
            else
                ++inside[element.label];
        }
    }
    for (const char* pszLabel : {"rest.8th", "rest.quarter"}) {
        const QString label = QString::fromLatin1(pszLabel);
        EXPECT_GT(inside[label], 0) << pszLabel;
        EXPECT_GT(above[label] + below[label], 0) << pszLabel;
    }
    EXPECT_GT(above[QStringLiteral("rest.8th")] + above[QStringLiteral("rest.quarter")], 0);
    EXPECT_GT(below[QStringLiteral("rest.8th")] + below[QStringLiteral("rest.quarter")], 0);
    for (auto it = above.cbegin(); it != above.cend(); ++it)
        if (it.value() > 0) {
            EXPECT_TRUE(it.key() == QLatin1String("rest.8th") || it.key() == QLatin1String("rest.quarter") ||
                        it.key() == QLatin1String("rest.quarter.dotted"))
                << it.key().toStdString();
        }
    for (auto it = below.cbegin(); it != below.cend(); ++it)
        if (it.value() > 0) {
            EXPECT_TRUE(it.key() == QLatin1String("rest.8th") || it.key() == QLatin1String("rest.quarter") ||
                        it.key() == QLatin1String("rest.quarter.dotted"))
                << it.key().toStdString();
        }
}

// Tuplet numbers, alone or joined to their brackets, stay clear of the staff lines (the engine's line removal
// would cut them apart).
TEST_F(SampleSetTest, TupletNumbersStayClearOfTheStaffLines)
{
    int nNumbers = 0;
    for (const SamplePagePlan& plan : PlanOf(6, {SampleCopy::Clean})) {
        ComposedPage page = SamplePageComposer::Compose(m_glyphs, plan.nSeed, plan.nDpi, plan.nWidth,
                                                        plan.nHeight, plan.dSpace);
        for (const SampleElement& element : page.elements) {
            if (!element.label.startsWith(QLatin1String("tuplet.")) ||
                element.label.startsWith(QLatin1String("tuplet.bracket.")))
                continue;
            ++nNumbers;
            const QRectF box = element.path.boundingRect();
            for (const ComposedStaff& staff : page.staves)
                for (const QLineF& line : staff.lines)
                    EXPECT_FALSE(box.top() <= line.y1() && line.y1() <= box.bottom())
                        << element.label.toStdString() << " at " << box.top() << ".." << box.bottom()
                        << " crosses the line at " << line.y1();
        }
    }
    EXPECT_GT(nNumbers, 8);
}

// A turn's small accidental sits on the turn, and the two are one piece of ink: the classes describe them as
// one symbol, and apart the engine would hand over two pieces. The natural's stem ends over the gap between
// the turn's bows unless it is lowered onto them.
TEST_F(SampleSetTest, TurnAndItsAccidentalAreOnePieceOfInk)
{
    int nChecked = 0;
    for (const SamplePagePlan& plan : PlanOf(6, {SampleCopy::Clean})) {
        const RenderedPage page = SampleSet::Make(m_glyphs, plan, {QStringLiteral("orn.turn.")});
        for (const SampleSymbolTruth& symbol : page.truth.symbols) {
            if (!symbol.label.startsWith(QLatin1String("orn.turn.")))
                continue;
            ++nChecked;
            const QRect box = symbol.box.toAlignedRect().intersected(page.image.rect());
            auto dark = [&](int x, int y) {
                return box.contains(x, y) && qGray(page.image.pixel(x, y)) < 128;
            };
            QSet<QPair<int, int>> seen;
            QVector<QPair<int, int>> stack;
            int nDark = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (dark(x, y)) {
                        ++nDark;
                        if (stack.isEmpty() && seen.isEmpty()) {
                            stack << qMakePair(x, y);
                            seen.insert(qMakePair(x, y));
                        }
                    }
            while (!stack.isEmpty()) {
                const QPair<int, int> at = stack.takeLast();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPair<int, int> next(at.first + dx, at.second + dy);
                        if (dark(next.first, next.second) && !seen.contains(next)) {
                            seen.insert(next);
                            stack << next;
                        }
                    }
            }
            EXPECT_EQ(seen.size(), nDark) << symbol.label.toStdString() << " at " << box.x() << "," << box.y()
                                          << " on a page of " << plan.nDpi << " dpi";
        }
    }
    EXPECT_GT(nChecked, 10);
}

// The whole way through files: a few pages with three classes only, read back as a consumer reads them.
TEST_F(SampleSetTest, FewClassesEndToEnd)
{
    kit::TempFolder folder;
    SampleSetOptions options;
    options.nPages = 2;
    options.copies = {SampleCopy::Clean, SampleCopy::Rotated, SampleCopy::Noisy};
    options.labelPrefixes =
        QStringList{QStringLiteral("head."), QStringLiteral("rest."), QStringLiteral("clef.")};
    options.nJobs = 2;
    SampleSetResult result = SampleSet::Write(m_glyphs, options, folder.path());
    ASSERT_TRUE(result.bOk) << result.message.toStdString();
    EXPECT_EQ(result.nPages, 6);
    EXPECT_EQ(result.nDropped, 0);

    const QStringList truths =
        QDir(folder.file(QStringLiteral("truth"))).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(truths.size(), 6);
    QSet<QString> classes;
    for (const QString& name : truths) {
        SCOPED_TRACE(name.toStdString());
        QString base = name.chopped(5);
        QFile file(folder.file(QStringLiteral("truth/") + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        QJsonObject truth = QJsonDocument::fromJson(file.readAll(), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);

        QString pngPath = folder.file(QStringLiteral("pages/") + base + QStringLiteral(".png"));
        QImage image(pngPath);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.format(), QImage::Format_Grayscale8);
        EXPECT_EQ(image.width(), truth.value(QStringLiteral("width")).toInt());
        EXPECT_EQ(image.height(), truth.value(QStringLiteral("height")).toInt());
        // The recognition's own loader reads the page and its resolution.
        CxImage loaded(pngPath.toLocal8Bit().constData(), CXIMAGE_FORMAT_PNG);
        ASSERT_TRUE(loaded.IsValid());
        EXPECT_EQ(loaded.GetWidth(), image.width());
        EXPECT_EQ(loaded.GetXDPI(), truth.value(QStringLiteral("dpi")).toInt());

        int nSystems = truth.value(QStringLiteral("systems")).toInt();
        const QJsonArray staves = truth.value(QStringLiteral("staves")).toArray();
        ASSERT_GT(staves.size(), 0);
        for (const QJsonValue& value : staves) {
            QJsonObject staff = value.toObject();
            int nLines = staff.value(QStringLiteral("lines")).toArray().size();
            EXPECT_TRUE(nLines == 5 || nLines == 1);
            EXPECT_LT(staff.value(QStringLiteral("system")).toInt(), nSystems);
            double dSpace = staff.value(QStringLiteral("space")).toDouble();
            EXPECT_GE(dSpace, 9.5);
            EXPECT_LE(dSpace, 40.5);
        }

        bool bClean = !base.contains(QLatin1String("noise"));
        const QJsonArray symbols = truth.value(QStringLiteral("symbols")).toArray();
        ASSERT_GT(symbols.size(), 20);
        for (const QJsonValue& value : symbols) {
            QJsonObject symbol = value.toObject();
            QString label = symbol.value(QStringLiteral("label")).toString();
            QString cls = symbol.value(QStringLiteral("class")).toString();
            ASSERT_TRUE(label.startsWith(QLatin1String("head.")) ||
                        label.startsWith(QLatin1String("rest.")) || label.startsWith(QLatin1String("clef.")))
                << label.toStdString();
            EXPECT_EQ(cls, ClassOf(label));
            EXPECT_EQ(symbol.value(QStringLiteral("shape")).toString().size(), 10);
            classes.insert(cls);
            QJsonArray b = symbol.value(QStringLiteral("box")).toArray();
            ASSERT_EQ(b.size(), 4);
            QRectF box(QPointF(b[0].toDouble(), b[1].toDouble()), QPointF(b[2].toDouble(), b[3].toDouble()));
            ASSERT_TRUE(box.isValid());
            EXPECT_GT(DarkPixels(image, box), 0) << label.toStdString();
            // Without blur and noise, ink touches every side of the box.
            if (bClean) {
                EXPECT_TRUE(IsTight(image, box)) << label.toStdString();
            }
        }
    }
    EXPECT_EQ(classes,
              (QSet<QString>{QStringLiteral("Note"), QStringLiteral("Rest"), QStringLiteral("Clef")}));
}

// On an upright page the same glyph at the same size lies on the same pixels, so equal shape keys have equal
// boxes.
TEST_F(SampleSetTest, EqualShapeKeysHaveEqualBoxes)
{
    SamplePagePlan plan = PlanOf(1, {SampleCopy::Clean}).first();
    RenderedPage page = SampleSet::Make(m_glyphs, plan, {});
    QMap<QString, QSizeF> sizes;
    QMap<QString, int> counts;
    for (const SampleSymbolTruth& symbol : page.truth.symbols) {
        if (sizes.contains(symbol.shape)) {
            EXPECT_EQ(sizes.value(symbol.shape), symbol.box.size()) << symbol.label.toStdString();
        }
        sizes.insert(symbol.shape, symbol.box.size());
        ++counts[symbol.shape];
    }
    int nRepeated = 0;
    for (int n : counts)
        nRepeated += n > 1;
    EXPECT_GT(nRepeated, 30);
}

// The truth's staff lines run along the middle of the lines in the image, upright and turned.
TEST_F(SampleSetTest, StaffLinesLieOnTheDrawnLines)
{
    for (const SamplePagePlan& plan : PlanOf(2, {SampleCopy::Clean, SampleCopy::Rotated})) {
        SCOPED_TRACE(plan.name.toStdString());
        RenderedPage page = SampleSet::Make(m_glyphs, plan, {QStringLiteral("rest.")});
        for (const SampleStaffTruth& staff : page.truth.staves) {
            int nLongest = int(std::ceil(0.5 * staff.dSpace));
            for (const QLineF& line : staff.lines) {
                int nMeasured = 0;
                for (int i = 0; i < 16; ++i) {
                    double x = line.x1() + 3 + (line.x2() - line.x1() - 6) * i / 15.0;
                    int c = int(std::floor(x));
                    double dAt =
                        line.y1() + (line.y2() - line.y1()) * (c + 0.5 - line.x1()) / (line.x2() - line.x1());
                    // Where a symbol touches the line (a rest's corner on a turned page) the run is not the
                    // line's alone.
                    bool bTouched = false;
                    for (const SampleSymbolTruth& symbol : page.truth.symbols)
                        bTouched = bTouched || symbol.box.adjusted(-2, -2, 2, 2).contains(c + 0.5, dAt);
                    double dMiddle = bTouched ? std::nan("") : RunMiddle(page.image, c, dAt, nLongest);
                    if (std::isnan(dMiddle))
                        continue;
                    ++nMeasured;
                    EXPECT_LE(std::fabs(dMiddle - dAt), 1.0) << "column " << c;
                }
                EXPECT_GE(nMeasured, 12);
            }
        }
    }
}

// The turned copy's boxes are the upright boxes turned with the page.
TEST_F(SampleSetTest, TurnedBoxesFollowTheTurn)
{
    QVector<SamplePagePlan> plans = PlanOf(1, {SampleCopy::Clean, SampleCopy::Rotated});
    ASSERT_EQ(plans.size(), 2);
    const QStringList prefixes = {QStringLiteral("head."), QStringLiteral("rest."), QStringLiteral("clef."),
                                  QStringLiteral("acc.")};
    RenderedPage upright = SampleSet::Make(m_glyphs, plans[0], prefixes);
    RenderedPage turned = SampleSet::Make(m_glyphs, plans[1], prefixes);
    double dAngle = plans[1].variant.dAngle;
    ASSERT_GE(std::fabs(dAngle), 0.3);
    ASSERT_EQ(upright.truth.symbols.size(), turned.truth.symbols.size());
    QTransform turn;
    turn.translate(upright.truth.nWidth / 2.0, upright.truth.nHeight / 2.0);
    turn.rotate(-dAngle);
    turn.translate(-upright.truth.nWidth / 2.0, -upright.truth.nHeight / 2.0);
    double dRadians = std::fabs(dAngle) * M_PI / 180.0;
    double dFarthest = 0;
    for (int i = 0; i < upright.truth.symbols.size(); ++i) {
        const SampleSymbolTruth& before = upright.truth.symbols[i];
        const SampleSymbolTruth& after = turned.truth.symbols[i];
        ASSERT_EQ(before.label, after.label);
        EXPECT_EQ(before.shape, after.shape);
        QPointF expected = turn.map(before.box.center());
        EXPECT_LE(QLineF(expected, after.box.center()).length(), 1.5) << before.label.toStdString();
        // A turned outline's width lies between w cos a - h sin a and w cos a + h sin a (give or take the
        // pixels).
        double dWidth = before.box.width() * std::cos(dRadians);
        double dSpread = before.box.height() * std::sin(dRadians) + 1.5;
        EXPECT_LE(std::fabs(after.box.width() - dWidth), dSpread) << before.label.toStdString();
        dFarthest = std::max(dFarthest, QLineF(before.box.center(), after.box.center()).length());
    }
    EXPECT_GT(dFarthest, 5.0); // the turn did move the symbols
}

// Thinner print keeps every symbol: no stroke is thinned away.
TEST_F(SampleSetTest, ThinCopyKeepsEverySymbol)
{
    int nChecked = 0;
    for (const SamplePagePlan& plan : PlanOf(8, {SampleCopy::Ink})) {
        if (!plan.name.endsWith(QLatin1String("-thin")) || nChecked == 2)
            continue;
        SamplePagePlan clean = plan;
        clean.variant = SampleVariant();
        RenderedPage thin = SampleSet::Make(m_glyphs, plan, {});
        EXPECT_EQ(thin.nDropped, 0) << plan.name.toStdString();
        EXPECT_EQ(thin.truth.symbols.size(), SampleSet::Make(m_glyphs, clean, {}).truth.symbols.size());
        ++nChecked;
    }
    EXPECT_EQ(nChecked, 2);
}

TEST_F(SampleSetTest, SameSeedWritesTheSameBytes)
{
    SampleSetOptions options;
    options.nPages = 1;
    options.copies = {SampleCopy::Clean, SampleCopy::Noisy};
    options.labelPrefixes = QStringList{QStringLiteral("head."), QStringLiteral("acc.")};
    kit::TempFolder first, second, other;
    options.nJobs = 1;
    ASSERT_TRUE(SampleSet::Write(m_glyphs, options, first.path()).bOk);
    options.nJobs = 3;
    ASSERT_TRUE(SampleSet::Write(m_glyphs, options, second.path()).bOk);
    options.nSeed = 2;
    ASSERT_TRUE(SampleSet::Write(m_glyphs, options, other.path()).bOk);

    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    int nCompared = 0;
    for (const QString& sub : {QStringLiteral("pages"), QStringLiteral("truth")}) {
        QStringList names = QDir(first.file(sub)).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(names, QDir(second.file(sub)).entryList(QDir::Files, QDir::Name));
        for (const QString& name : names) {
            QByteArray bytes = read(first.file(sub + QLatin1Char('/') + name));
            ASSERT_FALSE(bytes.isEmpty());
            EXPECT_EQ(bytes, read(second.file(sub + QLatin1Char('/') + name))) << name.toStdString();
            ++nCompared;
        }
    }
    EXPECT_EQ(nCompared, 4);
    EXPECT_NE(read(first.file(QStringLiteral("pages/s0000.png"))),
              read(other.file(QStringLiteral("pages/s0000.png"))));
}

// Every copy of a large plan stays within the ranges the recognition must handle, named as the corpus names
// them.
TEST_F(SampleSetTest, PlannedCopiesStayInRange)
{
    QVector<SamplePagePlan> plans = PlanOf(200, {SampleCopy::Clean, SampleCopy::Rotated, SampleCopy::Noisy,
                                                 SampleCopy::Resolution, SampleCopy::Ink});
    QRegularExpression name(QStringLiteral("^s\\d{4}(-rot[+-]\\d\\.\\d(-noise)?|-\\d{3}dpi|-thick|-thin)?$"));
    QSet<QString> names;
    int nResolutionCopies = 0;
    for (const SamplePagePlan& plan : plans) {
        SCOPED_TRACE(plan.name.toStdString());
        EXPECT_TRUE(name.match(plan.name).hasMatch());
        EXPECT_FALSE(names.contains(plan.name));
        names.insert(plan.name);
        int nDpi = plan.variant.nDpi > 0 ? plan.variant.nDpi : plan.nDpi;
        EXPECT_GE(nDpi, 200);
        EXPECT_LE(nDpi, 600);
        double dSpace = plan.dSpace * nDpi / plan.nDpi;
        EXPECT_GE(dSpace, 10.0);
        EXPECT_LE(dSpace, 40.0);
        if (plan.name.contains(QLatin1String("-rot"))) {
            EXPECT_GE(std::fabs(plan.variant.dAngle), 0.3);
            EXPECT_LE(std::fabs(plan.variant.dAngle), 1.5);
        }
        EXPECT_EQ(plan.variant.bBlur, plan.name.endsWith(QLatin1String("-noise")));
        EXPECT_EQ(plan.variant.dNoise > 0, plan.name.endsWith(QLatin1String("-noise")));
        nResolutionCopies += plan.variant.nDpi > 0;
    }
    EXPECT_GT(nResolutionCopies, 150);
}

TEST_F(SampleSetTest, UnwritableFolderIsAnError)
{
    kit::TempFolder folder;
    QFile blocker(folder.file(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SampleSetOptions options;
    options.nPages = 1;
    options.copies = {SampleCopy::Clean};
    SampleSetResult result = SampleSet::Write(m_glyphs, options, folder.file(QStringLiteral("file/sub")));
    EXPECT_FALSE(result.bOk);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(result.nPages, 0);
}

} // namespace

// Time-signature digits and dynamic letters come in several faces besides the music font's, each at the music
// font's size: a model that saw one face reads no other, and a face drawn at its own size would teach the
// engine's size limits a wrong height.
TEST_F(SampleSetTest, DigitAndLetterDesignsDifferInShapeButNotInHeight)
{
    ASSERT_GE(m_glyphs.DigitDesigns(), 4);
    ASSERT_GE(m_glyphs.LetterDesigns(), 4);
    struct Case
    {
        const char* pszWhat;
        int nDesigns;
        std::function<QPainterPath(int, int)> glyph; // (design, index)
        int nIndices;
        int nReference; // the index whose height the designs share
    };
    const Case cases[] = {
        {"digit", m_glyphs.DigitDesigns(), [&](int d, int i) { return m_glyphs.Digit(d, i); }, 10, 4},
        {"letter", m_glyphs.LetterDesigns(),
         [&](int d, int i) { return m_glyphs.Letter(d, QLatin1Char("pmfszr"[i])); }, 6, 2},
    };
    for (const Case& c : cases) {
        const double dHeight = c.glyph(0, c.nReference).boundingRect().height();
        QSet<int> aspects;
        for (int d = 0; d < c.nDesigns; ++d) {
            for (int i = 0; i < c.nIndices; ++i)
                EXPECT_FALSE(c.glyph(d, i).isEmpty()) << c.pszWhat << " " << i << " of design " << d;
            const QRectF box = c.glyph(d, c.nReference).boundingRect();
            EXPECT_NEAR(box.height(), dHeight, 0.01 * dHeight) << c.pszWhat << " design " << d;
            aspects.insert(static_cast<int>(std::lround(50.0 * box.width() / box.height())));
        }
        // Widths in steps of 2 % of the height: most designs differ from every other.
        EXPECT_GE(aspects.size(), c.nDesigns / 2) << c.pszWhat;
    }
    EXPECT_TRUE(m_glyphs.Digit(m_glyphs.DigitDesigns(), 0).isEmpty());
    EXPECT_TRUE(m_glyphs.Digit(0, 10).isEmpty());
    EXPECT_TRUE(m_glyphs.Letter(0, QLatin1Char('q')).isEmpty());
}

// Pages differ in the faces of their digits and letters and in the proportions of their common-time Cs and
// rests, so that each label is learnt from many shapes; on every page a time-signature digit still fills its
// half of the staff.
TEST_F(SampleSetTest, PagesVaryTheShapesOfDigitsLettersAndRests)
{
    QMap<QString, QSet<int>> aspects; // label: width / height in steps of 2 %
    int nDigits = 0;
    for (const SamplePagePlan& plan : PlanOf(12, {SampleCopy::Clean})) {
        const ComposedPage page = SamplePageComposer::Compose(m_glyphs, plan.nSeed, plan.nDpi, plan.nWidth,
                                                              plan.nHeight, plan.dSpace);
        for (const SampleElement& element : page.elements) {
            const QRectF box = element.path.boundingRect();
            if (element.label == QLatin1String("time.4") || element.label == QLatin1String("time.common") ||
                element.label == QLatin1String("dyn.f") || element.label == QLatin1String("rest.quarter") ||
                element.label == QLatin1String("rest.8th"))
                aspects[element.label].insert(static_cast<int>(std::lround(50.0 * box.width() / box.height())));
            if (element.label.startsWith(QLatin1String("time.")) && element.label.size() == 6) {
                ++nDigits;
                EXPECT_GT(box.height(), 1.6 * page.dSpace) << element.label.toStdString();
                EXPECT_LT(box.height(), 2.4 * page.dSpace) << element.label.toStdString();
            }
        }
    }
    EXPECT_GT(nDigits, 20);
    for (const char* pszLabel : {"time.4", "time.common", "dyn.f", "rest.quarter", "rest.8th"})
        EXPECT_GE(aspects.value(QString::fromLatin1(pszLabel)).size(), 4) << pszLabel;
}

// A symbol's own weight is added to the page's: the same outline drawn heavier leaves more ink, lighter less.
TEST(SamplePageRendererTest, AnElementsOwnWeightGrowsOrShrinksItsInk)
{
    auto inkOf = [](double dOwnStroke) {
        ComposedPage page;
        page.nDpi = 300;
        page.nWidth = 200;
        page.nHeight = 200;
        page.dSpace = 20;
        SampleElement element;
        element.label = QStringLiteral("rest.breve");
        element.cls = QStringLiteral("Rest");
        element.path.addRect(QRectF(50, 50, 40, 60));
        element.dThinnest = 40;
        element.dOwnStrokeSpaces = dOwnStroke;
        page.elements << element;
        const RenderedPage rendered = SamplePageRenderer::Render(page, SampleVariant());
        int nInk = 0;
        for (int y = 0; y < rendered.image.height(); ++y)
            for (int x = 0; x < rendered.image.width(); ++x)
                nInk += qGray(rendered.image.pixel(x, y)) < 128;
        return nInk;
    };
    const int nPlain = inkOf(0);
    EXPECT_EQ(nPlain, 40 * 60);
    // A tenth of a space is 2 pixels on every side.
    EXPECT_NEAR(inkOf(0.1), 44 * 64, 44 + 64);
    EXPECT_NEAR(inkOf(-0.1), 36 * 56, 36 + 56);
}

// Bar lines are boxed stroke by stroke, as the corpus truth boxes them, so that a double, final or repeat
// sign counts as the two lines a reader sees; the glyph stays one labelled symbol.
TEST(SamplePageRendererTest, BarLinesAreBoxedStrokeByStroke)
{
    struct Case
    {
        const char* pszName;
        QVector<QRectF> outlines; // the glyph's outlines, in page pixels
        QVector<QRectF> expected; // the bar-line boxes of the truth, left to right
    };
    const QVector<Case> cases = {
        {"single", {QRectF(50, 40, 3, 80)}, {QRectF(50, 40, 3, 80)}},
        {"final, thick stroke drawn first",
         {QRectF(60, 40, 10, 80), QRectF(50, 40, 3, 80)},
         {QRectF(50, 40, 3, 80), QRectF(60, 40, 10, 80)}},
        {"repeat with its dots",
         {QRectF(50, 40, 10, 80), QRectF(64, 40, 3, 80), QRectF(72, 66, 6, 6), QRectF(72, 86, 6, 6)},
         {QRectF(50, 40, 10, 80), QRectF(64, 40, 3, 80), QRectF(72, 66, 6, 6), QRectF(72, 86, 6, 6)}},
        {"one stroke in overlapping outlines",
         {QRectF(50, 40, 3, 50), QRectF(50, 80, 3, 40)},
         {QRectF(50, 40, 3, 80)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ComposedPage page;
        page.nDpi = 300;
        page.nWidth = 200;
        page.nHeight = 200;
        page.dSpace = 20;
        page.elements << BarLineElement(QStringLiteral("bar.final"), c.outlines);
        const RenderedPage rendered = SamplePageRenderer::Render(page, SampleVariant());
        EXPECT_EQ(rendered.truth.barlines, c.expected);
        ASSERT_EQ(rendered.truth.symbols.size(), 1);
        EXPECT_EQ(rendered.truth.symbols.first().box, c.expected.first() | c.expected.last());
    }
}

// Each printed line of a beamed group is a beam of its own, as the corpus truth counts them: a group of N
// lines is N boxes over the same stems, one above the other a line's pitch apart (the boxes of a sloping
// group's lines may overlap).
TEST_F(SampleSetTest, EachLineOfABeamedGroupIsABeam)
{
    int nGroupsOfMoreLines = 0;
    for (const SamplePagePlan& plan : PlanOf(3, {SampleCopy::Clean})) {
        SCOPED_TRACE(plan.name.toStdString());
        const RenderedPage page = SampleSet::Make(m_glyphs, plan, {QStringLiteral("beam.")});
        QVector<SampleSymbolTruth> beams;
        for (const SampleSymbolTruth& symbol : page.truth.symbols) {
            if (symbol.cls == QLatin1String("Beam"))
                beams << symbol;
        }
        ASSERT_FALSE(beams.isEmpty());
        const double dSpace = page.truth.staves.first().dSpace;
        for (const SampleSymbolTruth& beam : beams) {
            const int nLines = beam.label.mid(5).toInt();
            ASSERT_GE(nLines, 1) << beam.label.toStdString();
            QVector<QRectF> group;
            for (const SampleSymbolTruth& other : beams) {
                if (std::fabs(other.box.left() - beam.box.left()) <= 1 &&
                    std::fabs(other.box.right() - beam.box.right()) <= 1 &&
                    std::fabs(other.box.center().y() - beam.box.center().y()) < 2 * nLines * dSpace)
                    group << other.box;
            }
            EXPECT_EQ(group.size(), nLines) << beam.label.toStdString();
            for (const QRectF& other : group) {
                if (other != beam.box) {
                    EXPECT_GE(std::fabs(other.center().y() - beam.box.center().y()), 0.5 * dSpace)
                        << beam.label.toStdString();
                }
            }
            nGroupsOfMoreLines += nLines > 1 && group.size() == nLines;
        }
    }
    EXPECT_GT(nGroupsOfMoreLines, 4);
}
