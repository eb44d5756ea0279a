// Building chords and the chord's own state changes: heads added by interval or by scale degree, copies of
// heads, slurs and ties to the neighbours, selection, brackets, grace and note-value changes, the set-up of a
// chord a bar insertion made, and the completion of edits repeated in the linked part scores.

#include "score/notes/CScStem.h"

#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/NoteInsertion.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

template <class T> T ReadAt(const void* data, int offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(data) + offset, sizeof(T));
    return qFromLittleEndian(value);
}

unsigned char ByteAt(const void* data, int offset)
{
    return static_cast<const unsigned char*>(data)[offset];
}

// A new head of the chord copied from the source head, shown in the same other bar when the source is, and
// put into head order.
CScNoteHead* NewHeadFrom(CScNoteHead* source, CScStem* chord)
{
    auto* head = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, chord));
    if (!head)
        return nullptr;
    head->CopyFrom(source);
    chord->InsertNoteHead(head);
    if (CScBar* viewBar = source->GetViewBarInStaffStep()) {
        head->SetViewBarInStaffStep(viewBar);
        head->AddViewBarAlias();
    }
    return head;
}

// The nearest written step of the scale degree above the written step top.
int StepOfDegreeAbove(int top, int degree)
{
    const int octave = top / 7;
    return top % 7 >= degree ? degree + 7 * (octave + 1) : degree + 7 * octave;
}

} // namespace

// ---- building chords
// ------------------------------------------------------------------------------------------

CScNoteHead* CScStem::AddChordToneByInterval(void* data)
{
    if (!data)
        return nullptr;
    const bool up = (ByteAt(data, 0) & 1) != 0;
    CScNoteHead* source = up ? GetFirstNoteHead() : GetLastNoteHead();
    if (!source)
        return nullptr;
    Invalidate();
    CScNoteHead* head = NewHeadFrom(source, this);
    if (!head)
        return nullptr;
    head->TransposeByInterval(up, static_cast<short>(ReadAt<qint32>(data, 4)),
                              static_cast<short>(ReadAt<qint32>(data, 8)),
                              static_cast<short>(ReadAt<qint32>(data, 12)));
    ArrangeNoteHeads(true);
    Invalidate();
    return head;
}

CScNoteHead* CScStem::AddChordToneByDegree(unsigned char degree, unsigned char accidental)
{
    CScNoteHead* top = GetFirstNoteHead();
    if (!GetSuperBar() || !top || degree > 6)
        return nullptr;
    const int step = StepOfDegreeAbove(top->GetWrittenDiat(), degree);
    Invalidate();
    CScNoteHead* head = NewHeadFrom(top, this);
    if (!head)
        return nullptr;
    head->SetViewVarietyKind(accidental);
    head->SetDiatWithTranspose(static_cast<short>(step));
    head->UpdatePitch(true);
    head->UpdatePosY(true, true, false);
    head->SetViewVarietyKind(-1);
    ArrangeNoteHeads(true);
    Invalidate();
    return head;
}

CScSlur* CScStem::AddSlurTo(CScStem* other)
{
    CScPart* part = GetPart();
    if (!other || other == this || !part || other->GetVoice() != GetVoice())
        return nullptr;
    CScBar* bar = GetSuperBar();
    CScBar* otherBar = other->GetSuperBar();
    if (!bar || !otherBar || bar->GetStaff() != otherBar->GetStaff())
        return nullptr;
    auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
    if (!slur)
        return nullptr;
    if (!slur->Connect(this, other)) {
        slur->Delete(false);
        return nullptr;
    }
    slur->Invalidate();
    return slur;
}

CScNoteHead* CScStem::AddNoteHeadCopy(CScNoteHead* source, unsigned char direction)
{
    if (!source)
        return nullptr;
    CScNoteHead* head = NewHeadFrom(source, this);
    if (!head)
        return nullptr;
    head->UpdatePitch(true);
    if (direction != 0)
        SetStemDirection(direction, false);
    else
        UpdateAutoStem();
    ArrangeNoteHeads(true);
    return head;
}

void CScStem::TieToNextChord(bool toggle)
{
    if (!GetScore())
        return;
    auto* next = qobject_cast<CScStem*>(GetNextNote(true, true, true));
    CScPart* part = GetPart();
    if (!next || !part)
        return;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        for (CScNoteHead* target = next->GetFirstNoteHead(); target; target = target->GetNextNoteHead()) {
            if (target->GetMIDIKey() != head->GetMIDIKey())
                continue;
            CScTie* existing = nullptr;
            for (int i = 0; i < head->GetTieCount() && !existing; ++i) {
                CScTie* tie = head->GetTie(static_cast<short>(i));
                if (tie && tie->GetStartNoteHead() == head && tie->GetEndNoteHead() == target)
                    existing = tie;
            }
            if (!existing) {
                auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(ScKind::kTie));
                if (!tie)
                    continue;
                if (!tie->Connect(head, target, true)) {
                    tie->Delete(false);
                    continue;
                }
                tie->Invalidate();
                break;
            }
            if (toggle) {
                existing->Invalidate();
                existing->Delete(true);
            }
        }
    }
}

// ---- chord state
// ----------------------------------------------------------------------------------------------

void CScStem::SetSelected(bool on)
{
    CScBaseNote::SetSelected(on);
    CScSelect* selection = GetSelect();
    if (selection && (selection->IsObjectSelectMode() || selection->IsRectSelectMode()))
        return;
    if (CScTremolo* tremolo = GetTremolo())
        tremolo->SetSelected(on);
    for (int i = 0; i < GetSlurCount(); ++i) {
        if (CScSlur* slur = GetSlur(static_cast<short>(i)))
            slur->SetSelected(on);
    }
}

unsigned char CScStem::GetBracketKind()
{
    const unsigned char own = CScBaseNote::GetBracketKind();
    if (own == 0 && GetNoteHeadCount() == 1)
        return GetFirstNoteHead()->GetBracketKind();
    return own;
}

void CScStem::SetBracketKind(unsigned char kind)
{
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        head->SetBracketKind(0);
    CScBaseNote::SetBracketKind(kind);
}

void CScStem::SetGrace(bool on)
{
    if (IsGrace() == on)
        return;
    CScBaseNote::SetGrace(on);
    CScScore* score = GetScore();
    const short size = on && score ? score->GetGraceDefInfo()->GetGraceNoteZoom() : 100;
    for (CScNoteHead* head = GetFirstNoteHead(); head; head = head->GetNextNoteHead())
        head->SetSizePercent(size > 0 ? size : 100);
    SetStemDirection(GetAutoStemType(), false);
}

void CScStem::SetNoteType(unsigned char type, unsigned char dots)
{
    if (type != GetNoteType() || dots != GetDotCount())
        SetHeadsRealDurRatio(100);
    CScBaseNote::SetNoteType(type, dots);
}

void CScStem::InitFromInsertedNote(CScBaseNote* source, bool flag)
{
    Q_UNUSED(flag);
    CScBar* bar = qobject_cast<CScBar*>(GetSuperObject());
    auto* chordSource = qobject_cast<CScStem*>(source);
    // The bar already gave the chord its voice, its time, its length (cut at the bar end, perhaps into tied
    // pieces) and heads made from the template's with their chosen accidentals: a whole copy would bring
    // back the template's place on the page, its uncut length, its heads and its input-only flags. What the
    // template alone knows comes over.
    if (chordSource && chordSource != this) {
        SetGrace(chordSource->IsGrace());
        SetFlag(kFlagTailHidden, chordSource->IsTailHidden(), true);
        SetStemType(chordSource->GetStemType());
        SetStemJoinType(chordSource->GetStemJoinType());
        SetStemEndPointIncludeBar(chordSource->GetStemEndPointIncludeBar());
    }
    if (bar && bar->GetSubObjectIndex(this) < 0)
        bar->AddSubObject(this);
    CScNoteHead* head = GetFirstNoteHead();
    if (head && !IsOnNumberStaff()) {
        CScStaff* staff = bar ? bar->GetStaff() : nullptr;
        const int type = staff ? staff->GetStaffType() : 0;
        const int base = CScNoteHead::GetDefaultDiat();
        // Rhythm staves show their notes on the middle lines only.
        if (type == 2 || type == 7)
            head->SetDiatWithTranspose(
                static_cast<short>(std::clamp(head->GetWrittenDiat(), base + 5, base + 7)));
        else if (type == 3)
            head->SetDiatWithTranspose(static_cast<short>(base + 6));
    }
    if (head) {
        // The pitch is read again at the head's step in this bar; an accidental chosen on the palette for
        // the template's head stands for its kind, which the bar's accidentals in force must not replace.
        CScNoteHead* sourceHead = chordSource ? chordSource->GetFirstNoteHead() : nullptr;
        const short chosen = ChosenAccidentalOf(sourceHead);
        if (chosen > 0) {
            head->SetVarietyShow(true);
            head->SetViewVarietyKind(chosen);
        }
        head->UpdatePitch(true);
    }
    SetFlag(kFlag13, false, true);
    if (GetDotCount() > 0)
        SetDotCount(GetDotCount());
    UpdateAutoStem();
    SetBeamBreakOffsetX(0);
    ArrangeVarieties();
    CScBaseNote::OnInserted(source);
}

void CScStem::OnInserted(CScBaseNote* templateNote)
{
    InitFromInsertedNote(templateNote, false);
}

// ---- completion of edits
// --------------------------------------------------------------------------------------

void* CScStem::PrepareActionData(int code, void* data)
{
    if (code == MakeActionCode("MOSl")) {
        CScScore* score = GetScore();
        if (!data || !score)
            return nullptr;
        return FindSameObjectInScore(score, static_cast<CScObject*>(data));
    }
    return CScBaseNote::PrepareActionData(code, data);
}

void CScStem::CompleteAction(int code, void* data)
{
    switch (code) {
    case MakeActionCode("CTDo"):
        if (data) {
            CScNoteHead* head = AddChordToneByDegree(ByteAt(data, 0), ByteAt(data, 1));
            if (head && ByteAt(data, 2) != 0)
                head->TieFromPrevChord();
        }
        break;
    case MakeActionCode("MOSl"):
        AddSlurTo(qobject_cast<CScStem*>(static_cast<CScObject*>(data)));
        break;
    case MakeActionCode("Mkap"):
        if (data) {
            SetCommandApplied(false);
            ToggleArpeggio(ReadAt<qint16>(data, 0), false);
        }
        break;
    case MakeActionCode("Mnmd"):
        if (data) {
            SetCommandApplied(false);
            ToggleDynamic(ReadAt<qint16>(data, 0));
        }
        break;
    case MakeActionCode("RESD"):
        SetStemDirectionByUser(GetAutoStemType() == 1 ? 2 : 1);
        break;
    default:
        break;
    }
    CScBaseNote::CompleteAction(code, data);
}
