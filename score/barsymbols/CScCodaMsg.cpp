/*
 * Builds, edits, draws, hit-tests and streams the jump marks of a bar column. A click runs through
 * MouseDown and PlaceInColumnOf to a dialog on a temporary copy; the accepted values return to the
 * clicked mark, which AddToColumn uses as a template to update a matching mark or add a new one.
 * Edits of a placed mark go through the recorded setters, while CopyData writes fields directly
 * and serves marks still being built. Drawing is also the measuring: DrawSymbol fills the part
 * rectangles and the cached whole that GetAliasRect and HitTestAlias read, so a change of a drawn
 * value has to empty them.
 */
#include "score/barsymbols/CScCodaMsg.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMFont.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/PlacementRecords.h"
#include "score/services/ScEditorHost.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystemStaff.h"

#include <QPoint>
#include <algorithm>
#include <functional>
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

namespace {

// The names of the edit steps (undo menu) and the message for a click beside every bar.
constexpr int kActionNameTable = 4;
constexpr int kNameAddCoda = 175;
constexpr int kNameChangeCoda = 176;
constexpr int kMessageTable = 5;
constexpr int kMessageNoBarForCoda = 83;

} // namespace

CScCodaMsg::CScCodaMsg(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kCoda);
    // A mark made in a score takes the score's jump-mark font and colour; a stream read after this
    // overwrites what it holds, and a label font it does not name stays the score's.
    CScScore* score = superObject ? superObject->GetScore() : nullptr;
    if (CScScoreHeadFont* fonts = score ? score->GetHeadFont() : nullptr) {
        const CMFont* font = fonts->GetFontCoda();
        m_fontName = font->GetFaceName();
        // A score font without a positive size leaves the label at kPlainFontSize, 16.
        if (font->GetSize() > 0)
            m_nFontSize = font->GetSize();
        m_nFontStyle = static_cast<unsigned char>(font->GetStyle());
        SetColor(fonts->GetColorCoda(), false);
    }
}

// An equal value never reaches ChangeMember. The setters below follow the same pattern, so
// TakeValues can pass a whole mark through them and only the fields that differ are handed on. The
// id given here must match the case in SetProperty that stores the same field with the same type.
void CScCodaMsg::SetLabelStr(const CMString& label)
{
    if (label != m_label)
        ChangeMember<CMString>(this, kPropLabel, m_label, label);
}

void CScCodaMsg::SetSymbolKind(short kind)
{
    if (kind != m_nSymbolKind)
        ChangeMember<short>(this, kPropSymbolKind, m_nSymbolKind, kind);
}

void CScCodaMsg::SetFontName(const CMString& name)
{
    if (name != m_fontName)
        ChangeMember<CMString>(this, kPropFontName, m_fontName, name);
}

void CScCodaMsg::SetFontSize(int size)
{
    if (size != m_nFontSize)
        ChangeMember<int>(this, kPropFontSize, m_nFontSize, size);
}

void CScCodaMsg::SetFontStyle(unsigned char style)
{
    if (style != m_nFontStyle)
        ChangeMember<unsigned char>(this, kPropFontStyle, m_nFontStyle, style);
}

void CScCodaMsg::SetCodaKind(unsigned char kind)
{
    if (kind != m_nCodaKind)
        ChangeMember<unsigned char>(this, kPropCodaKind, m_nCodaKind, kind);
}

void CScCodaMsg::SetLeft(short left)
{
    if (left != m_nLeft)
        ChangeMember<short>(this, kPropLeft, m_nLeft, left);
}

void CScCodaMsg::SetTop(short top)
{
    if (top != m_nTop)
        ChangeMember<short>(this, kPropTop, m_nTop, top);
}

// The answer is true even for a mark that has no second part to draw, and a null offset is allowed
// when only the answer matters.
bool CScCodaMsg::GetSecondPartOffset(CMPoint* offset) const
{
    if (offset)
        *offset = CMPoint(m_nLeft, m_nTop);
    return true;
}

void CScCodaMsg::SetSecondPartOffset(CMPoint offset, bool record)
{
    // The recorded way goes through the setters, each of which skips an unchanged coordinate. Both
    // ways narrow the coordinates to 16 bits.
    if (record) {
        SetLeft(static_cast<short>(offset.x()));
        SetTop(static_cast<short>(offset.y()));
        return;
    }
    // Written directly, the offset does not pass through SetProperty, so the rectangles measured
    // for the old position have to be emptied here.
    m_nLeft = static_cast<short>(offset.x());
    m_nTop = static_cast<short>(offset.y());
    EmptyPartRects();
    ResetCachedRect();
}

void CScCodaMsg::ResetLeftTop()
{
    // The second part is drawn after the main part's right edge: with no offset it stands right beside it,
    // whatever the new label or sign measures.
    SetLeft(0);
    SetTop(0);
}

CScCodaMsg* CScCodaMsg::AddToColumn(CScBar* bar, CScGuideBar* column, CScScore* score)
{
    // Without a bar, the column's index picks the bar from the first staff. That needs a score, a
    // part list with at least one staff and a column; if one is lacking, nothing is added and the
    // caller gets null.
    if (!bar) {
        CScPartList* partList = score ? score->GetPartList() : nullptr;
        CScStaff* first = partList && partList->GetStaffCount() > 0 ? partList->GetStaffAt(0) : nullptr;
        bar = first && column ? first->GetBarAt(column->GetBarIndex()) : nullptr;
        if (!bar)
            return nullptr;
    }
    if (!column)
        column = bar->GetSuperGuideBar();
    if (!column)
        return nullptr;
    for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* mark = qobject_cast<CScCodaMsg*>(sub);
        // Deleted marks can still be in the column's list and must not be revived by an update.
        // The template itself may hang there too, and matching it would only copy it onto itself.
        if (!mark || mark == this || mark->IsDeleted())
            continue;
        // The two groups never match each other: a segno (9) takes over a coda (7) already in the
        // column, but leaves a Jump To (10) beside it alone.
        const bool match = m_nCodaKind == kNumberedCoda
                               ? mark->m_nCodaKind == kNumberedCoda && mark->IsSameJump(this)
                               : mark->m_nCodaKind != kNumberedCoda;
        if (!match)
            continue;
        // Invalidated before and after the change, because the new label or sign may cover a
        // different area than the old one.
        mark->Invalidate();
        mark->TakeValues(this);
        mark->CreateAliases();
        for (CScGuideMsgAlias* alias : mark->GetSubObjectListAlias())
            mark->KeepAliasInColumn(alias);
        mark->Invalidate();
        return mark;
    }
    auto* mark = qobject_cast<CScCodaMsg*>(CreateScObject(&CScCodaMsg::staticMetaObject, column));
    if (!mark)
        return nullptr;
    // The symbol-based and relative settings live in the flag word, which the field copying in
    // this class's CopyData does not touch, so the flags are carried over separately.
    mark->SetFlags(static_cast<int>(GetFlag()), false);
    mark->CopyData(this);
    column->AddSubObject(mark);
    // The aliases have to exist before the loop below, which shifts each of them on its own.
    mark->CreateAliases();
    // A click near the bar line would otherwise start a long text there and run it over the next bar or off
    // the page.
    for (CScGuideMsgAlias* alias : mark->GetSubObjectListAlias())
        mark->KeepAliasInColumn(alias);
    mark->Invalidate();
    return mark;
}

// Compares only the values that matter to the jump type. Two stops at count 2 are the same jump
// whatever their target bars, while two go-to marks at count 2 with targets 5 and 9 differ. The
// kind is not looked at; AddToColumn checks it first. A type outside the three known ones matches
// nothing, so such a template is added as a new mark.
bool CScCodaMsg::IsSameJump(const CScCodaMsg* other) const
{
    if (!other || other->m_nJumpType != m_nJumpType)
        return false;
    switch (m_nJumpType) {
    case kJumpGoAtCount:
        return other->IsRelatived() == IsRelatived() && other->m_nTargetMeas == m_nTargetMeas &&
               other->m_nCount == m_nCount;
    case kJumpStopAtCount:
        return other->m_nCount == m_nCount;
    case kJumpToNextBar:
        return true;
    default:
        return false;
    }
}

// Used on marks already in the score, where CopyData would bypass the recording. Colour and the
// label-spacing fields are not among the values taken, so the receiving mark keeps its own.
void CScCodaMsg::TakeValues(const CScCodaMsg* source)
{
    if (!source || source == this)
        return;
    SetCodaKind(source->m_nCodaKind);
    SetLabelStr(source->m_label);
    SetSymbolKind(source->m_nSymbolKind);
    SetFontName(source->m_fontName);
    SetFontSize(source->m_nFontSize);
    SetFontStyle(source->m_nFontStyle);
    SetJumpType(source->m_nJumpType);
    SetCount(source->m_nCount);
    SetTargetMeas(source->m_nTargetMeas);
    SetRelatived(source->IsRelatived());
    SetSymbolBased(source->IsSymbolBased());
    SetLeft(source->m_nLeft);
    SetTop(source->m_nTop);
}

void CScCodaMsg::CompleteAction(int code, void* data)
{
    // The data must point to a CScObject. A source of another class is ignored, and so is the mark
    // itself, which is what EditProperties hands over after it has already taken the values.
    auto* source = qobject_cast<CScCodaMsg*>(static_cast<CScObject*>(data));
    if (!source || source == this)
        return;
    if (code == MakeActionCode("ChGM")) {
        Invalidate();
        TakeValues(source);
        ResetCachedRect();
        Invalidate();
    } else if (code == MakeActionCode("MOFS")) {
        // Only the offset of the second part is taken here; label, sign and jump values stay as
        // they are.
        Invalidate();
        SetLeft(source->GetLeft());
        SetTop(source->GetTop());
        Invalidate();
    }
}

int CScCodaMsg::SetAttribute(int code, int value, void* data)
{
    const int number = data ? *static_cast<const qint32*>(data) : value;
    // The flags arrive as one byte.
    const bool on = data ? (*static_cast<const unsigned char*>(data) & 1) != 0 : (value & 1) != 0;
    // What is drawn changed: the mark is measured again and repainted where it was and where it is.
    auto redrawn = [this](const std::function<void()>& change) {
        Invalidate();
        change();
        ResetLeftTop();
        ResetCachedRect();
        Invalidate();
    };
    switch (code) {
    case MakeActionCode("CoPM"):
        redrawn([&] { SetCodaKind(static_cast<unsigned char>(number & 0xFF)); });
        return 0;
    case MakeActionCode("CoSy"):
        redrawn([&] { SetSymbolKind(static_cast<short>(number)); });
        return 0;
    case MakeActionCode("CoTE"):
        // Without data there is no string to take, so the label stays, yet the code still counts
        // as handled.
        if (data)
            redrawn([&] { SetLabelStr(*static_cast<const CMString*>(data)); });
        return 0;
    case MakeActionCode("CoSB"):
        redrawn([&] { SetSymbolBased(on); });
        return 0;
    case MakeActionCode("CoJT"):
        // Jump type, count, target and the relative flag have no part in what DrawSymbol draws, so
        // these cases neither measure nor repaint.
        SetJumpType(static_cast<short>(number));
        return 0;
    case MakeActionCode("CoCo"):
        SetCount(static_cast<short>(number));
        return 0;
    case MakeActionCode("CoTB"):
        SetTargetMeas(static_cast<short>(number));
        return 0;
    case MakeActionCode("CoRe"):
        SetRelatived(on);
        return 0;
    default:
        // The spacing codes are tried before the base class; 0 tells the caller that the code was
        // handled.
        if (SetSpacingAttribute(code, data))
            return 0;
        return CScGuideMsg::SetAttribute(code, value, data);
    }
}

// Direct assignment without recording, fit for a dialog's working copy or a mark not yet in its
// column. A source of another class gives only what the base class copies.
void CScCodaMsg::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    if (auto* source = qobject_cast<CScCodaMsg*>(other)) {
        m_label = source->m_label;
        m_fontName = source->m_fontName;
        m_nSymbolKind = source->m_nSymbolKind;
        m_nFontSize = source->m_nFontSize;
        m_nFontStyle = source->m_nFontStyle;
        m_nCodaKind = source->m_nCodaKind;
        m_nLeft = source->m_nLeft;
        m_nTop = source->m_nTop;
        CopyJumpData(source);
        CopySpacingData(source);
    }
}

// The pointer must lead to exactly the type the field's setter passes to ChangeMember, for example
// a short for left and an int for the font size; nothing here can check it.
void CScCodaMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropLabel:
        m_label = *static_cast<const CMString*>(value);
        break;
    case kPropSymbolKind:
        m_nSymbolKind = *static_cast<const short*>(value);
        break;
    case kPropFontName:
        m_fontName = *static_cast<const CMString*>(value);
        break;
    case kPropFontSize:
        m_nFontSize = *static_cast<const int*>(value);
        break;
    case kPropFontStyle:
        m_nFontStyle = *static_cast<const unsigned char*>(value);
        break;
    case kPropCodaKind:
        m_nCodaKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropLeft:
        m_nLeft = *static_cast<const short*>(value);
        break;
    case kPropTop:
        m_nTop = *static_cast<const short*>(value);
        break;
    default:
        if (!SetJumpProperty(id, value) && !SetSpacingProperty(id, value))
            CScGuideMsg::SetProperty(id, value);
        return;
    }
    // Each field handled above can change the size or place of what is drawn. With the cached
    // rectangle reset, the next GetAliasRect measures again.
    EmptyPartRects();
    ResetCachedRect();
}

bool CScCodaMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const auto* stream = static_cast<const CScStreamContext*>(context);
    // A null context is read as the current form.
    if (stream && stream->nVersion < CScGuideMsgAlias::kFirstVersionWithLinks) {
        // The old form: left and top under other tags, the size in two bytes, and nothing under 72 or 73.
        switch (static_cast<unsigned char>(tag)) {
        case kOldPropLeft:
            return ScStreamReadValue<qint16>(device, &m_nLeft);
        case kOldPropTop:
            return ScStreamReadValue<qint16>(device, &m_nTop);
        // Read into a 16-bit local first, since the member is an int; a failed read leaves the
        // member unchanged.
        case kPropFontSize: {
            qint16 size = 0;
            if (!ScStreamReadValue<qint16>(device, &size))
                return false;
            m_nFontSize = size;
            return true;
        }
        // These two tags have no meaning in the old form, so meeting one makes the read fail
        // instead of taking its bytes for an offset.
        case kPropLeft:
        case kPropTop:
            return false;
        // Tags whose form did not change go on to the common switch below.
        default:
            break;
        }
    }
    switch (static_cast<unsigned char>(tag)) {
    case kPropLabel:
        return m_label.Read(device, ScTagged::StringKind(context));
    case kPropSymbolKind:
        return ScStreamReadValue<qint16>(device, &m_nSymbolKind);
    case kPropFontName:
        if (!m_fontName.Read(device, ScTagged::StringKind(context)))
            return false;
        if (m_fontName.IsEmpty())
            m_fontName = CMString(QStringLiteral("Verdana"));
        return true;
    case kPropFontSize:
        return ScStreamReadValue<qint32>(device, &m_nFontSize);
    case kPropFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nFontStyle);
    case kPropCodaKind:
        return ScStreamReadValue<quint8>(device, &m_nCodaKind);
    case kPropLeft:
        return ScStreamReadValue<qint16>(device, &m_nLeft);
    case kPropTop:
        return ScStreamReadValue<qint16>(device, &m_nTop);
    default:
        // The helper gives two answers: its result says whether the tag was one of its own, and ok
        // says whether the value could be read. A failed read of a jump tag must therefore return
        // here and not be offered to the next reader.
        if (bool ok = false; ReadJumpProperty(device, tag, &ok))
            return ok;
        if (bool ok = false; ReadSpacingProperty(device, tag, &ok))
            return ok;
        return CScGuideMsg::ReadProperty(device, tag, context);
    }
}

bool CScCodaMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // The constructor may have taken the score's font and colour, so they are cleared before the
    // stream is read; cleared afterwards, they would wipe out what was just loaded.
    m_fontName = CMString();
    m_nFontSize = kPlainFontSize;
    m_nFontStyle = 0;
    SetColor(gColorBlack, false);
    // The previous form left a count or a target bar of 0 out of the stream; the current one writes both.
    m_nCount = 0;
    m_nTargetMeas = 0;
    if (!CScGuideMsg::ReadObject(device, length, context))
        return false;
    // Only a Jump To plays by them: the other kinds take the new mark's, which the dialog accepts.
    if (m_nCodaKind != kNumberedCoda) {
        // Only values below 1 are raised: a coda read with count 0 gets 1 and one with count 3
        // keeps it. A Jump To keeps its 0.
        m_nCount = std::max<short>(m_nCount, 1);
        m_nTargetMeas = std::max<short>(m_nTargetMeas, 1);
    }
    return true;
}

bool CScCodaMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // The chain stops at the first failed write. An empty label is left out, and a freshly made
    // mark reads back the same because its label starts empty. The types written here must agree
    // with the sizes ReadProperty expects for the current form.
    if (!ScTagged::WriteString(device, kPropFontName, m_fontName) ||
        (!m_label.IsEmpty() && !ScTagged::WriteString(device, kPropLabel, m_label)) ||
        !Write<qint16>(device, kPropSymbolKind, m_nSymbolKind) || !Write<qint16>(device, kPropLeft, m_nLeft) ||
        !Write<qint16>(device, kPropTop, m_nTop) || !Write<qint32>(device, kPropFontSize, m_nFontSize) ||
        !Write<quint8>(device, kPropFontStyle, m_nFontStyle) || !Write<quint8>(device, kPropCodaKind, m_nCodaKind) ||
        !WriteJumpProperties(device) || !WriteSpacingProperties(device))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}

// ---- drawing
// -----------------------------------------------------------------------------------------------------

CMRect CScCodaMsg::GetAliasRect(CScObject* alias)
{
    // An empty cached rectangle means not measured yet. The measuring pass runs DrawSymbol, which
    // sets it along with the part rectangles. A Jump To that is hidden in the current mode leaves
    // it empty and is tried again on the next call.
    if (GetCachedRect().IsRectEmpty()) {
        BarSymbolDrawing::MeasureByDrawing([&](CMDC* dc) { DrawSymbol(dc, GetScore(), alias); });
    }
    return GetCachedRect();
}

void CScCodaMsg::PlaceAlias(CScObject* alias)
{
    if (!alias)
        return;
    // The alias starts with the mark's own time offset; KeepAliasInColumn may later replace it for
    // this one alias.
    alias->SetTimePosition(GetTimePosition());
    alias->SetTimeSliceOffsetX(GetTimeSliceOffsetX());
    alias->SetStaffStep(-9);
    alias->SetStaffStepOffsetY(0);
}

void CScCodaMsg::KeepAliasInColumn(CScObject* alias)
{
    auto* bar = alias ? qobject_cast<CScBar*>(alias->GetSuperObject()) : nullptr;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    // Here x is relative to the column and right is relative to the alias. In a column 300 wide,
    // an alias at 280 reaching 60 to the right would end at 340, so it is moved to 240.
    const int x = alias->GetPosX();
    const int right = alias->GetBoundRect().right();
    int wanted = x;
    if (x < 0)
        wanted = 0;
    else if (x + right > column->GetViewWidth())
        wanted = column->GetViewWidth() - right;
    // A text wider than its bar gives a negative position. If it reaches 350 to the right in a
    // column of 300, the wanted x is -50; with the bar starting 30 from the page's left edge, it
    // is held at -30. This needs a staff that stands on a page.
    if (bar->GetSuperSystemStaff() && bar->GetSuperSystemStaff()->GetSuperObjectOfKind(ScKind::kPage))
        wanted = std::max(wanted, -CScPage::GetBarOriginOnPage(bar).x());
    // An alias that already fits gets no new offset, so nothing is recorded for it.
    if (wanted != x) {
        // The alias's x is its column's x at its time plus this offset.
        const int atTime = column->GetPosXAtTime(static_cast<short>(alias->GetTimePosition()), 0);
        alias->SetTimeSliceOffsetX(static_cast<short>(wanted - atTime));
    }
}

void CScCodaMsg::DrawSymbol(CMDC* dc, CScScore*, CScObject*)
{
    // Emptied before the early returns, so that a mark which is not drawn leaves no old rectangle
    // behind to be hit.
    ResetCachedRect();
    EmptyPartRects();
    if (!dc)
        return;
    if (m_nCodaKind == kNumberedCoda) {
        // A "Jump To" steers playback only: it shows while the score is edited on the screen, never on paper
        // or in a picture made without the editor's layout.
        const int mode = ApplicationMode::Get();
        if (dc->IsPrinting() || !dc->GetHighSpeedDrawMode() || mode < ApplicationMode::kNotation ||
            mode > ApplicationMode::kNotationAlternate)
            return;
    }
    CMDCState state(dc);
    const CMColorRef oldColor = dc->SetTextColor(GetColor());
    const int oldAlign = dc->SetTextAlign(CMDC::kAlignDefault);
    // The main part has to come first, because DrawSecondPart takes its start from the main part's
    // right edge.
    DrawMainPart(dc);
    // A "Jump To" shows its rule alone; a mark without a sign has no second part.
    if (m_nCodaKind != kNumberedCoda && m_nSymbolKind != 0)
        DrawSecondPart(dc);
    CMRect whole;
    whole.UnionRect(&m_rcMainPart, &m_rcSecondPart, false);
    whole.NormalizeRect();
    SetCachedRect(whole);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColor);
}

namespace {

// The label's size in points with the size percent; the context's mapping gives it the zoom.
int LabelSize(int points, int percent)
{
    // The division is done in floating point, as whole numbers would turn any percent below 100
    // into 0. The result is cut, not rounded: 15 points at 90 percent give 13.
    return static_cast<int>(points * (percent / 100.0));
}

} // namespace

// Each letter's advance depends on the spacing. At 0 it is the letter's width; a positive spacing
// adds that many times the size, so size 16, spacing 1 and width 10 advance 26. A negative one is
// lowered by 1, which keeps the divisor at 2 or more: a spacing of -1 with width 10 in a label of
// four letters advances 10 / 2 + 4 / 2 = 7. Ascent and descent come from the last letter.
CMFontSize CScCodaMsg::DrawLabelText(int x, int y, int size, int* shift, CMDC* dc)
{
    const double factor = GetShiftFactor();
    const int down = static_cast<int>(size * factor);
    const int spacing = m_nHSpace < 0 ? m_nHSpace - 1 : m_nHSpace;
    const int count = m_label.GetLength();
    const int start = x;
    CMFontSize last;
    for (int i = 0; i < count; ++i) {
        last = dc->DrawChar(x, y + down, m_label.at(i), true);
        const int width = last.GetWidth();
        if (spacing == 0)
            x += width;
        else if (spacing > 0)
            x = static_cast<int>(static_cast<double>(size) * spacing + x + width);
        else
            x += width / -spacing + count / 2;
    }
    // The last letter's width is added once more after its own advance, so three letters of width
    // 10 without spacing answer 40. An empty label answers a width of 0.
    if (count > 0)
        x += last.GetWidth();
    last.SetWidth(x - start);
    if (shift)
        *shift = factor == 0 ? size : down;
    return last;
}

void CScCodaMsg::DrawMainPart(CMDC* dc)
{
    const int percent = m_nSizePercent;
    // The sign leads only when the mark is symbol based and has a sign. A Jump To takes the label
    // path whatever its symbol settings are.
    if (IsSymbolBased() && m_nCodaKind != kNumberedCoda && m_nSymbolKind != 0) {
        const CMFontSize drawn = DrawSign(dc, 0, static_cast<int>(m_nFontSize * GetShiftFactor()), percent);
        m_rcMainPart = CMRect(0, -drawn.GetAscent(), drawn.GetWidth(), drawn.GetDescent());
        m_rcMainPart.InflateRect(2, 2);
        return;
    }
    // The main rectangle stays empty here, which DrawSecondPart reads as a sign standing alone.
    if (m_label.IsEmpty())
        return;
    // The scaled size serves the letter spacing and the shift. The font selection gets the
    // unscaled size and the percent separately, so passing it this size would apply the percent
    // twice.
    const int size = LabelSize(m_nFontSize, percent);
    const CMString family = m_fontName.IsEmpty() ? CMString(QStringLiteral("Verdana")) : m_fontName;
    const QFont old = BarSymbolDrawing::SelectTextFont(dc, family, m_nFontSize, m_nFontStyle, percent);
    const CMFontSize extent = DrawLabelText(0, 0, size, nullptr, dc);
    // The text where the shift put it, with room after the last letter.
    const int down = static_cast<int>(size * GetShiftFactor());
    // The extra room is two thirds of the size in whole numbers: size 16 adds 32 / 3 = 10 to the
    // width.
    m_rcMainPart = CMRect(0, down - extent.GetAscent(), extent.GetWidth() + 2 * size / 3,
                          down + extent.GetDescent());
    dc->SelectFont(&old);
}

void CScCodaMsg::DrawSecondPart(CMDC* dc)
{
    // The second part stands after the main part, moved by left + 8 and top (dragged apart by the user).
    const int x = m_rcMainPart.IsRectEmpty() ? m_nLeft + 8 : m_rcMainPart.right() + m_nLeft + 8;
    if (IsSymbolBased()) {
        if (m_label.IsEmpty())
            return;
        const CMString family = m_fontName.IsEmpty() ? CMString(QStringLiteral("Verdana")) : m_fontName;
        // No percent is passed, so beside a sign the label keeps its plain size; the unscaled size
        // given to DrawLabelText below has to match that.
        const QFont old = BarSymbolDrawing::SelectTextFont(dc, family, m_nFontSize, m_nFontStyle);
        const CMFontSize extent = DrawLabelText(x, m_nTop, m_nFontSize, nullptr, dc);
        // Repeats the shift DrawLabelText applies inside, so that the rectangle lies where the
        // letters were drawn.
        const int down = m_nTop + static_cast<int>(m_nFontSize * GetShiftFactor());
        m_rcSecondPart = CMRect(x, down - extent.GetAscent(), x + extent.GetWidth(), down + extent.GetDescent());
        dc->SelectFont(&old);
        return;
    }
    // The sign beside a label, at the music size without the size percent.
    const CMFontSize drawn = DrawSign(dc, x, m_nTop, 100);
    m_rcSecondPart = CMRect(x, m_nTop - drawn.GetAscent(), x + drawn.GetWidth(), m_nTop + drawn.GetDescent());
    m_rcSecondPart.InflateRect(2, 2);
}

// Needs a symbol kind of 1 or more, since the table index is the kind less 1; DrawSymbol and
// DrawMainPart check for 0 before a call can get here.
CMFontSize CScCodaMsg::DrawSign(CMDC* dc, int x, int y, int percent)
{
    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    CMFont music;
    // The sign stands four line spaces high, as a clef does.
    const int size = 4 * (GetLineSpace() > 0 ? GetLineSpace() : 24) * percent / 100;
    // A very small percent can bring the size down to 0 in whole numbers; the font is then asked
    // for at 1.
    music.SetFontForDC(table->GetMusicFontName(), std::max(1, size), dc, 0);
    const QFont old = *dc->SelectFont(&music);
    // Symbol kinds 1 to 3 are the table's jump signs 0 to 2: the coda sign, its second form, the segno.
    const CMFontSize drawn = dc->DrawChar(x, y, table->GetJumpSign(m_nSymbolKind - 1), true);
    dc->SelectFont(&old);
    return drawn;
}

short CScCodaMsg::HitTestAlias(CMDC*, QPoint* point, CScObject* alias)
{
    if (!point || !alias)
        return -1;
    // Called for its effect, not its result: if the mark has not been measured, this fills the
    // part rectangles tested below.
    GetAliasRect(alias);
    const CMPoint at(point->x(), point->y());
    // Without a label the sign is the only part, and it may lie in either rectangle depending on
    // the symbol-based flag, so the whole mark is tested.
    if (m_label.IsEmpty())
        return m_nSymbolKind != 0 && GetCachedRect().PtInRect(at) ? 0 : -1;
    // Tested before the main part, so where the two rectangles overlap the second part takes the
    // press and can be dragged away again.
    if (m_nSymbolKind != 0 && m_rcSecondPart.PtInRect(at))
        return 1;
    return m_rcMainPart.PtInRect(at) ? 0 : -1;
}

bool CScCodaMsg::EditProperties()
{
    CScScore* score = GetScore();
    if (!score)
        return false;
    // The dialog works on a copy, so a cancel leaves this mark untouched and opens no edit step.
    CScCodaMsg working(GetSuperObject());
    working.SetFlags(static_cast<int>(GetFlag()), false);
    working.CopyData(this);
    if (!ScSymbolDialogs::Get()->EditCodaMsg(&working, score->GetBarCount()))
        return false;
    // What the dialog settles is laid out anew: a sign dragged apart comes back beside the label.
    working.SetSecondPartOffset(CMPoint(0, 0), false);
    CMString name = LoadTableString(kActionNameTable, kNameChangeCoda);
    // The step has to be open before TakeValues runs, so that the setters' changes fall inside it.
    CScActionProcess::StartProcess(MakeActionCode("ChGM"), score, &name, true);
    Invalidate();
    TakeValues(&working);
    ResetCachedRect();
    Invalidate();
    CScActionProcess::EndProcess(true, this, this, true);
    return true;
}

bool CScCodaMsg::MouseDown(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return false;
    CMPoint local;
    CScBar* bar = BarSymbolDrawing::BarUnderClick(this, point, &local);
    if (!bar) {
        // A click beside the bars is answered with true once the warning has been shown.
        ScEditorHost::Get()->ShowWarning(LoadTableString(kMessageTable, kMessageNoBarForCoda));
        return true;
    }
    return PlaceInColumnOf(bar, local);
}

bool CScCodaMsg::PlaceInColumnOf(CScBar* bar, CMPoint local)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    CScScore* score = bar ? bar->GetScore() : nullptr;
    if (!column || !score)
        return false;
    CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
    // Half the staff height in whole numbers. The mark is later set nine of these above the
    // origin: a height of 10 gives 5 and a y of -45. Without a system staff both are 0.
    const int half = systemStaff ? systemStaff->GetStaffHeightPt() / 2 : 0;
    int x = local.x();
    // In a system's first bar the mark stays clear of the clef and key.
    if (bar->GetBarIndexInSystem() == 0)
        x = std::max(x, column->GetPosNoteStart());
    // Hung in the bar rather than the column, the working mark reads as a new one: the dialog proposes its
    // kind's text and sign.
    CScCodaMsg working(bar);
    working.SetFlags(static_cast<int>(GetFlag()), false);
    working.CopyData(this);
    // A cancel also answers true; this mark has not been changed up to here.
    if (!ScSymbolDialogs::Get()->EditCodaMsg(&working, score->GetBarCount()))
        return true;
    // AddToColumn takes its values from this mark, so the dialog's result and the flags have to be
    // in it before that call.
    CopyData(&working);
    SetFlags(static_cast<int>(working.GetFlag()), false);
    SetSuperObject(bar);
    SetPosX(x);
    SetPosY(-9 * half);
    // Handed to EndProcess by address, so it must live until that call returns. It names this
    // template, not the mark that AddToColumn put into the column.
    ScColumnMarkRecord record{bar, column, this};
    CMString name = LoadTableString(kActionNameTable, kNameAddCoda);
    CScActionProcess::StartProcess(MakeActionCode("AdCd"), score, &name, true);
    AddToColumn(bar, column, score);
    CScActionProcess::EndProcess(true, score, &record, true);
    return true;
}
