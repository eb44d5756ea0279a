/*
 * Holds one tempo mark of a bar column: an optional label, then a symbol made of a note, an equals
 * sign and either a value text or a second note. The mark carries the data, while aliases in the
 * bars show it, so drawing, measuring and hit testing take an alias beside the mark. Drawing fills
 * the label, symbol and cached rectangles that layout and hit testing read afterwards, and the
 * recorded setters empty the cache so that the next query measures again. A click or an edit fills
 * a working copy, shows it in the dialog, and transfers the result between the start and end of
 * one undo step. The played speed and the written value are separate fields, so a mark can show
 * one number and play another.
 */
#include "score/barsymbols/CScTempoMsg.h"

#include "score/barsymbols/SpacingAttributes.h"
#include "foundation/outline/CMRectsBound.h"

#include "foundation/core/Colors.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/core/ObjectStream.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/root/PlacementRecords.h"
#include "score/services/ScEditorHost.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>
#include <QPoint>

namespace {

// Undo step names (string table 4): a mark added to a column, a mark's properties changed.
constexpr int kActionNameTable = 4;
constexpr int kNameAddTempo = 168;
constexpr int kNameChangeTempo = 169;
constexpr int kMessageTable = 5;
constexpr int kMessageNoBarForTempo = 85;

// Shared path of the recorded setters. An equal value returns before anything is recorded, so
// passing every field through them, as the dialog transfer does, records just the real
// differences. The id must be the one SetProperty handles for the same member, with the same type
// T, because there the value arrives as an untyped pointer.
template <typename T> bool ChangeIfDifferent(CScObject* object, int id, T& member, const T& value)
{
    if (member == value)
        return false;
    ChangeMember<T>(object, id, member, value);
    object->ResetCachedRect();
    return true;
}

// The main window's tempo box shows the tempo of the score's first column: a mark placed or changed there
// tells it.
void TellFirstColumnTempo(CScScore* score, CScGuideBar* column, int tempo)
{
    // Each link may be missing, and then nobody is told. Columns are compared by identity, so a
    // mark in any column but the first leaves the tempo box alone.
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    if (column && partList && partList->GetGuideStaff() && partList->GetGuideStaff()->GetGuideBarAt(0) == column)
        emit score->firstTempoBarChanged(tempo);
}

// Old or unset names may be empty; drawing and reading both go through here, so a font is never
// chosen by an empty family name.
CMString FontOrVerdana(const CMString& name)
{
    return name.IsEmpty() ? CScTempoMsg::DefaultFontName() : name;
}

} // namespace

// Relative length of the note a type code stands for, larger meaning longer. Codes 0 to 4 are
// plain notes, each half the one before; codes 5 to 8 are dotted, one and a half times the plain
// code four lower: code 3 gives 4 and code 7 gives 6. Any other code gives 8, the length of code
// 2.
int CScTempoMsg::NoteUnitLength(int code)
{
    static constexpr int kLength[9] = {32, 16, 8, 4, 2, 24, 12, 6, 3};
    return code >= 0 && code <= 8 ? kLength[code] : 8;
}

// Without a super object, or when its score has no head font, the member defaults stay. The
// working marks of the dialogs are also built here and then overwritten by CopyData.
CScTempoMsg::CScTempoMsg(CScObject* superObject) : CScGuideMsg(superObject)
{
    SetObjectKind(ScKind::kTempo);
    // The written value is text and starts out equal to the default played speed; later changes to
    // one do not touch the other.
    m_tempoValue = CMString::number(kDefaultPlayValue);
    // A mark made in a score takes the score's tempo font and colour for both its parts.
    CScScore* score = superObject ? superObject->GetScore() : nullptr;
    if (CScScoreHeadFont* fonts = score ? score->GetHeadFont() : nullptr) {
        const CMFont* font = fonts->GetFontTempo();
        // An empty family or a size of zero in the score's font leaves the mark's default in
        // place, while the style and the colour are taken in any case.
        if (!font->GetFaceName().IsEmpty()) {
            m_fontName = m_valueFontName = font->GetFaceName();
        }
        if (font->GetSize() > 0)
            m_nFontSize = m_nValueFontSize = font->GetSize();
        m_nFontStyle = m_nValueFontStyle = static_cast<unsigned char>(font->GetStyle());
        m_symbolColor = fonts->GetColorTempo();
        SetColor(fonts->GetColorTempo(), false);
    }
    // The symbol's offset from the label depends on the value font size, so it is set after the
    // fonts: size 12 gives 24 to the right and 3 up. ResetLeftTop uses the same formula, and the
    // two must stay alike.
    m_nLeft = static_cast<short>(2 * m_nValueFontSize);
    m_nTop = static_cast<short>(-(m_nValueFontSize / 4));
    SetFlag(kFlagSymbolVisible, true, false);
    SetFlag(kFlagValueForm, true, false);
}

void CScTempoMsg::SetPlayValue(short tempo)
{
    ChangeIfDifferent<short>(this, kPropPlayValue, m_nPlayValue, tempo);
}

void CScTempoMsg::SetPlayNoteType(short type)
{
    ChangeIfDifferent<short>(this, kPropPlayNoteType, m_nPlayNoteType, type);
}

void CScTempoMsg::SetSymbolType(short type)
{
    ChangeIfDifferent<short>(this, kPropSymbolType, m_nSymbolType, type);
}

void CScTempoMsg::SetLabel(const CMString& label)
{
    ChangeIfDifferent<CMString>(this, kPropLabel, m_label, label);
}

void CScTempoMsg::SetTempoValueString(const CMString& text)
{
    ChangeIfDifferent<CMString>(this, kPropTempoValueString, m_tempoValue, text);
}

void CScTempoMsg::SetFontName(const CMString& name)
{
    ChangeIfDifferent<CMString>(this, kPropFontName, m_fontName, name);
}

void CScTempoMsg::SetFontSize(int size)
{
    ChangeIfDifferent<int>(this, kPropFontSize, m_nFontSize, size);
}

void CScTempoMsg::SetFontStyle(unsigned char style)
{
    ChangeIfDifferent<unsigned char>(this, kPropFontStyle, m_nFontStyle, style);
}

void CScTempoMsg::SetTempoValueFontName(const CMString& name)
{
    ChangeIfDifferent<CMString>(this, kPropTempoValueFontName, m_valueFontName, name);
}

void CScTempoMsg::SetTempoValueFontSize(int size)
{
    ChangeIfDifferent<int>(this, kPropTempoValueFontSize, m_nValueFontSize, size);
}

void CScTempoMsg::SetTempoValueFontStyle(unsigned char style)
{
    ChangeIfDifferent<unsigned char>(this, kPropTempoValueFontStyle, m_nValueFontStyle, style);
}

// With record set, a real change goes through ChangeMember first; the plain assignment then covers
// the unrecorded case and changes nothing more in the recorded one. The cached box is kept, since
// a colour does not alter the extents.
void CScTempoMsg::SetSymbolColor(const CMColorRef& color, bool record)
{
    if (record && color != m_symbolColor)
        ChangeMember<CMColorRef>(this, kPropSymbolColor, m_symbolColor, color);
    m_symbolColor = color;
}

void CScTempoMsg::SetLeft(short left)
{
    ChangeIfDifferent<short>(this, kPropLeft, m_nLeft, left);
}

void CScTempoMsg::SetTop(short top)
{
    ChangeIfDifferent<short>(this, kPropTop, m_nTop, top);
}

// The second part is the symbol, whose offset counts from the label's right edge. The answer is
// true even when no offset is asked for.
bool CScTempoMsg::GetSecondPartOffset(CMPoint* offset) const
{
    if (offset)
        *offset = CMPoint(m_nLeft, m_nTop);
    return true;
}

void CScTempoMsg::SetSecondPartOffset(CMPoint offset, bool record)
{
    // The recorded form makes a separate change for each coordinate that differs. The unrecorded
    // form writes the members directly and so has to empty the cached box itself.
    if (record) {
        SetLeft(static_cast<short>(offset.x()));
        SetTop(static_cast<short>(offset.y()));
        return;
    }
    m_nLeft = static_cast<short>(offset.x());
    m_nTop = static_cast<short>(offset.y());
    ResetCachedRect();
}

// Recorded return to the default offset. The division is whole: size 10 gives 20 and -2. Call it
// after the value font size has changed, or the offset is computed from the old size.
void CScTempoMsg::ResetLeftTop()
{
    SetLeft(static_cast<short>(2 * m_nValueFontSize));
    SetTop(static_cast<short>(-(m_nValueFontSize / 4)));
}

// Uses this mark as a template: a new mark is created in the column and this one stays outside it.
// The result is the alias in the given bar, not the mark, and it can be null although a mark was
// added, namely when that bar has no alias.
CScObject* CScTempoMsg::AddToColumn(CScBar* bar, CScGuideBar* column, CScScore* score)
{
    // Without a bar, the first staff's bar at the column's index stands in, so that there is a bar
    // whose alias can be returned. No staff, no column or no such bar ends the call before
    // anything is created.
    if (!bar) {
        CScPartList* partList = score ? score->GetPartList() : nullptr;
        CScStaff* first = partList && partList->GetStaffCount() > 0 ? partList->GetStaffAt(0) : nullptr;
        bar = first && column ? first->GetBarAt(column->GetBarIndex()) : nullptr;
        if (!bar)
            return nullptr;
    }
    // A caller may give just the bar; the column then comes from it.
    if (!column)
        column = bar->GetSuperGuideBar();
    if (!column)
        return nullptr;
    auto* mark = qobject_cast<CScTempoMsg*>(CreateScObject(&CScTempoMsg::staticMetaObject, column));
    if (!mark)
        return nullptr;
    // The flags hold the visibility of the label, symbol and brackets and are carried over
    // separately from the fields that CopyData takes.
    mark->SetFlags(static_cast<int>(GetFlag()), true);
    mark->CopyData(this);
    // The mark joins the column before its aliases are made, and FindAliasIn can find one only
    // after that. Keep these three steps in this order.
    column->AddSubObject(mark);
    mark->CreateAliases();
    CScGuideMsgAlias* alias = mark->FindAliasIn(bar);
    // The template's time position goes to the alias of the chosen bar alone; the aliases in other
    // staves stay where CreateAliases put them.
    if (alias) {
        alias->SetTimePosition(GetTimePosition());
        alias->SetTimeSliceOffsetX(GetTimeSliceOffsetX());
    }
    mark->Invalidate();
    return alias;
}

// Moves everything the dialog can edit from the working mark into this one through recorded
// setters, so callers wrap it in a started and ended action. Letter spacing, vertical shift, size
// percent and line adjustment are not among the values taken and keep what the mark had.
void CScTempoMsg::TakeDialogValues(CScTempoMsg* source)
{
    if (!source)
        return;
    // Invalidated before and after the change, because the old and the new appearance can cover
    // different areas.
    Invalidate();
    SetPlayNoteType(source->GetPlayNoteType());
    SetPlayValue(source->GetPlayValue());
    SetLabelVisible(source->IsLabelVisible());
    SetLabel(source->GetLabel());
    SetFontName(source->GetFontName());
    SetFontSize(source->GetFontSize());
    SetFontStyle(source->GetFontStyle());
    SetSymbolVisible(source->IsSymbolVisible());
    SetSymbolViewMode(source->GetSymbolViewMode());
    SetSymbolType(source->GetSymbolType());
    SetBraceVisible(source->IsBraceVisible());
    SetTempoValueString(source->GetTempoValueString());
    SetTempoValueFontName(source->GetTempoValueFontName());
    SetTempoValueFontSize(source->GetTempoValueFontSize());
    SetTempoValueFontStyle(source->GetTempoValueFontStyle());
    SetSymbolColor(source->GetSymbolColor(), true);
    SetColorToAll(source->GetColor());
    // Has to follow the value font size above, from which the offset is derived. A symbol dragged
    // by hand returns to its default place here.
    ResetLeftTop();
    ResetCachedRect();
    Invalidate();
}

// Brings this mark in line with a counterpart that was changed in another score; the data is that
// source mark. A null, a mark of another class, this mark itself or a source without a score is
// ignored.
void CScTempoMsg::CompleteAction(int code, void* data)
{
    auto* source = qobject_cast<CScTempoMsg*>(static_cast<CScObject*>(data));
    CScScore* sourceScore = source && source != this ? source->GetScore() : nullptr;
    if (!sourceScore)
        return;
    // What the music says (speed, note types, texts, visibility) follows in both directions. What
    // it looks like (fonts, colours, offset) is not taken from a part score, so a part can be
    // styled without altering this mark.
    const bool fromPart = sourceScore->IsPartScore();
    if (code == MakeActionCode("ChGM")) {
        Invalidate();
        SetPlayNoteType(source->GetPlayNoteType());
        SetPlayValue(source->GetPlayValue());
        SetLabelVisible(source->IsLabelVisible());
        SetLabel(source->GetLabel());
        if (!fromPart) {
            SetFontName(source->GetFontName());
            SetFontSize(source->GetFontSize());
            SetFontStyle(source->GetFontStyle());
        }
        SetSymbolVisible(source->IsSymbolVisible());
        SetSymbolViewMode(source->GetSymbolViewMode());
        SetSymbolType(source->GetSymbolType());
        SetBraceVisible(source->IsBraceVisible());
        SetTempoValueString(source->GetTempoValueString());
        // The second group of looks, the offset included; ResetLeftTop stays inside the condition
        // because it depends on the value size taken just before.
        if (!fromPart) {
            SetTempoValueFontName(source->GetTempoValueFontName());
            SetTempoValueFontSize(source->GetTempoValueFontSize());
            SetTempoValueFontStyle(source->GetTempoValueFontStyle());
            SetSymbolColor(source->GetSymbolColor(), true);
            SetColorToAll(source->GetColor());
            ResetLeftTop();
        }
        ResetCachedRect();
        Invalidate();
    } else if (code == MakeActionCode("MOFS") && !fromPart) {
        // A part score draws with its own line space, so the dragged offset keeps its place in line spaces.
        const int from = source->GetLineSpace();
        // For example, an offset of 24 in a score with line space 24 becomes 18 where the line
        // space is 18: one line space in both. A source line space of zero or less cannot be
        // scaled from and leaves the offset alone.
        const int to = GetLineSpace();
        if (from <= 0)
            return;
        SetLeft(static_cast<short>(source->GetLeft() * to / from));
        SetTop(static_cast<short>(source->GetTop() * to / from));
        Invalidate();
    }
}

// Plain member copies with nothing recorded, fit for templates, working marks and marks just
// created. To change a mark already in the score undoably, use the setters. A new field must be
// added here too, or it is lost whenever a mark passes through a working copy.
void CScTempoMsg::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    auto* source = qobject_cast<CScTempoMsg*>(other);
    if (!source || source == this)
        return;
    m_nPlayValue = source->m_nPlayValue;
    m_nPlayNoteType = source->m_nPlayNoteType;
    m_nSymbolType = source->m_nSymbolType;
    m_label = source->m_label;
    m_tempoValue = source->m_tempoValue;
    m_fontName = source->m_fontName;
    m_nFontSize = source->m_nFontSize;
    m_nFontStyle = source->m_nFontStyle;
    m_valueFontName = source->m_valueFontName;
    m_nValueFontSize = source->m_nValueFontSize;
    m_nValueFontStyle = source->m_nValueFontStyle;
    m_symbolColor = source->m_symbolColor;
    m_nLeft = source->m_nLeft;
    m_nTop = source->m_nTop;
    m_nHSpace = source->m_nHSpace;
    m_fVSpace = source->m_fVSpace;
    m_bVSpaceMode = source->m_bVSpaceMode;
    m_nSizePercent = source->m_nSizePercent;
    m_nLineAdjust = source->m_nLineAdjust;
}

int CScTempoMsg::SetAttribute(int code, int value, void* data)
{
    // The spacing commands are offered first; one that is taken there does not reach the switch
    // below.
    if (SpacingAttributes::Apply(this, code, data))
        return 0;
    switch (code) {
    case MakeActionCode("SetC"):
        // Sent to the mark itself: the mark and its metronome symbol take the colour (an alias keeps the mark's
        // own colour and sends only the symbol's).
        if (data) {
            const CMColorRef colour = *static_cast<const CMColorRef*>(data);
            SetColor(colour, true);
            SetSymbolColor(colour, true);
        }
        Invalidate();
        return 0;
    case MakeActionCode("FtUp"):
        Invalidate();
        // With no record, or with -1 as the value, the command amounts to a redraw.
        if (data && value != -1) {
            // The text page's whole font record; an empty family or a size of 0 keeps the mark's own. The
            // tempo's value is written in the mark's font, as the separate font commands keep it.
            const auto* property = static_cast<const CMTE_Property*>(data);
            const CMString face = property->GetFontName();
            const int size = property->GetFontSize();
            const auto style = static_cast<unsigned char>(property->GetFontStyle());
            if (!face.isEmpty()) {
                SetFontName(face);
                SetTempoValueFontName(face);
            }
            if (size > 0) {
                SetFontSize(size);
                SetTempoValueFontSize(size);
            }
            // Unlike family and size, the style has no value meaning "keep": it is taken as it
            // comes, for the label and the value alike.
            SetFontStyle(style);
            SetTempoValueFontStyle(style);
            // Spacing can change the extents, so the cached box is emptied after it, not before.
            SpacingAttributes::TakeFromProperty(this, *property);
            ResetCachedRect();
        }
        Invalidate();
        return 0;
    default:
        return CScGuideMsg::SetAttribute(code, value, data);
    }
}

// Writes a value straight into its member without recording, as an undo needs. The pointer carries
// no type: each case must read exactly the type its setter passed, so font sizes are int, styles
// unsigned char and offsets short. Reading another width would take wrong or foreign bytes.
void CScTempoMsg::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropPlayNoteType:
        m_nPlayNoteType = *static_cast<const short*>(value);
        return;
    case kPropPlayValue:
        m_nPlayValue = *static_cast<const short*>(value);
        return;
    case kPropLabel:
        m_label = *static_cast<const CMString*>(value);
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
    case kPropSymbolType:
        m_nSymbolType = *static_cast<const short*>(value);
        return;
    case kPropTempoValueString:
        m_tempoValue = *static_cast<const CMString*>(value);
        return;
    case kPropTempoValueFontName:
        m_valueFontName = *static_cast<const CMString*>(value);
        return;
    case kPropTempoValueFontSize:
        m_nValueFontSize = *static_cast<const int*>(value);
        return;
    case kPropTempoValueFontStyle:
        m_nValueFontStyle = *static_cast<const unsigned char*>(value);
        return;
    // The symbol's box moves with its offsets, an undo of a drag too.
    case kPropLeft:
        m_nLeft = *static_cast<const short*>(value);
        ResetCachedRect();
        return;
    case kPropTop:
        m_nTop = *static_cast<const short*>(value);
        ResetCachedRect();
        return;
    case kPropSymbolColor:
        m_symbolColor = *static_cast<const CMColorRef*>(value);
        return;
    case kPropHSpace:
        m_nHSpace = *static_cast<const short*>(value);
        return;
    case kPropVSpace:
        m_fVSpace = *static_cast<const float*>(value);
        return;
    case kPropVSpaceMode:
        // The flag travels as a byte of which just the lowest bit counts, the same rule as when it
        // is read from a stream.
        m_bVSpaceMode = (*static_cast<const unsigned char*>(value) & 1) != 0;
        return;
    case kPropSizePercent:
        m_nSizePercent = *static_cast<const short*>(value);
        return;
    case kPropLineAdjust:
        m_nLineAdjust = *static_cast<const short*>(value);
        return;
    default:
        CScGuideMsg::SetProperty(id, value);
    }
}

namespace {

// Without a context the stream counts as the new form.
bool IsOldForm(void* context)
{
    const auto* stream = static_cast<const CScStreamContext*>(context);
    return stream && stream->nVersion < CScGuideMsgAlias::kFirstVersionWithLinks;
}

} // namespace

bool CScTempoMsg::ReadObject(QIODevice* device, int length, void* context)
{
    // Both forms leave out an empty value text: a mark whose value text is absent shows its play value, not
    // the value a fresh mark starts with.
    m_tempoValue = CMString();
    // The object colour a stream leaves out is black, not the score's tempo colour a new mark starts with.
    SetColor(CMColorRef(0, 0, 0), false);
    // The old form left out what equalled a fresh mark outside a score: that is what it means when absent.
    if (IsOldForm(context)) {
        // These values stand for the old form's omitted fields, so they must be in place before
        // the read below; fields present in the stream replace them. The score's own tempo font,
        // which the constructor may have set, must not show through.
        m_fontName = m_valueFontName = DefaultFontName();
        m_nFontSize = m_nValueFontSize = kDefaultFontSize;
        m_nFontStyle = m_nValueFontStyle = 0;
        m_symbolColor = CMColorRef(0, 0, 0);
        // The default offset worked out from the default font size, by the same formula as in the
        // constructor.
        m_nLeft = static_cast<short>(2 * kDefaultFontSize);
        m_nTop = static_cast<short>(-(kDefaultFontSize / 4));
    }
    // Runs last, since it brings in the stored values and anything assigned after it would
    // overwrite them.
    return CScGuideMsg::ReadObject(device, length, context);
}

// Reads the value that follows one tag. False means the device failed; tags not known here go to
// the base class.
bool CScTempoMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    const int kind = ScTagged::StringKind(context);
    // The tag comes as a char, which may be signed. Without the cast a tag above 127 would turn
    // negative and match none of the cases.
    switch (static_cast<unsigned char>(tag)) {
    case kPropPlayNoteType:
        return ScStreamReadValue<qint16>(device, &m_nPlayNoteType);
    case kPropPlayValue:
        return ScStreamReadValue<qint16>(device, &m_nPlayValue);
    case kPropLabel:
        return m_label.Read(device, kind);
    case kPropFontName:
        if (!m_fontName.Read(device, kind))
            return false;
        // A name stored as empty becomes the default font at once, so the mark then holds a real
        // family name.
        m_fontName = FontOrVerdana(m_fontName);
        return true;
    case kPropFontSize:
        return ScStreamReadValue<qint32>(device, &m_nFontSize);
    case kPropFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nFontStyle);
    case kPropSymbolType:
        return ScStreamReadValue<qint16>(device, &m_nSymbolType);
    case kPropTempoValueString:
        return m_tempoValue.Read(device, kind);
    case kPropTempoValueFontName:
        if (!m_valueFontName.Read(device, kind))
            return false;
        m_valueFontName = FontOrVerdana(m_valueFontName);
        return true;
    case kPropTempoValueFontSize:
        return ScStreamReadValue<qint32>(device, &m_nValueFontSize);
    case kPropTempoValueFontStyle:
        return ScStreamReadValue<quint8>(device, &m_nValueFontStyle);
    case kPropLeft:
        if (IsOldForm(context)) {
            // The old form kept the symbol colour under this tag, packed in four bytes.
            quint32 rgb = 0;
            if (!ScStreamReadValue<quint32>(device, &rgb))
                return false;
            // In the old form this tag says nothing about the left offset, which keeps the default
            // that ReadObject assigned.
            m_symbolColor = CMColorRef(static_cast<unsigned int>(rgb));
            return true;
        }
        return ScStreamReadValue<qint16>(device, &m_nLeft);
    case kPropTop:
        return ScStreamReadValue<qint16>(device, &m_nTop);
    case kPropSymbolColor:
        return m_symbolColor.ReadRaw(device);
    case kPropHSpace:
        return ScStreamReadValue<qint16>(device, &m_nHSpace);
    case kPropVSpace:
        return ScStreamReadValue<float>(device, &m_fVSpace);
    case kPropVSpaceMode: {
        // Read into a byte first, as the member is a bool and must not receive other bit patterns.
        quint8 on = 0;
        if (!ScStreamReadValue<quint8>(device, &on))
            return false;
        m_bVSpaceMode = (on & 1) != 0;
        return true;
    }
    case kPropSizePercent:
        if (!ScStreamReadValue<qint16>(device, &m_nSizePercent))
            return false;
        // A negative percent is replaced by full size. Zero passes, and DrawSymbol then holds its
        // sizes at 1 or more.
        if (m_nSizePercent < 0)
            m_nSizePercent = 100;
        return true;
    case kPropLineAdjust:
        return ScStreamReadValue<qint16>(device, &m_nLineAdjust);
    default:
        return CScGuideMsg::ReadProperty(device, tag, context);
    }
}

bool CScTempoMsg::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    using ScTagged::WriteString;
    // The chain stops at the first write that fails. Empty strings are left out with their tags;
    // for the value text this works because ReadObject clears it beforehand, so a missing tag
    // reads back as empty. Each type written must match the one ReadProperty reads for that tag,
    // or the following tags are read from the wrong place.
    const bool ok =
        Write<qint16>(device, kPropPlayNoteType, m_nPlayNoteType) &&
        Write<qint16>(device, kPropPlayValue, m_nPlayValue) &&
        (m_fontName.IsEmpty() || WriteString(device, kPropFontName, m_fontName)) &&
        Write<qint32>(device, kPropFontSize, m_nFontSize) && Write<quint8>(device, kPropFontStyle, m_nFontStyle) &&
        (m_label.IsEmpty() || WriteString(device, kPropLabel, m_label)) &&
        Write<qint16>(device, kPropSymbolType, m_nSymbolType) &&
        (m_valueFontName.IsEmpty() || WriteString(device, kPropTempoValueFontName, m_valueFontName)) &&
        Write<qint32>(device, kPropTempoValueFontSize, m_nValueFontSize) &&
        Write<quint8>(device, kPropTempoValueFontStyle, m_nValueFontStyle) &&
        (m_tempoValue.IsEmpty() || WriteString(device, kPropTempoValueString, m_tempoValue)) &&
        Write<qint16>(device, kPropLeft, m_nLeft) && Write<qint16>(device, kPropTop, m_nTop) &&
        device->putChar(static_cast<char>(kPropSymbolColor)) && m_symbolColor.WriteRaw(device) &&
        Write<qint16>(device, kPropHSpace, m_nHSpace) && Write<float>(device, kPropVSpace, m_fVSpace) &&
        Write<quint8>(device, kPropVSpaceMode, m_bVSpaceMode ? 1 : 0) &&
        Write<qint16>(device, kPropSizePercent, m_nSizePercent) &&
        Write<qint16>(device, kPropLineAdjust, m_nLineAdjust);
    // The base class adds its own properties, and only after all of these were written.
    return ok && CScGuideMsg::WriteProperties(device, context);
}

// ---- drawing
// -----------------------------------------------------------------------------------------------------

CMRect CScTempoMsg::GetAliasRect(CScObject* alias)
{
    // An empty cached box means "not measured". Measuring is a real drawing whose output is not
    // kept: DrawSymbol stores the box, and the label and symbol rectangles with it. The box is
    // relative to the alias's origin.
    if (GetCachedRect().IsRectEmpty()) {
        BarSymbolDrawing::MeasureByDrawing([&](CMDC* dc) { DrawSymbol(dc, GetScore(), alias); });
    }
    return GetCachedRect();
}

void CScTempoMsg::AddAliasRect(CScObject* alias, CMRectsBound* outline, CMPoint origin, bool)
{
    if (!alias || !outline || !GetScore())
        return;
    // The outline gets the box of the visible ink, not the looser cached box with its margin, and
    // moved to where the alias stands.
    CMRect rect = GetLayoutRect(GetScore());
    rect.OffsetRect(origin);
    outline->AddRect(rect);
}

// Puts an alias back at its default place: the mark's own time and offset, 12 steps from the
// staff's origin. The clearance check comes last because it starts from that position and may lift
// the alias further.
void CScTempoMsg::PlaceAlias(CScObject* alias)
{
    if (!alias)
        return;
    alias->SetTimePosition(GetTimePosition());
    alias->SetTimeSliceOffsetX(GetTimeSliceOffsetX());
    alias->SetStaffStep(-12);
    alias->SetStaffStepOffsetY(0);
    KeepAliasClear(alias);
}

// The tight box of what is really drawn, relative to the alias's origin. Text extents include
// empty space above and below the glyphs, which would push the mark further from the staff than it
// looks.
CMRect CScTempoMsg::GetLayoutRect(CScScore* score)
{
    const CMRect box = GetAliasRect(nullptr);
    CMRect around = box;
    // The search area is the measured box widened by 8 on each side, so that ink reaching past its
    // text extents is still found.
    around.InflateRect(8, 8);
    // Drawn in black, so that a mark in a light colour still shows its ink (without an alias it is drawn as not
    // selected).
    const CMColorRef colour = GetColor();
    // Both colours are swapped on the mark itself, unrecorded, and must be put back before any
    // return, or the mark would stay black.
    const CMColorRef symbolColour = m_symbolColor;
    SetColor(gColorBlack, false);
    m_symbolColor = gColorBlack;
    const CMRect ink = BarSymbolDrawing::InkBoxByDrawing(around, [&](CMDC* dc) { DrawSymbol(dc, score, nullptr); });
    SetColor(colour, false);
    m_symbolColor = symbolColour;
    // A mark without any ink falls back to the measured box.
    return ink.IsRectEmpty() ? box : ink;
}

// Lifts an alias that would touch the clef at the head of a system or an earlier mark, and tells
// whether it moved. It changes the alias's position and not the mark's data. A mark showing
// neither label nor symbol has nothing to keep clear.
bool CScTempoMsg::KeepAliasClear(CScObject* alias)
{
    auto* bar = alias ? qobject_cast<CScBar*>(alias->GetSuperObject()) : nullptr;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!systemStaff || (!IsLabelVisible() && !IsSymbolVisible()))
        return false;
    bool moved = false;
    // Only the first bar of a system is checked against the clef; the check against earlier marks
    // below applies to every bar.
    if (bar->GetBarIndexInSystem() == 0) {
        // A treble clef, the tallest of the column, rises about one and a half line spaces above the top
        // line; two spaces keep the mark's foot clear of it.
        const int inkTop = -2 * systemStaff->GetStaffHeightPt();
        const CMRect box = GetLayoutRect(GetScore());
        CScGuideBar* column = bar->GetSuperGuideBar();
        const int noteStart = column ? column->GetPosNoteStart() : 0;
        // The clef matters just where the mark starts left of the first note. With notes starting
        // at 120, an alias at 100 whose box begins at 10 starts at 110 and is checked; at 115 it
        // starts at 125 and is not. An unknown note start counts as over the column.
        const bool overColumn = noteStart <= 0 || alias->GetPosX() + box.left() < noteStart;
        if (!box.IsRectEmpty() && overColumn && alias->GetPosY() + box.bottom() > inkTop) {
            // Sets the foot of the box exactly on the limit: with a limit of -48 and a box
            // reaching 6 below the origin, the alias goes to -54. Upward is negative.
            alias->SetPosY(inkTop - box.bottom());
            moved = true;
        }
    }
    // The call stands left of the "or" on purpose: it must run even when the clef has already
    // moved the alias.
    return BarSymbolDrawing::RaiseAboveEarlierMarks(this, alias, ScKind::kRehearsalMark) || moved;
}

namespace {

// Unites a piece's box with a rectangle that may still be empty.
void Merge(CMRect* into, const CMRect& piece)
{
    // The union is built apart and then stored, so the old rectangle is read whole before it is
    // replaced.
    CMRect united;
    united.UnionRect(into, &piece, false);
    *into = united;
    into->NormalizeRect();
}

CMRect TextBox(CMDC* dc, int x, int baseline, const CMString& text)
{
    // Text is placed by its baseline: the ascent goes up from it and the descent down.
    const CMFontSize extent = dc->GetTextExtent(text);
    CMRect box;
    box.SetRect(x, baseline - extent.GetAscent(), x + extent.GetWidth(), baseline + extent.GetDescent());
    return box;
}

} // namespace

double CScTempoMsg::GetShiftFactor() const
{
    return SpacingAttributes::ShiftFactor(m_fVSpace, m_bVSpaceMode);
}

// Draws the label letter by letter and returns an extent with the whole width but the ascent and
// descent of the last letter. The vertical shift goes back through the pointer, since the symbol
// has to follow it; the given y plays no part.
CMFontSize CScTempoMsg::DrawLabelText(int x, int y, int size, int* shift, CMDC* dc, CScScore* score,
                                      const CMString& text)
{
    (void)y;
    (void)score;
    const double factor = GetShiftFactor();
    // The shift is a share of the font size, cut to a whole number: size 10 with factor 0.25 gives
    // 2.
    const int down = static_cast<int>(size * factor);
    const int spacing = m_nHSpace;
    const int count = text.GetLength();
    const int start = x;
    CMFontSize last;
    for (int i = 0; i < count; ++i) {
        last = dc->DrawChar(x, down, text.at(i), true);
        const int width = last.GetWidth();
        // Zero spacing sets the letters side by side. A positive one adds size times spacing after
        // each letter: size 12 and spacing 2 add 24. A negative one shrinks the advance instead: a
        // width of 20 at spacing -1 in a label of 5 letters gives 20 / 2 + 5 / 2 = 12.
        if (spacing == 0)
            x += width;
        else if (spacing > 0)
            x = static_cast<int>(static_cast<double>(size) * spacing + x + width);
        else
            x += width / (1 - spacing) + count / 2;
    }
    // The last letter's width is counted once more, so letters of 10 and 12 report 34 instead of
    // 22. The symbol is placed from this width and so starts clear of the label.
    if (count > 0)
        x += last.GetWidth();
    last.SetWidth(x - start);
    if (shift)
        *shift = factor == 0 ? 0 : down;
    return last;
}

// Draws the mark with its origin at 0,0 and rebuilds all three rectangles on the way, which is why
// measuring is done by calling it. The alias only influences the colours and may be null.
void CScTempoMsg::DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias)
{
    if (!dc)
        return;
    // Emptied first, so that a part not drawn this time leaves no old rectangle for the hit test
    // to find.
    ResetCachedRect();
    m_rcLabel.SetRectEmpty();
    m_rcSymbol.SetRectEmpty();
    CMDCState state(dc);
    const int oldAlign = dc->SetTextAlign(1 | 0x40);
    CMColorRef textColor = GetColor();
    CMColorRef symbolColor = m_symbolColor;
    // A hidden alias greys its symbol here; the label's colour has already been chosen through the
    // object colour.
    if (alias && !alias->IsVisible())
        symbolColor = gColorHidden;
    // During alias drawing the object colour is the colour the alias chose (hidden, selected or its own).
    if (alias && textColor == gColorSelection)
        symbolColor = gColorSelection;
    const CMColorRef oldColor = dc->SetTextColor(textColor);

    // Sizes in model units: four to a point, scaled by the size percent.
    const int S = m_nSizePercent;
    // At 100 percent a 12 point font gives 48 units, at 50 percent 24. The lower limit of 1 keeps
    // a tiny percent from producing a size of zero.
    const int L = std::max(1, 4 * m_nFontSize * S / 100);
    const int V = std::max(1, 4 * m_nValueFontSize * S / 100);
    // The small gap around the equals sign, derived from the value size: 8 units when that is 48.
    const int q = V / 6;
    CMRect cached;
    // Stays at -1 while no label is drawn. The symbol uses this to tell "no label" from a label
    // that ends at 0.
    int labelRight = -1;
    // The label's shift moves the symbol down with it.
    int shifted = 0;
    if (IsLabelVisible() && !m_label.IsEmpty()) {
        const QFont old = BarSymbolDrawing::SelectTextFont(dc, FontOrVerdana(m_fontName), m_nFontSize, m_nFontStyle, S);
        // This size is in points, not model units; it scales the label's shift and its positive
        // letter spacing.
        const int size = std::max(1, m_nFontSize * S / 100);
        const CMFontSize extent = DrawLabelText(0, 0, size, &shifted, dc, score, m_label);
        // Adds a little room on the right for slanted letters or the symbol to follow: with L at
        // 48, 2 * 48 / 3 / 4 makes 8 units.
        m_rcLabel.SetRect(0, shifted - extent.GetAscent(), extent.GetWidth() + 2 * L / 3 / 4,
                          shifted + extent.GetDescent());
        cached = m_rcLabel;
        labelRight = m_rcLabel.right();
        dc->SelectFont(&old);
    }
    dc->SetTextColor(symbolColor);
    if (IsSymbolVisible()) {
        // The offset separates the symbol from the label, so it applies only when a label was
        // drawn. A symbol standing alone begins at the origin, and a label switched on but empty
        // counts as none.
        const int ox = IsLabelVisible() && labelRight >= 0 ? m_nLeft : 0;
        const int oy = (IsLabelVisible() && labelRight >= 0 ? m_nTop : 0) + shifted;
        // From here on x is the pen position; each piece moves it to the right edge of the
        // symbol's growing rectangle.
        int x = (labelRight >= 0 ? labelRight : 0) + ox;
        const CScScoreFontCode* table = CScKayFontCode::GetInstance();
        if (IsBraceVisible()) {
            // The brackets use the value font with style 0, so a bold or italic value does not
            // change them.
            const QFont old = BarSymbolDrawing::SelectTextFont(dc, FontOrVerdana(m_valueFontName), m_nValueFontSize, 0, S);
            dc->TextOut(x, oy, CMString(QStringLiteral("(")));
            Merge(&m_rcSymbol, TextBox(dc, x, oy, CMString(QStringLiteral("("))));
            x = m_rcSymbol.right() + q / 2;
            dc->SelectFont(&old);
        } else {
            // Without a bracket the note is set in by a third of the value size instead, 16 units
            // when that is 48.
            x += V / 3;
        }
        // The note glyphs in the music font, four thirds of the value size, as a tempo note stands beside text.
        auto drawNote = [&](int type) {
            CMFont music;
            music.SetFontForDC(table->GetMusicFontName(), std::max(1, 4 * V / 3), dc, 0);
            const QFont old = *dc->SelectFont(&music);
            const CMString glyph(QString(table->GetTempoNote(type)));
            dc->TextOut(x, oy, glyph);
            Merge(&m_rcSymbol, TextBox(dc, x, oy, glyph));
            x = m_rcSymbol.right();
            // Codes 5 to 8 are the dotted notes, as in NoteUnitLength: the dot is a separate
            // glyph, an eighth of the value size to the right of the note.
            if (type >= 5 && type <= 8) {
                const CMString dot(QString(table->GetDot()));
                dc->TextOut(x + V / 8, oy, dot);
                Merge(&m_rcSymbol, TextBox(dc, x + V / 8, oy, dot));
                x = m_rcSymbol.right();
            }
            dc->SelectFont(&old);
        };
        // The left side is always the note that the played speed counts.
        drawNote(m_nPlayNoteType);
        const QFont oldValueFont =
            BarSymbolDrawing::SelectTextFont(dc, FontOrVerdana(m_valueFontName), m_nValueFontSize, 0, S);
        x += q;
        const CMString equals(QStringLiteral("="));
        dc->TextOut(x, oy, equals);
        Merge(&m_rcSymbol, TextBox(dc, x, oy, equals));
        x = m_rcSymbol.right() + q;
        dc->SelectFont(&oldValueFont);
        // The right side is the written value, or else a second note for a mark that equates two
        // note lengths. The value text comes from its own field and not from the played speed.
        if (GetSymbolViewMode()) {
            const QFont old = BarSymbolDrawing::SelectTextFont(dc, FontOrVerdana(m_valueFontName), m_nValueFontSize,
                                                               m_nValueFontStyle, S);
            if (m_nHSpace == 0) {
                dc->TextOut(x, oy, m_tempoValue);
                Merge(&m_rcSymbol, TextBox(dc, x, oy, m_tempoValue));
            } else {
                // Letter by letter, each the letter spacing further (ten times it when it widens), from a
                // start the spacing of the label's size moves too.
                const int H = m_nFontSize * m_nHSpace;
                const int start = x;
                // With a label size of 12 and a spacing of 2, H is 24 and the first letter moves 6
                // * 1.5 = 9 units to the right; each letter then advances by its width plus 20. A
                // spacing of -2 takes 2 from each advance.
                int cx = static_cast<int>((H / 4) * 1.5 + x);
                CMFontSize last;
                for (const QChar ch : QString(m_tempoValue)) {
                    last = dc->DrawChar(cx, oy, ch, true);
                    cx += last.GetWidth() + (m_nHSpace < 0 ? m_nHSpace : 10 * m_nHSpace);
                }
                // Strong negative spacing can leave the pen left of where it began, so the smaller
                // and larger ends are sorted to keep the rectangle valid.
                Merge(&m_rcSymbol, CMRect(std::min(start, cx), oy - last.GetAscent(), std::max(start, cx),
                                          oy + last.GetDescent()));
            }
            x = m_rcSymbol.right();
            dc->SelectFont(&old);
        } else {
            drawNote(m_nSymbolType);
        }
        if (IsBraceVisible()) {
            const QFont old = BarSymbolDrawing::SelectTextFont(dc, FontOrVerdana(m_valueFontName), m_nValueFontSize, 0, S);
            dc->TextOut(x + q / 2, oy, CMString(QStringLiteral(")")));
            Merge(&m_rcSymbol, TextBox(dc, x + q / 2, oy, CMString(QStringLiteral(")"))));
            dc->SelectFont(&old);
        }
        // The cached box is the union of label and symbol; the separate rectangles remain for
        // telling the two parts apart.
        Merge(&cached, m_rcSymbol);
    }
    // The margin of 4 units belongs to the cached box alone, not to the label and symbol
    // rectangles.
    cached.InflateRect(4, 4);
    SetCachedRect(cached);
    dc->SetTextColor(oldColor);
    dc->SetTextAlign(oldAlign);
    (void)score;
}

// Returns 1 for the symbol, 0 for the label or for a symbol standing alone, and -1 for a miss. The
// point is relative to the alias's origin.
short CScTempoMsg::HitTestAlias(CMDC*, QPoint* point, CScObject* alias)
{
    if (!point)
        return -1;
    // Called for its effect: with an empty cache it draws once and so fills the rectangles tested
    // below.
    GetAliasRect(alias);
    const CMPoint at(point->x(), point->y());
    // The symbol is a part of its own only beside a visible label, where it can have its own
    // offset. It is tested first and wins where the two overlap.
    if (IsLabelVisible() && IsSymbolVisible() && m_rcSymbol.PtInRect(at))
        return 1;
    // Without a label the whole cached box answers, its margin included, which makes a lone symbol
    // a little easier to hit.
    if (IsLabelVisible() ? m_rcLabel.PtInRect(at) : GetCachedRect().PtInRect(at))
        return 0;
    return -1;
}

// Edits the mark through the dialog as one undo step. The return value tells whether the edit was
// accepted; on Cancel the mark is untouched, because the dialog worked on a copy.
bool CScTempoMsg::EditProperties()
{
    CScScore* score = GetScore();
    if (!score)
        return false;
    CScTempoMsg working(GetSuperObject());
    working.CopyData(this);
    working.SetFlags(static_cast<int>(GetFlag()), false);
    // The dialog starts from the default offset, which is also what TakeDialogValues leaves on the
    // mark when the edit is accepted.
    working.ResetLeftTop();
    if (!ScSymbolDialogs::Get()->EditTempoMsg(&working))
        return false;
    CMString name = LoadTableString(kActionNameTable, kNameChangeTempo);
    // The same code that CompleteAction answers with a full transfer of values. The changes in
    // between have to stay inside this start and end pair to be undone together.
    CScActionProcess::StartProcess(MakeActionCode("ChGM"), score, &name, true);
    TakeDialogValues(&working);
    CScActionProcess::EndProcess(true, this, this, true);
    // Comes after the step is closed and passes the played speed, not the written text.
    TellFirstColumnTempo(score, qobject_cast<CScGuideBar*>(GetSuperObjectOfKind(ScKind::kGuideBar)),
                         working.GetPlayValue());
    return true;
}

// ---- placement
// ---------------------------------------------------------------------------------------------------

CScBar* CScTempoMsg::GetPlacementBar(CScBar* bar, CMPoint* point)
{
    // A click well below a staff is meant for the staff beneath, since the mark stands above its
    // staff. Returns the bar to use and, when it is another one, rewrites the point in that bar's
    // coordinates; in all other cases both stay as given.
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!systemStaff || !point)
        return bar;
    const int half = systemStaff->GetStaffHeightPt() / 2;
    // The whole division asks whether the point is at least half a staff height below the origin:
    // with a height of 96, y = 47 keeps the bar and y = 48 moves on. A half of zero is caught
    // before the division.
    if (half < 1 || point->y() / half < 1)
        return bar;
    // Looks first in the same system, then through the later systems of this page, skipping those
    // with no visible staff. Below the last staff of the page the original bar stays.
    CScSystemStaff* target = systemStaff->GetNextVisibleSystemStaff();
    if (!target) {
        for (CScSystem* next = systemStaff->GetSystem() ? systemStaff->GetSystem()->GetNextSystemInPage() : nullptr;
             next && !target; next = next->GetNextSystemInPage())
            target = next->GetFirstVisibleSystemStaff();
    }
    if (!target || target == systemStaff)
        return bar;
    // The bar's own position counts from its staff's bar list, not from the page: both origins are taken on
    // the page, so that the point keeps its column in the staff below.
    CScSystem* fromSystem = systemStaff->GetSystem();
    CScSystem* toSystem = target->GetSystem();
    if (!fromSystem || !toSystem)
        return bar;
    const CMPoint from = fromSystem->GetOffsetPoint() + systemStaff->GetOffsetPoint() +
                         CMPoint(bar->GetBasePosX(), bar->GetBasePosY());
    const CMPoint to = toSystem->GetOffsetPoint() + target->GetOffsetPoint();
    // Adding the bar's page origin and taking off the target staff's turns the point into one
    // relative to that staff: y = 60 in a bar at 300 is 360 on the page, and 20 for a staff at
    // 340.
    CMPoint moved = *point + from - to;
    CMPoint inBar;
    // The caller's point changes only once a bar is found; otherwise it still fits the bar that is
    // returned.
    if (CScBar* below = target->FindBarAtPoint(moved, &inBar)) {
        *point = inBar;
        return below;
    }
    return bar;
}

// Places the mark by a click. True means the click is dealt with, even if it ended in a warning or
// a cancelled dialog; false leaves it to others, as in a score that is not being edited.
bool CScTempoMsg::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return false;
    CMPoint local;
    CScBar* bar = BarSymbolDrawing::BarUnderClick(this, point, &local);
    if (!bar) {
        ScEditorHost::Get()->ShowWarning(LoadTableString(kMessageTable, kMessageNoBarForTempo));
        return true;
    }
    bar = GetPlacementBar(bar, &local);
    if (!bar)
        return false;
    // The mark starts at the beginning of its bar; where the click fell is passed on separately as
    // a point.
    SetTimePosition(0);
    (void)dc;
    (void)modifiers;
    // Over a time signature the mark lines up with it, high enough to clear the signature.
    CScGuideBar* column = bar->GetSuperGuideBar();
    // The click's own position is replaced in this case. Without a usable line space 24 is
    // assumed, which puts the mark at y = -192, eight spaces above the origin.
    if (column && bar->ShowsTimeSignAtHead(bar->IsTimeChangedFromPrevBar())) {
        const int space = bar->GetLineSpace() > 0 ? bar->GetLineSpace() : 24;
        local = CMPoint(column->GetPosTimeSign(), -8 * space);
    }
    return PlaceInColumnOf(bar, &local);
}

// A column keeps one tempo mark: an existing one is edited and no second one is added. It returns
// false only when bar, column or score is missing; a cancelled dialog gives true, because the
// request was handled.
bool CScTempoMsg::PlaceInColumnOf(CScBar* bar, const CMPoint* at)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    CScScore* score = bar ? bar->GetScore() : nullptr;
    if (!column || !score)
        return false;
    auto* existing = qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo));
    // The dialog edits a working mark of the column, so Cancel leaves both the template and the score.
    CScTempoMsg working(column);
    // The flags come from the same mark as the values, so the dialog shows the visibility settings
    // that belong to them.
    working.SetFlags(static_cast<int>((existing ? existing : this)->GetFlag()), false);
    working.CopyData(existing ? existing : this);
    working.ResetLeftTop();
    if (!existing) {
        // A new mark starts from the speed the music has at its bar, not from the template's default: placed
        // as it comes, it changes nothing the player hears.
        const int tempo = score->GetTempoAt(bar->GetBarNo(), 0);
        // Both fields are set, so the number shown agrees with the speed played. If no speed is
        // known, the template's values stay.
        if (tempo > 0) {
            working.SetPlayValue(static_cast<short>(tempo));
            working.SetTempoValueString(CMString(QString::number(tempo)));
        }
    }
    if (!ScSymbolDialogs::Get()->EditTempoMsg(&working))
        return true;
    // The template keeps the accepted values, so the next placement offers them again. This must
    // come before AddToColumn, which copies the new mark from this one.
    CopyData(&working);
    SetFlags(static_cast<int>(working.GetFlag()), false);
    if (existing) {
        CMString name = LoadTableString(kActionNameTable, kNameChangeTempo);
        CScActionProcess::StartProcess(MakeActionCode("ChGM"), score, &name, true);
        column->Invalidate();
        // The existing mark takes the values through its recorded setters, so its aliases and
        // their positions are left as they are.
        existing->TakeDialogValues(&working);
        CScActionProcess::EndProcess(true, existing, existing, true);
    } else {
        // Names the bar, the column and this template for the closing call. It is a local, alive
        // until EndProcess below has been given its address.
        ScColumnMarkRecord record{bar, column, this};
        CMString name = LoadTableString(kActionNameTable, kNameAddTempo);
        CScActionProcess::StartProcess(MakeActionCode("AdTp"), score, &name, true);
        CScObject* alias = AddToColumn(bar, column, score);
        // Null when no mark was made or the bar has no alias; the mark then stays where its
        // aliases were put.
        if (alias && at) {
            // The alias takes the click's place: its time and offset from the x, its step from the y.
            alias->SetPosX(at->x());
            alias->SetPosY(at->y());
        }
        CScActionProcess::EndProcess(true, score, &record, true);
    }
    // Both branches end here, so the tempo box follows a new mark as well as a changed one.
    TellFirstColumnTempo(score, column, working.GetPlayValue());
    return true;
}
