#include "recognition/builder/CLoadSem.h"

#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The engine counts the beam lines at each side of a stem, stubs included; the score keeps the lines that run
// on to the neighbour's stem apart from the stubs, and draws a joined line only where the neighbour has it
// too. So a side's lines beyond its neighbour's become stubs: the sixteenth after a dotted eighth has two
// lines on its left, one of them joined. A note without lines on either side (another layer's note between
// the beam's stems) is passed over, as the drawing passes over it; neighbours always share the main line.
void SplitBeamStubs(const QList<CScBaseNote*>& run)
{
    QList<CScBaseNote*> beamed;
    for (CScBaseNote* note : run) {
        if (note->GetLeftBeamJoined() > 0 || note->GetRightBeamJoined() > 0)
            beamed.append(note);
    }
    const int n = beamed.size();
    QVector<int> leftJoined(n, 0);
    QVector<int> rightJoined(n, 0);
    for (int i = 0; i + 1 < n; ++i) {
        const int shared =
            std::max(1, std::min<int>(beamed[i]->GetRightBeamJoined(), beamed[i + 1]->GetLeftBeamJoined()));
        rightJoined[i] = shared;
        leftJoined[i + 1] = shared;
    }
    for (int i = 0; i < n; ++i) {
        CScBaseNote* note = beamed[i];
        const int leftStubs = note->GetLeftBeamStubs() +
                              std::max(0, static_cast<int>(note->GetLeftBeamJoined()) - leftJoined[i]);
        const int rightStubs = note->GetRightBeamStubs() +
                               std::max(0, static_cast<int>(note->GetRightBeamJoined()) - rightJoined[i]);
        note->SetLeftBeam(static_cast<unsigned char>(leftJoined[i]), static_cast<unsigned char>(leftStubs));
        note->SetRightBeam(static_cast<unsigned char>(rightJoined[i]),
                           static_cast<unsigned char>(rightStubs));
    }
}

// Joins the run from first to last (the same voice and grace state) to the beam. Refused, with nothing
// changed, for a missing or single note, a run that never reaches last, and a quarter or longer on the way:
// such notes carry no beam.
bool JoinBeam(CScBeam* beam, CScBaseNote* first, CScBaseNote* last)
{
    if (!beam || !first || !last || first == last)
        return false;
    QList<CScBaseNote*> run;
    for (CScBaseNote* note = first; note; note = note->GetNextNote(true, true, first->IsGrace())) {
        if (note->GetNoteType() < 4 || run.contains(note))
            return false;
        run.append(note);
        if (note == last)
            break;
    }
    if (run.isEmpty() || run.last() != last)
        return false;
    SplitBeamStubs(run);
    for (CScBaseNote* note : run)
        note->SetBeam(beam);
    beam->SetFirstNote(first);
    beam->SetLastNote(last);
    return true;
}

// Height of the beam lines below the first at a chord: one more line per shorter value, at the beam's own
// line pitch (smaller under grace notes), toward the heads.
int ExtraBeamHeight(const CScBeam* beam, CScStem* chord)
{
    const int lines = qMax(1, chord->GetNoteType() - 3);
    const int height = (lines - 1) * beam->GetBeamLinePitch();
    return chord->GetAutoStemType() == 1 ? height : -height;
}

} // namespace

void CLoadSem::CollectBeamNote(CScBar* /*bar*/, CScBaseNote* note, const SEMChord& chord)
{
    if (!note || chord.beam.nNodeCount <= 1)
        return;
    int found = -1;
    for (int i = 0; i < m_barBeams.size(); ++i) {
        if (static_cast<int>(m_barBeams[i].nBeamNo) == chord.beam.nID) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        SemMake_Beam record;
        record.nBeamNo = static_cast<short>(chord.beam.nID);
        record.pFirst = note;
        record.pLast = note;
        m_barBeams.append(record);
    } else {
        SemMake_Beam& record = m_barBeams[found];
        if (static_cast<CScBaseNote*>(record.pFirst)->GetPosX() > note->GetPosX())
            record.pFirst = note;
        if (static_cast<CScBaseNote*>(record.pLast)->GetPosX() <= note->GetPosX())
            record.pLast = note;
    }
    note->SetLeftBeam(static_cast<unsigned char>(chord.beam.nCountOfLeft & 0xFF), 0);
    note->SetRightBeam(static_cast<unsigned char>(chord.beam.nCountOfRight & 0xFF), 0);
}

void CLoadSem::MakeBarBeams(CScBar* bar)
{
    const int lineSpace = bar ? bar->GetLineSpace() : 24;
    while (!m_barBeams.isEmpty()) {
        const SemMake_Beam record = m_barBeams.takeLast();
        auto* first = static_cast<CScBaseNote*>(record.pFirst);
        auto* last = static_cast<CScBaseNote*>(record.pLast);
        // A record whose ends are missing or mix grace and plain notes is misread ink: it alone is skipped,
        // the bar's other beams are still made.
        if (!first || !last || first->IsGrace() != last->IsGrace() || first == last)
            continue;
        bool taken = false;
        for (CScBaseNote* note = first; note; note = note->GetNextNote(true, true, first->IsGrace())) {
            if (note->GetBeam()) {
                taken = true;
                break;
            }
            if (note == last)
                break;
        }
        if (taken)
            continue;
        auto* firstChord = qobject_cast<CScStem*>(first);
        auto* lastChord = qobject_cast<CScStem*>(last);
        const int s1 = first->GetLinePosY();
        const int s2 = last->GetLinePosY();
        // The engine's stem end is the beam's outer edge; the score draws the main line, half a line space
        // thick, centred on the stem end, so each end stem stops a quarter space inside that edge, toward its
        // heads, down as up: the main line then covers the printed one and the further lines theirs.
        auto adjusted = [lineSpace](CScStem* chord, int s) {
            return chord->GetAutoStemType() == 1 ? s + lineSpace / 4 : s - lineSpace / 4;
        };
        const int e1 = firstChord ? adjusted(firstChord, s1) : s1;
        const int e2 = lastChord ? adjusted(lastChord, s2) : s2;
        for (CScStem* chord : {firstChord, lastChord}) {
            if (chord) {
                chord->ArrangeNoteHeads(true);
                chord->ArrangeVarieties();
            }
        }
        CScPart* part = bar ? qobject_cast<CScPart*>(bar->GetSuperObjectOfKind(ScKind::kPart)) : nullptr;
        auto* beam = part ? qobject_cast<CScBeam*>(part->CreateMultiNodeObject(ScKind::kBeam)) : nullptr;
        if (!beam)
            continue;
        if (!JoinBeam(beam, first, last)) {
            if (CScObjectList* list = qobject_cast<CScObjectList*>(beam->GetSuperObject()))
                list->RemoveSubObject(beam, true);
            continue;
        }
        first->SetStemEndY(e1);
        last->SetStemEndY(e2);
        // The end stems keep the ends the engine saw, also through the bar layouts that follow; only the
        // inner stems follow the line between them.
        beam->UpdateLayout(false);
        for (CScStem* chord : {firstChord, lastChord}) {
            if (chord) {
                chord->ArrangeNoteHeads(true);
                chord->ArrangeVarieties();
            }
        }
    }
}

bool CLoadSem::GetBarXRange(int nSystem, int nStaff, int nBar, int* pLeft, int* pRight) const
{
    const SEMPage* page = EnginePage();
    if (!m_pServices || !page || nSystem < 0 || nSystem >= page->nSystemCount || !page->pSystems)
        return false;
    const SEMSystem& system = page->pSystems[nSystem];
    if (nStaff < 0 || nStaff >= system.nStaffCount || !system.pStaves)
        return false;
    const SEMStaff& staff = system.pStaves[nStaff];
    if (nBar < 0 || nBar >= SemBarCount(staff) || !staff.pBars)
        return false;
    const int pageStaff = m_pServices->GetSystemStaff(nSystem, nStaff);
    if (pageStaff < 0)
        return false;
    const int staffLeft = m_pServices->GetStaffLeft(pageStaff);
    int left = staffLeft;
    int right = m_pServices->GetStaffRight(pageStaff);
    // Bar-line positions are result units from the staff's left end; the pixel range needs page pixels.
    const int spacing = page->nSpacing > 0 ? page->nSpacing : 16384;
    auto toPixels = [staffLeft, spacing](int column) {
        return staffLeft + static_cast<int>(static_cast<long long>(column) * spacing / 16384);
    };
    auto firstBarline = [](const SEMBar& bar) -> const SEMBarline* {
        for (int m = 0; m < SemMsgCount(bar); ++m) {
            if (bar.pMsgs[m].nType == kMsgBarline)
                return &bar.pMsgs[m].payload.barline;
        }
        return nullptr;
    };
    if (nBar > 0) {
        if (const SEMBarline* before = firstBarline(staff.pBars[nBar - 1]))
            left = toPixels(before->nRightPos);
    }
    if (const SEMBarline* own = firstBarline(staff.pBars[nBar]))
        right = toPixels(own->nRightPos);
    *pLeft = left;
    *pRight = right;
    return left < right;
}

SemBox CLoadSem::GetBarStaffBox(int nSystem, int nStaff, int nBar) const
{
    int left = 0;
    int right = 0;
    if (!GetBarXRange(nSystem, nStaff, nBar, &left, &right))
        return SemBox();
    const int pageStaff = m_pServices->GetSystemStaff(nSystem, nStaff);
    const bool oneLine = m_pServices->IsOneLineStaff(pageStaff);
    const int topLine = oneLine ? 2 : 0;
    const int bottomLine = oneLine ? 2 : 4;
    const int ys[4] = {m_pServices->GetStaffLineY(pageStaff, topLine, left),
                       m_pServices->GetStaffLineY(pageStaff, topLine, right - 1),
                       m_pServices->GetStaffLineY(pageStaff, bottomLine, left),
                       m_pServices->GetStaffLineY(pageStaff, bottomLine, right - 1)};
    const int pad = qMax(1, m_pServices->ScaleByStaffSpace(10));
    SemBox box;
    box.left = left;
    box.right = right;
    box.top = qMin(qMin(ys[0], ys[1]), qMin(ys[2], ys[3])) - pad;
    box.bottom = qMax(qMax(ys[0], ys[1]), qMax(ys[2], ys[3])) + pad;
    return box;
}

SemBox CLoadSem::GetChordBox(int nSystem, int nStaff, const SEMChord& chord) const
{
    SemBox box;
    if (!m_pServices)
        return box;
    const int pageStaff = m_pServices->GetSystemStaff(nSystem, nStaff);
    int y = 0;
    int x = 0;
    if (!m_pServices->StaffPointToPagePixel(pageStaff, chord.FlagPos.y, chord.FlagPos.x, &y, &x))
        return box;
    const int r = qMax(2, m_pServices->ScaleByStaffSpace(60));
    box = SemBox{x - r, y - r, x + r + 1, y + r + 1};
    const int count = qBound(0, chord.nNoteCount, kChordNoteSlots);
    for (int i = 0; i < count; ++i) {
        // Steps are half staff spaces, 8 rows each; the middle line is step 0 and row 32.
        int hy = 0;
        int hx = 0;
        if (m_pServices->StaffPointToPagePixel(pageStaff, 32 + 8 * chord.notes[i].nPitchPos, chord.FlagPos.x,
                                               &hy, &hx))
            box.Unite(SemBox{hx - 2 * r, hy - r, hx + 2 * r + 1, hy + r + 1});
    }
    return box;
}

SemBox CLoadSem::GetBeamBox(int nSystem, int nStaff, const SEMBar* pBar, int nBeamNo) const
{
    SemBox box;
    if (!m_pServices || !pBar || !pBar->pMsgs)
        return box;
    const int pageStaff = m_pServices->GetSystemStaff(nSystem, nStaff);
    const int spread = m_pServices->ScaleByStaffSpace(20);
    const int r = spread > 1 ? spread : 2;
    int contributions = 0;
    for (int m = 0; m < SemMsgCount(*pBar); ++m) {
        const SEMMsg& msg = pBar->pMsgs[m];
        if (msg.nType != kMsgChord || msg.payload.chord.beam.nID != nBeamNo ||
            msg.payload.chord.beam.nNodeCount <= 1)
            continue;
        int y = 0;
        int x = 0;
        if (!m_pServices->StaffPointToPagePixel(pageStaff, msg.payload.chord.FlagPos.y,
                                                msg.payload.chord.FlagPos.x, &y, &x))
            continue;
        box.Unite(SemBox{x - r, y - r, x + r + 1, y + r + 1});
        ++contributions;
    }
    return contributions >= 2 ? box : SemBox();
}

SemBox CLoadSem::GetBarRegion(int nSystem, int nStaff, int nBar) const
{
    SemBox region = GetBarStaffBox(nSystem, nStaff, nBar);
    const SEMPage* page = EnginePage();
    if (!page || nSystem < 0 || nSystem >= page->nSystemCount || !page->pSystems)
        return region;
    const SEMSystem& system = page->pSystems[nSystem];
    if (nStaff < 0 || nStaff >= system.nStaffCount || !system.pStaves)
        return region;
    const SEMStaff& staff = system.pStaves[nStaff];
    if (nBar < 0 || nBar >= SemBarCount(staff) || !staff.pBars)
        return region;
    const SEMBar& bar = staff.pBars[nBar];
    const int count = SemMsgCount(bar);
    // Only the beam numbers that occur in the bar: a huge engine number must not become a huge loop.
    QList<int> beamNumbers;
    for (int m = 0; m < count; ++m) {
        const SEMMsg& msg = bar.pMsgs[m];
        if (msg.nType != kMsgChord)
            continue;
        region.Unite(GetChordBox(nSystem, nStaff, msg.payload.chord));
        if (msg.payload.chord.beam.nNodeCount > 1 && !beamNumbers.contains(msg.payload.chord.beam.nID))
            beamNumbers.append(msg.payload.chord.beam.nID);
    }
    for (int number : beamNumbers)
        region.Unite(GetBeamBox(nSystem, nStaff, &bar, number));
    return region;
}

SemBox CLoadSem::GetBarInkBox(int nSystem, int nStaff, int nBar) const
{
    SemBox region = GetBarRegion(nSystem, nStaff, nBar);
    if (!region.IsValid() || !m_pServices)
        return SemBox();
    const int w = m_pServices->GetPageWidth();
    const int h = m_pServices->GetPageHeight();
    if (w <= 0 || h <= 0)
        return SemBox();
    region.left = qBound(0, region.left, w - 1);
    region.top = qBound(0, region.top, h - 1);
    region.right = qBound(0, region.right, w);
    region.bottom = qBound(0, region.bottom, h);
    if (!region.IsValid())
        return SemBox();
    SemBox ink{region.right, region.bottom, region.left, region.top};
    bool any = false;
    for (int y = region.top; y < region.bottom; ++y) {
        int nFirst = 0;
        int nLast = 0;
        if (!m_pServices->FindInkInRow(y, region.left, region.right, &nFirst, &nLast))
            continue;
        any = true;
        ink.left = qMin(ink.left, nFirst);
        ink.top = qMin(ink.top, y);
        ink.right = qMax(ink.right, nLast + 1);
        ink.bottom = qMax(ink.bottom, y + 1);
    }
    return any ? ink : SemBox();
}

void CLoadSem::FitBeamsToBarInk(SEMSystem* pSystem, CScSystem* system, int nStaff, CScStaff* staff)
{
    const SEMPage* page = EnginePage();
    if (!pSystem || !system || !staff || !page || nStaff < 0 || nStaff >= pSystem->nStaffCount ||
        !pSystem->pStaves)
        return;
    const int systemIndex = system->GetIndexInPage();
    const SEMStaff& engineStaff = pSystem->pStaves[nStaff];
    for (int j = 0; j < SemBarCount(engineStaff); ++j) {
        CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + j);
        if (!bar)
            continue;
        const SemBox ink = GetBarInkBox(systemIndex, nStaff, j);
        if (!ink.IsValid())
            continue;
        // Page pixels into the engine frame first, then into model units.
        int y0 = ink.top;
        int x0 = ink.left;
        int y1 = ink.bottom;
        int x1 = ink.right;
        MapFromSourceImage(&y0, &x0, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
        MapFromSourceImage(&y1, &x1, page->nSkewAngle, page->nRowOffset, page->nColOffset, page->nSpacing);
        int T = PixelToModel(qMin(y0, y1));
        int Bt = PixelToModel(qMax(y0, y1)) - 1;
        if (m_pPage) {
            // The ink is measured on the page; chords answer their place in the page's drawing plane.
            const CMPoint pageOrigin = m_pPage->GetAbsolutePos();
            T += pageOrigin.y();
            Bt += pageOrigin.y();
        }
        const int lineSpace = bar->GetLineSpace();
        const int minimum = qMax(1, lineSpace / 2);
        QList<CScBeam*> handled;
        for (CScObject* object = bar->FindSubObject(ScKind::kStem); object;
             object = object->GetNextObjectOfKind(ScKind::kStem)) {
            auto* chord = static_cast<CScStem*>(object);
            CScBeam* beam = chord->GetBeam();
            if (!beam || handled.contains(beam))
                continue;
            handled.append(beam);
            const unsigned char direction = chord->GetAutoStemType();
            const CMPoint barOrigin = GetBarOrigin(bar);
            bool measured = false;
            int smallestTop = 0;
            int largestBottom = 0;
            QList<CScStem*> members;
            for (CScBaseNote* member = beam->GetFirstNoteInBeam(); member;
                 member = beam->GetNextNoteInBeam(member)) {
                auto* memberChord = qobject_cast<CScStem*>(member);
                if (memberChord && memberChord->GetBeam() == beam && !members.contains(memberChord)) {
                    members.append(memberChord);
                    // The beam's main line at the member: the end stems' own ends, the line between them inside.
                    const int e1 = barOrigin.y() + memberChord->GetPosY() + beam->GetBeamPosYAt(memberChord);
                    const int e2 = e1 + ExtraBeamHeight(beam, memberChord);
                    // Half of one line as the beam draws it: a grace beam's lines are thinner.
                    const int h = qMax(1, beam->GetBeamThickness() / 2);
                    const int top = qMin(e1, e2) - h;
                    const int bottom = qMax(e1, e2) + h;
                    smallestTop = measured ? qMin(smallestTop, top) : top;
                    largestBottom = measured ? qMax(largestBottom, bottom) : bottom;
                    measured = true;
                }
                if (member == beam->GetLastNoteInBeam())
                    break;
            }
            if (!measured)
                continue;
            int shift = 0;
            if (direction == 1 && smallestTop < T)
                shift = T - smallestTop;
            else if (direction == 2 && largestBottom > Bt)
                shift = largestBottom - Bt;
            if (shift <= 0)
                continue;
            for (CScStem* member : members) {
                const int length = qMax(minimum, member->GetStemLengthNow() - shift);
                member->SetStemLength(static_cast<short>(length), member->GetAutoStemType());
            }
            beam->Invalidate();
        }
    }
}
