#include "score/dynamics/CScExpressionMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/outline/CMRectsBound.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KeyMoveStep.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/dynamics/BarMarkPlacement.h"
#include "score/dynamics/MarkDrawing.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/midievents/MIDIMessageDrawing.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/TaggedValue.h"
#include "score/texts/CMTE_Property.h"

#include <algorithm>

CScExpressionMsg::CScExpressionMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kExpression);
}

// Other words or another font take other room: each change is measured again at the next request.
void CScExpressionMsg::SetText(const CMString& text)
{
    if (text == m_text)
        return;
    ChangeMember<CMString>(this, kPropText, m_text, text);
    ResetCachedRect();
}

void CScExpressionMsg::SetFontName(const CMString& name)
{
    if (name == m_fontName)
        return;
    ChangeMember<CMString>(this, kPropFontName, m_fontName, name);
    ResetCachedRect();
}

void CScExpressionMsg::SetFontSize(int size)
{
    if (size == m_nFontSize)
        return;
    ChangeMember<int>(this, kPropFontSize, m_nFontSize, size);
    ResetCachedRect();
}

void CScExpressionMsg::SetFontStyle(unsigned char style)
{
    if (style == m_nFontStyle)
        return;
    ChangeMember<unsigned char>(this, kPropFontStyle, m_nFontStyle, style);
    ResetCachedRect();
}

int CScExpressionMsg::SetAttribute(int code, int value, void* data)
{
    const int word = data ? *static_cast<const int*>(data) : value;
    if (code == MakeActionCode("ChSS")) {
        // The words scale with their staff, and keep their distance from it in the staff's new size. A staff
        // that had no size gives no factor.
        const int oldSize = word / 1000;
        const int newSize = word % 1000;
        if (oldSize <= 0)
            return 0;
        Invalidate();
        SetFontSize(m_nFontSize * newSize / oldSize);
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() * newSize / oldSize));
        Invalidate();
        return 0;
    }
    if (code == MakeActionCode("FtNm") || code == MakeActionCode("FtSt") || code == MakeActionCode("FtSz")) {
        if (!data)
            return 0;
        Invalidate();
        if (code == MakeActionCode("FtNm"))
            SetFontName(*static_cast<const CMString*>(data));
        else if (code == MakeActionCode("FtSt"))
            SetFontStyle(*static_cast<const unsigned char*>(data));
        else if (word > 0)
            SetFontSize(word);
        Invalidate();
        return 0;
    }
    if (code == MakeActionCode("OffX") || code == MakeActionCode("OffY")) {
        MoveByKeyStep(this, code, data);
        return 0;
    }
    if (code == MakeActionCode("MvOb")) {
        // Words anchored to the page keep their place on it; words in a bar carried over another bar belong
        // to that bar from then on.
        if (data && GetScore() && !IsPageAnchored())
            MoveWithGroup(data);
        return 0;
    }
    if (code != MakeActionCode("FtUp"))
        return CScObject::SetAttribute(code, value, data);
    const auto* property = static_cast<const CMTE_Property*>(data);
    if (!property || value == -1)
        return 0;
    Invalidate();
    if (!property->GetFontName().isEmpty())
        SetFontName(property->GetFontName());
    if (property->GetFontSize() > 0)
        SetFontSize(property->GetFontSize());
    SetFontStyle(static_cast<unsigned char>(property->GetFontStyle()));
    Invalidate();
    return 0;
}

void CScExpressionMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScExpressionMsg*>(other)) {
        m_text = source->m_text;
        m_fontName = source->m_fontName;
        m_nFontSize = source->m_nFontSize;
        m_nFontStyle = source->m_nFontStyle;
        // The drawn area comes with the base's repaint area: a copy is met where the original is.
        m_drawnBody = source->m_drawnBody;
    }
    SetInPlaceEdited(false);
}

void CScExpressionMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    // Undo and redo bring other words or another font back: measured again as a setter does.
    case kPropText:
        m_text = *static_cast<const CMString*>(value);
        ResetCachedRect();
        break;
    case kPropFontName:
        m_fontName = *static_cast<const CMString*>(value);
        ResetCachedRect();
        break;
    case kPropFontSize:
        m_nFontSize = *static_cast<const int*>(value);
        ResetCachedRect();
        break;
    case kPropFontStyle:
        m_nFontStyle = *static_cast<const unsigned char*>(value);
        ResetCachedRect();
        break;
    default:
        CScObject::SetProperty(id, value);
        // An undo while the words are typed over shows them again where the step puts them.
        SetInPlaceEdited(false);
    }
}

bool CScExpressionMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropText:
        return m_text.Read(device, ScTagged::StringKind(context));
    case kPropFontName:
        // A stream that names no family draws the words in Verdana.
        return m_fontName.ReadFontName(device, ScTagged::StringKind(context));
    case kPropFontSize:
        if (m_bReadingShortSize) {
            qint16 size = 0;
            if (!ScStreamReadValue<qint16>(device, &size))
                return false;
            m_nFontSize = size;
            return true;
        }
        return ScStreamReadValue<qint32>(device, &m_nFontSize);
    case kPropFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nFontStyle);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScExpressionMsg::ReadObject(QIODevice* device, int length, void* context)
{
    auto* stream = static_cast<CScStreamContext*>(context);
    m_bReadingShortSize = stream && stream->nVersion < kFirstVersionWithWideSize;
    const bool read = CScObject::ReadObject(device, length, context);
    m_bReadingShortSize = false;
    return read;
}

bool CScExpressionMsg::WriteProperties(QIODevice* device, void* context)
{
    if ((!m_fontName.IsEmpty() && !ScTagged::WriteString(device, kPropFontName, m_fontName)) ||
        (!m_text.IsEmpty() && !ScTagged::WriteString(device, kPropText, m_text)) ||
        !ScTagged::Write<qint32>(device, kPropFontSize, m_nFontSize) ||
        !ScTagged::Write<quint8>(device, kPropFontStyle, m_nFontStyle))
        return false;
    return CScObject::WriteProperties(device, context);
}

CMRect CScExpressionMsg::GetBoundRect()
{
    if (GetCachedRect().IsRectEmpty())
        MarkDrawing::MeasureMark(this);
    // Nothing drawn (no words, or words being typed over) is nothing to meet.
    return GetCachedRect().IsRectEmpty() ? CMRect() : m_drawnBody;
}

short CScExpressionMsg::HitPart(CMDC*, QPoint* point)
{
    return MarkDrawing::HitBounds(this, point, true);
}

void CScExpressionMsg::Draw(CMDC* dc, CScScore* score)
{
    if (!dc || (score && !score->IsEditStatus() && IsEditStarted()) || IsInPlaceEdited())
        return;
    DrawExpression(dc, score);
}

void CScExpressionMsg::DrawExpression(CMDC* dc, CScScore* score)
{
    const CMRect arrow = MarkDrawing::DrawAnchorArrowOfSelected(dc, this, score);
    m_drawnBody = MarkDrawing::DrawText(dc, this, m_text, m_fontName, std::max<int>(1, m_nFontSize), m_nFontStyle);
    SetCachedRect(MIDIMessageDrawing::UniteWithArrow(m_drawnBody, arrow));
}

bool CScExpressionMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    // A selected mark is handed every double click of the view: only one on the mark opens its entry.
    if (score && !score->IsEditStatus() && point &&
        GetBoundRect().PtInRect(CMPoint(point->x(), point->y()))) {
        // The words being typed over are the one thing the user works on: the other selected symbols leave
        // the selection, or the next command would reach them too.
        CScSelect* select = GetSelect();
        if (select && select->IsMultiSelected()) {
            select->ClearSelection(true);
            select->SelectObject(this, modifiers, true);
        }
        // The double click takes up the technique tool as well: once these words are typed, a click opens
        // the entry on the next technique text or makes a new one where it falls, until Escape or another
        // tool ends it. The tool comes first: taking it up closes the entries that are open.
        CScEdit* edit = score->GetEdit();
        if (edit && qobject_cast<CScBar*>(GetSuperObject()))
            edit->BeginCreateObject(&CScExpressionMsg::staticMetaObject);
        if (BarMarkPlacement::OpenEntry(this))
            return true;
    }
    return CScObject::MouseDoubleClick(dc, point, modifiers);
}

bool CScExpressionMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus() || !point)
        return CScObject::MouseDown(dc, point, modifiers);
    // A template without words is a typing tool: its click opens the entry, on the technique text under the
    // point or at the point, and the words typed make the text.
    if (m_text.IsEmpty()) {
        OpenTypingEntry(point);
        return true;
    }
    BarMarkPlacement::PlaceAtPoint(this, point, tr("A technique text cannot be placed outside a bar."),
                                   BarMarkPlacement::Owner::kStaffBelowRule);
    return true;
}

CScBar* CScExpressionMsg::FindTargetBar(CScBar* bar, QPoint* point)
{
    return BarMarkPlacement::OwnerBar(bar, point, BarMarkPlacement::Owner::kStaffBelowRule);
}

bool CScExpressionMsg::FindDropTarget(CScPage* page, CMPoint point, CScObject** found, CMPoint* local)
{
    if (!CScObject::FindDropTarget(page, point, found, local))
        return false;
    BarMarkPlacement::HandDropToOwner(found, local, BarMarkPlacement::Owner::kStaffBelowRule);
    return true;
}

CMRect CScExpressionMsg::CalcTightRect(CScScore*)
{
    const CMRect text = GetBoundRect();
    // A staff's reach is kept in device pixels at 100 %, four units each: a box less than a pixel across
    // keeps its own size.
    const int width = text.Width() / 4 * 4;
    const int height = text.Height() / 4 * 4;
    if (width <= 0 || height <= 0)
        return text;
    return CMRect(text.left(), text.top(), text.left() + width, text.top() + height);
}

void CScExpressionMsg::AddToOutline(CMRectsBound* outline, CMPoint offset, bool)
{
    CScScore* score = GetScore();
    if (!outline || !IsVisible() || !score)
        return;
    CMRect tight = CalcTightRect(score);
    tight.OffsetRect(offset);
    outline->AddRect(tight);
}

bool CScExpressionMsg::AddContextMenuItems(QMenu* menu)
{
    CScScore* score = GetScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!menu)
        return false;
    if (!edit || edit->GetActiveEditWidget() || (select && select->IsMultiSelected()))
        return true;
    // The menu is the view's: the view makes the entry and opens the words for typing when it is chosen.
    ScEditorHost::Get()->AddInPlaceEntryMenuItem(menu, QString(LoadTableString(7, 376)), this);
    return true;
}

void CScExpressionMsg::OpenTypingEntry(QPoint* point)
{
    CScScore* score = GetScore();
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!edit || !page)
        return;
    const CMPoint onPages = page->GetAbsolutePos() + CMPoint(point->x(), point->y());
    CMPoint at(point->x(), point->y());
    CMPoint local;
    if (CScBar* bar = page->FindBarAtPoint(&at, &local, true, false)) {
        const CMPoint origin = bar->GetPositionOnPages();
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScExpressionMsg*>(sub);
            if (!text || text == this || text->IsDeleted() || !text->IsDrawable())
                continue;
            CMRect box = text->GetBoundRect();
            box.OffsetRect(origin + text->GetOffsetPoint());
            if (box.PtInRect(onPages) && BarMarkPlacement::OpenEntry(text))
                return;
        }
    }
    const int zoom = edit->GetEditViewDC() ? edit->GetEditViewDC()->GetZoom() : 100;
    edit->OpenExpressionEdit(onPages, nullptr, zoom);
}
