#include "recognition/builder/CLoadSem.h"

#include "recognition/diag/RecognitionLog.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Accidental kind of an engine code: 1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat, 0 none.
int AccidentalKind(int nAccid)
{
    switch (nAccid) {
    case 1:
    case 6:
        return 1;
    case 2:
    case 7:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 5;
    default:
        return 0;
    }
}

} // namespace

bool CLoadSem::IsRestClearOfStaff(const SEMChord& chord)
{
    // A rest stands on its staff or just clear of it beside another voice, its middle at most two spaces
    // beyond the outer lines; the pitch position counts half spaces from the middle line. Ink read as a rest
    // further out is a word or a letter over or under the staff: a dynamic, "poco" or "rit." between a
    // piano's staves, the note of a tempo mark.
    const SEMNote& first = chord.notes[0];
    return first.nShape >= 5 && first.nShape <= 13 && std::abs(first.nPitchPos) > 8;
}

int CLoadSem::GetNoteTypeFromFlags(const SEMChord& chord)
{
    if (chord.nFlagCount != 0)
        return chord.nFlagCount + 3;
    return qMax(chord.beam.nCountOfLeft, chord.beam.nCountOfRight) + 3;
}

int CLoadSem::GetStemEndY(int y) const
{
    const int lineSpace = m_pScore ? m_pScore->GetLineSpace() : 24;
    return PixelToModel(y) - 4 * lineSpace;
}

namespace {

// Whether two of the chord's heads stand a step apart, one on a line and one in the space beside it.
bool HasSecond(const SEMChord& chord)
{
    const int count = std::min(static_cast<int>(chord.nNoteCount), static_cast<int>(kChordNoteSlots));
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (std::abs(chord.notes[i].nPitchPos - chord.notes[j].nPitchPos) == 1)
                return true;
        }
    }
    return false;
}

// The bar of the same column nStaffOffset staves below (above when negative) the bar; null past the
// system's staves.
CScBar* BarStavesAway(CScBar* bar, int nStaffOffset)
{
    CScBar* target = bar;
    for (int step = 0; target && step < std::abs(nStaffOffset); ++step)
        target = nStaffOffset < 0 ? target->GetBarInPrevStaff() : target->GetBarInNextStaff();
    return target;
}

} // namespace

CScBaseNote* CLoadSem::CreateNoteRest(CScSystem* /*system*/, CScBar* bar,
                                      QList<SemCrossStaffHead>* pCrossStaff, const SEMChord& chord)
{
    if (!bar || !m_pScore)
        return nullptr;
    const SEMNote& firstNote = chord.notes[0];
    if (firstNote.nShape == 6 && firstNote.nPitchPos != -2)
        return nullptr;
    bool isRest = false;
    bool grace = false;
    bool small = false;
    int noteType = 3;
    const int shape = firstNote.nShape;
    if (shape >= 0 && shape <= 2) {
        noteType = shape;
    } else if (shape == 3 || shape == 4) {
        noteType = GetNoteTypeFromFlags(chord);
        small = shape == 4;
        grace = small && !m_cueSizeChords.contains(&chord);
    } else if (shape >= 5 && shape <= 13) {
        if (IsRestClearOfStaff(chord))
            return nullptr;
        isRest = true;
        noteType = shape - 5;
    }
    // Durations stop at the 128th: a longer run of flags or beams than that is misread ink.
    noteType = qBound(0, noteType, 8);

    CScBaseNote* note = isRest ? static_cast<CScBaseNote*>(new CScRest(bar)) : new CScStem(bar);
    int zoom = 75;
    if (small) {
        // A cue-size note is drawn at the grace size too, as printed.
        note->SetGrace(grace);
        if (CScGraceNoteDefInfo* defaults = m_pScore->GetGraceDefInfo())
            zoom = defaults->GetGraceNoteZoom();
    }
    note->SetNoteDuration(static_cast<unsigned char>(noteType), 0);
    const int dx = PixelToModel(chord.FlagPos.x) - bar->GetPosX();
    note->SetPosX(dx);
    const unsigned char voice = static_cast<unsigned char>(chord.nVoice & 0xFF);
    note->SetVoice(voice == 0 ? 1 : voice);

    const int lineSpace = bar->GetLineSpace();
    const int staffHeightPt = ScoreStaffHeightPt();
    CScScoreHeadSpacing* spacing = m_pScore->GetHeadSpacing();
    if (!isRest) {
        auto* stem = static_cast<CScStem*>(note);
        int count = chord.nNoteCount;
        if (count > kChordNoteSlots) {
            qCDebug(lcRecognition) << "CreateNoteRest: note count" << count << "clamped to" << kChordNoteSlots;
            count = kChordNoteSlots;
        }
        for (int i = 0; i < count; ++i) {
            const SEMNote& record = chord.notes[i];
            auto* head = qobject_cast<CScNoteHead*>(CreateScObject(&CScNoteHead::staticMetaObject, stem));
            if (!head)
                break;
            if (small)
                head->SetSizePercent(static_cast<short>(zoom));
            head->SetVelocity(64);
            const int accidental = AccidentalKind(record.nAccid);
            if (record.nAccid != 0)
                qCDebug(lcRecognition)
                    << "accidental" << record.nAccid << "at pitch position" << record.nPitchPos;
            const int y = record.nPitchPos * lineSpace / 2 - 2 * lineSpace;
            head->SetPosY(y);
            stem->AddSubObject(head);
            head->SetViewVarietyKind(static_cast<short>(accidental));
            // A head printed in another staff (a beam crossing between a piano's hands) stands at its place
            // in that staff, whose clef names its pitch.
            CScBar* printedIn = record.nStaffOffset != 0 ? BarStavesAway(bar, record.nStaffOffset) : bar;
            head->SetDiatWithTranspose(
                CScNoteHead::CalcDiatAtPosY(printedIn ? printedIn : bar, static_cast<short>(dx), y));
            head->UpdateMIDIKey();
            head->SetViewVarietyKind(-1);
            // A head two voices share sounds its sign in both chords; the page prints it once, with the
            // other chord.
            if (accidental != 0 && !record.bSignOnOtherVoice) {
                head->SetVarietyShow(true);
                m_printedSigns.insert(head);
                const int gap =
                    spacing ? spacing->GetGapNoteAndFS() : CScScoreHeadSpacing::GetDefaultGapNoteAndFS();
                head->SetVarietyPosX(static_cast<short>(-gap * (staffHeightPt / 4)));
                // A sign found by the key and bar passes comes without its distance (0): the score's
                // stacking places it.
                // The distance is kept from the column the head is printed in: the chord's own column
                // (its normal side), or a head's width beside it where a second put the head on the
                // other side of the stem, right of an up stem and left of a down one. The score may
                // arrange the chord's heads otherwise (it turns stems by voice), but the sign stays
                // where the page shows it.
                if (record.nAccidPosOffset < 0) {
                    const int headWidth = lineSpace + lineSpace / 3;
                    const int column = record.bNormalSide ? 0 : (chord.bStemUp ? headWidth : -headWidth);
                    m_printedSignOffsets.insert(head, column + PixelToModel(record.nAccidPosOffset));
                }
            }
            if (record.nStaffOffset != 0 && pCrossStaff)
                pCrossStaff->append(SemCrossStaffHead{head, record.nStaffOffset});
        }
    } else {
        int y = firstNote.nPitchPos * lineSpace / 2;
        if (noteType == 5)
            y -= lineSpace / 2;
        else if (noteType == 1)
            y += lineSpace;
        note->SetPosY(y);
    }

    // A dotted whole note lasts three halves: in a shorter bar its dot is some other ink read beside it.
    CScGuideBar* column = bar->GetSuperGuideBar();
    const bool dottedWholeFits = noteType != 1 || !column || column->GetBarDuration() <= 0 ||
                                 2 * column->GetBarDuration() >= 3 * m_pScore->GetWholeNoteTicks();
    if (chord.nDotCount > 0 && dottedWholeFits) {
        const int dots = chord.nDotCount & 0xFF;
        if (dots <= 3)
            note->SetNoteDuration(static_cast<unsigned char>(noteType), static_cast<unsigned char>(dots));
    }
    int dotX = (noteType == 0 || noteType == 1) ? staffHeightPt * 36 / 24 : staffHeightPt;
    const int dotGap = spacing ? spacing->GetGapNoteAndDot() : CScScoreHeadSpacing::GetDefaultGapNoteAndDot();
    dotX += (staffHeightPt / 4) * dotGap;
    note->SetDotPosX(static_cast<short>(dotX));

    if (!isRest) {
        auto* stem = static_cast<CScStem*>(note);
        if (chord.bVirtualStem) {
            stem->UpdateStemDirection(0, false);
        } else {
            stem->UpdateStemDirection(chord.bStemUp ? 1 : 2, false);
            m_printedStemUp.insert(stem, qMakePair(QPointer<CScBaseNote>(stem), chord.bStemUp != 0));
            // With a second in the chord the stem's side decides which head stands beside it: the score's
            // own rule would turn some stems and draw both heads a head's width off their print.
            if (HasSecond(chord))
                stem->SetIndependentStemDir(true);
            stem->ArrangeVarieties();
            if (chord.beam.nNodeCount > 1)
                stem->SetStemEndY(GetStemEndY(chord.FlagPos.y));
        }
        stem->RemoveAllSubObjects();
        stem->ArrangeVarieties();
        // A grace chord takes the score's grace stem, except under a beam: there the stem end was set
        // from the page, and the grace length would move the beam off its print by a space or more.
        if (grace && !(chord.beam.nNodeCount > 1 && !chord.bVirtualStem))
            stem->SetStemLength(static_cast<short>(stem->GetStemLength(false)), stem->GetAutoStemType());
    }
    return note;
}

void CLoadSem::MoveCrossStaffHeads(CScBar* bar, CScBaseNote* note, const QList<SemCrossStaffHead>& crossStaff)
{
    auto* stem = qobject_cast<CScStem*>(note);
    if (!bar || !stem || crossStaff.isEmpty())
        return;
    for (const SemCrossStaffHead& record : crossStaff) {
        CScBar* target = BarStavesAway(bar, record.nStaffOffset);
        if (target && target != bar && record.pHead)
            record.pHead->SetViewBarInStaffStep(target);
    }
    stem->RemoveAllSubObjects();
}

void CLoadSem::AddNoteMark(CScBaseNote* note, int nKind, int nPlacement)
{
    if (!note)
        return;
    auto* mark = new CScNoteMarkMsg(note);
    mark->SetKind(static_cast<short>(nKind));
    mark->SetVoice(note->GetVoice());
    mark->SetSizePercent(100);
    mark->SetPlacementSide(note, nPlacement <= 0);
    note->AddSubObject(mark);
    mark->ApplyToNote(true, static_cast<unsigned long>(-1));
}

void CLoadSem::AddArticulations(CScBar* /*bar*/, CScBaseNote* note, const SEMChord& chord)
{
    if (!note)
        return;
    const int up = chord.bStemUp ? 1 : 0;
    // An accent read on a whole note stays an accent, as the classified accents over half notes do: a
    // staccato in its place would be a mark the page does not print.
    if (chord.bAccent == 1)
        AddNoteMark(note, CScNoteMarkMsg::kAccent, up);
    if (chord.bStaccato == 1)
        AddNoteMark(note, CScNoteMarkMsg::kStaccato, up);
    if (chord.bMarcato == 1)
        AddNoteMark(note, CScNoteMarkMsg::kMarcato, up);
    if (chord.bStaccatissimo == 1)
        AddNoteMark(note, CScNoteMarkMsg::kStaccatissimo, up);
    if (chord.bTenuto == 1)
        AddNoteMark(note, CScNoteMarkMsg::kTenuto, up);
    if (chord.bPause == 1)
        AddNoteMark(note, CScNoteMarkMsg::kFermata, -1);
    // Bowing marks are bowings, not fermatas.
    if (chord.bUpBow == 1)
        AddNoteMark(note, CScNoteMarkMsg::kUpBow, up);
    if (chord.bDownBow == 1)
        AddNoteMark(note, CScNoteMarkMsg::kDownBow, up);
    if (chord.bTrill == 1)
        AddNoteMark(note, CScNoteMarkMsg::kTrill, up);
    if (chord.bMordent == 1)
        AddNoteMark(note, CScNoteMarkMsg::kMordentMark, up);
    if (chord.bInvmordent == 1)
        AddNoteMark(note, CScNoteMarkMsg::kMordent, up);
}

CScBaseNote* CLoadSem::FindNoteAtPoint(CScSystem* system, QPoint point, const SEMSystem* pSystem,
                                       CScNoteHead** ppHead, CScObject* object)
{
    if (ppHead)
        *ppHead = nullptr;
    CScSystemStaff* first = system ? system->GetVisibleSystemStaffAt(0) : nullptr;
    if (!first || !pSystem || !pSystem->pStaves)
        return nullptr;
    const int X = PixelToModel(point.x());
    const int barCount = system->GetBarCount();
    int k = -1;
    int nearest = -1;
    int nearestDistance = 0;
    for (int i = 0; i < barCount; ++i) {
        CScBar* bar = first->GetBarAt(i);
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        if (!column || !column->IsVisible())
            continue;
        const int x = bar->GetPosX();
        const int width = column->GetViewWidth();
        if (x < X && X <= x + width) {
            k = i;
            break;
        }
        // A point between or beside the columns takes the nearest one, so the search always has a bar.
        const int distance = X <= x ? x - X : X - (x + width);
        if (nearest < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (k < 0) {
        if (X < 1)
            k = 0;
        else if (X >= system->GetWidth())
            k = barCount - 1;
        else
            k = nearest;
    }
    if (k < 0)
        return nullptr;
    CScStaff* objectStaff = nullptr;
    if (object)
        objectStaff = qobject_cast<CScStaff*>(object->GetSuperObjectOfKind(ScKind::kStaff));
    CScBaseNote* best = nullptr;
    long long bestDistance = 0;
    int c = 0;
    for (CScSystemStaff* systemStaff = first; systemStaff;
         systemStaff = systemStaff->GetNextVisibleSystemStaff(), ++c) {
        CScStaff* staff = systemStaff->GetStaff();
        if (object && staff != objectStaff)
            continue;
        if (c >= pSystem->nStaffCount || !staff)
            continue;
        CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + k);
        if (!bar)
            continue;
        const SEMStaff& engineStaff = pSystem->pStaves[c];
        const int px = point.x() - (engineStaff.nLeft - pSystem->nLeft);
        const int py = point.y() - (engineStaff.nTop - pSystem->nTop);
        const int sp = engineStaff.nStaffSize / 4;
        const int half = qMax(1, sp / 2);
        const int t = py >= 0 ? (py + sp / 4) / half : (py - sp / 4) / half;
        const int h = staff->GetStaffHeightPt(-1);
        const CMPoint Q(PixelToModel(px) - bar->GetOffsetPoint().x(), t * h / 2 - 4 * h);
        CScObject* head = nullptr;
        auto* found = qobject_cast<CScBaseNote*>(bar->FindInsertPosAtPoint(Q, &head));
        if (!found)
            continue;
        // The chords of two voices in one column (a half note over the other voice's quarter) stand at one
        // place, or a head's width apart, and the search takes the first or nearer of them; the point belongs
        // to the chord of the head nearest to it in height.
        if (auto* chord = qobject_cast<CScStem*>(found)) {
            // Up to a head's width and a half apart: the chords of a second stand a head's width apart.
            const int reach = std::max(1, chord->GetStaffSize() * 3 / 2);
            long long nearestDy = head ? std::llabs(head->GetOffsetPoint().y() - Q.y()) : LLONG_MAX;
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* other = qobject_cast<CScStem*>(sub);
                if (!other || other == chord || other->IsGrace() != chord->IsGrace() ||
                    std::abs(other->GetOffsetPoint().x() - chord->GetOffsetPoint().x()) > reach)
                    continue;
                for (int i = 0; i < other->GetNoteHeadCount(); ++i) {
                    CScNoteHead* otherHead = other->GetNoteHead(i);
                    const long long dy =
                        otherHead ? std::llabs(otherHead->GetOffsetPoint().y() - Q.y()) : LLONG_MAX;
                    if (dy < nearestDy) {
                        nearestDy = dy;
                        found = other;
                        head = otherHead;
                    }
                }
            }
        }
        const CMPoint offset = found->GetOffsetPoint();
        const long long dx = offset.x() - Q.x();
        // A chord's own place is its staff's bottom line; the point is weighed against the head found, so a
        // curve just over a head high in one staff is not given to the chord of the staff above it.
        const long long dy = (head ? head->GetOffsetPoint().y() : offset.y()) - Q.y();
        const long long distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = found;
            bestDistance = distance;
            if (ppHead)
                *ppHead = qobject_cast<CScNoteHead*>(head);
        }
    }
    return best;
}

int CLoadSem::ChordColumn(CScSystem* system, CScBaseNote* chord, const SEMSystem* pSystem)
{
    CScBar* bar = chord ? chord->GetSuperBar() : nullptr;
    if (!bar)
        return 0;
    // The inverse of the search above: a staff's columns start at the staff's left edge in the record.
    int left = 0;
    int c = 0;
    for (CScSystemStaff* s = system ? system->GetVisibleSystemStaffAt(0) : nullptr; s;
         s = s->GetNextVisibleSystemStaff(), ++c) {
        if (s == bar->GetSuperSystemStaff() && pSystem && pSystem->pStaves && c < pSystem->nStaffCount)
            left = pSystem->pStaves[c].nLeft - pSystem->nLeft;
    }
    return ModelToPixel(chord->GetOffsetPoint().x() + bar->GetOffsetPoint().x()) + left;
}

bool CLoadSem::IsTieOnCurve(CScObject* reference, const SEMSystem* /*pSystem*/, CScTie* tie, QPoint p1,
                            QPoint p2, bool withStart, bool withEnd)
{
    if (!reference || !tie)
        return false;
    CScNoteHead* start = tie->GetStartNoteHead();
    CScStem* chord = start ? start->GetSuperStem() : nullptr;
    if (!chord)
        return false;
    const int b = chord->GetStaffSize();
    if (b == 0)
        return false;
    // The tie's ends: its heads' places on the page moved by the tie's own end offsets.
    CScNoteHead* end = tie->GetEndNoteHead() ? tie->GetEndNoteHead() : start;
    const int startY = GetBarOrigin(start->GetSuperBar()).y() + start->GetPosY() + tie->GetStartOffset().y();
    const int endY = GetBarOrigin(end->GetSuperBar()).y() + end->GetPosY() + tie->GetEndOffset().y();
    auto* referenceBar = qobject_cast<CScBar*>(reference);
    const CMPoint origin = referenceBar ? GetBarOrigin(referenceBar) : reference->GetAbsolutePos();
    const int ay = origin.y() + PixelToModel(p1.y());
    if (withStart && std::abs(startY - ay) > 3 * b)
        return false;
    const int by = origin.y() + PixelToModel(p2.y());
    return !withEnd || std::abs(endY - by) <= 3 * b;
}
