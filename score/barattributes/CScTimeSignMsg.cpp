/*
 * Keeps a time signature's values and draws, measures, compares, copies and streams them.
 * DrawTimeSignAt is the centre: it starts at x 0, lets the bracket, main time, mixed part and plus
 * helpers each advance that x, and returns it as the width. Measuring runs the same path with draw
 * false, so measured and drawn widths agree. Helpers that select a font put the previous one back,
 * which the plus sign relies on. The setters go through ChangeMember, while SetProperty,
 * ReadProperty and CopyData write the members directly.
 */
#include "score/barattributes/CScTimeSignMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPen>

namespace {

// Part 0 is the lowest byte. From 0x020303 parts 0 and 1 give 3, part 2 gives 2 and part 3 gives
// 0; a part outside 0..3 also gives 0.
int PartByte(unsigned int packed, int part)
{
    return part >= 0 && part <= 3 ? static_cast<int>((packed >> (8 * part)) & 0xFFu) : 0;
}

// Clears the part's byte, then puts the value there. Part 1 of 0x0203 set to 5 gives 0x0503. Only
// the low eight bits of the value count, and a part outside 0..3 leaves the word as it was.
unsigned int WithPartByte(unsigned int packed, int part, int value)
{
    if (part < 0 || part > 3)
        return packed;
    const unsigned int shift = 8u * static_cast<unsigned int>(part);
    return (packed & ~(0xFFu << shift)) | ((static_cast<unsigned int>(value) & 0xFFu) << shift);
}

// Null unless the signature's direct super object is a bar; the drawing methods then draw nothing
// and count no width.
CScStaff* StaffOf(CScObject* time)
{
    auto* bar = qobject_cast<CScBar*>(time->GetSuperObject());
    return bar ? bar->GetStaff() : nullptr;
}

// Selects the music font for the digits and symbols: one line space times the context's zoom, in the
// pixel units of the font's kind 0. Restored by the caller through the returned font.
// The width a single digit of a plain signature counts (model units), whatever its glyph measures.
constexpr int kDigitCellWidth = 50;

QFont SelectDigitFont(CMDC* dc, const CScScoreFontCode* table, int s)
{
    CMFont font;
    // The zoom is divided out as a percentage: a line space of 20 at zoom 400 asks for size 80.
    // The lower limit of 1 keeps tiny staves from asking for a zero size.
    font.SetFont(0, table->GetMusicFontName(), std::max(1, s * dc->GetZoom() / 100), 0);
    return *dc->SelectFont(&font);
}

} // namespace

CScTimeSignMsg::CScTimeSignMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kTimeSign);
}

void CScTimeSignMsg::SetStyleFlags(short flags)
{
    ChangeMember<unsigned short>(this, kPropStyle, m_nStyle, static_cast<unsigned short>(flags));
}

void CScTimeSignMsg::SetStyleBit(int bit, bool on)
{
    // Goes through SetStyleFlags so that one bit is changed as part of the whole style word:
    // setting bit 3 in style 1 stores 9, clearing it gives 1 again.
    const unsigned int mask = 1u << bit;
    SetStyleFlags(static_cast<short>(on ? (m_nStyle | mask) : (m_nStyle & ~mask)));
}

void CScTimeSignMsg::SetTimeText(const CMString& text)
{
    ChangeMember<CMString>(this, kPropTimeText, m_timeText, text);
}

void CScTimeSignMsg::SetTimeUp(int up)
{
    ChangeMember<unsigned char>(this, kPropTimeUp, m_nTimeUp, static_cast<unsigned char>(up));
}

void CScTimeSignMsg::SetTimeDn(int down)
{
    // Tested after narrowing to a byte, so 256 is refused just like 0. The denominator then keeps
    // its former value.
    if (static_cast<unsigned char>(down) == 0)
        return;
    ChangeMember<unsigned char>(this, kPropTimeDn, m_nTimeDn, static_cast<unsigned char>(down));
}

void CScTimeSignMsg::SetMixedTimeUp(int packed)
{
    ChangeMember<unsigned int>(this, kPropMixedTimeUp, m_nMixedUp, static_cast<unsigned int>(packed));
}

void CScTimeSignMsg::SetMixedTimeDn(int packed)
{
    ChangeMember<unsigned int>(this, kPropMixedTimeDn, m_nMixedDn, static_cast<unsigned int>(packed));
}

int CScTimeSignMsg::GetMixedTimeUpAt(int part) const
{
    return PartByte(m_nMixedUp, part);
}

int CScTimeSignMsg::GetMixedTimeDnAt(int part) const
{
    return PartByte(m_nMixedDn, part);
}

void CScTimeSignMsg::SetMixedTimeUpAt(int part, int value)
{
    // Stores the whole packed word through one setter, so the other three parts travel with the
    // changed one.
    SetMixedTimeUp(static_cast<int>(WithPartByte(m_nMixedUp, part, value)));
}

void CScTimeSignMsg::SetMixedTimeDnAt(int part, int value)
{
    SetMixedTimeDn(static_cast<int>(WithPartByte(m_nMixedDn, part, value)));
}

// Compares what the main time shows by its text, so "3+2" over 8 and "5" over 8 are different
// signatures. A null other is never equal.
bool CScTimeSignMsg::IsEqual(CScTimeSignMsg* other) const
{
    if (!other)
        return false;
    const unsigned int shownBits = (1u << 1) | (1u << 2);
    if ((m_nStyle & shownBits) != (other->m_nStyle & shownBits) || m_timeText != other->m_timeText ||
        m_nTimeDn != other->m_nTimeDn)
        return false;
    // With no mixed values on either side the mixed style bits have nothing to act on, so a
    // difference in them does not count.
    if (m_nMixedUp == 0 && m_nMixedDn == 0 && other->m_nMixedUp == 0 && other->m_nMixedDn == 0)
        return true;
    const unsigned int mixedBits = (1u << 4) | (1u << 5) | (1u << 6);
    return (m_nStyle & mixedBits) == (other->m_nStyle & mixedBits) && m_nMixedUp == other->m_nMixedUp &&
           m_nMixedDn == other->m_nMixedDn;
}

// Every character other than a plus is turned into a digit by its distance from '0', so the text
// must hold only digits and plus signs.
CMString CScTimeSignMsg::TextToGlyphs(const CScScoreFontCode* table, const CMString& text)
{
    CMString glyphs;
    for (QChar ch : text) {
        if (ch == QLatin1Char('+'))
            glyphs += table->GetTimePlus();
        else
            glyphs += table->GetTimeDigit(ch.unicode() - '0');
    }
    return glyphs;
}

// Digits come out lowest first and are therefore prepended: 12 gives the glyph for 2, then puts 1
// before it. Zero gives an empty string.
CMString CScTimeSignMsg::NumberToGlyphs(const CScScoreFontCode* table, int number)
{
    CMString glyphs;
    for (; number > 0; number /= 10)
        glyphs.prepend(table->GetTimeDigit(number % 10));
    return glyphs;
}

bool CScTimeSignMsg::IsOnNumberStaff()
{
    CScStaff* staff = StaffOf(this);
    return staff && staff->GetStaffType() == CScStaff::kTypeNumber;
}

int CScTimeSignMsg::DrawTimeSign(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, bool draw)
{
    if (!systemStaff)
        return 0;
    return DrawTimeSignAt(dc, score, systemStaff->GetStaffHeightPt(), draw);
}

int CScTimeSignMsg::DrawTimeSignAt(CMDC* dc, CScScore* /*score*/, int s, bool draw)
{
    CScStaff* staff = StaffOf(this);
    if (!dc || !staff)
        return 0;
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    // At full size the font already selected in the context is kept, so the caller must have
    // selected the music font; another staff size selects its own here. The digits choose their
    // font themselves, but DrawPlus uses this one.
    const bool ownFont = staff->GetSizePercent() != 100;
    QFont oldFont;
    if (ownFont) {
        CMFont font;
        font.SetFontForDC(table->GetMusicFontName(), std::max(1, 4 * s), dc, 0);
        oldFont = *dc->SelectFont(&font);
    }
    const CMColorRef oldColor = dc->SetTextColor(staff->GetColor());
    int x = 0;
    const int y = 0;
    // With a dummy set, its text and denominator are shown as a plain main time; brackets and
    // mixed parts are skipped whatever the style flags say.
    if (m_pDummy) {
        DrawMainTime(dc, table, &x, y, s, draw);
    } else {
        if (IsStyleFlag0()) {
            // The main time's brackets start a quarter space higher than those around the mixed
            // parts.
            if (IsStyleFlag2())
                DrawBracket(dc, table, &x, y - s / 4, s, true, IsSetMainTimeBracket(), draw);
            DrawMainTime(dc, table, &x, y, s, draw);
            if (IsStyleFlag2())
                DrawBracket(dc, table, &x, y - s / 4, s, false, IsSetMainTimeBracket(), draw);
        }
        // Part 0 must be present for any mixed part to show; parts 1 to 3 may each be missing and
        // are passed over, together with their plus sign.
        if (IsStyleFlag3() && HasMixedPart(0)) {
            // Shown side by side, the two times stand apart: 3+2+2/8 (3/8 + 2/8), never 3+2+23/8+2/8.
            if (IsStyleFlag0())
                x += s / 2;
            if (IsStyleFlag6())
                DrawBracket(dc, table, &x, y, s, true, IsSetMixedTimeBracket(), draw);
            for (int part = 0; part < 4; ++part) {
                if (!HasMixedPart(part))
                    continue;
                if (part > 0 && IsStyleFlag5())
                    DrawPlus(dc, table, &x, y, s, draw);
                DrawMixedPart(dc, table, &x, y, part, s, draw);
            }
            if (IsStyleFlag6())
                DrawBracket(dc, table, &x, y, s, false, IsSetMixedTimeBracket(), draw);
        }
    }
    dc->SetTextColor(oldColor);
    if (ownFont)
        dc->SelectFont(&oldFont);
    return x;
}

int CScTimeSignMsg::MeasureTimeSignWidth(int lineSpace)
{
    // Font measuring in Qt needs a QGuiApplication, so a console program gets -1, which stays
    // distinct from the 0 of a signature without a staff.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return -1;
    // The image only gives the context something to paint on. Nothing is drawn with draw false, so
    // its size does not limit the width measured.
    QImage scratch(4, 4, QImage::Format_RGB32);
    CMDC dc;
    if (!dc.BeginPaint(&scratch, CMRect(0, 0, 4, 4)))
        return -1;
    // One model unit a device pixel, and the font the bar's head selects before it draws the signature.
    dc.SetZoom(400);
    CMFont font;
    font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(), std::max(1, 4 * lineSpace), &dc, 0);
    dc.SelectFont(&font);
    const int width = DrawTimeSignAt(&dc, nullptr, lineSpace, false);
    dc.EndPaint();
    return width;
}

void CScTimeSignMsg::DrawBracket(CMDC* dc, const CScScoreFontCode* table, int* x, int y, int s, bool opening,
                                 bool square, bool draw)
{
    CScStaff* staff = StaffOf(this);
    if (!staff)
        return;
    const int percent = staff->GetSizePercent();
    CMFont font;
    font.SetFontForDC(table->GetMusicFontName(), std::max(1, 8 * s * percent / 100), dc, 0);
    const QFont oldFont = *dc->SelectFont(&font);
    const QChar glyph = opening ? table->GetParenthesisOpen() : table->GetParenthesisClose();
    // The width comes from the round glyph for the square form too, so switching between the forms
    // never moves what follows.
    const int w = dc->GetCharWidth(glyph);
    if (draw) {
        if (!square) {
            dc->DrawChar(*x, y, glyph, false);
        } else {
            // The square bracket is a three-stroke line with its arms towards the numbers. With w
            // 40, m is 5: an opening one has its upright at x + 10 and arms reaching x + 35, a
            // closing one its upright at x + 30 and arms back to x + 5. It rises three and a half
            // line spaces from y.
            const int m = w / 8;
            const int h = 7 * s / 2;
            CMPoint points[4];
            if (opening) {
                points[0] = CMPoint(*x + w - m, y);
                points[1] = CMPoint(*x + 2 * m, y);
                points[2] = CMPoint(*x + 2 * m, y - h);
                points[3] = CMPoint(*x + w - m, y - h);
            } else {
                points[0] = CMPoint(*x + m, y);
                points[1] = CMPoint(*x + w - 2 * m, y);
                points[2] = CMPoint(*x + w - 2 * m, y - h);
                points[3] = CMPoint(*x + m, y - h);
            }
            // Scales with the staff in whole units: 4 at 100 percent, 2 at 50, and never under 1.
            const int penWidth = 45 * percent / 1000;
            QPen pen(dc->GetTextColor());
            pen.setWidth(penWidth > 1 ? penWidth : 1);
            const QPen oldPen = *dc->SelectPen(&pen);
            const bool oldAntialiasing = dc->SetAntialiasing(false);
            dc->Polyline(points, 4);
            dc->SetAntialiasing(oldAntialiasing);
            dc->RestorePen(oldPen);
        }
    }
    dc->SelectFont(&oldFont);
    *x += w;
}

// Centres both numbers in the common width: with width 70 a lower number 50 wide starts 10 to the
// right. The caller has the digit font selected and passes widths that may be the fixed cell
// instead of the measured text.
void CScTimeSignMsg::DrawFraction(CMDC* dc, int x, int y, int s, int width, const CMString& upper,
                                  int upperWidth, const CMString& lower, int lowerWidth)
{
    const bool numberStaff = IsOnNumberStaff();
    // On a number staff each number moves 8 units away from the middle to make room for the bar
    // between them.
    const int gap = numberStaff ? 8 : 0;
    dc->TextOut(x + (width - upperWidth) / 2, y - gap - 2 * s, upper);
    dc->TextOut(x + (width - lowerWidth) / 2, y + gap, lower);
    // A number staff has no lines between the numbers, so a fraction bar separates them.
    if (numberStaff)
        dc->DrawParallelogram(x, y - 2 * s - 1, x + width, y - 2 * s - 1, 2, 0);
}

void CScTimeSignMsg::DrawMainTime(CMDC* dc, const CScScoreFontCode* table, int* x, int y, int s, bool draw)
{
    // Only the text and denominator come from the dummy; the symbol flag tested below is this
    // object's own.
    const CScTimeSignMsg* source = m_pDummy ? m_pDummy.data() : this;
    const CMString text = source->m_timeText;
    const int denominator = source->m_nTimeDn;
    const QFont oldFont = SelectDigitFont(dc, table, s);
    QChar symbol;
    if (IsStyleFlag1()) {
        // The text must match exactly, so "2+2" over 4 stays a fraction even with the flag set. A
        // symbol left null means the numbers are drawn.
        if (text.compare(QLatin1String("4"), Qt::CaseInsensitive) == 0 && denominator == 4)
            symbol = table->GetCommonTime();
        else if (text.compare(QLatin1String("2"), Qt::CaseInsensitive) == 0 && denominator == 2)
            symbol = table->GetAllaBreve();
    }
    if (!symbol.isNull()) {
        if (draw)
            dc->DrawChar(*x, y - s, symbol, false);
        *x += dc->GetCharWidth(symbol);
    } else {
        const CMString upper = TextToGlyphs(table, text);
        const CMString lower = NumberToGlyphs(table, denominator);
        // A single digit counts a fixed width, so that one-digit signatures line up across staves.
        const int upperWidth = upper.size() == 1 ? kDigitCellWidth : dc->GetTextWidth(upper);
        const int lowerWidth = lower.size() == 1 ? kDigitCellWidth : dc->GetTextWidth(lower);
        const int w = std::max(upperWidth, lowerWidth);
        // The fixed cell of a digit leaves room on both sides of the glyph; a wider fraction ("3+2+3" over 8,
        // "12" over 8) fills its measured width to the edge, so it gets a quarter space of its own on either
        // side, or its first digit meets the key's last accidental and its last one the first note.
        const int margin = w > kDigitCellWidth ? s / 4 : 0;
        *x += margin;
        if (draw)
            DrawFraction(dc, *x, y, s, w, upper, upperWidth, lower, lowerWidth);
        *x += w + margin;
    }
    dc->SelectFont(&oldFont);
}

void CScTimeSignMsg::DrawMixedPart(CMDC* dc, const CScScoreFontCode* table, int* x, int y, int part, int s,
                                   bool draw)
{
    const int up = GetMixedTimeUpAt(part);
    const int down = GetMixedTimeDnAt(part);
    const QFont oldFont = SelectDigitFont(dc, table, s);
    QChar symbol;
    if (IsStyleFlag4()) {
        if (up == 4 && down == 4)
            symbol = table->GetCommonTime();
        else if (up == 2 && down == 2)
            symbol = table->GetAllaBreve();
    }
    if (!symbol.isNull()) {
        if (draw)
            dc->DrawChar(*x, y - s, symbol, false);
        *x += dc->GetCharWidth(symbol);
    } else {
        const CMString upper = NumberToGlyphs(table, up);
        const CMString lower = NumberToGlyphs(table, down);
        // Mixed parts use measured widths without the fixed digit cell, and get their quarter
        // space on the left only.
        const int upperWidth = dc->GetTextWidth(upper);
        const int lowerWidth = dc->GetTextWidth(lower);
        const int w = std::max(upperWidth, lowerWidth);
        *x += s / 4;
        if (draw)
            DrawFraction(dc, *x, y, s, w, upper, upperWidth, lower, lowerWidth);
        *x += w;
    }
    dc->SelectFont(&oldFont);
}

// Uses the font selected around the helpers, not the digit font. The sign stands between two
// quarter spaces: with s 40 and a glyph 30 wide it is drawn at x + 10 and x moves on by 50.
void CScTimeSignMsg::DrawPlus(CMDC* dc, const CScScoreFontCode* table, int* x, int y, int s, bool draw)
{
    const QChar plus = table->GetTimePlus();
    if (draw)
        dc->DrawChar(*x + s / 4, y - s, plus, false);
    *x += dc->GetCharWidth(plus) + s / 2;
}

void CScTimeSignMsg::CopyTimeSign(CScTimeSignMsg* other)
{
    if (!other)
        return;
    // Named with its class because a plain CopyFrom call would come back here through the
    // override. The values then pass through the setters one by one, so a zero denominator in the
    // source would leave this one's in place.
    CScObject::CopyFrom(other);
    SetStyleFlags(static_cast<short>(other->m_nStyle));
    SetTimeText(other->m_timeText);
    SetTimeUp(other->m_nTimeUp);
    SetTimeDn(other->m_nTimeDn);
    SetMixedTimeUp(static_cast<int>(other->m_nMixedUp));
    SetMixedTimeDn(static_cast<int>(other->m_nMixedDn));
}

void CScTimeSignMsg::CopyData(CScObject* other)
{
    // The base data is copied for any object, the signature's own members only from another time
    // signature. They are assigned directly, including the recognized mark, which has no property
    // of its own here.
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScTimeSignMsg*>(other)) {
        m_nStyle = source->m_nStyle;
        m_timeText = source->m_timeText;
        m_nTimeUp = source->m_nTimeUp;
        m_nTimeDn = source->m_nTimeDn;
        m_nMixedUp = source->m_nMixedUp;
        m_nMixedDn = source->m_nMixedDn;
        m_bRecognized = source->m_bRecognized;
    }
}

void CScTimeSignMsg::CopyFrom(CScObject* other)
{
    // A source of another class still hands over its base data.
    if (auto* source = qobject_cast<CScTimeSignMsg*>(other))
        CopyTimeSign(source);
    else
        CScObject::CopyFrom(other);
}

void CScTimeSignMsg::SetProperty(int id, const void* value)
{
    // The pointer carries no type, so the value behind it must have exactly the member's type: two
    // bytes for the style, a CMString for the text, one byte for each main number and four for
    // each packed word.
    switch (id) {
    case kPropStyle:
        m_nStyle = *static_cast<const unsigned short*>(value);
        break;
    case kPropTimeText:
        m_timeText = *static_cast<const CMString*>(value);
        break;
    case kPropTimeUp:
        m_nTimeUp = *static_cast<const unsigned char*>(value);
        break;
    case kPropTimeDn:
        m_nTimeDn = *static_cast<const unsigned char*>(value);
        break;
    case kPropMixedTimeUp:
        m_nMixedUp = *static_cast<const unsigned int*>(value);
        break;
    case kPropMixedTimeDn:
        m_nMixedDn = *static_cast<const unsigned int*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScTimeSignMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropStyle:
        return ScStreamReadValue<quint16>(device, &m_nStyle);
    case kPropTimeText:
        // The string's form depends on the stream, which the context tells.
        return m_timeText.Read(device, ScTagged::StringKind(context));
    case kPropTimeUp:
        return ScStreamReadValue<quint8>(device, &m_nTimeUp);
    case kPropTimeDn:
        if (!ScStreamReadValue<quint8>(device, &m_nTimeDn))
            return false;
        // A zero denominator would divide every bar length by zero.
        return m_nTimeDn != 0;
    case kPropMixedTimeUp:
        return ScStreamReadValue<quint32>(device, &m_nMixedUp);
    case kPropMixedTimeDn:
        return ScStreamReadValue<quint32>(device, &m_nMixedDn);
    default:
        // Tags not known here belong to the base class.
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScTimeSignMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // The text is written even when empty: a stream without it reads as a new signature's "4".
    if (!Write<quint16>(device, kPropStyle, m_nStyle) ||
        !ScTagged::WriteString(device, kPropTimeText, m_timeText) ||
        !Write<quint8>(device, kPropTimeUp, m_nTimeUp) || !Write<quint8>(device, kPropTimeDn, m_nTimeDn) ||
        !Write<quint32>(device, kPropMixedTimeUp, m_nMixedUp) ||
        !Write<quint32>(device, kPropMixedTimeDn, m_nMixedDn))
        return false;
    return CScObject::WriteProperties(device, context);
}
