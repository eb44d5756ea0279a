/*
 * Keeps a rehearsal mark's text, font and frame in a guide column, and places, measures and draws
 * the aliases that stand for it in the bars. A click runs from MouseDown through PlaceInColumnOf
 * to AddToColumn, which puts a copy of the clicked object into the column, has the marks updated
 * and then makes the aliases. PlaceAliasAt gives an alias its point; DrawSymbol draws around that
 * point and leaves the box it filled in the cached rectangle, which GetAliasRect returns. The
 * setters for text, font and frame reset that cache. CalcFrameSize serves both the drawing and the
 * width estimate used for placing.
 */
#include "score/barsymbols/CScRehearsalMark.h"
#include "foundation/outline/CMRectsBound.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/services/ScPreferenceStates.h"
#include "score/structure/CScSystemStaff.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"
#include "score/barsymbols/BarSymbolDrawing.h"
#include "score/core/CScActionProcess.h"
#include "score/root/PlacementRecords.h"
#include "score/services/ScEditorHost.h"
#include "score/texts/CMTE_Property.h"

#include <QBrush>
#include <QFontInfo>
#include <QIODevice>
#include <QPen>
#include <algorithm>
#include <cmath>

CScRehearsalMark::CScRehearsalMark(CScObject* superObject)
    : CScGuideMsg(superObject), m_font(CScScoreHeadFont::GetDefaultFontRehearsalMark())
{
    SetObjectKind(ScKind::kRehearsalMark);
    // A new mark takes part in the automatic sequence and is lettered, not numbered: NumberToText
    // gives digits only while kFlagNumbers is set.
    SetFlag(kFlagAutoSequence, true, false);
    SetFlag(kFlagNumbers, false, false);
}

CScRehearsalMark::~CScRehearsalMark() = default;

// An unchanged text returns early, so it makes no recorded change. The cached box goes with the
// old text because the frame's width follows the text's.
void CScRehearsalMark::SetText(const QString& text, bool record)
{
    if (text == m_text)
        return;
    if (record)
        ChangeMember<CMString>(this, kPropText, m_text, CMString(text));
    else
        m_text = CMString(text);
    ResetCachedRect();
}

// Letters count A to Z, then AA, AB and so on, with no letter for zero; numbers below 1 count as
// 1.
QString CScRehearsalMark::NumberToText(int number, bool digits)
{
    int n = std::max(1, number);
    if (digits)
        return QString::number(n);
    QString text;
    while (n > 0) {
        // Taking one off before each division makes A stand for 1 and not 0. 26 becomes 25, gives
        // Z and ends; 27 becomes 26, gives A and leaves 1, which gives a second A: "AA"; 28 gives
        // "AB".
        --n;
        text.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    return text;
}

void CScRehearsalMark::SetNumber(short number)
{
    SetText(NumberToText(number, GetFlag(kFlagNumbers)), true);
}

// Zero and negative values mean "not set" and take the standard; the rest is held to 10 to 3000
// percent. With a standard of 100, 0 gives 100, 5 gives 10 and 4000 gives 3000.
int CScRehearsalMark::ClampFrameValue(int value, int standard)
{
    if (value <= 0)
        value = standard;
    return std::clamp(value, 10, 3000);
}

void CScRehearsalMark::SetFont(const CMFont& font)
{
    if (font == m_font)
        return;
    ChangeMember<CMFont>(this, kPropFont, m_font, font);
    ResetCachedRect();
}

// Takes the first positive size of the font's own size, its point size and its pixel size, then
// the default rehearsal font's, and at last 24, so the result is always above 0.
int CScRehearsalMark::GetFontSizeOf(const CMFont& font)
{
    if (font.GetSize() > 0)
        return font.GetSize();
    if (font.GetFont().pointSize() > 0)
        return font.GetFont().pointSize();
    if (font.GetFont().pixelSize() > 0)
        return font.GetFont().pixelSize();
    const CMFont standard = CScScoreHeadFont::GetDefaultFontRehearsalMark();
    return standard.GetSize() > 0 ? standard.GetSize() : 24;
}

// An empty family name is answered with the default rehearsal font's, so a font rebuilt by
// SetFontSize or SetFontStyle gets a real name.
CMString CScRehearsalMark::GetFontName() const
{
    const CMString family = m_font.GetFaceName();
    return family.IsEmpty() ? CScScoreHeadFont::GetDefaultFontRehearsalMark().GetFaceName() : family;
}

CMFont CScRehearsalMark::MakeFont(const CMString& name, int size, int style)
{
    CMFont font;
    font.SetFont(1, name, size, style);
    return font;
}

// The font is replaced whole: each of these three setters changes one part and carries the other
// two over from the getters.
void CScRehearsalMark::SetFontName(const CMString& name)
{
    SetFont(MakeFont(name, GetFontSize(), GetFontStyle()));
}

void CScRehearsalMark::SetFontSize(int size)
{
    SetFont(MakeFont(GetFontName(), size, GetFontStyle()));
}

void CScRehearsalMark::SetFontStyle(int style)
{
    SetFont(MakeFont(GetFontName(), GetFontSize(), style));
}

// Handles "FtUp" here, with data pointing to a CMTE_Property or null; other codes go to the base
// class.
int CScRehearsalMark::SetAttribute(int code, int value, void* data)
{
    if (code != MakeActionCode("FtUp"))
        return CScGuideMsg::SetAttribute(code, value, data);
    if (const auto* property = static_cast<const CMTE_Property*>(data)) {
        const CMString face = property->GetFontName();
        const int size = property->GetFontSize();
        // An empty face or a size of 0 or less leaves that part of the font as it is. The style
        // has no such empty value and is always taken over.
        if (!face.IsEmpty())
            SetFontName(face);
        if (size > 0)
            SetFontSize(size);
        SetFontStyle(property->GetFontStyle());
    }
    Invalidate();
    return 0;
}

namespace {

// The name of the placing step (undo menu) and the message for a click beside every bar.
constexpr int kActionNameTable = 4;
constexpr int kNameAddMark = 173;
constexpr int kMessageTable = 5;
constexpr int kMessageNoBarForMark = 84;

// Shared by the four frame setters. The value must already be limited, as they do, so that the
// cast to short loses nothing. The member is passed by reference and its id must name the same
// member, since a recorded change is made under that id.
void SetFrameField(CScRehearsalMark* mark, int id, short& member, int value, bool record)
{
    const short limited = static_cast<short>(value);
    if (limited == member)
        return;
    if (record)
        ChangeMember<short>(mark, id, member, limited);
    else
        member = limited;
    mark->ResetCachedRect();
}

// Shapes are 0 (rounded rectangle), 1 (circle) and 2 (triangle); any other number falls back to 0.
int ClampShape(int shape)
{
    return shape < 0 || shape > 2 ? 0 : shape;
}

} // namespace

void CScRehearsalMark::SetFrameThickness(int value, bool record)
{
    SetFrameField(this, kPropFrameThickness, m_nFrameThickness, ClampFrameValue(value, kDefaultFrameThickness),
                  record);
}

void CScRehearsalMark::SetCornerRadius(int value, bool record)
{
    SetFrameField(this, kPropCornerRadius, m_nCornerRadius, ClampFrameValue(value, kDefaultFrameValue), record);
}

void CScRehearsalMark::SetFramePadding(int value, bool record)
{
    SetFrameField(this, kPropFramePadding, m_nFramePadding, ClampFrameValue(value, kDefaultFrameValue), record);
}

void CScRehearsalMark::SetFrameShape(int shape, bool record)
{
    SetFrameField(this, kPropFrameShape, m_nFrameShape, ClampShape(shape), record);
}

// This object is only the pattern: the column gets a new mark with its flags and data, and that
// new mark is returned. A missing column is taken from the bar; null comes back when there is none
// or the mark can't be created.
CScRehearsalMark* CScRehearsalMark::AddToColumn(CScBar* bar, CScGuideBar* column, CScScore* score)
{
    if (!bar && column && score) {
        CScPartList* partList = score->GetPartList();
        CScStaff* first = partList && partList->GetStaffCount() > 0 ? partList->GetStaffAt(0) : nullptr;
        bar = first ? first->GetBarAt(column->GetBarIndex()) : nullptr;
    }
    if (!column && bar)
        column = bar->GetSuperGuideBar();
    if (!column)
        return nullptr;
    auto* mark = qobject_cast<CScRehearsalMark*>(CreateScObject(&CScRehearsalMark::staticMetaObject, column));
    if (!mark)
        return nullptr;
    mark->SetFlags(static_cast<int>(GetFlag()), false);
    mark->CopyData(this);
    column->AddSubObject(mark);
    // Numbered before its aliases are placed: the frame's width follows the text.
    if (auto* guide = qobject_cast<CScGuideStaff*>(column->GetSuperObject()))
        guide->UpdateRehearsalMarks();
    // The score's rehearsal colour, whoever made the mark (the builder's and the import's templates are black).
    if (CScScoreHeadFont* fonts = column->GetScore() ? column->GetScore()->GetHeadFont() : nullptr)
        mark->SetColor(fonts->GetColorRehearsalMark(), true);
    mark->CreateAliases();
    mark->Invalidate();
    return mark;
}

// Only the dialog still held is forgotten, so a late call from an earlier one leaves the present
// one in place.
void CScRehearsalMark::ForgetDialog(QObject* dialog)
{
    if (m_pDialog.data() == dialog)
        m_pDialog.clear();
}

// Takes over text, font, frame and flags from the mark in data, through the recording setters. For
// "ChGM" data must point to a CScObject, since it is cast from void* before its class is checked;
// another class, null or this mark itself changes nothing.
void CScRehearsalMark::CompleteAction(int code, void* data)
{
    auto* source = qobject_cast<CScRehearsalMark*>(static_cast<CScObject*>(data));
    if (code != MakeActionCode("ChGM") || !source || source == this)
        return;
    // Called before the changes and again after them, because the mark may cover a different area
    // with its new text and frame.
    Invalidate();
    SetFont(source->GetFont());
    SetText(source->GetText(), true);
    SetFrameThickness(source->GetFrameThickness(), true);
    SetCornerRadius(source->GetCornerRadius(), true);
    SetFramePadding(source->GetFramePadding(), true);
    SetFrameShape(source->GetFrameShape(), true);
    SetFlags(static_cast<int>(source->GetFlag()), true);
    // Comes after the flags, which decide between digits and letters when a mark is given its
    // number.
    if (auto* guide = qobject_cast<CScGuideStaff*>(GetSuperObjectOfKind(ScKind::kGuideStaff)))
        guide->UpdateRehearsalMarks();
    Invalidate();
}

// Sets the members directly, without recorded changes. The base part is copied even when the other
// object is not a rehearsal mark.
void CScRehearsalMark::CopyData(CScObject* other)
{
    CScGuideMsg::CopyData(other);
    auto* source = qobject_cast<CScRehearsalMark*>(other);
    if (!source || source == this)
        return;
    m_text = source->m_text;
    m_font = source->m_font;
    m_nFrameThickness = source->m_nFrameThickness;
    m_nCornerRadius = source->m_nCornerRadius;
    m_nFramePadding = source->m_nFramePadding;
    m_nFrameShape = source->m_nFrameShape;
}

// The pointer must lead to the member's own type: CMString for the text, CMFont for the font,
// short for the frame values. Frame values are limited again here, so no caller can set one out of
// range.
void CScRehearsalMark::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropText:
        m_text = *static_cast<const CMString*>(value);
        return;
    case kPropFont:
        m_font = *static_cast<const CMFont*>(value);
        return;
    case kPropFrameThickness:
        m_nFrameThickness = static_cast<short>(ClampFrameValue(*static_cast<const short*>(value), 135));
        return;
    case kPropCornerRadius:
        m_nCornerRadius = static_cast<short>(ClampFrameValue(*static_cast<const short*>(value), 100));
        return;
    case kPropFramePadding:
        m_nFramePadding = static_cast<short>(ClampFrameValue(*static_cast<const short*>(value), 100));
        return;
    case kPropFrameShape:
        m_nFrameShape = static_cast<short>(ClampShape(*static_cast<const short*>(value)));
        return;
    default:
        CScGuideMsg::SetProperty(id, value);
    }
}

bool CScRehearsalMark::ReadProperty(QIODevice* device, char tag, void* context)
{
    // Reads one 16-bit frame value and limits it before storing, so a stream can't bring in an
    // unknown shape or a percentage outside 10 to 3000. When the read fails the member keeps its
    // value.
    auto readFrame = [device](short* member, int standard, bool shape) {
        qint16 value = 0;
        if (!ScStreamReadValue<qint16>(device, &value))
            return false;
        *member = static_cast<short>(shape ? ClampShape(value) : ClampFrameValue(value, standard));
        return true;
    };
    // A plain char may be signed, and a tag above 127 would then be negative and match no
    // property; the cast prevents that.
    switch (static_cast<unsigned char>(tag)) {
    case kPropText:
        return m_text.Read(device, ScTagged::StringKind(context));
    case kPropFont:
        return m_font.Read(device, ScTagged::StringKind(context));
    case kPropFrameThickness:
        return readFrame(&m_nFrameThickness, kDefaultFrameThickness, false);
    case kPropCornerRadius:
        return readFrame(&m_nCornerRadius, kDefaultFrameValue, false);
    case kPropFramePadding:
        return readFrame(&m_nFramePadding, kDefaultFrameValue, false);
    case kPropFrameShape:
        return readFrame(&m_nFrameShape, 0, true);
    default:
        return CScGuideMsg::ReadProperty(device, tag, context);
    }
}

// An empty text is left out, while the font and the four frame values are always written. The
// frame values are 16 bits wide, as ReadProperty expects, and the base class's properties follow
// last.
bool CScRehearsalMark::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    if (!m_text.IsEmpty() && !ScTagged::WriteString(device, kPropText, m_text))
        return false;
    if (!device->putChar(static_cast<char>(kPropFont)) || !m_font.Write(device))
        return false;
    if (!Write<qint16>(device, kPropFrameThickness, m_nFrameThickness) ||
        !Write<qint16>(device, kPropCornerRadius, m_nCornerRadius) ||
        !Write<qint16>(device, kPropFramePadding, m_nFramePadding) ||
        !Write<qint16>(device, kPropFrameShape, m_nFrameShape))
        return false;
    return CScGuideMsg::WriteProperties(device, context);
}

void CScRehearsalMark::Delete(bool invalidate)
{
    // Looked up before the deletion, so that the search does not depend on what Delete leaves of
    // the mark's place in the tree. The marks are updated afterwards, when this one is already
    // gone.
    auto* guide = qobject_cast<CScGuideStaff*>(GetSuperObjectOfKind(ScKind::kGuideStaff));
    CScGuideMsg::Delete(invalidate);
    if (guide)
        guide->UpdateRehearsalMarks();
}

namespace {

struct FrameMargins
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The score's frame margins (hundredths of a millimetre) in model units, at least a tenth of the font size
// above and below and a fifth of it at the sides.
FrameMargins MarginsOf(CScScore* score, int S)
{
    CScScoreHeadSpacing* spacing = score ? score->GetHeadSpacing() : nullptr;
    // Hundredths of a millimetre become quarter points: 100 is 1 mm, 2.83 points, and gives 11
    // units after the cut.
    auto units = [](int v) { return static_cast<int>(v / 100.0 * 72.0 / 25.4 * 4.0); };
    // The font-size minimum keeps the frame off the text when the score's margins are small or
    // there are no spacing settings. For a 24-point font S is 96, so at least 9 units above and
    // below and 19 at each side.
    FrameMargins m;
    m.top = std::max(spacing ? units(spacing->GetRUpMargin()) : 0, S / 10);
    m.bottom = std::max(spacing ? units(spacing->GetRDownMargin()) : 0, S / 10);
    m.left = std::max(spacing ? units(spacing->GetRLeftMargin()) : 0, S / 5);
    m.right = std::max(spacing ? units(spacing->GetRRightMargin()) : 0, S / 5);
    return m;
}

} // namespace

// ---- drawing
// -----------------------------------------------------------------------------------------------------

void CScRehearsalMark::CalcFrameSize(int shape, int S, int T, int top, int bottom, int left, int right, int* w,
                                     int* h)
{
    // Gives the inner size; callers add the margins to get the outer frame. The triangle needs
    // much more room than its text because it narrows upwards: S 96 and a text 200 wide give 420
    // by 378.
    if (shape == 2) {
        *w = std::max(2 * S, T * 21 / 10);
        *h = std::max(2 * S, *w * 9 / 10);
    } else if (shape == 1) {
        // Both outer sides come to c, so the ellipse is a circle. With S 96, T 64, 18 for top and
        // bottom and 38 for the sides, c is 134 and the inner size 96 by 116.
        const int m = std::max(T, S);
        const int c = m + std::max(top + bottom, left + right);
        *w = std::max(m, c - left - right);
        *h = std::max(m, c - top - bottom);
    } else {
        // The outer frame is at least as wide as it is high.
        *w = std::max(T, std::max(S + top + bottom, T + left + right) - left - right);
        *h = S;
    }
}

// The box comes from a measuring run of DrawSymbol, which stores it as it draws, so a change to
// the drawing reaches the box by itself. Without a column or score nothing is drawn and the box
// stays empty.
CMRect CScRehearsalMark::GetAliasRect(CScObject* alias)
{
    if (GetCachedRect().IsRectEmpty()) {
        BarSymbolDrawing::MeasureByDrawing([&](CMDC* dc) { DrawSymbol(dc, GetScore(), alias); });
    }
    return GetCachedRect();
}

void CScRehearsalMark::AddAliasRect(CScObject* alias, CMRectsBound* outline, CMPoint origin, bool)
{
    if (!alias || !outline)
        return;
    // The alias's box is drawn in by 8 units on every side before it is moved to the origin and
    // added.
    CMRect rect = alias->GetBoundRect();
    rect.InflateRect(-8, -8);
    rect.OffsetRect(origin);
    outline->AddRect(rect);
}

// Deleted marks are passed over, so a stack closes up: of three marks at the bar's start with the
// second deleted, the third has index 1. Negative times count as 0, the bar's start.
int CScRehearsalMark::GetIndexInColumn() const
{
    // Only marks that stand at the same place stack: those of the bar's start, or of one beat. A mark at a
    // beat of its own (a file's marks over the notes of one bar) stands at that beat, level with the others.
    auto place = [](CScObject* mark) { return std::max(0, mark->GetTimePosition()); };
    const int here = place(const_cast<CScRehearsalMark*>(this));
    int index = 0;
    for (CScObject* sub = GetColumn() ? GetColumn()->GetFirstSubObject() : nullptr; sub && sub != this;
         sub = sub->GetNextObject()) {
        if (sub->IsKindOf(ScKind::kRehearsalMark) && !sub->IsDeleted() && place(sub) == here)
            ++index;
    }
    return index;
}

// Estimates half the outer width without a drawing context, so it can differ from what DrawSymbol
// measures. Without a score it is 0.
int CScRehearsalMark::GetHalfFrameWidth()
{
    CScScore* score = GetScore();
    if (!score)
        return 0;
    const int S = 4 * GetFontSize();
    const FrameMargins m = MarginsOf(score, S);
    const int n = m_text.length();
    // One letter counts as S wide, more as two thirds of S each. "AB" at 24 points gives 128; with
    // side margins of 19 the outer rectangle is 166 wide and the result 82.
    const int T = n > 1 ? std::max(S, S * n * 2 / 3) : S;
    int w = 0;
    int h = 0;
    CalcFrameSize(m_nFrameShape, S, T, m.top, m.bottom, m.left, m.right, &w, &h);
    return (w + m.left + m.right - 1) / 2;
}

// Only a system's first bar gives a shift: the mark then moves from the bar's start to a little
// before the key signature. Everywhere else, and when settings are missing, it is 0.
int CScRehearsalMark::GetHorizontalShift(CScObject* alias)
{
    auto* bar = alias ? qobject_cast<CScBar*>(alias->GetSuperObject()) : nullptr;
    CScScore* score = GetScore();
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!bar || !score || !column || bar->GetBarIndexInSystem() != 0)
        return 0;
    CScScoreHeadSpacing* spacing = score->GetHeadSpacing();
    CScScoreHeadSize* size = score->GetHeadSize();
    // A column whose key-signature place the spacing has not given keeps the mark at the bar's start rather
    // than pulling it left of the system.
    if (!spacing || !size || column->GetPosKeySign() <= 0)
        return 0;
    return column->GetPosKeySign() - size->GetStaffHeightPt() * spacing->GetSpaceBeforeKey() / 4;
}

void CScRehearsalMark::PlaceAlias(CScObject* alias)
{
    // A part score lays its marks out centred; the preference is the full score's.
    CScScore* score = alias ? alias->GetScore() : nullptr;
    // For a full score any preference value but 0 centres the mark on its point; 0 puts the
    // frame's left edge there.
    const bool part = score && score->IsPartScore();
    PlaceAliasAt(alias, part || ScPreferenceStates::Get()->GetState_RehearsalMarkPos() != 0);
}

// Centres the mark whatever the preference and the kind of score.
void CScRehearsalMark::PlaceAliasCentered(CScObject* alias)
{
    PlaceAliasAt(alias, true);
}

void CScRehearsalMark::PlaceAliasAt(CScObject* alias, bool centred)
{
    if (!alias)
        return;
    auto* bar = qobject_cast<CScBar*>(alias->GetSuperObject());
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    // Without a system staff the height counts as 0 and the mark is not lifted above the staff.
    const int s = systemStaff ? systemStaff->GetStaffHeight() : 0;
    // The drawing centres the frame on the alias's point; half its width more puts its left edge there.
    const int e = centred ? 0 : GetHalfFrameWidth();
    // The step between stacked marks is 6.4 times the font size, 153 units at 24 points; half the
    // staff height stands in when that comes to nothing.
    int d = GetFontSize() * 64 / 10;
    if (d < 1)
        d = s / 2;
    const int x = GetPosX() + e;
    // The mark stands one and a half staff heights up, plus one step for each mark before it at
    // the same place. With a staff height of 80 and 24 points, the first is at -120 and the second
    // at -273 from the mark's own y.
    alias->SetOffsetPoint(x, GetPosY() - s - s / 2 - GetIndexInColumn() * d);
    // Measured from the bar's start, not from a note; a mark given a beat (a file's mark that follows the
    // bar's first notes) stands over that beat instead of at the start with the bar's other marks.
    const int time = GetTimePosition();
    alias->SetTimePosition(time > 0 ? time : -1);
    if (bar)
        alias->SetTimeSliceOffsetX(static_cast<short>(x));
    // A tempo mark the column shows before this mark stands at the same height: this frame goes above it.
    BarSymbolDrawing::RaiseAboveEarlierMarks(this, alias, ScKind::kTempo);
}

void CScRehearsalMark::DrawSymbol(CMDC* dc, CScScore* score, CScObject* alias)
{
    if (!dc || !GetColumn() || !score)
        return;
    // The model counts four units to a point, so this is the font's height in units, and the
    // measure from which the frame's minimum sizes follow.
    const int S = 4 * GetFontSize();
    CMDCState state(dc);
    CMFont font;
    font.SetFontForDC(m_font.GetFaceName().IsEmpty() ? CMString(QStringLiteral("Verdana")) : m_font.GetFaceName(),
                      std::max(1, S), dc, m_font.GetStyle());
    dc->SelectFont(&font);
    const CMColorRef color = GetColor();
    const CMColorRef oldColor = dc->SetTextColor(color);
    const int oldAlign = dc->SetTextAlign(1 | 0x40);
    const CMFontSize extent = dc->GetTextExtent(m_text);

    CScScoreHeadSpacing* spacing = score->GetHeadSpacing();
    const FrameMargins margins = MarginsOf(score, S);
    const int top = margins.top;
    const int bottom = margins.bottom;
    const int left = margins.left;
    const int right = margins.right;
    const int xs = GetHorizontalShift(alias);
    int w0 = 0;
    int h0 = 0;
    CalcFrameSize(m_nFrameShape, S, extent.GetWidth(), top, bottom, left, right, &w0, &h0);
    // The outer frame with unscaled margins. It fixes the anchor and the text's place, so a change
    // of the padding percentage does not move the text in a rectangle or circle.
    const int W0 = w0 + left + right;
    const int H0 = h0 + top + bottom;
    const int pt = top * m_nFramePadding / 100;
    const int pb = bottom * m_nFramePadding / 100;
    const int pl = left * m_nFramePadding / 100;
    const int pr = right * m_nFramePadding / 100;
    int w1 = 0;
    int h1 = 0;
    CalcFrameSize(m_nFrameShape, S, extent.GetWidth(), pt, pb, pl, pr, &w1, &h1);
    // How much the scaled padding changes the outer size; it may be negative below 100 percent.
    // The change is spread over both sides, so the frame grows around the text. A rectangle 166 by
    // 114 with margins of 9 and 19 at 200 percent grows by 38 and 18, that is 19 at each side and
    // 9 above and below.
    const int dW = w1 + pl + pr - W0;
    const int dH = h1 + pt + pb - H0;
    // The base line of the unscaled frame is y = 0 and the frame stands upwards from it, so its
    // top is negative.
    CMRect frame(xs - dW / 2, -(H0 + dH / 2), xs + W0 + (dW + 1) / 2, (dH + 1) / 2);
    frame.NormalizeRect();
    const int eh = extent.GetAscent() + extent.GetDescent();
    int tx = left + (w0 - extent.GetWidth()) / 2 + xs;
    int ty = top - H0 + (h0 - eh) / 2 + extent.GetAscent();
    // A triangle has its room low down, so the text is centred at 60 percent of the height, and
    // from the scaled frame.
    if (m_nFrameShape == 2) {
        tx = frame.left() + (frame.Width() - extent.GetWidth()) / 2;
        ty = frame.top() + frame.Height() * 60 / 100 - eh / 2 + extent.GetAscent();
    }
    // The score's thickness, at least 3, or 4 without settings, times the mark's percentage: 4 at
    // 135 percent gives 5. The pen below is never thinner than 1, which 3 at 10 percent would be.
    const int thick = std::max<int>(3, spacing ? spacing->GetRFrameThick() : 4) * m_nFrameThickness / 100;
    QPen pen(color);
    pen.setWidthF(dc->GetPenWidthF(std::max(1, thick)));
    const QBrush noBrush(Qt::NoBrush);
    dc->SelectPen(&pen);
    dc->SelectBrush(&noBrush);
    // Centred on the anchor.
    const int shift = (W0 + 1) / 2;
    // Must be paired with the opposite call after the text, or whatever is drawn next on this
    // context is displaced.
    dc->OffsetWindowOrg(-shift, 0);
    if (m_nFrameShape == 1) {
        dc->Ellipse(frame, false);
    } else if (m_nFrameShape == 2) {
        const CMPoint corners[3] = {CMPoint(frame.left() + frame.Width() / 2, frame.top()),
                                    CMPoint(frame.right(), frame.bottom()), CMPoint(frame.left(), frame.bottom())};
        dc->FillPolygon(corners, 3, 0);
    } else {
        // The radius is 12 units at 100 percent; the largest percentage, 3000, gives 360.
        const int r = m_nCornerRadius * 12 / 100;
        dc->RoundRect(frame, CMPoint(r, r), false);
    }
    dc->TextOut(tx, ty, m_text);
    dc->OffsetWindowOrg(shift, 0);
    // The frame was worked out before the origin was moved, so the same shift is applied here to
    // get the box relative to the alias's point. The 12 units around it leave room for the pen,
    // which is drawn half outside the frame.
    CMRect cached = frame;
    cached.OffsetRect(-shift, 0);
    cached.InflateRect(12, 12);
    SetCachedRect(cached);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColor);
}

bool CScRehearsalMark::EditProperties()
{
    ScSymbolDialogs::Get()->OpenRehearsalMarkDialog(this);
    return true;
}

// False when the score is missing or not being edited, or when no mark could be made. A click
// beside every bar shows the warning and counts as handled.
bool CScRehearsalMark::MouseDown(CMDC*, QPoint* point, int)
{
    CScScore* score = GetScore();
    if (!score || !score->IsEditStatus())
        return false;
    CMPoint local;
    CScBar* bar = BarSymbolDrawing::BarUnderClick(this, point, &local);
    if (!bar) {
        ScEditorHost::Get()->ShowWarning(LoadTableString(kMessageTable, kMessageNoBarForMark));
        return true;
    }
    return PlaceInColumnOf(bar) != nullptr;
}

// Adds the mark as one named step. The early returns stand before StartProcess, so a process that
// was started is always ended, even when AddToColumn gives null.
CScRehearsalMark* CScRehearsalMark::PlaceInColumnOf(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    CScScore* score = bar ? bar->GetScore() : nullptr;
    if (!column || !score)
        return nullptr;
    // The pattern itself takes the score's colour before it is copied.
    if (CScScoreHeadFont* fonts = score->GetHeadFont())
        SetColor(fonts->GetColorRehearsalMark(), false);
    ScColumnMarkRecord record{bar, column, this};
    CMString name = LoadTableString(kActionNameTable, kNameAddMark);
    CScActionProcess::StartProcess(MakeActionCode("AdRM"), score, &name, true);
    CScRehearsalMark* mark = AddToColumn(bar, column, score);
    // Updates the marks of the part list's guide staff while the process is still open, so that
    // changes to other marks belong to the same step.
    if (CScGuideStaff* guide = score->GetPartList() ? score->GetPartList()->GetGuideStaff() : nullptr)
        guide->UpdateRehearsalMarks();
    CScActionProcess::EndProcess(true, score, &record, true);
    return mark;
}
