// The commands a head answers (the selection hands each to every selected object inside one transaction) and
// the completion that repeats a head edit on the head's copies in the part scores.

#include "score/notes/CScNoteHead.h"

#include "score/notes/CScStem.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Copies the bytes out with memcpy, so a field may start at an offset that does not suit its
// type's alignment, and turns little-endian data into the machine's order. Neither this nor ByteAt
// tests for null or knows the record's length: each command tests data before it reads.
template <class T> T ReadAt(const void* data, int offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(data) + offset, sizeof(T));
    return qFromLittleEndian(value);
}

// The byte comes back unsigned, 0 to 255. Where a command needs it as a char, as for MoveOctave
// and PitchCommand, the caller casts it.
unsigned char ByteAt(const void* data, int offset)
{
    return static_cast<const unsigned char*>(data)[offset];
}

// The next head shape in the shape's family: 0..20 wrap at 20, 21..35 at 35.
int NextHeadType(int type)
{
    // Cycling never leaves a family: 20 goes to 0, 22 to 23 and 35 to 21. A type above 35 also
    // lands on 21.
    if (type <= 20)
        return type >= 20 ? 0 : type + 1;
    return type >= 35 ? 21 : type + 1;
}

// The first selected head of the chord, in head order.
CScNoteHead* FirstSelectedHead(CScStem* chord)
{
    // The chord is dereferenced at once, so callers test it for null first. Commands meant for a
    // whole chord compare the result with this, so that one of several selected heads acts.
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        if (head->IsSelected())
            return head;
    }
    return nullptr;
}

} // namespace

// Runs one command on this head. The code picks the branch and also fixes the layout of data, so
// the same offset means different things in different branches. A refused command and a finished
// one both answer 0. Only the sideways move of NoEM answers 1, and a code not listed here gives
// the base class's answer.
int CScNoteHead::SetAttribute(int code, int voice, void* data)
{
    if (!IsInVoice(static_cast<unsigned char>(voice)))
        return 0;
    // May be null for a head outside a chord, so each branch tests it before use or refuses the
    // command.
    CScStem* chord = GetSuperStem();
    // A selected tie chain is one pitch: it is changed once, from its first selected head.
    auto firstOfChain = [this] { return GetFirstSelectedTiedHead() == this; };

    if (code == MakeActionCode("BRAC")) {
        if (!data)
            return 0;
        // A bracket around the whole chord gives way to the head's own, because the head's bracket
        // rectangle is empty while the chord brackets itself. The repaint before and after each
        // change covers both the old and the new outline.
        if (chord && chord->GetBracketKind() != 0) {
            chord->Invalidate();
            chord->SetBracketKind(0);
            chord->Invalidate();
        }
        Invalidate();
        SetBracketKind(static_cast<unsigned char>(ReadAt<qint32>(data, 0) & 0xFF));
        Invalidate();
    } else if (code == MakeActionCode("CDur")) {
        if (!data)
            return 0;
        short ratio = ReadAt<qint16>(data, 0);
        // A ratio out of range falls back to 100 instead of the nearest limit: 0 and 151 both
        // become 100, while 150 is kept.
        if (ratio < 1 || ratio > 150)
            ratio = 100;
        SetRealDurRatio(ratio);
    } else if (code == MakeActionCode("CEnh")) {
        if (!data || !firstOfChain())
            return 0;
        if (chord)
            chord->Invalidate();
        // The layout is redone only when Respell reports a change. Stem direction comes first,
        // then the heads, then their accidentals, and last the rest of the tie chain takes over
        // this head's key and step.
        if (Respell(ByteAt(data, 0))) {
            if (chord) {
                chord->ApplyAutoDirection();
                chord->ArrangeNoteHeads(true);
                chord->ArrangeVarieties();
                chord->Invalidate();
            }
            UpdateTiedHeads();
        }
    } else if (code == MakeActionCode("CMOO")) {
        if (!data || !firstOfChain())
            return 0;
        MoveOctave(static_cast<char>(ByteAt(data, 0)));
        UpdateTiedHeads();
    } else if (code == MakeActionCode("CPbK")) {
        TransposeToKeyCmd(data);
    } else if (code == MakeActionCode("CPit")) {
        TransposeByIntervalCmd(data);
    } else if (code == MakeActionCode("CTCh")) {
        if (!data || !chord)
            return 0;
        // Bit 0 of the first byte means up. Going up, a head gives way to any selected head before
        // it, and going down to any after it, so one head acts per chord. With the first and third
        // heads selected, up is done by the first and down by the third.
        const bool up = (ByteAt(data, 0) & 1) != 0;
        for (CScNoteHead* other = up ? GetPrevNoteHead() : GetNextNoteHead(); other;
             other = up ? other->GetPrevNoteHead() : other->GetNextNoteHead()) {
            if (other->IsSelected())
                return 0;
        }
        CScNoteHead* added = AddTransposedCopy(data);
        // Byte 16 says whether the caller wants the new head reported. Only then is the pointer at
        // offset 24 read, and the list it points to stays the caller's.
        if (added && ByteAt(data, 16) != 0) {
            auto* list = ReadAt<QVector<CScNoteHead*>*>(data, 24);
            if (list)
                list->append(added);
        }
    } else if (code == MakeActionCode("CTDo")) {
        // A chord selected as a whole is left out, and otherwise its first selected head alone
        // acts, so one command adds one tone however many heads are selected.
        if (!data || !chord || chord->IsSelected() || FirstSelectedHead(chord) != this)
            return 0;
        CScNoteHead* added = chord->AddChordToneByDegree(ByteAt(data, 0), ByteAt(data, 1));
        // The same kind of report as for CTCh, but in a shorter record: the flag is at byte 8 and
        // the list pointer at 16.
        if (added && ByteAt(data, 8) != 0) {
            if (auto* list = ReadAt<QVector<CScNoteHead*>*>(data, 16))
                list->append(added);
        }
    } else if (code == MakeActionCode("CVoi")) {
        if (!data || !chord)
            return 0;
        const auto target = static_cast<unsigned char>(ReadAt<qint32>(data, 0));
        if (chord->GetVoice() != target) {
            // All selected heads of the chord are gathered before the split, so that the child
            // list is not being walked while SplitHeads works on the chord. They leave together,
            // and the target voice is set on the stem that SplitHeads returns.
            QVector<CScObject*> heads;
            for (CScObject* sub = chord->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kNoteHead) && sub->IsSelected())
                    heads.append(sub);
            }
            if (!heads.isEmpty()) {
                chord->ClearVoiceShares(false);
                if (CScStem* split = chord->SplitHeads(heads, true)) {
                    split->SetVoice(target);
                    split->Invalidate();
                }
            }
        }
        chord->Invalidate();
        if (CScBar* bar = GetSuperBar())
            bar->Invalidate();
    } else if (code == MakeActionCode("SCho")) {
        // SplitUnselectedHeads deals with the chord as a whole, so the other selected heads do
        // nothing.
        if (chord && FirstSelectedHead(chord) == this)
            chord->SplitUnselectedHeads(true);
    } else if (code == MakeActionCode("Mkap") || code == MakeActionCode("Mnmd")) {
        // A chord with several selected heads acts once; a chord selected itself gets the command of its own.
        if (!data || !chord || chord->IsSelected() || chord->GetFlag(CScStem::kFlagCommandApplied))
            return 0;
        if (code == MakeActionCode("Mkap"))
            chord->ToggleArpeggio(ReadAt<qint16>(data, 0), false);
        else
            chord->ToggleDynamic(ReadAt<qint16>(data, 0));
        // Makes the next selected head of this chord return early. This function only sets the
        // flag: while it stays set, the chord ignores Mkap, Mnmd and Mnmk alike.
        chord->SetCommandApplied(true);
    } else if (code == MakeActionCode("CVaK") || code == MakeActionCode("CViS")) {
        if (!data)
            return 0;
        SetVarietyKindCmd(ByteAt(data, 0), (ByteAt(data, 1) & 1) != 0);
        if (code == MakeActionCode("CViS")) {
            // The record's list is a pointer array: the score's completion reads it in the other scores.
            if (auto* list = ReadAt<CMPtrArray*>(data, 8))
                list->Add(this);
        }
    } else if (code == MakeActionCode("CVaP")) {
        if (!data)
            return 0;
        Invalidate();
        // The box is measured before the style changes because brackets make the accidental wider.
        // The accidentals and then the bar are laid out again only if the box differs.
        const CMRect before = GetVarietyRect();
        SetVarietyStyle(ByteAt(data, 0));
        CScBar* bar = GetSuperBar();
        if (GetVarietyRect() != before && bar && chord) {
            chord->ArrangeVarieties();
            bar->UpdateLayout(chord->GetVoice(), true);
        }
    } else if (code == MakeActionCode("CVel")) {
        VelocityCommand(data);
    } else if (code == MakeActionCode("ChKn")) {
        CScStaff* staff = GetStaff();
        const bool drum = staff && staff->IsDrumStaff();
        // On a drum staff the value handed on is 1000 higher: type 22 gives 23 on an ordinary
        // staff and 1023 on a drum staff.
        SetHeadTypeCmd(NextHeadType(GetHeadType()) + (drum ? 1000 : 0));
    } else if (code == MakeActionCode("ChSS")) {
        if (!data)
            return 0;
        const int value = ReadAt<qint32>(data, 0);
        // Both sizes travel in one number, old size times 1000 plus new size, so the new size must
        // stay below 1000. 24020 means from 24 to 20, and a tie offset of 12 in y becomes 12 * 20
        // / 24 = 10. The x offsets keep their values.
        const int newSize = value % 1000;
        const int oldSize = value / 1000;
        // Without the old size there is nothing to scale from.
        if (oldSize == 0)
            return 0;
        for (int i = 0; i < GetTieCount(); ++i) {
            CScTie* tie = GetTie(static_cast<short>(i));
            if (!tie)
                continue;
            const CMPoint start = tie->GetStartOffset();
            tie->SetStartOffset(static_cast<short>(start.x()),
                                static_cast<short>(start.y() * newSize / oldSize));
            const CMPoint end = tie->GetEndOffset();
            tie->SetEndOffset(static_cast<short>(end.x()), static_cast<short>(end.y() * newSize / oldSize));
        }
    } else if (code == MakeActionCode("ChTi")) {
        if (RemoveInvalidTies())
            Invalidate();
    } else if (code == MakeActionCode("DelO")) {
        // Reports the deletion in the caller's record, which must therefore reach at least to byte
        // 16.
        if (data)
            static_cast<unsigned char*>(data)[16] = 1;
        // The bar is fetched before Delete, as the chord was at the top, because the head's links
        // to its parents cannot be relied on afterwards.
        CScBar* bar = GetSuperBar();
        Delete(true);
        if (bar)
            bar->UpdateAccidentalVisibility();
        // A chord that lost its last head has nothing left to arrange and is skipped.
        if (chord && chord->GetFirstNoteHead()) {
            // The chord's stem may turn and take its beam along: the beam is refreshed where it was and where
            // it goes.
            CScObject* shown = chord->GetBeam() ? static_cast<CScObject*>(chord->GetBeam()) : chord;
            shown->Invalidate();
            chord->SetStemDirection(chord->GetAutoStemType(), false);
            chord->ArrangeNoteHeads(true);
            chord->ArrangeVarieties();
            shown->Invalidate();
        }
    } else if (code == MakeActionCode("SymZ") || code == MakeActionCode("NtHZ") ||
               code == MakeActionCode("GraZ")) {
        // The three codes share one path, but GraZ does nothing unless the head belongs to a grace
        // chord.
        if (!data || (code == MakeActionCode("GraZ") && !(chord && chord->IsGrace())))
            return 0;
        if (chord)
            chord->Invalidate();
        else
            Invalidate();
        // Sizes are limited to 1 to 400 percent: 0 becomes 1 and 1000 becomes 400.
        SetSizePercent(static_cast<short>(std::clamp(ReadAt<qint32>(data, 0), 1, 400)));
        if (!chord) {
            Invalidate();
            return 0;
        }
        const unsigned char direction = chord->GetAutoStemType();
        chord->SetStemDirection(direction, false);
        chord->ArrangeNoteHeads(true);
        // The stem just took the chord's own length: a beamed chord goes back to its beam, an end of the beam
        // laying the beam out anew for the new size.
        if (CScBeam* beam = chord->GetBeam()) {
            // The beam takes its size from its first chord alone, and only for GraZ. This comes
            // before the layout below.
            if (code == MakeActionCode("GraZ") && beam->GetFirstNoteInBeam() == chord) {
                beam->SetSizePercent(static_cast<short>(chord->GetSizePercent()));
                beam->Invalidate();
            }
            if (beam->GetFirstNoteInBeam() == chord || beam->GetLastNoteInBeam() == chord)
                beam->CalcBeamLayout(direction, false);
            else
                beam->UpdateInnerStems(true);
        }
        chord->UpdateDotPosX();
        chord->Invalidate();
    } else if (code == MakeActionCode("MChS")) {
        if (SetStretchCmd(true)) {
            if (CScBar* bar = GetSuperBar()) {
                bar->Invalidate();
                if (chord)
                    chord->ArrangeNoteHeads(true);
                bar->UpdateAccidentalVisibility();
                bar->Invalidate();
            }
        }
    } else if (code == MakeActionCode("UMCS")) {
        if (SetStretchCmd(false)) {
            CScBar* bar = GetSuperBar();
            if (bar)
                bar->Invalidate();
            if (chord) {
                chord->RemoveAllSubObjects();
                chord->ArrangeNoteHeads(true);
            }
            if (bar) {
                bar->UpdateAccidentalVisibility();
                bar->Invalidate();
            }
            // The record serves as an answer here. Byte 0 is written only when SetStretchCmd
            // returned true and is otherwise left as it was, so the caller has to clear it
            // beforehand.
            if (data)
                static_cast<unsigned char*>(data)[0] = 1;
        }
    } else if (code == MakeActionCode("Mnmk")) {
        // A chord with several selected heads takes the mark once; a chord selected itself gets the command
        // of its own.
        if (!data || !chord || chord->IsSelected() || chord->GetFlag(CScStem::kFlagCommandApplied))
            return 0;
        chord->Invalidate();
        CScNoteMarkMsg* mark = chord->ToggleNoteMark(ReadAt<qint16>(data, 0), true);
        chord->Invalidate();
        chord->SetCommandApplied(true);
        // The mark is left unselected; a null result means there is none to deselect.
        if (mark)
            mark->SetFlag(kFlagSelected, false, false);
    } else if (code == MakeActionCode("MTie")) {
        // No report of removed ties is asked for, so TieToNextChord has to accept a null second
        // argument.
        TieToNextChord(true, nullptr);
    } else if (code == MakeActionCode("UMTi")) {
        // Here data is itself the bool in which TieToNextChord reports a removed tie.
        TieToNextChord(false, static_cast<bool*>(data));
    } else if (code == MakeActionCode("NoEM")) {
        if (!data)
            return 0;
        const unsigned char command = ByteAt(data, 0);
        if ((command == 1 || command == 2) && chord) {
            // Commands 1 and 2 shift the whole chord left or right by a fifth of the staff size:
            // 20 units at size 100. They come before the tie chain test because they change no
            // pitch.
            const int step = chord->GetStaffSize() / 5;
            chord->MoveBy(command == 1 ? -step : step, 0);
            return 1;
        }
        if (!firstOfChain())
            return 0;
        PitchCommand(static_cast<char>(command));
        UpdateTiedHeads();
    } else if (code == MakeActionCode("NoEN")) {
        if (!data || !firstOfChain())
            return 0;
        // Takes the same pitch commands as NoEM, but has no sideways move: 1 and 2 go to
        // PitchCommand like any other value.
        PitchCommand(static_cast<char>(ByteAt(data, 0)));
        UpdateTiedHeads();
    } else if (code == MakeActionCode("NtHT")) {
        if (!data)
            return 0;
        SetHeadTypeCmd(ReadAt<qint32>(data, 0));
    } else if (code == MakeActionCode("RSwg")) {
        ResetSwing();
    } else if (code == MakeActionCode("SSwg")) {
        if (!data)
            return 0;
        // The double fills bytes 0 to 7, so the note type follows at byte 8.
        SetSwing(ReadAt<double>(data, 0), ByteAt(data, 8));
    } else if (code == MakeActionCode("SetC")) {
        if (!data)
            return 0;
        const CMColorRef color = *static_cast<const CMColorRef*>(data);
        SetColor(color, true);
        // Ties follow the new colour only if they are selected themselves; the others keep theirs.
        for (int i = 0; i < GetTieCount(); ++i) {
            CScTie* tie = GetTie(static_cast<short>(i));
            if (tie && tie->IsSelected())
                tie->SetColor(color, true);
        }
    } else if (code == MakeActionCode("VUDS")) {
        if (!data)
            return 0;
        // 1 means the staff above, and every other value, 0 included, the staff below. A return to
        // the own staff cannot be asked for through this command.
        SetViewStaff(ByteAt(data, 0) == 1 ? 1 : 2);
    } else {
        // The base class handles the command first. For SHOb the head then sets its own visibility
        // from bit 0 and passes the command to its selected ties, whose answers are dropped.
        const int answer = CScObjectList::SetAttribute(code, voice, data);
        if (code == MakeActionCode("SHOb")) {
            if (data)
                SetVisible((ByteAt(data, 0) & 1) != 0);
            for (int i = 0; i < GetTieCount(); ++i) {
                CScTie* tie = GetTie(static_cast<short>(i));
                if (tie && tie->IsSelected())
                    tie->SetAttribute(code, voice, data);
            }
        }
        return answer;
    }
    return 0;
}

// Unlike SetAttribute, this tests no voice and gives no answer, and a code it does not know is
// ignored without reaching the base class.
void CScNoteHead::CompleteAction(int code, void* data)
{
    CScStem* chord = GetSuperStem();
    if (code == MakeActionCode("CEnh")) {
        if (!data || GetFirstSelectedTiedHead() != this)
            return;
        if (chord)
            chord->Invalidate();
        if (Respell(ByteAt(data, 0))) {
            if (chord) {
                chord->ApplyAutoDirection();
                chord->ArrangeNoteHeads(true);
                chord->ArrangeVarieties();
                chord->Invalidate();
            }
            UpdateTiedHeads();
        }
    } else if (code == MakeActionCode("CMOO")) {
        if (data)
            MoveOctave(static_cast<char>(ByteAt(data, 0)));
    } else if (code == MakeActionCode("CNHI") || code == MakeActionCode("CViN")) {
        if (!data)
            return;
        // Byte 0 is the key, byte 1 the accidental kind and byte 2 the style. A head that already
        // has the key skips the pitch update but still takes the style.
        if (GetMIDIKey() != ByteAt(data, 0)) {
            // The kind is set before the key and the updates that follow, and goes back to -1, its
            // initial value, once they are done, so that it does not linger into later updates.
            SetViewVarietyKind(ByteAt(data, 1));
            SetMIDIKey(ByteAt(data, 0));
            UpdateVariety();
            UpdatePosY(true, true, false);
            SetViewVarietyKind(-1);
            UpdateTiedHeads();
        }
        SetVarietyStyle(ByteAt(data, 2));
    } else if (code == MakeActionCode("CNTi")) {
        ToggleTieToNext(true);
    } else if (code == MakeActionCode("CTCD")) {
        if (!data)
            return;
        // The record holds the direction before the interval number, the reverse of the argument
        // order. Both arrive as 0 to 255, so a direction is never negative. Bit 0 of byte 3 asks
        // for a tie from the previous chord to the new head.
        CScNoteHead* added = AddIntervalHead(ByteAt(data, 1), ByteAt(data, 0), ByteAt(data, 2));
        if (added && (ByteAt(data, 3) & 1) != 0)
            added->TieFromPrevChord();
    } else if (code == MakeActionCode("NoEE")) {
        if (data)
            PitchCommand(static_cast<char>(ByteAt(data, 0)));
    } else if (code == MakeActionCode("OCNH")) {
        // The copy takes over the ties, so this head stays behind without them. If the chord was
        // selected as a whole, the selection then narrows to this head, not the copy: the chord is
        // taken out first, then the head is added.
        DuplicateInChord();
        CScSelect* select = GetSelect();
        if (chord && chord->IsSelected() && select) {
            select->RemoveSelectObject(chord, true);
            select->SelectObject(this, Qt::AltModifier, false);
        }
    }
}
