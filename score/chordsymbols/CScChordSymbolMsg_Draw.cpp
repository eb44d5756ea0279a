/*
 * Lays out a chord symbol from text and music glyphs, draws it, and answers where it stands. Draw
 * decides whether the symbol shows, and DrawChordSymbol splits the suffix, places root, suffix,
 * bass and diagram from left to right around the symbol's own origin, and stores the rectangles it
 * finds. GetBoundRect, GetExtentRect and the hit test read those rectangles instead of laying out
 * again, so a symbol must have been drawn or measured once before they hold anything. The last
 * function works apart from drawing: it picks the height for a chord from the chords already in
 * the staff.
 */
#include "score/chordsymbols/CScChordSymbolMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMFontSize.h"
#include "score/core/KindCode.h"
#include "score/dynamics/MarkDrawing.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>

namespace {

constexpr int kDefaultChordPoints = 12;
// Turns points into logical units: the default 12 points give a letter size of 48.
constexpr int kUnitsPerPoint = 4;
constexpr int kHitMargin = 12;

// The values go straight to the font table's GetAccidental, and DrawLetter tests them as one range
// from kSharp to kDoubleFlat, so they must stay contiguous. Anything outside the range, such as 0,
// means no accidental.
enum Accidental
{
    kSharp = 1,
    kFlat = 2,
    kNatural = 3,
    kDoubleSharp = 4,
    kDoubleFlat = 5,
};

// One name being laid out: the context, the chord font, the music font and the name's full letter size F
// in logical units. Gaps follow F, so the name keeps its shape at every zoom and on paper.
struct NameLayout
{
    CMDC* dc;
    CMString family;
    int style;
    CMString music;
    int size;

    // At a letter size of 48 the gap is 3 units.
    int Gap() const { return size / 16; }

    // Selects the chord font at a percentage of the full letter size. The lower bound of 1 keeps a
    // font size above zero when small percentages round down to nothing.
    void SelectText(int percent) const
    {
        CMFont font;
        font.SetFontForDC(family, std::max(1, size * percent / 100), dc, style);
        dc->SelectFont(&font);
    }
    // Works as SelectText does, for the music font. A negative style takes the chord font's own
    // style; the parameter hides the member, hence the this->.
    void SelectMusic(int percent, int style = -1) const
    {
        CMFont font;
        font.SetFontForDC(music, std::max(1, size * percent / 100), dc, style < 0 ? this->style : style);
        dc->SelectFont(&font);
    }
    // The letter with its accidental glyph raised by half the letter's height beside it.
    CMFontSize DrawLetter(int x, int y, const QString& text, char acci) const
    {
        // The letter is written first because its extent places the accidental. The music font may
        // still be selected on return, so whoever draws next must select a font of its own.
        SelectText(100);
        CMFontSize extent = dc->TextOut(x, y, CMString(text));
        if (acci < kSharp || acci > kDoubleFlat)
            return extent;
        // Integer division makes this 116 percent: a letter size of 48 gives a music size of 55.
        SelectMusic(140 * 100 / 120);
        const QChar glyph = CScKayFontCode::GetInstance()->GetAccidental(acci);
        const int raise = extent.GetHeight() / 2;
        const CMFontSize mark = dc->DrawChar(x + extent.GetWidth() + Gap(), y - raise, glyph, false);
        extent.SetWidth(extent.GetWidth() + Gap() + mark.GetWidth());
        // The raised glyph may reach above the letter: a letter ascent of 30 with a raise of 20
        // and a mark ascent of 18 gives 38.
        extent.SetAscent(std::max(extent.GetAscent(), raise + mark.GetAscent()));
        return extent;
    }
};

bool IsAccidentalMark(QChar c)
{
    return c == QLatin1Char('b') || c == QLatin1Char('#') || c == QLatin1Char('$');
}

// Whatever is neither '#' nor '$' comes out as a flat, so callers ask IsAccidentalMark first.
QChar AccidentalGlyph(QChar mark)
{
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    if (mark == QLatin1Char('#'))
        return table->GetAccidental(kSharp);
    if (mark == QLatin1Char('$'))
        return table->GetAccidental(kNatural);
    return table->GetAccidental(kFlat);
}

// The main text: digits stand lower than the letters, a 7 a fifth of the text's height, others a tenth.
CMFontSize DrawSuffix(const NameLayout& name, int x, int y, const QString& text)
{
    name.SelectText(100 * 100 / 120);
    // An empty text has no width but still reports the height of a letter, because DrawChordSymbol
    // derives the height of the raised line from it.
    if (text.isEmpty()) {
        CMFontSize extent = name.dc->GetTextExtent(CMString(QStringLiteral("A")));
        extent.SetWidth(0);
        return extent;
    }
    const CMFontSize whole = name.dc->GetTextExtent(CMString(text));
    // With a text height of 40 a 7 drops by 8 units and any other digit by 4.
    const int d = whole.GetHeight() / 5;
    int run = x;
    int start = 0;
    // Runs one step past the end so that letters after the last digit are written too. For "maj7"
    // the letters "maj" go out together when i reaches 3, then the 7 is drawn lower on its own.
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isDigit())
            continue;
        if (i > start)
            run += name.dc->TextOut(run, y, CMString(text.mid(start, i - start))).GetWidth();
        if (i < text.size()) {
            const QChar digit = text.at(i);
            run += name.dc->DrawChar(run, y + (digit == QLatin1Char('7') ? d : d / 2), digit, false).GetWidth();
        }
        start = i + 1;
    }
    // The extent is that of the text measured in one piece; the drop of the digits is not part of
    // it.
    return whole;
}

// Raised text: the accidental letters become music glyphs ("bb" the double flat, "*" the double sharp).
CMFontSize DrawRaisedText(const NameLayout& name, int x, int y, const QString& text)
{
    name.SelectText(100 * 100 / 120);
    CMFontSize result;
    if (text.isEmpty()) {
        result = name.dc->GetTextExtent(CMString(QStringLiteral("A")));
        result.SetWidth(0);
        return result;
    }
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    int run = x;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QChar glyph;
        // The pair is tested before the single mark, or "bb" would become two flats. "bbb5" gives
        // a double flat, a flat and a 5.
        if (c == QLatin1Char('b') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('b')) {
            glyph = table->GetAccidental(kDoubleFlat);
            ++i;
        } else if (c == QLatin1Char('*')) {
            glyph = table->GetAccidental(kDoubleSharp);
        } else if (IsAccidentalMark(c)) {
            glyph = AccidentalGlyph(c);
        }
        CMFontSize piece;
        if (!glyph.isNull()) {
            name.SelectMusic(100);
            piece = name.dc->DrawChar(run, y, glyph, false);
            // The glyph left the music font selected; the next character may be plain text.
            name.SelectText(100 * 100 / 120);
            // A music glyph counts with twice its width as its height: 10 units wide gives 20.
            result.SetAscent(std::max(result.GetHeight(), 2 * piece.GetWidth()));
        } else {
            piece = name.dc->DrawChar(run, y, c, false);
            result.SetAscent(std::max(result.GetHeight(), piece.GetHeight()));
        }
        result.SetDescent(0);
        run += piece.GetWidth();
        result.SetWidth(result.GetWidth() + piece.GetWidth());
    }
    return result;
}

// Takes the items from between the parentheses: "(b9,#11)" gives "b9" and "#11". Reading stops at
// the first empty item, so a trailing comma does no harm and no empty item is returned;
// DrawAlterations relies on this when it looks at each item's first character.
QStringList AlterationItems(const QString& list)
{
    QStringList items;
    if (!list.startsWith(QLatin1Char('(')))
        return items;
    const int close = list.indexOf(QLatin1Char(')'));
    const QString inside = list.mid(1, close < 0 ? -1 : close - 1);
    for (const QString& item : inside.split(QLatin1Char(','))) {
        if (item.isEmpty())
            break;
        items.append(item);
    }
    return items;
}

// The alterations stacked from the bottom up between parentheses that span the stack; the item texts align
// whether or not they carry an accidental.
CMFontSize DrawAlterations(const NameLayout& name, int x, int y, const QString& list)
{
    const QStringList items = AlterationItems(list);
    CMFontSize result;
    if (items.isEmpty())
        return result;
    CMDC* dc = name.dc;
    const int gap = name.size / 12;
    const int n = static_cast<int>(items.size());
    // The parentheses grow with the stack: one item gives 125 percent, two give 250, three give
    // 375.
    const int bracketPercent = n * 150 * 100 / 120;
    name.SelectText(bracketPercent);
    const CMFontSize open = dc->TextOut(x, y, CMString(QStringLiteral("(")));
    int run = x + open.GetWidth();
    CMFontSize reference;
    // The first accidental found sets the column width for all items. A list without any
    // accidental finds none and reserves no column.
    for (const QString& item : items) {
        if (IsAccidentalMark(item.at(0))) {
            name.SelectMusic(100);
            reference = dc->GetCharExtent(AccidentalGlyph(item.at(0)));
            break;
        }
    }
    // A stack of two or more starts slightly below the line.
    int dy = n >= 2 ? reference.GetHeight() / 20 : 0;
    int maxWidth = 0;
    int ascent = 0;
    for (const QString& item : items) {
        QString text = item;
        if (IsAccidentalMark(item.at(0))) {
            name.SelectMusic(100);
            dc->DrawChar(run + gap, y + dy - reference.GetHeight() / 12, AccidentalGlyph(item.at(0)), false);
            text = item.mid(1);
        }
        name.SelectText(90 * 100 / 120);
        const CMFontSize w = dc->TextOut(run + reference.GetWidth() + gap, y + dy, CMString(text));
        const int h = std::max(0, w.GetHeight());
        // The first item of the list stands lowest; each following one moves up by the height of
        // the text just written.
        dy -= h;
        ascent += h;
        maxWidth = std::max(maxWidth, reference.GetWidth() + w.GetWidth());
    }
    run += maxWidth + gap;
    name.SelectText(bracketPercent);
    const CMFontSize close = dc->TextOut(run + 2 * gap / 3, y, CMString(QStringLiteral(")")));
    // Adds up the same steps the drawing took, including the two thirds of a gap before the
    // closing parenthesis, so that the bass starts clear of it.
    result.SetWidth(open.GetWidth() + maxWidth + gap + close.GetWidth() + 2 * gap / 3);
    result.SetAscent(ascent);
    return result;
}

} // namespace

// Accepts numbers separated by commas, each with at most one accidental mark in front: "(b9,#11)"
// and "(5)" pass, "(add9)", "(b)" and "(bb9)" do not. What fails here is drawn as ordinary raised
// text.
bool CScChordSymbolMsg::IsAlterationList(const QString& text)
{
    if (text.size() <= 2 || !text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')))
        return false;
    QStringList items = text.mid(1, text.size() - 2).split(QLatin1Char(','));
    // One trailing comma is allowed, as in "(9,)". An empty item elsewhere fails the list below.
    if (items.size() > 1 && items.last().isEmpty())
        items.removeLast();
    for (QString item : items) {
        if (!item.isEmpty() && IsAccidentalMark(item.at(0)))
            item.remove(0, 1);
        if (item.isEmpty())
            return false;
        for (QChar c : item)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    }
    return true;
}

// '~' switches to raised text and '_' back to the main line, where a suffix also starts.
// "7~(b9,#11)" gives the main text "7" and the alterations "(b9,#11)"; "m~7_9" gives "m9" and
// raised "7". Segments of the same kind are joined, but a later alteration list replaces an
// earlier one.
void CScChordSymbolMsg::SplitSuffix(const CMString& suffix, QString* main, QString* raised, QString* alterations)
{
    main->clear();
    raised->clear();
    alterations->clear();
    const QString text = suffix;
    bool raisedMode = false;
    int index = 0;
    if (text.startsWith(QLatin1Char('~'))) {
        raisedMode = true;
        index = 1;
    } else if (text.startsWith(QLatin1Char('_'))) {
        index = 1;
    }
    while (index < text.size()) {
        int marker = index;
        while (marker < text.size() && text.at(marker) != QLatin1Char('~') && text.at(marker) != QLatin1Char('_'))
            ++marker;
        // The mark that ended the previous segment has already set the mode, so it is only stepped
        // over.
        if (marker == index) {
            ++index;
            continue;
        }
        const QString segment = text.mid(index, marker - index);
        if (!raisedMode)
            main->append(segment);
        else if (IsAlterationList(segment))
            *alterations = segment;
        else
            raised->append(segment);
        if (marker < text.size())
            raisedMode = text.at(marker) == QLatin1Char('~');
        index = marker;
    }
    // The plain major chord shows its root (and bass) alone.
    if (main->contains(QStringLiteral("(major)"), Qt::CaseInsensitive)) {
        main->clear();
        raised->clear();
        alterations->clear();
    }
}

void CScChordSymbolMsg::Draw(CMDC* dc, CScScore* score)
{
    // Measuring draws without naming the score.
    if (!score)
        score = GetScore();
    if (!dc || !score)
        return;
    // Outside edit status the drag draws the symbol; the in-place entry shows its own text instead.
    if ((!score->IsEditStatus() && IsEditStarted()) || GetFlag(kFlagInEdit))
        return;
    DrawChordSymbol(dc, score);
}

void CScChordSymbolMsg::DrawChordSymbol(CMDC* dc, CScScore* score)
{
    if (!dc || !score)
        return;
    // The selection colour is for the screen; paper gets the symbol's own colour.
    const CMColorRef color = IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor();
    CMRect name;
    if (GetFlag(kFlag8)) {
        const CMFont* chordFont = score->GetHeadFont() ? score->GetHeadFont()->GetFontChordSymbol() : nullptr;
        // A missing chord font or a size of zero falls back to the default, and below a percentage
        // of zero counts as 100. A 12 point font on an 80 percent staff gives 48 * 80 / 100 = 38
        // units.
        const int points = chordFont && chordFont->GetSize() > 0 ? chordFont->GetSize() : kDefaultChordPoints;
        auto* staff = qobject_cast<CScStaff*>(GetSuperObjectOfKind(ScKind::kStaff));
        const int staffPercent = staff && staff->GetSizePercent() > 0 ? staff->GetSizePercent() : 100;
        const int sizePercent = GetSizePercent() > 0 ? GetSizePercent() : 100;
        const NameLayout layout{dc,
                                chordFont && !chordFont->GetFaceName().isEmpty() ? chordFont->GetFaceName()
                                                                                 : CMString(QStringLiteral("Arial")),
                                chordFont ? chordFont->GetStyle() : 0,
                                CScKayFontCode::GetInstance()->GetMusicFontName(),
                                points * kUnitsPerPoint * sizePercent / 100 * staffPercent / 100};
        // The layout changes font, text colour and alignment many times; all three are put back
        // before the diagram and the arrow are drawn.
        const QFont oldFont = dc->font();
        const CMColorRef oldColor = dc->SetTextColor(color);
        const int oldAlign = dc->SetTextAlign(CMDC::kAlignDefault);

        QString mainText, raisedText, alterations;
        SplitSuffix(m_suffix, &mainText, &raisedText, &alterations);
        const int gap = layout.Gap();
        const CMFontSize root = layout.DrawLetter(0, 0, QString(QChar::fromLatin1(m_cRootKey)), m_nRootAcci);
        int x = root.GetWidth() + gap;
        const CMFontSize main = DrawSuffix(layout, x, 0, mainText);
        // The raised line starts where the main text starts: it stands above it, not after it.
        const int raisedY = -(3 * main.GetHeight() / 4);
        const CMFontSize raised = DrawRaisedText(layout, x, raisedY, raisedText);
        const CMFontSize altered = DrawAlterations(layout, x + raised.GetWidth(), raisedY, alterations);
        const int width = std::max(main.GetWidth(), raised.GetWidth() + altered.GetWidth());
        // With nothing between root and bass, the gap added after the root is taken back, or the
        // bass would stand two gaps away.
        if (width == 0)
            x -= gap;
        CMFontSize bass;
        // A base key of 0 means no bass. The slash is written as part of the letter's text, so the
        // accidental follows the letter.
        if (m_cBaseKey != 0) {
            const QString text = QStringLiteral("/") + QChar::fromLatin1(m_cBaseKey);
            bass = layout.DrawLetter(x + width + gap, 0, text, m_nBaseAcci);
            // The bass begins one gap further right, and the name's rectangle has to include that
            // gap.
            bass.SetWidth(bass.GetWidth() + gap);
        }
        int top = -std::max(root.GetAscent(), bass.GetAscent());
        if (!raisedText.isEmpty() || !alterations.isEmpty()) {
            const int raisedHeight = !alterations.isEmpty() ? altered.GetHeight() : raised.GetHeight();
            // Upwards is negative. With a main height of 40 and a raised height of 30 this is -30
            // - 40 + 10 + 8 = -52, so a root ascent of 40 gives way to it.
            top = std::min(top, -raisedHeight - main.GetHeight() + main.GetHeight() / 4 + main.GetHeight() / 5);
        }
        name = CMRect(0, top, x + width + bass.GetWidth(), main.GetDescent() + 4);
        // The bass and the alterations are not counted in this width.
        m_nNameWidth = x + std::max(main.GetWidth(), raised.GetWidth());

        dc->SetTextAlign(oldAlign);
        dc->SetTextColor(oldColor);
        dc->SelectFont(&oldFont);
    }
    m_rcText = name;
    if (GetFlag(kFlag9))
        DrawFretDiagram(dc, score);
    else
        m_rcFret = CMRect();

    CMRect arrow;
    CScSelect* select = score->GetSelect();
    // Only a symbol selected alone on the screen gets the arrow, and only when a bar stands above
    // it.
    if (IsSelected() && !dc->IsPrinting() && !(select && select->IsMultiSelected())) {
        if (auto* bar = qobject_cast<CScBar*>(GetSuperObjectOfKind(ScKind::kBar))) {
            // The arrow is drawn in the pages' frame; the context stands at the symbol, so step back to the
            // pages' origin for it. Its rectangle comes back in the symbol's own frame.
            const CMPoint at = bar->GetPositionOnPages() + GetOffsetPoint();
            const CMPoint origin = dc->GetWindowOrg();
            dc->OffsetWindowOrg(CMPoint(-at.x(), -at.y()));
            arrow = DrawAnchorArrow(dc, bar, at, -2);
            dc->SetWindowOrg(origin);
        }
    }
    // An empty rectangle adds nothing, and an empty target takes over the other one whole.
    auto unite = [](CMRect* into, const CMRect& other) {
        if (other.IsRectEmpty())
            return;
        if (into->IsRectEmpty())
            *into = other;
        else
            into->UnionRect(into, &other, false);
    };
    CMRect both = name;
    unite(&both, m_rcFret);
    // The bounds hold name and diagram only. The arrow and the margin go into the cached rectangle
    // alone, so selecting a symbol does not change its bounds.
    m_rcTextFret = both;
    CMRect cached = both;
    unite(&cached, arrow);
    // A symbol that drew nothing keeps an empty rectangle instead of one made of margin.
    if (!cached.IsRectEmpty())
        cached.InflateRect(kHitMargin, kHitMargin);
    SetCachedRect(cached);
}

// With both name and diagram switched off the rectangle would stay empty after measuring too, so
// the drawing is not repeated on every call.
CMRect CScChordSymbolMsg::GetBoundRect()
{
    // Hit tests and layout ask often: the last drawing's rectangles answer. A symbol not drawn yet is drawn
    // once on a scratch surface to find them.
    if (m_rcTextFret.IsRectEmpty() && (GetFlag(kFlag8) || GetFlag(kFlag9)))
        Measure();
    return m_rcTextFret;
}

CMRect CScChordSymbolMsg::GetExtentRect()
{
    CMRect extent = GetBoundRect();
    extent.InflateRect(kHitMargin, kHitMargin);
    return extent;
}

void CScChordSymbolMsg::Measure()
{
    MarkDrawing::MeasureMark(this);
}

namespace {

// Keeps the bar's own order of sub-objects, which GetChordSymbolPosY reads as left to right. A
// null bar gives an empty list.
QVector<CScChordSymbolMsg*> ChordSymbolsOf(CScBar* bar)
{
    QVector<CScChordSymbolMsg*> found;
    for (int i = 0; bar && i < bar->GetSubObjectCount(); ++i) {
        auto* chord = qobject_cast<CScChordSymbolMsg*>(bar->GetSubObjectAt(i));
        if (chord && !chord->IsDeleted())
            found.append(chord);
    }
    return found;
}

} // namespace

// Finds the height for a chord at x so that it lines up with its neighbours. First comes the last
// chord at or before x in the same bar: with chords at 10, 50 and 90, an x of 60 takes the height
// of the one at 50.
int GetChordSymbolPosY(CScBar* bar, int x)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!systemStaff || !staff)
        return 144;
    const QVector<CScChordSymbolMsg*> own = ChordSymbolsOf(bar);
    for (int i = own.size() - 1; i >= 0; --i)
        if (own.at(i)->GetPosX() <= x)
            return own.at(i)->GetPosY();
    // Next come the earlier bars, nearest first, each answering with its last chord.
    for (CScBar* earlier = bar->GetPrevBar(); earlier; earlier = earlier->GetPrevBar()) {
        const QVector<CScChordSymbolMsg*> chords = ChordSymbolsOf(earlier);
        if (!chords.isEmpty())
            return chords.last()->GetPosY();
    }
    // Chords still unused in this bar all stand right of x; they count only after the earlier bars
    // had none.
    if (!own.isEmpty())
        return own.first()->GetPosY();
    for (CScBar* later = bar->GetNextBar(); later; later = later->GetNextBar()) {
        const QVector<CScChordSymbolMsg*> chords = ChordSymbolsOf(later);
        if (!chords.isEmpty())
            return chords.first()->GetPosY();
    }
    // No chord anywhere in the staff: the place is above it, clear by 24 units scaled with the
    // staff. A staff height of 96 at 100 percent gives -120.
    return -systemStaff->GetStaffHeight() - staff->GetSizePercent() * 24 / 100;
}
