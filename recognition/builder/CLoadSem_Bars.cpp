#include "recognition/builder/CLoadSem.h"

#include "score/barattributes/CScClefMsg.h"

#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <algorithm>

void CLoadSem::LoadSystems()
{
    const SEMPage* page = EnginePage();
    if (!page || !page->pSystems || !m_pPage)
        return;
    for (int i = 0; i < page->nSystemCount; ++i) {
        CScSystem* system = m_pPage->GetSystemAt(i);
        if (system)
            LoadSystem(&page->pSystems[i], system);
    }
}

void CLoadSem::LoadSystem(SEMSystem* pSystem, CScSystem* system)
{
    if (!pSystem || !system || !m_pScore || !pSystem->pStaves)
        return;
    const QVector<int>* order = FindStaveMap(system);
    for (int i = 0; i < pSystem->nStaffCount; ++i) {
        int index = i;
        if (order && order->size() > i)
            index = order->at(i);
        if (index < 0)
            continue;
        CScStaff* staff = m_pScore->GetStaffAt(index);
        if (!staff)
            continue;
        LoadStaffBars(&pSystem->pStaves[i], staff, system);
        FitBeamsToBarInk(pSystem, system, i, staff);
    }
}

void CLoadSem::LoadStaffBars(SEMStaff* pStaff, CScStaff* staff, CScSystem* system)
{
    if (!pStaff || !staff || !system || !pStaff->pBars)
        return;
    for (int j = 0; j < SemBarCount(*pStaff); ++j) {
        if (CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + j))
            LoadBar(bar, &pStaff->pBars[j], pStaff, system);
    }
}

int CLoadSem::GetPrevBarLineRight(const SEMStaff* pStaff, int nBar)
{
    if (!pStaff || !pStaff->pBars || nBar <= 0 || nBar > SemBarCount(*pStaff))
        return 0;
    // The previous bar ends with its line, though a chord read at the line may be listed after it.
    const SEMBar& previous = pStaff->pBars[nBar - 1];
    for (int m = SemMsgCount(previous) - 1; m >= 0; --m)
        if (previous.pMsgs[m].nType == kMsgBarline)
            return previous.pMsgs[m].payload.barline.nRightPos;
    return 0;
}

bool CLoadSem::ClefOpensBar(const SEMBar& bar, const SEMClef& clef, int nPrevBarLineX) const
{
    if (PixelToModel(clef.posCentre.x - nPrevBarLineX) >= 8 * ScoreStaffHeightPt())
        return false;
    // A change printed after the bar's first notes is no less close in a short bar: taken for the bar's
    // own clef it would pitch the notes before it by the new clef.
    for (int m = 0; m < SemMsgCount(bar); ++m) {
        const SEMMsg& msg = bar.pMsgs[m];
        if (msg.nType == kMsgChord && msg.payload.chord.FlagPos.x < clef.posCentre.x)
            return false;
    }
    return true;
}

void CLoadSem::LoadBar(CScBar* bar, SEMBar* pBar, SEMStaff* pStaff, CScSystem* system)
{
    if (!bar || !pBar || !pStaff || !system)
        return;
    if (CScGuideBar* column = bar->GetSuperGuideBar())
        column->SetBarTime(bar->GetTimeSignFraction(), true);
    AssignBarVoices(bar, pBar);
    m_printedSignOffsets.clear();
    m_printedSigns.clear();
    const int index = static_cast<int>(pBar - pStaff->pBars);
    const int previousX = GetPrevBarLineRight(pStaff, index);
    LoadBarMessages(bar, system, pStaff, index, previousX);
    KeepPrintedAccidentals(bar);
    bar->UpdateLayout(0, false);
    bar->UpdateAccidentalVisibility();
    PlacePrintedAccidentals(bar);
    ReinsertBarNoteMarks(bar);
    if (pStaff->bOneLine) {
        bar->ConvertToStaffType(2);
        QList<CScObject*> notes;
        bar->GetVoiceNotes(0, &notes, true);
        if (notes.size() == 1 && notes[0]->IsKindOf(ScKind::kRest) &&
            static_cast<CScBaseNote*>(notes[0])->GetNoteType() == 2)
            notes[0]->Delete(true);
    }
}

void CLoadSem::KeepPrintedAccidentals(CScBar* bar)
{
    // Every head made with a sign shows it now. The bar's rules hide a sign the key or an earlier head
    // already implies, but a sign on the page is one the engraver chose to print (a courtesy natural, a
    // repeated sharp): it stays, forced, as a user's courtesy sign would.
    QList<CScNoteHead*> printed;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kStem))
            continue;
        auto* chord = static_cast<CScStem*>(sub);
        for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
            CScNoteHead* head = chord->GetNoteHead(h);
            if (head && (head->IsShowVariety() || m_printedSigns.contains(head)))
                printed.append(head);
        }
    }
    if (printed.isEmpty())
        return;
    bar->UpdateAccidentalVisibility();
    for (CScNoteHead* head : printed) {
        if (!head->IsShowVariety() && head->CalcVarietyKind(false) != 0)
            head->SetVarietyForcedShow(true);
    }
}

void CLoadSem::PlacePrintedAccidentals(CScBar* bar)
{
    // The score's own arrangement stacks a chord's signs in columns by its rule, which is not always the
    // engraver's: beside a second, or in a chord of two voices, a sign then stands a space or more from where
    // it is printed. The page shows where each sign goes, so each shown sign keeps its printed distance from
    // its head.
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(ScKind::kStem))
            continue;
        auto* chord = static_cast<CScStem*>(sub);
        for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
            CScNoteHead* head = chord->GetNoteHead(h);
            const auto printed = head ? m_printedSignOffsets.constFind(head) : m_printedSignOffsets.constEnd();
            if (printed == m_printedSignOffsets.constEnd() || head->CalcVarietyKind(true) == 0)
                continue;
            const CMRect sign = head->GetVarietyRect();
            const CMRect body = head->GetBoundRect();
            // The offset counts from the chord's column, where the head was printed.
            const int centre = body.left() + printed.value();
            head->SetVarietyPosX(static_cast<short>(centre + sign.Width() / 2));
        }
    }
    m_printedSignOffsets.clear();
}

void CLoadSem::LoadBarMessages(CScBar* bar, CScSystem* system, SEMStaff* pStaff, int nBar, int nPrevBarLineX)
{
    if (!pStaff || !pStaff->pBars || nBar < 0 || nBar >= SemBarCount(*pStaff))
        return;
    SEMBar& engineBar = pStaff->pBars[nBar];
    if (!engineBar.pMsgs)
        return;
    // The engine reads a rest of many flags, printed large, now and then as a column of shorter rests, one
    // over the other where the printed rest has its flags: each would add its own time to the bar. Two
    // voices' rests in one column stand apart, each clear of the other's glyph by more than half a space;
    // rests of a quarter or shorter in one column whose glyphs meet are one printed rest, and it keeps the
    // reading with the most flags (the nearest to the printed rest, which has at least as many).
    auto restType = [](const SEMChord& chord) {
        const int shape = chord.notes[0].nShape;
        return chord.nNoteCount > 0 && shape >= 5 && shape <= 13 ? shape - 5 : -1;
    };
    // Half the glyph's height in half spaces, from the quarter (type 3) on: the eighth is two spaces tall and
    // every further flag adds a space.
    auto halfHeight = [](int type) { return type == 3 ? 3 : type - 2; };
    auto isStackedRest = [&](int m) {
        const SEMChord& chord = engineBar.pMsgs[m].payload.chord;
        const int type = restType(chord);
        if (type < 3)
            return false;
        for (int o = 0; o < SemMsgCount(engineBar); ++o) {
            if (o == m || engineBar.pMsgs[o].nType != kMsgChord)
                continue;
            const SEMChord& other = engineBar.pMsgs[o].payload.chord;
            const int otherType = restType(other);
            if (otherType < 3 || otherType < type || (otherType == type && o > m))
                continue;
            if (std::abs(PixelToModel(other.FlagPos.x) - PixelToModel(chord.FlagPos.x)) > bar->GetLineSpace())
                continue;
            const int gap = std::abs(other.notes[0].nPitchPos - chord.notes[0].nPitchPos) - halfHeight(type) -
                            halfHeight(otherType);
            if (gap <= 1)
                return true;
        }
        return false;
    };
    // A system's staves open with their clefs, some three spaces from the staff's left end, and nothing is
    // printed before them: a rest there is the clef's ink read as a rest (an F clef's body and dots on a
    // turned or coarse page). A one-line staff may open without a clef.
    auto standsInOpeningClef = [&](int m) {
        const SEMChord& chord = engineBar.pMsgs[m].payload.chord;
        return nBar == 0 && !pStaff->bOneLine && restType(chord) >= 0 &&
               chord.FlagPos.x < 3 * pStaff->nStaffSize / 4;
    };
    m_cueSizeChords = FindCueSizeChords(engineBar, ModelToPixel(bar->GetLineSpace()));
    for (int m = 0; m < SemMsgCount(engineBar); ++m) {
        if (engineBar.pMsgs[m].nType == kMsgChord && !isStackedRest(m) && !standsInOpeningClef(m))
            LoadChord(bar, system, engineBar.pMsgs[m].payload.chord);
    }
    m_cueSizeChords.clear();
    // The beams are joined before any clef change: the change lays the bar out, and a stem not yet under
    // its beam would take the score's own direction and length there, losing the end the page showed.
    MakeBarBeams(bar);
    MakeBarTuplets(bar);
    // Clef changes come after the bar's notes: the change re-pitches the notes right of it, which must
    // exist by then (a clef change carries no pitch rule of its own for notes made after it).
    for (int m = 0; m < SemMsgCount(engineBar); ++m) {
        // The bar's own clef was set with the bar's attributes.
        if (engineBar.pMsgs[m].nType == kMsgClef &&
            !ClefOpensBar(engineBar, engineBar.pMsgs[m].payload.clef, nPrevBarLineX))
            AddClefChange(bar, engineBar.pMsgs[m].payload.clef, nPrevBarLineX, nBar);
    }
}

void CLoadSem::LoadChord(CScBar* bar, CScSystem* system, const SEMChord& chord)
{
    QList<SemCrossStaffHead> crossStaff;
    CScBaseNote* note = CreateNoteRest(system, bar, &crossStaff, chord);
    if (!note)
        return;
    bar->AddSubObject(note);
    MoveCrossStaffHeads(bar, note, crossStaff);
    CollectBeamNote(bar, note, chord);
    CollectTupletNote(note, chord);
    AddArticulations(bar, note, chord);
}

void CLoadSem::AddClefChange(CScBar* bar, const SEMClef& clef, int nPrevBarLineX, int /*nBar*/)
{
    if (!bar)
        return;
    const int x = clef.posCentre.x;
    const int clefType = ClefTypeFromShape(clef.nShape, clef.nPitchPos);
    const int clefX = PixelToModel(x - nPrevBarLineX - 16);
    // The notes after the change were pitched under the clef in force where it stands: the bar's own, or an
    // earlier change of the bar (a staff that goes from F to G and back within one bar).
    unsigned char previousClef = bar->GetClefType();
    int previousX = -1;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* earlier = qobject_cast<CScClefMsg*>(sub);
        if (earlier && earlier->GetPosX() < clefX && earlier->GetPosX() >= previousX) {
            previousClef = earlier->GetClefType();
            previousX = earlier->GetPosX();
        }
    }
    // The clef object itself comes with the clef class; until then the change lives in the pitches it gives.
    if (CScObject* object = VRObjectClassTable::CreateObject(ScKind::kClef, bar)) {
        const unsigned char type = static_cast<unsigned char>(clefType);
        const unsigned char lineKind = bar->GetStaffLineKind();
        const unsigned char size = 75;
        object->SetProperty(50, &type);
        object->SetProperty(52, &lineKind);
        object->SetProperty(51, &size);
        object->SetPosX(clefX);
        object->SetPosY(0);
        bar->AddSubObject(object);
        object->Invalidate();
    }
    bool carryOn = bar->ApplyClefChange(static_cast<unsigned char>(clefType), previousClef,
                                        static_cast<short>(clefX), -1);
    // Each later bar up to the staff's next clef was pitched under the clef carried into it.
    for (CScBar* next = bar->GetNextBar(); carryOn && next && !m_barsWithOwnClef.contains(next);
         next = next->GetNextBar())
        carryOn = next->ApplyClefChange(static_cast<unsigned char>(clefType), next->GetClefType(), -1, -1);
    bar->UpdateLayout(0, true);
}

void CLoadSem::ReinsertBarNoteMarks(CScBar* bar)
{
    if (!bar)
        return;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note)
            continue;
        // Marks stand in kind order below their note, so the layout meets them as it stacks them.
        QList<CScNoteMarkMsg*> marks;
        for (CScObject* child = note->GetFirstSubObject(); child; child = child->GetNextObject()) {
            if (auto* mark = qobject_cast<CScNoteMarkMsg*>(child))
                marks.append(mark);
        }
        if (marks.size() < 2)
            continue;
        std::stable_sort(marks.begin(), marks.end(),
                         [](CScNoteMarkMsg* a, CScNoteMarkMsg* b) { return a->GetKind() < b->GetKind(); });
        for (CScNoteMarkMsg* mark : marks) {
            note->RemoveSubObject(mark, false);
            note->AddSubObject(mark);
            mark->ApplyToNote(false, static_cast<unsigned long>(-1));
        }
    }
}
