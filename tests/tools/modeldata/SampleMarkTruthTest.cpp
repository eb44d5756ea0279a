/*
 * Checks how the rendered truth groups glyphs into marks, from both ends. The first test builds
 * small pages by hand, where each box can be worked out on paper, and compares the symbols and
 * parts that rendering gives back. The second takes composed pages, rebuilds each dynamic's label
 * and box from its parts, then reads the truth back through a file and expects the same letters in
 * the same order. Both rely on labels being "dyn." followed by the letters.
 */
#include "SampleTruthKit.h"

#include "tools/modeldata/BitmapLabeller.h"
#include "tools/modeldata/SamplePageComposer.h"
#include "tools/modeldata/SamplePageRenderer.h"

#include "kit/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A mark printed as several glyphs is one symbol of the truth, boxed around all of them, as scores' truth
// boxes a dynamic; its glyphs stay in the truth as its parts, in drawing order. A glyph that leaves no ink is
// no part, and the mark starts at the first that does.
TEST(SampleMarkTruthTest, GlyphsOfAMarkAreBoxedOnce)
{
    struct Glyph
    {
        const char* pszLabel;
        QRectF outline; // empty: a glyph too thin to leave ink
        // Position of the glyph's mark in page.marks, or -1 for none. Number marks 0, 1 and so on
        // by first appearance: they are appended in that order and carry no number of their own.
        int nMark;
    };
    struct Expected
    {
        const char* pszLabel;
        QRectF box;
        // Labels of the inked glyphs only; empty for a symbol that belongs to no mark.
        QStringList parts;
    };
    struct Case
    {
        const char* pszName;
        QVector<Glyph> glyphs;
        QVector<Expected> symbols;
    };
    // Boxes are unions of the outlines. In "two letters", x runs 20 to 50 and 52 to 72, y 50 to 70
    // and 40 to 80, giving (20, 40, 52, 40).
    const QVector<Case> cases = {
        {"two letters",
         {{"dyn.m", QRectF(20, 50, 30, 20), 0}, {"dyn.f", QRectF(52, 40, 20, 40), 0}},
         {{"dyn.mf", QRectF(20, 40, 52, 40), {"dyn.m", "dyn.f"}}}},
        {"one letter",
         {{"dyn.p", QRectF(20, 50, 20, 30), 0}},
         {{"dyn.p", QRectF(20, 50, 20, 30), {"dyn.p"}}}},
        {"two marks side by side",
         {{"dyn.p", QRectF(20, 50, 20, 30), 0}, {"dyn.f", QRectF(44, 40, 20, 40), 1}},
         {{"dyn.p", QRectF(20, 50, 20, 30), {"dyn.p"}}, {"dyn.f", QRectF(44, 40, 20, 40), {"dyn.f"}}}},
        {"first letter without ink",
         {{"dyn.s", QRectF(), 0}, {"dyn.f", QRectF(40, 40, 20, 40), 0}, {"dyn.z", QRectF(62, 60, 16, 20), 0}},
         {{"dyn.sfz", QRectF(40, 40, 38, 40), {"dyn.f", "dyn.z"}}}},
        {"a glyph of no mark between",
         {{"dyn.f", QRectF(20, 40, 20, 40), 0},
          {"rest.breve", QRectF(100, 40, 20, 20), -1},
          {"dyn.p", QRectF(140, 50, 20, 30), 1}},
         {{"dyn.f", QRectF(20, 40, 20, 40), {"dyn.f"}},
          {"rest.breve", QRectF(100, 40, 20, 20), {}},
          {"dyn.p", QRectF(140, 50, 20, 30), {"dyn.p"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ComposedPage page;
        page.nDpi = 300;
        page.nWidth = 200;
        page.nHeight = 120;
        page.dSpace = 20;
        QVector<int> marks;
        for (const Glyph& glyph : c.glyphs) {
            SampleElement element;
            element.label = QString::fromLatin1(glyph.pszLabel);
            element.cls = element.label.startsWith(QLatin1String("dyn.")) ? QStringLiteral("Dynamic")
                                                                          : QStringLiteral("Rest");
            element.shape = element.label + QStringLiteral("-shape");
            // An empty outline leaves the path empty, but the element is still added and keeps its
            // mark number.
            if (!glyph.outline.isEmpty())
                element.path.addRect(glyph.outline);
            element.dThinnest = 16;
            element.nMark = glyph.nMark;
            page.elements << element;
            if (glyph.nMark >= 0 && !marks.contains(glyph.nMark))
                marks << glyph.nMark;
        }
        for (int nMark : marks) {
            QString letters;
            // Letters come from all glyphs of the mark, inked or not, so "first letter without
            // ink" is still labelled dyn.sfz while its parts are only f and z.
            for (const Glyph& glyph : c.glyphs)
                if (glyph.nMark == nMark)
                    letters += QString::fromLatin1(glyph.pszLabel).mid(4);
            page.marks << SampleMark{QStringLiteral("dyn.") + letters, QStringLiteral("mark%1").arg(nMark)};
        }
        const RenderedPage rendered = SamplePageRenderer::Render(page, SampleVariant());
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(rendered.truth.symbols.size(), c.symbols.size());
        for (int i = 0; i < c.symbols.size(); ++i) {
            const SampleSymbolTruth& symbol = rendered.truth.symbols[i];
            const Expected& expected = c.symbols[i];
            EXPECT_EQ(symbol.label, QString::fromLatin1(expected.pszLabel));
            EXPECT_EQ(symbol.box, expected.box) << expected.pszLabel;
            QStringList parts;
            for (const SampleSymbolPart& part : symbol.parts) {
                parts << part.label;
                EXPECT_TRUE(symbol.box.contains(part.box)) << part.label.toStdString();
                EXPECT_EQ(part.shape, part.label + QStringLiteral("-shape"));
            }
            EXPECT_EQ(parts, expected.parts) << expected.pszLabel;
            // Element shapes here begin with their glyph's label, so the prefix "mark" shows that
            // the symbol took the shape of its mark and not that of its first glyph.
            if (!expected.parts.isEmpty()) {
                EXPECT_TRUE(symbol.shape.startsWith(QLatin1String("mark"))) << symbol.shape.toStdString();
            }
        }
    }
}

// On composed pages each dynamic is one symbol, its letters its parts; the pieces the models learn from are
// still labelled letter by letter from the truth file, never by a whole mark.
TEST(SampleMarkTruthTest, ComposedDynamicsAreWholeMarksWhoseLettersLabelThePieces)
{
    SampleGlyphs glyphs;
    QString error;
    ASSERT_TRUE(glyphs.Load(&error)) << error.toStdString();
    kit::TempFolder folder;
    // Marks of more than one letter; without enough of them the grouping checks would pass on
    // single letters alone.
    int nLonger = 0;
    for (uint64_t nSeed : {5, 6}) {
        SCOPED_TRACE(nSeed);
        const ComposedPage page =
            SamplePageComposer::Compose(glyphs, nSeed, 300, 2480, 3508, 20.0, SampleHandChoice::Engraved, true);
        const RenderedPage rendered = SamplePageRenderer::Render(page, SampleVariant());
        QStringList letters; // of the truth's dynamics, in order
        for (const SampleSymbolTruth& symbol : rendered.truth.symbols) {
            if (symbol.cls != QLatin1String("Dynamic"))
                continue;
            ASSERT_FALSE(symbol.parts.isEmpty()) << symbol.label.toStdString();
            QString shown;
            // Starts null, and uniting a null rectangle with a box yields that box, so the first
            // part sets it.
            QRectF around;
            // Below zero, so that a first part at the page's left edge still passes the strict
            // comparison.
            double dLeft = -1;
            for (const SampleSymbolPart& part : symbol.parts) {
                // Five characters are the prefix and one letter, which is what lets mid(4) rebuild
                // the label letter by letter.
                ASSERT_TRUE(part.label.startsWith(QLatin1String("dyn.")) && part.label.size() == 5)
                    << part.label.toStdString();
                shown += part.label.mid(4);
                around = around.united(part.box);
                EXPECT_GT(part.box.left(), dLeft) << symbol.label.toStdString(); // set left to right
                dLeft = part.box.left();
                letters << part.label;
            }
            EXPECT_EQ(symbol.label, QStringLiteral("dyn.") + shown);
            EXPECT_EQ(symbol.box, around) << symbol.label.toStdString();
            nLonger += symbol.parts.size() > 1;
        }
        // Every letter drawn is a part of exactly one mark.
        int nDrawn = 0;
        for (const SampleElement& element : page.elements)
            nDrawn += element.cls == QLatin1String("Dynamic");
        EXPECT_EQ(letters.size(), nDrawn);

        QVector<LabelledBox> boxes;
        // A fatal failure inside the helper returns only from the helper; the wrapper ends the
        // test as well, before boxes is used.
        ASSERT_NO_FATAL_FAILURE(
            ReadBackTruth(rendered, folder.file(QStringLiteral("s%1.json").arg(nSeed)), &boxes));
        QStringList labelled;
        // The prefix also admits whole-mark labels, so a box labelled dyn.mf would show up here
        // against dyn.m and dyn.f and fail the comparison.
        for (const LabelledBox& box : boxes)
            if (box.label.startsWith(QLatin1String("dyn.")))
                labelled << box.label;
        EXPECT_EQ(labelled, letters);
    }
    EXPECT_GT(nLonger, 2);
}

} // namespace
