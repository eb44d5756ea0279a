#include "score/spanners/CScEndingMsg.h"

#include "foundation/containers/CMDWordArray.h"
#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/CMPen.h"
#include "foundation/outline/CMRectsBound.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/SelectionFeedback.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/spanners/SpannerRefreshBatch.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"
#include "score/texts/CMTE_Property.h"

#include <QtEndian>

#include <algorithm>
#include <iterator>
#include <vector>

CScEndingMsg::CScEndingMsg(CScObject* superObject) : CScMultiBarMsg(superObject)
{
    SetObjectKind(ScKind::kEnding);
    // A bracket read from a stream that does not hold its hooks and label place keeps these.
    const int space = GetLineSpace() > 0 ? GetLineSpace() : 24;
    m_nStaHeight = m_nEndHeight = static_cast<short>(2 * space);
    m_nLabelX = static_cast<short>(space / 2);
    m_nLabelY = static_cast<short>(2 * space);
    // A bracket made in a score takes the score's font and colour for volta labels.
    CScScore* score = superObject ? superObject->GetScore() : nullptr;
    if (CScScoreHeadFont* style = score ? score->GetHeadFont() : nullptr) {
        const CMFont* font = style->GetFontEndingText();
        m_fontName = font->GetFaceName();
        if (font->GetSize() > 0)
            m_nFontSize = static_cast<short>(font->GetSize());
        m_nFontStyle = static_cast<unsigned char>(font->GetStyle());
        SetColor(style->GetColorEndingText(), false);
    }
}

void CScEndingMsg::SetLabel(const QString& label)
{
    if (label != m_label)
        ChangeMember<CMString>(this, kPropLabel, m_label, CMString(label));
}

void CScEndingMsg::SetLineType(unsigned char type)
{
    ChangeMember<unsigned char>(this, kPropLineType, m_nLineType, type);
}

CMString CScEndingMsg::GetDrawnFontName() const
{
    return m_fontName.IsEmpty() ? CMString(QStringLiteral("Times New Roman")) : m_fontName;
}

void CScEndingMsg::SetFont(const CMString& family, int size, int style)
{
    if (family != m_fontName)
        ChangeMember<CMString>(this, kPropFont, m_fontName, family);
    ChangeMember<short>(this, kPropFontSize, m_nFontSize, static_cast<short>(size));
    ChangeMember<unsigned char>(this, kPropFontStyle, m_nFontStyle, static_cast<unsigned char>(style));
}

void CScEndingMsg::SetStaHeight(short height)
{
    ChangeMember<short>(this, kPropStaHeight, m_nStaHeight, height);
}

void CScEndingMsg::SetEndHeight(short height)
{
    ChangeMember<short>(this, kPropEndHeight, m_nEndHeight, height);
}

void CScEndingMsg::SetLabelX(short x)
{
    ChangeMember<short>(this, kPropLabelX, m_nLabelX, x);
}

void CScEndingMsg::SetLabelY(short y)
{
    ChangeMember<short>(this, kPropLabelY, m_nLabelY, y);
}

void CScEndingMsg::SetVerses(int mask)
{
    ChangeMember<int>(this, kPropVerses, m_nVerses, mask);
}

void CScEndingMsg::UpdateGuideBarVerses()
{
    CScBar* bar = GetStartBar();
    for (int i = 0; bar && i <= GetInterBarNum(); ++i, bar = bar->GetNextBar()) {
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            column->SetPlayPassMask(m_nVerses);
    }
}

void CScEndingMsg::SetBreakValue(int index, short value)
{
    ChangeMember<short>(this, kPropBrkStaInterBarNum + index, m_aBreak[index], value);
}

void CScEndingMsg::CopyData(CScObject* other)
{
    CScMultiBarMsg::CopyData(other);
    if (auto* source = qobject_cast<CScEndingMsg*>(other)) {
        std::copy(std::begin(source->m_aBreak), std::end(source->m_aBreak), std::begin(m_aBreak));
        m_label = source->m_label;
        m_fontName = source->m_fontName;
        m_nFontSize = source->m_nFontSize;
        m_nFontStyle = source->m_nFontStyle;
        m_nLineType = source->m_nLineType;
        m_nVerses = source->m_nVerses;
        // A copy stands where its original stood until it is laid out again.
        m_nStaHeight = source->m_nStaHeight;
        m_nEndHeight = source->m_nEndHeight;
        m_nLabelX = source->m_nLabelX;
        m_nLabelY = source->m_nLabelY;
    }
}

void CScEndingMsg::Delete(bool invalidate)
{
    CScScore* score = GetScore();
    CScMultiBarMsg::Delete(invalidate);
    // The passes were stamped into the columns: without this bracket they come from the others alone, and a
    // column no bracket covers any more plays in every pass.
    if (score) {
        score->RebuildBarArrays();
        score->UpdateEndingVerses();
        score->RecalcPlaybackTimes();
    }
}

void CScEndingMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropLabel:
        m_label = *static_cast<const CMString*>(value);
        break;
    case kPropFont:
        m_fontName = *static_cast<const CMString*>(value);
        break;
    case kPropFontSize:
        m_nFontSize = *static_cast<const short*>(value);
        break;
    case kPropFontStyle:
        m_nFontStyle = *static_cast<const unsigned char*>(value);
        break;
    case kPropLineType:
        m_nLineType = *static_cast<const unsigned char*>(value);
        break;
    case kPropVerses:
        m_nVerses = *static_cast<const int*>(value);
        break;
    case kPropStaHeight:
        m_nStaHeight = *static_cast<const short*>(value);
        break;
    case kPropEndHeight:
        m_nEndHeight = *static_cast<const short*>(value);
        break;
    case kPropLabelX:
        m_nLabelX = *static_cast<const short*>(value);
        break;
    case kPropLabelY:
        m_nLabelY = *static_cast<const short*>(value);
        break;
    case kPropBrkStaInterBarNum:
    case kPropBrkEndInterBarNum:
    case kPropBrkStaTimeSlice:
    case kPropBrkStaTimeSliceOffsetX:
    case kPropBrkEndTimeSlice:
    case kPropBrkEndTimeSliceOffsetX:
        m_aBreak[id - kPropBrkStaInterBarNum] = *static_cast<const short*>(value);
        break;
    default:
        CScMultiBarMsg::SetProperty(id, value);
    }
}

namespace {

unsigned short StreamVersionOf(void* context)
{
    const auto* stream = static_cast<const CScStreamContext*>(context);
    return stream ? stream->nVersion : CScStreamContext::kWriteVersion;
}

} // namespace

bool CScEndingMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // The present form leaves out passes 0; the older one always wrote them.
    if (StreamVersionOf(context) >= kFirstVersionWithGeometry)
        m_nVerses = 0;
    // A stream holds the bracket as it was, not the score's style for new brackets: a label font it leaves
    // out is the plain one, and a colour it leaves out is black.
    m_fontName = CMString();
    m_nFontSize = kPlainFontSize;
    m_nFontStyle = 0;
    SetColor(gColorBlack, false);
    return CScMultiBarMsg::ReadObject(device, length, context);
}

bool CScEndingMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const unsigned char id = static_cast<unsigned char>(tag);
    if (StreamVersionOf(context) < kFirstVersionWithGeometry) {
        // The older form: the font in three tags, the geometry not at all.
        switch (id) {
        case kPropFont:
            return m_fontName.Read(device, ScTagged::StringKind(context));
        case kOldTagFontSize:
            return ScStreamReadValue<qint16>(device, &m_nFontSize);
        case kOldTagFontStyle:
            return ScStreamReadValue<quint8>(device, &m_nFontStyle);
        case kPropEndHeight:
        case kPropLabelX:
        case kPropLabelY:
            return CScMultiBarMsg::ReadProperty(device, tag, context);
        default:
            break;
        }
    }
    switch (id) {
    case kPropLabel:
        return m_label.Read(device, ScTagged::StringKind(context));
    case kPropFont: {
        // The font record. Its family is read as a font name, except that a family of no characters stays
        // empty (the label's own default face) where a font record would take Verdana.
        qint32 size = 0;
        quint8 style = 0;
        char count[2] = {0, 0};
        if (!ScStreamReadValue<qint32>(device, &size) || !ScStreamReadValue<quint8>(device, &style) ||
            device->peek(count, 2) != 2)
            return false;
        CMString family;
        if (count[0] == 0 && count[1] == 0) {
            if (!device->skip(2))
                return false;
        } else if (!family.ReadFontName(device, ScTagged::StringKind(context))) {
            return false;
        }
        m_fontName = family;
        m_nFontSize = static_cast<short>(std::clamp<qint32>(size, 0, 32767));
        m_nFontStyle = style;
        return true;
    }
    case kPropStaHeight:
        return ScStreamReadValue<qint16>(device, &m_nStaHeight);
    case kPropEndHeight:
        return ScStreamReadValue<qint16>(device, &m_nEndHeight);
    case kPropLabelX:
        return ScStreamReadValue<qint16>(device, &m_nLabelX);
    case kPropLabelY:
        return ScStreamReadValue<qint16>(device, &m_nLabelY);
    case kPropLineType:
        return ScStreamReadValue<quint8>(device, &m_nLineType);
    case kPropVerses:
        return ScStreamReadValue<qint32>(device, &m_nVerses);
    case kPropBrkStaInterBarNum:
    case kPropBrkEndInterBarNum:
    case kPropBrkStaTimeSlice:
    case kPropBrkStaTimeSliceOffsetX:
    case kPropBrkEndTimeSlice:
    case kPropBrkEndTimeSliceOffsetX:
        return ScStreamReadValue<qint16>(device, &m_aBreak[id - kPropBrkStaInterBarNum]);
    default:
        return CScMultiBarMsg::ReadProperty(device, tag, context);
    }
}

bool CScEndingMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    char size[4];
    qToLittleEndian<qint32>(m_nFontSize, size);
    if (!device->putChar(static_cast<char>(kPropFont)) || device->write(size, 4) != 4 ||
        !device->putChar(static_cast<char>(m_nFontStyle)) || !m_fontName.Write(device))
        return false;
    if (!m_label.IsEmpty() && !ScTagged::WriteString(device, kPropLabel, m_label))
        return false;
    if (!Write<qint16>(device, kPropStaHeight, m_nStaHeight) ||
        !Write<qint16>(device, kPropEndHeight, m_nEndHeight) ||
        !Write<qint16>(device, kPropLabelX, m_nLabelX) || !Write<qint16>(device, kPropLabelY, m_nLabelY))
        return false;
    if (m_nLineType != 0 && !Write<quint8>(device, kPropLineType, m_nLineType))
        return false;
    if (m_nVerses != 0 && !Write<qint32>(device, kPropVerses, m_nVerses))
        return false;
    for (int i = 0; i < 6; ++i) {
        if (!Write<qint16>(device, kPropBrkStaInterBarNum + i, m_aBreak[i]))
            return false;
    }
    return CScMultiBarMsg::WriteProperties(device, context);
}

namespace {

// Line types: 0 solid, 1 solid open, 2 dashed, 3 dashed open, 4 solid with a break, 5 dashed with a break;
// anything else draws as 0.
bool IsDashedType(int type)
{
    return type == 2 || type == 3 || type == 5;
}

bool IsOpenType(int type)
{
    return type == 1 || type == 3;
}

bool IsBreakType(int type)
{
    return type == 4 || type == 5;
}

bool IsHandlePart(short part)
{
    return part == 1 || part == 2 || part == CScEndingMsg::kPartLabel ||
           (part >= CScEndingMsg::kPartStartHook && part <= CScEndingMsg::kPartBreakEnd);
}

bool IsLastInSystem(CScBar* bar)
{
    CScBar* next = bar->GetNextBar();
    return !next || next->GetSuperSystemStaff() != bar->GetSuperSystemStaff();
}

int BarX(CScBar* bar)
{
    return bar ? bar->GetPosX() : 0;
}

int ColumnX(CScBar* bar, int time)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return 0;
    // Time -1 stands for the column's left edge.
    return time < 0 ? 0 : column->GetPosXAtTime(time, 0);
}

} // namespace

CScBar* CScEndingMsg::GetBrkStaBar() const
{
    CScBar* start = GetStartBar();
    CScStaff* staff = start ? start->GetStaff() : nullptr;
    if (!staff || m_aBreak[0] < 0 || m_aBreak[0] > GetInterBarNum())
        return nullptr;
    return staff->GetBarAt(start->GetBarNo() + m_aBreak[0]);
}

CScBar* CScEndingMsg::GetBrkEndBar() const
{
    CScBar* start = GetStartBar();
    CScStaff* staff = start ? start->GetStaff() : nullptr;
    if (!staff || m_aBreak[1] < 0 || m_aBreak[1] > GetInterBarNum())
        return nullptr;
    return staff->GetBarAt(start->GetBarNo() + GetInterBarNum() - m_aBreak[1]);
}

void CScEndingMsg::GetOwnPoint(int index, int* count, int* ticks, int* offset) const
{
    const bool end = index == 1;
    *count = end ? GetInterBarNum() - m_aBreak[1] : m_aBreak[0];
    *ticks = m_aBreak[end ? 4 : 2];
    *offset = m_aBreak[end ? 5 : 3];
}

void CScEndingMsg::SetOwnPoint(int index, int count, int ticks, int offset)
{
    const bool end = index == 1;
    SetBreakValue(end ? 1 : 0, static_cast<short>(end ? GetInterBarNum() - count : count));
    SetBreakValue(end ? 4 : 2, static_cast<short>(ticks));
    SetBreakValue(end ? 5 : 3, static_cast<short>(offset));
}

void CScEndingMsg::KeepOwnPointsInside()
{
    if (GetInterBarNum() == 0 && IsBreakType(m_nLineType))
        SetLineType(m_nLineType == 4 ? 0 : 2);
}

void CScEndingMsg::FollowDeletedBars(int firstBarNo, int barCount)
{
    CScMultiBarMsg::FollowDeletedBars(firstBarNo, barCount);
    // The end break is counted back from the end: with bars gone between the two points it may now stand in
    // the start break's bar, or before it, and the gap would run backwards.
    if (GetInterBarNum() < 1 || m_aBreak[0] + m_aBreak[1] < GetInterBarNum())
        return;
    CScBar* start = GetStartBar();
    CScGuideBar* column = start ? start->GetSuperGuideBar() : nullptr;
    SetBrkStaInterBarNum(0);
    SetBrkEndInterBarNum(0);
    SetBrkStaTimeSlice(static_cast<short>(column ? column->GetMaxVisibleBarDuration() : 0));
    SetBrkStaTimeSliceOffsetX(0);
    SetBrkEndTimeSlice(-1);
    SetBrkEndTimeSliceOffsetX(0);
}

CMRect CScEndingMsg::MeasureLabelRect(CMPoint start)
{
    const CMRect kept = m_rectLabel;
    CMDC measure;
    measure.SetHitDraw(true);
    DrawLabel(&measure, start);
    const CMRect label = m_rectLabel;
    m_rectLabel = kept;
    return label;
}

void CScEndingMsg::AddAliasToRectsBound(CScMultiBarMsgAlias* alias, CMRectsBound* outline, CMPoint origin, bool)
{
    if (!alias || !outline)
        return;
    const int kind = GetSegmentKind(alias);
    if (kind < SegmentWhole || kind > SegmentLast)
        return;
    CMPoint p1;
    CMPoint p2;
    GetSegmentPoints(alias, &p1, &p2, kind);
    CMRect line(p1.x(), p1.y() - 4, p2.x(), p2.y() + 4);
    line.NormalizeRect();
    line.OffsetRect(origin);
    outline->AddRect(line);
    if (kind == SegmentWhole || kind == SegmentFirst) {
        CMRect label = MeasureLabelRect(p1);
        label.OffsetRect(origin);
        outline->AddRect(label);
    }
}

void CScEndingMsg::DrawLabel(CMDC* dc, CMPoint start)
{
    if (!dc || m_label.IsEmpty()) {
        m_rectLabel = CMRect();
        return;
    }
    const CMPoint at = start + CMPoint(m_nLabelX, m_nLabelY);
    // Model units are four to a point.
    CMFont font;
    font.SetFontForDC(GetDrawnFontName(), std::max(1, 4 * m_nFontSize), dc, m_nFontStyle);
    QFont* oldFont = dc->SelectFont(&font);
    const CMFontSize extent = dc->TextOut(at.x(), at.y(), m_label);
    if (oldFont)
        dc->SelectFont(oldFont);
    m_rectLabel = CMRect(0, -extent.GetAscent(), extent.GetWidth(), extent.GetDescent());
    m_rectLabel.OffsetRect(at);
}

void CScEndingMsg::DrawSegment(CMDC* dc, CScScore* score, CScMultiBarMsgAlias* alias, int kind)
{
    if (!dc || !alias || kind >= SegmentNone)
        return;
    CMPoint p1;
    CMPoint p2;
    GetSegmentPoints(alias, &p1, &p2, kind);
    const int left = p1.x();
    const int right = p2.x();
    // The line stays level at the start's height.
    const int top = p1.y();
    const int type = m_nLineType <= 5 ? m_nLineType : 0;
    const int sh = m_nStaHeight;
    const int eh = m_nEndHeight;
    const CMColorRef color = GetSegmentColor(dc, alias);
    const int width = GetLineWidth(dc);
    CMPen pen(IsDashedType(type) ? 1 : GetLineStyle(), width, color);
    QPen* oldPen = dc->SelectPen(&pen);
    const CMColorRef oldText = dc->SetTextColor(color);
    const bool antialiasing = dc->SetAntialiasing(false);
    const bool handles = IsShowHandles(dc, score, alias);
    auto handle = [&](CMPoint at) {
        if (handles)
            DrawCtrlPoint(dc, at, gColorControlPoint);
    };
    auto polyline = [&](std::initializer_list<CMPoint> points) {
        const QVector<CMPoint> line(points);
        dc->Polyline(line.constData(), line.size());
    };

    CScBar* start = GetStartBar();
    CScBar* here = alias->GetSuperBar();
    CScBar* brkSta = IsBreakType(type) ? GetBrkStaBar() : nullptr;
    CScBar* brkEnd = IsBreakType(type) ? GetBrkEndBar() : nullptr;
    // A break whose bars are missing draws as the same line without a break.
    const bool broken = brkSta && brkEnd;
    auto toSegment = [&](int x, CScBar* bar) {
        if (kind == SegmentWhole || kind == SegmentFirst)
            return x + BarX(bar) - BarX(start);
        if (kind == SegmentMiddle)
            return x + BarX(bar);
        return x + BarX(bar) - BarX(here);
    };
    auto inThisSystem = [&](CScBar* bar) {
        return bar && here && bar->GetSuperSystemStaff() == here->GetSuperSystemStaff();
    };
    const CMPoint a(left, top + sh);
    const CMPoint b(left, top);
    const CMPoint c(right, top);
    const CMPoint e(right, top + eh);
    CMPoint sPoint;
    CMPoint fPoint;
    if (broken) {
        sPoint = CMPoint(toSegment(ColumnX(brkSta, m_aBreak[2]) + m_aBreak[3], brkSta), top);
        fPoint = CMPoint(toSegment(ColumnX(brkEnd, m_aBreak[4]) + m_aBreak[5], brkEnd), top);
    }
    int rectLeft = left;
    switch (kind) {
    case SegmentWhole:
        if (broken) {
            polyline({a, b, sPoint});
            handle(sPoint);
            polyline({fPoint, c, e});
            handle(fPoint);
        } else if (IsOpenType(type)) {
            polyline({a, b, c});
        } else {
            polyline({a, b, c, e});
        }
        break;
    case SegmentFirst:
        if (broken && inThisSystem(brkSta)) {
            polyline({a, b, sPoint});
            handle(sPoint);
            if (inThisSystem(brkEnd)) {
                polyline({fPoint, c});
                handle(fPoint);
            }
        } else {
            polyline({a, b, c});
        }
        break;
    case SegmentMiddle: {
        CScSystemStaff* systemStaff = here ? here->GetSuperSystemStaff() : nullptr;
        const int first = here ? here->GetBarNo() : 0;
        const int last = first + (systemStaff ? systemStaff->GetBarCount() : 1) - 1;
        const bool after = broken && brkSta->GetBarNo() > last && brkEnd->GetBarNo() > last;
        const bool before = broken && brkSta->GetBarNo() < first && brkEnd->GetBarNo() < first;
        if (!broken || after || before) {
            polyline({b, c});
        } else {
            if (inThisSystem(brkSta)) {
                polyline({b, sPoint});
                handle(sPoint);
            }
            if (inThisSystem(brkEnd)) {
                polyline({fPoint, c});
                handle(fPoint);
            }
        }
        break;
    }
    case SegmentLast:
        if (broken && inThisSystem(brkEnd)) {
            polyline({fPoint, c, e});
            handle(fPoint);
            if (inThisSystem(brkSta)) {
                polyline({b, sPoint});
                handle(sPoint);
            }
            rectLeft = std::min(left, fPoint.x());
        } else if (IsOpenType(type)) {
            polyline({b, c});
        } else {
            polyline({b, c, e});
        }
        break;
    default:
        break;
    }
    // The hooks' ends are handles too.
    if (kind == SegmentWhole) {
        if (!IsOpenType(type))
            handle(e);
        handle(a);
    } else if (kind == SegmentFirst) {
        handle(a);
    } else if (kind == SegmentLast && !IsOpenType(type)) {
        handle(e);
    }
    if (kind == SegmentWhole || kind == SegmentFirst)
        DrawLabel(dc, p1);

    CMRect rect(rectLeft, top, right, p2.y());
    rect.NormalizeRect();
    if (kind == SegmentWhole) {
        rect.setTop(std::min(rect.top(), top + std::min(sh, eh)));
        rect.setBottom(std::max(rect.bottom(), rect.bottom() + std::max(sh, eh)));
    } else if (kind == SegmentFirst || kind == SegmentLast) {
        // The piece's one hook, down or turned up over the line.
        const int hook = top + (kind == SegmentFirst ? sh : eh);
        rect.setTop(std::min(rect.top(), hook));
        rect.setBottom(std::max(rect.bottom(), hook));
    }
    rect.NormalizeRect();
    if ((kind == SegmentWhole || kind == SegmentFirst) && !m_rectLabel.IsRectEmpty())
        rect = CMRect(rect.united(m_rectLabel));
    dc->SelectPen(oldPen);
    dc->SetTextColor(oldText);
    dc->SetAntialiasing(antialiasing);
    const int margin = std::max(width / 2 + 1, GetHandleMargin());
    rect.InflateRect(margin, margin);
    alias->SetCachedRect(rect);
    CScMultiBarMsg::DrawSegment(dc, score, alias, kind);
}

int CScEndingMsg::GetBreakX(bool end) const
{
    CScBar* bar = end ? GetBrkEndBar() : GetBrkStaBar();
    return ColumnX(bar, m_aBreak[end ? 4 : 2]) + m_aBreak[end ? 5 : 3];
}

short CScEndingMsg::AliasHitPart(CMDC* dc, CMPoint* point, CScMultiBarMsgAlias* alias)
{
    if (!point || !alias || !IsDrawable() || !alias->IsDrawable())
        return -1;
    const int kind = GetSegmentKind(alias);
    CScBar* start = GetStartBar();
    CScBar* here = alias->GetSuperBar();
    if (!start || !here || kind >= SegmentNone)
        return CScMultiBarMsg::AliasHitPart(dc, point, alias);
    // The label's rectangle is the one last drawn: a piece not drawn since it changed is measured first.
    alias->GetBoundRect();
    const int t = dc ? std::max(1, dc->DPtoLP(3)) : 3;
    auto near = [&](CMPoint at) {
        return std::abs(point->x() - at.x()) <= t && std::abs(point->y() - at.y()) <= t;
    };
    // The handles where the piece draws them.
    CMPoint p1;
    CMPoint p2;
    GetSegmentPoints(alias, &p1, &p2, kind);
    const int top = p1.y();
    const int type = m_nLineType <= 5 ? m_nLineType : 0;
    CScBar* brkSta = IsBreakType(type) ? GetBrkStaBar() : nullptr;
    CScBar* brkEnd = IsBreakType(type) ? GetBrkEndBar() : nullptr;
    if (brkSta && brkEnd) {
        auto toSegment = [&](int x, CScBar* bar) {
            if (kind == SegmentWhole || kind == SegmentFirst)
                return x + BarX(bar) - BarX(start);
            if (kind == SegmentMiddle)
                return x + BarX(bar);
            return x + BarX(bar) - BarX(here);
        };
        auto inThisSystem = [&](CScBar* bar) {
            return bar->GetSuperSystemStaff() == here->GetSuperSystemStaff();
        };
        const CMPoint s(toSegment(GetBreakX(false), brkSta), top);
        const CMPoint f(toSegment(GetBreakX(true), brkEnd), top);
        bool startShown = false;
        bool endShown = false;
        switch (kind) {
        case SegmentWhole:
            startShown = endShown = true;
            break;
        case SegmentFirst:
            startShown = inThisSystem(brkSta);
            endShown = startShown && inThisSystem(brkEnd);
            break;
        case SegmentMiddle: {
            CScSystemStaff* systemStaff = here->GetSuperSystemStaff();
            const int first = here->GetBarNo();
            const int last = first + (systemStaff ? systemStaff->GetBarCount() : 1) - 1;
            const bool after = brkSta->GetBarNo() > last && brkEnd->GetBarNo() > last;
            const bool before = brkSta->GetBarNo() < first && brkEnd->GetBarNo() < first;
            startShown = !after && !before && inThisSystem(brkSta);
            endShown = !after && !before && inThisSystem(brkEnd);
            break;
        }
        default:
            endShown = inThisSystem(brkEnd);
            startShown = endShown && inThisSystem(brkSta);
            break;
        }
        if (startShown && near(s))
            return kPartBreakStart;
        if (endShown && near(f))
            return kPartBreakEnd;
    }
    if ((kind == SegmentWhole || kind == SegmentFirst) && near(CMPoint(p1.x(), top + m_nStaHeight)))
        return kPartStartHook;
    if ((kind == SegmentWhole || kind == SegmentLast) && !IsOpenType(type) &&
        near(CMPoint(p2.x(), top + m_nEndHeight)))
        return kPartEndHook;
    if ((kind == SegmentWhole || kind == SegmentFirst) && !m_rectLabel.IsRectEmpty() &&
        point->x() >= m_rectLabel.left() && point->x() <= m_rectLabel.right() &&
        point->y() >= m_rectLabel.top() && point->y() <= m_rectLabel.bottom())
        return kPartLabel;
    return CScMultiBarMsg::AliasHitPart(dc, point, alias);
}

bool CScEndingMsg::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    const short part = GetHitPartID();
    if (point && score && score->IsEditStatus()) {
        const bool moved = CScMultiBarMsg::MouseMove(dc, point, modifiers);
        // The tool's bracket follows the pointer in the view's overlay, over the bars it would cover.
        if (moved && IsEditStarted() && dc && dc->isActive())
            DrawAliases(dc, score);
        return moved;
    }
    if (!point || !score || !IsHandlePart(part))
        return CScMultiBarMsg::MouseMove(dc, point, modifiers);
    if (m_bDragCancelled)
        return true;
    CScBar* start = GetStartBar();
    CScMultiBarMsgAlias* first = GetStartAlias();
    if (!start || !first)
        return true;
    if (!IsEditStarted()) {
        // The first move opens the drag's undo step, named by the handle; Escape rolls back to here.
        int code = MakeActionCode("EBkE");
        if (part == kPartStartHook || part == kPartEndHook)
            code = MakeActionCode("ChMP");
        else if (part == kPartLabel)
            code = MakeActionCode("ChMA");
        else if (part == 1)
            code = MakeActionCode("ESta");
        else if (part == 2)
            code = MakeActionCode("EEnd");
        else if (part == kPartBreakStart)
            code = MakeActionCode("EBkS");
        if (CScActionManager* actions = score->GetActionManager())
            m_dragCheckpoint = actions->GetCheckpoint();
        CMString name = GetKindName() + LoadTableString(4, 2);
        m_bHandleDrag = CScActionProcess::StartProcess(code, score, &name, true);
        score->SelectObject(this);
        SetEditStarted(true);
        // The pieces stay where they are shown: the placement of the marks would otherwise move them clear
        // of the staff as a hook grows towards it, and the hook with them.
        for (int i = 0; i < GetAliasCount(); ++i) {
            if (CScMultiBarMsgAlias* alias = GetAliasAt(i))
                alias->TakePlacementIntoHand();
        }
        if (part == kPartLabel) {
            CScSelect* select = score->GetSelect();
            const CMPoint press =
                select ? select->GetDragStartPos() : OwnFrameToPages(CMPoint(point->x(), point->y()));
            m_ptLabelGrab = press - LabelOrigin() - GetLabelPos();
        }
    }
    Invalidate();
    DragHandle(part, OwnFrameToPages(CMPoint(point->x(), point->y())));
    Invalidate();
    // The bracket follows the pointer in the view's overlay: while it is dragged the score's image leaves
    // it out.
    if (dc && dc->isActive())
        DrawAliases(dc, score);
    return true;
}

CMPoint CScEndingMsg::LabelOrigin()
{
    CScBar* start = GetStartBar();
    CScMultiBarMsgAlias* first = GetStartAlias();
    if (!start || !first)
        return CMPoint();
    return start->GetPositionOnPages() + CMPoint(0, first->GetPosY()) + GetOffsetPoint();
}

void CScEndingMsg::DragHandle(short part, CMPoint onPages)
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    CScMultiBarMsgAlias* first = GetStartAlias();
    CScMultiBarMsgAlias* last = GetEndAlias();
    if (!start || !first)
        return;
    // The pieces of one system stay level with the start piece.
    auto levelEnd = [&] {
        if (end && last && last != first && end->GetSuperSystemStaff() == start->GetSuperSystemStaff())
            last->SetPosY(first->GetPosY());
    };
    // A hook's end and the label stay clear of the page's edge.
    constexpr int kPageMargin = 12;
    switch (part) {
    case 1: {
        const int x = std::clamp(onPages.x() - start->GetPositionOnPages().x(), 0, start->GetBarRealWidth());
        AttachStartAt(x, GetPosY());
        levelEnd();
        break;
    }
    case 2:
        if (end) {
            SetEndTimeFromX(
                std::clamp(onPages.x() - end->GetPositionOnPages().x(), 0, end->GetBarRealWidth()));
            levelEnd();
        }
        break;
    case kPartStartHook:
        ClampPointToPage(start->GetSuperObjectOfKind(ScKind::kPage), &onPages, kPageMargin);
        SetStaHeight(
            static_cast<short>(onPages.y() - start->GetPositionOnPages().y() - first->GetPosY() - GetPosY()));
        break;
    case kPartEndHook: {
        if (!end || !last)
            break;
        ClampPointToPage(end->GetSuperObjectOfKind(ScKind::kPage), &onPages, kPageMargin);
        // The hook hangs from the line where the piece that ends the bracket draws it: the start piece in the
        // start's system, else the end piece.
        CScMultiBarMsgAlias* drawing =
            end->GetSuperSystemStaff() == start->GetSuperSystemStaff() ? first : last;
        CScBar* drawingBar = drawing->GetSuperBar();
        if (!drawingBar)
            break;
        CMPoint p1;
        CMPoint p2;
        GetSegmentPoints(drawing, &p1, &p2, GetSegmentKind(drawing));
        SetEndHeight(static_cast<short>(onPages.y() - drawingBar->GetPositionOnPages().y() -
                                        drawing->GetPosY() - p1.y()));
        break;
    }
    case kPartLabel: {
        ClampPointToPage(start->GetSuperObjectOfKind(ScKind::kPage), &onPages, kPageMargin);
        const CMPoint label = onPages - LabelOrigin() - m_ptLabelGrab;
        SetLabelX(static_cast<short>(label.x()));
        SetLabelY(static_cast<short>(label.y()));
        break;
    }
    case kPartBreakStart:
    case kPartBreakEnd:
        DragBreakPoint(part == kPartBreakEnd, onPages);
        break;
    default:
        break;
    }
}

void CScEndingMsg::DragBreakPoint(bool end, CMPoint onPages)
{
    CScScore* score = GetScore();
    CScBar* start = GetStartBar();
    CScBar* endBar = GetEndBar();
    CScBar* brkSta = GetBrkStaBar();
    CScBar* brkEnd = GetBrkEndBar();
    CMPoint local;
    CScBar* bar = FindOwnStaffBarAt(score, onPages, &local);
    if (!bar || !start || !endBar || !brkSta || !brkEnd)
        return;
    const int n = bar->GetBarNo();
    int x = local.x();
    // Each break point stays between the bracket's start, the other break point and the bracket's end.
    if (!end) {
        if (n < start->GetBarNo() || (bar == start && x < GetPosX())) {
            bar = start;
            x = GetPosX();
        } else if (n > brkEnd->GetBarNo() || (bar == brkEnd && x > GetBreakX(true))) {
            bar = brkEnd;
            x = GetBreakX(true);
        }
    } else if (n > endBar->GetBarNo() || (bar == endBar && x > GetEndX())) {
        bar = endBar;
        x = GetEndX();
    } else if (n < brkSta->GetBarNo() || (bar == brkSta && x < GetBreakX(false))) {
        bar = brkSta;
        x = GetBreakX(false);
    }
    // Not into a system's opening signs, not past its last bar line.
    if (bar->GetBarIndexInSystem() == 0)
        x = std::max(x, GetSystemStartX(bar->GetSuperGuideBar()));
    if (IsLastInSystem(bar))
        x = std::min(x, bar->GetBarRealWidth());
    short ticks = 0;
    short offset = 0;
    GetTimeAtXInBar(bar, x, &ticks, &offset);
    if (!end) {
        SetBrkStaInterBarNum(static_cast<short>(bar->GetBarNo() - start->GetBarNo()));
        SetBrkStaTimeSlice(ticks);
        SetBrkStaTimeSliceOffsetX(offset);
    } else {
        SetBrkEndInterBarNum(static_cast<short>(GetInterBarNum() + start->GetBarNo() - bar->GetBarNo()));
        SetBrkEndTimeSlice(ticks);
        SetBrkEndTimeSliceOffsetX(offset);
    }
}

void CScEndingMsg::KeepHookEndsOnPieceMove(CScMultiBarMsgAlias* alias, int distance)
{
    const int kind = GetSegmentKind(alias);
    if (kind == SegmentWhole || kind == SegmentFirst)
        SetStaHeight(static_cast<short>(m_nStaHeight - distance));
    if (kind == SegmentWhole || kind == SegmentLast)
        SetEndHeight(static_cast<short>(m_nEndHeight - distance));
}

bool CScEndingMsg::CancelHandleDrag()
{
    CScScore* score = GetScore();
    if (!score || !IsEditStarted() || !IsHandlePart(GetHitPartID()) || m_bDragCancelled)
        return false;
    SetEditStarted(false);
    Invalidate();
    if (m_bHandleDrag) {
        CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        if (CScActionManager* actions = score->GetActionManager())
            actions->RollBack(m_dragCheckpoint);
    }
    m_bHandleDrag = false;
    m_bDragCancelled = true;
    Invalidate();
    return true;
}

CMString CScEndingMsg::MakeDefaultLabel(int verses)
{
    QString label;
    for (int pass = 0; pass < 8; ++pass) {
        if (verses & (1 << pass))
            label += QStringLiteral("%1. ").arg(pass + 1);
    }
    return CMString(label);
}

int CScEndingMsg::SetAttribute(int code, int value, void* data)
{
    auto intOf = [&] { return data ? *static_cast<const int*>(data) : value; };
    // The same line type on the bracket over these bars in every staff: they stand for one volta.
    auto typeInEveryStaff = [&](unsigned char type) {
        Invalidate();
        SetLineType(type);
        CScBar* start = GetStartBar();
        CScScore* score = GetScore();
        for (int s = 0; start && score && s < score->GetStaffCount(); ++s) {
            CScBar* bar = score->GetStaffAt(s)->GetBarAt(start->GetBarNo());
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                auto* other = qobject_cast<CScEndingMsg*>(sub);
                if (!other || other->IsDeleted())
                    continue;
                if (other != this) {
                    other->Invalidate();
                    other->SetLineType(type);
                    other->Invalidate();
                }
                break;
            }
        }
        Invalidate();
    };
    switch (code) {
    case MakeActionCode("ChKn"): {
        static const unsigned char next[] = {2, 3, 4, 1, 5, 0};
        typeInEveryStaff(m_nLineType <= 5 ? next[m_nLineType] : m_nLineType);
        return 0;
    }
    case MakeActionCode("EnTp"):
        typeInEveryStaff(static_cast<unsigned char>(intOf()));
        return 0;
    case MakeActionCode("EnTe"):
        // Only this bracket: the brackets of the other staves may print their own text.
        if (data) {
            Invalidate();
            SetLabel(*static_cast<const CMString*>(data));
            Invalidate();
        }
        return 0;
    case MakeActionCode("ChSS"): {
        const int sizes = intOf();
        const int oldSize = sizes / 1000;
        const int newSize = sizes % 1000;
        if (oldSize > 0) {
            Invalidate();
            SetStaHeight(static_cast<short>(m_nStaHeight * newSize / oldSize));
            SetEndHeight(static_cast<short>(m_nEndHeight * newSize / oldSize));
            SetFont(m_fontName, m_nFontSize * newSize / oldSize, m_nFontStyle);
            SetLabelX(static_cast<short>(m_nLabelX * newSize / oldSize));
            SetLabelY(static_cast<short>(m_nLabelY * newSize / oldSize));
        }
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
    case MakeActionCode("OffY"):
        // The pieces move; the bracket keeps its own height.
        if (const auto* request = static_cast<const CScMoveRequest*>(data)) {
            CScBar* bar = GetStartBar();
            for (int i = 0; bar && i <= GetInterBarNum(); ++i, bar = bar->GetNextBar()) {
                if (CScMultiBarMsgAlias* alias = GetAliasInBar(bar)) {
                    alias->Invalidate();
                    alias->SetPosY(alias->GetPosY() + request->nStep);
                    alias->Invalidate();
                }
            }
        }
        return 0;
    case MakeActionCode("OffX"):
    case MakeActionCode("EdBk"):
    case MakeActionCode("EdFr"):
        return 0;
    case MakeActionCode("DelO"): {
        // The request's flag tells the caller that something went.
        auto* record = static_cast<ScDeletionRecord*>(data);
        if (record)
            record->needsRelayout = 1;
        CScBar* start = GetStartBar();
        CScGuideBar* column = start ? start->GetSuperGuideBar() : nullptr;
        Delete(true);
        // Once no staff keeps a bracket over the column the volta is gone, and the book's other scores
        // delete theirs in that column.
        if (record && column && column->GetPlayPassMask() == 0) {
            if (auto* bars = static_cast<CMDWordArray*>(record->pBarIndices))
                bars->Add(static_cast<unsigned int>(column->GetBarIndex()));
        }
        return 0;
    }
    case MakeActionCode("FtNm"):
        if (data) {
            Invalidate();
            SetFont(*static_cast<const CMString*>(data), m_nFontSize, m_nFontStyle);
            Invalidate();
        }
        return 0;
    case MakeActionCode("FtSt"):
        Invalidate();
        SetFont(m_fontName, m_nFontSize, data ? *static_cast<const unsigned char*>(data) : value);
        Invalidate();
        return 0;
    case MakeActionCode("FtSz"):
        // -1 asks for no size.
        if (value != -1) {
            Invalidate();
            SetFont(m_fontName, intOf(), m_nFontStyle);
            Invalidate();
        }
        return 0;
    case MakeActionCode("EStP"):
        // Back to the score's style for volta labels.
        if (CScScore* score = GetScore(); score && score->GetHeadFont()) {
            CScScoreHeadFont* style = score->GetHeadFont();
            const CMFont* font = style->GetFontEndingText();
            Invalidate();
            SetFont(font->GetFaceName(), font->GetSize(), font->GetStyle());
            SetColor(style->GetColorEndingText(), true);
            Invalidate();
        }
        return 0;
    case MakeActionCode("FtUp"):
        // The property window's font record; an empty family or a size of 0 keeps the bracket's own.
        if (const auto* property = static_cast<const CMTE_Property*>(data); property && value != -1) {
            Invalidate();
            SetFont(property->GetFontName().isEmpty() ? m_fontName : property->GetFontName(),
                    property->GetFontSize() > 0 ? property->GetFontSize() : m_nFontSize, property->GetFontStyle());
            Invalidate();
        }
        return 0;
    default:
        return CScMultiBarMsg::SetAttribute(code, value, data);
    }
}

void CScEndingMsg::CompleteAction(int code, void* data)
{
    auto* source = qobject_cast<CScEndingMsg*>(static_cast<QObject*>(data));
    if (!source || source == this)
        return;
    switch (code) {
    case MakeActionCode("ChMA"):
        Invalidate();
        SetLabelX(source->m_nLabelX);
        SetLabelY(source->m_nLabelY);
        Invalidate();
        break;
    case MakeActionCode("ChME"): {
        Invalidate();
        if (!(IsBreakType(m_nLineType) && IsBreakType(source->m_nLineType)))
            SetDefaultBreak();
        // Closed again: an end hook as long as this score's start hook (hooks are each score's own).
        if ((m_nLineType == 1 || m_nLineType == 3) && source->m_nLineType != 1 && source->m_nLineType != 3)
            SetEndHeight(m_nStaHeight);
        SetLabel(source->m_label);
        SetLineType(source->m_nLineType);
        // The point size is this score's own: a part's staves may be smaller.
        SetFont(source->m_fontName, m_nFontSize, source->m_nFontStyle);
        const bool passesChanged = m_nVerses != source->m_nVerses;
        SetVerses(source->m_nVerses);
        Invalidate();
        if (CScScore* score = GetScore(); score && passesChanged) {
            UpdateGuideBarVerses();
            score->UpdateEndingVerses();
            score->RecalcPlaybackTimes();
        }
        break;
    }
    case MakeActionCode("EBkE"):
        SetBrkEndInterBarNum(source->GetBrkEndInterBarNum());
        SetBrkEndTimeSlice(source->GetBrkEndTimeSlice());
        SetBrkEndTimeSliceOffsetX(source->GetBrkEndTimeSliceOffsetX());
        Invalidate();
        break;
    case MakeActionCode("EBkS"):
        SetBrkStaInterBarNum(source->GetBrkStaInterBarNum());
        SetBrkStaTimeSlice(source->GetBrkStaTimeSlice());
        SetBrkStaTimeSliceOffsetX(source->GetBrkStaTimeSliceOffsetX());
        Invalidate();
        break;
    case MakeActionCode("EEnd"):
        Invalidate();
        SetEndTimeSlice(source->GetEndTimeSlice());
        SetEndTimeSliceOffsetX(source->GetEndTimeSliceOffsetX());
        Invalidate();
        break;
    case MakeActionCode("ESta"):
        Invalidate();
        SetTimePosition(source->GetStoredTimePosition());
        SetTimeSliceOffsetX(source->GetTimeSliceOffsetX());
        Invalidate();
        break;
    default:
        // A hook's length is measured in its own score's staff size, and the spanner's own completions
        // (a body moved into other bars) reach the brackets through the score.
        break;
    }
}

namespace {

CScEndingMsg* FirstEndingIn(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (auto* ending = qobject_cast<CScEndingMsg*>(sub); ending && !ending->IsDeleted())
            return ending;
    }
    return nullptr;
}

int StartXIn(CScBar* bar)
{
    // The first bar of a system opens with its clef and key: a bracket starts where its notes start.
    CScGuideBar* column = bar->GetSuperGuideBar();
    return bar->GetBarIndexInSystem() == 0 && column ? column->GetNoteStart() : 0;
}

// A bracket's pieces stand at its start piece's height.
void LevelPieces(CScEndingMsg* ending)
{
    CScMultiBarMsgAlias* start = ending->GetStartAlias();
    const int y = start ? start->GetPosY() : 0;
    CScBar* bar = ending->GetStartBar();
    for (int i = 0; bar && i <= ending->GetInterBarNum(); ++i, bar = bar->GetNextBar()) {
        if (CScMultiBarMsgAlias* alias = ending->GetAliasInBar(bar); alias && alias != start)
            alias->SetPosY(y);
    }
}

// The bracket over a new range of bars of its staff, its pieces made again; it stays in its start bar.
void Reach(CScEndingMsg* ending, int barCount)
{
    ending->Invalidate();
    CScMultiBarMsgAlias* start = ending->GetStartAlias();
    const int y = start ? start->GetPosY() : 0;
    ending->DeleteAliases();
    ending->SetInterBarNum(barCount);
    ending->CreateAliases(false);
    if (CScMultiBarMsgAlias* made = ending->GetStartAlias())
        made->SetPosY(y);
    LevelPieces(ending);
    ending->Invalidate();
}

// The bracket ends at the end of its last bar.
void EndAtBarEnd(CScEndingMsg* ending)
{
    if (CScBar* end = ending->GetEndBar()) {
        ending->SetEndTimeSlice(end->GetGuideBarMaxDuration());
        ending->SetEndTimeSliceOffsetX(0);
    }
}

// The bracket ends at the right edge of its last bar: the time there and the rest of the way as its offset.
void EndAtRightEdge(CScEndingMsg* ending)
{
    CScBar* end = ending->GetEndBar();
    CScGuideBar* column = end ? end->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    int remainder = 0;
    const int time = column->GetTimeFromPosX(end->GetBarRealWidth(), 1, &remainder);
    ending->SetEndTimeSlice(time);
    ending->SetEndTimeSliceOffsetX(static_cast<short>(remainder));
}

// A bracket that came into a bar with the id it had in another: the bar's next new object gets a later id, so
// that no two of its objects answer to the same id.
void CountPastKeptId(CScBar* bar, CScObject* kept)
{
    if (bar && kept && kept->GetObjectID() > bar->GetMaxSubObjectID())
        bar->SetMaxSubObjectID(kept->GetObjectID());
}

// A copy of the bracket that starts in another bar over a number of bars; the bracket itself is deleted
// (undo brings it back). The copy keeps the start piece's height.
CScEndingMsg* MoveToStartIn(CScEndingMsg* ending, CScBar* bar, int barCount)
{
    auto* copy = qobject_cast<CScEndingMsg*>(CreateScObject(ending->metaObject(), bar));
    if (!copy)
        return nullptr;
    SpannerRefreshBatch::AddMade(copy);
    CScMultiBarMsgAlias* start = ending->GetStartAlias();
    const bool sameSystem = ending->GetStartBar() && ending->GetStartBar()->GetSuperSystemStaff() == bar->GetSuperSystemStaff();
    const int y = start && sameSystem ? start->GetPosY() : 0;
    ending->Invalidate();
    copy->CopyData(ending);
    bar->AddSubObject(copy);
    CountPastKeptId(bar, copy);
    copy->SetTimePosition(-1);
    copy->AttachToBar(StartXIn(bar), ending->GetPosY());
    copy->SetInterBarNum(barCount);
    ending->Delete(true);
    copy->CreateAliases(false);
    if (CScMultiBarMsgAlias* made = copy->GetStartAlias())
        made->SetPosY(y);
    LevelPieces(copy);
    copy->Invalidate();
    return copy;
}

// While the staves are made to agree, a bracket moved to start in another bar, or split in two, is still the
// bracket it was: its copy keeps the object id by which the book's other scores, repeating the same step on
// their own brackets, find it. The setting comes back to what it was on every way out.
class BracketIdsKept
{
public:
    BracketIdsKept() : m_bWas(CScObjectIDManager::GetExceptObjectIDSetting())
    {
        CScObjectIDManager::SetExceptObjectIDSetting(false);
    }
    ~BracketIdsKept() { CScObjectIDManager::SetExceptObjectIDSetting(m_bWas); }
    BracketIdsKept(const BracketIdsKept&) = delete;
    BracketIdsKept& operator=(const BracketIdsKept&) = delete;

private:
    bool m_bWas;
};

} // namespace

CScMultiBarMsgAlias* CScEndingMsg::FindEndingAliasInBar(CScBar* bar)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
        if (alias && !alias->IsDeleted() && qobject_cast<CScEndingMsg*>(alias->GetOriginalMsg()))
            return alias;
    }
    return nullptr;
}

void CScEndingMsg::SyncStaves(int* pFirst, int* pLast)
{
    const BracketIdsKept idsKept;
    CScBar* own = GetStartBar();
    CScStaff* ownStaff = own ? own->GetStaff() : nullptr;
    CScScore* score = GetScore();
    if (!ownStaff || !score)
        return;
    UpdateGuideBarVerses();
    const int sb = own->GetBarNo();
    auto sharesPasses = [&](int number) {
        CScBar* bar = ownStaff->GetBarAt(number);
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        return !bar || (column && column->GetPlayPassMask() == m_nVerses);
    };
    int first = sb;
    for (int i = sb - 1; i >= 0 && sharesPasses(i); --i) {
        if (ownStaff->GetBarAt(i))
            first = i;
    }
    int last = sb + GetInterBarNum();
    for (int i = last + 1; i < ownStaff->GetBarCount() && sharesPasses(i); ++i) {
        if (ownStaff->GetBarAt(i))
            last = i;
    }

    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        const bool ownOne = staff == ownStaff;
        // A bracket reaching into the run from the left.
        CScMultiBarMsgAlias* entering = first > 0 ? FindEndingAliasInBar(staff->GetBarAt(first - 1)) : nullptr;
        if (auto* p = entering ? qobject_cast<CScEndingMsg*>(entering->GetOriginalMsg()) : nullptr; p && p != this) {
            const int ps = p->GetStartBar() ? p->GetStartBar()->GetBarNo() : first - 1;
            const int pe = ps + p->GetInterBarNum();
            if (!p->GetEndAlias()) {
                p->Delete(true);
            } else if (p->GetVerses() == m_nVerses) {
                if (ownOne) {
                    p->Delete(true);
                } else {
                    // Another staff's bracket of these passes covers the run up to its last bar: one piece per bar.
                    Reach(p, std::max(pe, last) - ps);
                    if (pe < last)
                        EndAtBarEnd(p);
                    p->TakeLineType(m_nLineType);
                }
            } else if (pe >= first) {
                const short endTime = static_cast<short>(p->GetEndTimeSlice());
                const short endOffset = p->GetEndTimeSliceOffsetX();
                Reach(p, first - ps - 1);
                EndAtBarEnd(p);
                CScBar* after = staff->GetBarAt(last + 1);
                if (pe > last && after) {
                    // Split around the run: the part after it keeps the old end.
                    auto* tail = qobject_cast<CScEndingMsg*>(CreateScObject(p->metaObject(), after));
                    if (tail) {
                        SpannerRefreshBatch::AddMade(tail);
                        tail->CopyData(p);
                        after->AddSubObject(tail);
                        CountPastKeptId(after, tail);
                        tail->SetTimePosition(-1);
                        tail->AttachToBar(StartXIn(after), p->GetPosY());
                        tail->SetInterBarNum(pe - last - 1);
                        tail->SetEndTimeSlice(endTime);
                        tail->SetEndTimeSliceOffsetX(endOffset);
                        tail->CreateAliases(false);
                        LevelPieces(tail);
                        tail->Invalidate();
                    }
                }
            }
        }
        // The brackets that start inside the run.
        bool handled = false;
        for (int m = first; m <= last; ++m) {
            CScEndingMsg* r = FirstEndingIn(staff->GetBarAt(m));
            if (!r || r == this)
                continue;
            CScBar* h = staff->GetBarAt(m + r->GetInterBarNum());
            if ((r->GetVerses() == m_nVerses && ownOne) || !h) {
                r->Delete(true);
                continue;
            }
            if (h->GetBarNo() > last) {
                CScBar* after = staff->GetBarAt(last + 1);
                if (handled || !after)
                    r->Delete(true);
                else
                    MoveToStartIn(r, after, h->GetBarNo() - last - 1);
                handled = true;
                continue;
            }
            if (ownOne || handled) {
                r->Delete(true);
                continue;
            }
            // The staff's bracket for the run: these passes and label, exactly over the run, drawn with this
            // one's line.
            if (r->GetVerses() != m_nVerses) {
                r->SetVerses(m_nVerses);
                r->SetLabel(m_label);
            }
            r->TakeLineType(m_nLineType);
            if (first < m)
                r = MoveToStartIn(r, staff->GetBarAt(first), last - first);
            else
                Reach(r, last - first);
            handled = true;
        }
    }
    if (pFirst)
        *pFirst = first;
    if (pLast)
        *pLast = last;
}

void CScEndingMsg::AdjustToNeighbours()
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!start || !end)
        return;
    // A gap between brackets of neighbouring bars: the earlier ends this far before the bar line, the later
    // starts this far after it.
    constexpr int kEndBefore = 12;
    constexpr int kStartAfter = 8;
    Invalidate();
    AttachStartAt(StartXIn(start), GetPosY());
    CScBar* next = end->GetNextBar();
    if (next && next->GetSuperSystemStaff() == end->GetSuperSystemStaff()) {
        for (CScObject* sub = next->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* later = qobject_cast<CScEndingMsg*>(sub);
            if (!later || later->IsDeleted() || later->GetPosX() >= kStartAfter)
                continue;
            later->Invalidate();
            later->AttachStartAt(kStartAfter, later->GetPosY());
            // The end stops before the bar line; an end already clear of it stays, so placing again moves
            // nothing.
            const CMPoint e = GetEndPoint();
            if (e.x() > end->GetBarRealWidth() - kEndBefore)
                SetEndPoint(end, CMPoint(end->GetBarRealWidth() - kEndBefore, e.y()));
            later->Invalidate();
        }
    }
    CScBar* before = start->GetPrevBar();
    if (before && before->GetSuperSystemStaff() == start->GetSuperSystemStaff()) {
        for (CScObject* sub = before->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
            auto* earlier = alias ? qobject_cast<CScEndingMsg*>(alias->GetOriginalMsg()) : nullptr;
            if (!earlier || earlier == this || earlier->IsDeleted() || earlier->GetEndBar() != before)
                continue;
            const CMPoint e = earlier->GetEndPoint();
            if (e.x() < before->GetBarRealWidth() - kEndBefore || GetPosX() >= kStartAfter)
                continue;
            earlier->Invalidate();
            earlier->SetEndPoint(before, CMPoint(before->GetBarRealWidth() - kEndBefore, e.y()));
            AttachStartAt(kStartAfter, GetPosY());
            earlier->Invalidate();
        }
    }
    Invalidate();
}

void CScEndingMsg::TakeLineType(unsigned char type)
{
    const int oldType = m_nLineType;
    if (oldType == type)
        return;
    Invalidate();
    if (!(IsBreakType(oldType) && IsBreakType(type)))
        SetDefaultBreak();
    if (IsOpenType(oldType) && !IsOpenType(type))
        SetEndHeight(m_nStaHeight);
    SetLineType(type);
    Invalidate();
}

void CScEndingMsg::SetDefaultBreak()
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    CScGuideBar* column = start ? start->GetSuperGuideBar() : nullptr;
    SetBrkStaInterBarNum(0);
    SetBrkEndInterBarNum(0);
    SetBrkStaTimeSlice(static_cast<short>(column ? column->GetMaxVisibleBarDuration() : 0));
    SetBrkStaTimeSliceOffsetX(0);
    // A last bar that opens a system has its clef and key first: the line comes back where its notes start.
    SetBrkEndTimeSlice(static_cast<short>(end && end->GetBarIndexInSystem() == 0 ? 0 : -1));
    SetBrkEndTimeSliceOffsetX(0);
}

bool CScEndingMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    CScBar* start = GetStartBar();
    if (point && score && !score->IsEditStatus() && IsSelected() && start) {
        // The selected bracket shows its handles; a press on one is its own wherever the handle lies, also
        // just past the bar line that ends the bar of its piece.
        const CMPoint absolute =
            CMPoint(point->x(), point->y()) + start->GetPositionOnPages() + GetOffsetPoint();
        for (int i = 0; i < GetAliasCount(); ++i) {
            CScMultiBarMsgAlias* alias = GetAliasAt(i);
            CScBar* bar = alias ? alias->GetSuperBar() : nullptr;
            if (!bar || GetSegmentKind(alias) == SegmentNone)
                continue;
            const CMPoint local = absolute - bar->GetPositionOnPages() - alias->GetOffsetPoint();
            QPoint at(local.x(), local.y());
            if (alias->HitPart(dc, &at) > 0)
                return alias->MouseDown(dc, &at, modifiers);
        }
    }
    auto* page = qobject_cast<CScPage*>(GetSuperObject());
    if (!point || !score || !score->IsEditStatus() || !page)
        return CScMultiBarMsg::MouseDown(dc, point, modifiers);
    // Message numbers of the tool's refusals.
    constexpr int kMessageEmptyPage = 81;
    constexpr int kMessageNoBar = 82;
    // A bracket belongs to bars of a staff: a press beside them places nothing, where other lines fall back
    // to the page's own bar.
    CMPoint onPage(point->x(), point->y());
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false);
    if (!bar) {
        ScEditorHost::Get()->ShowWarning(LoadTableString(5, kMessageNoBar));
        return true;
    }
    if (page->IsUserEmptyPage() && page->IsAuxiSystemUsed()) {
        if (CScSelect* select = score->GetSelect())
            select->SetDragStartPos(onPage + page->GetOffsetPoint());
        SetEditStarted(true);
        ScEditorHost::Get()->ShowWarning(LoadTableString(5, kMessageEmptyPage));
        return false;
    }
    if (!CScMultiBarMsg::MouseDown(dc, point, modifiers))
        return false;
    // The bracket covers whole bars from its bar's start, high over the staff.
    const int space = GetLineSpace() > 0 ? GetLineSpace() : 24;
    AttachStartAt(StartXIn(bar), -7 * space);
    return true;
}

bool CScEndingMsg::ExtendCreationTo(CScBar* bar, CMPoint point, int modifiers)
{
    // The preview is drawn in the colour the score gives volta labels now, also when the score's settings
    // changed while the tool was held.
    if (CScScore* score = GetScore(); score && score->GetHeadFont())
        SetColor(score->GetHeadFont()->GetColorEndingText(), true);
    if (!CScMultiBarMsg::ExtendCreationTo(bar, point, modifiers))
        return false;
    // A bracket covers whole bars: the preview ends at the right edge of the bar it reaches.
    EndAtRightEdge(this);
    return true;
}

bool CScEndingMsg::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (score && !score->IsEditStatus() && IsHandlePart(GetHitPartID())) {
        if (IsEditStarted()) {
            SetEditStarted(false);
            // The same bracket in the book's other scores takes the handle's new place with the step.
            if (m_bHandleDrag)
                CScActionProcess::EndProcess(true, this, this, true);
            Invalidate();
        }
        m_bHandleDrag = false;
        m_bDragCancelled = false;
        return true;
    }
    if (!score || !score->IsEditStatus())
        return CScMultiBarMsg::MouseUp(dc, point, modifiers);
    if (!IsEditStarted())
        return false;
    SetEditStarted(false);
    CScBar* bar = GetStartBar();
    const int from = bar ? bar->GetBarNo() : -1;
    const int to = from + std::max(0, GetInterBarNum());
    DeleteAliases();
    if (bar)
        PlaceOverBars(bar->GetStaff(), from, to);
    return true;
}

CScEndingMsg* CScEndingMsg::PlaceOverBars(CScStaff* staff, int from, int to)
{
    CScScore* score = staff ? qobject_cast<CScScore*>(staff->GetScore()) : nullptr;
    CScBar* proposed = staff ? staff->GetBarAt(from) : nullptr;
    CScEndingMsg* placed = nullptr;
    if (score && proposed) {
        // The dialog proposes what a bracket starting here already says, else the template's choice.
        CScEndingMsg working(proposed);
        CScEndingMsg* model = FirstEndingIn(proposed);
        if (model) {
            // Placed again over a volta, the bracket keeps its look: its hooks, its label's place and its
            // colour stay as the user left them.
            working.m_nStaHeight = model->m_nStaHeight;
            working.m_nEndHeight = model->m_nEndHeight;
            working.m_nLabelX = model->m_nLabelX;
            working.m_nLabelY = model->m_nLabelY;
            working.SetColor(model->GetColor(), false);
        } else {
            model = this;
        }
        working.m_nVerses = model->m_nVerses;
        working.m_label = model->m_label;
        working.m_nLineType = model->m_nLineType;
        working.m_fontName = model->m_fontName;
        working.m_nFontSize = model->m_nFontSize;
        working.m_nFontStyle = model->m_nFontStyle;
        if (working.m_label.IsEmpty())
            working.m_label = MakeDefaultLabel(working.m_nVerses);
        int first = from;
        int last = std::max(from, to);
        // Bars selected as a range before the tool was taken are the bars the user means the bracket for.
        CScSelect* select = score->GetSelect();
        const QVector<CScSelectItem*> items = select ? select->GetItems() : QVector<CScSelectItem*>();
        if (auto* range = items.isEmpty() ? nullptr : qobject_cast<CScSelectRangeItem*>(items.first())) {
            first = std::min(range->GetStartBarNo(), range->GetEndBarNo());
            last = std::max(range->GetStartBarNo(), range->GetEndBarNo());
        }
        if (ScSymbolDialogs::Get()->EditEnding(&working, false, score->GetBarCount(), &first, &last)) {
            // The selection has done its work; a Cancel keeps it for another try.
            if (select)
                select->ClearSelection(false);
            CScBar* bar = staff->GetBarAt(first);
            if (bar)
                placed = PlaceCopy(score, bar, &working, last - first);
        } else {
            score->Invalidate();
        }
    }
    // The tool starts the next bracket afresh.
    SetEndTimeSlice(0);
    SetEndTimeSliceOffsetX(0);
    SetEndStaffStep(0);
    SetEndStaffStepOffsetY(0);
    SetInterBarNum(0);
    m_nLineType = 0;
    m_nVerses = 0;
    m_label = CMString();
    return placed;
}

CScEndingMsg* CScEndingMsg::PlaceCopy(CScScore* score, CScBar* bar, CScEndingMsg* chosen, int barCount)
{
    CMString name = GetKindName() + LoadTableString(4, 1);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("AdEd"), score, &name, true);
    // The step cuts, stretches and moves brackets in every staff, each invalidated again and again: each adds
    // its area on screen and the one it ends up with once.
    SpannerRefreshBatch refresh(score);
    auto* made = qobject_cast<CScEndingMsg*>(CreateScObject(metaObject(), bar));
    if (!made) {
        refresh.Close();
        if (opened)
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        return nullptr;
    }
    SpannerRefreshBatch::AddMade(made);
    made->SetNoUndoable(false);
    made->m_fontName = chosen->m_fontName;
    made->m_nFontSize = chosen->m_nFontSize;
    made->m_nFontStyle = chosen->m_nFontStyle;
    made->m_label = chosen->m_label;
    made->m_nLineType = chosen->m_nLineType;
    made->m_nVerses = chosen->m_nVerses;
    // The chosen hooks and label place are those of the bracket placed over again, else the ones a bracket
    // of this staff starts with.
    made->m_nStaHeight = chosen->m_nStaHeight;
    made->m_nEndHeight = chosen->m_nEndHeight;
    made->m_nLabelX = chosen->m_nLabelX;
    made->m_nLabelY = chosen->m_nLabelY;
    made->SetColor(chosen->GetColor(), false);
    const int space = made->GetLineSpace() > 0 ? made->GetLineSpace() : 24;
    bar->AddSubObject(made);
    made->SetTimePosition(-1);
    made->AttachToBar(StartXIn(bar), -7 * space);
    made->SetInterBarNum(barCount);
    made->CreateAliases(false);
    EndAtRightEdge(made);
    made->SetEndStaffStep(made->GetStaffStep());
    made->SetEndStaffStepOffsetY(made->GetStaffStepOffsetY());
    LevelPieces(made);

    // Every staff agrees with it; it then covers the whole run of bars that play in its passes.
    int first = bar->GetBarNo();
    int last = first + made->GetInterBarNum();
    made->SyncStaves(&first, &last);
    CScStaff* staff = bar->GetStaff();
    CScBar* runStart = staff ? staff->GetBarAt(first) : nullptr;
    if (runStart && runStart != bar)
        made = MoveToStartIn(made, runStart, last - first);
    else if (last - first != made->GetInterBarNum())
        Reach(made, last - first);
    if (!made) {
        refresh.Close();
        if (opened)
            CScActionProcess::EndProcess(false, nullptr, nullptr, true);
        return nullptr;
    }
    EndAtRightEdge(made);
    made->UpdateGuideBarVerses();
    score->UpdateEndingVerses();
    made->SetDefaultBreak();
    made->AdjustToNeighbours();
    made->Invalidate();
    // Every part shows the volta over its first staff, as an imported score has it and as the export writes
    // a part's endings from its own bracket; the further staves of a part (a piano's left hand) show none,
    // where a bracket would run into the part's brace.
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* other = score->GetStaffAt(s);
        CScPart* part = other ? other->GetPart() : nullptr;
        const bool firstOfPart = !part || part->GetStaffAt(0) == other;
        CScPart* ownPart = staff ? staff->GetPart() : nullptr;
        CScBar* at = other && other != staff && firstOfPart && (!part || part != ownPart)
                         ? other->GetBarAt(first)
                         : nullptr;
        if (!at || FirstEndingIn(at))
            continue;
        auto* copy = qobject_cast<CScEndingMsg*>(CreateScObject(made->metaObject(), at));
        if (!copy)
            continue;
        SpannerRefreshBatch::AddMade(copy);
        copy->CopyData(made);
        at->AddSubObject(copy);
        copy->SetTimePosition(-1);
        copy->AttachToBar(StartXIn(at), made->GetPosY());
        copy->SetInterBarNum(last - first);
        copy->CreateAliases(false);
        EndAtRightEdge(copy);
        if (CScMultiBarMsgAlias* alias = copy->GetStartAlias(); alias && made->GetStartAlias())
            alias->SetPosY(made->GetStartAlias()->GetPosY());
        LevelPieces(copy);
        copy->SetDefaultBreak();
        copy->AdjustToNeighbours();
        copy->Invalidate();
    }
    static CScContainerActionData record;
    record.pContainer = made->GetStartBar();
    record.pTemplate = made;
    record.nValue = made->GetStartBar() ? made->GetStartBar()->GetBarNo() : 0;
    refresh.Close();
    if (opened)
        CScActionProcess::EndProcess(true, score, &record, true);
    score->RecalcPlaybackTimes();
    return made;
}

bool CScEndingMsg::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    CScBar* start = GetStartBar();
    if (!score || score->IsEditStatus() || !point || !start)
        return CScMultiBarMsg::MouseDoubleClick(dc, point, modifiers);
    const CMPoint absolute = CMPoint(point->x(), point->y()) + start->GetPositionOnPages() + GetOffsetPoint();
    for (int i = 0; i < GetAliasCount(); ++i) {
        CScMultiBarMsgAlias* alias = GetAliasAt(i);
        CScBar* bar = alias ? alias->GetSuperBar() : nullptr;
        if (!bar)
            continue;
        const CMPoint local = absolute - bar->GetPositionOnPages() - alias->GetOffsetPoint();
        QPoint at(local.x(), local.y());
        // The piece under the point takes the double click as if the view had handed it over.
        if (alias->HitPart(dc, &at) != -1)
            return alias->MouseDoubleClick(dc, &at, modifiers);
    }
    return CScMultiBarMsg::MouseDoubleClick(dc, point, modifiers);
}

void CScEndingMsg::OnAliasDoubleClick()
{
    CScScore* score = GetScore();
    CScBar* start = GetStartBar();
    if (!score || !start)
        return;
    CScEndingMsg working(start);
    working.m_nVerses = m_nVerses;
    working.m_label = m_label;
    working.m_nLineType = m_nLineType;
    working.m_fontName = m_fontName;
    working.m_nFontSize = m_nFontSize;
    working.m_nFontStyle = m_nFontStyle;
    int first = start->GetBarNo();
    int last = first + GetInterBarNum();
    if (!ScSymbolDialogs::Get()->EditEnding(&working, true, score->GetBarCount(), &first, &last))
        return;
    // The brackets over these bars in the other staves stand for the same volta: they take the choice too,
    // and a staff that disagrees already is mended by the same step.
    std::vector<CScEndingMsg*> brackets{this};
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScEndingMsg* other = FirstEndingIn(score->GetStaffAt(s)->GetBarAt(start->GetBarNo()));
        if (other && other != this)
            brackets.push_back(other);
    }
    const auto agrees = [&working](const CScEndingMsg* bracket) {
        return QString(bracket->m_label) == QString(working.m_label) &&
               bracket->m_nLineType == working.m_nLineType &&
               QString(bracket->m_fontName) == QString(working.m_fontName) &&
               bracket->m_nFontSize == working.m_nFontSize && bracket->m_nFontStyle == working.m_nFontStyle &&
               bracket->m_nVerses == working.m_nVerses;
    };
    if (std::all_of(brackets.begin(), brackets.end(), agrees))
        return;
    CMString name = LoadTableString(4, 138);
    const bool opened = CScActionProcess::StartProcess(MakeActionCode("ChME"), score, &name, true);
    bool passesChanged = false;
    for (CScEndingMsg* bracket : brackets) {
        const int oldType = bracket->m_nLineType;
        const int newType = working.m_nLineType;
        bracket->Invalidate();
        if (!(IsBreakType(oldType) && IsBreakType(newType)))
            bracket->SetDefaultBreak();
        // A bracket closed again gets back an end hook as long as its start hook.
        if ((oldType == 1 || oldType == 3) && newType != 1 && newType != 3)
            bracket->SetEndHeight(bracket->m_nStaHeight);
        bracket->SetLabel(working.m_label);
        bracket->SetLineType(static_cast<unsigned char>(newType));
        bracket->SetFont(working.m_fontName, working.m_nFontSize, working.m_nFontStyle);
        passesChanged = passesChanged || bracket->m_nVerses != working.m_nVerses;
        bracket->SetVerses(working.m_nVerses);
        bracket->Invalidate();
    }
    if (passesChanged) {
        for (CScEndingMsg* bracket : brackets)
            bracket->UpdateGuideBarVerses();
        score->UpdateEndingVerses();
    }
    if (opened) {
        // Each staff's bracket has its own counterpart in the part that shows the staff.
        for (CScEndingMsg* bracket : brackets) {
            if (bracket != this)
                CScActionProcess::CompleteInRelated(MakeActionCode("ChME"), bracket, bracket, true);
        }
        CScActionProcess::EndProcess(true, this, this, true);
    }
    if (passesChanged)
        score->RecalcPlaybackTimes();
}
