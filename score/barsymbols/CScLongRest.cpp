/*
 * Draws, stores and places a multi-bar rest that sits in one column and is drawn through the alias
 * of each staff. The horizontal extent comes from the column and the height from the alias's
 * staff, so the rest itself keeps counts, percentages and the number's font. Measuring runs the
 * drawing code itself, which leaves its result in the rest's one cached rectangle. Edits by the
 * user pass through recorded setters, while SetProperty, CopyData and the tag reading store
 * directly. Placing starts in MouseDown and runs in PlaceInColumnOf, where a dialog edits a
 * working copy before a single recorded step changes the score.
 */
#include "score/barsymbols/CScLongRest.h"
#include "foundation/outline/CMRectsBound.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/fonts/CScScoreFontCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/texts/CMTE_Property.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/TaggedValue.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionProcess.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/structure/CScBar.h"
#include "score/parts/CScPartList.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>

#include <QBrush>
#include <QVector>
#include <QIODevice>
#include <QPen>

// Starts with the score's rest font when a score can be reached. Otherwise the font name stays
// empty, and DrawNumberOver falls back to a fixed family.
CScLongRest::CScLongRest(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kLongRest);
    CScScore* score = superObject ? superObject->GetScore() : nullptr;
    if (score && score->GetHeadFont()) {
        const CMFont* font = score->GetHeadFont()->GetFontLongRest();
        m_fontName = font->GetFaceName();
        // A head font without a positive size would give a number of no height, so the default of
        // 12 stands in.
        m_nFontSize = font->GetSize() > 0 ? font->GetSize() : kDefaultFontSize;
        m_nFontStyle = static_cast<unsigned char>(font->GetStyle());
    }
    // The last argument is false here and true in SetAttribute: setting up a new rest is no edit
    // to undo.
    SetFlag(kFlagNumberVisible, true, false);
}

void CScLongRest::SetBarCount(short count)
{
    if (count != m_nBarCount)
        ChangeMember<short>(this, kPropBarCount, m_nBarCount, count);
}

void CScLongRest::SetMergedBarCount(short count)
{
    if (count != m_nMergedBarCount)
        ChangeMember<short>(this, kPropMergedBarCount, m_nMergedBarCount, count);
}

void CScLongRest::SetBarWidthPercent(short percent)
{
    if (percent != m_nBarWidthPercent)
        ChangeMember<short>(this, kPropBarWidthPercent, m_nBarWidthPercent, percent);
}

void CScLongRest::SetFontName(const CMString& name)
{
    if (name != m_fontName)
        ChangeMember<CMString>(this, kPropFontName, m_fontName, name);
}

void CScLongRest::SetFontSize(int size)
{
    if (size != m_nFontSize)
        ChangeMember<int>(this, kPropFontSize, m_nFontSize, size);
}

void CScLongRest::SetFontStyle(unsigned char style)
{
    if (style != m_nFontStyle)
        ChangeMember<unsigned char>(this, kPropFontStyle, m_nFontStyle, style);
}

// With 4 bars and no merged count the result is 4, with 1 bar and a merged count of 6 it is 6, and
// with both at 1 or less it is 0. Callers take 0 as "draw no number".
int CScLongRest::GetShownNumber() const
{
    if (!IsNumberVisible() || (m_nBarCount <= 1 && m_nMergedBarCount <= 1))
        return 0;
    return m_nMergedBarCount >= 2 ? m_nMergedBarCount : m_nBarCount;
}

int CScLongRest::SetAttribute(int code, int value, void* data)
{
    switch (code) {
    case MakeActionCode("LRPc"):
        // The first Invalidate covers the old extent. The cached rectangle is then dropped so that
        // the second one works from the new extent.
        Invalidate();
        SetBarWidthPercent(static_cast<short>(data ? *static_cast<const qint32*>(data) : value));
        ResetCachedRect();
        Invalidate();
        return 0;
    case MakeActionCode("LRVw"):
        Invalidate();
        SetFlag(kFlagNumberVisible, data ? (*static_cast<const unsigned char*>(data) & 1) != 0 : (value & 1) != 0,
                true);
        ResetCachedRect();
        Invalidate();
        return 0;
    case MakeActionCode("SymZ"):
        // The property window's size: a plain store, as the size of other symbols is.
        if (!data)
            return 0;
        SetSymbolZoom(*static_cast<const short*>(data));
        ResetCachedRect();
        Invalidate();
        return 0;
    case MakeActionCode("FtUp"):
        // The three font setters below record separately and skip what has not changed; without a
        // property record the font stays as it is.
        if (!data)
            return 0;
        {
            const auto* property = static_cast<const CMTE_Property*>(data);
            SetFontName(property->GetFontName());
            SetFontSize(property->GetFontSize());
            SetFontStyle(static_cast<unsigned char>(property->GetFontStyle()));
        }
        ResetCachedRect();
        Invalidate();
        return 0;
    default:
        // Codes that are not the rest's own go to the base class, so a new code needs its case
        // above this one.
        return CScGuideMsg::SetAttribute(code, value, data);
    }
}

// Assigns the members without recording. A source of another class hands over its base data only,
// and the counts and font here stay as they were.
void CScLongRest::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    if (auto* source = qobject_cast<CScLongRest*>(other)) {
        m_nBarCount = source->m_nBarCount;
        m_nMergedBarCount = source->m_nMergedBarCount;
        m_nBarWidthPercent = source->m_nBarWidthPercent;
        m_fontName = source->m_fontName;
        m_nFontSize = source->m_nFontSize;
        m_nFontStyle = source->m_nFontStyle;
        m_nSizePercent = source->m_nSizePercent;
    }
}

// Takes the raw value of one property and stores it without recording or redrawing. The pointer
// must match the member's exact type: short for counts and percentages, int for the font size,
// unsigned char for the style.
void CScLongRest::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropBarCount:
        m_nBarCount = *static_cast<const short*>(value);
        return;
    case kPropMergedBarCount:
        m_nMergedBarCount = *static_cast<const short*>(value);
        return;
    case kPropBarWidthPercent:
        m_nBarWidthPercent = *static_cast<const short*>(value);
        return;
    case kPropFontName:
        m_fontName = *static_cast<const CMString*>(value);
        return;
    case kPropFontSize:
        m_nFontSize = *static_cast<const int*>(value);
        return;
    case kPropFontStyle:
        m_nFontStyle = *static_cast<const unsigned char*>(value);
        return;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    default:
        CScGuideMsg::SetProperty(id, value);
    }
}

bool CScLongRest::ReadObject(QIODevice* device, int length, void* context)
{
    // The tags have to be read first, since the corrections below replace values that the stream
    // may have set.
    if (!CScGuideMsg::ReadObject(device, length, context))
        return false;
    const auto* stream = static_cast<const CScStreamContext*>(context);
    if (stream && stream->nVersion < CScGuideMsgAlias::kFirstVersionWithLinks)
        SetFlag(kFlagNumberVisible, true, false);
    // Documents of that version numbered their rests in the music font at the staff's height: the number takes
    // the music font's family in the usual size and the score's rest font that family at the staff's height.
    CScScore* score = GetScore();
    // All three of the score's font and size objects are needed. If one is missing, the font read
    // from the stream stays.
    if (stream && stream->nVersion == kVersionWithMusicFontNumbers && score && score->GetDrawingFontCode() &&
        score->GetHeadFont() && score->GetHeadSize()) {
        const CMString face = score->GetDrawingFontCode()->GetMusicFontName();
        SetFontName(face);
        SetFontStyle(1);
        m_nFontSize = kDefaultFontSize;
        score->GetHeadFont()->SetFontLongRest(CMFont(face, score->GetHeadSize()->GetStaffHeightPt(), 0));
    }
    return true;
}

bool CScLongRest::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropBarCount:
        return ScStreamReadValue<qint16>(device, &m_nBarCount);
    case kPropMergedBarCount:
        return ScStreamReadValue<qint16>(device, &m_nMergedBarCount);
    case kPropBarWidthPercent:
        return ScStreamReadValue<qint16>(device, &m_nBarWidthPercent);
    case kPropFontName:
        return m_fontName.Read(device, ScTagged::StringKind(context));
    case kPropFontSize:
        return ScStreamReadValue<qint32>(device, &m_nFontSize);
    case kPropFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nFontStyle);
    case kPropSizePercent:
        if (!ScStreamReadValue<qint16>(device, &m_nSizePercent))
            return false;
        // Only negative values are replaced; a stored 0 stays 0.
        if (m_nSizePercent < 0)
            m_nSizePercent = 100;
        return true;
    default:
        return CScGuideMsg::ReadProperty(device, tag, context);
    }
}

bool CScLongRest::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!Write<qint16>(device, kPropBarCount, m_nBarCount) ||
        !Write<qint16>(device, kPropMergedBarCount, m_nMergedBarCount) ||
        !Write<qint16>(device, kPropBarWidthPercent, m_nBarWidthPercent))
        return false;
    // An empty name writes no tag, so a rest read back keeps the font name its constructor gave
    // it.
    if (!m_fontName.IsEmpty() && !ScTagged::WriteString(device, kPropFontName, m_fontName))
        return false;
    if (!Write<qint32>(device, kPropFontSize, m_nFontSize) ||
        !Write<quint8>(device, kPropFontStyle, m_nFontStyle) ||
        !Write<qint16>(device, kPropSizePercent, m_nSizePercent))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}

bool CScLongRest::OnDelete(bool invalidate)
{
    // The column is asked while the rest still belongs to it, and the bar count tells it how many
    // columns to show. Without this step the covered columns would stay hidden with no rest over
    // them.
    if (CScGuideBar* column = GetColumn())
        column->ShowCoveredColumns(m_nBarCount, true);
    return CScGuideMsg::OnDelete(invalidate);
}

// Centres the drawn bar in the packed width. A note start of 0, a packed width of 680 and 80
// percent give a width of 544, so the bar runs from 68 to 612.
void CScLongRest::BarExtent(int noteStart, int packedWidth, int widthPercent, int* left, int* right)
{
    const int width = packedWidth * widthPercent / 100;
    *left = noteStart + (packedWidth - width) / 2;
    *right = *left + width;
}

CMRect CScLongRest::GetAliasRect(CScObject* alias)
{
    // The bar's extent follows the column's spacing, so it is measured again on every call.
    BarSymbolDrawing::MeasureByDrawing([&](CMDC* dc) { DrawSymbol(dc, GetScore(), alias); });
    // DrawSymbol has just stored the rectangle for this alias. The cache belongs to the rest and
    // not to the alias, so it holds whichever alias was drawn or measured last.
    return GetCachedRect();
}

void CScLongRest::AliasGeometry(CScObject* alias, int* h, int* x1, int* x2, int* staffPercent) const
{
    // Without a staff the geometry of a plain five-line staff at the default width.
    *h = 32;
    *staffPercent = 100;
    int packed = 680;
    int noteStart = 0;
    if (CScStaff* staff = BarSymbolDrawing::StaffOfAlias(alias)) {
        *h = staff->GetStaffHeightPt(-1);
        *staffPercent = staff->GetSizePercent();
    }
    // The column supplies the horizontal values even when no staff was found, so the two fallbacks
    // work independently of each other.
    if (CScGuideBar* column = GetColumn()) {
        noteStart = column->GetPosNoteStart();
        packed = column->GetPakWidth();
    }
    BarExtent(noteStart, packed, m_nBarWidthPercent, x1, x2);
}

// Scales the number and sets its baseline above the staff. Size 12 at 150 percent gives 18 points,
// and at 90 percent 10.8 is cut to 10. With h at 32 the baseline lies at -32 - (96 + 8) = -136,
// which is 8 above a top line at -128.
CMRect CScLongRest::DrawNumberOver(CMDC* dc, int number, int h, int x1, int x2, int staffPercent)
{
    const int points = static_cast<int>(static_cast<float>(m_nFontSize) * m_nSizePercent / 100.0f);
    const CMString family = m_fontName.IsEmpty() ? CMString(QStringLiteral("Verdana")) : m_fontName;
    return DrawRestNumber(dc, CMString::number(number), family, points, m_nFontStyle, staffPercent, (x1 + x2) / 2,
                          -h - (3 * h + h / 4), GetColor());
}

void CScLongRest::AddAliasRect(CScObject* alias, CMRectsBound* outline, CMPoint origin, bool)
{
    if (!alias || !outline)
        return;
    CMRect rect;
    // Here the bar count itself must be above 1; otherwise the rectangle stays empty.
    const int number = GetBarCount() > 1 && IsNumberVisible() ? GetShownNumber() : 0;
    if (number) {
        int h = 0;
        int x1 = 0;
        int x2 = 0;
        int staffPercent = 100;
        AliasGeometry(alias, &h, &x1, &x2, &staffPercent);
        // Where the drawing puts it, at the size the drawing gives it.
        BarSymbolDrawing::MeasureByDrawing(
            [&](CMDC* dc) { rect = DrawNumberOver(dc, number, h, x1, x2, staffPercent); });
    }
    // The number was measured relative to the alias, so the origin moves its rectangle to where
    // the outline is collected.
    rect.OffsetRect(origin);
    outline->AddRect(rect);
}

void CScLongRest::PlaceAlias(CScObject* alias)
{
    if (!alias)
        return;
    // The base placement runs first so that the two horizontal values set below are the ones that
    // last. The drawing takes its x values from the column, not from the alias.
    CScGuideMsg::PlaceAlias(alias);
    alias->SetTimePosition(-1);
    alias->SetTimeSliceOffsetX(0);
}

// Draws the bar and, if one is shown, the number, then caches the area both cover. GetAliasRect
// relies on that last store, so a new drawn element must be united into the rectangle here as
// well.
void CScLongRest::DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias)
{
    if (!dc)
        return;
    int h = 0;
    int x1 = 0;
    int x2 = 0;
    int staffPercent = 100;
    AliasGeometry(alias, &h, &x1, &x2, &staffPercent);
    // The half thickness is two fifths of h: with h at 32 it is 12, so the bar is 24 high.
    CMRect rect = DrawRestBar(dc, x1, x2, h, 2 * h / 5, GetColor());
    // DrawRestBar answers the end strokes' centre lines, so the rectangle is widened to take in
    // the width of their pen.
    rect.InflateRect(2, 0);
    if (const int number = GetShownNumber()) {
        const CMRect textRect = DrawNumberOver(dc, number, h, x1, x2, staffPercent);
        CMRect united;
        united.UnionRect(&rect, &textRect, false);
        rect = united;
    }
    rect.InflateRect(4, 4);
    SetCachedRect(rect);
}

// Works upwards from the bottom line at y 0, with smaller y being higher. For h at 32 the bar is
// centred at -64 and the end strokes run from -32 up to -96, one line distance to each side of the
// centre.
CMRect CScLongRest::DrawRestBar(CMDC* dc, int x1, int x2, int h, int halfThickness, const CMColorRef& color)
{
    const int yc = -2 * h;
    const int y0 = yc + h;
    // Holds the context's state so that the pens and brush selected below do not stay selected for
    // the caller.
    CMDCState state(dc);
    const QBrush brush(color);
    const QPen noPen(Qt::NoPen);
    dc->SelectPen(&noPen);
    dc->SelectBrush(&brush);
    const CMPoint bar[4] = {CMPoint(x1, yc - halfThickness), CMPoint(x2, yc - halfThickness),
                            CMPoint(x2, yc + halfThickness), CMPoint(x1, yc + halfThickness)};
    dc->FillPolygon(bar, 4, 1);
    QPen stroke(color);
    stroke.setWidthF(dc->GetPenWidthF(2));
    dc->SelectPen(&stroke);
    dc->MoveTo(x1, y0);
    dc->LineTo(x1, y0 - 2 * h);
    dc->MoveTo(x2, y0);
    dc->LineTo(x2, y0 - 2 * h);
    CMRect rect;
    rect.SetRect(x1, y0 - 2 * h, x2, y0);
    rect.NormalizeRect();
    return rect;
}

// Draws the text centred on cx and answers a rectangle from the ascent down to the baseline. What
// a font draws below the baseline is not counted, which suits digits.
CMRect CScLongRest::DrawRestNumber(CMDC* dc, const CMString& text, const CMString& family, int points, int style,
                                   int staffPercent, int cx, int baseline, const CMColorRef& color)
{
    // The font must be selected before the extent is taken, because width and ascent depend on it.
    const QFont old = BarSymbolDrawing::SelectTextFont(dc, family, points, style, staffPercent);
    const int oldAlign = dc->SetTextAlign(68);
    const CMColorRef oldColor = dc->SetTextColor(color);
    const CMFontSize extent = dc->GetTextExtent(text);
    dc->TextOut(cx, baseline, text);
    CMRect rect;
    rect.SetRect(cx - extent.GetWidth() / 2, baseline - extent.GetAscent(), cx + extent.GetWidth() / 2, baseline);
    // Colour, alignment and font go back to what they were, so later drawing in the same context
    // is not affected.
    dc->SetTextColor(oldColor);
    dc->SetTextAlign(oldAlign);
    dc->SelectFont(&old);
    return rect;
}

// Acts only while the score is in edit status. A click that finds no bar, or a bar inside an
// "OSYS" object, is declined and leaves the score unchanged.
bool CScLongRest::MouseDown(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return false;
    CMPoint local;
    CScBar* bar = BarSymbolDrawing::BarUnderClick(this, point, &local);
    if (!bar || bar->GetSuperObjectOfKind(MakeKindCode("OSYS")))
        return false;
    return PlaceInColumnOf(bar);
}

namespace {

// Notes for each column index whether the column is visible. Without a guide staff the list is
// empty, and a comparison with it finds no changes.
QVector<bool> ColumnsShown(CScGuideStaff* guide)
{
    QVector<bool> shown;
    for (int i = 0; guide && i < guide->GetGuideBarCount(); ++i)
        shown.append(guide->GetGuideBarAt(i)->IsVisible());
    return shown;
}

// A column the change hid or showed again leaves its system's width to share anew: a column shown again had
// no width while it was covered.
void JustifySystemsOfChangedColumns(CScPartList* partList, const QVector<bool>& before)
{
    CScGuideStaff* guide = partList ? partList->GetGuideStaff() : nullptr;
    CScStaff* first = partList ? partList->GetStaffAt(0) : nullptr;
    if (!guide || !first)
        return;
    // Both lists are compared by index, so no column may be inserted or removed between the two
    // snapshots.
    const QVector<bool> after = ColumnsShown(guide);
    CScSystem* justified = nullptr;
    for (int i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] == after[i])
            continue;
        // Any staff would lead to the system of a column; the first staff's bar of the same index
        // is used.
        CScBar* bar = first->GetBarAt(i);
        CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
        CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
        // Columns of one system follow each other, so remembering the last system is enough to
        // justify each one once.
        if (!system || system == justified)
            continue;
        CScAutoLayout::JustifySystem(system, true);
        system->Invalidate();
        justified = system;
    }
}

} // namespace

// Answers false before anything is recorded when the bar has no column or score, or when the
// dialog is cancelled. After that point it runs to the end and answers true.
bool CScLongRest::PlaceInColumnOf(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    CScScore* score = bar ? bar->GetScore() : nullptr;
    if (!column || !score)
        return false;
    CScLongRest* existing = column->GetLongRest();
    CScLongRest working(column);
    // A column that already has a rest offers that rest's values for editing; otherwise the values
    // of the rest being placed are offered.
    working.CopyData(existing ? static_cast<CScObject*>(existing) : this);
    // Taken before the dialog can change the count, since breaking the old rest needs the number
    // of columns it covers now.
    const short barsAtStart = working.m_nBarCount;
    // The dialog writes the counts the layout asks for (a scan rest merges its bars into one column) and has
    // the user agree to losing the notes the rest covers; a cancel there cancels the rest.
    if (!ScSymbolDialogs::Get()->EditLongRest(&working))
        return false;
    const bool notation = ApplicationMode::Get() == ApplicationMode::kNotation;
    const int index = column->GetBarIndex();
    // The notation layout makes the bars the rest stands for; the bars the column's rest covers already count.
    int added = notation ? working.m_nBarCount - 1 : 0;
    // Only bars beyond the old rest are new. Going from 4 to 6 bars, added starts at 5 and becomes
    // 5 - 4 + 1 = 2; going from 4 to 3 it starts at 2, is below 4 and becomes 0.
    if (existing)
        added = added < existing->GetBarCount() ? 0 : added - existing->GetBarCount() + 1;
    // Elsewhere the rest covers the bars that stand there, never past the score's last column.
    if (!notation)
        working.m_nBarCount = static_cast<short>(std::clamp<int>(working.m_nBarCount, 1, score->GetBarCount() - index));
    // Brings the agreed values into this rest, which is the one handed to the column below; the
    // working copy ends with this method.
    CopyData(&working);
    CScActionProcess::StartProcess(MakeActionCode("MgCr"), score, nullptr, true);
    CScPartList* partList = score->GetPartList();
    // The old rest is broken with its own count before bars are inserted, while its columns still
    // follow each other.
    if (existing && partList)
        partList->BreakLongRest(column, barsAtStart, false);
    if (notation && added > 0) {
        // The new bars go in directly behind the rest's column: for index 4 and 2 added bars the
        // request names position 5.
        qint32 insert[3] = {1, index + 1, added};
        score->CompleteAction(MakeActionCode("ABar"), insert);
    }
    // Taken after the insertion, so that the indices still match when the columns are compared
    // again below.
    const QVector<bool> shown = ColumnsShown(partList ? partList->GetGuideStaff() : nullptr);
    column->UpdateLongRest(this, true);
    if (partList && column->GetLongRest() && notation)
        partList->MakeLongRest(column, column->GetLongRest()->GetBarCount(), false, true);
    else
        JustifySystemsOfChangedColumns(partList, shown);
    // Covered and merged bars affect the numbering, so the numbers are renewed once the rest
    // stands, and still inside the recorded step.
    score->UpdateBarNumberMsgs();
    CScActionProcess::EndProcess(false, nullptr, nullptr, true);
    score->Invalidate();
    return true;
}
