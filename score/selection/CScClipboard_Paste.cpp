/*
 * Turns a payload of copied music into a temporary score and writes its contents into the live
 * score. The entry points put the payload's header into member fields, and ReadAndPaste then reads
 * the body, appends missing bars as one action and pastes as a second one. The target and the time
 * come from the caret, the selection or the mouse point, or, for a repeat press, from two values
 * kept on the score between presses. The bar count must run before the paste, because on a repeat
 * it also stores the target that the paste reads back. Paste records point into the temporary
 * score, which is therefore deleted last.
 */
#include "score/selection/CScClipboard.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/texts/CScTextMsg.h"
#include "foundation/strings/CMStringList.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QtEndian>

#include <algorithm>
#include <climits>

namespace {

// The payload's first four bytes hold one of these codes, and ReadAndPaste and GetBarsToAdd branch
// on it.
constexpr int kKindAll = MakeKindCode("CAll");
constexpr int kKindPage = MakeKindCode("CPag");
constexpr int kKindRange = MakeKindCode("CRan");
constexpr int kKindObjects = MakeKindCode("CIdv");
constexpr int kActionPaste = MakeActionCode("Past");
constexpr int kActionAppendBars = MakeActionCode("AOBE");
// The first number selects a string table and the other three an entry in it, which names the
// action being started.
constexpr int kEditActionNames = 4;
constexpr int kNameDuplicate = 147;
constexpr int kNamePaste = 197;
constexpr int kNameAppendBars = 217;
// Pasted page texts land this far right of and above their place on the source page (model units), so that
// a copy never hides its original.
constexpr int kPageTextShift = 15;
// The last bar number the program's bar fields take: a paste lengthens a score at most to this bar. Copied
// times are not bounded by anything else the clipboard holds (the notes of a copy keep the distances they had
// in their score, however many bars apart), so a payload whose times ask for more bars is refused instead of
// appending bars until memory runs out.
constexpr int kMostBarsOfAScore = 9999;

// The caller must supply at least four bytes; the callers run IsValidPayload first.
int KindFromBytes(const char* bytes)
{
    return qFromLittleEndian<qint32>(bytes);
}

bool IsChordOrRest(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

// Zero, also the answer without a score or head voice, switches off the voice filter wherever
// callers test voice != 0.
unsigned char CurrentVoice(CScScore* score)
{
    return score && score->GetHeadVoice() ? score->GetHeadVoice()->GetCurrentVoice() : 0;
}

int ColumnLength(CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return 0;
    // A bar not yet filled (one just appended for a paste holds only what was pasted) still has room up to
    // its meter's length, which is how far the note-flow paste fills it: counting only its filled part would
    // append bars the paste never reaches.
    return std::max(column->GetMaxVisibleBarDuration(), column->GetBarDuration());
}

// Ticks from the copy's start to the end of its latest object (grace notes take no time). Counted wide: a
// payload's time and duration can each be near the largest int.
qint64 CopiedSpan(CScScore* temp)
{
    CScPartList* tempParts = temp->GetPartList();
    qint64 end = 0;
    for (int s = 0; s < tempParts->GetStaffCount(); ++s) {
        // The first bar of each staff is the one that is read, so times in it may run past an
        // ordinary bar's length. A note stored at 960 that lasts 480 gives an end of 1440.
        CScBar* bar = tempParts->GetStaffAt(s)->GetBarAt(0);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            qint64 objectEnd = sub->GetStoredTimePosition();
            auto* note = qobject_cast<CScBaseNote*>(sub);
            // Grace notes and objects that are no notes count with their start time alone.
            if (note && !note->IsGrace())
                objectEnd += note->GetDuration(true);
            end = std::max(end, objectEnd);
        }
    }
    return end;
}

bool IsInOssia(CScBar* bar)
{
    CScObject* system = bar ? bar->GetSuperObjectOfKind(ScKind::kSystem) : nullptr;
    return system && system->IsKindOf(ScKind::kOssiaSystem);
}

// The chord or rest of the voice (0 any) whose x lies nearest left of x, or null.
CScObject* FindNoteBeforePos(CScBar* bar, int x, unsigned char voice)
{
    CScObject* found = nullptr;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (!IsChordOrRest(sub) || (voice != 0 && sub->GetVoice() != voice))
            continue;
        // The >= lets the later of two objects at the same x win, so a chord following a grace
        // note at an equal x is the one found.
        if (sub->GetPosX() <= x && (!found || sub->GetPosX() >= found->GetPosX()))
            found = sub;
    }
    return found;
}

// Start plus duration: a note at 480 lasting 240 gives 720, a grace note at 480 gives 480. Null
// gives 0, so when FindNoteBeforePos finds nothing the paste starts at the bar's beginning.
int TimeAfter(CScObject* note)
{
    auto* base = qobject_cast<CScBaseNote*>(note);
    if (!base)
        return 0;
    return base->GetStoredTimePosition() + (base->IsGrace() ? 0 : base->GetDuration(true));
}

} // namespace

// ---- reading a payload
// -----------------------------------------------------------------------------------------

CScScore* CScClipboard::ReadTempScore(const QByteArray& payload)
{
    // The check comes first because the next line reads four bytes at offset 10 without looking at
    // the size. The caller owns the returned score and must delete it; null means nothing could be
    // read.
    if (!IsValidPayload(payload))
        return nullptr;
    const qint32 length = qFromLittleEndian<qint32>(payload.constData() + 10);
    // QBuffer wants a byte array it could modify, so it gets its own copy, which has to live as
    // long as the buffer is read.
    QByteArray body = payload;
    QBuffer buffer(&body);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(kHeaderSize);
    auto* temp = new CScScore(nullptr);
    // Recording is switched off before the read, so that filling the temporary score adds nothing
    // to its action history.
    temp->GetActionManager()->SetActionRecordable(false);
    // This setting is static and so shared by the whole program. It is put back directly after the
    // read, before the result is judged, so a failed read restores it too.
    const bool was = CScObjectIDManager::GetExceptObjectIDSetting();
    CScObjectIDManager::SetExceptObjectIDSetting(false);
    const bool read = temp->ReadObject(&buffer, length, nullptr);
    CScObjectIDManager::SetExceptObjectIDSetting(was);
    // A score that does not read whole, or that leaves bytes unread, is no score of ours: nothing of it is
    // pasted.
    if (!read || !temp->GetReadResult().IsOk() || buffer.pos() != body.size() || !temp->GetPartList() ||
        temp->GetPartList()->GetStaffCount() == 0) {
        delete temp;
        return nullptr;
    }
    return temp;
}

void CScClipboard::Paste(bool atCaret)
{
    if (!HasScoreData(m_nMode))
        return;
    // Mode 1 takes the mouse selection where the platform has one, other modes the ordinary
    // clipboard. When no data object exists, an empty payload goes on to the check in PasteBytes.
    const QMimeData* data =
        QGuiApplication::clipboard()->mimeData(m_nMode == 1 ? QClipboard::Selection : QClipboard::Clipboard);
    PasteBytes(data ? data->data(QString::fromLatin1(kMimeFormat)) : QByteArray(), atCaret);
}

bool CScClipboard::PasteBytes(const QByteArray& payload, bool atCaret)
{
    if (!IsValidPayload(payload))
        return false;
    // Bytes 0 to 3 are the kind, byte 4 tells whether the copy held notes, and byte 5 is the voice
    // byte. All three fields must be set before ReadAndPaste, whose helpers read them from the
    // members instead of the payload.
    m_nKind = KindFromBytes(payload.constData());
    m_nContentFlag = static_cast<unsigned char>(payload.at(4));
    m_nVoiceByte = static_cast<unsigned char>(payload.at(5));
    return ReadAndPaste(payload, true, atCaret);
}

// Copies the selection and pastes it at the point directly from the bytes, without reading the
// system clipboard. Duplicate mode is set after the copy is made and cleared after the paste, so
// later pastes take the ordinary path again.
void CScClipboard::CopyAndPasteAt(CMPoint point)
{
    const QByteArray payload = CopyToBytes();
    if (!IsValidPayload(payload))
        return;
    m_nKind = KindFromBytes(payload.constData());
    m_nContentFlag = static_cast<unsigned char>(payload.at(4));
    m_nVoiceByte = static_cast<unsigned char>(payload.at(5));
    m_bDuplicateMode = true;
    m_ptMouse = point;
    ReadAndPaste(payload, true, false);
    m_bDuplicateMode = false;
}

// Expects the header fields to be set already. It returns false before changing the score when the
// payload cannot be read or would need too many bars.
bool CScClipboard::ReadAndPaste(const QByteArray& payload, bool asAction, bool atCaret)
{
    const int kind = m_nKind;
    if (!m_pScore || !m_pScore->GetSelect())
        return false;
    // Whole scores and pages have no place at a mouse point, so they are refused before anything
    // is read.
    if (m_bDuplicateMode && (kind == kKindAll || kind == kKindPage))
        return false;
    m_map.RemoveAll();
    CScScore* temp = ReadTempScore(payload);
    if (!temp)
        return false;
    if (asAction) {
        // On a repeat press this call does more than count: it stores the target bar and the count
        // or time on the score, where PasteRange and PasteObjects pick them up.
        const qint64 count = GetBarsToAdd(temp, kind, atCaret);
        // Subtracting avoids adding two large numbers: with 9990 bars in the score, 9 more pass
        // and 10 are refused. The count > 0 test lets a paste that needs no new bars through
        // whatever the score's length.
        if (count > 0 && count > kMostBarsOfAScore - m_pScore->GetBarCount()) {
            delete temp;
            return false;
        }
        if (count > 0) {
            CMString name = LoadTableString(kEditActionNames, kNameAppendBars);
            // Appending is an action of its own and is ended before the paste action starts, so
            // the two are not nested and the paste finds the new bars in place.
            if (CScActionProcess::StartProcess(kActionAppendBars, m_pScore, &name, true)) {
                // Appended as the note entry appends: the last system's staves link the new bars, so that the
                // pasted notes are laid out and drawn in their system.
                m_pScore->AppendBars(static_cast<int>(count));
                // EndProcess takes the number of appended bars through a pointer. The count fits
                // an int because larger ones were refused above.
                int data = static_cast<int>(count);
                CScActionProcess::EndProcess(true, m_pScore, &data, true);
            }
        }
        CMString name = LoadTableString(kEditActionNames, m_bDuplicateMode ? kNameDuplicate : kNamePaste);
        if (!CScActionProcess::StartProcess(kActionPaste, m_pScore, &name, true)) {
            delete temp;
            return false;
        }
        // AddPasteRecord writes records only while this list exists, so it is created after the
        // paste action has started.
        delete m_pPasteRecords;
        m_pPasteRecords = new CScPasteInfoList;
    }
    if (!m_bDuplicateMode) {
        // A page or a whole score ignores atCaret; ranges and single objects honour it.
        if (kind == kKindPage) {
            PastePage(temp);
        } else if (kind == kKindAll) {
            PasteRange(temp, false);
            PasteObjects(temp, false);
        } else if (kind == kKindRange) {
            PasteRange(temp, atCaret);
        } else if (kind == kKindObjects) {
            PasteObjects(temp, atCaret);
        }
    } else if (kind == kKindObjects) {
        PasteObjectsAtPoint(temp);
    }
    if (asAction) {
        // The records hold raw pointers to staves of temp. They are handed over and freed here,
        // before temp itself is deleted.
        CScActionProcess::EndProcess(true, m_pScore, m_pPasteRecords, true);
        for (int i = m_pPasteRecords->size() - 1; i >= 0; --i)
            delete m_pPasteRecords->at(i);
        delete m_pPasteRecords;
        m_pPasteRecords = nullptr;
    }
    delete temp;
    return true;
}

// Tries the fit without pasting. True is also the answer when there is nothing to test: no data,
// no score, an unreadable payload or no target staff.
bool CScClipboard::CanPasteNotes()
{
    if (!HasScoreData(m_nMode) || !m_pScore)
        return true;
    const QMimeData* data =
        QGuiApplication::clipboard()->mimeData(m_nMode == 1 ? QClipboard::Selection : QClipboard::Clipboard);
    const QByteArray payload = data ? data->data(QString::fromLatin1(kMimeFormat)) : QByteArray();
    if (payload.isEmpty())
        return true;
    CScScore* temp = ReadTempScore(payload);
    if (!temp)
        return true;
    // The paste time depends on whether the copy held notes: the header of this payload says so, not what an
    // earlier copy of this handler left.
    m_nKind = KindFromBytes(payload.constData());
    m_nContentFlag = static_cast<unsigned char>(payload.at(4));
    m_nVoiceByte = static_cast<unsigned char>(payload.at(5));
    // A repeat press lands where the previous one ended, not at the caret.
    const bool repeat = m_pScore->GetPastedStateByRKey();
    CScBar* target = repeat ? m_pScore->GetNextPastedBar() : GetTargetBar(true);
    // On a repeat this getter gives a time in ticks, as PasteObjects left it, in spite of its
    // name; after a range paste the same value is a number of bars.
    const int time = repeat ? m_pScore->GetLastBarsInSelectedRange() : GetPasteTime(true);
    bool fits = true;
    CScStaff* targetStaff = target ? target->GetStaff() : nullptr;
    CScPartList* tempParts = temp->GetPartList();
    const unsigned char voice = CurrentVoice(m_pScore);
    // Copied staff k belongs k staves below the target staff. The loop ends at the first staff
    // that does not fit.
    for (int k = tempParts->GetStaffCount() - 1; k >= 0 && targetStaff && fits; --k) {
        CScStaff* destination = m_pScore->GetPartList()->GetStaffAt(targetStaff->GetStaffNo() + k);
        CScBar* source = tempParts->GetStaffAt(k)->GetBarAt(0);
        CScBar* bar = destination ? destination->GetBarAt(target->GetColumnBarNo()) : nullptr;
        // A copied staff with no counterpart in the score does not count against the paste.
        if (!bar || !source)
            continue;
        for (CScObject* sub = source->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (!IsChordOrRest(sub) || (voice != 0 && sub->GetVoice() != voice))
                continue;
            // The first chord or rest of the current voice decides for its staff; the ones after
            // it are not tested.
            fits = CScStaff::HasRoomForDuration(bar, time, qobject_cast<CScBaseNote*>(sub)->GetDuration(true));
            break;
        }
    }
    delete temp;
    return fits;
}

// ---- targets
// --------------------------------------------------------------------------------------------------

CScBar* CScClipboard::GetTargetBar(bool caretOnly)
{
    return m_pScore->GetCurrentBar(caretOnly);
}

// The current page wins over the page of the target bar, so caretOnly matters just for the
// fallback. The result can be null, which PastePageObjects accepts.
CScPage* CScClipboard::GetTargetPage(bool caretOnly)
{
    if (CScPage* page = m_pScore->GetCurrentPage(false))
        return page;
    CScBar* bar = GetTargetBar(caretOnly);
    return bar ? qobject_cast<CScPage*>(bar->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
}

// How many bars ReadAndPaste must append first. It is 64 bits wide because copied times near the
// largest int can ask for more bars than an int holds.
qint64 CScClipboard::GetBarsToAdd(CScScore* temp, int kind, bool atCaret)
{
    // A duplicate adds no bars.
    if (m_bDuplicateMode)
        return 0;
    if (kind == kKindPage)
        return GetBarsNeededForRange(temp, false);
    // Both pastes of a whole score use the same appended bars, so the larger need covers the
    // smaller and the two are not added up.
    if (kind == kKindAll)
        return std::max<qint64>(GetBarsNeededForRange(temp, false), GetBarsNeededForObjects(temp, false));
    if (kind == kKindRange)
        return GetBarsNeededForRange(temp, atCaret);
    if (kind == kKindObjects)
        return GetBarsNeededForObjects(temp, atCaret);
    return 0;
}

int CScClipboard::GetBarsNeededForRange(CScScore* temp, bool atCaret)
{
    CScBar* target = nullptr;
    if (m_pScore->GetPastedStateByRKey()) {
        // This also stores the target and the copied range's length on the score for PasteRange.
        target = GetFirstRepeatTargetForRange(atCaret);
        // The copied range ended at the last bar: the repeat needs that many bars more.
        if (!target)
            return std::max(0, m_pScore->GetLastBarsInSelectedRange());
    } else {
        target = GetTargetBar(atCaret || m_pScore->GetPastedStateByMiddelButton());
    }
    // Ossia bars get no bars appended after them.
    if (!target || IsInOssia(target))
        return 0;
    CScStaff* staff = target->GetStaff();
    if (!staff)
        return 0;
    // Bar numbers start at 0: four copied bars placed at bar 6 of an eight-bar staff need 4 + 6 -
    // 8 = 2 more. A negative result means there is room to spare.
    return std::max(0, temp->GetPartList()->GetBarCount() + target->GetColumnBarNo() - staff->GetBarCount());
}

// Finds where a repeated range goes and stores the bar and the range's length on the score. The
// first press takes the bar after the selected range; later presses take the bar after the current
// one, because PasteRange leaves the caret on the last bar it pasted. A null result with a
// positive count tells the caller that the range ended at the last bar.
CScBar* CScClipboard::GetFirstRepeatTargetForRange(bool atCaret)
{
    CScBar* target = nullptr;
    int count = 0;
    CScSelect* select = m_pScore->GetSelect();
    if (m_bOptionNotePaste) {
        // nothing: an Option-click paste is no repeat
    } else if (!m_pScore->GetPastedStateByFirstRKey()) {
        if (m_pScore->GetPastedStateByRKey()) {
            CScBar* current = GetTargetBar(atCaret);
            target = current ? current->GetNextBar() : nullptr;
            count = m_pScore->GetLastBarsInSelectedRange();
        }
    } else if (select->IsAnySelected() && !atCaret) {
        // With several staves selected the topmost one is the reference, since copied staves are
        // laid out downwards from the target.
        CScSelectRangeItem* top = nullptr;
        for (CScSelectRangeItem* range : select->GetRangeItems()) {
            if (range->GetStaff() && (!top || range->GetStaff()->GetStaffNo() < top->GetStaff()->GetStaffNo()))
                top = range;
        }
        if (top) {
            // Both ends are included: a range of bars 2 to 3 gives a count of 2 and a target of
            // bar 4.
            count = top->GetEndBarNo() - top->GetStartBarNo() + 1;
            CScStaff* staff = top->GetStaff();
            target = staff->GetBarAt(top->GetEndBarNo() + 1);
            // The -1 marks an ossia. If no bar follows the range, GetBarsNeededForRange turns it
            // into 0 new bars and PasteRange takes no target.
            if (IsInOssia(staff->GetBarAt(0)))
                count = -1;
        }
    }
    m_pScore->SetNextPastedBar(target);
    m_pScore->SetLastBarsInSelectedRange(count);
    return target;
}

// Works out the first repeat of copied objects from the selection, and stores bar and time on the
// score for PasteObjects. Without a usable object selection it is the current bar at time 0.
CScBar* CScClipboard::GetFirstRepeatTargetForObjects(bool atCaret, int* time)
{
    CScBar* target = GetTargetBar(atCaret);
    int barNo = target ? target->GetColumnBarNo() : -1;
    int at = 0;
    CScStaff* topStaff = nullptr;
    CScObject* latest = nullptr;
    CScSelect* select = m_pScore->GetSelect();
    const unsigned char voice = CurrentVoice(m_pScore);
    if (!m_bOptionNotePaste && select->IsAnySelected() && !atCaret && select->IsObjectSelectMode()) {
        for (CScSelectItem* item : select->GetItems()) {
            auto* objectItem = qobject_cast<CScSelectObjectItem*>(item);
            CScObject* object = objectItem ? objectItem->GetLiveObject() : nullptr;
            // A selected note head stands for the chord that holds it, because the chord is what
            // has the bar as its parent.
            if (object && object->IsKindOf(ScKind::kNoteHead))
                object = object->GetSuperObject();
            auto* bar = object ? qobject_cast<CScBar*>(object->GetSuperObject()) : nullptr;
            // The order of the tests matters: a null object fails the first one, so GetVoice is
            // not reached with it.
            if (!IsChordOrRest(object) || !bar || (voice != 0 && object->GetVoice() != voice))
                continue;
            const int number = bar->GetColumnBarNo();
            CScStaff* staff = bar->GetStaff();
            if (!latest) {
                latest = object;
                at = object->GetStoredTimePosition();
                target = bar;
                barNo = number;
                topStaff = staff;
                continue;
            }
            // The topmost staff is tracked apart from the latest note, which may sit in a lower
            // staff.
            if (staff && topStaff && staff->GetStaffNo() < topStaff->GetStaffNo())
                topStaff = staff;
            // Bars are compared first and times second, because stored times count from the start
            // of their own bar.
            if (number > barNo || (number == barNo && object->GetStoredTimePosition() > at)) {
                latest = object;
                at = object->GetStoredTimePosition();
                barNo = number;
                target = bar;
            }
        }
    }
    // The repeat starts where the latest copied note ends, in the topmost copied staff.
    if (auto* note = qobject_cast<CScBaseNote*>(latest))
        at += note->GetDuration(true);
    // The bar number stays that of the latest note even if the time reaches the bar's end: a note
    // at 1440 lasting 480 gives 1920 in the same bar. GetBarsNeededForObjects takes that into
    // account when it subtracts bar lengths.
    if (topStaff)
        target = topStaff->GetBarAt(barNo);
    m_pScore->SetNextPastedBar(target);
    // For objects this value is the start time in ticks, not a number of bars.
    m_pScore->SetLastBarsInSelectedRange(at);
    if (time)
        *time = at;
    return target;
}

// Picks target and time by the same rules as PasteObjects, then walks the bars from the target
// until the copied span is used up. A change to the choice in one method has to be made in the
// other, or the bars appended will not match the notes pasted.
qint64 CScClipboard::GetBarsNeededForObjects(CScScore* temp, bool atCaret)
{
    CScPartList* tempParts = temp->GetPartList();
    if (!tempParts->GetPartAt(0))
        return 0;
    CScBar* target = nullptr;
    int time = 0;
    // The first press must work out its place from the selection now, since PasteObjects clears
    // the selection later.
    if (m_pScore->GetPastedStateByRKey() && m_pScore->GetPastedStateByFirstRKey()) {
        target = GetFirstRepeatTargetForObjects(atCaret, &time);
    } else if (m_pScore->GetPastedStateByRKey() && m_pScore->GetNextPastedBar()) {
        // A later repeat goes where the previous one ended.
        target = m_pScore->GetNextPastedBar();
        time = m_pScore->GetLastBarsInSelectedRange();
    } else if (m_pScore->GetPastedStateByMiddelButton()) {
        target = GetTargetBar(true);
        time = GetPasteTime(true);
    } else {
        target = GetTargetBar(atCaret);
        time = GetPasteTime(atCaret);
    }
    if (!target || IsInOssia(target))
        return 0;
    // The time inside the target bar is added because the walk subtracts that bar's full length. A
    // span of 2880 from time 960 makes 3840, which two bars of 1920 hold exactly.
    qint64 remainder = CopiedSpan(temp) + time;
    CScBar* bar = target;
    CScBar* reached = target;
    while (bar) {
        reached = bar;
        remainder -= ColumnLength(bar);
        // An exact fill leaves 0 and needs no further bar.
        if (remainder < 1)
            return 0;
        bar = bar->GetNextBar();
    }
    // What is left runs past the last bar: as many bars of the last one's length as it needs.
    const qint64 length = ColumnLength(reached);
    // A last bar without length cannot tell how many bars are needed, and would divide by zero
    // below.
    if (length <= 0)
        return 0;
    // Rounds up: with bars of 1920, a rest of 1920 needs one bar and 1921 needs two.
    return (remainder + length - 1) / length;
}

// The start time within the target bar, tried in this order: after the note left of an
// Option-click, at the caret, at the earliest selected note. It reads m_nContentFlag, so the
// header of the payload at hand must be in the members first.
int CScClipboard::GetPasteTime(bool atCaret)
{
    CScBar* target = GetTargetBar(atCaret);
    if (!target)
        return 0;
    const unsigned char voice = CurrentVoice(m_pScore);
    if (m_bOptionNotePaste) {
        // The mouse point is in page coordinates and note positions count from the bar, so the
        // bar's own position is taken off.
        const int x = m_ptMouse.x() - target->GetPositionOnPages().x();
        return TimeAfter(FindNoteBeforePos(target, x, voice));
    }
    CScSelect* select = m_pScore->GetSelect();
    if (!select->IsAnySelected() || atCaret) {
        // Copied notes go after the note left of the caret; a copy without notes goes to the
        // caret's exact time.
        if (m_nContentFlag)
            return TimeAfter(FindNoteBeforePos(target, m_pScore->GetCaretTimeSlice(atCaret), voice));
        // The caret time belongs to the bar the caret was set in and means nothing in another bar.
        if (target != m_pScore->GetSettedCaretBar())
            return 0;
        return std::max<int>(0, m_pScore->GetCaretTime());
    }
    if (!select->IsObjectSelectMode())
        return 0;
    // The -1 stands for nothing found yet, as 0 is a real start time. It becomes 0 in the result.
    int earliest = -1;
    for (CScSelectItem* item : select->GetItems()) {
        auto* objectItem = qobject_cast<CScSelectObjectItem*>(item);
        CScObject* object = objectItem ? objectItem->GetLiveObject() : nullptr;
        if (object && object->IsKindOf(ScKind::kNoteHead))
            object = object->GetSuperObject();
        auto* note = qobject_cast<CScBaseNote*>(object);
        // Times in other bars are left out, since they count from a different start.
        if (!IsChordOrRest(object) || !note || note->IsGrace() || object->GetSuperObject() != target)
            continue;
        if (voice != 0 && object->GetVoice() != voice)
            continue;
        const int t = object->GetStoredTimePosition();
        if (earliest < 0 || t < earliest)
            earliest = t;
    }
    return std::max(0, earliest);
}

// ---- pastes
// ---------------------------------------------------------------------------------------------------

void CScClipboard::PasteRange(CScScore* temp, bool atCaret)
{
    CScBar* target = nullptr;
    const bool repeat = m_pScore->GetPastedStateByRKey();
    if (repeat) {
        target = m_pScore->GetNextPastedBar();
        // The stored target is null if the range ended at the last bar when the bars were counted.
        // By now the missing ones are appended, so the target is looked up again.
        if (!target) {
            CScBar* current = GetTargetBar(atCaret);
            if (m_pScore->GetPastedStateByFirstRKey()) {
                // The range ended at the last bar: the bars appended for the repeat follow it.
                const int count = m_pScore->GetLastBarsInSelectedRange();
                target = count == -1 ? nullptr : current;
                for (int i = 0; target && i < count; ++i)
                    target = target->GetNextBar();
            } else {
                target = current ? current->GetNextBar() : nullptr;
            }
        }
    } else {
        target = GetTargetBar(m_pScore->GetPastedStateByMiddelButton() || atCaret);
    }
    CScSelect* select = m_pScore->GetSelect();
    // A QPointer becomes null by itself when its staff is destroyed, so the restoring loop below
    // can skip a staff that did not survive the paste.
    struct KeptRange
    {
        QPointer<CScStaff> staff;
    };
    QVector<KeptRange> kept;
    int keptStart = -1;
    int keptEnd = -1;
    if (atCaret) {
        const QVector<CScSelectRangeItem*> ranges = select->GetRangeItems();
        for (CScSelectRangeItem* range : ranges)
            kept.append({range->GetStaff()});
        if (!ranges.isEmpty()) {
            // The first range's bar numbers serve for all the kept staves when the selection is
            // put back.
            keptStart = ranges.first()->GetStartBarNo();
            keptEnd = ranges.first()->GetEndBarNo();
        }
    }
    select->ClearSelection(false);
    if (target) {
        CScStaff* targetStaff = target->GetStaff();
        const int s = targetStaff ? targetStaff->GetStaffNo() : -1;
        const int barNo = target->GetColumnBarNo();
        // A copy of several voices replaces only the current voice.
        const bool voiceOnly = m_nVoiceByte == 0;
        CScPartList* tempParts = temp->GetPartList();
        // Copied staves go downwards from the target staff. Where the score has no staff at s + k,
        // that copied staff is left out and the others are still pasted.
        for (int k = 0; k < tempParts->GetStaffCount() && s >= 0; ++k) {
            CScStaff* destination = m_pScore->GetPartList()->GetStaffAt(s + k);
            if (!destination)
                continue;
            // Created anew for each staff, so that a record lists just the objects of its own
            // staff.
            CMPtrArray created;
            CScStaff* source = tempParts->GetStaffAt(k);
            destination->PasteBarsFrom(source, barNo, voiceOnly, &created, true, false);
            AddPasteRecord(1, source, destination, barNo, 0, false, voiceOnly, false, &created);
        }
    }
    if (atCaret) {
        for (const KeptRange& range : kept) {
            if (range.staff)
                select->AddRangeItem(range.staff, keptStart, keptEnd, -1);
        }
    }
    if (repeat && target) {
        // The next press lands after this copy: the caret goes to its last bar.
        CScBar* last = target;
        // Walks the pasted bars and ends with last on the final one: from bar 4 with a count of 2,
        // that is bar 5.
        for (int i = 0; i < m_pScore->GetLastBarsInSelectedRange() && target; ++i) {
            target->SetSelected(false);
            last = target;
            target = target->GetNextBar();
        }
        m_pScore->SetCaretBar(last);
        // Clearing the target makes the next press start from the caret bar, while the count stays
        // stored and is used again.
        m_pScore->SetNextPastedBar(nullptr);
    }
}

// Pastes the notes staff by staff, then the objects that belong to the page. The page part runs
// even without a target bar, so copied texts can land on a page where no bar is current.
void CScClipboard::PasteObjects(CScScore* temp, bool atCaret)
{
    CScBar* target = nullptr;
    int time = 0;
    const bool repeat = m_pScore->GetPastedStateByRKey();
    if (repeat) {
        target = m_pScore->GetNextPastedBar();
        time = m_pScore->GetLastBarsInSelectedRange();
    } else if (m_pScore->GetPastedStateByMiddelButton()) {
        target = GetTargetBar(true);
        time = GetPasteTime(true);
    } else {
        target = GetTargetBar(atCaret);
        time = GetPasteTime(atCaret);
    }
    CScPage* page = GetTargetPage(atCaret);
    CScSelect* select = m_pScore->GetSelect();
    QVector<QPointer<CScObject>> kept;
    if (atCaret) {
        for (CScSelectItem* item : select->GetItems()) {
            if (auto* objectItem = qobject_cast<CScSelectObjectItem*>(item))
                kept.append(objectItem->GetLiveObject());
        }
    }
    // Cleared after the target and time are known, because GetPasteTime reads the selection.
    select->ClearSelection(false);
    if (target) {
        // One map is shared by the PasteNotesAt calls of all staves in this paste.
        CPtrConvertor map;
        CScStaff* targetStaff = target->GetStaff();
        const int s = targetStaff ? targetStaff->GetStaffNo() : -1;
        const int barNo = target->GetColumnBarNo();
        const bool voiceOnly = m_nVoiceByte == 0;
        CScPartList* tempParts = temp->GetPartList();
        int greatestBar = -1;
        for (int k = tempParts->GetStaffCount() - 1; k >= 0 && s >= 0; --k) {
            CScStaff* destination = m_pScore->GetPartList()->GetStaffAt(s + k);
            if (!destination)
                continue;
            CMPtrArray created;
            CScStaff* source = tempParts->GetStaffAt(k);
            CScBar* last = destination->PasteNotesAt(source, &map, barNo, time, m_nContentFlag != 0, voiceOnly,
                                                     false, &created, true, false);
            // A bar number of 0 or more shows that at least one staff received something;
            // otherwise the place for the next repeat stays as it was.
            if (last)
                greatestBar = std::max(greatestBar, last->GetColumnBarNo());
            AddPasteRecord(0, source, destination, barNo, time, m_nContentFlag != 0, voiceOnly, false, &created);
        }
        if (repeat && targetStaff && greatestBar >= 0) {
            // The next copy starts where this one ends: its start moved on by the copied notes' span,
            // counted over the bars as the notes flowed into them.
            qint64 next = time + CopiedSpan(temp);
            CScBar* bar = target;
            // Carries whole bars over: 480 + 1920 = 2400 in bars of 1920 becomes the next bar at
            // 480, and exactly 1920 becomes the next bar at 0. At the last bar the excess stays in
            // the time, and the next press appends bars for it. A bar with no nominal duration
            // also ends the walk.
            while (bar->GetNominalDuration() > 0 && next >= bar->GetNominalDuration() && bar->GetNextBar()) {
                next -= bar->GetNominalDuration();
                bar = bar->GetNextBar();
            }
            m_pScore->SetNextPastedBar(bar);
            m_pScore->SetLastBarsInSelectedRange(static_cast<int>(std::min<qint64>(next, INT_MAX)));
        }
    }
    PastePageObjects(temp, page, false);
    if (atCaret) {
        for (const QPointer<CScObject>& object : kept) {
            // Both tests are needed: the pointer is null for a destroyed object, while one marked
            // as deleted can still exist in memory.
            if (object && !object->IsDeleted())
                select->AddSelectObject(object, false);
        }
    }
}

void CScClipboard::PastePage(CScScore* temp)
{
    PasteRange(temp, false);
    // The spanning symbols come again with the bars the range pasted; their aliases on the page are skipped.
    PastePageObjects(temp, GetTargetPage(false), true);
}

// Copies in two passes: first what hangs on the first bar of the page's auxiliary system, then the
// texts that are direct children of the page. Without a page on either side nothing happens.
void CScClipboard::PastePageObjects(CScScore* temp, CScPage* target, bool skipMultiBarAliases)
{
    CScPage* source = temp->GetPage(0);
    if (!target || !source)
        return;
    CScBar* sourceAnchor = source->GetAuxiSystemFirstBar();
    CScBar* targetAnchor = target->GetAuxiSystemFirstBar();
    if (sourceAnchor && targetAnchor) {
        for (CScObject* sub = sourceAnchor->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* text = qobject_cast<CScTextMsg*>(sub);
            if (text && IsPageTextKind(text->GetKind()))
                continue;
            if (skipMultiBarAliases && sub->IsKindOf(ScKind::kMultiBarMsgAlias))
                continue;
            // The result of AttachCopy is not used. Comparing the last child before and after
            // shows whether a copy was added; without this, an older spanner at the end would be
            // taken for the new one and given aliases again.
            CScObject* before = targetAnchor->GetLastSubObject();
            AttachCopy(sub, targetAnchor);
            // A line is drawn by its aliases, which the clipboard does not carry: without new ones the pasted
            // line would be there but never shown. Its first segment keeps the height the copied one had.
            auto* spanner = qobject_cast<CScMultiBarMsg*>(targetAnchor->GetLastSubObject());
            if (spanner && spanner != before) {
                spanner->CreateAliases(false);
                if (CScMultiBarMsgAlias* start = spanner->GetStartAlias())
                    start->SetPosY(spanner->GetFirstAliasBasePosY());
            }
        }
    }
    for (CScObject* sub = source->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (!text)
            continue;
        // The same comparison keeps the shift off a text that was already on the page. A text at
        // (100, 200) lands at (115, 185).
        CScObject* before = target->GetLastSubObject();
        AttachCopy(sub, target);
        CScObject* copy = target->GetLastSubObject();
        if (copy && copy != before)
            copy->SetOffsetPoint(sub->GetPosX() + kPageTextShift, sub->GetPosY() - kPageTextShift);
    }
    target->Invalidate();
}

// Pastes a duplicate: notes go into the bar where the caret was set, page symbols to the mouse
// point. The two halves are independent, so symbols are placed even when there is no caret bar.
void CScClipboard::PasteObjectsAtPoint(CScScore* temp)
{
    CScBar* target = m_pScore->GetSettedCaretBar();
    int time = 0;
    if (target) {
        const unsigned char voice = CurrentVoice(m_pScore);
        // As in GetPasteTime, notes follow the note left of the caret. Other content takes the
        // time under the mouse, with a negative result raised to 0, and stays at 0 if the bar has
        // no column.
        if (m_nContentFlag) {
            time = TimeAfter(FindNoteBeforePos(target, m_pScore->GetCaretTimeSlice(false), voice));
        } else if (CScGuideBar* column = target->GetSuperGuideBar()) {
            const int x = m_ptMouse.x() - target->GetPositionOnPages().x();
            time = static_cast<short>(std::max(0, column->FindTimeAtPosX(x, 0, nullptr)));
        }
        CPtrConvertor map;
        CScStaff* targetStaff = target->GetStaff();
        const int s = targetStaff ? targetStaff->GetStaffNo() : -1;
        CScPartList* tempParts = temp->GetPartList();
        for (int k = 0; k < tempParts->GetStaffCount() && s >= 0; ++k) {
            CScStaff* destination = m_pScore->GetPartList()->GetStaffAt(s + k);
            if (!destination)
                continue;
            CMPtrArray created;
            CScStaff* source = tempParts->GetStaffAt(k);
            // The voice-only argument is fixed to true here, whatever the payload's voice byte
            // says.
            destination->PasteNotesAt(source, &map, target->GetColumnBarNo(), time, m_nContentFlag != 0, true,
                                      false, &created, true, false);
            AddPasteRecord(0, source, destination, target->GetColumnBarNo(), time, m_nContentFlag != 0, true,
                           false, &created);
        }
    }
    CScPage* page = m_pScore->GetCurrentPage(false);
    if (!page)
        return;
    CScPage* sourcePage = temp->GetPage(0);
    CScBar* sourceAnchor = sourcePage ? sourcePage->GetAuxiSystemFirstBar() : nullptr;
    CScBar* targetAnchor = page->GetAuxiSystemFirstBar();
    if (sourceAnchor && targetAnchor && sourceAnchor->GetFirstSubObject()) {
        // The group keeps its shape; its top-left corner lands at the mouse point.
        CMPoint corner = sourceAnchor->GetFirstSubObject()->GetOffsetPoint();
        // Finds the smallest x and y separately, so the corner need not be the position of one of
        // the objects.
        for (CScObject* sub = sourceAnchor->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            corner.setX(std::min(corner.x(), sub->GetPosX()));
            corner.setY(std::min(corner.y(), sub->GetPosY()));
        }
        const CMPoint pagePos = page->GetAbsolutePos();
        // One shift moves the whole group. Objects at (10, 40) and (30, 20) have the corner (10,
        // 20); a mouse point 100, 100 into the page gives a shift of 90, 80 and places them at
        // (100, 120) and (120, 100).
        const int dx = m_ptMouse.x() - pagePos.x() - corner.x();
        const int dy = m_ptMouse.y() - pagePos.y() - corner.y();
        for (CScObject* sub = sourceAnchor->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // The meta-object makes the copy the same class as its source. An object whose class
            // cannot be created is left out and the rest go on.
            CScObject* copy = CreateScObject(sub->metaObject(), targetAnchor);
            if (!copy)
                continue;
            copy->CopyData(sub);
            // Set after CopyData, so that the shifted position is the one that remains.
            copy->SetOffsetPoint(sub->GetPosX() + dx, sub->GetPosY() + dy);
            targetAnchor->AddSubObject(copy);
        }
    }
    page->Invalidate();
}

// Notes one staff's paste for the action that is running; kind is 1 for ranges and 0 for objects.
// ReadAndPaste owns the list and frees the records when the action has ended.
void CScClipboard::AddPasteRecord(unsigned char kind, CScStaff* source, CScStaff* destination, int bar, int time,
                                  bool content, bool voiceOnly, bool flag3, CMPtrArray* created)
{
    if (!m_pPasteRecords)
        return;
    auto* record = new CScPasteInfo;
    record->nKind = kind;
    record->pSource = source;
    record->pDestination = destination;
    record->nBar = bar;
    record->nTime = time;
    record->bContent = content;
    record->bVoiceOnly = voiceOnly;
    record->bFlag3 = flag3;
    record->bFlag4 = false;
    // The pointers are copied out because the array is a local of the caller and is gone after its
    // loop pass. A null array leaves the list empty.
    for (int i = 0; created && i < created->GetSize(); ++i)
        record->createdObjects.append(static_cast<CScObject*>(created->GetAt(i)));
    m_pPasteRecords->append(record);
}
