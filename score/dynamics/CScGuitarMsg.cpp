/*
 * Draws a one-character mark, with brackets beside it where it has them, and handles its placing,
 * editing and storage. The character's box is computed from a table, so bounds need no drawing;
 * the bracket boxes are known once DrawGuitar has run, and GetBoundRect asks for a measurement
 * when they are empty. Whatever changes the kind, the size or the brackets must therefore clear
 * both bracket boxes and the cached rect. Setters go through ChangeMember, and SetProperty puts a
 * value back under the same property id.
 */
#include "score/dynamics/CScGuitarMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KeyMoveStep.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/dynamics/MarkDrawing.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/root/CScScore.h"
#include "score/structure/TaggedValue.h"

#include <QPoint>

#include <algorithm>

namespace {

// The characters of kinds 0 to 17, the same in every music font.
const char kCharacters[] = "pimacTHP0123456789";

// Coordinates are relative to the character's origin on the baseline: a negative top lies above
// it, and a positive bottom reaches below it, as the 22 of the p does.
struct CharacterBox
{
    int left;
    int right;
    int top;
    int bottom;
};

// The character's box in hundredths of the mark's size; every digit shares one box.
CharacterBox BoxOf(short kind)
{
    // Kind 0, the p, has no case of its own: it takes the second box of the default branch, while
    // kinds above 7 take the shared digit box.
    switch (kind) {
    case 1: return {1, 26, -69, 0};
    case 2: return {1, 78, -46, 0};
    case 3: return {3, 45, -47, 1};
    case 4: return {2, 41, -46, 1};
    case 5: return {1, 59, -67, 0};
    case 6: return {1, 70, -67, 0};
    case 7: return {1, 54, -67, 0};
    // The digits are the text font's, as tall as its capitals.
    default: return kind > 7 ? CharacterBox{0, 56, -72, 1} : CharacterBox{0, 47, -47, 22};
    }
}

// The string table and entry of the family the letters are drawn in.
constexpr int kFontNameTable = 2;
constexpr int kLetterFontEntry = 1;

} // namespace

CScGuitarMsg::CScGuitarMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kGuitar);
}

QChar CScGuitarMsg::GuitarCharacter(short kind)
{
    // The index is held inside the 18 characters. Digits start at index 8, so kind 8 shows 0 and
    // kind 17 shows 9, the digit being the kind less 8.
    return QChar::fromLatin1(kCharacters[kind >= 1 && kind <= kLastKind ? kind : 0]);
}

void CScGuitarMsg::SetKind(short kind)
{
    if (kind == m_nKind)
        return;
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
    ResetCachedRect();
    // GetBoundRect trusts bracket boxes that are not empty, so ones fitted to the old character
    // have to go along with the cached rect.
    m_rcLeftBracket = m_rcRightBracket = CMRect();
}

void CScGuitarMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ResetCachedRect();
    m_rcLeftBracket = m_rcRightBracket = CMRect();
}

CMRect CScGuitarMsg::GetGlyphRect()
{
    // Four line spaces are the height of a five-line staff, scaled by the percentage: a line space
    // of 25 gives 100 at 100 percent and 50 at 50 percent.
    const int size = GetLineSpace() * 4 * m_nSizePercent / 100;
    // Letters and digits stand at three quarters of the size, their boxes given at four fifths.
    const float f = static_cast<float>(size) / 100.0f * 0.8f;
    const CharacterBox box = BoxOf(m_nKind);
    CMRect rect;
    // Two units of margin are added on each side and the casts cut towards zero. At size 100 the
    // factor is 0.8, so the p's box (0, 47, -47, 22) becomes left -2, right 39, top -39, bottom
    // 19.
    rect.SetRect(static_cast<int>(box.left * f - 2.0), static_cast<int>(box.top * f - 2.0),
                 static_cast<int>(box.right * f + 2.0), static_cast<int>(box.bottom * f + 2.0));
    rect.NormalizeRect();
    // Half the width moves the box to the left: 41 wide gives 20, so -2 to 39 becomes -22 to 19.
    // DrawGuitar starts the character at the same half width, and the two must change together.
    const int half = rect.Width() / 2;
    rect.OffsetRect(-half, 0);
    return rect;
}

short CScGuitarMsg::HitPart(CMDC*, QPoint* point)
{
    return MarkDrawing::HitBounds(this, point, true);
}

CMRect CScGuitarMsg::GetBoundRect()
{
    CMRect rect = GetGlyphRect();
    if (GetBracketKind() != 0) {
        // One empty box is enough to measure again, since an empty one means that no drawing has
        // filled it since it was last cleared.
        if (m_rcLeftBracket.IsRectEmpty() || m_rcRightBracket.IsRectEmpty())
            MarkDrawing::MeasureMark(this);
        rect.UnionRect(&rect, &m_rcLeftBracket, false);
        rect.UnionRect(&rect, &m_rcRightBracket, false);
    }
    return rect;
}

void CScGuitarMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || (score && !score->IsEditStatus() && IsEditStarted()))
        return;
    const CMRect arrow = MarkDrawing::DrawAnchorArrowOfSelected(dc, this, score);
    // DrawGuitar overwrites the cached rect with the character and its brackets, so the arrow's
    // area can be added only afterwards. GetBoundRect does not read the cached rect, which keeps
    // the arrow out of the mark's bounds.
    DrawGuitar(dc);
    if (!arrow.IsRectEmpty())
        SetCachedRect(MIDIMessageDrawing::UniteWithArrow(GetCachedRect(), arrow));
}

void CScGuitarMsg::DrawGuitar(CMDC* dc)
{
    // The selection colour belongs to the screen: a selected mark prints in its own colour.
    const CMColorRef color = IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor();
    const int size = std::max(1, GetLineSpace() * 4 * m_nSizePercent / 100);
    const CMRect glyph = GetGlyphRect();
    {
        CMDCState state(dc);
        const CMColorRef oldColor = dc->SetTextColor(color);
        CMFont font;
        // The split at 7 matches BoxOf: digits come from the text font and letters from the named
        // family, and their boxes are measured for those fonts.
        const CMString family = m_nKind > 7 ? CScKayFontCode::GetInstance()->GetTextFontName()
                                            : LoadTableString(kFontNameTable, kLetterFontEntry);
        font.SetFontForDC(family, size * 3 / 4, dc, 0);
        dc->SelectFont(&font);
        dc->DrawChar(-(glyph.Width() / 2), 0, GuitarCharacter(m_nKind), true);
        dc->SetTextColor(oldColor);
    }
    // The returned area becomes the repaint area, while the two bracket boxes are kept separately
    // for GetBoundRect.
    SetCachedRect(DrawBracketsBeside(dc, glyph, color, m_nSizePercent, &m_rcLeftBracket, &m_rcRightBracket));
}

bool CScGuitarMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return CScObject::MouseDown(dc, point, modifiers);
    BarMarkPlacement::PlaceAtPoint(this, point, tr("A guitar mark cannot be placed outside a bar."));
    // The click counts as handled whatever came of the placement.
    return true;
}

int CScGuitarMsg::SetAttribute(int code, int value, void* data)
{
    switch (code) {
    case MakeActionCode("ChKn"):
        // The letters and the digits each go round in their own group.
        if (m_nKind >= 0 && m_nKind <= kLastKind) {
            // Kind 3 goes to 4, 7 back to 0 and 17 back to 8, so stepping never crosses between
            // letters and digits. A kind outside 0 to 17 stays as it is.
            short next = static_cast<short>(m_nKind + 1);
            if (m_nKind == kPullOff)
                next = 0;
            else if (m_nKind == kLastKind)
                next = kFirstDigit;
            Invalidate();
            SetKind(next);
            Invalidate();
        }
        return 0;
    case MakeActionCode("ChSS"): {
        const int word = data ? *static_cast<const int*>(data) : value;
        // Only the offset needs rescaling: the character takes its size from the line space
        // whenever it is drawn.
        ScaleStaffStepOffsetY(word);
        return 0;
    }
    case MakeActionCode("OffX"):
    case MakeActionCode("OffY"):
        MoveByKeyStep(this, code, data);
        return 0;
    case MakeActionCode("SymZ"):
        Invalidate();
        // The low 16 bits carry the percentage, taken from data when it is given and else from
        // value: 65686 gives 150.
        SetSizePercent(static_cast<short>((data ? *static_cast<const int*>(data) : value) & 0xFFFF));
        Invalidate();
        return 0;
    case MakeActionCode("BRAC"): {
        // Brackets of another kind have other shapes: the next drawing measures them again.
        const int result = CScObject::SetAttribute(code, value, data);
        m_rcLeftBracket = m_rcRightBracket = CMRect();
        ResetCachedRect();
        return result;
    }
    default:
        return CScObject::SetAttribute(code, value, data);
    }
}

void CScGuitarMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScGuitarMsg*>(other)) {
        // The base is copied first. A setter that meets an equal value leaves the copied repaint
        // area alone; a different value discards it, so the mark is measured again.
        SetKind(source->m_nKind);
        SetSizePercent(source->m_nSizePercent);
    }
}

void CScGuitarMsg::SetProperty(int id, const void* value)
{
    // Values are assigned directly instead of through ChangeMember, so the clearing done by the
    // setters has to be repeated here.
    if (id == kPropKind || id == kPropSizePercent) {
        (id == kPropKind ? m_nKind : m_nSizePercent) = *static_cast<const short*>(value);
        ResetCachedRect();
        m_rcLeftBracket = m_rcRightBracket = CMRect();
        return;
    }
    CScObject::SetProperty(id, value);
}

bool CScGuitarMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    if (static_cast<unsigned char>(tag) == kPropKind)
        return ScStreamReadValue<qint16>(device, &m_nKind);
    if (static_cast<unsigned char>(tag) == kPropSizePercent)
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    return CScObject::ReadProperty(device, tag, context);
}

bool CScGuitarMsg::WriteProperties(QIODevice* device, void* context)
{
    // A size of 100 is left out of the stream, which relies on m_nSizePercent starting at 100 in
    // an object about to be read.
    if (!ScTagged::Write<qint16>(device, kPropKind, m_nKind) ||
        (m_nSizePercent != 100 && !ScTagged::Write<qint16>(device, kPropSizePercent, m_nSizePercent)))
        return false;
    return CScObject::WriteProperties(device, context);
}
