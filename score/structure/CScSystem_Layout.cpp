// The system's share of the automatic layout: the entry the re-flow calls, and the widths of the attributes
// that stand before and after a bar's notes.
#include "score/structure/CScSystem.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScAutoLayout.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/LongRestClosing.h"

#include <algorithm>

namespace {

constexpr unsigned char kBarLineNone = 0;
constexpr unsigned char kBarLineStartRepeat = 2;
constexpr unsigned char kBarLineFinal = 4;
constexpr unsigned char kBarLineDouble = 5;
// A bar's key view mode that never shows its key.
constexpr int kKeyModeNever = 3;

int StaffSpace(CScScore* score)
{
    return score->GetHeadSize() ? score->GetHeadSize()->GetStaffHeightPt()
                                : CScScoreHeadSize::kDefaultStaffHeightPt;
}

// Key signature width: one accidental a staff space wide each, and half a space after them.
int KeyWidth(int count, int s)
{
    return count > 0 ? count * s + s / 2 : 0;
}

// The room of a bar's key at its head. Inside a system a changed key is drawn after the naturals that
// cancel the key before it, which take room of their own; at a system's start only the key stands.
int HeadKeyWidth(CScScore* score, CScBar* bar, bool atSystemStart, int s)
{
    const int plain = KeyWidth(bar->GetKeyAcciCount(), s);
    auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
    if (atSystemStart || !key)
        return plain;
    // A change to a key without accidentals may still show the naturals that cancel the one before.
    const int drawn = key->MeasureKeySignWidth(score, bar->GetSuperSystemStaff());
    return drawn > 0 ? std::max(plain, drawn + s / 2) : plain;
}

// The room the naturals cancelling a bar's key take before its closing line, where the next bar changes the
// key and asks for its naturals there.
int EndNaturalsWidth(CScScore* score, CScBar* bar)
{
    // Most bars are followed by the same key, or have nothing to cancel: they need no measuring context.
    CScBar* next = bar->GetNextBar();
    if (!next || bar->GetKeyAcciKind() == 0 ||
        (next->GetKeyAcciKind() == bar->GetKeyAcciKind() && next->GetKeyAcciCount() >= bar->GetKeyAcciCount()))
        return 0;
    auto* key = qobject_cast<CScKeySignMsg*>(bar->GetKeySign());
    return key ? std::max(0, key->MeasureEndNaturalsWidth(score, bar->GetSuperSystemStaff())) : 0;
}

// Time signature width: two line spaces hold a plain signature (its digits may reach a little into the gap
// after it); a wider one ("3+2+2" over 8, a mixed time) takes what it measures.
int TimeWidth(CScBar* bar, int s)
{
    auto* time = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    const int measured = time ? time->MeasureTimeSignWidth(s) : -1;
    return measured > 2 * s + s / 4 ? measured : 2 * s;
}

// The space before a bar's first note (model units), in quarters of the staff space as the score sets it.
int SpaceBeforeFirstNote(CScScore* score, CScPartList* partList, int barNo, bool atSystemStart)
{
    CScScoreHeadSpacing* spacing = score->GetHeadSpacing();
    if (!spacing)
        return 0;
    CScStaff* staff = partList->GetStaffAt(0);
    CScBar* bar = staff ? staff->GetBarAt(barNo) : nullptr;
    const bool firstOfSystem = atSystemStart && !(bar && bar->GetStartBarLineKind() == kBarLineStartRepeat);
    const int quarters = firstOfSystem ? spacing->GetSpaceBeforeNoteInFirstBar() : spacing->GetSpaceBeforeNote();
    return StaffSpace(score) * quarters / 4;
}

} // namespace

void CScSystem::AutoLayout(bool fillByWidth, bool widthsMayChange, int firstBar)
{
    CScAutoLayout::LayoutSystem(this, fillByWidth, widthsMayChange, firstBar);
}

void CScSystem::Relayout(int fromBar)
{
    AutoLayout(false, true, fromBar);
    if (CScScore* score = GetScore())
        score->CleanUpVoices();
}

int CScSystem::GetBarHeadWidth(int index)
{
    return MeasureBarHeadWidth(m_nFirstBarNo + index, index == 0);
}

bool CScSystem::JustifyIfBarHeadsChanged()
{
    if (ApplicationMode::Get() == ApplicationMode::kScan || !GetScore() || !GetGuideStaff())
        return false;
    bool changed = false;
    for (int i = 0; i < m_nBarCount && !changed; ++i) {
        CScGuideBar* column = GetBarColumn(i);
        changed = column && column->IsVisible() &&
                  (column->GetPosNoteStart() != GetBarHeadWidth(i) ||
                   column->GetWidthPreview() != MeasureBarEndNaturalsWidth(m_nFirstBarNo + i));
    }
    if (!changed)
        return false;
    RespaceAndJustify();
    return true;
}

void CScSystem::RespaceAndJustify()
{
    // Springs of an earlier meter would share the width out by the old notes' needs.
    for (int i = 0; i < m_nBarCount; ++i) {
        if (CScGuideBar* column = GetBarColumn(i)) {
            column->RecalcSpacing();
            column->RebuildSpringArray();
        }
    }
    // The old places are redrawn clear before the bars move, the new ones after.
    Invalidate();
    CScAutoLayout::JustifySystem(this, true);
    Invalidate();
}

void CScSystem::PlaceNoteStartsBehindBarHeads()
{
    if (ApplicationMode::Get() == ApplicationMode::kScan || !GetScore() || !GetGuideStaff())
        return;
    for (int i = 0; i < m_nBarCount; ++i) {
        CScGuideBar* column = GetBarColumn(i);
        if (column && column->IsVisible()) {
            column->SetPosNoteStart(GetBarHeadWidth(i));
            column->SetWidthPreview(MeasureBarEndNaturalsWidth(m_nFirstBarNo + i));
            PlaceBarHeadSigns(i);
        }
    }
}

int CScSystem::MeasureMusicText(int barIndex)
{
    if (barIndex < 0 || barIndex >= m_nBarCount)
        return 0;
    return GetBarHeadWidth(barIndex);
}

int CScSystem::GetBarTailWidth(int index)
{
    return MeasureBarTailWidth(m_nFirstBarNo + index, index == m_nBarCount - 1);
}

int CScSystem::MeasureBarHeadWidth(int barNo, bool atSystemStart)
{
    CScScore* score = GetScore();
    CScPartList* partList = GetPartList();
    if (!score || !partList || barNo < 0)
        return 0;
    const int s = StaffSpace(score);
    const int widest = MeasureBarHeadSignsWidth(barNo, atSystemStart);
    // The first note keeps the score's space before notes from the bar line even where nothing stands at the
    // bar's head; a head's own gap after its signatures is wider than that already. The space is the one the
    // spanners that begin at the bar's start measure back from the note start with (the first bar's space
    // at a system's start, unless the system opens with a start repeat).
    int head = widest > 0 ? widest + s / 2 : 0;
    // A start repeat stands after the signatures, its dots kept half a space clear of the first note.
    const int repeatX = MeasureStartRepeatX(barNo, atSystemStart);
    if (repeatX >= 0 && ApplicationMode::Get() != ApplicationMode::kScan) {
        // Its lines reach half a space past it, its dots (no wider than a space) are centred a space past it.
        const int repeat = s + s / 2;
        head = std::max(head, repeatX + repeat + s / 2);
    }
    return std::max(head, SpaceBeforeFirstNote(score, partList, barNo, atSystemStart));
}

int CScSystem::MeasureStartRepeatX(int barNo, bool atSystemStart)
{
    CScScore* score = GetScore();
    CScPartList* partList = GetPartList();
    if (!score || !partList || barNo < 0)
        return -1;
    bool repeat = false;
    for (CScStaff* staff = partList->GetStaffAt(0); staff && !repeat; staff = staff->GetNextStaff()) {
        CScBar* bar = staff->GetBarAt(barNo);
        repeat = bar && bar->GetStartBarLineKind() == kBarLineStartRepeat;
    }
    if (!repeat)
        return -1;
    const int s = StaffSpace(score);
    const int widest = MeasureBarHeadSignsWidth(barNo, atSystemStart);
    // The thick line ends half a space right of where it stands: it starts half a space past the signs.
    return widest > 0 ? widest + s : 0;
}

int CScSystem::MeasureBarHeadSignsWidth(int barNo, bool atSystemStart)
{
    CScScore* score = GetScore();
    CScPartList* partList = GetPartList();
    if (!score || !partList || barNo < 0)
        return 0;
    const int s = StaffSpace(score);
    int widest = 0;
    for (CScStaff* staff = partList->GetStaffAt(0); staff; staff = staff->GetNextStaff()) {
        CScBar* bar = staff->GetBarAt(barNo);
        if (!bar)
            break;
        int width = 0;
        if (atSystemStart && bar->ShowsOpeningClef())
            width += MeasureOpeningClefRoom(score, s);
        int key = 0;
        if (bar->GetClefType() != 0 && bar->ShowsKeySignAtHead(atSystemStart))
            key = HeadKeyWidth(score, bar, atSystemStart, s);
        const int time =
            bar->ShowsTimeSignAtHead(bar->IsTimeChangedFromPrevBar()) ? TimeWidth(bar, s) + s / 2 : 0;
        // Inside a system the signs keep their own space from the bar line, or they would touch it (a
        // recognised page draws them a quarter space past it, into the room its image gave).
        if (!atSystemStart && key + time > 0 && ApplicationMode::Get() != ApplicationMode::kScan)
            width += MeasureHeadSignLead(score, key > 0, s);
        width += key + time;
        widest = std::max(widest, width);
    }
    return widest;
}

void CScSystem::MeasureBarHeadSigns(int barNo, bool atSystemStart, int* keyX, int* timeX)
{
    int key = 0;
    int time = 0;
    CScScore* score = GetScore();
    CScPartList* partList = GetPartList();
    if (score && partList && barNo >= 0) {
        const int s = StaffSpace(score);
        // A system's opening clef is drawn from a quarter space past the line (its room: MeasureOpeningClefRoom);
        // inside a system the first sign keeps the score's space before it from the line.
        key = s / 4;
        time = key;
        for (CScStaff* staff = partList->GetStaffAt(0); staff; staff = staff->GetNextStaff()) {
            CScBar* bar = staff->GetBarAt(barNo);
            if (!bar)
                break;
            const bool clef = bar->GetClefType() != 0;
            const int keyWidth = clef && bar->ShowsKeySignAtHead(atSystemStart)
                                     ? HeadKeyWidth(score, bar, atSystemStart, s)
                                     : 0;
            const int keyHere =
                atSystemStart ? (bar->ShowsOpeningClef() ? MeasureOpeningClefRoom(score, s) : s / 4)
                              : MeasureHeadSignLead(score, keyWidth > 0, s);
            key = std::max(key, keyHere);
            time = std::max(time, keyHere + keyWidth);
        }
    }
    if (keyX)
        *keyX = key;
    if (timeX)
        *timeX = time;
}

int CScSystem::MeasureHeadSignLead(CScScore* score, bool keyFirst, int staffSpace)
{
    CScScoreHeadSpacing* spacing = score ? score->GetHeadSpacing() : nullptr;
    // A recognised page keeps the places its image gave: its bars make no room before their notes for a
    // wider lead, so its signs stay a quarter space past the line.
    if (!spacing || ApplicationMode::Get() == ApplicationMode::kScan)
        return staffSpace / 4;
    const int quarters = keyFirst ? spacing->GetSpaceBeforeKey() : spacing->GetSpaceBeforeTime();
    return staffSpace * quarters / 4;
}

int CScSystem::MeasureOpeningClefRoom(CScScore* score, int staffSpace)
{
    // A recognised page keeps the places its image gave: three spaces from the line, as its bars were read.
    CScScoreHeadSpacing* spacing = score ? score->GetHeadSpacing() : nullptr;
    if (!spacing || ApplicationMode::Get() == ApplicationMode::kScan)
        return 3 * staffSpace;
    // The clef stands a quarter space past the line and is up to two and three quarter spaces wide (the C
    // clef; the G clef two and a half): the key or time after it keeps the score's space before the key beyond
    // three spaces. With three spaces alone a time's digits touched the G clef and a key's first flat crossed it.
    return 3 * staffSpace + staffSpace * spacing->GetSpaceBeforeKey() / 4;
}

void CScSystem::PlaceBarHeadSigns(int index)
{
    CScGuideBar* column = GetBarColumn(index);
    if (!column)
        return;
    int key = 0;
    int time = 0;
    MeasureBarHeadSigns(m_nFirstBarNo + index, index == 0, &key, &time);
    column->SetPosKeySign(key);
    column->SetPosTimeSign(time);
}

int CScSystem::MeasureBarTailWidth(int barNo, bool atSystemEnd)
{
    CScScore* score = GetScore();
    CScPartList* partList = GetPartList();
    if (!score || !partList || barNo < 0)
        return 0;
    const int s = StaffSpace(score);
    CScGuideBar* column = partList->GetGuideBarAt(barNo);
    CScGuideBar* nextColumn = partList->GetGuideBarAt(barNo + 1);
    // At a system's end the changes of the next bar are announced, as far as the score shows them.
    CScStaff* firstStaff = partList->GetStaffAt(0);
    const bool courtesyTime =
        atSystemEnd && column && nextColumn && firstStaff &&
        AnnouncesTimeAtSystemEnd(score, firstStaff->GetBarAt(barNo), firstStaff->GetBarAt(barNo + 1));
    int widest = 0;
    for (CScStaff* staff = partList->GetStaffAt(0); staff; staff = staff->GetNextStaff()) {
        CScBar* bar = staff->GetBarAt(barNo);
        if (!bar)
            break;
        int width = 0;
        switch (GetClosingBarOf(bar)->GetEndBarLineKind()) {
        case kBarLineNone:
            break;
        case kBarLineFinal:
            width += s;
            break;
        case kBarLineDouble:
            width += s / 2;
            break;
        default:
            width += s / 4;
        }
        CScBar* next = staff->GetBarAt(barNo + 1);
        if (atSystemEnd && AnnouncesKeyAtSystemEnd(score, bar, next))
            width += KeyWidth(next->GetKeyAcciCount(), s);
        width += EndNaturalsWidth(score, bar);
        if (courtesyTime)
            width += (next ? TimeWidth(next, s) : 2 * s) + s / 2;
        widest = std::max(widest, width);
    }
    return widest;
}

bool CScSystem::AnnouncesKeyAtSystemEnd(CScScore* score, CScBar* last, CScBar* next)
{
    if (!last || !next || next->GetClefType() == 0 || next->GetKeySignMode() == kKeyModeNever ||
        !next->IsViewAttrFlag7())
        return false;
    if (next->GetKeyAcciKind() == last->GetKeyAcciKind() && next->GetKeyAcciCount() == last->GetKeyAcciCount())
        return false;
    CScScoreHeadView* view = score ? score->GetHeadView() : nullptr;
    return !view || view->IsShowPreChangeKey();
}

bool CScSystem::AnnouncesTimeAtSystemEnd(CScScore* score, CScBar* last, CScBar* next)
{
    if (!last || !last->GetSuperGuideBar() || !next || !next->IsTimeChangedFromPrevBar())
        return false;
    CScScoreHeadView* view = score ? score->GetHeadView() : nullptr;
    return !view || view->IsShowPreChangeTime();
}

int CScSystem::MeasureBarEndNaturalsWidth(int barNo)
{
    CScScore* score = GetScore();
    CScPartList* partList = GetPartList();
    if (!score || !partList || barNo < 0)
        return 0;
    int widest = 0;
    for (CScStaff* staff = partList->GetStaffAt(0); staff; staff = staff->GetNextStaff()) {
        CScBar* bar = staff->GetBarAt(barNo);
        if (!bar)
            break;
        widest = std::max(widest, EndNaturalsWidth(score, bar));
    }
    return widest;
}
