#include "foundation/draw/MusicFonts.h"
#include "score/fonts/CScKayFontCode.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The embedded fonts at a pixel size of 1000; glyph boxes are given in hundredths of the font size.
class KayFontGlyphsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        m_music = RawFont(QStringLiteral("NeumalisSc"));
        m_flags = RawFont(QStringLiteral("NeumalisSce"));
        ASSERT_EQ(m_music.familyName(), QStringLiteral("NeumalisSc"));
        ASSERT_EQ(m_flags.familyName(), QStringLiteral("NeumalisSce"));
    }

    static QRawFont RawFont(const QString& family)
    {
        QFont font(family);
        font.setPixelSize(1000);
        return QRawFont::fromFont(font);
    }

    static quint32 GlyphOf(const QRawFont& font, QChar ch)
    {
        const QVector<quint32> glyphs = font.glyphIndexesForString(QString(ch));
        return glyphs.isEmpty() ? 0 : glyphs[0];
    }

    static bool HasInk(const QRawFont& font, QChar ch)
    {
        return !font.pathForGlyph(GlyphOf(font, ch)).isEmpty();
    }

    static QRectF Box(const QRawFont& font, QChar ch)
    {
        const QRectF box = font.boundingRect(GlyphOf(font, ch));
        return QRectF(box.left() / 10, box.top() / 10, box.width() / 10, box.height() / 10);
    }

    QRawFont m_music;
    QRawFont m_flags;
};

// Every glyph the table can answer is drawn by the embedded font; only the empty glyph is blank. The
// technique letters are drawn in the text font, and the symbols by index have no caller.
TEST_F(KayFontGlyphsTest, EveryCodeOfTheTableHasAGlyph)
{
    const CScKayFontCode& t = *CScKayFontCode::GetInstance();
    QSet<ushort> codes;
    for (QChar ch : {t.GetBracketTop(),
                     t.GetBracketBottom(),
                     t.GetBracketLine(),
                     t.GetHorizontalLineA(),
                     t.GetHorizontalLineB(),
                     t.GetThinBarLine(),
                     t.GetRepeatDot(),
                     t.GetParenthesisOpen(),
                     t.GetParenthesisClose(),
                     t.GetAllaBreve(),
                     t.GetCommonTime(),
                     t.GetTimePlus(),
                     t.GetSharp(),
                     t.GetFlat(),
                     t.GetNatural(),
                     t.GetDoubleSharp(),
                     t.GetDoubleFlat(),
                     t.GetSharpInBrackets(),
                     t.GetFlatInBrackets(),
                     t.GetNaturalInBrackets(),
                     t.GetDoubleSharpInBrackets(),
                     t.GetDoubleFlatInBrackets(),
                     t.GetGClef(),
                     t.GetFClef(),
                     t.GetCClef(),
                     t.GetPercussionClef(),
                     t.GetDoubleGClef(),
                     t.GetGClefVariantA(),
                     t.GetGClefVariantB(),
                     t.GetClefOctaveDigit(),
                     t.GetVerticalBar(),
                     t.GetWholeNoteHead(),
                     t.GetBreveNoteHead(),
                     t.GetGraceSlashUp(),
                     t.GetGraceSlashDown(),
                     t.GetStemUp(),
                     t.GetStemDown(),
                     t.GetStemPieceUp(),
                     t.GetStemPieceDown(),
                     t.GetStemTipUp(),
                     t.GetStemTipDown(),
                     t.GetShortLedgerLine(),
                     t.GetLedgerLine(),
                     t.GetDot(),
                     t.GetDoubleDot(),
                     t.GetSlashHead(),
                     t.GetTupletColon(),
                     t.GetDynamicP(),
                     t.GetDynamicM(),
                     t.GetDynamicF(),
                     t.GetDynamicS(),
                     t.GetDynamicZ(),
                     t.GetDynamicR(),
                     t.GetWavyLine(true),
                     t.GetWavyLine(false),
                     t.GetTrillWave(true),
                     t.GetTrillWave(false)})
        codes.insert(ch.unicode());
    for (int n = -2; n <= 60; ++n) {
        for (QChar ch :
             {t.GetTimeDigit(n),      t.GetAccidental(n),    t.GetNoteHead(n),
              t.GetFilledNoteHead(n), t.GetOpenNoteHead(n),  t.GetFlagUp(n),
              t.GetFlagDown(n),       t.GetRest(n),          t.GetTupletDigit(n),
              t.GetNoteMark(n),       t.GetSingleMark(n),    t.GetTrillSign(n),
              t.GetOctaveLabel(n),    t.GetJumpSign(n),      t.GetMeasureRepeat(static_cast<short>(n)),
              t.GetTempoNote(n),      t.GetFretboardGrid(n), t.GetArc(n),
              t.GetFretLabel(n),      t.GetChordMark(n),     t.GetRepeatSign(n)})
            codes.insert(ch.unicode());
    }
    codes.remove(0); // GetAccidental's answer for no accidental

    for (ushort code : codes) {
        ASSERT_GE(code, 0xF020) << std::hex << code;
        if (code == 0xF020)
            EXPECT_FALSE(HasInk(m_music, QChar(code)));
        else
            EXPECT_TRUE(HasInk(m_music, QChar(code))) << std::hex << code;
    }
    // The flag font holds the flags of both directions at the same codes, and nothing else.
    for (int level = 0; level <= 4; ++level) {
        EXPECT_TRUE(HasInk(m_flags, t.GetFlagUp(level)));
        EXPECT_TRUE(HasInk(m_flags, t.GetFlagDown(level)));
        EXPECT_NE(m_flags.pathForGlyph(GlyphOf(m_flags, t.GetFlagUp(level))),
                  m_music.pathForGlyph(GlyphOf(m_music, t.GetFlagUp(level))));
    }
    EXPECT_FALSE(HasInk(m_flags, t.GetSharp()));
    EXPECT_FALSE(HasInk(m_flags, t.GetNoteHead(4)));
}

// The boxes that the measure-repeat signs are laid out with.
TEST_F(KayFontGlyphsTest, MeasureRepeatSignsHaveTheirBoxes)
{
    const struct
    {
        int nCode;
        QRectF box;
    } cases[] = {{0xF08F, QRectF(QPointF(0, -52), QPointF(86, 0))},
                 {0xF090, QRectF(QPointF(0, -52), QPointF(64, 0))}};
    for (const auto& c : cases) {
        const QRectF box = Box(m_music, QChar(c.nCode));
        EXPECT_NEAR(box.left(), c.box.left(), 1.0) << std::hex << c.nCode;
        EXPECT_NEAR(box.right(), c.box.right(), 1.0) << std::hex << c.nCode;
        EXPECT_NEAR(box.top(), c.box.top(), 1.0) << std::hex << c.nCode;
        EXPECT_NEAR(box.bottom(), c.box.bottom(), 1.0) << std::hex << c.nCode;
    }
}

// Stems are built from pieces that the chord places by their lengths (3.5 line spaces and half a line space;
// one line space is 25 hundredths of the font size), and the flags hang from where the stem of their note
// value ends; all of it starts at the stem's x, since a stretched screen stem keeps only ink right of its
// origin.
TEST_F(KayFontGlyphsTest, StemPiecesAndFlagsMeetAtTheStemEnd)
{
    const CScKayFontCode& t = *CScKayFontCode::GetInstance();
    const double kLongPiece = 87.5, kShortPiece = 12.5;
    EXPECT_NEAR(Box(m_music, t.GetStemUp()).top(), -kLongPiece, 0.6);
    EXPECT_NEAR(Box(m_music, t.GetStemPieceUp()).top(), -kLongPiece, 0.6);
    EXPECT_NEAR(Box(m_music, t.GetStemPieceUp()).bottom(), 0, 0.6);
    EXPECT_NEAR(Box(m_music, t.GetStemPieceDown()).top(), 0, 0.6);
    EXPECT_NEAR(Box(m_music, t.GetStemPieceDown()).bottom(), kLongPiece, 0.6);
    EXPECT_NEAR(Box(m_music, t.GetStemTipUp()).top(), -kShortPiece, 0.6);
    EXPECT_NEAR(Box(m_music, t.GetStemTipDown()).top(), -kShortPiece, 0.6);
    for (QChar stem : {t.GetStemUp(), t.GetStemDown(), t.GetStemPieceUp(), t.GetStemTipUp()})
        EXPECT_GE(Box(m_music, stem).left(), 0.0) << std::hex << stem.unicode();

    // Stem lengths of the eighth to the 128th, up and down (the down flags of the 32nd and shorter sit half a
    // line space further out).
    const double kUpEnds[5] = {87.5, 87.5, 100, 125, 137.5};
    const double kDownEnds[5] = {87.5, 87.5, 112.5, 137.5, 150};
    for (int level = 0; level <= 4; ++level) {
        for (const QRawFont* font : {&m_music, &m_flags}) {
            EXPECT_NEAR(Box(*font, t.GetFlagUp(level)).top(), -kUpEnds[level], 2.0) << level;
            EXPECT_NEAR(Box(*font, t.GetFlagDown(level)).bottom(), kDownEnds[level], 2.0) << level;
        }
    }
}

// Heads are as wide as the note layout reckons them (glyph widths in 1/1184 of the font size), plus a
// sixteenth of a line space that an up stem at the reckoned width overlaps.
TEST_F(KayFontGlyphsTest, HeadsTakeTheWidthsOfTheLayout)
{
    const CScKayFontCode& t = *CScKayFontCode::GetInstance();
    const struct
    {
        int nIndex;
        int nWidth;
    } cases[] = {{1, 685}, {2, 446}, {3, 358}, {4, 333}, {8, 324}, {12, 348}, {22, 264}};
    for (const auto& c : cases) {
        const double expected = c.nWidth * 100.0 / 1184 + 1.6;
        EXPECT_NEAR(Box(m_music, t.GetNoteHead(c.nIndex)).width(), expected, 0.6) << c.nIndex;
        EXPECT_NEAR(Box(m_music, t.GetNoteHead(c.nIndex)).left(), 0, 0.6) << c.nIndex;
    }
    // The black head is centred on the baseline, on the line or in the space of its note.
    const QRectF black = Box(m_music, t.GetNoteHead(4));
    EXPECT_NEAR(black.top() + black.bottom(), 0, 1.0);
}

} // namespace
