// The signs a staff prints again and again, checked against each other once the page's notes are read: a clef
// that one system alone reads differently from all the staff's other systems, and a meter some staves of a
// column read differently from the others, are misreadings as a rule. The reading of each sign stays the first
// judge; these checks catch what it still gets wrong, and they take the other reading only where the notes do
// not speak against it.

#include "recognition/builder/CLoadSem.h"

#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

CScTimeSignMsg* TimeOfBar(CScBar* bar)
{
    return bar ? qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign()) : nullptr;
}

bool Shown(CScBar* bar)
{
    CScSystemStaff* shown = bar ? bar->GetSuperSystemStaff() : nullptr;
    return shown && shown->IsVisible();
}

using Terms = std::pair<int, int>;

Terms TermsOf(const CScTimeSignMsg* time)
{
    return {time->GetTimeUp(), time->GetTimeDn()};
}

// The page's systems, first to last.
QList<CScSystem*> SystemsOfPage(CScPage* page)
{
    QList<CScSystem*> systems;
    for (CScSystem* system = page ? page->GetSystemAt(0) : nullptr; system; system = system->GetNextSystemInPage())
        systems.append(system);
    return systems;
}

// The score's systems up to the page given and those of it, in order.
QList<CScSystem*> SystemsUpTo(CScScore* score, CScPage* last)
{
    QList<CScSystem*> systems;
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        systems += SystemsOfPage(page);
        if (page == last)
            break;
    }
    return systems;
}

// The steps of the highest heads of the staff's chords in the system, in the order they stand.
QVector<int> MelodySteps(CScStaff* staff, CScSystem* system)
{
    QVector<int> steps;
    for (int n = system->GetFirstBarNo(); n < system->GetFirstBarNo() + system->GetBarCount(); ++n) {
        CScBar* bar = staff->GetBarAt(n);
        if (!bar)
            break;
        QList<CScStem*> chords;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(ScKind::kStem))
                chords.append(static_cast<CScStem*>(sub));
        }
        std::stable_sort(chords.begin(), chords.end(),
                         [](CScStem* a, CScStem* b) { return a->GetPosX() < b->GetPosX(); });
        for (CScStem* chord : chords) {
            int top = -1;
            for (int i = 0; i < chord->GetNoteHeadCount(); ++i) {
                if (CScNoteHead* head = chord->GetNoteHead(i))
                    top = std::max(top, static_cast<int>(head->GetDiat()));
            }
            if (top >= 0)
                steps.append(top);
        }
    }
    return steps;
}

// The mean of up to four steps at the start (or the end) of a melody; none for a melody of no notes.
std::optional<double> EdgeMean(const QVector<int>& steps, bool atEnd)
{
    if (steps.isEmpty())
        return std::nullopt;
    const int count = std::min<int>(4, steps.size());
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += steps[atEnd ? steps.size() - 1 - i : i];
    return sum / count;
}

} // namespace

void CLoadSem::ConfirmSystemClefs()
{
    if (!m_pScore || !m_pPage)
        return;
    const QList<CScSystem*> page = SystemsOfPage(m_pPage);
    const QList<CScSystem*> systems = SystemsUpTo(m_pScore, m_pPage);
    if (systems.size() < 3)
        return;
    for (int s = 0; s < m_pScore->GetStaffCount(); ++s) {
        CScStaff* staff = m_pScore->GetStaffAt(s);
        if (!staff)
            continue;
        // The clef each system opens the staff with, where it shows the staff. A staff that changes its clef
        // inside a system opens the next one in the clef it changed to: its systems need not agree.
        QVector<int> opening(systems.size(), -1);
        std::map<int, int> held;
        bool changes = false;
        for (int i = 0; i < systems.size() && !changes; ++i) {
            const int start = systems[i]->GetFirstBarNo();
            CScBar* bar = staff->GetBarAt(start);
            if (!Shown(bar))
                continue;
            opening[i] = bar->GetClefType();
            ++held[opening[i]];
            for (int n = start; n < start + systems[i]->GetBarCount() && !changes; ++n) {
                CScBar* inside = staff->GetBarAt(n);
                if (!inside)
                    break;
                changes = inside->GetClefType() != opening[i] || inside->FindSubObject(ScKind::kClef);
            }
        }
        if (changes)
            continue;
        // The confirmed clef: the one at least two systems and more than half of them open the staff with.
        int confirmed = -1;
        int shown = 0;
        for (const auto& [clef, count] : held) {
            shown += count;
            if (confirmed < 0 || count > held[confirmed])
                confirmed = clef;
        }
        if (confirmed < 0 || held[confirmed] < 2 || 2 * held[confirmed] <= shown)
            continue;
        for (int i = 0; i < systems.size(); ++i) {
            const int read = opening[i];
            if (read < 0 || read == confirmed || held[read] != 1 || !page.contains(systems[i]))
                continue;
            // Drum, tablature and number staves hold no pitches to weigh.
            if (read == 13 || read == 15 || read == 16 || confirmed == 13 || confirmed == 15 || confirmed == 16)
                continue;
            CScSystem* system = systems[i];
            // The notes speak for the clef read where their melody joins the systems around it smoothly under
            // it and leaps under the confirmed one: a clef the staff truly changes to for a system.
            const QVector<int> steps = MelodySteps(staff, system);
            const int shift = CScNoteHead::GetClefStepOffset(static_cast<unsigned char>(confirmed)) -
                              CScNoteHead::GetClefStepOffset(static_cast<unsigned char>(read));
            double joinRead = 0;
            double joinConfirmed = 0;
            auto weigh = [&](std::optional<double> here, std::optional<double> there) {
                if (!here || !there)
                    return;
                joinRead += std::abs(*here - *there);
                joinConfirmed += std::abs(*here + shift - *there);
            };
            for (int j = i - 1; j >= 0; --j) {
                if (opening[j] < 0)
                    continue;
                weigh(EdgeMean(steps, false), EdgeMean(MelodySteps(staff, systems[j]), true));
                break;
            }
            for (int j = i + 1; j < systems.size(); ++j) {
                if (opening[j] < 0)
                    continue;
                weigh(EdgeMean(steps, true), EdgeMean(MelodySteps(staff, systems[j]), false));
                break;
            }
            if (joinRead + 2.0 < joinConfirmed)
                continue;
            // The staff's bars of the system, and those after it its clef was carried into, take the confirmed
            // clef, their heads the steps it gives their places.
            const int end = system->GetFirstBarNo() + system->GetBarCount();
            bool carryOn = true;
            for (int n = system->GetFirstBarNo(); n < end && carryOn; ++n) {
                CScBar* bar = staff->GetBarAt(n);
                if (!bar || (n > system->GetFirstBarNo() && m_barsWithOwnClef.contains(bar)))
                    break;
                carryOn = bar->ApplyClefChange(static_cast<unsigned char>(confirmed), bar->GetClefType(), -1, -1);
                bar->UpdateLayout(0, true);
            }
        }
    }
}

void CLoadSem::ConfirmColumnMeters()
{
    CScSystem* firstSystem = m_pPage ? m_pPage->GetSystemAt(0) : nullptr;
    if (!m_pScore || !firstSystem)
        return;
    const QList<CScSystem*> systems = SystemsOfPage(m_pPage);
    const int first = firstSystem->GetFirstBarNo();
    const int last = systems.last()->GetFirstBarNo() + systems.last()->GetBarCount() - 1;
    const int whole = m_pScore->GetWholeNoteTicks();
    bool mended = false;
    for (int n = first; n <= last; ++n) {
        // The meters the column's shown staves read.
        QList<CScBar*> bars;
        QList<Terms> meters;
        for (int s = 0; s < m_pScore->GetStaffCount(); ++s) {
            CScStaff* staff = m_pScore->GetStaffAt(s);
            CScBar* bar = staff ? staff->GetBarAt(n) : nullptr;
            CScTimeSignMsg* time = TimeOfBar(bar);
            if (!time || !Shown(bar) || time->GetTimeDn() <= 0)
                continue;
            bars.append(bar);
            if (!meters.contains(TermsOf(time)))
                meters.append(TermsOf(time));
        }
        if (meters.size() < 2)
            continue;
        // Each staff's bars under its meter from this column on, and how many of them fill each meter.
        struct Run
        {
            CScStaff* staff = nullptr;
            Terms own;
            int end = 0;
            QVector<int> fills;
        };
        QVector<Run> runs;
        QVector<int> filledBy(meters.size(), 0);
        for (CScBar* bar : bars) {
            Run run;
            run.staff = bar->GetStaff();
            run.own = TermsOf(TimeOfBar(bar));
            run.fills.fill(0, meters.size());
            if (!run.staff)
                continue;
            int after = n;
            for (; after <= last; ++after) {
                CScBar* held = run.staff->GetBarAt(after);
                CScTimeSignMsg* time = TimeOfBar(held);
                if (!time || TermsOf(time) != run.own)
                    break;
                const int filled = held->GetLongestVoiceDuration();
                for (int m = 0; m < meters.size(); ++m)
                    run.fills[m] += filled == whole * meters[m].first / meters[m].second ? 1 : 0;
            }
            run.end = after;
            // A staff speaks for the meter most of its bars fill, for each of equal counts.
            const int most = *std::max_element(run.fills.begin(), run.fills.end());
            for (int m = 0; m < meters.size() && most > 0; ++m)
                filledBy[m] += run.fills[m] == most ? 1 : 0;
            runs.append(run);
        }
        // The column's meter is the one the bars of most staves fill; of equal counts none is taken.
        int column = -1;
        for (int m = 0; m < meters.size(); ++m) {
            if (column < 0 || filledBy[m] > filledBy[column])
                column = m;
        }
        if (column < 0 || filledBy[column] == 0 ||
            std::count(filledBy.begin(), filledBy.end(), filledBy[column]) > 1)
            continue;
        CScTimeSignMsg* source = nullptr;
        for (CScBar* bar : bars) {
            if (TermsOf(TimeOfBar(bar)) == meters[column])
                source = TimeOfBar(bar);
        }
        // A staff whose own bars fill its meter better keeps it: two meters of one column can both be printed.
        for (const Run& run : runs) {
            const int own = static_cast<int>(meters.indexOf(run.own));
            if (own == column || run.fills[column] <= run.fills[own])
                continue;
            for (int b = n; b < run.end; ++b) {
                CScTimeSignMsg* time = TimeOfBar(run.staff->GetBarAt(b));
                CScObject* parent = time->GetSuperObject();
                const bool printed = time->IsStyleFlag0();
                time->CopyData(source);
                time->SetSuperObject(parent);
                time->SetStyleFlag0(printed);
            }
            mended = true;
        }
    }
    if (!mended)
        return;
    // The columns count in the meter their staves now hold.
    SetColumnMetersFromStaves(first, last);
}
