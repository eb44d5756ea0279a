// Tuplet numbers over figures that hold fewer notes of the number's staff than a run of them: a tuplet whose
// notes pass between two staves, and a dotted note alone under a number.
//
// A piano's triplet of a quarter in the left hand and an eighth in the right has one bracket over both. The
// number stands between the two notes, over neither staff's group: each staff holds only its own note of it,
// and that note alone is under the number. Each staff's note gets a tuplet of its own, and beside it a hidden
// rest of the other staff's note holds the time that note plays, so both voices keep their places in the bar
// and the two parts of the figure still add up to one beat.
//
// The bracket of such a figure, over the staff whose chords it ends at, reaches back to the other hand's
// note: its hooks span both, and the other hand's note stands where this staff has none.
//
// A dotted quarter under a 3 among triplet eighths takes the time of three of them, a quarter: the number
// stands at that one note.

#include "recognition/builder/CLoadSem.h"

#include "recognition/diag/DiagLog.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The written length in ticks, no tuplet applied; 0 for a value the score has no length for.
int WrittenLength(CScScore* score, CScBaseNote* note)
{
    if (note->GetNoteType() < 1 || note->GetNoteType() > 8)
        return 0;
    return score->GetNoteTicks(note->GetNoteType(), static_cast<char>(note->GetDotCount()));
}

// The note type (1 a whole, each halving one more) of a plain value of that many ticks; 0 for any other
// length.
int PlainNoteType(int nWholeTicks, int nTicks)
{
    if (nTicks <= 0 || nWholeTicks % nTicks != 0)
        return 0;
    int nType = 1;
    for (int nParts = nWholeTicks / nTicks; nParts > 1; nParts /= 2) {
        if (nParts % 2 != 0)
            return 0;
        ++nType;
    }
    return nType <= 8 ? nType : 0;
}

int PagePosX(CScBaseNote* note)
{
    return CLoadSem::GetBarOrigin(note->GetSuperBar()).x() + note->GetPosX();
}

// The chords of a bar (no rests, no grace notes) in page order.
QList<CScBaseNote*> BarChords(CScBar* bar)
{
    QList<CScBaseNote*> chords;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (note && note->IsKindOf(ScKind::kStem) && !note->IsGrace())
            chords.append(note);
    }
    return chords;
}

// The bar of a system staff whose columns hold the page x, else null.
CScBar* BarAtPageX(CScSystemStaff* systemStaff, int x)
{
    for (int i = 0; systemStaff && i < systemStaff->GetBarCount(); ++i) {
        CScBar* bar = systemStaff->GetBarAt(i);
        CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
        const int left = bar ? CLoadSem::GetBarOrigin(bar).x() : 0;
        if (column && x >= left && x < left + column->GetViewWidth())
            return bar;
    }
    return nullptr;
}

// A hidden rest of the given plain type in the note's voice, just before or just after it.
CScRest* AddHiddenRest(CScBaseNote* note, int nType, bool bBefore)
{
    CScBar* bar = note->GetSuperBar();
    auto* rest = new CScRest(bar);
    rest->SetNoteDuration(static_cast<unsigned char>(nType), 0);
    rest->SetVoice(static_cast<unsigned char>(note->GetVoice()));
    rest->SetPosX(note->GetPosX() + (bBefore ? -1 : 1));
    rest->SetVisible(false);
    rest->SetHoldsSilence(true);
    if (bBefore)
        bar->InsertSubObjectBefore(note, rest);
    else
        bar->InsertSubObjectAfter(note, rest);
    return rest;
}

// Whether two staves, one just above the other, are joined as one instrument's: a brace, or bar lines drawn
// through both (a singer's staff above a piano has bar lines of its own).
bool JoinedStaves(CScStaff* a, CScStaff* b)
{
    constexpr int kBarLine = 0;
    constexpr int kBrace = 2;
    if (!a || !b || a == b)
        return false;
    CScPartList* partList = a->GetScore() ? a->GetScore()->GetPartList() : nullptr;
    int ia = -1;
    int ib = -1;
    for (int s = 0; partList && s < partList->GetStaffCount(); ++s) {
        ia = partList->GetStaffAt(s) == a ? s : ia;
        ib = partList->GetStaffAt(s) == b ? s : ib;
    }
    if (ia < 0 || ib < 0 || std::abs(ia - ib) != 1)
        return false;
    CScStaff* upper = ia < ib ? a : b;
    CScStaff* lower = ia < ib ? b : a;
    for (int kind : {kBarLine, kBrace}) {
        const unsigned char top = upper->GetConnection(kind);
        const unsigned char bottom = lower->GetConnection(kind);
        if ((top == CScStaff::kConnectStart || top == CScStaff::kConnectPass) &&
            (bottom == CScStaff::kConnectPass || bottom == CScStaff::kConnectStop))
            return true;
    }
    return false;
}

} // namespace

bool CLoadSem::MakeCrossStaffTuplet(int n, int nKindB, const CMRect& numberRect, CScBar* bar)
{
    CScScore* score = m_pScore;
    CScSystemStaff* own = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!score || !own || n < 2 || nKindB < 1)
        return false;
    const int nWholeTicks = score->GetWholeNoteTicks();
    const int centre = (numberRect.left() + numberRect.right()) / 2;
    // Notes a head's width apart stand in one column: they sound together and are no passing figure.
    const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
    // Whether two notes together are n of one note value, as a tuplet of n spans (a quarter and an eighth
    // under a 3).
    auto spansTuplet = [score, nWholeTicks, n](CScBaseNote* a, CScBaseNote* b) {
        const int total = WrittenLength(score, a) + WrittenLength(score, b);
        return WrittenLength(score, a) > 0 && WrittenLength(score, b) > 0 && total % n == 0 &&
               PlainNoteType(nWholeTicks, total / n) > 0;
    };

    // The staff's own notes and rests on either side of the number.
    CScBaseNote* ownLeft = nullptr;
    CScBaseNote* ownRight = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note || !IsNoteOrRest(note) || note->IsGrace() || !note->IsVisible())
            continue;
        if (PagePosX(note) < centre)
            ownLeft = note;
        else if (!ownRight)
            ownRight = note;
    }
    if (!ownLeft && !ownRight)
        return false;
    // A number at one beam of just n notes of one value of its own staff is that group's, whatever stands in
    // the staff beside it (a quartet's staves share bar lines as a piano's do).
    CScBaseNote* groupFirst = nullptr;
    CScBaseNote* groupLast = nullptr;
    if (FindOddGroupUnderFigure(n, numberRect, bar, &groupFirst, &groupLast))
        return false;
    // Two notes of the staff that are n of one value together are the number's own group.
    if (ownLeft && ownRight && ownLeft->GetTupletCount() == 0 && ownRight->GetTupletCount() == 0 &&
        spansTuplet(ownLeft, ownRight))
        return false;
    // The other staff's chord stands clear of both: off their columns, and in the middle half between them.
    int lowX = ownLeft ? PagePosX(ownLeft) + nColumn : CLoadSem::GetBarOrigin(bar).x();
    int highX = ownRight ? PagePosX(ownRight) - nColumn : centre + (centre - lowX);
    if (ownLeft && ownRight) {
        const int quarter = (PagePosX(ownRight) - PagePosX(ownLeft)) / 4;
        lowX = std::max(lowX, PagePosX(ownLeft) + quarter);
        highX = std::min(highX, PagePosX(ownRight) - quarter);
    }

    for (CScSystemStaff* neighbour : {own->GetNextVisibleSystemStaff(), own->GetPrevVisibleSystemStaff()}) {
        CScBar* other = BarAtPageX(neighbour, centre);
        // Only the staves of one instrument share a figure (a piano's two hands), never a singer's line
        // and the piano beside it.
        if (!other || other->GetSuperGuideBar() != bar->GetSuperGuideBar() ||
            !JoinedStaves(bar->GetStaff(), other->GetStaff()))
            continue;
        // The other staff's chords between: one column of them (a bass note held under the figure's note
        // stands with it), of which just one makes the tuplet's length with this staff's note.
        QList<CScBaseNote*> between;
        for (CScBaseNote* chord : BarChords(other)) {
            const int x = PagePosX(chord);
            if (x > lowX && x < highX)
                between.append(chord);
        }
        if (between.isEmpty() || PagePosX(between.last()) - PagePosX(between.first()) >= nColumn)
            continue;
        const bool bOtherFirst = PagePosX(between.first()) < centre;
        CScBaseNote* mine = bOtherFirst ? ownRight : ownLeft;
        if (!mine || !mine->IsKindOf(ScKind::kStem) || mine->GetTupletCount() > 0)
            continue;
        CScBaseNote* partner = nullptr;
        int count = 0;
        for (CScBaseNote* chord : between) {
            if (chord->GetTupletCount() == 0 && spansTuplet(chord, mine)) {
                partner = chord;
                ++count;
            }
        }
        if (count != 1)
            continue;
        CScBaseNote* first = bOtherFirst ? partner : mine;
        CScBaseNote* last = bOtherFirst ? mine : partner;
        // The number stands over the middle of the two: from the first head to the last, it is nearer the
        // middle than either note.
        const int middle = (PagePosX(first) + PagePosX(last)) / 2;
        if (4 * std::abs(centre - middle) > PagePosX(last) - PagePosX(first))
            continue;
        // Each note's hidden partner is a plain value: the other note's, undotted.
        const int firstRest = PlainNoteType(nWholeTicks, WrittenLength(score, last));
        const int lastRest = PlainNoteType(nWholeTicks, WrittenLength(score, first));
        if (firstRest == 0 || lastRest == 0)
            continue;
        for (CScBaseNote* note : {first, last}) {
            const bool bFirst = note == first;
            CScPart* part = note->GetPart();
            auto* tuplet =
                part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
            if (!tuplet)
                return false;
            CScRest* rest = AddHiddenRest(note, bFirst ? firstRest : lastRest, !bFirst);
            tuplet->SetFirstNote(bFirst ? note : rest);
            tuplet->SetLastNote(bFirst ? rest : note);
            note->AddTuplet(tuplet);
            rest->AddTuplet(tuplet);
            tuplet->SetKindA(static_cast<unsigned char>(n));
            tuplet->SetKindB(static_cast<unsigned char>(nKindB));
            tuplet->UpdateLayout();
            note->GetSuperBar()->UpdateLayout(static_cast<unsigned char>(note->GetVoice()), false);
        }
        DiagLogWrite(QStringLiteral("tuplets: bar %1: a %2 over notes of two staves, at %3 and %4")
                         .arg(bar->GetBarNo())
                         .arg(n)
                         .arg(first->GetPosX())
                         .arg(last->GetPosX()));
        return true;
    }
    return false;
}

bool CLoadSem::MakeCrossStaffBracketTuplet(int n, int nKindB, const CMRect& bracketRect, CScBar* bar)
{
    CScScore* score = m_pScore;
    CScSystemStaff* own = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!score || !own || n < 2 || nKindB < 1 || bracketRect.IsRectNull())
        return false;
    const int nWholeTicks = score->GetWholeNoteTicks();
    // Notes a head's width apart stand in one column; a hook stands at its note's head or stem, within a
    // column of the note's place.
    const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
    auto underBracket = [&](CScBaseNote* note) {
        const int x = PagePosX(note);
        return x >= bracketRect.left() - nColumn && x <= bracketRect.right() + nColumn;
    };
    // This staff's notes and rests under the bracket, all in one voice.
    QList<CScBaseNote*> mine;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (note && IsNoteOrRest(note) && !note->IsGrace() && note->IsVisible() && underBracket(note))
            mine.append(note);
    }
    if (mine.isEmpty())
        return false;
    int mineTicks = 0;
    for (CScBaseNote* note : qAsConst(mine)) {
        if (note->GetVoice() != mine.first()->GetVoice() || WrittenLength(score, note) <= 0)
            return false;
        // Notes already in a tuplet are in one of this number.
        if (note->GetTupletCount() > 0 && note->GetTuplet(0)->GetKindA() != n)
            return false;
        mineTicks += WrittenLength(score, note);
    }
    const bool bMineInTuplet = mine.first()->GetTupletCount() > 0;
    for (CScBaseNote* note : qAsConst(mine)) {
        if ((note->GetTupletCount() > 0) != bMineInTuplet)
            return false;
    }

    for (CScSystemStaff* neighbour : {own->GetNextVisibleSystemStaff(), own->GetPrevVisibleSystemStaff()}) {
        const bool bBelow = neighbour == own->GetNextVisibleSystemStaff();
        CScBar* other = BarAtPageX(neighbour, (bracketRect.left() + bracketRect.right()) / 2);
        if (!other || other->GetSuperGuideBar() != bar->GetSuperGuideBar() ||
            !JoinedStaves(bar->GetStaff(), other->GetStaff()))
            continue;
        // The other hand's chord: under the bracket, off every column of this staff's notes, its stem
        // turned towards this staff, in no tuplet, and making n of one value with this staff's notes. A chord
        // held under it in its column (a bass note of the same hand, stemmed alike) may fit as well: the
        // figure's is the one nearest this staff, which its stem reaches for. All such stand in one column.
        CScBaseNote* partner = nullptr;
        int partnerReach = 0;
        int lowX = 0;
        int highX = 0;
        for (CScBaseNote* chord : BarChords(other)) {
            if (!underBracket(chord) || chord->GetTupletCount() > 0)
                continue;
            auto* stem = qobject_cast<CScStem*>(chord);
            const auto printed = m_printedStemUp.constFind(chord);
            if (!stem || printed == m_printedStemUp.constEnd() || printed.value().first != chord ||
                printed.value().second != bBelow || stem->GetNoteHeadCount() <= 0)
                continue;
            bool clear = true;
            for (CScBaseNote* note : qAsConst(mine))
                clear = clear && std::abs(PagePosX(note) - PagePosX(chord)) > nColumn;
            const int total = mineTicks + WrittenLength(score, chord);
            if (!clear || WrittenLength(score, chord) <= 0 || total % n != 0 ||
                PlainNoteType(nWholeTicks, total / n) == 0)
                continue;
            // How far the chord reaches towards this staff: its head nearest it, measured so that more is
            // nearer.
            int reach = 0;
            for (int h = 0; h < stem->GetNoteHeadCount(); ++h) {
                CScNoteHead* head = stem->GetNoteHead(h);
                const int y = head ? CLoadSem::GetBarOrigin(other).y() + head->GetPosY() : 0;
                const int r = bBelow ? -y : y;
                reach = h == 0 ? r : std::max(reach, r);
            }
            const int x = PagePosX(chord);
            lowX = partner ? std::min(lowX, x) : x;
            highX = partner ? std::max(highX, x) : x;
            if (!partner || reach > partnerReach) {
                partner = chord;
                partnerReach = reach;
            }
        }
        if (!partner || highX - lowX > nColumn)
            continue;
        const int partnerTicks = WrittenLength(score, partner);
        if (mine.size() + 1 > n)
            continue;
        // The hooks stand at the group's first and last notes.
        const int firstX = std::min(PagePosX(partner), PagePosX(mine.first()));
        const int lastX = std::max(PagePosX(partner), PagePosX(mine.last()));
        if (std::abs(firstX - bracketRect.left()) > nColumn || lastX > bracketRect.right() + nColumn ||
            lastX < bracketRect.right() - 2 * nColumn)
            continue;
        // Each hand's hidden rest is a plain value: the other hand's time, undotted.
        const int partnerRest = PlainNoteType(nWholeTicks, mineTicks);
        const int mineRest = PlainNoteType(nWholeTicks, partnerTicks);
        if (partnerRest == 0 || (!bMineInTuplet && mineRest == 0))
            continue;
        const bool bPartnerFirst = PagePosX(partner) < PagePosX(mine.first());
        auto makeTuplet = [&](CScBaseNote* first, CScBaseNote* last, const QList<CScBaseNote*>& members) {
            CScPart* part = first->GetPart();
            auto* tuplet =
                part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
            if (!tuplet)
                return false;
            tuplet->SetFirstNote(first);
            tuplet->SetLastNote(last);
            for (CScBaseNote* member : members)
                member->AddTuplet(tuplet);
            tuplet->SetKindA(static_cast<unsigned char>(n));
            tuplet->SetKindB(static_cast<unsigned char>(nKindB));
            tuplet->UpdateLayout();
            first->GetSuperBar()->UpdateLayout(static_cast<unsigned char>(first->GetVoice()), false);
            return true;
        };
        CScRest* rest = AddHiddenRest(partner, partnerRest, !bPartnerFirst);
        if (!makeTuplet(bPartnerFirst ? partner : rest, bPartnerFirst ? rest : partner, {partner, rest}))
            return false;
        if (!bMineInTuplet) {
            CScRest* mineHidden =
                AddHiddenRest(bPartnerFirst ? mine.first() : mine.last(), mineRest, bPartnerFirst);
            QList<CScBaseNote*> members = mine;
            members.append(mineHidden);
            if (!makeTuplet(bPartnerFirst ? mineHidden : mine.first(),
                            bPartnerFirst ? mine.last() : mineHidden, members))
                return false;
        }
        DiagLogWrite(QStringLiteral("tuplets: bar %1: a bracketed %2 over notes of two staves, at %3 and %4")
                         .arg(bar->GetBarNo())
                         .arg(n)
                         .arg(firstX)
                         .arg(lastX));
        return true;
    }
    return false;
}

bool CLoadSem::MakeDottedNoteTuplet(int n, int nKindB, const CMRect& numberRect, CScBar* bar)
{
    CScScore* score = m_pScore;
    if (!score || !bar || n < 2 || nKindB < 1)
        return false;
    const int nWholeTicks = score->GetWholeNoteTicks();
    const int centre = (numberRect.left() + numberRect.right()) / 2;
    const int nColumn = bar->GetLineSpace() + bar->GetLineSpace() / 2;
    // The staff's note nearest the number, and how near the next nearest stands.
    CScBaseNote* nearest = nullptr;
    int nearestDistance = 0;
    int nextDistance = -1;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note || !IsNoteOrRest(note) || note->IsGrace() || !note->IsVisible())
            continue;
        const int distance = std::abs(PagePosX(note) - centre);
        if (!nearest || distance < nearestDistance) {
            if (nearest)
                nextDistance = nextDistance < 0 ? nearestDistance : std::min(nextDistance, nearestDistance);
            nearest = note;
            nearestDistance = distance;
        } else if (nextDistance < 0 || distance < nextDistance) {
            nextDistance = distance;
        }
    }
    // The number stands at the note, in its column, and clearly nearer it than any other of the staff.
    if (!nearest || !nearest->IsKindOf(ScKind::kStem) || nearest->GetTupletCount() > 0 ||
        nearest->GetDotCount() != 1 || nearestDistance > nColumn ||
        (nextDistance >= 0 && (nextDistance < 2 * nColumn || nextDistance < 2 * nearestDistance)))
        return false;
    const int written = WrittenLength(score, nearest);
    if (written <= 0 || written % n != 0 || PlainNoteType(nWholeTicks, written / n) == 0)
        return false;
    CScPart* part = nearest->GetPart();
    auto* tuplet = part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
    if (!tuplet)
        return false;
    tuplet->SetFirstNote(nearest);
    tuplet->SetLastNote(nearest);
    nearest->AddTuplet(tuplet);
    tuplet->SetKindA(static_cast<unsigned char>(n));
    tuplet->SetKindB(static_cast<unsigned char>(nKindB));
    tuplet->UpdateLayout();
    bar->UpdateLayout(static_cast<unsigned char>(nearest->GetVoice()), false);
    DiagLogWrite(QStringLiteral("tuplets: bar %1: a %2 at a dotted note alone, at %3")
                     .arg(bar->GetBarNo())
                     .arg(n)
                     .arg(nearest->GetPosX()));
    return true;
}
