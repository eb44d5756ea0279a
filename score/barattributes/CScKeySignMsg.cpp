/*
 * Holds a bar's key signature as an accidental kind (0 none, 1 sharps, 2 flats), a count and a
 * major flag, and draws and measures it. DrawKeySign puts the key at the start of its bar, with
 * the naturals that cancel the previous key if they belong there; DrawEndNaturals puts those
 * naturals at the end of the old key's bar instead, and a placement value decides between the two.
 * Measuring runs the same two routines with draw false, so the widths follow the drawing code. The
 * setters limit their values and go through ChangeMember, while CopyData, SetProperty and
 * ReadProperty write the fields directly.
 */
#include "score/barattributes/CScKeySignMsg.h"

#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMFont.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"
#include "score/structure/TaggedValue.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>

namespace {

// Steps of the accidentals in the order they are added, per clef family; row 0 sharps, row 1 flats.
const signed char kTrebleSteps[2][7] = {{-8, -5, -9, -6, -3, -7, -4}, {-4, -7, -3, -6, -2, -5, -1}};
// A step is half a line space, negative upwards from the bottom line: the first bass sharp at -6
// sits three line spaces above it, and the last flat at 1 hangs just below it.
const signed char kBassSteps[2][7] = {{-6, -3, -7, -4, -1, -5, -2}, {-2, -5, -1, -4, 0, -3, 1}};
const signed char kSopranoSteps[2][7] = {{-3, -7, -4, -8, -5, -9, -6}, {-6, -9, -5, -8, -4, -7, -3}};
const signed char kMezzoSteps[2][7] = {{-5, -2, -6, -3, -7, -4, -8}, {-8, -4, -7, -3, -6, -2, -5}};
const signed char kAltoSteps[2][7] = {{-7, -4, -8, -5, -2, -6, -3}, {-3, -6, -2, -5, -1, -4, 0}};
const signed char kTenorSteps[2][7] = {{-2, -6, -3, -7, -4, -8, -5}, {-5, -8, -4, -7, -3, -6, -2}};

// Returns a pointer to the clef's two rows of seven steps. A clef from 1 to 18 without a case of
// its own takes the treble rows; 0 or a number above 18 gives null, which GetAcciStep answers with
// step 0.
const signed char (*StepRowsOfClef(unsigned char clef))[7]
{
    switch (clef) {
    case 2:
    case 11:
    case 12:
        return kBassSteps;
    case 3:
        return kSopranoSteps;
    case 4:
        return kMezzoSteps;
    case 5:
    case 7:
        return kAltoSteps;
    case 6:
    case 8:
        return kTenorSteps;
    default:
        return clef >= 1 && clef <= 18 ? kTrebleSteps : nullptr;
    }
}

CScBar* BarOf(CScObject* key)
{
    return qobject_cast<CScBar*>(key->GetSuperObject());
}

// Accepts a null bar, so a missing neighbour can be passed straight in and simply yields no key.
CScKeySignMsg* KeyOf(CScBar* bar)
{
    return bar ? qobject_cast<CScKeySignMsg*>(bar->GetKeySign()) : nullptr;
}

// The gap after each accidental: the score's setting in quarters of its default line space.
int KeyGap(CScScore* score)
{
    if (!score || !score->GetHeadSize() || !score->GetHeadSpacing())
        return 0;
    // Multiplying before dividing rounds only once: a line space of 8 and a setting of 3 give 8 *
    // 3 / 4 = 6.
    return score->GetHeadSize()->GetStaffHeightPt() * score->GetHeadSpacing()->GetGapKeySigns() / 4;
}

int DefaultLineSpace(CScScore* score)
{
    if (score && score->GetHeadSize())
        return score->GetHeadSize()->GetStaffHeightPt();
    return CScScoreHeadSize::kDefaultStaffHeightPt;
}

bool ShowsKeyPreChange(CScScore* score)
{
    return !score || !score->GetHeadView() || score->GetHeadView()->IsShowPreChangeKey();
}

unsigned char ShowNaturalSetting(CScScore* score)
{
    return score && score->GetHeadView() ? score->GetHeadView()->GetShowNatural()
                                         : CScScoreHeadView::GetDefaultShowNatural();
}

// Which of the previous key's accidentals (1-based, first..last) a change to the new key cancels; an empty
// range when none.
void CancelledRange(unsigned char oldKind, unsigned char oldCount, unsigned char newKind,
                    unsigned char newCount, int* first, int* last)
{
    *first = 1;
    *last = 0;
    if (oldKind == 0)
        return;
    // Accidentals of one kind are added in a fixed order, so a smaller key drops the tail of the
    // larger: four sharps to two cancels 3 and 4, and an equal or growing key cancels nothing. A
    // change of kind, or to no accidentals, cancels the whole old key: three flats to one sharp
    // gives 1 to 3.
    if (oldKind == newKind) {
        if (newCount < oldCount) {
            *first = newCount + 1;
            *last = oldCount;
        }
        return;
    }
    *last = oldCount;
}

} // namespace

CScKeySignMsg::CScKeySignMsg(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kKeySign);
}

void CScKeySignMsg::SetAcciKind(int kind)
{
    const auto value = static_cast<unsigned char>(kind == 1 || kind == 2 ? kind : 0);
    ChangeMember<unsigned char>(this, kPropAcciKind, m_nAcciKind, value);
}

void CScKeySignMsg::SetAcciCount(int count)
{
    // Seven is the length of a step row, so a count of 9 is stored as 7.
    const auto value = static_cast<unsigned char>(std::clamp(count, 0, 7));
    ChangeMember<unsigned char>(this, kPropAcciCount, m_nAcciCount, value);
}

void CScKeySignMsg::SetMajor(bool major)
{
    ChangeMember<unsigned char>(this, kPropMajor, m_nMajor, static_cast<unsigned char>(major ? 1 : 0));
}

// Kind and count are stored separately and neither corrects the other: kind 0 with count 3 is kept
// as given. The drawing tests the kind first, so such a key shows no accidentals.
void CScKeySignMsg::SetKey(unsigned char kind, unsigned char count)
{
    SetAcciKind(kind);
    SetAcciCount(count);
}

int CScKeySignMsg::GetAcciStep(unsigned char clef, unsigned char kind, int index)
{
    const signed char(*rows)[7] = StepRowsOfClef(clef);
    // The index counts from 0 while CancelledRange counts from 1, so callers using that range take
    // one off.
    if (!rows || (kind != 1 && kind != 2) || index < 0 || index > 6)
        return 0;
    return rows[kind - 1][index];
}

int CScKeySignMsg::GetNumberStaffKeyStringId(unsigned char kind, unsigned char count)
{
    // Entries 0 to 7 serve sharps and 8 to 15 flats, each by count: three flats read entry 11, id
    // 50. Kind 0 reads entry 0, whose id equals that of a zero count in flats. The cap on the
    // count keeps sharps from running into the flats' half.
    static const int kIds[16] = {39, 43, 40, 44, 41, 45, 47, 46, 39, 42, 53, 50, 52, 49, 51, 48};
    const int c = std::min<int>(count, 7);
    const int i = kind == 1 ? c : kind == 2 ? c + 8 : 0;
    return kIds[i];
}

int CScKeySignMsg::DrawKeySign(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, bool compareInStaff,
                               bool draw)
{
    CScBar* bar = BarOf(this);
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    // Nothing on the context has changed yet, so this exit has nothing to restore. The exits
    // further down must put back the text colour, and the font where one was selected.
    if (!dc || !bar || !staff)
        return 0;
    CScBar* prev = nullptr;
    // The first bar of a system gets no previous key unless compareInStaff is set, so its key is
    // drawn in full and no naturals come before it.
    if (compareInStaff || bar->GetBarIndexInSystem() > 0)
        prev = bar->GetPrevBar();
    CScKeySignMsg* prevKey = KeyOf(prev);
    const int s = systemStaff->GetStaffHeightPt();
    const CMColorRef oldColor = dc->SetTextColor(staff->GetColor());

    // A number staff writes its key as text above the staff, so the result is 0 and no width is
    // claimed. Here a repeated key is still written unless the bar's field is 1; the accidentals
    // further down work the other way and need a 2 to be repeated.
    if (staff->GetStaffType() == CScStaff::kTypeNumber) {
        const bool same =
            prevKey && prevKey->m_nAcciKind == m_nAcciKind && prevKey->m_nAcciCount == m_nAcciCount;
        if (draw && !(same && bar->GetViewAttrField24() == 1)) {
            CMFont font;
            if (score && score->GetHeadFont())
                font = *score->GetHeadFont()->GetFontNumberKeySign();
            font.SetSize(std::max(1, font.GetSize() * staff->GetSizePercent() / 100));
            const QFont oldFont = *dc->SelectFont(&font);
            dc->TextOut(0, -systemStaff->GetStaffHeight() - 5 * s / 2,
                        LoadTableString(7, GetNumberStaffKeyStringId(m_nAcciKind, m_nAcciCount)));
            dc->SelectFont(&oldFont);
        }
        dc->SetTextColor(oldColor);
        return 0;
    }

    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const int gap = KeyGap(score);
    const int percent = std::max(1, staff->GetSizePercent());
    QFont oldFont;
    const bool ownFont = percent != 100;
    // At 100 percent the font already on the context is used, so the caller must have selected the
    // music font. Other sizes select their own and put the old one back at the end.
    if (ownFont) {
        CMFont font;
        font.SetFontForDC(table->GetMusicFontName(), std::max(1, 4 * s), dc, 0);
        oldFont = *dc->SelectFont(&font);
    }
    // One advance serves sharps, flats and naturals, so a key lines up whatever it holds.
    const int advance = dc->GetCharWidth(table->GetSharp()) * 100 / percent + gap;
    const unsigned char clef = bar->GetClefType();
    int x = 0;

    if (prevKey && prevKey->m_nAcciKind != 0 && ShowsKeyPreChange(score)) {
        int placement = bar->GetViewAttrField16();
        // Placement 0 defers to the score: setting 1 gives 2, setting 2 gives 3, and other
        // settings give 3 only when the new key has no accidentals. Only 3 draws the naturals
        // here; 2 leaves them to DrawEndNaturals, called on the previous bar's key.
        if (placement == 0) {
            const unsigned char setting = ShowNaturalSetting(score);
            placement = setting == 1 ? 2 : setting == 2 ? 3 : (m_nAcciKind == 0 ? 3 : 0);
        }
        if (placement == 3) {
            int first = 0;
            int last = 0;
            CancelledRange(prevKey->m_nAcciKind, prevKey->m_nAcciCount, m_nAcciKind, m_nAcciCount, &first,
                           &last);
            for (int i = first; i <= last; ++i) {
                if (draw)
                    dc->DrawChar(x, GetAcciStep(clef, prevKey->m_nAcciKind, i - 1) * s / 2,
                                 table->GetNatural(), false);
                // x moves on even when draw is false; this is what makes a measuring pass return
                // the drawn width.
                x += advance;
            }
        }
    }

    const bool changed =
        !prevKey || prevKey->m_nAcciKind != m_nAcciKind || prevKey->m_nAcciCount != m_nAcciCount;
    if (m_nAcciKind != 0 && (changed || bar->GetViewAttrField24() == 2)) {
        const QChar glyph = m_nAcciKind == 1 ? table->GetSharp() : table->GetFlat();
        for (int i = 0; i < m_nAcciCount; ++i) {
            if (draw)
                dc->DrawChar(x, GetAcciStep(clef, m_nAcciKind, i) * s / 2, glyph, false);
            x += advance;
        }
    }

    if (ownFont)
        dc->SelectFont(&oldFont);
    dc->SetTextColor(oldColor);
    // The gap after the last accidental is not part of the width: three at an advance of 12 with a
    // gap of 2 reach x = 36 and return 34.
    return x != 0 ? x - gap : 0;
}

namespace {

// Runs a measuring pass of a drawing routine on a scratch context in the music font the bar selects for its
// signatures (four line spaces of the system staff); -1 where no fonts can be measured (no GUI application).
template <typename Measure>
int MeasureInSignFont(CScSystemStaff* systemStaff, Measure measure)
{
    // Qt needs a QGuiApplication for font work. The -1 keeps "could not be measured" apart from 0,
    // which means the signature takes no room.
    if (!systemStaff || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return -1;
    // The image can be tiny because the pass paints nothing; it only gives the context a device to
    // measure on.
    QImage scratch(4, 4, QImage::Format_RGB32);
    CMDC dc;
    if (!dc.BeginPaint(&scratch, CMRect(0, 0, 4, 4)))
        return -1;
    // One model unit a device pixel.
    dc.SetZoom(400);
    CMFont font;
    // DrawEndNaturals measures in whatever font is current, and DrawKeySign does so at 100
    // percent, so the music font has to be selected before the pass runs.
    font.SetFontForDC(CScKayFontCode::GetInstance()->GetMusicFontName(),
                      std::max(1, 4 * systemStaff->GetStaffHeightPt()), &dc, 0);
    dc.SelectFont(&font);
    const int width = measure(&dc);
    dc.EndPaint();
    return width;
}

} // namespace

int CScKeySignMsg::MeasureKeySignWidth(CScScore* score, CScSystemStaff* systemStaff)
{
    return MeasureInSignFont(systemStaff,
                             [&](CMDC* dc) { return DrawKeySign(dc, score, systemStaff, false, false); });
}

int CScKeySignMsg::MeasureEndNaturalsWidth(CScScore* score, CScSystemStaff* systemStaff)
{
    return MeasureInSignFont(systemStaff,
                             [&](CMDC* dc) { return DrawEndNaturals(dc, score, systemStaff, false); });
}

// Called on the old key, it looks ahead to the next bar's key and paints leftwards from x = 0, so
// the caller's origin must be the right-hand end. The result is the distance reached to the left,
// as a positive number.
int CScKeySignMsg::DrawEndNaturals(CMDC* dc, CScScore* score, CScSystemStaff* systemStaff, bool draw)
{
    CScBar* bar = BarOf(this);
    CScBar* next = bar ? bar->GetNextBar() : nullptr;
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    CScKeySignMsg* nextKey = KeyOf(next);
    // The view settings are read from the next bar, since that is where the key changes;
    // DrawKeySign reads the same bar's placement, so both routines decide from one value.
    if (!dc || !nextKey || !staff || next->GetViewAttrField24() == 3 || !next->IsViewAttrFlag7() ||
        !ShowsKeyPreChange(score))
        return 0;
    int placement = next->GetViewAttrField16();
    // Only score setting 1 matters here, because every placement other than 2 ends the routine
    // just below.
    if (placement == 0 && ShowNaturalSetting(score) == 1)
        placement = 2;
    const unsigned char clef = next->GetClefType();
    if (placement != 2 || clef == 0)
        return 0;
    int first = 0;
    int last = 0;
    CancelledRange(m_nAcciKind, m_nAcciCount, nextKey->m_nAcciKind, nextKey->m_nAcciCount, &first, &last);
    if (last < first)
        return 0;

    const CScScoreFontCode* table = CScKayFontCode::GetInstance();
    const int s = systemStaff->GetStaffHeightPt();
    const int percent = std::max(1, staff->GetSizePercent());
    // The current font's own width of a sharp, as the start-of-bar key measures it.
    const int w = dc->GetCharWidth(table->GetSharp());
    const int advance = w * 100 / percent + KeyGap(score);
    const CMColorRef oldColor = dc->SetTextColor(staff->GetColor());
    int x = -(3 * DefaultLineSpace(score) / 4);
    // Going from last to first while x moves left keeps the naturals in their usual order when
    // read from left to right.
    for (int i = last; i >= first; --i) {
        // x is the right edge of the glyph, so its width is taken off to find where drawing
        // starts.
        if (draw)
            dc->DrawChar(x - w, GetAcciStep(clef, m_nAcciKind, i - 1) * s / 2, table->GetNatural(), false);
        x -= advance;
    }
    dc->SetTextColor(oldColor);
    // With a default line space of 8 and two naturals at an advance of 10, x runs from -6 to -26
    // and 26 is returned. Unlike DrawKeySign, this keeps the gap beyond the outermost natural.
    return -x;
}

void CScKeySignMsg::CopyKeySign(CScKeySignMsg* other)
{
    if (!other)
        return;
    // The call must name the base class: a plain CopyFrom would dispatch to the override below,
    // which calls CopyKeySign again without end.
    CScObject::CopyFrom(other);
    SetAcciKind(other->m_nAcciKind);
    SetAcciCount(other->m_nAcciCount);
    SetMajor(other->m_nMajor != 0);
}

// Copies the raw bytes without ChangeMember or the setters' limits, whereas CopyKeySign goes
// through both. A source that is not a key signature supplies only the base data.
void CScKeySignMsg::CopyData(CScObject* other)
{
    CScObject::CopyData(other);
    if (auto* source = qobject_cast<CScKeySignMsg*>(other)) {
        m_nAcciKind = source->m_nAcciKind;
        m_nAcciCount = source->m_nAcciCount;
        m_nMajor = source->m_nMajor;
    }
}

void CScKeySignMsg::CopyFrom(CScObject* other)
{
    if (auto* source = qobject_cast<CScKeySignMsg*>(other))
        CopyKeySign(source);
    else
        CScObject::CopyFrom(other);
}

void CScKeySignMsg::SetProperty(int id, const void* value)
{
    // The three ids are the ones the setters hand to ChangeMember. For them value must point to an
    // unsigned char, which is stored as it is, without clamping.
    switch (id) {
    case kPropAcciKind:
        m_nAcciKind = *static_cast<const unsigned char*>(value);
        break;
    case kPropAcciCount:
        m_nAcciCount = *static_cast<const unsigned char*>(value);
        break;
    case kPropMajor:
        m_nMajor = *static_cast<const unsigned char*>(value);
        break;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScKeySignMsg::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropAcciKind:
        if (!ScStreamReadValue<quint8>(device, &m_nAcciKind))
            return false;
        // The field already holds the value when the range check fails, so after a false result
        // the key may carry a kind outside 0 to 2.
        return m_nAcciKind <= 2;
    case kPropAcciCount:
        if (!ScStreamReadValue<quint8>(device, &m_nAcciCount))
            return false;
        // Seven accidentals is every step class; more would index past the step tables.
        return m_nAcciCount <= 7;
    case kPropMajor:
        return ScStreamReadValue<quint8>(device, &m_nMajor);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScKeySignMsg::WriteProperties(QIODevice* device, void* /*context*/)
{
    // The tags match the cases in ReadProperty, so a new field needs an entry in both. The first
    // failed write stops the rest and returns false.
    return ScTagged::Write<quint8>(device, kPropAcciKind, m_nAcciKind) &&
           ScTagged::Write<quint8>(device, kPropAcciCount, m_nAcciCount) &&
           ScTagged::Write<quint8>(device, kPropMajor, m_nMajor);
}
