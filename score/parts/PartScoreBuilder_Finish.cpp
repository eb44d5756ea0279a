// Finishing a part score: doubled and misplaced symbols tidied, symbols moved off their staves, and the pages
// laid out vertically from what the music actually reaches.
#include "score/parts/PartScoreBuilder.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScMultiLineMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>

namespace {

// A null score is accepted and gets the default height. The result is the unit h by which the code
// below measures its gaps and limits, so a change here shifts symbol clearances, page filling and
// compression together.
int StaffSpaceOf(CScScore* score)
{
    return score ? score->GetHeadSize()->GetStaffHeightPt() : CScScoreHeadSize::kDefaultStaffHeightPt;
}

CMPoint BarOffset(CScBar* bar)
{
    return CMPoint(bar->GetBasePosX(), bar->GetBasePosY());
}

// What is drawn on a system staff, relative to the system staff's position (the bottom line of its staff):
// the staff itself and what its bars hold, but for the symbols left out.
void CollectOutline(CScSystemStaff* systemStaff, CMRectsBound* outline,
                    const std::vector<CScObject*>& leftOut = std::vector<CScObject*>())
{
    // Clearing first lets a caller reuse one outline for several staves.
    outline->RemoveAll();
    CScSystem* system = systemStaff->GetSystem();
    // Y grows downwards and zero is the staff's bottom line, so the staff fills the range from
    // minus its height to 0. Without a system the width is 0.
    outline->AddRect(CMRect(0, -systemStaff->GetStaffHeight(), system ? system->GetWidth() : 0, 0));
    for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
        CScBar* bar = systemStaff->GetBarAt(b);
        if (!bar)
            continue;
        const CMPoint origin = BarOffset(bar);
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // Symbols are left out by identity, not by kind, so a caller can measure the staff
            // without the very objects it is about to move.
            if (std::find(leftOut.begin(), leftOut.end(), sub) == leftOut.end())
                sub->AddToOutline(outline, origin + sub->GetOffsetPoint(), false);
        }
    }
}

// The system staves of a page, system by system, in order.
QVector<CScSystemStaff*> SystemStavesOf(CScPage* page)
{
    QVector<CScSystemStaff*> staves;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int i = 0; i < system->GetSystemStaffCount(); ++i)
            staves.append(system->GetSystemStaffAt(i));
    }
    return staves;
}

// Where a system staff's music ends below the page's top, its reach clamped as the page fitting wants it.
int MusicBottomOnPage(CScPage* page, CScSystemStaff* last, int h)
{
    CMRectsBound outline;
    CollectOutline(last, &outline);
    // With h = 8, a reach of 250 exceeds 240 and is cut to 8. If the system bottom gap is 40, the
    // minimum is 40 - 24 = 16, so the result is 16. The cut must come before the minimum, or a cut
    // reach could end up below it.
    int bottom = outline.GetBottom();
    if (bottom > 30 * h)
        bottom = h;
    const int minimum = page->GetScore() ? page->GetSystemBottomGap() - 3 * h : 0;
    bottom = std::max(bottom, minimum);
    // The reach is relative to the staff, so the staff's distance from the page top is added.
    // Staff positions must therefore be up to date, which is why callers arrange the systems
    // before measuring.
    return bottom + last->GetAbsolutePos().y() - page->GetAbsolutePos().y();
}

// Walks staff by staff and, within each, bar by bar through the whole score, without regard to
// pages or systems.
template <typename Step>
void ForEachBar(CScScore* score, Step step)
{
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b)
            step(staff->GetBarAt(b));
    }
}

} // namespace

// The order matters. Symbols are hidden, placed or removed before the remaining ones are moved off
// the staves, and the vertical layout comes after that because it measures the outlines those
// moves produce. Staff names are updated last, once systems have settled on their final pages.
void PartScoreBuilder::FinishPages()
{
    for (int p = 0; p < m_pTarget->GetPageCount(); ++p) {
        if (CScPage* page = m_pTarget->GetPage(p))
            page->CheckSystemPositions();
    }
    // A target of another class skips the recalculation and the mark nudges but still gets every
    // later step.
    if (auto* partScore = qobject_cast<CScPartScore*>(m_pTarget)) {
        partScore->RecalcAfterBuild();
        ApplyMarkNudges();
    }
    HideRepeatedTempoMarks();
    KeepCodasInColumns();
    CentreRehearsalMarks();
    RemoveCutMultiLines();
    ArrangeStaffSymbols();
    LayoutPagesVertically();
    m_pTarget->UpdateSystemStaffNames(-1, 0, true, true);
}

void PartScoreBuilder::HideRepeatedTempoMarks()
{
    ForEachBar(m_pTarget, [](CScBar* bar) {
        // Starts afresh in each bar, so a tempo repeated in the next bar stays visible. Within one
        // bar, marks of 120, 120, 96 and 120 with equal note types and labels lose only the
        // second.
        CScTempoMsg* previous = nullptr;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
            auto* tempo = alias ? qobject_cast<CScTempoMsg*>(alias->GetOriginalMsg()) : nullptr;
            if (!tempo)
                continue;
            // Only the mark just before is compared, hidden or not: in a run of equal marks all but the first
            // are hidden.
            if (previous && previous->GetPlayValue() == tempo->GetPlayValue() &&
                previous->GetPlayNoteType() == tempo->GetPlayNoteType() &&
                previous->IsLabelVisible() == tempo->IsLabelVisible())
                alias->SetVisible(false);
            // Values are read from the original message while only the alias is hidden, so hiding
            // a mark does not affect the next comparison.
            previous = tempo;
        }
    });
}

void PartScoreBuilder::KeepCodasInColumns()
{
    ForEachBar(m_pTarget, [](CScBar* bar) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
            // The bar holds an alias, and the coda it stands for does the placing; aliases of
            // other messages are passed over.
            if (auto* coda = alias ? qobject_cast<CScCodaMsg*>(alias->GetOriginalMsg()) : nullptr)
                coda->KeepAliasInColumn(alias);
        }
    });
}

void PartScoreBuilder::CentreRehearsalMarks()
{
    // A part's rehearsal marks stand centred on their place, whatever the editor's preference.
    ForEachBar(m_pTarget, [](CScBar* bar) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
            if (auto* mark = alias ? qobject_cast<CScRehearsalMark*>(alias->GetOriginalMsg()) : nullptr)
                mark->PlaceAliasCentered(alias);
        }
    });
}

void PartScoreBuilder::RemoveCutMultiLines()
{
    ForEachBar(m_pTarget, [](CScBar* bar) {
        // Cut lines are gathered first and deleted after the walk, because deleting one during it
        // would break the step to the next object.
        QVector<CScObject*> cut;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* line = qobject_cast<CScMultiLineMsg*>(sub);
            // A line that starts before its bar lost its start with the staves the extraction left out.
            if (line && !line->IsTriped() && line->GetPosX() < 0)
                cut.append(line);
        }
        for (CScObject* line : cut)
            line->Delete(false);
    });
}

void PartScoreBuilder::ArrangeStaffSymbols()
{
    // Runs before the pages are merged. The moves are stored in each symbol's position within its
    // bar, so they stay valid when whole systems change page.
    for (int p = 0; p < m_pTarget->GetPageCount(); ++p) {
        CScPage* page = m_pTarget->GetPage(p);
        for (CScSystemStaff* systemStaff : page ? SystemStavesOf(page) : QVector<CScSystemStaff*>())
            ArrangeSystemStaffSymbols(systemStaff);
    }
}

// Merging comes first because gaps are measured on page 0 alone, which also lets a gap be measured
// between systems that stood on different pages. Splitting then relies on the gaps and the spare
// space recorded by the measuring step.
void PartScoreBuilder::LayoutPagesVertically()
{
    MergePagesIntoFirst(m_pTarget);
    if (CScPage* first = m_pTarget->GetPage(0))
        SetGapsFromCollisions(first);
    SplitPagesByHeight(m_pTarget);
}

// Appends the movable symbols of one system staff to the given list without clearing it. Anything
// not collected, such as a coda alias, stays where it is and acts as an obstacle for the others.
void CollectSystemStaffSymbols(CScSystemStaff* systemStaff, std::vector<CScObject*>* out)
{
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    CScStaff* staff = systemStaff ? systemStaff->GetStaff() : nullptr;
    if (!system || !staff || !out)
        return;
    static const int pointKinds[] = {MakeKindCode("DYNA"), MakeKindCode("SING"), MakeKindCode("ChoS"),
                                     MakeKindCode("Atic"), MakeKindCode("Expr")};
    // Each kind has its own list, so that placing order depends on kind first and on bar order
    // only within a kind.
    std::vector<CScObject*> points, endings, hairpins, octaves, rehearsals, tempos;
    // The staff's bars are indexed through the whole score, so the system's first bar number and
    // bar count select the stretch this system shows.
    for (int b = system->GetFirstBarNo(); b < system->GetFirstBarNo() + system->GetBarCount(); ++b) {
        CScBar* bar = staff->GetBarAt(b);
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (std::any_of(std::begin(pointKinds), std::end(pointKinds), [&](int k) { return sub->IsKindOf(k); })) {
                points.push_back(sub);
            } else if (auto* spanAlias = qobject_cast<CScMultiBarMsgAlias*>(sub)) {
                CScMultiBarMsg* spanner = spanAlias->GetOriginalMsg();
                if (qobject_cast<CScEndingMsg*>(spanner))
                    endings.push_back(sub);
                else if (qobject_cast<CScCrescendoMsg*>(spanner))
                    hairpins.push_back(sub);
                else if (qobject_cast<CSc8VABMsg*>(spanner))
                    octaves.push_back(sub);
            } else if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
                if (qobject_cast<CScRehearsalMark*>(alias->GetOriginalMsg()))
                    rehearsals.push_back(sub);
                else if (qobject_cast<CScTempoMsg*>(alias->GetOriginalMsg()))
                    tempos.push_back(sub);
            }
        }
    }
    // This is the placing order: an earlier symbol settles first and later ones must clear it.
    // Octave lines thus yield to endings, and rehearsal marks yield to everything else in the
    // list.
    for (const auto* group : {&endings, &octaves, &tempos, &points, &hairpins, &rehearsals})
        out->insert(out->end(), group->begin(), group->end());
}

// Moves each symbol at most once, up or down, whichever is shorter, and adds it to the outline
// before the next is tested. The collected order therefore decides who gives way.
void ArrangeSystemStaffSymbols(CScSystemStaff* systemStaff)
{
    CScScore* score = systemStaff ? systemStaff->GetScore() : nullptr;
    if (!score)
        return;
    const int h = StaffSpaceOf(score);
    std::vector<CScObject*> symbols;
    CollectSystemStaffSymbols(systemStaff, &symbols);
    // The staff and the notes are what the symbols move off; each symbol placed joins them.
    CMRectsBound outline;
    // The symbols are excluded here, since otherwise each would collide with itself at its old
    // place.
    CollectOutline(systemStaff, &outline, symbols);
    // The pieces of the staff's volta brackets stand at one height, as a reader follows one ending into the
    // next: they move off as one. Moved one by one, the second ending, meeting the first at their bar line,
    // would be set above it whenever its own bar reaches higher.
    const auto isVoltaPiece = [](CScObject* symbol) {
        auto* piece = qobject_cast<CScMultiBarMsgAlias*>(symbol);
        return piece && qobject_cast<CScEndingMsg*>(piece->GetOriginalMsg());
    };
    std::vector<CScObject*> row;
    CMRectsBound rowOutline;
    for (CScObject* symbol : symbols) {
        auto* bar = qobject_cast<CScBar*>(symbol->GetSuperObject());
        if (!bar || !isVoltaPiece(symbol))
            continue;
        CMRect box = symbol->GetBoundRect();
        // Brings the box from the symbol's own coordinates to those of the system staff, the same
        // shift the outline uses; only then can the two be compared.
        box.OffsetRect(BarOffset(bar) + symbol->GetOffsetPoint());
        rowOutline.AddRect(box);
        row.push_back(symbol);
    }
    if (!row.empty()) {
        int up = 0;
        int down = 0;
        if (outline.GetOverlap(&rowOutline, &up, &down)) {
            // Takes the shorter way out plus one h of clearance; a tie goes upwards. With h = 8,
            // up = 10 and down = 25 the move is -18; with up = 20 and down = 6 it is +14.
            const int move = down < up ? down + h : -(up + h);
            for (CScObject* piece : row)
                piece->SetPosY(piece->GetPosY() + move);
            rowOutline.Offset(CMPoint(0, move));
        }
        // Joined even when nothing had to move, so that the symbols placed below also keep clear
        // of the brackets.
        outline.MergeRectsBound(rowOutline);
    }
    for (CScObject* symbol : symbols) {
        auto* bar = qobject_cast<CScBar*>(symbol->GetSuperObject());
        if (!bar || isVoltaPiece(symbol))
            continue;
        CMRectsBound own;
        CMRect box = symbol->GetBoundRect();
        box.OffsetRect(BarOffset(bar) + symbol->GetOffsetPoint());
        own.AddRect(box);
        int up = 0;
        int down = 0;
        if (outline.GetOverlap(&own, &up, &down)) {
            const int move = down < up ? down + h : -(up + h);
            symbol->SetPosY(symbol->GetPosY() + move);
            // The measured box follows the symbol's move; otherwise later symbols would avoid the
            // place it has left.
            own.Offset(CMPoint(0, move));
        }
        outline.MergeRectsBound(own);
    }
}

// Gathers all systems on page 0 in reading order: page 1 is emptied from its front onto the end of
// page 0, then deleted, until one page is left. The loop relies on page 1 leaving the score each
// time.
void MergePagesIntoFirst(CScScore* score)
{
    CScPage* first = score ? score->GetPage(0) : nullptr;
    if (!first)
        return;
    while (score->GetPageCount() > 1) {
        CScPage* page = score->GetPage(1);
        while (page && page->GetSystemCount() > 0) {
            CScSystem* system = page->GetSystemAt(0);
            // The system is used again right after this, so the removal must detach it without
            // destroying it.
            page->RemoveSubObject(system, false);
            system->SetSuperObject(first);
            first->AddSubObject(system);
        }
        if (page)
            page->Delete(false);
        score->SetPagesReset(true);
    }
    for (int s = 0; s < first->GetSystemCount(); ++s) {
        CScSystem* system = first->GetSystemAt(s);
        // Replaces the spacing values carried over from the earlier pages with -1, before new gaps
        // are measured.
        system->SetAboveSpaceDeltaY(-1);
        system->SetBelowSpaceDeltaY(-1);
        for (int i = 0; i < system->GetSystemStaffCount(); ++i)
            system->GetSystemStaffAt(i)->SetAboveSpaceDeltaY(-1);
    }
}

void SetGapsFromCollisions(CScPage* page)
{
    if (!page)
        return;
    const int h = StaffSpaceOf(page->GetScore());
    // Absolute positions are compared below, so the systems must first stand in their current
    // arrangement.
    page->ArrangeSystemsVertically();
    CScSystemStaff* previous = nullptr;
    CMRectsBound previousOutline;
    for (CScSystemStaff* current : SystemStavesOf(page)) {
        CMRectsBound outline;
        CollectOutline(current, &outline);
        if (previous) {
            const CMPoint a = current->GetAbsolutePos();
            const CMPoint b = previous->GetAbsolutePos();
            // Shifts the outline into the previous staff's coordinates for the comparison. It is
            // shifted back afterwards, since it becomes the previous outline of the next round.
            outline.Offset(CMPoint(a.x() - b.x(), a.y() - b.y()));
            int up = 0;
            int q = 0;
            previousOutline.GetOverlap(&outline, &up, &q);
            // A positive q is the overlap to clear, a negative one the free distance. With h = 8,
            // q = -40 records 24 of spare space and adds the minimum of 12; q = 20 records none
            // and adds 20; q = 100 is held to 64.
            const int remain = q < 0 ? std::min(-q, 3 * h) : 0;
            q = std::min(std::max(q, 3 * h / 2), 8 * h);
            CScSystem* system = current->GetSystem();
            // The gap above a system's first staff belongs to the system and keeps its spare
            // space. Gaps inside a system record none, so page compression spares them while the
            // spare space suffices.
            if (system && system->GetSystemStaffAt(0) == current) {
                system->SetAboveSpaceDeltaY(system->GetAboveSpace() + q);
                system->SetRemainSpace(remain);
            } else {
                current->SetAboveSpaceDeltaY(current->GetAboveSpace() + q);
                current->SetRemainSpace(0);
            }
            outline.Offset(CMPoint(b.x() - a.x(), b.y() - a.y()));
        }
        previous = current;
        previousOutline.RemoveAll();
        previousOutline.MergeRectsBound(outline);
    }
    page->ArrangeSystemsVertically();
}

CScSystem* FindLastFittingSystem(CScPage* page)
{
    CScScore* score = page ? page->GetScore() : nullptr;
    if (!score || page->GetSystemCount() == 0)
        return nullptr;
    const int h = StaffSpaceOf(score);
    // The same limit is used in CompressPageGaps; the two must agree, or a system accepted here
    // could not be squeezed in there.
    const int limit = page->GetHeight() - page->GetBottomMargin() - 3 * h;
    int remain = 0;
    CScSystem* result = nullptr;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        // The space above the page's first system is not counted, as compression does not touch
        // it.
        if (s > 0)
            remain += system->GetRemainSpace();
        for (int i = 1; i < system->GetSystemStaffCount(); ++i)
            remain += system->GetSystemStaffAt(i)->GetRemainSpace();
        CScSystemStaff* last = system->GetSystemStaffAt(system->GetSystemStaffCount() - 1);
        if (!last)
            continue;
        // A system may run past the limit by as much as the gaps so far can give back. With a
        // limit of 700 and 48 of spare space, music ending at 730 still fits.
        if (MusicBottomOnPage(page, last, h) - limit - remain > 0)
            break;
        result = system;
    }
    // Every page keeps a system, however tall.
    return result ? result : page->GetSystemAt(0);
}

void SplitPagesByHeight(CScScore* score)
{
    CScPage* page = score ? score->GetPage(0) : nullptr;
    // Each round leaves at least one system on the page and hands the rest to a new one, so the
    // remainder shrinks until no further page is needed.
    while (page) {
        CScSystem* last = FindLastFittingSystem(page);
        const int index = last ? last->GetIndexInPage() : -1;
        CScPage* next = nullptr;
        if (last && index + 1 < page->GetSystemCount()) {
            next = new CScPage(score->GetPageList());
            next->SetWidth(page->GetWidth());
            next->SetHeight(page->GetHeight());
            next->SetLeftMargin(page->GetLeftMargin());
            next->SetRightMargin(page->GetRightMargin());
            next->SetTopMargin(page->GetTopMargin());
            next->SetBottomMargin(page->GetBottomMargin());
            score->InsertPageAfter(page, next);
            while (page->GetSystemCount() > index + 1) {
                CScSystem* moved = page->GetSystemAt(index + 1);
                page->RemoveSubObject(moved, false);
                moved->SetSuperObject(next);
                next->AddSubObject(moved);
            }
            CScSystem* top = next->GetSystemAt(0);
            // The moved system still has its old height on the page and a gap meant for a
            // neighbour above. Both are reset, and the page is arranged at once because the next
            // round measures absolute positions.
            top->SetPosY(next->GetTopMargin() + next->GetSystemTopGap());
            top->SetAboveSpaceDeltaY(-1);
            top->SetRemainSpace(0);
            next->ArrangeSystemsVertically();
        }
        // Runs after the surplus systems have left, so that only gaps that stay on this page are
        // counted.
        CompressPageGaps(page);
        page = next;
    }
}

void CompressPageGaps(CScPage* page)
{
    CScScore* score = page ? page->GetScore() : nullptr;
    if (!score)
        return;
    const int h = StaffSpaceOf(score);
    // Exactly one of the two pointers is set: the system for a gap between systems, the staff for
    // a gap inside one.
    struct Gap
    {
        CScSystem* system;
        CScSystemStaff* staff;
        int remain;
    };
    std::vector<Gap> gaps;
    int remainSum = 0;
    CScSystemStaff* last = nullptr;
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        if (s > 0) {
            gaps.push_back({system, nullptr, system->GetRemainSpace()});
            remainSum += system->GetRemainSpace();
        }
        for (int i = 0; i < system->GetSystemStaffCount(); ++i) {
            CScSystemStaff* staff = system->GetSystemStaffAt(i);
            if (i > 0) {
                gaps.push_back({nullptr, staff, staff->GetRemainSpace()});
                remainSum += staff->GetRemainSpace();
            }
            // Ends as the lowest staff of the page, whose music decides the overflow.
            last = staff;
        }
    }
    if (!last)
        return;
    const int overflow = MusicBottomOnPage(page, last, h) - (page->GetHeight() - page->GetBottomMargin() - 3 * h);
    const int n = static_cast<int>(gaps.size());
    if (overflow < 0 || n == 0)
        return;
    for (const Gap& gap : gaps) {
        int change = 0;
        // While spare space covers the overflow, gaps shrink in proportion to it; otherwise all
        // shrink equally. The added n / 2 + 1 offsets integer rounding. Spare space of 24, 24 and
        // 0 with overflow 30 gives -16, -16 and 0; overflow 60 gives -20 each. As overflow is not
        // negative here, the first branch never divides by zero.
        if (overflow < remainSum)
            change = -(overflow + n / 2 + 1) * gap.remain / remainSum;
        else
            change = -(overflow + n / 2 + 1) / n;
        if (gap.system)
            gap.system->SetAboveSpaceDeltaY(gap.system->GetAboveSpace() + change);
        else
            gap.staff->SetAboveSpaceDeltaY(gap.staff->GetAboveSpace() + change);
    }
    page->ArrangeSystemsVertically();
}
