/*
 * Draws a short text of music glyphs, or one of the fixed barred glyphs, and remembers the box it
 * covered. The setters go through ChangeMember with a property id, ApplyProperty stores a value by
 * the same id, and the stream uses those ids as its tags. DrawShape measures while it draws and
 * leaves the result in m_rcShape, which GetBoundRect widens for the cached rectangle. Before the
 * first drawing, and after ApplyProperty or CopyData has emptied m_rcShape, GetBoundRect works
 * from an estimate instead.
 */
#include "score/graphics/CScMusicSymbolMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

namespace {

// Both barred glyphs are drawn in the default music font whatever m_fontName holds, since
// DrawShape uses the symbol's own font for variant 0 alone.
constexpr ushort kBarredGlyph = 0xF0D9;
constexpr ushort kLeftBarredGlyph = 0xF055;

// The string table's entry wins when it is not empty. DrawShape compares m_fontName with this
// result to decide whether the glyph boxes apply, so a symbol's font counts as the music font only
// while the two names match.
CMString DefaultFontName()
{
    const CMString name = LoadTableString(2, 2);
    return name.IsEmpty() ? CScKayFontCode::GetInstance()->GetMusicFontName() : name;
}

} // namespace

CScMusicSymbolMsg::CScMusicSymbolMsg(CScObject* superObject) : CScBaseGraphicMsg(superObject)
{
    SetObjectKind(ScKind::kMusicSymbol);
    m_fontName = DefaultFontName();
    // An empty shape means "not drawn yet" to GetBoundRect.
    m_rcShape.SetRectEmpty();
}

// The name matters only for variant 0 with exactly one glyph; longer texts and the barred variants
// use the default music font. An empty name stands for that font too.
void CScMusicSymbolMsg::SetFontName(const CMString& name)
{
    ChangeMember<CMString>(this, kPropFontName, m_fontName, name);
    ResetCachedRect();
}

void CScMusicSymbolMsg::SetFontSize(int size)
{
    ChangeMember<int>(this, kPropFontSize, m_nFontSize, size);
    ResetCachedRect();
}

void CScMusicSymbolMsg::SetText(const CMString& text)
{
    ChangeMember<CMString>(this, kPropText, m_text, text);
    ResetCachedRect();
}

void CScMusicSymbolMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ResetCachedRect();
}

void CScMusicSymbolMsg::SetVariant(short variant)
{
    ChangeMember<short>(this, kPropVariant, m_nVariant, variant);
    ResetCachedRect();
}

// Only the percentage changes, never the font size. The division drops the fraction: 75 percent
// scaled by 50 gives 3750 / 100 = 37.
void CScMusicSymbolMsg::ScaleBy(int percent)
{
    SetSizePercent(static_cast<short>(m_nSizePercent * percent / 100));
}

int CScMusicSymbolMsg::SetAttribute(int code, int value, void* data)
{
    if (code == MakeActionCode("SymZ")) {
        // When data is given it must point to an int, and it takes precedence over value.
        const int percent = data ? *static_cast<const int*>(data) : value;
        // Invalidated before and after the change, so that both the old and the new area are
        // repainted.
        Invalidate();
        SetSizePercent(static_cast<short>(percent));
        Invalidate();
        return 0;
    }
    return CScBaseGraphicMsg::SetAttribute(code, value, data);
}

CMString CScMusicSymbolMsg::Glyphs() const
{
    if (m_nVariant == 1 || m_nVariant == 2)
        return CMString(QString(QChar(kBarredGlyph)));
    if (m_nVariant == 3)
        return CMString(QString(QChar(kLeftBarredGlyph)));
    return m_text;
}

// 12 points at 150 percent give 18. At 5 percent the division gives 0, which is raised to 1 so
// that no font of size 0 is asked for.
int CScMusicSymbolMsg::ScaledFontSize() const
{
    return std::max(1, m_nFontSize * m_nSizePercent / 100);
}

CMRect CScMusicSymbolMsg::GlyphBox(ushort code, int fontSize)
{
    // The font size is in points: the em spans four units a point.
    const CMRect box = NoteGlyphBoxes::GetScaledGlyphBox(code, 4 * fontSize);
    if (!box.IsRectEmpty())
        return box;
    // A glyph the table does not list is measured in the music font itself, one unit a pixel.
    QFont font(DefaultFontName());
    font.setPixelSize(std::max(1, 4 * fontSize));
    const QRect measured = QFontMetrics(font).boundingRect(QChar(code));
    if (measured.isEmpty())
        return CMRect();
    CMRect rect;
    // QRect's right() and bottom() name the last pixel inside, so one is added for the outer edge:
    // left 2 and width 10 have right() 11 and give 12.
    rect.SetRect(measured.left(), measured.top(), measured.right() + 1, measured.bottom() + 1);
    return rect;
}

// Used only for texts of several glyphs: one that begins with U+F0F2 is drawn from x = 10, while
// its box still begins at 0.
int CScMusicSymbolMsg::LeadingOffset(ushort first)
{
    switch (first) {
    case 0xF0F2:
        return 10;
    case 0xF0F3:
        return 3;
    case 0xF0F5:
        return 15;
    default:
        return 0;
    }
}

// A last glyph U+F0F2 takes 3 units off the box: a text drawn from 0 with a width of 40 gets its
// right edge at 37.
int CScMusicSymbolMsg::TrailingOffset(ushort last)
{
    return last == 0xF0F5 ? 9 : (last == 0xF0F2 ? -3 : 0);
}

void CScMusicSymbolMsg::DrawShape(CMDC* dc, CScScore* score)
{
    const CMString glyphs = Glyphs();
    const CMColorRef colour = OutlineColor(dc, score);
    if (glyphs.IsEmpty()) {
        // Nothing drawn: hit where it last stood.
        SetCachedRect(GetBoundRect());
        return;
    }
    CMDCState state(dc);
    const CMColorRef oldText = dc->SetTextColor(colour);
    CMRect shape;
    // The scaled size is put into the font here, so the measured shape needs no further scaling,
    // unlike the other branch.
    if (m_nVariant == 0 && glyphs.GetLength() == 1) {
        // One glyph in the symbol's own font at its scaled size.
        const int size = ScaledFontSize();
        CMFont font;
        font.SetFontForDC(m_fontName.IsEmpty() ? DefaultFontName() : m_fontName, 4 * size, dc, 0);
        dc->SelectFont(&font);
        const CMFontSize extent = dc->TextOut(0, 0, glyphs);
        // The music font's glyphs have their boxes; a text font's glyph its measured extent.
        const bool musicFont = m_fontName.IsEmpty() || m_fontName == DefaultFontName();
        shape = musicFont ? GlyphBox(QString(glyphs).at(0).unicode(), size) : CMRect();
        if (shape.IsRectEmpty())
            shape.SetRect(0, -extent.GetAscent(), extent.GetWidth(), extent.GetDescent());
    } else {
        // Bars and several glyphs: the music font at the font size, the whole scaled about the origin.
        const CMPoint window = dc->GetWindowOrg();
        const CMPoint viewport = dc->GetViewportOrg();
        const int zoom = dc->GetZoom();
        // LPtoDP must run while the old mapping is still in force. The symbol's origin then
        // becomes the viewport origin, so the changed zoom scales about that point and does not
        // shift the symbol.
        dc->SetViewportOrg(dc->LPtoDP(CMPoint(0, 0)));
        dc->SetWindowOrg(0, 0);
        dc->SetZoom(zoom * m_nSizePercent / 100);
        CMFont font;
        font.SetFontForDC(DefaultFontName(), 4 * m_nFontSize, dc, 0);
        dc->SelectFont(&font);
        const QString text = glyphs;
        if (m_nVariant == 1 || m_nVariant == 2) {
            shape = GlyphBox(kBarredGlyph, m_nFontSize);
            if (m_nVariant == 2) {
                dc->TextOut(0, 0, glyphs);
            } else {
                // Lowered by its own depth; the bar stays on the line.
                dc->TextOut(0, shape.bottom(), glyphs);
                // The box follows the lowered glyph: top -20 and bottom 6 become -14 and 12, the
                // height staying 26.
                shape.SetRect(shape.left(), shape.top() + shape.bottom(), shape.right(), 2 * shape.bottom());
            }
            // The bar reaches a third of the glyph's width past each side: a box 30 wide gets a
            // bar of 50, and the shape is widened to match.
            const int e = shape.Width() / 3;
            dc->FillRect(CMRect(shape.left() - e, -2, shape.right() + e, 0), colour);
            shape.InflateRect(e, 0);
        } else if (m_nVariant == 3) {
            shape = GlyphBox(kLeftBarredGlyph, m_nFontSize);
            dc->TextOut(0, 0, glyphs);
            dc->FillRect(CMRect(-2, shape.top(), 0, shape.bottom()), colour);
        } else {
            shape.SetRectEmpty();
            bool any = false;
            for (QChar glyph : text) {
                const CMRect box = GlyphBox(glyph.unicode(), m_nFontSize);
                // The first box is taken as it is, so that the union does not start from the empty
                // rectangle at the origin.
                if (!any)
                    shape = box;
                else
                    shape.UnionRect(&shape, &box, true);
                any = true;
            }
            const int x0 = LeadingOffset(text.at(0).unicode());
            const CMFontSize extent = dc->TextOut(x0, 0, glyphs);
            // The union of the glyph boxes supplies only the top and bottom; the sides come from
            // the text as laid out, since each box is measured from its own glyph's origin.
            shape.SetRect(0, shape.top(), x0 + extent.GetWidth() + TrailingOffset(text.at(text.size() - 1).unicode()),
                          shape.bottom());
        }
        dc->SetZoom(zoom);
        dc->SetViewportOrg(viewport);
        dc->SetWindowOrg(window);
        // The shape was measured at the unscaled font size, so it is scaled here to match what the
        // zoom drew. Halves round away from zero on the outer sides: at 150 percent a left of -3
        // gives -5 and a right of 5 gives 8.
        shape.SetRect(static_cast<int>(shape.left() * m_nSizePercent / 100.0 - 0.5),
                      static_cast<int>(shape.top() * m_nSizePercent / 100.0 - 0.5),
                      static_cast<int>(shape.right() * m_nSizePercent / 100.0 + 0.5),
                      static_cast<int>(shape.bottom() * m_nSizePercent / 100.0 + 0.5));
    }
    dc->SetTextColor(oldText);
    shape.NormalizeRect();
    // Stored before GetBoundRect is called, which reads it.
    m_rcShape = shape;
    SetCachedRect(GetBoundRect());
}

CMRect CScMusicSymbolMsg::GetBoundRect()
{
    if (m_rcShape.IsRectNull()) {
        // Before the first drawing: the glyph's box, or an em square for a glyph without one.
        const int size = 4 * ScaledFontSize();
        CMRect rect;
        // At a scaled size of 12 points the em is 48 units, so two glyphs are taken as 96 wide, 48
        // above the line and 12 below it.
        rect.SetRect(0, -size, size * std::max(1, int(Glyphs().GetLength())), size / 4);
        const QString text = Glyphs();
        if (text.size() == 1) {
            const CMRect box = GlyphBox(text.at(0).unicode(), ScaledFontSize());
            if (!box.IsRectEmpty())
                rect = box;
        }
        rect.InflateRect(4, 4);
        return rect;
    }
    CMRect rect = m_rcShape;
    rect.InflateRect(4, 4);
    return rect;
}

// Returns false, placing nothing, when the object is no page, no container lies at the point, or
// the text is empty; the barred variants have a glyph even without text.
bool CScMusicSymbolMsg::PlaceByClick(CScScore* score, CScObject* page, CMPoint onPage)
{
    auto* sheet = qobject_cast<CScPage*>(page);
    CMPoint local;
    CScObject* container = sheet ? ContainerAt(sheet, onPage, &local) : nullptr;
    if (!container || Glyphs().IsEmpty())
        return false;
    CreatePlacedCopy(score, container, local);
    return true;
}

void CScMusicSymbolMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScMusicSymbolMsg*>(other)) {
        m_fontName = source->m_fontName;
        m_nFontSize = source->m_nFontSize;
        m_text = source->m_text;
        m_nSizePercent = source->m_nSizePercent;
        m_nVariant = source->m_nVariant;
        // The source's drawn shape is not taken over; the copy is estimated until it is drawn
        // itself.
        m_rcShape.SetRectEmpty();
    }
}

// The value must point to the type its setter recorded: CMString for the name and text, int for
// the font size, short for the percent and variant.
void CScMusicSymbolMsg::ApplyProperty(int id, const void* value)
{
    switch (id) {
    case kPropFontName:
        m_fontName = *static_cast<const CMString*>(value);
        break;
    case kPropFontSize:
        m_nFontSize = *static_cast<const int*>(value);
        break;
    case kPropText:
        m_text = *static_cast<const CMString*>(value);
        break;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        break;
    case kPropVariant:
        m_nVariant = *static_cast<const short*>(value);
        break;
    default:
        CScBaseGraphicMsg::ApplyProperty(id, value);
        return;
    }
    // Each property handled above can change the drawn box, so the measured one is dropped. Ids
    // passed to the base class return before this.
    m_rcShape.SetRectEmpty();
}

// The widths read here must match those in WriteProperties, or the tags that follow would be read
// from the wrong place.
bool CScMusicSymbolMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const int kind = ScTagged::StringKind(context);
    switch (static_cast<unsigned char>(tag)) {
    case kPropFontName:
        return m_fontName.ReadFontName(device, kind);
    case kPropFontSize:
        return ScStreamReadValue<qint32>(device, &m_nFontSize);
    case kPropText:
        return m_text.Read(device, kind);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    case kPropVariant:
        return ScStreamReadValue<qint16>(device, &m_nVariant);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

// Values at their defaults are left out, so a reader has to start from a newly constructed object.
// An empty font name then comes back as the default font name, which draws the same.
bool CScMusicSymbolMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!m_fontName.IsEmpty() && !(device->putChar(static_cast<char>(kPropFontName)) && m_fontName.WriteTo(device)))
        return false;
    if (m_nFontSize != kDefaultFontSize && !Write<qint32>(device, kPropFontSize, m_nFontSize))
        return false;
    if (!m_text.IsEmpty() && !ScTagged::WriteString(device, kPropText, m_text))
        return false;
    if (m_nSizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_nSizePercent))
        return false;
    if (m_nVariant != 0 && !Write<qint16>(device, kPropVariant, m_nVariant))
        return false;
    return CScObject::WriteProperties(device, context);
}
