#include "app/images/ImagePainters.h"

#include "score/barattributes/CScKeySignMsg.h"
#include "score/fonts/CScKayFontCode.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace {

// The three looks of a tool-bar picture: white on the dark tool bars, the palettes' blue under the mouse and
// when checked, grey when disabled.
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 153, 204);
const QColor kGrey(110, 110, 110);
const QColor kRed(230, 40, 40);

// Tool-bar pictures are drawn for the 38-pixel buttons of the main tool bars.
constexpr int kToolSize = 38;
// Palette pictures fit the 28-pixel palette buttons (24 in the text palette), a pixel of margin kept.
constexpr int kPaletteBox = 27;
constexpr int kTextPaletteBox = 23;
// The music font's em is one staff height: at 32 pixels a staff space is 8 pixels.
constexpr double kPaletteEm = 32.0;

const CScKayFontCode& Glyphs()
{
    return *CScKayFontCode::GetInstance();
}

QFont MusicFont(double dEmPx)
{
    QFont font(QStringLiteral("NeumalisSc"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(dEmPx))));
    // The symbols sit in the private-use area: another font's glyph standing in for a missing one would be a
    // wrong picture, so no fallback.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont TextFont(const QString& family, double dPixels, bool bBold = false, bool bItalic = false)
{
    QFont font(family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(dPixels))));
    font.setBold(bBold);
    font.setItalic(bItalic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A picture made of filled shapes in pixels (y grows downward), cut to its ink when rendered. Glyphs are
// placed by their origin, the left end of the baseline, as the score places them.
class Figure
{
public:
    explicit Figure(double dEmPx = kPaletteEm) : m_dEm(dEmPx) {}

    double Space() const { return m_dEm / 4; }
    void SetColor(const QColor& color) { m_color = color; }

    // Returns the glyph's ink box; an empty box (and a failed render) when the font does not draw the glyph.
    QRectF Glyph(QChar glyph, double x, double y, double dScale = 1.0)
    {
        QPainterPath path;
        path.addText(QPointF(x, y), MusicFont(m_dEm * dScale), QString(glyph));
        if (path.isEmpty())
            m_bMissingGlyph = true;
        Fill(path);
        return path.boundingRect();
    }
    // The ink box the glyph would have at the origin, without drawing it.
    QRectF Measure(QChar glyph, double dScale = 1.0) const
    {
        QPainterPath path;
        path.addText(QPointF(0, 0), MusicFont(m_dEm * dScale), QString(glyph));
        return path.boundingRect();
    }
    QRectF Text(const QString& text, const QFont& font, double x, double y)
    {
        QPainterPath path;
        path.addText(QPointF(x, y), font, text);
        Fill(path);
        return path.boundingRect();
    }
    void Line(QPointF from, QPointF to, double dWidth)
    {
        QPainterPath path(from);
        path.lineTo(to);
        Stroke(path, dWidth, Qt::FlatCap);
    }
    void Box(const QRectF& rect)
    {
        QPainterPath path;
        path.addRect(rect);
        Fill(path);
    }
    void Disc(QPointF centre, double dRadius)
    {
        QPainterPath path;
        path.addEllipse(centre, dRadius, dRadius);
        Fill(path);
    }
    void Stroke(const QPainterPath& path, double dWidth, Qt::PenCapStyle cap = Qt::RoundCap)
    {
        QPainterPathStroker stroker;
        stroker.setWidth(dWidth);
        stroker.setCapStyle(cap);
        stroker.setJoinStyle(Qt::MiterJoin);
        Fill(stroker.createStroke(path));
    }
    void Fill(const QPainterPath& path) { m_pieces.push_back({path, m_color}); }
    // Five staff lines from x0 to x1, the bottom line at y.
    void Staff(double x0, double x1, double y, double dWidth = 1.0)
    {
        for (int i = 0; i < 5; ++i)
            Box(QRectF(x0, y - i * Space() - dWidth / 2, x1 - x0, dWidth));
    }

    // The figure cut to its ink, shrunk (never grown) to fit the box, in the given colour where the figure
    // did not choose one; null when a glyph was missing or nothing was drawn.
    QImage Render(int nMaxWidth, int nMaxHeight, const QColor& color = kWhite) const
    {
        QRectF ink = InkBox();
        if (m_bMissingGlyph || ink.isEmpty())
            return QImage();
        const double dScale = std::min({1.0, (nMaxWidth - 2) / ink.width(), (nMaxHeight - 2) / ink.height()});
        const QSize size(static_cast<int>(std::ceil(ink.width() * dScale)) + 2,
                         static_cast<int>(std::ceil(ink.height() * dScale)) + 2);
        return Draw(size, QPointF(1, 1), dScale, ink, color);
    }
    // The figure centred on a square canvas, shrunk to fit the box in its middle.
    QImage RenderCentred(int nCanvas, int nBox, const QColor& color) const
    {
        QRectF ink = InkBox();
        if (m_bMissingGlyph || ink.isEmpty())
            return QImage();
        const double dScale = std::min({1.0, nBox / ink.width(), nBox / ink.height()});
        const QPointF offset((nCanvas - ink.width() * dScale) / 2, (nCanvas - ink.height() * dScale) / 2);
        return Draw(QSize(nCanvas, nCanvas), offset, dScale, ink, color);
    }

private:
    struct Piece
    {
        QPainterPath path;
        QColor color;
    };

    QRectF InkBox() const
    {
        QRectF ink;
        for (const Piece& piece : m_pieces)
            ink = ink.united(piece.path.boundingRect());
        return ink;
    }
    QImage Draw(const QSize& size, const QPointF& offset, double dScale, const QRectF& ink,
                const QColor& color) const
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(offset);
        painter.scale(dScale, dScale);
        painter.translate(-ink.topLeft());
        painter.setPen(Qt::NoPen);
        for (const Piece& piece : m_pieces) {
            painter.setBrush(piece.color == kWhite ? color : piece.color);
            painter.drawPath(piece.path);
        }
        return image;
    }

    double m_dEm;
    QColor m_color = kWhite;
    bool m_bMissingGlyph = false;
    std::vector<Piece> m_pieces;
};

// ---------------------------------------------------------------------------------------------------------
// Palette pictures: white glyphs on a transparent ground, each as large as its ink.

using FigureMaker = std::function<void(Figure&)>;

PaintedImage Palette(const QString& name, FigureMaker make, int nBox = kPaletteBox)
{
    return {QStringLiteral("images/") + name, [make, nBox]() {
                Figure figure;
                make(figure);
                return figure.Render(nBox, nBox);
            }};
}

PaintedImage PaletteGlyph(const QString& name, QChar glyph)
{
    return Palette(name, [glyph](Figure& f) { f.Glyph(glyph, 0, 0); });
}

// A note head with a stem up, as in the tie, slur and triplet pictures; returns the stem's top.
QPointF HeadWithStem(Figure& f, double x, double y, double dStemSpaces = 3.0)
{
    const QRectF head = f.Glyph(Glyphs().GetNoteHead(4), x, y);
    const double dStem = 1.2;
    const QPointF top(head.right() - dStem / 2, head.center().y() - dStemSpaces * f.Space());
    f.Line(QPointF(top.x(), head.center().y()), top, dStem);
    return top;
}

// An arc from a to b bulging by dBulge (negative: upward), thicker in the middle like a tie.
void TieArc(Figure& f, QPointF a, QPointF b, double dBulge)
{
    const QPointF mid = (a + b) / 2;
    QPainterPath path(a);
    path.quadTo(mid + QPointF(0, dBulge * 2), b);
    path.quadTo(mid + QPointF(0, dBulge * 2 - (dBulge > 0 ? 2.4 : -2.4)), a);
    f.Fill(path);
    f.Stroke(path, 0.8);
}

// A small picture of the property pages' lists: white line art on a transparent ground of the given size.
QImage SmallPicture(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// Bar-line pictures: a short staff with its bar lines; kinds as the bar-line palette orders them.
void BarLinePicture(Figure& f, int nKind)
{
    const double dSpace = 5.0;
    const double y = 20.0;
    const double x0 = 0.0;
    const double x1 = 22.0;
    for (int i = 0; i < 5; ++i)
        f.Box(QRectF(x0, y - i * dSpace - 0.5, x1 - x0, 1.0));
    const double top = y - 4 * dSpace;
    auto thin = [&](double x) { f.Box(QRectF(x - 0.6, top, 1.2, 4 * dSpace)); };
    auto thick = [&](double x) { f.Box(QRectF(x - 1.6, top, 3.2, 4 * dSpace)); };
    auto dashed = [&](double x) {
        for (double d = top; d < y - 0.1; d += 3.0)
            f.Box(QRectF(x - 0.6, d, 1.2, std::min(1.8, y - d)));
    };
    auto dots = [&](double x) {
        f.Disc(QPointF(x, y - 1.5 * dSpace), 1.3);
        f.Disc(QPointF(x, y - 2.5 * dSpace), 1.3);
    };
    switch (nKind) {
    case 0: // normal: a bar line at each end
        thin(x0 + 0.6);
        thin(x1 - 0.6);
        break;
    case 1: // none: the staff alone
        break;
    case 2: // double
        thin(x1 - 4.0);
        thin(x1 - 0.6);
        break;
    case 3: // final: thin and thick
        thin(x1 - 5.0);
        thick(x1 - 1.6);
        break;
    case 4: // begin repeat: thick, thin, dots
        thick(x0 + 1.6);
        thin(x0 + 5.5);
        dots(x0 + 8.5);
        break;
    case 5: // end repeat: dots, thin, thick
        dots(x1 - 8.5);
        thin(x1 - 5.5);
        thick(x1 - 1.6);
        break;
    case 6:
        dashed(x1 - 0.6);
        break;
    case 7:
        dashed(x1 - 4.0);
        dashed(x1 - 0.6);
        break;
    case 8: // solid then dashed
        thin(x1 - 4.0);
        dashed(x1 - 0.6);
        break;
    case 9: // dashed then solid
        dashed(x1 - 4.0);
        thin(x1 - 0.6);
        break;
    }
}

void AddPalettePictures(std::vector<PaintedImage>& images)
{
    const CScKayFontCode& g = Glyphs();

    // Note values, double whole to 128th. The flagged values beyond the 16th are the font's tempo-mark notes,
    // which the glyph table does not name (code points of resources/fonts/glyph-map.tsv).
    images.push_back(PaletteGlyph(QStringLiteral("51300_0.PNG"), g.GetBreveNoteHead()));
    images.push_back(PaletteGlyph(QStringLiteral("51300_1.PNG"), g.GetWholeNoteHead()));
    for (int i = 2; i <= 5; ++i)
        images.push_back(PaletteGlyph(QStringLiteral("51300_%1.PNG").arg(i), g.GetTempoNote(i - 1)));
    const ushort kShortNotes[3] = {0xF094, 0xF095, 0xF096};
    for (int i = 6; i <= 8; ++i)
        images.push_back(PaletteGlyph(QStringLiteral("51300_%1.PNG").arg(i), QChar(kShortNotes[i - 6])));

    // Rests, double whole to 128th. The whole rest hangs from a line and the half rest sits on one; both are
    // the same block in the font, so the line tells them apart.
    images.push_back(PaletteGlyph(QStringLiteral("51301_0.PNG"), g.GetRest(0)));
    images.push_back(Palette(QStringLiteral("51301_1.PNG"), [](Figure& f) {
        const QRectF block = f.Glyph(Glyphs().GetRest(1), 0, 0);
        f.Box(QRectF(block.left() - 3, block.top() - 1, block.width() + 6, 1.2));
    }));
    images.push_back(Palette(QStringLiteral("51301_2.PNG"), [](Figure& f) {
        const QRectF block = f.Glyph(Glyphs().GetRest(2), 0, 0);
        f.Box(QRectF(block.left() - 3, block.bottom() - 0.2, block.width() + 6, 1.2));
    }));
    for (int i = 3; i <= 8; ++i)
        images.push_back(PaletteGlyph(QStringLiteral("51301_%1.PNG").arg(i), g.GetRest(i)));
    images.push_back(Palette(QStringLiteral("LongRest.PNG"), [](Figure& f) {
        f.Box(QRectF(0, 0, 1.4, 12));
        f.Box(QRectF(1.4, 3.5, 19, 5));
        f.Box(QRectF(20.4, 0, 1.4, 12));
    }));

    // Accidentals and note modifiers.
    images.push_back(PaletteGlyph(QStringLiteral("51302_0.PNG"), g.GetDoubleSharp()));
    images.push_back(PaletteGlyph(QStringLiteral("51302_1.PNG"), g.GetSharp()));
    images.push_back(PaletteGlyph(QStringLiteral("51302_2.PNG"), g.GetNatural()));
    images.push_back(PaletteGlyph(QStringLiteral("51302_3.PNG"), g.GetFlat()));
    images.push_back(Palette(QStringLiteral("51302_4.PNG"), [](Figure& f) {
        // The score draws a double flat as two flats side by side.
        const QRectF first = f.Glyph(Glyphs().GetDoubleFlat(), 0, 0);
        f.Glyph(Glyphs().GetDoubleFlat(), first.width() * 0.85, 0);
    }));
    images.push_back(Palette(QStringLiteral("51302_5.PNG"), [](Figure& f) {
        const QRectF open = f.Glyph(Glyphs().GetParenthesisOpen(), 0, 0);
        f.Glyph(Glyphs().GetParenthesisClose(), open.right() + f.Space() * 1.2, 0);
    }));
    images.push_back(PaletteGlyph(QStringLiteral("51302_6.PNG"), g.GetDot()));
    images.push_back(PaletteGlyph(QStringLiteral("51302_7.PNG"), g.GetDoubleDot()));
    images.push_back(Palette(QStringLiteral("51302_8.PNG"), [](Figure& f) {
        // Three beamed eighths under the digit 3.
        QPointF tops[3];
        for (int i = 0; i < 3; ++i)
            tops[i] = HeadWithStem(f, i * 1.6 * f.Space(), 0, 2.6);
        f.Box(QRectF(tops[0].x() - 0.6, tops[0].y(), tops[2].x() - tops[0].x() + 1.2, f.Space() * 0.45));
        const QChar three = Glyphs().GetTupletDigit(3);
        const QRectF digit = f.Measure(three, 1.8);
        const double dMiddle = (tops[0].x() + tops[2].x()) / 2;
        f.Glyph(three, dMiddle - digit.center().x(), tops[0].y() - f.Space() * 0.5 - digit.bottom(), 1.8);
    }));
    images.push_back(Palette(QStringLiteral("51302_9.PNG"), [](Figure& f) {
        // A grace note: a small eighth with a slash through its stem and flag.
        const QRectF note = f.Glyph(Glyphs().GetTempoNote(3), 0, 0, 0.8);
        f.Line(QPointF(note.left() + note.width() * 0.2, note.top() + note.height() * 0.62),
               QPointF(note.right() + 1, note.top() + note.height() * 0.18), 1.1);
    }));
    images.push_back(Palette(QStringLiteral("51302_14.PNG"), [](Figure& f) {
        // Square brackets around an accidental's place.
        const double h = 14;
        const double w = 3.5;
        const double t = 1.3;
        for (double x : {0.0, 12.0}) {
            const bool bLeft = x == 0.0;
            f.Box(QRectF(bLeft ? x : x + w - t, 0, t, h));
            f.Box(QRectF(x, 0, w, t));
            f.Box(QRectF(x, h - t, w, t));
        }
    }));

    // Tie and slur: two notes joined.
    images.push_back(Palette(QStringLiteral("51313_12.PNG"), [](Figure& f) {
        HeadWithStem(f, 0, 0);
        HeadWithStem(f, 3 * f.Space(), 0);
        const double y = f.Space() * 0.9;
        TieArc(f, QPointF(f.Space() * 0.6, y), QPointF(3.6 * f.Space(), y), f.Space() * 0.35);
    }));
    images.push_back(Palette(QStringLiteral("51313_13.PNG"), [](Figure& f) {
        const QPointF a = HeadWithStem(f, 0, 0);
        const QPointF b = HeadWithStem(f, 3 * f.Space(), f.Space());
        TieArc(f, a + QPointF(0.2, -f.Space() * 0.6), b + QPointF(0.2, -f.Space() * 0.6), -f.Space() * 0.45);
    }));

    // Note marks: the picture of mark n is the score's glyph of mark n (the palette's image index).
    for (int i = 0; i <= 53; ++i) {
        const QString name = QStringLiteral("51303_%1.PNG").arg(i);
        if (i == 36 || i == 37) {
            // Trill lines: tr followed by a thin or thick wave.
            const bool bThick = i == 37;
            images.push_back(Palette(name, [bThick](Figure& f) {
                const QRectF tr = f.Glyph(Glyphs().GetTrillSign(0), 0, 0);
                const QChar wave = Glyphs().GetTrillWave(bThick);
                double x = tr.right() + 1;
                for (int k = 0; k < 3; ++k) {
                    const QRectF piece = f.Glyph(wave, x, tr.center().y());
                    x += std::max(2.0, piece.width() * 0.92);
                }
            }));
        } else if (i == 47) {
            images.push_back(Palette(name, [](Figure& f) {
                for (int k = 0; k < 4; ++k)
                    f.Glyph(Glyphs().GetDot(), k * f.Space() * 0.9, 0);
            }));
        } else {
            images.push_back(PaletteGlyph(name, g.GetNoteMark(i)));
        }
    }
    // The palette's mark 57 shows the small open wedge of the score's mark 56.
    images.push_back(PaletteGlyph(QStringLiteral("51303_54.PNG"), g.GetNoteMark(56)));

    // Marks beside notes.
    for (int i = 0; i <= 7; ++i)
        images.push_back(PaletteGlyph(QStringLiteral("51305_%1.PNG").arg(i), g.GetSingleMark(i)));
    images.push_back(Palette(QStringLiteral("arpeggio.png"), [](Figure& f) {
        // A chord on a staff with the arpeggio's wavy line before it.
        const double y = 24;
        f.Staff(0, 22, y, 0.8);
        for (int k = 0; k < 3; ++k)
            f.Glyph(Glyphs().GetNoteHead(4), 11, y - f.Space() * (0.5 + k), 0.95);
        QPainterPath wave(QPointF(6, y - f.Space() * 0.2));
        bool bLeft = true;
        for (double d = y - f.Space() * 0.2; d > y - f.Space() * 3.6; d -= 3.0) {
            wave.lineTo(bLeft ? 4.2 : 7.2, d - 1.5);
            bLeft = !bLeft;
        }
        f.Stroke(wave, 1.2);
    }));

    // Dynamics, in the palette's order, set in the font's dynamic letters.
    const char* const kDynamics[17] = {"ppp",  "pp", "p",  "mp", "mf",  "f",  "ff",  "fff", "sfz",
                                       "sffz", "fp", "fz", "sf", "sfp", "sp", "sff", "ffz"};
    QString dynamics[17];
    for (int i = 0; i < 17; ++i) {
        for (const char* pLetter = kDynamics[i]; *pLetter; ++pLetter) {
            switch (*pLetter) {
            case 'p':
                dynamics[i] += g.GetDynamicP();
                break;
            case 'm':
                dynamics[i] += g.GetDynamicM();
                break;
            case 'f':
                dynamics[i] += g.GetDynamicF();
                break;
            case 's':
                dynamics[i] += g.GetDynamicS();
                break;
            case 'z':
                dynamics[i] += g.GetDynamicZ();
                break;
            }
        }
    }
    for (int i = 0; i < 17; ++i) {
        const QString letters = dynamics[i];
        images.push_back(Palette(QStringLiteral("51306_%1.PNG").arg(i), [letters](Figure& f) {
            QPainterPath path;
            path.addText(QPointF(0, 0), MusicFont(kPaletteEm), letters);
            f.Fill(path);
        }));
    }
    // Hairpins.
    images.push_back(Palette(QStringLiteral("51310_9.PNG"), [](Figure& f) {
        f.Line(QPointF(22, 0), QPointF(0, 5), 1.3);
        f.Line(QPointF(0, 5), QPointF(22, 10), 1.3);
    }));
    images.push_back(Palette(QStringLiteral("51310_10.PNG"), [](Figure& f) {
        f.Line(QPointF(0, 0), QPointF(22, 5), 1.3);
        f.Line(QPointF(22, 5), QPointF(0, 10), 1.3);
    }));

    // Clefs, with the octave digit where the clef has one; the C clefs on a staff, on their line.
    images.push_back(PaletteGlyph(QStringLiteral("51487_0.PNG"), g.GetGClef()));
    for (int nAbove = 1; nAbove >= 0; --nAbove) {
        images.push_back(Palette(QStringLiteral("51487_%1.PNG").arg(nAbove ? 2 : 3), [nAbove](Figure& f) {
            const QRectF clef = f.Glyph(Glyphs().GetGClef(), 0, 0);
            const double x = clef.center().x() - f.Space() * 0.5;
            f.Glyph(Glyphs().GetClefOctaveDigit(), x,
                    nAbove ? clef.top() - 1 : clef.bottom() + f.Space() * 1.3, 0.75);
        }));
    }
    images.push_back(PaletteGlyph(QStringLiteral("51487_6.PNG"), g.GetFClef()));
    images.push_back(Palette(QStringLiteral("51487_7.PNG"), [](Figure& f) {
        const QRectF clef = f.Glyph(Glyphs().GetFClef(), 0, 0);
        f.Glyph(Glyphs().GetClefOctaveDigit(), clef.center().x() - f.Space() * 0.6,
                clef.bottom() + f.Space() * 1.3, 0.75);
    }));
    for (int nLine = 1; nLine <= 4; ++nLine) {
        images.push_back(Palette(QStringLiteral("51487_%1.PNG").arg(7 + nLine), [nLine](Figure& f) {
            // The clef's own origin puts its centre on the middle line; it moves by a space per line.
            const double y = 0;
            const QRectF clef = f.Glyph(Glyphs().GetCClef(), 0, y - (nLine - 3) * f.Space());
            f.Staff(clef.left() - 4, clef.right() + 4, y, 0.9);
        }));
    }
    images.push_back(PaletteGlyph(QStringLiteral("51487_12.PNG"), g.GetPercussionClef()));

    // Octave lines and the text tools.
    images.push_back(PaletteGlyph(QStringLiteral("51490_23.PNG"), g.GetOctaveLabel(0)));
    images.push_back(PaletteGlyph(QStringLiteral("51490_24.PNG"), g.GetOctaveLabel(1)));
    images.push_back(PaletteGlyph(QStringLiteral("51490_25.PNG"), g.GetOctaveLabel(4)));
    const QString serif = QStringLiteral("Liberation Serif");
    const QString sans = QStringLiteral("DejaVu Sans");
    images.push_back(Palette(
        QStringLiteral("51490_13.PNG"),
        [serif](Figure& f) { f.Text(QStringLiteral("T"), TextFont(serif, 24, true), 0, 0); },
        kTextPaletteBox));
    images.push_back(Palette(
        QStringLiteral("Text_subtitle.PNG"),
        [serif](Figure& f) { f.Text(QStringLiteral("T"), TextFont(serif, 17, true), 0, 0); },
        kTextPaletteBox));
    images.push_back(Palette(
        QStringLiteral("Text_common.PNG"),
        [serif](Figure& f) { f.Text(QStringLiteral("T"), TextFont(serif, 12, true), 0, 0); },
        kTextPaletteBox));
    images.push_back(Palette(
        QStringLiteral("51490_10.PNG"),
        [sans](Figure& f) { f.Text(QStringLiteral("Cm"), TextFont(sans, 14, true), 0, 0); },
        kTextPaletteBox));
    images.push_back(Palette(
        QStringLiteral("rehearsal_mark.png"),
        [sans](Figure& f) {
            const QRectF letter = f.Text(QStringLiteral("A"), TextFont(sans, 13, true), 0, 0);
            QPainterPath box;
            box.addRect(letter.adjusted(-3.5, -3.5, 3.5, 3.5));
            f.Stroke(box, 1.2);
        },
        kTextPaletteBox));
    images.push_back(Palette(
        QStringLiteral("sim.png"),
        [serif](Figure& f) { f.Text(QStringLiteral("sim."), TextFont(serif, 14, false, true), 0, 0); },
        kTextPaletteBox));

    // Bar lines.
    for (int i = 0; i <= 9; ++i)
        images.push_back(
            Palette(QStringLiteral("51488_%1.PNG").arg(i), [i](Figure& f) { BarLinePicture(f, i); }));
    images.push_back(Palette(QStringLiteral("split_measure.PNG"), [](Figure& f) {
        BarLinePicture(f, 1);
        f.SetColor(kRed);
        f.Box(QRectF(10.2, -2, 1.6, 24));
    }));
    // Measure repeats, coda and volta bracket.
    images.push_back(PaletteGlyph(QStringLiteral("51308_0.PNG"), g.GetMeasureRepeat(0)));
    images.push_back(PaletteGlyph(QStringLiteral("51308_1.PNG"), g.GetMeasureRepeat(1)));
    images.push_back(Palette(QStringLiteral("51308_2.PNG"), [serif](Figure& f) {
        const QRectF coda = f.Glyph(Glyphs().GetJumpSign(0), 0, 0, 0.75);
        f.Text(QStringLiteral("D.C."), TextFont(serif, 9, true, true), coda.left() - 1, coda.bottom() + 9);
    }));
    images.push_back(Palette(QStringLiteral("51308_3.PNG"), [serif](Figure& f) {
        QPainterPath bracket(QPointF(0.6, 9));
        bracket.lineTo(0.6, 0.6);
        bracket.lineTo(22, 0.6);
        f.Stroke(bracket, 1.2, Qt::FlatCap);
        f.Line(QPointF(11, 0.6), QPointF(11, 9), 1.2);
        f.Text(QStringLiteral("1."), TextFont(serif, 9, true), 2.5, 10);
        f.Text(QStringLiteral("2."), TextFont(serif, 9, true), 13.5, 10);
    }));
}

// ---------------------------------------------------------------------------------------------------------
// Tool-bar pictures: line art on a 38-pixel square.

using LineArt = std::function<void(QPainter&, const QColor&)>;

QImage DrawLineArt(const LineArt& draw, const QColor& color)
{
    QImage image(kToolSize, kToolSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter, color);
    return image;
}

struct Look
{
    const char* suffix;
    QColor color;
};

// The base picture and its variants: "" white, "_select"/"_active" blue, "_disable"/"_inactive" grey.
void AddLineArt(std::vector<PaintedImage>& images, const QString& base, const QString& extension,
                std::initializer_list<Look> looks, LineArt draw)
{
    for (const Look& look : looks) {
        const QColor color = look.color;
        images.push_back({QStringLiteral("images/") + base + QLatin1String(look.suffix) + extension,
                          [draw, color]() { return DrawLineArt(draw, color); }});
    }
}

// The same line art at the menus' 16-pixel icon size, for actions that stand in a menu as well as on a tool
// bar: their icon carries both, and each place takes the picture of its own size. The lines keep about a
// pixel and a quarter.
constexpr int kMenuSize = 16;

void AddMenuArt(std::vector<PaintedImage>& images, const QString& base, std::initializer_list<Look> looks,
                LineArt draw)
{
    for (const Look& look : looks) {
        const QColor color = look.color;
        images.push_back({QStringLiteral("images/") + base + QLatin1String(look.suffix) + QStringLiteral(".png"),
                          [draw, color]() {
                              QImage image(kMenuSize, kMenuSize, QImage::Format_ARGB32_Premultiplied);
                              image.fill(Qt::transparent);
                              QPainter painter(&image);
                              painter.setRenderHint(QPainter::Antialiasing);
                              const double scale = double(kMenuSize) / kToolSize;
                              painter.scale(scale, scale);
                              painter.setPen(QPen(color, 1.25 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                              painter.setBrush(Qt::NoBrush);
                              draw(painter, color);
                              return image;
                          }});
    }
}

// A tool-bar picture that is a music symbol: the figure centred in the 38-pixel square.
void AddSymbolArt(std::vector<PaintedImage>& images, const QString& base, std::initializer_list<Look> looks,
                  FigureMaker make)
{
    for (const Look& look : looks) {
        const QColor color = look.color;
        images.push_back(
            {QStringLiteral("images/") + base + QLatin1String(look.suffix) + QStringLiteral(".png"),
             [make, color]() {
                 Figure figure(44);
                 make(figure);
                 return figure.RenderCentred(kToolSize, 26, color);
             }});
    }
}

const Look kNormal{"", kWhite};
const Look kSelect{"_select", kBlue};
const Look kDisable{"_disable", kGrey};
const Look kActive{"_active", kBlue};
// Menu pictures: white for menus drawn dark, near-black for menus drawn light.
const Look kMenuDark{"", kWhite};
const Look kMenuLight{"_light", QColor(40, 40, 40)};

void Magnifier(QPainter& p, bool bPlus)
{
    p.drawEllipse(QPointF(16, 16), 8.5, 8.5);
    QPen pen = p.pen();
    pen.setWidthF(3.0);
    p.setPen(pen);
    p.drawLine(QPointF(22.5, 22.5), QPointF(30, 30));
    pen.setWidthF(2.0);
    p.setPen(pen);
    p.drawLine(QPointF(12, 16), QPointF(20, 16));
    if (bPlus)
        p.drawLine(QPointF(16, 12), QPointF(16, 20));
}

void Page(QPainter& p, const QRectF& r)
{
    const double fold = 6;
    QPainterPath page(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.drawPath(page);
    p.drawPolyline(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                              QPointF(r.right(), r.top() + fold)}));
}

void NewDocument(QPainter& p)
{
    Page(p, QRectF(10, 6, 18, 26));
    p.drawLine(QPointF(19, 15), QPointF(19, 25));
    p.drawLine(QPointF(14, 20), QPointF(24, 20));
}

void OpenDocument(QPainter& p)
{
    QPainterPath folder(QPointF(6, 28));
    folder.lineTo(6, 10);
    folder.lineTo(14, 10);
    folder.lineTo(17, 13);
    folder.lineTo(28, 13);
    folder.lineTo(28, 17);
    p.drawPath(folder);
    p.drawPolygon(QPolygonF({QPointF(6, 28), QPointF(11, 17), QPointF(33, 17), QPointF(28, 28)}));
}

// A picture (a mountain under the sun) with a plus.
void AddPicture(QPainter& p)
{
    p.drawRect(QRectF(6, 9, 20, 17));
    p.drawPolyline(
        QPolygonF({QPointF(7, 24), QPointF(13, 17), QPointF(17, 21), QPointF(20, 18), QPointF(25, 24)}));
    p.drawEllipse(QPointF(20, 13.5), 1.8, 1.8);
    p.drawLine(QPointF(29, 21), QPointF(29, 31));
    p.drawLine(QPointF(24, 26), QPointF(34, 26));
}

void CurvedArrow(QPainter& p, bool bLeft)
{
    // An arc over the top ending in an arrow head: undo points left, redo right.
    QPainterPath arc;
    if (bLeft) {
        arc.moveTo(28, 27);
        arc.cubicTo(30, 12, 14, 8, 9, 17);
    } else {
        arc.moveTo(10, 27);
        arc.cubicTo(8, 12, 24, 8, 29, 17);
    }
    p.drawPath(arc);
    const QPointF tip = bLeft ? QPointF(9, 17) : QPointF(29, 17);
    const double dir = bLeft ? 1 : -1;
    p.drawPolyline(QPolygonF({tip + QPointF(dir * 7, -1), tip, tip + QPointF(dir * 2, -7)}));
}

void Scanner(QPainter& p)
{
    p.drawRoundedRect(QRectF(6, 16, 26, 12), 2, 2);
    p.drawLine(QPointF(6, 21), QPointF(32, 21));
    p.drawLine(QPointF(8, 12), QPointF(30, 12));
    p.drawLine(QPointF(24, 25), QPointF(28, 25));
}

void Arrow(QPainter& p, bool bUp)
{
    const double dir = bUp ? -1 : 1;
    const QPointF tip(19, 19 + dir * 10);
    p.drawLine(QPointF(19, 19 - dir * 10), tip);
    p.drawPolyline(QPolygonF({tip + QPointF(-7, -dir * 7), tip, tip + QPointF(7, -dir * 7)}));
}

void AddToolBarPictures(std::vector<PaintedImage>& images)
{
    const CScKayFontCode& g = Glyphs();

    AddLineArt(images, QStringLiteral("white_zoom_in"), QStringLiteral(".png"), {kNormal, kSelect, kDisable},
               [](QPainter& p, const QColor&) { Magnifier(p, true); });
    AddLineArt(images, QStringLiteral("white_zoom_out"), QStringLiteral(".png"), {kNormal, kSelect, kDisable},
               [](QPainter& p, const QColor&) { Magnifier(p, false); });
    // The two arrangements of the source image and the score: side by side, and one above the other.
    AddLineArt(images, QStringLiteral("white_horizontal"), QStringLiteral(".png"),
               {kNormal, kSelect, kDisable}, [](QPainter& p, const QColor&) {
                   p.drawRect(QRectF(7, 9, 24, 20));
                   p.drawLine(QPointF(19, 9), QPointF(19, 29));
               });
    AddLineArt(images, QStringLiteral("white_vertical"), QStringLiteral(".png"), {kNormal, kSelect, kDisable},
               [](QPainter& p, const QColor&) {
                   p.drawRect(QRectF(7, 9, 24, 20));
                   p.drawLine(QPointF(7, 19), QPointF(31, 19));
               });
    // The mixer: three faders.
    AddLineArt(images, QStringLiteral("mixer"), QStringLiteral(".png"),
               {kNormal, kActive, Look{"_inactive", kGrey}}, [](QPainter& p, const QColor& color) {
                   const double knobs[3] = {14, 24, 18};
                   for (int i = 0; i < 3; ++i) {
                       const double x = 11 + i * 8;
                       p.drawLine(QPointF(x, 8), QPointF(x, 30));
                       p.fillRect(QRectF(x - 3.5, knobs[i] - 2, 7, 4), color);
                   }
               });
    // The transport.
    AddLineArt(images, QStringLiteral("white_play"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor& color) {
                   p.setBrush(color);
                   p.drawPolygon(QPolygonF({QPointF(13, 9), QPointF(29, 19), QPointF(13, 29)}));
               });
    AddLineArt(images, QStringLiteral("white_stop"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor& color) {
                   p.setBrush(color);
                   p.drawRect(QRectF(11, 11, 16, 16));
               });
    AddLineArt(images, QStringLiteral("white_rewind"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor& color) {
                   p.setBrush(color);
                   p.drawLine(QPointF(9, 11), QPointF(9, 27));
                   p.drawPolygon(QPolygonF({QPointF(20, 11), QPointF(11, 19), QPointF(20, 27)}));
                   p.drawPolygon(QPolygonF({QPointF(29, 11), QPointF(20, 19), QPointF(29, 27)}));
               });
    AddLineArt(images, QStringLiteral("white_record"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor& color) {
                   p.setBrush(color);
                   p.drawEllipse(QPointF(19, 19), 8, 8);
               });
    // The editing tools: the pointer, the hand and the eraser.
    AddLineArt(images, QStringLiteral("white_cursor"), QStringLiteral(".png"), {kNormal, kSelect},
               [](QPainter& p, const QColor&) {
                   p.drawPolygon(QPolygonF({QPointF(12, 7), QPointF(12, 28), QPointF(17, 23), QPointF(21, 31),
                                            QPointF(24, 29.5), QPointF(20.5, 22), QPointF(27, 22)}));
               });
    AddLineArt(images, QStringLiteral("select_hand"), QStringLiteral(".png"), {kNormal, kActive},
               [](QPainter& p, const QColor&) {
                   QPainterPath hand;
                   hand.moveTo(13, 30);
                   hand.lineTo(9, 21);
                   hand.quadTo(8, 18, 11, 18.5);
                   hand.lineTo(13, 21);
                   hand.lineTo(13, 10);
                   hand.quadTo(14.5, 7.5, 16, 10);
                   hand.lineTo(16, 18);
                   hand.lineTo(16, 8);
                   hand.quadTo(17.5, 5.5, 19, 8);
                   hand.lineTo(19, 18);
                   hand.lineTo(19, 9);
                   hand.quadTo(20.5, 6.5, 22, 9);
                   hand.lineTo(22, 18.5);
                   hand.lineTo(22, 12);
                   hand.quadTo(23.5, 9.5, 25, 12);
                   hand.lineTo(25, 24);
                   hand.quadTo(25, 28, 22, 30);
                   hand.closeSubpath();
                   p.drawPath(hand);
               });
    AddLineArt(images, QStringLiteral("white_eraser"), QStringLiteral(".png"), {kNormal, kSelect},
               [](QPainter& p, const QColor& color) {
                   p.save();
                   p.translate(19, 19);
                   p.rotate(-40);
                   p.drawRect(QRectF(-11, -6, 22, 12));
                   p.fillRect(QRectF(-11, -6, 8, 12), color);
                   p.restore();
                   p.drawLine(QPointF(9, 31), QPointF(29, 31));
               });
    // The palette switches show a symbol of their palette.
    AddSymbolArt(images, QStringLiteral("white_tone"), {kNormal, kSelect},
                 [&g](Figure& f) { f.Glyph(g.GetTempoNote(3), 0, 0); });
    AddLineArt(images, QStringLiteral("white_decrescendo"), QStringLiteral(".png"), {kNormal, kSelect},
               [](QPainter& p, const QColor&) {
                   p.drawLine(QPointF(7, 12), QPointF(31, 19));
                   p.drawLine(QPointF(31, 19), QPointF(7, 26));
               });
    AddLineArt(images, QStringLiteral("white_text"), QStringLiteral(".png"), {kNormal, kSelect},
               [](QPainter& p, const QColor& color) {
                   QPainterPath letter;
                   letter.addText(QPointF(10, 30), TextFont(QStringLiteral("Liberation Serif"), 26, true),
                                  QStringLiteral("T"));
                   p.fillPath(letter, color);
               });
    AddSymbolArt(images, QStringLiteral("white_clef"), {kNormal, kSelect},
                 [&g](Figure& f) { f.Glyph(g.GetGClef(), 0, 0); });
    AddSymbolArt(images, QStringLiteral("white_forte"), {kNormal, kSelect},
                 [&g](Figure& f) { f.Glyph(g.GetDynamicF(), 0, 0); });
    AddSymbolArt(images, QStringLiteral("white_repeat"), {kNormal, kSelect},
                 [](Figure& f) { BarLinePicture(f, 5); });

    // The file list's entry header: the page list shown (pointing down) or folded away (pointing right).
    AddLineArt(images, QStringLiteral("btn25"), QStringLiteral(".png"), {Look{"_normal", kWhite}},
               [](QPainter& p, const QColor& color) {
                   p.setBrush(color);
                   p.drawPolygon(QPolygonF({QPointF(9, 13), QPointF(29, 13), QPointF(19, 26)}));
               });
    AddLineArt(images, QStringLiteral("btn24"), QStringLiteral(".png"), {Look{"_normal", kWhite}},
               [](QPainter& p, const QColor& color) {
                   p.setBrush(color);
                   p.drawPolygon(QPolygonF({QPointF(13, 9), QPointF(26, 19), QPointF(13, 29)}));
               });
    // Closing the project, beside the tempo tool bar.
    AddLineArt(images, QStringLiteral("cross"), QStringLiteral(".png"), {kNormal},
               [](QPainter& p, const QColor&) {
                   p.drawLine(QPointF(11, 11), QPointF(27, 27));
                   p.drawLine(QPointF(27, 11), QPointF(11, 27));
               });
    // The button of a tool bar too narrow for its actions.
    AddLineArt(images, QStringLiteral("toolbar-ext"), QStringLiteral(".png"), {kNormal},
               [](QPainter& p, const QColor&) {
                   for (double x : {10.0, 19.0}) {
                       p.drawLine(QPointF(x, 12), QPointF(x + 7, 19));
                       p.drawLine(QPointF(x + 7, 19), QPointF(x, 26));
                   }
               });
    // File commands: a new project, opening one, importing pictures, a scanner, the phone app.
    AddLineArt(images, QStringLiteral("btn26"), QStringLiteral(".png"),
               {Look{"_normal", kWhite}, Look{"_active", kBlue}},
               [](QPainter& p, const QColor&) { NewDocument(p); });
    AddLineArt(images, QStringLiteral("white_add_file"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor&) { AddPicture(p); });
    // The same three in the File menu, for menus drawn dark and light (the window picks by its look).
    AddMenuArt(images, QStringLiteral("menu_ctvo_new_doc"), {kMenuDark, kMenuLight, kDisable},
               [](QPainter& p, const QColor&) { NewDocument(p); });
    AddMenuArt(images, QStringLiteral("menu_ctvo_open_doc"), {kMenuDark, kMenuLight, kDisable},
               [](QPainter& p, const QColor&) { OpenDocument(p); });
    AddMenuArt(images, QStringLiteral("menu_add_file"), {kMenuDark, kMenuLight, kDisable},
               [](QPainter& p, const QColor&) { AddPicture(p); });
    images.push_back({QStringLiteral("images/btn27_normal_large.png"),
                      []() { return DrawLineArt([](QPainter& p, const QColor&) { Scanner(p); }, kWhite); }});
    images.push_back({QStringLiteral("images/btn27_active_large.png"),
                      []() { return DrawLineArt([](QPainter& p, const QColor&) { Scanner(p); }, kBlue); }});
    AddLineArt(images, QStringLiteral("big_ctvo_app"), QStringLiteral(".png"), {kNormal, kActive},
               [](QPainter& p, const QColor&) {
                   p.drawRoundedRect(QRectF(12, 5, 14, 28), 2.5, 2.5);
                   p.drawLine(QPointF(17, 29), QPointF(21, 29));
                   p.drawRect(QRectF(15, 10, 8, 8));
               });
    // The tie and slur page's line shapes, 40 x 17: solid, dashed, dashed on the left half only and dashed on
    // the right half only (0 solid, 1 dashed, 2 left, 3 right).
    const char* const tieLineNames[] = {"tie_line_no_dots", "tie_line_dots", "tie_line_left_dots",
                                        "tie_line_right_dots"};
    for (int shape = 0; shape < 4; ++shape) {
        images.push_back({QStringLiteral("images/") + QLatin1String(tieLineNames[shape]) + QStringLiteral(".png"),
                          [shape]() {
                              QImage image(40, 17, QImage::Format_ARGB32_Premultiplied);
                              image.fill(Qt::transparent);
                              QPainter p(&image);
                              p.setRenderHint(QPainter::Antialiasing);
                              QPen solid(Qt::black, 1.5);
                              QPen dashed = solid;
                              dashed.setDashPattern({2.0, 1.5});
                              const bool leftDashed = shape == 1 || shape == 2;
                              const bool rightDashed = shape == 1 || shape == 3;
                              p.setPen(leftDashed ? dashed : solid);
                              p.drawLine(QPointF(2, 8.5), QPointF(20, 8.5));
                              p.setPen(rightDashed ? dashed : solid);
                              p.drawLine(QPointF(20, 8.5), QPointF(38, 8.5));
                              return image;
                          }});
    }
    // The line style page's two lines, 40 x 17 as the tie and slur shapes: solid and dashed.
    for (const bool bDashed : {false, true}) {
        images.push_back({QStringLiteral("images/") +
                              (bDashed ? QStringLiteral("playing_line_dots.png") : QStringLiteral("playing_line.png")),
                          [bDashed]() { return SmallPicture(QSize(40, 17), [bDashed](QPainter& p) {
                                            QPen pen(kWhite, 1.5);
                                            if (bDashed)
                                                pen.setDashPattern({2.0, 1.5});
                                            p.setPen(pen);
                                            p.drawLine(QPointF(2, 8.5), QPointF(38, 8.5));
                                        }); }});
    }
    // The property window's alignment buttons: four lines of text of two lengths, flush left, centred or
    // flush right (0 left, 1 centre, 2 right).
    const char* const alignNames[] = {"align_left", "align_center", "align_right"};
    for (int side = 0; side < 3; ++side) {
        AddLineArt(images, QLatin1String(alignNames[side]), QStringLiteral(".png"), {kNormal},
                   [side](QPainter& p, const QColor&) {
                       for (int line = 0; line < 4; ++line) {
                           const double length = line % 2 == 0 ? 26.0 : 16.0;
                           const double left = side == 0 ? 6.0 : side == 1 ? 19.0 - length / 2 : 32.0 - length;
                           const double y = 9.0 + line * 7.0;
                           p.drawLine(QPointF(left, y), QPointF(left + length, y));
                       }
                   });
    }
    AddLineArt(images, QStringLiteral("white_undo"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor&) { CurvedArrow(p, true); });
    AddLineArt(images, QStringLiteral("white_redo"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor&) { CurvedArrow(p, false); });
    AddLineArt(images, QStringLiteral("btn_papersize"), QStringLiteral(".PNG"), {kNormal, kActive},
               [](QPainter& p, const QColor&) {
                   Page(p, QRectF(9, 6, 20, 26));
                   p.drawLine(QPointF(13, 25), QPointF(25, 13));
                   p.drawPolyline(QPolygonF({QPointF(20, 13), QPointF(25, 13), QPointF(25, 18)}));
                   p.drawPolyline(QPolygonF({QPointF(13, 20), QPointF(13, 25), QPointF(18, 25)}));
               });
    AddLineArt(images, QStringLiteral("white_scan"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor&) {
                   Page(p, QRectF(10, 6, 18, 26));
                   QPen pen = p.pen();
                   pen.setWidthF(2.5);
                   p.setPen(pen);
                   p.drawLine(QPointF(5, 19), QPointF(33, 19));
               });
    AddLineArt(images, QStringLiteral("white_help"), QStringLiteral(".png"), {kNormal, kSelect},
               [](QPainter& p, const QColor& color) {
                   p.drawEllipse(QPointF(19, 19), 12, 12);
                   QPainterPath mark;
                   mark.addText(QPointF(14.5, 25.5), TextFont(QStringLiteral("DejaVu Sans"), 17, true),
                                QStringLiteral("?"));
                   p.fillPath(mark, color);
               });
    // The move buttons of the panes.
    images.push_back({QStringLiteral("images/white_line_up.png"), []() {
                          return DrawLineArt([](QPainter& p, const QColor&) { Arrow(p, true); }, kWhite);
                      }});
    images.push_back({QStringLiteral("images/btn10_active.png"), []() {
                          return DrawLineArt([](QPainter& p, const QColor&) { Arrow(p, true); }, kBlue);
                      }});
    images.push_back({QStringLiteral("images/white_line_down.png"), []() {
                          return DrawLineArt([](QPainter& p, const QColor&) { Arrow(p, false); }, kWhite);
                      }});
    images.push_back({QStringLiteral("images/btn11_active.png"), []() {
                          return DrawLineArt([](QPainter& p, const QColor&) { Arrow(p, false); }, kBlue);
                      }});
    // The two exports the main window puts into the first tool bar: MusicXML, and the notation program.
    AddLineArt(images, QStringLiteral("go_to_editor"), QStringLiteral(".png"), {kNormal, kDisable, kSelect},
               [](QPainter& p, const QColor& color) {
                   Page(p, QRectF(7, 6, 18, 26));
                   QPainterPath letters;
                   letters.addText(QPointF(9, 22.5), TextFont(QStringLiteral("DejaVu Sans"), 6.5, true),
                                   QStringLiteral("XML"));
                   p.fillPath(letters, color);
                   p.drawLine(QPointF(23, 27), QPointF(33, 27));
                   p.drawPolyline(QPolygonF({QPointF(29, 23), QPointF(33, 27), QPointF(29, 31)}));
               });
    AddLineArt(images, QStringLiteral("Icon_Export-as-MusicXML"), QStringLiteral(".png"), {kNormal, kActive},
               [&g](QPainter& p, const QColor& color) {
                   Page(p, QRectF(7, 6, 18, 26));
                   QPainterPath note;
                   note.addText(QPointF(11.5, 27), MusicFont(24), QString(g.GetTempoNote(2)));
                   p.fillPath(note, color);
                   p.drawLine(QPointF(23, 27), QPointF(33, 27));
                   p.drawPolyline(QPolygonF({QPointF(29, 23), QPointF(33, 27), QPointF(29, 31)}));
               });

    // The window icon: a note on a blue page.
    images.push_back({QStringLiteral("icons/app.ico"), [&g]() {
                          QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
                          image.fill(Qt::transparent);
                          QPainter p(&image);
                          p.setRenderHint(QPainter::Antialiasing);
                          p.setPen(Qt::NoPen);
                          p.setBrush(QColor(1, 152, 207));
                          p.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
                          QPainterPath note;
                          note.addText(QPointF(20, 50), MusicFont(72), QString(g.GetTempoNote(3)));
                          p.fillPath(note, kWhite);
                          return image;
                      }});
}

} // namespace


namespace {

// The score area's view tool bar: rulers, the page arrangements and full screen, in pages drawn as outlines.
void AddViewToolBarPictures(std::vector<PaintedImage>& images)
{
    auto sheet = [](QPainter& p, double x, double y, double w, double h) { p.drawRect(QRectF(x, y, w, h)); };
    AddLineArt(images, QStringLiteral("hide_show_rules"), QStringLiteral(".PNG"), {kNormal},
               [](QPainter& p, const QColor&) {
                   p.drawRect(QRectF(5, 5, 28, 7));
                   p.drawRect(QRectF(5, 5, 7, 28));
                   for (int x = 16; x <= 30; x += 4)
                       p.drawLine(QPointF(x, 5), QPointF(x, 9));
                   for (int y = 16; y <= 30; y += 4)
                       p.drawLine(QPointF(5, y), QPointF(9, y));
               });
    AddLineArt(images, QStringLiteral("fit_height_mode"), QStringLiteral(".PNG"), {kNormal},
               [sheet](QPainter& p, const QColor&) {
                   sheet(p, 12, 4, 14, 30);
                   p.drawLine(QPointF(31, 4), QPointF(31, 34));
                   p.drawPolyline(QPolygonF({QPointF(28, 8), QPointF(31, 4), QPointF(34, 8)}));
                   p.drawPolyline(QPolygonF({QPointF(28, 30), QPointF(31, 34), QPointF(34, 30)}));
               });
    AddLineArt(images, QStringLiteral("fit_width_mode"), QStringLiteral(".PNG"), {kNormal},
               [sheet](QPainter& p, const QColor&) {
                   sheet(p, 4, 10, 30, 24);
                   p.drawLine(QPointF(4, 5), QPointF(34, 5));
                   p.drawPolyline(QPolygonF({QPointF(8, 2), QPointF(4, 5), QPointF(8, 8)}));
                   p.drawPolyline(QPolygonF({QPointF(30, 2), QPointF(34, 5), QPointF(30, 8)}));
               });
    AddLineArt(images, QStringLiteral("one_page_mode"), QStringLiteral(".PNG"), {kNormal},
               [sheet](QPainter& p, const QColor&) { sheet(p, 11, 5, 16, 28); });
    AddLineArt(images, QStringLiteral("one_real_page_mode"), QStringLiteral(".PNG"), {kNormal},
               [sheet](QPainter& p, const QColor&) {
                   sheet(p, 11, 5, 16, 28);
                   p.drawText(QRectF(11, 5, 16, 28), Qt::AlignCenter, QStringLiteral("1:1"));
               });
    AddLineArt(images, QStringLiteral("two_page_mode"), QStringLiteral(".PNG"), {kNormal},
               [sheet](QPainter& p, const QColor&) {
                   sheet(p, 12, 3, 14, 15);
                   sheet(p, 12, 20, 14, 15);
               });
    AddLineArt(images, QStringLiteral("horz_page_mode"), QStringLiteral(".PNG"), {kNormal},
               [sheet](QPainter& p, const QColor&) {
                   sheet(p, 3, 9, 10, 20);
                   sheet(p, 14, 9, 10, 20);
                   sheet(p, 25, 9, 10, 20);
               });
    AddLineArt(images, QStringLiteral("vert_page_mode"), QStringLiteral(".PNG"), {kNormal},
               [sheet](QPainter& p, const QColor&) {
                   sheet(p, 8, 3, 10, 15);
                   sheet(p, 19, 3, 10, 15);
                   sheet(p, 8, 20, 10, 15);
                   sheet(p, 19, 20, 10, 15);
               });
    for (int nState : {1, 2}) {
        AddLineArt(images, QStringLiteral("full_screen_mode_%1").arg(nState), QStringLiteral(".PNG"), {kNormal},
                   [nState](QPainter& p, const QColor&) {
                       // Corners pointing out to enter full screen, in to leave it.
                       const double dIn = nState == 1 ? 0 : 7;
                       const double dOut = nState == 1 ? 7 : 0;
                       for (int cx : {0, 1}) {
                           for (int cy : {0, 1}) {
                               const double x = cx ? 33 : 5;
                               const double y = cy ? 33 : 5;
                               const double sx = cx ? -1 : 1;
                               const double sy = cy ? -1 : 1;
                               p.drawPolyline(QPolygonF({QPointF(x + sx * (dIn + 7 - dOut), y + sy * dIn),
                                                         QPointF(x + sx * dIn, y + sy * dIn),
                                                         QPointF(x + sx * dIn, y + sy * (dIn + 7 - dOut))}));
                           }
                       }
                   });
    }
}

} // namespace

namespace {

// The style sheet's own pictures, in "style/": the indicators of check boxes and radio buttons, the combo
// boxes' arrow and the tool bars' grip. They follow the tool-bar pictures' looks on the dark ground: white
// outlines, the palettes' blue where a box is checked, grey when disabled.
constexpr int kIndicatorSize = 14;

QImage DrawStyleArt(int nWidth, int nHeight, const LineArt& draw, const QColor& color)
{
    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter, color);
    return image;
}

void AddStylePicture(std::vector<PaintedImage>& images, const QString& name, QSize size, const QColor& color,
                     LineArt draw)
{
    images.push_back({QStringLiteral("style/") + name, [size, color, draw]() {
                          return DrawStyleArt(size.width(), size.height(), draw, color);
                      }});
}

void AddStylePictures(std::vector<PaintedImage>& images)
{
    const QSize indicator(kIndicatorSize, kIndicatorSize);
    const QRectF box(1.5, 1.5, kIndicatorSize - 3, kIndicatorSize - 3);
    const QPointF centre(kIndicatorSize / 2.0, kIndicatorSize / 2.0);
    // A checked box is filled with the look's colour and carries a tick in the dark ground's colour, so that
    // the tick stands out of the blue as out of the grey.
    const QColor ground(55, 55, 55);
    for (bool bDisabled : {false, true}) {
        const QString suffix = bDisabled ? QStringLiteral("-disabled.png") : QStringLiteral(".png");
        const QColor outline = bDisabled ? kGrey : kWhite;
        const QColor fill = bDisabled ? kGrey : kBlue;
        AddStylePicture(images, QStringLiteral("checkbox-unchecked") + suffix, indicator, outline,
                        [box](QPainter& p, const QColor&) { p.drawRoundedRect(box, 2, 2); });
        AddStylePicture(images, QStringLiteral("checkbox-checked") + suffix, indicator, fill,
                        [box, ground](QPainter& p, const QColor& color) {
                            p.setBrush(color);
                            p.drawRoundedRect(box, 2, 2);
                            p.setPen(QPen(ground, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                            p.drawPolyline(QPolygonF({QPointF(4, 7.2), QPointF(6.2, 9.6), QPointF(10.2, 4.6)}));
                        });
        AddStylePicture(images, QStringLiteral("radio-unchecked") + suffix, indicator, outline,
                        [centre](QPainter& p, const QColor&) { p.drawEllipse(centre, 5.5, 5.5); });
        AddStylePicture(images, QStringLiteral("radio-checked") + suffix, indicator, fill,
                        [centre, ground](QPainter& p, const QColor& color) {
                            p.setBrush(color);
                            p.drawEllipse(centre, 5.5, 5.5);
                            p.setPen(Qt::NoPen);
                            p.setBrush(ground);
                            p.drawEllipse(centre, 2.2, 2.2);
                        });
        // The combo box's arrow: a small chevron pointing down.
        AddStylePicture(images, QStringLiteral("combo-arrow") + suffix, QSize(10, 7), outline,
                        [](QPainter& p, const QColor&) {
                            p.drawPolyline(QPolygonF({QPointF(1.5, 1.5), QPointF(5, 5), QPointF(8.5, 1.5)}));
                        });
    }
    // The grip by which a tool bar is dragged: two lines of dots, upright beside a horizontal bar's buttons and
    // lying above a vertical bar's.
    auto grip = [](int nColumns, int nRows) {
        return [nColumns, nRows](QPainter& p, const QColor& color) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            for (int c = 0; c < nColumns; ++c)
                for (int r = 0; r < nRows; ++r)
                    p.drawEllipse(QPointF(1.5 + c * 3.5, 1.5 + r * 3.5), 1, 1);
        };
    };
    const QColor gripColor(150, 150, 150);
    AddStylePicture(images, QStringLiteral("toolbar-handle.png"), QSize(7, 18), gripColor, grip(2, 5));
    AddStylePicture(images, QStringLiteral("toolbar-handle-vertical.png"), QSize(18, 7), gripColor, grip(5, 2));
}

} // namespace

namespace {

// The symbol dialogs' pictures: the fifteen keys, the tuplet looks with the tuplet preview's staff, and the
// six staff connections. They are painted at the size the forms give them, not cut to their ink, because
// the forms lay them out by their frames.
QImage Canvas(int nWidth, int nHeight)
{
    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void StaffLines(QPainter& p, double x0, double x1, double dBottom, double dSpace, const QColor& color)
{
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(x0, dBottom - i * dSpace - 0.5, x1 - x0, 1.0), color);
}

void GlyphAt(QPainter& p, QChar glyph, double x, double y, double dEm, const QColor& color)
{
    QPainterPath path;
    path.addText(QPointF(x, y), MusicFont(dEm), QString(glyph));
    p.fillPath(path, color);
}

// A treble staff with the key's accidentals, set as a bar's head sets them (steps from the key's own table).
QImage KeyPicture(int nKind, int nCount)
{
    QImage image = Canvas(87, 49);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = 6.0;
    const double bottom = 36.0;
    StaffLines(p, 2, 85, bottom, s, kWhite);
    GlyphAt(p, Glyphs().GetGClef(), 4, bottom - s, 4 * s, kWhite);
    const QChar sign = nKind == 1 ? Glyphs().GetSharp() : Glyphs().GetFlat();
    for (int i = 0; i < nCount; ++i) {
        const int step = CScKeySignMsg::GetAcciStep(1, static_cast<unsigned char>(nKind), i);
        GlyphAt(p, sign, 26 + i * 8.0, bottom + step * s / 2, 4 * s, kWhite);
    }
    return image;
}

// A tuplet look over an invisible run of notes: the digit 3 with its bracket or arc.
QImage TupletLookPicture(int nBracket, int nNumber)
{
    QImage image = Canvas(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kWhite, 1.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const QChar three = Glyphs().GetTupletDigit(3);
    const double em = 28;
    QPainterPath digit;
    digit.addText(QPointF(0, 0), MusicFont(em), QString(three));
    const QRectF ink = digit.boundingRect();
    const double dx = 20 - ink.center().x();
    const bool broken = nBracket == 2 || nBracket == 3;
    const double lineY = broken ? 20 : 26;
    const double dy = (broken ? 20 : 19) - ink.center().y();
    p.fillPath(digit.translated(dx, dy), kWhite);
    if (nBracket == 0 || nBracket == 2) {
        const double gap = broken ? ink.width() / 2 + 3 : 0;
        if (broken) {
            p.drawPolyline(QPolygonF({QPointF(4, lineY + 7), QPointF(4, lineY), QPointF(20 - gap, lineY)}));
            p.drawPolyline(QPolygonF({QPointF(20 + gap, lineY), QPointF(36, lineY), QPointF(36, lineY + 7)}));
        } else {
            p.drawPolyline(QPolygonF({QPointF(4, lineY + 7), QPointF(4, lineY), QPointF(36, lineY),
                                      QPointF(36, lineY + 7)}));
        }
    } else if (nBracket == 1 || nBracket == 3) {
        QPainterPath arc(QPointF(4, lineY + 7));
        if (broken) {
            arc.quadTo(QPointF(6, lineY), QPointF(20 - ink.width() / 2 - 3, lineY));
            arc.moveTo(QPointF(20 + ink.width() / 2 + 3, lineY));
            arc.quadTo(QPointF(34, lineY), QPointF(36, lineY + 7));
        } else {
            arc.quadTo(QPointF(20, lineY - 8), QPointF(36, lineY + 7));
        }
        p.drawPath(arc);
    }
    if (nNumber == 1 || nNumber == 2) {
        const QRectF box = ink.translated(dx, dy);
        QPainterPath arc;
        const double y = nNumber == 1 ? box.top() - 2 : box.bottom() + 2;
        const double bulge = nNumber == 1 ? -5 : 5;
        arc.moveTo(box.left() - 5, y - bulge / 2);
        arc.quadTo(QPointF(box.center().x(), y + bulge), QPointF(box.right() + 5, y - bulge / 2));
        p.drawPath(arc);
    }
    return image;
}

// The tuplet preview's ground: a treble staff with three quarter notes, stems up. The preview draws in model
// units of a quarter pixel (its drawing context's 72 points an inch over 288 units): a staff space of 32 is
// 8 pixels, the top line stands at y 199 (50 px), and the mark spans x 248 to 660 (62 to 165 px) a space and
// a half above the top line or two spaces below the bottom one, so the notes sit between those heights.
QImage TupletPreviewGround()
{
    QImage image = Canvas(210, 135);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 30, 30);
    p.fillRect(QRectF(0, 0, 210, 135), QColor(250, 250, 250));
    const double s = 8;
    const double bottom = 199.0 / 4 + 4 * s;
    StaffLines(p, 6, 204, bottom, s, ink);
    GlyphAt(p, Glyphs().GetGClef(), 10, bottom - s, 4 * s, ink);
    for (int i = 0; i < 3; ++i) {
        const double x = 70 + i * 42;
        // F in the lowest space; the stems reach the top line, under the mark above.
        const double y = bottom - s / 2;
        QPainterPath head;
        head.addText(QPointF(x, y), MusicFont(4 * s), QString(Glyphs().GetNoteHead(4)));
        p.fillPath(head, ink);
        // The stem stands at the head's right side; a head's width is about a space and a fifth.
        const QRectF box = head.boundingRect();
        const double right = box.width() > 0.5 * s && box.width() < 2 * s ? box.right() : x + 1.2 * s;
        p.fillRect(QRectF(right - 1.2, y - 3.5 * s, 1.2, 3.5 * s), ink);
    }
    return image;
}

// Two staves joined at the left in red by the connection of the type (0 bar line through the gap, 1 brace,
// 2 bracket, 3 sub-bracket, 4 quarter-bracket, 5 dotted line).
QImage StaffConnectPicture(int nType)
{
    QImage image = Canvas(156, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = 7;
    const double x0 = 40;
    const double topBottom = 48;
    const double lowBottom = 100;
    StaffLines(p, x0, 150, topBottom, s, kWhite);
    StaffLines(p, x0, 150, lowBottom, s, kWhite);
    p.fillRect(QRectF(x0 - 0.5, topBottom - 4 * s, 1.2, lowBottom - topBottom + 4 * s), kWhite);
    const QColor red = kRed;
    const double top = topBottom - 4 * s;
    const double bottom = lowBottom;
    p.setBrush(Qt::NoBrush);
    switch (nType) {
    case 0:
        p.fillRect(QRectF(110, top, 1.6, bottom - top), red);
        p.fillRect(QRectF(150 - 1.6, top, 1.6, bottom - top), red);
        break;
    case 1: {
        QPainterPath brace;
        const double mid = (top + bottom) / 2;
        const double x = x0 - 6;
        brace.moveTo(x, top);
        brace.cubicTo(QPointF(x - 12, top + 6), QPointF(x + 2, mid - 10), QPointF(x - 10, mid));
        brace.cubicTo(QPointF(x + 2, mid + 10), QPointF(x - 12, bottom - 6), QPointF(x, bottom));
        brace.cubicTo(QPointF(x - 16, bottom - 8), QPointF(x - 2, mid + 8), QPointF(x - 10, mid));
        brace.cubicTo(QPointF(x - 2, mid - 8), QPointF(x - 16, top + 8), QPointF(x, top));
        p.fillPath(brace, red);
        break;
    }
    case 2: {
        p.fillRect(QRectF(x0 - 10, top, 5, bottom - top), red);
        p.setPen(QPen(red, 2.2));
        QPainterPath curls;
        curls.moveTo(x0 - 10, top);
        curls.quadTo(QPointF(x0 - 2, top), QPointF(x0 + 2, top - 7));
        curls.moveTo(x0 - 10, bottom);
        curls.quadTo(QPointF(x0 - 2, bottom), QPointF(x0 + 2, bottom + 7));
        p.drawPath(curls);
        break;
    }
    case 3:
    case 4: {
        const double x = nType == 3 ? x0 - 10 : x0 - 5;
        p.setPen(QPen(red, 1.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(QPolygonF({QPointF(x + 6, top), QPointF(x, top), QPointF(x, bottom), QPointF(x + 6, bottom)}));
        break;
    }
    default:
        p.setPen(QPen(red, 2.0, Qt::DotLine));
        p.drawLine(QPointF(x0 - 6, top), QPointF(x0 - 6, bottom));
        break;
    }
    return image;
}

// The recognition progress dialog's picture: a page of music under a magnifier on the blue of the window icon.
// Painted large, since the dialog scales it down.
QImage RecognitionPicture()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
    p.setBrush(kWhite);
    p.drawRect(QRectF(48, 32, 136, 184));
    // Lines thick enough to stay visible at the dialog's 48 pixels.
    for (int nStaff = 0; nStaff < 2; ++nStaff) {
        for (int nLine = 0; nLine < 5; ++nLine)
            p.fillRect(QRectF(62, 60 + nStaff * 70 + nLine * 10, 108, 4), QColor(40, 40, 40));
    }
    p.setPen(QPen(kWhite, 22, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(186, 186), QPointF(226, 226));
    p.setPen(QPen(QColor(40, 40, 40), 12));
    p.drawEllipse(QPointF(150, 150), 42, 42);
    return image;
}

void AddSymbolDialogPictures(std::vector<PaintedImage>& images)
{
    // 51542_0 seven sharps down to 51542_6 one sharp, 51542_7 no key, 51542_8 one flat up to 51542_14 seven.
    for (int i = 0; i < 15; ++i) {
        const int kind = i < 7 ? 1 : i == 7 ? 0 : 2;
        const int count = i < 7 ? 7 - i : i == 7 ? 0 : i - 7;
        images.push_back({QStringLiteral("images/51542_%1.PNG").arg(i),
                          [kind, count]() { return KeyPicture(kind, count); }});
    }
    // The tuplet dialog's icons and the tuplet page's, the same looks.
    for (const QString& suffix : {QStringLiteral("_2.PNG"), QStringLiteral(".PNG")}) {
        for (int i = 0; i < 5; ++i)
            images.push_back({QStringLiteral("images/51812_%1").arg(i) + suffix,
                              [i]() { return TupletLookPicture(i, 0); }});
        for (int i = 0; i < 3; ++i)
            images.push_back({QStringLiteral("images/51813_%1").arg(i) + suffix,
                              [i]() { return TupletLookPicture(4, i); }});
    }
    images.push_back({QStringLiteral("images/51663.PNG"), []() { return TupletPreviewGround(); }});
    for (int i = 0; i < 6; ++i)
        images.push_back({QStringLiteral("images/IMG_StaffConnect%1.PNG").arg(i + 1),
                          [i]() { return StaffConnectPicture(i); }});
    images.push_back({QStringLiteral("images/RecognitionProgress256.png"), []() { return RecognitionPicture(); }});
}

} // namespace

std::vector<PaintedImage> MainWindowImages()
{
    std::vector<PaintedImage> images;
    AddPalettePictures(images);
    AddToolBarPictures(images);
    AddViewToolBarPictures(images);
    AddStylePictures(images);
    AddSymbolDialogPictures(images);
    return images;
}
