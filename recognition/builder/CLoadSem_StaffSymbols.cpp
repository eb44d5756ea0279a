// The symbols the engine keeps beside the notes of each staff and system: dynamics and hairpins, volta
// brackets, slurs and ties, grace-note slurs and arpeggio lines.

#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/TremoloAttachment.h"

#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/core/KindCode.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>
#include <cmath>

namespace {

struct DynamicKind
{
    short nKind;
    const char* pszText;
};

// Engine dynamic types 2 to 18: the mark's kind and, for kind 0, the free text it shows.
const DynamicKind kDynamicKinds[] = {
    {1, ""},  {2, ""},  {3, ""},  {4, ""}, {5, ""},  {6, ""},  {7, ""},     {8, ""},     {0, "ffff"},
    {11, ""}, {13, ""}, {12, ""}, {9, ""}, {10, ""}, {14, ""}, {0, "sfpp"}, {0, "pppp"},
};

DynamicKind DynamicKindOfType(int nType)
{
    const int index = nType - 2;
    if (index < 0 || index >= static_cast<int>(sizeof kDynamicKinds / sizeof kDynamicKinds[0]))
        return {0, ""};
    return kDynamicKinds[index];
}

// The last bar the staff holds at or before the system's bar index, counting down from it; null when the
// staff holds none of the system's bars up to there.
CScBar* LastExistingBar(CScSystem* system, CScStaff* staff, int index)
{
    for (int i = index; i >= 0; --i) {
        if (CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + i))
            return bar;
    }
    return nullptr;
}

// A spanner that starts in one bar and ends in another: both ends, its bar count, aliases in the bars
// between.
void FinishSpanner(CScMultiBarMsg* spanner, CScBar* start, CScBar* end, CMPoint endPoint)
{
    spanner->SetInterBarNum(qMax(0, end->GetBarNo() - start->GetBarNo()));
    spanner->SetEndPoint(end, endPoint);
}

} // namespace

int CLoadSem::ScaleByStaffHeight(int v) const
{
    const double scaled = v * static_cast<double>(m_fStaffSizeRatio) * m_nStaffHeight / 16.0;
    const double whole = std::floor(scaled);
    return static_cast<int>(whole) + (scaled - whole > 0.5 ? 1 : 0);
}

CScBar* CLoadSem::FindBarAtX(CScSystem* system, CScStaff* staff, int x, int* pOffset)
{
    if (!system || !staff)
        return nullptr;
    const int X = PixelToModel(x);
    const int first = system->GetFirstBarNo();
    const int count = system->GetBarCount();
    int i = 0;
    for (; i < count; ++i) {
        CScBar* bar = staff->GetBarAt(first + i);
        if (bar && bar->GetPosX() > X)
            break;
    }
    if (i > 0)
        --i;
    // A gap in the staff's bars falls back to the last bar before it.
    CScBar* bar = LastExistingBar(system, staff, qMin(i, count - 1));
    if (bar && pOffset)
        *pOffset = X - bar->GetPosX();
    return bar;
}

void CLoadSem::LoadStaves()
{
    const SEMPage* page = EnginePage();
    if (!page || !m_pPage || !m_pScore || !page->pSystems)
        return;
    for (int i = 0; i < page->nSystemCount; ++i) {
        CScSystem* system = m_pPage->GetSystemAt(i);
        if (!system)
            continue;
        const SEMSystem& record = page->pSystems[i];
        const QVector<int>* map = FindStaveMap(system);
        for (int j = 0; record.pStaves && j < record.nStaffCount; ++j) {
            int index = j;
            if (map) {
                if (j >= map->size() || map->at(j) < 0)
                    continue;
                index = map->at(j);
            }
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(index);
            CScStaff* staff = systemStaff && systemStaff->GetStaff() ? systemStaff->GetStaff()
                                                                     : m_pScore->GetStaffAt(index);
            if (!staff)
                continue;
            const SEMStaff& staffRecord = record.pStaves[j];
            LoadStaffTexts(system, staff, staffRecord);
            LoadLyricLines(system, staff, staffRecord);
            LoadDynamics(system, staff, staffRecord);
            LoadEndings(system, staff, staffRecord);
            LoadRecognizedTexts(system, staff, staffRecord);
        }
        LoadSlurs(m_pPage, system, &record);
        AddGraceNoteSlurs(m_pPage, system);
        AttachTremolosToSystem(*this, m_pScore, system, &record);
    }
}

void CLoadSem::LoadDynamics(CScSystem* system, CScStaff* staff, const SEMStaff& record)
{
    if (!record.pDynamics)
        return;
    for (int k = 0; k < record.nDynamicCount; ++k) {
        const SEMDynamic& dynamic = record.pDynamics[k];
        if (dynamic.nType >= 2) {
            int offset = 0;
            CScBar* bar = FindBarAtX(system, staff, dynamic.nC, &offset);
            if (!bar)
                continue;
            const DynamicKind kind = DynamicKindOfType(dynamic.nType);
            auto* mark = new CScDynamicMsg(bar);
            mark->SetDynamicKind(kind.nKind);
            mark->SetDynamicString(CMString(QString::fromLatin1(kind.pszText)));
            mark->SetPosX(offset);
            mark->SetPosY(GetStemEndY(dynamic.nR));
            bar->AddSubObject(mark);
            const int halfWidth =
                dynamic.nC0 < dynamic.nC ? PixelToModel(dynamic.nC) - PixelToModel(dynamic.nC0) : 0;
            m_middlePlacedMarks.append(qMakePair(QPointer<CScObject>(mark), halfWidth));
            continue;
        }
        int offset = 0;
        CScBar* start = FindBarAtX(system, staff, dynamic.nC0, &offset);
        if (!start)
            continue;
        auto* hairpin = new CScCrescendoMsg(start);
        hairpin->SetPosX(offset);
        hairpin->SetPosY(GetStemEndY(dynamic.nR));
        CScBar* end = FindBarAtX(system, staff, dynamic.nC1);
        if (!end)
            end = start;
        hairpin->SetInversed(dynamic.nType == 0);
        FinishSpanner(hairpin, start, end,
                      CMPoint(PixelToModel(dynamic.nC1) - end->GetPosX(), hairpin->GetPosY()));
        hairpin->SetGapWidth(static_cast<short>((hairpin->GetLineSpace() + 1) / 2));
        start->AddSubObject(hairpin);
        hairpin->CreateAliases(false);
    }
}

void CLoadSem::LoadEndings(CScSystem* system, CScStaff* staff, const SEMStaff& record)
{
    if (!record.pEndings)
        return;
    for (int k = 0; k < record.nEndingCount; ++k) {
        const SEMEnding& ending = record.pEndings[k];
        if (ending.nType > 1)
            continue;
        int offset = 0;
        CScBar* start = FindBarAtX(system, staff, ending.nC0, &offset);
        if (!start)
            continue;
        auto* bracket = new CScEndingMsg(start);
        bracket->SetLabel(QStringLiteral("1"));
        bracket->SetLineType(0);
        bracket->SetPosX(offset);
        bracket->SetPosY(GetStemEndY(ending.nR));
        CScBar* end = FindBarAtX(system, staff, ending.nC1);
        if (!end)
            end = start;
        FinishSpanner(bracket, start, end,
                      CMPoint(PixelToModel(ending.nC1) - end->GetPosX(), bracket->GetPosY()));
        start->AddSubObject(bracket);
        bracket->CreateAliases(false);
    }
}

namespace {

// The chord's staff among the visible staves of its system (the engine staff of the same place), -1 when
// the chord is in no shown staff.
int VisibleStaffIndexOf(CScSystem* system, CScBaseNote* note)
{
    CScBar* bar = note ? note->GetSuperBar() : nullptr;
    CScSystemStaff* own = bar ? bar->GetSuperSystemStaff() : nullptr;
    int c = 0;
    for (CScSystemStaff* s = system->GetVisibleSystemStaffAt(0); s; s = s->GetNextVisibleSystemStaff(), ++c) {
        if (s == own)
            return c;
    }
    return -1;
}

// Whether a head continues the head a tie comes from: a sign holds only to its bar's end, so the engraver
// prints none on the tied head over the bar line (a flat, or a natural against the key), and the head at the
// same step without a sign of its own sounds the pitch the tie carries over. The same holds for a head tied
// on from that one in its bar: its step was never signed in the bar, yet the chain keeps one pitch. In a bar
// that printed the sign itself the two keys agree already.
bool ContinuesTiedPitch(CScNoteHead* head, CScNoteHead* other)
{
    const bool carriedInBar = other->GetSuperBar() == head->GetSuperBar() && head->GetTieEndingHere() &&
                              head->CalcVarietyKind(true) == 0;
    return (other->GetSuperBar() != head->GetSuperBar() || carriedInBar) &&
           other->GetDiat() == head->GetDiat() && other->CalcVarietyKind(true) == 0;
}

// Whether the other head's chord is the next chord of the head's voice.
bool IsNextChordOf(CScNoteHead* head, CScNoteHead* other)
{
    CScStem* chord = head->GetSuperStem();
    return other && chord && other->GetSuperStem() == chord->GetNextNote(true, true, false);
}

// A tie accepted onto an unsigned head gives its end head the start's pitch (see ContinuesTiedPitch), and the
// heads it is tied on to after it.
void CarryPitchOverTie(CScTie* tie)
{
    CScNoteHead* start = tie ? tie->GetStartNoteHead() : nullptr;
    CScNoteHead* end = tie ? tie->GetEndNoteHead() : nullptr;
    if (!start || !end || end->GetMIDIKey() == start->GetMIDIKey())
        return;
    end->SetViewVarietyKind(start->CalcVarietyKind(false));
    end->UpdateMIDIKey();
    end->SetViewVarietyKind(-1);
    end->UpdateTiedHeads();
}

// Ties the head to the head of the same key in the next chord of its voice (in this bar or the next, where
// the same step without a sign of its own counts too); null when there is none or the two are tied
// already. The end head's pitch is left as read: the caller carries the start's over once the tie stands.
CScTie* TieHeadToNextChord(CScNoteHead* head)
{
    CScStem* chord = head ? head->GetSuperStem() : nullptr;
    auto* next = chord ? qobject_cast<CScStem*>(chord->GetNextNote(true, true, false)) : nullptr;
    CScPart* part = chord ? chord->GetPart() : nullptr;
    if (!next || !part)
        return nullptr;
    for (CScNoteHead* other = next->GetFirstNoteHead(); other; other = other->GetNextNoteHead()) {
        if (other->GetMIDIKey() != head->GetMIDIKey() && !ContinuesTiedPitch(head, other))
            continue;
        if (CScTie* existing = head->GetTieStartingHere())
            if (existing->GetEndNoteHead() == other)
                return nullptr;
        auto* tie = qobject_cast<CScTie*>(part->CreateMultiNodeObject(ScKind::kTie));
        if (!tie)
            return nullptr;
        tie->Connect(head, other, true);
        tie->Invalidate();
        return tie;
    }
    return nullptr;
}

// The system the chord is laid out in; null for a chord in no bar.
CScSystem* SystemOf(CScBaseNote* note)
{
    CScBar* bar = note ? note->GetSuperBar() : nullptr;
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? systemStaff->GetSuperSystem() : nullptr;
}

// Ties the head of the same key in the previous chord of the head's voice to the head; null when there is
// none or the two are tied already.
CScTie* TieHeadFromPreviousChord(CScNoteHead* head)
{
    CScStem* chord = head ? head->GetSuperStem() : nullptr;
    auto* previous = chord ? qobject_cast<CScStem*>(chord->GetPrevNote(true, true, false)) : nullptr;
    if (!previous)
        return nullptr;
    for (CScNoteHead* other = previous->GetFirstNoteHead(); other; other = other->GetNextNoteHead()) {
        if (other->GetMIDIKey() == head->GetMIDIKey() || ContinuesTiedPitch(other, head))
            return TieHeadToNextChord(other);
    }
    return nullptr;
}

// Lays a tie out on the side its printed curve bends to (1 above, 2 below). The tie rules choose a side from
// the stems alone, which the page does not follow where a lower voice's ties hang under its heads.
void LayOutTieOnSide(CScTie* tie, unsigned char direction)
{
    tie->SetDefaultShape(static_cast<char>(direction));
    tie->Invalidate();
}

// Lays a slur connected to its chords out on the given side (1 above, 2 below), over what lies between.
void LayOutSlurOnSide(CScSlur* slur, unsigned char direction)
{
    slur->SetDefaultPosition(static_cast<char>(direction));
    const short lift = slur->AvoidCollisions(direction);
    slur->SetSlurShape(direction, lift);
}

} // namespace

void CLoadSem::LoadSlurs(CScPage* /*page*/, CScSystem* system, const SEMSystem* pSystem)
{
    if (!system || !pSystem || !pSystem->pSlurs)
        return;
    const int count = qMin(pSystem->nSlurCount, pSystem->nSlurArraySize);
    for (int k = 0; k < count; ++k) {
        const SEMSlur& record = pSystem->pSlurs[k];
        // The side the curve bends to: a positive radius bends it down, under the notes.
        const unsigned char side = record.nRadius_10 > 0 ? 2 : 1;
        const QPoint left(record.m_ptLeftPos.x, record.m_ptLeftPos.y);
        const QPoint right(record.m_ptRightPos.x, record.m_ptRightPos.y);
        CScNoteHead* headA = nullptr;
        CScBaseNote* chordA = FindNoteAtPoint(system, left, pSystem, &headA, nullptr);
        if (!chordA)
            continue;
        CScNoteHead* headB = nullptr;
        CScBaseNote* chordB = FindNoteAtPoint(system, right, pSystem, &headB, chordA);
        if (!chordB || chordA->IsGrace() || chordB->IsGrace() || chordA->GetVoice() != chordB->GetVoice())
            continue;
        if (headA && headB) {
            // The curve check compares the tie's ends with the record's rows; those are rows of the system
            // record, which the check wants relative to the bar's origin on the bottom line of the staff.
            const int c = VisibleStaffIndexOf(system, chordA);
            int shift = 0;
            if (c >= 0 && c < pSystem->nStaffCount && pSystem->pStaves) {
                const SEMStaff& staff = pSystem->pStaves[c];
                shift = staff.nTop - pSystem->nTop + staff.nStaffSize;
            }
            const QPoint p1(left.x(), left.y() - shift);
            const QPoint p2(right.x(), right.y() - shift);
            // A tie bends away from its heads. A curve above the head that sags towards it, or one below
            // that rises towards it, is another mark's: a slur over the notes of the staff above, the
            // curved bracket of a tuplet there.
            auto bendsAwayFrom = [&](CScNoteHead* head) {
                CScBar* bar = head->GetSuperBar();
                CScStem* chord = head->GetSuperStem();
                const int space = std::max(1, chord ? chord->GetStaffSize() : 0);
                const int headY = GetBarOrigin(bar).y() + head->GetPosY();
                const int endsY = GetBarOrigin(bar).y() + PixelToModel((p1.y() + p2.y()) / 2);
                if (endsY < headY - space / 4)
                    return record.nRadius_10 <= 0;
                if (endsY > headY + space / 4)
                    return record.nRadius_10 >= 0;
                return true;
            };
            // True when the curve made a tie; a tie whose ends are off the curve's rows, or that bends
            // towards its head, is taken back, and the curve is then a slur between its chords.
            auto tieHead = [&](CScNoteHead* head) {
                CScTie* tie = TieHeadToNextChord(head);
                // A tie into the next system is drawn as a half curve to the system's end, so only its
                // start can be checked against the curve.
                const bool broken = tie && SystemOf(tie->GetEndNoteHead()->GetSuperStem()) != system;
                if (tie && (!IsTieOnCurve(head->GetSuperBar(), pSystem, tie, p1, p2, true, !broken) ||
                            !bendsAwayFrom(head))) {
                    tie->Delete(false);
                    return false;
                }
                CarryPitchOverTie(tie);
                if (tie)
                    LayOutTieOnSide(tie, side);
                return tie != nullptr;
            };
            if (headA == headB) {
                // Both ends beside one head: a curve lying left of it is the second half of a tie broken by a
                // system break, which ends at this head; it must not tie the head onward. The printed half
                // runs on over the head's left edge, so its middle is what lies left of the chord's column.
                if ((left.x() + right.x()) / 2 < ChordColumn(system, chordA, pSystem)) {
                    if (CScTie* tie = TieHeadFromPreviousChord(headA)) {
                        if (!IsTieOnCurve(headA->GetSuperBar(), pSystem, tie, p1, p2, false, true)) {
                            tie->Delete(false);
                        } else {
                            CarryPitchOverTie(tie);
                            LayOutTieOnSide(tie, side);
                        }
                    }
                    continue;
                }
                tieHead(headA);
                continue;
            }
            if (headA->CanTieTo(headB) || (IsNextChordOf(headA, headB) && ContinuesTiedPitch(headA, headB))) {
                auto* stem = qobject_cast<CScStem*>(chordA);
                QList<CScNoteHead*> heads;
                for (CScObject* sub = stem ? stem->GetFirstSubObject() : nullptr; sub;
                     sub = sub->GetNextObject()) {
                    if (auto* head = qobject_cast<CScNoteHead*>(sub))
                        heads.append(head);
                }
                if (heads.size() > 1) {
                    for (CScNoteHead* head : heads)
                        CarryPitchOverTie(TieHeadToNextChord(head));
                    continue;
                }
                if (tieHead(headA))
                    continue;
            }
        }
        auto* stemA = qobject_cast<CScStem*>(chordA);
        auto* stemB = qobject_cast<CScStem*>(chordB);
        CScPart* part = chordA->GetPart();
        if (!stemA || !stemB || !part)
            continue;
        // Connecting registers the slur with both chords and lays its curve out between them; it then takes
        // the side the page prints it on, which the curve's bend tells.
        if (auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur))) {
            if (slur->Connect(stemA, stemB)) {
                LayOutSlurOnSide(slur, side);
                slur->Invalidate();
            } else {
                slur->Delete(false);
            }
        }
    }
}

void CLoadSem::AddGraceNoteSlurs(CScPage* /*page*/, CScSystem* system)
{
    CScSystemStaff* systemStaff = system ? system->GetVisibleSystemStaffAt(0) : nullptr;
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    if (!staff)
        return;
    for (int i = 0; i < system->GetBarCount(); ++i) {
        CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + i);
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        if (!column || !column->IsVisible())
            continue;
        CScBaseNote* first = nullptr;
        for (CScObject* sub = bar->GetFirstSubObject(); sub && !first; sub = sub->GetNextObject())
            first = qobject_cast<CScBaseNote*>(sub);
        auto* c = qobject_cast<CScStem*>(first);
        while (c) {
            if (c->IsGrace()) {
                auto* n = qobject_cast<CScStem*>(c->GetNextNote(false, false, false));
                CScPart* part = c->GetPart();
                if (n && n != c && part) {
                    if (auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur))) {
                        // Connecting lays a grace note's slur out on its head's side, away from its stem.
                        if (slur->Connect(c, n))
                            slur->Invalidate();
                        else
                            slur->Delete(false);
                    }
                }
                if (n)
                    c = n;
            }
            c = qobject_cast<CScStem*>(c->GetNextNote(false, false, true));
        }
    }
}

void CLoadSem::LoadArpeggios()
{
    const SEMPage* page = EnginePage();
    if (!page || !m_pServices || !m_pPage || page->nOrigWidth <= 0)
        return;
    const int ratio = page->nWidth * 100 / page->nOrigWidth;
    for (const SemArpeggioCandidate& candidate : m_pServices->arpeggioCandidates) {
        const int height = PixelToModel(candidate.nHeight * ratio / 100);
        int y = candidate.y;
        int x = candidate.x;
        MapFromSourceImage(&y, &x, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
        QPoint relative;
        CScBar* bar = FindBarAtPixel(QPoint(x, y), &relative, false);
        if (!bar || relative.x() <= 0)
            continue;
        auto* system = qobject_cast<CScSystem*>(bar->GetSuperObjectOfKind(ScKind::kSystem));
        if (!system || relative.x() + bar->GetPosX() > system->GetWidth())
            continue;
        auto* arpeggio = new CScArpeggioMsg(bar);
        arpeggio->SetPosX(relative.x());
        arpeggio->SetPosY(relative.y());
        arpeggio->SetWidth(0);
        arpeggio->SetHeight(static_cast<short>(height));
        bar->AddSubObject(arpeggio);
    }
}
