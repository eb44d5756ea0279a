// Step-time note input: chords and rests put at the caret, and chords and rests turned into each other.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/connectors/CScTie.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/RelatedScores.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/parts/CScPartList.h"
#include "score/root/ActionData.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/NoteInsertion.h"
#include "settings/strings/EditActionNames.h"

#include "score/connectors/CScTuplet.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kChangeDurationCode = MakeActionCode("CLDu");
// Where the dots of a new chord start, in model units right of its heads.
constexpr short kNewChordDotX = 44;

// What a converted note takes over from the one it replaces: flags (recorded), colour, place in time and on
// the staff, voice; the selection stays with neither.
void CopyNotePlace(CScBaseNote* from, CScBaseNote* to, bool restStaffPlace)
{
    to->SetFlags(static_cast<int>(from->GetFlag()), true);
    to->SetSelected(false);
    to->SetColor(from->GetColor(), true);
    to->SetTimePosition(from->GetStoredTimePosition());
    to->SetTimeSliceOffsetX(from->GetTimeSliceOffsetX());
    if (restStaffPlace) {
        to->SetStaffStep(0);
        to->SetStaffStepOffsetY(0);
    } else {
        to->SetStaffStep(from->GetStaffStep());
        to->SetStaffStepOffsetY(from->GetStaffStepOffsetY());
    }
    to->SetLinePosYStep(from->GetLinePosYStep());
    to->SetLinePosYOffset(from->GetLinePosYOffset());
    to->SetVoice(from->GetVoice());
}

// The tuplets of the old note become the new note's, with their ends moved over.
void MoveTuplets(CScBaseNote* from, CScBaseNote* to)
{
    while (from->GetTupletCount() > 0) {
        CScTuplet* tuplet = from->GetTuplet(0);
        if (!tuplet)
            break;
        to->AddTuplet(tuplet);
        if (tuplet->GetFirstNote() == from)
            tuplet->SetFirstNote(to);
        if (tuplet->GetLastNote() == from)
            tuplet->SetLastNote(to);
        from->RemoveTuplet(tuplet);
    }
}

// The old note goes (with invalidation) and the new one stands where it stood.
void ReplaceNote(CScBar* bar, CScBaseNote* old, CScBaseNote* replacement)
{
    CScObject* before = old->GetPrevObject();
    old->Delete(true);
    if (before && before->GetSuperObject() == bar)
        bar->InsertSubObjectAfter(before, replacement);
    else
        bar->InsertSubObjectAt(0, replacement);
}

void FinishConvertedNote(CScBaseNote* note)
{
    for (int t = 0; t < note->GetTupletCount(); ++t) {
        if (CScTuplet* tuplet = note->GetTuplet(static_cast<short>(t)))
            tuplet->UpdateLayout();
    }
    if (note->GetBeam())
        note->SetBeamMode(1, false, false);
    if (auto* chord = qobject_cast<CScStem*>(note)) {
        if (chord->GetDotCount() > 0)
            chord->ArrangeDots();
        chord->UpdateStemLayout();
    }
    note->ResetCachedRect();
    note->Invalidate();
}

// The subject of a selection item: a note head stands for its chord.
CScBaseNote* SubjectNote(CScSelectItem* item)
{
    auto* objectItem = qobject_cast<CScSelectObjectItem*>(item);
    CScObject* object = objectItem ? objectItem->GetSelectObject() : item->GetFirstSelectedSubject();
    if (auto* head = qobject_cast<CScNoteHead*>(object))
        return head->GetSuperStem();
    return qobject_cast<CScBaseNote*>(object);
}

void ChangeDuration(CScBaseNote* note, int code, unsigned char voice)
{
    // The record of the duration change: byte 1, the code, then two zero words.
    unsigned char record[10] = {1, static_cast<unsigned char>(code), 0, 0, 0, 0, 0, 0, 0, 0};
    note->SetAttribute(kChangeDurationCode, voice, record);
}

} // namespace

CScBaseNote* CScScore::ConvertRestToChord(CScBaseNote* rest, int code)
{
    CScBar* bar = rest ? rest->GetSuperBar() : nullptr;
    if (!bar || !qobject_cast<CScRest*>(rest))
        return nullptr;
    rest->SetBeamMode(1, false, false);
    auto* chord = qobject_cast<CScStem*>(CreateScObject(&CScStem::staticMetaObject, bar));
    if (!chord)
        return nullptr;
    auto* head = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
    if (head)
        chord->InsertNoteHead(head);
    CopyNotePlace(rest, chord, false);
    if (code < 0) {
        chord->SetNoteDuration(rest->GetNoteType(), rest->GetDotCount());
    } else {
        chord->SetDotPosX(kNewChordDotX);
        chord->SetStemDirection(1, false);
        chord->SetNoteDuration(static_cast<unsigned char>(code), 0);
        chord->SetPosX(rest->GetPosX());
        chord->SetPosY(0);
    }
    MoveTuplets(rest, chord);
    ReplaceNote(bar, rest, chord);
    FinishConvertedNote(chord);
    Invalidate();
    return chord;
}

CScBaseNote* CScScore::ConvertChordToRest(CScBaseNote* chord, int code)
{
    CScBar* bar = chord ? chord->GetSuperBar() : nullptr;
    if (!bar || !qobject_cast<CScStem*>(chord))
        return nullptr;
    chord->SetBeamMode(1, false, false);
    auto* rest = qobject_cast<CScRest*>(CreateScObject(&CScRest::staticMetaObject, bar));
    if (!rest)
        return nullptr;
    CopyNotePlace(chord, rest, true);
    if (code < 0) {
        rest->SetNoteDuration(chord->GetNoteType(), chord->GetDotCount());
    } else {
        rest->SetNoteDuration(static_cast<unsigned char>(code), 0);
        rest->SetPosX(chord->GetPosX());
        rest->SetPosY(0);
    }
    MoveTuplets(chord, rest);
    ReplaceNote(bar, chord, rest);
    FinishConvertedNote(rest);
    bar->Invalidate();
    Invalidate();
    return rest;
}

void CScScore::SetSelectionToRests(int code)
{
    const unsigned char voice = GetHeadVoice()->GetCurrentVoice();
    for (CScSelectItem* item : GetSelect()->GetItems()) {
        CScBaseNote* note = SubjectNote(item);
        if (!note)
            continue;
        if (qobject_cast<CScStem*>(note))
            ConvertChordToRest(note, code);
        else if (note->GetNoteType() != code)
            ChangeDuration(note, code, voice);
    }
}

void CScScore::SetSelectionToChords(int code)
{
    const unsigned char voice = GetHeadVoice()->GetCurrentVoice();
    for (CScSelectItem* item : GetSelect()->GetItems()) {
        CScBaseNote* note = SubjectNote(item);
        if (!note)
            continue;
        if (qobject_cast<CScRest*>(note))
            ConvertRestToChord(note, code);
        else if (note->GetNoteType() != code)
            ChangeDuration(note, code, voice);
    }
}

// ---- input at the caret

namespace {

constexpr int kActionReplace = MakeActionCode("ReIN");
constexpr int kActionInsertChord = MakeActionCode("StIN");
constexpr int kActionInsertRest = MakeActionCode("StIR");
constexpr int kActionAppendBar = MakeActionCode("AOBE");
constexpr int kActionMeasureRepeat = MakeActionCode("MgCr");

bool IsControlHeld()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

// The input cursor is borrowed for one step: whatever path the step takes, it goes back to its parent, place,
// voice and time when the step ends.
class BorrowedCursor
{
public:
    explicit BorrowedCursor(CScBaseNote* cursor)
        : m_pCursor(cursor), m_pParent(cursor->GetSuperObject()), m_nX(cursor->GetBasePosX()),
          m_nY(cursor->GetBasePosY()), m_nTime(cursor->GetStoredTimePosition()),
          m_nOffset(cursor->GetTimeSliceOffsetX()), m_nVoice(cursor->GetVoice())
    {
    }
    ~BorrowedCursor()
    {
        if (!m_pCursor)
            return;
        m_pCursor->SetVoice(m_nVoice);
        m_pCursor->SetTimePosition(m_nTime);
        m_pCursor->SetTimeSliceOffsetX(m_nOffset);
        m_pCursor->SetSuperObject(m_pParent.data());
        m_pCursor->SetBasePosX(m_nX);
        m_pCursor->SetBasePosY(m_nY);
    }
    BorrowedCursor(const BorrowedCursor&) = delete;
    BorrowedCursor& operator=(const BorrowedCursor&) = delete;

private:
    QPointer<CScBaseNote> m_pCursor;
    QPointer<CScObject> m_pParent;
    int m_nX;
    int m_nY;
    int m_nTime;
    short m_nOffset;
    unsigned char m_nVoice;
};

// Where a new note goes: at the caret, except that a caret inside the note before it (the caret stands just
// behind that note's start) puts the new note where that note ends, never over it.
int InsertionX(CScBar* bar, int caretX, CScObject* previous)
{
    auto* note = qobject_cast<CScBaseNote*>(previous);
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!note || !column)
        return caretX;
    const int end = note->GetTimePosition() + note->GetDuration(true);
    const int caretTime = column->GetTimeFromPosX(caretX, 0, nullptr);
    if (caretTime >= end)
        return caretX;
    return column->GetPosXAtTime(end, 2);
}

unsigned char InputVoice(CScScore* score)
{
    const unsigned char voice = score->GetHeadVoice()->GetCurrentVoice();
    return voice == 0 ? 1 : voice;
}

bool IsNoteCursor(CScObject* object)
{
    return qobject_cast<CScStem*>(object) || qobject_cast<CScRest*>(object);
}

// A note entered into a bar that a multi-bar rest covers ends the rest, so that its columns show again and the
// note is seen. A part score keeps the runs on either side as rests of their own, as its linked entry does.
void BreakLongRestUnder(CScScore* score, CScBar* bar)
{
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!score || !column || !column->IsLongRestBar())
        return;
    if (score->IsPartScore()) {
        score->RemakeLongRest(column, true, false);
        return;
    }
    CScLongRest* rest = nullptr;
    for (CScGuideBar* each = column; each && each->IsLongRestBar() && !rest; each = each->GetPrevBar())
        rest = each->GetLongRest();
    if (CScPartList* partList = rest ? score->GetPartList() : nullptr)
        partList->BreakLongRestOf(rest);
}

} // namespace

void CScScore::InsertNoteAtCaret(int mode, char* keys, int count, int spelling, bool play)
{
    if (IsScanAppMode())
        return;
    AppendBarAtCaretEnd();
    CScBar* bar = GetSettedCaretBar();
    if (!bar || count <= 0 || !keys)
        return;
    if (!IsEditStatus()) {
        CMString name = LoadTableString(4, 7);
        const bool opened = CScActionProcess::StartProcess(kActionReplace, this, &name, true);
        ReplaceSelectionByNote(mode, keys, count, spelling);
        if (opened)
            CScActionProcess::EndProcess(false, nullptr, nullptr, false);
        return;
    }
    auto* cursor = qobject_cast<CScStem*>(GetEditStatusObject());
    if (!cursor)
        return;
    BorrowedCursor borrowed(cursor);
    const unsigned char voice = InputVoice(this);
    cursor->SetFlag(CScBaseNote::kFlag10, cursor->GetFlag(CScBaseNote::kFlag11) && IsControlHeld(), false);
    const int caretX = PrepareCaretX();
    cursor->SetSuperObject(bar);
    cursor->SetBasePosX(caretX);
    cursor->SetBasePosY(0);

    CMString name = StepEntryActionName(cursor->GetNoteType(), false);
    const int since = GetActionManager() ? GetActionManager()->GetPosition() : 0;
    const bool opened = CScActionProcess::StartProcess(kActionInsertChord, this, &name, true);
    CScObject* previous = nullptr;
    CScObject* next = nullptr;
    const bool found = bar->FindNeighbourNotes(cursor, caretX, &previous, &next);
    if (previous) {
        cursor->SetTimePosition(previous->GetTimePosition());
        cursor->SetTimeSliceOffsetX(static_cast<short>(previous->GetTimeSliceOffsetX() + 1));
    } else if (next) {
        cursor->SetTimePosition(next->GetTimePosition() - 1);
    }
    cursor->SetVoice(voice);
    CScBaseNote* chord = bar->InsertChord(cursor, InsertionX(bar, caretX, previous), keys, count, spelling,
                                          static_cast<unsigned char>(mode));
    CScNoteInsertionRecord record;
    if (chord) {
        record.nContinuation = static_cast<unsigned char>(bar->ContinueInputTieSlur(cursor, chord));
        SetEditTarget(static_cast<CScStem*>(chord)->GetFirstNoteHead(), true);
        record.pPrevNote = previous;
        record.pNextNote = next;
        record.pTemplate = cursor;
        record.nAutoSpacing = GetNoteSpaceInfo()->IsAutoSpacing() ? 1 : 0;
        record.nNeighboursFound = found ? 1 : 0;
        record.pKeys = keys;
        record.nKeyCount = static_cast<short>(count);
        record.nSpelling = static_cast<short>(spelling);
        record.nSpellingMode = static_cast<unsigned char>(mode);
        record.pNewNote = chord;
    }
    if (chord)
        BreakLongRestUnder(this, bar);
    if (opened)
        CScActionProcess::EndProcess(chord != nullptr, bar, chord ? &record : nullptr, true);
    if (chord) {
        bar->SetCaretNote(chord);
        if (opened && GetActionManager())
            GetActionManager()->RetakeViewAfter(since);
        // The new note respaced its column: it and its neighbours stand elsewhere now than where the chord
        // was marked for repainting when it was made, at the caret. Where the caret stays in the bar its own
        // mark covers them, but a note that fills the bar sends the caret on and would not be shown.
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            column->Invalidate();
        if (play)
            static_cast<CScStem*>(chord)->PlayNotesWhenEditing();
    }
    if (CScNoteHead* head = cursor->GetFirstNoteHead())
        head->SetViewVarietyKind(0);
}

void CScScore::ReplaceSelectionByNote(int mode, char* keys, int count, int spelling)
{
    CScSelect* select = GetSelect();
    if (!select->IsAnySelected())
        return;
    const unsigned char voice = GetHeadVoice()->GetCurrentVoice();
    CScObject* first = select->GetFirstSelectedObject(ScKind::kStem, voice);
    if (!first)
        first = select->GetFirstSelectedObject(ScKind::kRest, voice);
    if (!first)
        return;
    CMPtrArray targets;
    CollectSameObjects(first, &targets);
    targets.Add(first);
    select->ClearSelection(false);
    SyncVoiceToRelatedScores(this);
    CScBaseNote* last = nullptr;
    for (int i = 0; i < targets.GetSize(); ++i) {
        auto* note = qobject_cast<CScBaseNote*>(static_cast<CScObject*>(targets.GetAt(i)));
        CScScore* score = note ? note->GetScore() : nullptr;
        if (!score)
            continue;
        CScBaseNote* result = note;
        if (auto* chord = qobject_cast<CScStem*>(note)) {
            QVector<CScNoteHead*> others;
            for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                if (head != chord->GetFirstNoteHead())
                    others.append(head);
            }
            for (CScNoteHead* head : others)
                head->Delete(true);
            if (CScNoteHead* kept = chord->GetFirstNoteHead()) {
                while (kept->GetTieCount() > 0) {
                    CScTie* tie = kept->GetTie(0);
                    kept->RemoveTie(tie);
                    if (!tie)
                        break;
                    tie->Delete(true);
                }
            }
        } else {
            result = score->ConvertRestToChord(note, -1);
        }
        if (CScBar* bar = result ? result->GetSuperBar() : nullptr) {
            bar->SetChordPitches(result, keys, count, static_cast<short>(spelling),
                                 static_cast<unsigned char>(mode), false);
            last = result;
        }
    }
    if (!last)
        return;
    CScScore* own = last->GetScore();
    own->GetSelect()->SelectObject(last, 0, false);
    CMPtrArray related;
    CollectRelatedScores(own, &related);
    for (int i = 0; i < related.GetSize(); ++i)
        static_cast<CScScore*>(related.GetAt(i))
            ->GetSelect()
            ->CompleteAction(CScSelect::SelectActionCode(), own);
}

namespace {

// The steps a rest takes at the caret; the cursor decides the rest's looks, the duration is given.
bool InsertRestAtCaretWith(CScScore* score, CScBaseNote* cursor, int caretX, unsigned char code,
                           unsigned char dots, bool fromCursor, const CMString& actionName)
{
    CScBar* bar = score->GetSettedCaretBar();
    if (!bar)
        return false;
    auto* rest = new CScRest(bar);
    std::unique_ptr<CScRest> owner(rest);
    rest->SetNoUndoable(true);
    rest->SetBasePosX(caretX);
    rest->SetColor(cursor->GetColor(), false);
    rest->SetVoice(cursor->GetVoice());
    rest->SetNoteDuration(code, dots);
    // A beam command chosen for the next note waits in the cursor's joined left beams.
    rest->SetLeftBeam(cursor->GetLeftBeamJoined(), 0);
    if (fromCursor) {
        rest->SetFlag(CScBaseNote::kFlag11, cursor->GetFlag(CScBaseNote::kFlag11), false);
        if (auto* restCursor = qobject_cast<CScRest*>(cursor))
            rest->SetRestType(restCursor->GetRestType());
    }
    CScStaff* staff = bar->GetStaff();
    rest->SetBasePosY(-2 * (staff ? staff->GetStaffHeightPt(bar->GetBarNo()) : 0));
    rest->SetFlag(CScBaseNote::kFlag10, rest->GetFlag(CScBaseNote::kFlag11) && IsControlHeld(), false);

    CScObject* previous = nullptr;
    CScObject* next = nullptr;
    const bool found = bar->FindNeighbourNotes(rest, caretX, &previous, &next);
    CMString name = actionName;
    const int since = score->GetActionManager() ? score->GetActionManager()->GetPosition() : 0;
    const bool opened = CScActionProcess::StartProcess(kActionInsertRest, score, &name, true);
    // The x is a slice's own (the caret's, or the end of the note before it): taken as it stands, for a snap
    // would give an earlier slice close by the time of its own.
    auto* made = qobject_cast<CScRest*>(bar->InsertNote(rest, InsertionX(bar, caretX, previous), 0, 0, 0));
    const unsigned char voice = rest->GetVoice();
    rest->SetVoice(InputVoice(score));
    CScNoteInsertionRecord record;
    if (made) {
        record.pPrevNote = previous;
        record.pNextNote = next;
        record.pTemplate = rest;
        record.nAutoSpacing = score->GetNoteSpaceInfo()->IsAutoSpacing() ? 1 : 0;
        record.nNeighboursFound = found ? 1 : 0;
        record.pNewNote = made;
        score->SetEditTarget(made, true);
    }
    if (opened)
        CScActionProcess::EndProcess(made != nullptr, bar, made ? &record : nullptr, true);
    rest->SetVoice(voice);
    if (made) {
        bar->SetCaretNote(made);
        if (opened && score->GetActionManager())
            score->GetActionManager()->RetakeViewAfter(since);
        // As for a typed note: the rest respaced its column, so it and its neighbours stand elsewhere than
        // where they were marked for repainting.
        if (CScGuideBar* column = bar->GetSuperGuideBar())
            column->Invalidate();
    }
    return made != nullptr;
}

} // namespace

void CScScore::InsertRestAtCaret()
{
    AppendBarAtCaretEnd();
    CScObject* cursorObject = GetEditStatusObject();
    if (!GetSettedCaretBar() || !IsEditStatus() || !IsNoteCursor(cursorObject))
        return;
    auto* cursor = static_cast<CScBaseNote*>(cursorObject);
    InsertRestAtCaretWith(this, cursor, PrepareCaretX(), cursor->GetNoteType(), cursor->GetDotCount(), true,
                          StepEntryActionName(cursor->GetNoteType(), true));
}

bool CScScore::InsertRestAfterEditTarget()
{
    CScBar* caretBar = GetSettedCaretBar();
    if (!caretBar)
        return false;
    CScObject* targetObject = GetEditTarget();
    if (auto* head = qobject_cast<CScNoteHead*>(targetObject))
        targetObject = head->GetSuperStem();
    auto* target = qobject_cast<CScBaseNote*>(targetObject);
    if (!target)
        return false;
    QByteArray values;
    if (target->GetFillUpDurations(&values) <= 0)
        return false;
    CScBar* bar = target->GetSuperBar();
    if (!bar)
        return false;
    const int caretX = GetCaretTimeSlice(false);
    if (bar != caretBar || bar->FindNoteBeforePos(caretX, target->GetVoice(), nullptr, false) != target) {
        SetCaretBar(bar);
        SetCaretPos(target->GetPosX() + 1);
    }
    CScObject* cursorObject = GetEditStatusObject();
    if (!IsNoteCursor(cursorObject))
        return false;
    const auto value = static_cast<unsigned char>(values[0]);
    InsertRestAtCaretWith(this, static_cast<CScBaseNote*>(cursorObject), PrepareCaretX(), value >> 4,
                          value & 0x0F, false, ValueRestActionName(value >> 4));
    return true;
}

void CScScore::AppendBarAtCaretEnd()
{
    CScBar* bar = GetSettedCaretBar();
    if (!bar || qobject_cast<CScOssiaSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem)))
        return;
    auto* partList = qobject_cast<CScPartList*>(bar->GetSuperObjectOfKind(ScKind::kPartList));
    CScStaff* staff = bar->GetStaff();
    CScGuideBar* column = bar->GetSuperGuideBar();
    if (!partList || !staff || !column)
        return;
    if (partList->GetBarCount() != bar->GetBarNo() + 1)
        return;
    if (!IsEditStatus() || !IsNoteCursor(GetEditStatusObject()))
        return;
    const unsigned char voice = InputVoice(this);
    CScObject* after = nullptr;
    auto* last =
        qobject_cast<CScBaseNote*>(bar->FindNoteBeforePos(GetCaretTimeSlice(false), voice, &after, false));
    if (!last || after)
        return;
    if (column->GetBarDuration() != last->GetTimePosition() + last->GetDuration(true))
        return;
    CMString name = LoadTableString(4, 217);
    const bool opened = CScActionProcess::StartProcess(kActionAppendBar, this, &name, true);
    AppendBars(1);
    qint32 count = 1;
    if (opened)
        CScActionProcess::EndProcess(true, this, &count, true);
    const int bars = staff->GetBarCount();
    SetCaretBar(staff->GetBarAt(bars - 1));
    MoveCaretToBar(bars - 1, 1, false);
}

int CScScore::GetInputPitch(int pitchClass)
{
    const unsigned char currentVoice = GetHeadVoice()->GetCurrentVoice();
    CScBar* bar = nullptr;
    int x = 0;
    int voice = currentVoice;
    if (IsEditStatus()) {
        bar = GetSettedCaretBar();
        x = GetCaretTimeSlice(false);
        voice = currentVoice == 0 ? 1 : currentVoice;
    } else {
        CScObject* note = GetSelect()->GetFirstSelectedObject(ScKind::kStem, currentVoice);
        if (!note)
            note = GetSelect()->GetFirstSelectedObject(ScKind::kRest, currentVoice);
        if (!note)
            return -1;
        bar = qobject_cast<CScBar*>(note->GetSuperObject());
        voice = note->GetVoice();
        x = GetCaretTimeSlice(false) - 1;
    }
    if (!bar)
        return -1;
    auto* previous = qobject_cast<CScStem*>(bar->FindPrevChordBeforePos(x, voice));
    CScNoteHead* head = previous ? previous->GetLastNoteHead() : nullptr;
    if (!head)
        return pitchClass + 60;
    const int written = head->GetWrittenMIDIKey();
    const int octave = written / 12;
    const int writtenClass = written % 12;
    int result = static_cast<unsigned char>(octave * 12 + pitchClass);
    if (result > 127)
        result -= 12;
    // The octave nearest the previous chord: a class below the previous one may sound an octave lower, one
    // above it an octave higher, when that is strictly nearer.
    if (writtenClass < pitchClass) {
        const int lower = result - 12;
        if (lower > 0 && std::abs(lower - written) < std::abs(result - written))
            result = lower;
    } else if (writtenClass > pitchClass) {
        const int upper = result + 12;
        if (upper <= 127 && std::abs(upper - written) < std::abs(result - written))
            result = upper;
    }
    return result;
}

void CScScore::InsertMeasureRepeat(int kind)
{
    CScBar* bar = GetSettedCaretBar();
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!bar || !column || !qobject_cast<CScStem*>(GetEditStatusObject()))
        return;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* sign = qobject_cast<CScMeasReprizeMsg*>(sub);
        if (sign && sign->GetKind() == kind)
            return;
    }
    CMString name = LoadTableString(4, 187);
    const bool opened = CScActionProcess::StartProcess(kActionMeasureRepeat, this, &name, true);
    SetEditTarget(nullptr, true);
    auto* sign = qobject_cast<CScMeasReprizeMsg*>(CreateScObject(&CScMeasReprizeMsg::staticMetaObject, bar));
    CScContainerActionData record;
    if (sign) {
        // An empty regular bar lasts its nominal length.
        const int duration = std::max(column->GetMaxVisibleBarDuration(), column->GetBarDuration());
        // A two-bar sign stands over the bar line at the bar's end; a one-bar sign in the bar's middle.
        sign->SetTimePosition(kind != 0 ? duration - 1 : duration / 2);
        CScStaff* staff = bar->GetStaff();
        sign->SetBasePosY(-(staff ? staff->GetStaffHeightPt(bar->GetBarNo()) : 0));
        sign->SetTimeSliceOffsetX(0);
        sign->SetKind(static_cast<unsigned char>(kind));
        bar->AddSubObject(sign);
        record.pContainer = bar;
        record.pTemplate = sign;
    }
    if (opened)
        CScActionProcess::EndProcess(sign != nullptr, this, sign ? &record : nullptr, true);
    if (!sign)
        return;
    sign->Invalidate();
    MoveCaretToBar(bar->GetBarNo() + (kind == 0 ? 1 : 2), 1, false);
}

int CScScore::PrepareCaretX()
{
    // A time without a slice has only an interpolated x, which maps back to a time a few ticks off: the
    // caret's time gets its slice, so that a note entered at the caret's x lands on the caret's time.
    CScBar* bar = GetSettedCaretBar();
    if (CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr)
        column->GetPosXAtTime(m_nCaretTime, 2);
    return GetCaretTimeSlice(false);
}
