/*
 * Draws, stores and places a repeat sign for one or two bars. The glyph's box is computed from the
 * kind, the size and the line space, while the bracket rectangles are filled by drawing and kept
 * until something that shapes them changes. An empty bracket rectangle therefore means "measure
 * again", and GetBoundRect acts on it. A new sign hangs on the page until MouseDown finds it a
 * bar, and PlaceInBar then gives it its place there, as it does for a clone. Reading converts the
 * narrower kind and the uncentred x of older streams.
 */
#include "score/barsymbols/CScMeasReprizeMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/dynamics/MarkDrawing.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/notes/NoteGlyphBoxes.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QColor>
#include <QPoint>

#include <algorithm>

namespace {

// The undo menu names the placement of a sign as the command placing a sign during note input does.
constexpr int kActionNameTable = 4;
constexpr int kNamePlace = 187;

} // namespace

CScMeasReprizeMsg::CScMeasReprizeMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kMeasReprize);
}

// Records the change and then drops the measured rectangles, because both the glyph and the
// brackets beside it depend on the kind. An unchanged kind records nothing.
void CScMeasReprizeMsg::SetKind(short kind)
{
    if (kind == m_nKind)
        return;
    ChangeMember<short>(this, kPropKind, m_nKind, kind);
    ResetCachedRect();
    m_rcLeftBracket = m_rcRightBracket = CMRect();
}

void CScMeasReprizeMsg::SetSizePercent(short percent)
{
    if (percent == m_nSizePercent)
        return;
    ChangeMember<short>(this, kPropSizePercent, m_nSizePercent, percent);
    ResetCachedRect();
    m_rcLeftBracket = m_rcRightBracket = CMRect();
}

// Scales the glyph's box, adds a margin of 2 on each side and moves it left by half its width.
// With a line space of 32 at 100 percent the factor is 1.28: a box from 0 to 100 becomes -2 to
// 130, and after the shift by 66 it runs from -68 to 64.
CMRect CScMeasReprizeMsg::GetGlyphRect()
{
    const QChar glyph = CScKayFontCode::GetInstance()->GetMeasureRepeat(m_nKind);
    const tagRECT box = NoteGlyphBoxes::GetGlyphBoxRect(glyph.unicode());
    const double s = (GetLineSpace() * m_nSizePercent * 4 / 100) / 100.0;
    CMRect rect;
    rect.SetRect(static_cast<int>(box.left * s - 2), static_cast<int>(box.top * s - 2),
                 static_cast<int>(box.right * s + 2), static_cast<int>(box.bottom * s + 2));
    rect.NormalizeRect();
    rect.OffsetRect(-(rect.Width() >> 1), 0);
    return rect;
}

short CScMeasReprizeMsg::HitPart(CMDC*, QPoint* point)
{
    return MarkDrawing::HitBounds(this, point, true);
}

CMRect CScMeasReprizeMsg::GetBoundRect()
{
    CMRect rect = GetGlyphRect();
    if (GetBracketKind() != 0) {
        // The brackets have no computed box as the glyph has. If either rectangle is empty, both
        // are measured before they are united with the glyph.
        if (m_rcLeftBracket.IsRectEmpty() || m_rcRightBracket.IsRectEmpty())
            MarkDrawing::MeasureMark(this);
        rect.UnionRect(&rect, &m_rcLeftBracket, false);
        rect.UnionRect(&rect, &m_rcRightBracket, false);
    }
    return rect;
}

void CScMeasReprizeMsg::Draw(CMDC* dc, CScScore* score)
{
    // Outside edit status a sign whose editing has started is not drawn. Without a score this test
    // is passed over.
    if (!dc || (score && !score->IsEditStatus() && IsEditStarted()))
        return;
    // Selected alone on screen it points to its time in the bar, like the other marks.
    const CMRect arrow = MarkDrawing::DrawAnchorArrowOfSelected(dc, this, score);
    const QChar glyph = CScKayFontCode::GetInstance()->GetMeasureRepeat(m_nKind);
    // The glyph stands centred on the sign's x, its baseline at the sign's y.
    MarkDrawing::DrawMusicGlyphs(dc, this, CMString(QString(glyph)),
                                 CMDC::kAlignCenter | CMDC::kAlignBaseline);
    const CMRect box = GetGlyphRect();
    // The selection colour belongs to the screen: a selected sign prints in its own colour.
    const QColor pen(IsSelected() && !dc->IsPrinting() ? gColorSelection : GetColor());
    const CMRect drawn = DrawBracketsBeside(dc, box, pen, m_nSizePercent, &m_rcLeftBracket, &m_rcRightBracket);
    // The arrow belongs to the cached area, so that a later refresh covers it together with the
    // sign.
    SetCachedRect(MIDIMessageDrawing::UniteWithArrow(drawn, arrow));
}

int CScMeasReprizeMsg::SetAttribute(int code, int value, void* data)
{
    const int word = data ? *static_cast<const int*>(data) : value;
    if (code == MakeActionCode("SymZ")) {
        // Refreshes the area of the old size; the call after the change refreshes that of the new
        // one.
        Invalidate();
        SetSizePercent(static_cast<short>(word));
        Invalidate();
        return 0;
    }
    if (code == MakeActionCode("BRAC")) {
        // Brackets of another kind have other shapes: the next drawing measures them again.
        const int result = CScObject::SetAttribute(code, value, data);
        m_rcLeftBracket = m_rcRightBracket = CMRect();
        ResetCachedRect();
        return result;
    }
    if (code == MakeActionCode("ChSS")) {
        ScaleStaffStepOffsetY(word);
        return 0;
    }
    // For these two codes the data is a CScMoveRequest and not a plain number, so the distance
    // comes from its nStep. Without data or a score nothing moves.
    if (code == MakeActionCode("OffX") || code == MakeActionCode("OffY")) {
        CScScore* score = GetScore();
        if (!data || !score)
            return 0;
        const bool horizontal = code == MakeActionCode("OffX");
        if (score->IsPartScore()) {
            // A part score mirrors the main score's sign: only its own offsets move.
            const int distance = static_cast<const CScMoveRequest*>(data)->nStep;
            Invalidate();
            // The step is added to the present offset: an offset of 5 and a step of -3 give 2.
            if (horizontal)
                SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + distance));
            else
                SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + distance));
            Invalidate();
        } else {
            RelocateByStep(data, horizontal, false);
        }
        return 0;
    }
    return CScObject::SetAttribute(code, value, data);
}

// A copy made into a bar with a column and a system staff is placed afresh, since the copied time
// position was meant for another bar's length. Other copies keep the position they were given.
CScObject* CScMeasReprizeMsg::Clone(CScObject* super)
{
    CScObject* copy = CScObject::Clone(super);
    auto* sign = qobject_cast<CScMeasReprizeMsg*>(copy);
    auto* bar = qobject_cast<CScBar*>(super);
    if (sign && bar && bar->GetSuperGuideBar() && bar->GetSuperSystemStaff())
        sign->PlaceInBar(bar);
    return copy;
}

// While rests in empty bars are shown, the whole bar is refreshed along with the sign. Kind 1
// reaches over the next bar too, so that one is included when it exists.
void CScMeasReprizeMsg::Invalidate()
{
    CScObject::Invalidate();
    CScScore* score = GetScore();
    auto* bar = qobject_cast<CScBar*>(GetSuperObject());
    if (!score || !score->IsAbleToRefresh() || !bar ||
        !CDlgPreference_General::GetState_EmptyBarRestVisible() || IsPageAnchored())
        return;
    for (CScBar* each : {bar, m_nKind == 1 ? bar->GetNextBar() : nullptr}) {
        if (!each)
            continue;
        // The bar's rectangle is relative to the bar and has to be moved to its position on the
        // pages before it is added.
        CMRect whole = each->GetBoundRect();
        whole.OffsetRect(each->GetPositionOnPages());
        score->AddRefreshRect(whole);
    }
}

void CScMeasReprizeMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScMeasReprizeMsg*>(other)) {
        m_nKind = source->m_nKind;
        m_nSizePercent = source->m_nSizePercent;
    }
}

// Stores without recording. Both of the sign's own properties expect a pointer to a short; other
// ids go to the base class.
void CScMeasReprizeMsg::SetProperty(int id, const void* value)
{
    if (id == kPropKind)
        m_nKind = *static_cast<const short*>(value);
    else if (id == kPropSizePercent)
        m_nSizePercent = *static_cast<const short*>(value);
    else
        CScObject::SetProperty(id, value);
    // Undo and redo may bring another glyph, size or bracket kind back.
    ResetCachedRect();
    m_rcLeftBracket = m_rcRightBracket = CMRect();
}

bool CScMeasReprizeMsg::ReadObject(QIODevice* device, int length, void* context)
{
    auto* stream = static_cast<CScStreamContext*>(context);
    // Without a stream context the data is taken to be in the form written now, so neither
    // conversion below applies.
    const int version = stream ? stream->nVersion : CScStreamContext::kWriteVersion;
    // ReadProperty is reached through the base class's reading and learns the width of the kind
    // from this member. It is reset right after the read, before a failure can return.
    m_bReadingByteKind = version < kFirstVersionWithWideKind;
    const bool read = CScObject::ReadObject(device, length, context);
    m_bReadingByteKind = false;
    if (!read)
        return false;
    // The x of these streams was not centred, so half the glyph's width is added; a width of 132
    // moves the sign by 66. The width depends on kind and size, which is why this waits until the
    // tags are read.
    if (version < kFirstVersionWithCentredX) {
        const int shift = GetGlyphRect().Width() >> 1;
        auto* bar = qobject_cast<CScBar*>(GetSuperObject());
        // In a regular bar the offset from the time slice carries the shift; in an auxiliary bar
        // or outside a bar the plain x does.
        if (bar && !bar->GetFlag(CScBar::kFlagAuxiliaryBar))
            SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + shift));
        else
            SetPosX(GetPosX() + shift);
    }
    return true;
}

bool CScMeasReprizeMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropKind:
        if (m_bReadingByteKind) {
            // Only one byte was stored here. Reading two would take a byte of what follows and put
            // the rest of the stream out of step.
            quint8 kind = 0;
            if (!ScStreamReadValue<quint8>(device, &kind))
                return false;
            m_nKind = kind;
            return true;
        }
        return ScStreamReadValue<qint16>(device, &m_nKind);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_nSizePercent);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScMeasReprizeMsg::WriteProperties(QIODevice* device, void* context)
{
    // The kind is written even when it is 0, but a size of 100 percent is left out, so a sign read
    // back then keeps its initial size.
    if (!ScTagged::Write<qint16>(device, kPropKind, m_nKind) ||
        (m_nSizePercent != 100 && !ScTagged::Write<qint16>(device, kPropSizePercent, m_nSizePercent)))
        return false;
    return CScObject::WriteProperties(device, context);
}

// Sets the time position, clears the offset from it and sets the height; without a column nothing
// changes. For a duration of 1920, kind 0 stands at 960 and other kinds at 1919, the last time
// unit still inside the bar.
void CScMeasReprizeMsg::PlaceInBar(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    // An empty regular bar lasts its nominal length. A two-bar sign stands over the bar line at the bar's
    // end, a one-bar sign in the bar's middle.
    const int duration = std::max(column->GetMaxVisibleBarDuration(), column->GetBarDuration());
    SetTimePosition(m_nKind != 0 ? duration - 1 : duration / 2);
    SetTimeSliceOffsetX(0);
    // Smaller y is higher, so the sign's baseline stands one line space above the bar's origin.
    SetPosY(-bar->GetLineSpace());
}

bool CScMeasReprizeMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // A sign still being placed has the page as its parent. One that already stands in a bar takes
    // the base class's handling of the click.
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!score || !score->IsEditStatus() || !point || !page)
        return CScObject::MouseDown(dc, point, modifiers);
    CMPoint at(point->x(), point->y());
    CMPoint local;
    if (CScBar* bar = page->FindBarAtPoint(&at, &local, false, false)) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // A bar takes one sign of each kind: the click is used up and nothing is placed. Signs
            // marked as deleted can still be among the bar's children and do not count, and a sign
            // of another kind does not block the new one.
            auto* sign = qobject_cast<CScMeasReprizeMsg*>(sub);
            if (sign && !sign->IsDeleted() && sign->GetKind() == m_nKind)
                return true;
        }
    }
    // PlaceInBar is handed over as the step that positions the sign, so its place follows from the
    // bar and not from the exact point clicked.
    BarMarkPlacement::PlaceAtPoint(this, point, tr("A repeat sign cannot be placed outside a bar."),
                                   BarMarkPlacement::Owner::kBarUnderClick,
                                   [this](CScBar* bar, CMPoint*) { PlaceInBar(bar); },
                                   LoadTableString(kActionNameTable, kNamePlace));
    return true;
}
