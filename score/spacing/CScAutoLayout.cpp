#include "score/spacing/CScAutoLayout.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/KindCode.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spacing/CScSpaceForceFunc.h"
#include "score/spacing/CScSpaceState.h"
#include "score/spacing/CScSpring.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"

#include <QVector>

#include <algorithm>

namespace {

// GUI-thread state: read and written only by layout on the GUI thread, reset by the score's process reset.
int gnLayoutForce = CScAutoLayout::kDefaultLayoutForce;

} // namespace

int CScAutoLayout::GetLayoutForce()
{
    return std::clamp(gnLayoutForce, kMinLayoutForce, kMaxLayoutForce);
}

void CScAutoLayout::SetLayoutForce(int nForce)
{
    gnLayoutForce = nForce;
}

void CScAutoLayout::ResetLayoutForce()
{
    gnLayoutForce = kDefaultLayoutForce;
}

// ---- system layout
// ---------------------------------------------------------------------------------------------

namespace {

// Whether a bar of the column sings: its syllables are the room a column's rods hold open that the spring
// constants do not show.
bool HasSyllables(CScGuideBar* column)
{
    CScPartList* partList = column->GetPartList();
    const int index = column->GetBarIndex();
    for (int i = 0; partList && index >= 0 && i < partList->GetStaffCount(); ++i) {
        CScStaff* staff = partList->GetStaffAt(i);
        CScBar* bar = staff ? staff->GetBarAt(index) : nullptr;
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(ScKind::kLyric) && !sub->IsDeleted())
                return true;
        }
    }
    return false;
}

} // namespace

namespace {

bool IsSpringMode(CScScore* score)
{
    CScScoreDefNoteSpace* noteSpace = score ? score->GetNoteSpaceInfo() : nullptr;
    return noteSpace && noteSpace->IsNoteSpaceSetDefVal();
}

bool HasSprings(CScGuideBar* column)
{
    CMPtrArray* springs = column->GetSpringArray();
    return springs && springs->GetSize() > 0;
}

float SeriesConstant(float combined, float k, bool first)
{
    return first ? k : 1.0f / (1.0f / combined + 1.0f / k);
}

CScGuideStaff* GuideStaffOf(CScSystem* system)
{
    return qobject_cast<CScGuideStaff*>(system->GetGuideStaff());
}

} // namespace

void CScAutoLayout::LayoutSystem(CScSystem* system, bool fillByWidth, bool widthsMayChange, int firstBar)
{
    if (!system || !system->GetScore() || !system->GetGuideStaff())
        return;
    system->SetFirstBarNo(firstBar, false, false);
    FillSystem(system, fillByWidth);
    system->UpdateStaffBars(false, true);
    JustifySystem(system, widthsMayChange);
    system->Invalidate();
}

int CScAutoLayout::MeasureBarHead(CScSystem* system, int barNo, bool atSystemStart)
{
    if (!system)
        return 0;
    // As the second bar of a system unless asked for the start, or when it is the score's first bar.
    return system->MeasureBarHeadWidth(barNo, atSystemStart || barNo <= 0);
}

int CScAutoLayout::MeasureBarTail(CScSystem* system, int barNo, bool atSystemEnd)
{
    CScGuideStaff* guide = system ? GuideStaffOf(system) : nullptr;
    if (!guide)
        return 0;
    // Followed by another bar of the same system, as far as the score has one.
    return system->MeasureBarTailWidth(barNo, atSystemEnd || barNo + 1 >= guide->GetGuideBarCount());
}

void CScAutoLayout::FillSystem(CScSystem* system, bool fillByWidth)
{
    CScGuideStaff* guide = system ? GuideStaffOf(system) : nullptr;
    CScScore* score = system ? system->GetScore() : nullptr;
    if (!guide || !score)
        return;
    const int f = system->GetFirstBarNo();
    const int columns = guide->GetGuideBarCount();
    int n = system->GetBarCount();

    if (!fillByWidth) {
        // The present count stands, unless a command asked for a number of shown bars in this system.
        if (score->GetConsiderViewBarCountFlag() && system->GetViewBarCount() > 0)
            n = system->CountBarsForViewBarCount();
    } else if (!IsSpringMode(score)) {
        const long long limit = static_cast<long long>(system->GetWidth()) * 11 / 10;
        long long sum = 0;
        n = 0;
        for (int c = f; c < columns; ++c) {
            CScGuideBar* column = guide->GetGuideBarAt(c);
            if (!column)
                break;
            if (column->IsVisible()) {
                sum += column->GetIdealWidth();
                if (sum > limit)
                    break;
            }
            ++n;
        }
    } else {
        const float L = static_cast<float>(GetLayoutForce());
        // Heads and constants of the trial system f..c grow column by column; only the last column's tail is
        // measured at the system end, so the inner tails are summed as the walk goes.
        long long heads = 0;
        long long innerTails = 0;
        float K = 0;
        bool haveK = false;
        int lastVisible = -1;
        double least = 0;
        n = 0;
        for (int c = f; c < columns; ++c) {
            CScGuideBar* column = guide->GetGuideBarAt(c);
            if (!column)
                break;
            if (!column->IsVisible()) {
                ++n;
                continue;
            }
            if (lastVisible >= 0)
                innerTails += MeasureBarTail(system, lastVisible, false);
            heads += MeasureBarHead(system, c, c == f);
            // A column whose content changed since its springs were built (an imported bar filled after the
            // score was laid out empty) would be measured as it was.
            if (!HasSprings(column) || column->GetResetSpaceState())
                column->RebuildSpringArray();
            K = SeriesConstant(K, CScSpaceState::GetColumnConstant(column), !haveK);
            haveK = true;
            lastVisible = c;
            const long long A = system->GetWidth() - heads - innerTails - MeasureBarTail(system, c, true);
            // The constants alone do not see the room the rods of sung bars hold open for their syllables: a
            // sung column goes to the next system, unless it is the system's first, when the columns would be
            // wider than the room even with nothing stretched (force 0: only the notes and the syllables'
            // rods), for then the words would run into each other. How tight the rest may be is the test
            // below's to judge, as for bars without words: held to their width at the layout force, a
            // system with a verse took a bar fewer than the force band gives it, and a page of songs ran
            // onto a page more than the engraving it was read from.
            least += CScSpaceState::GetColumnWidthAtForce(column, 0);
            if (n > 0 && least > ToSpringUnits(static_cast<int>(A)) && HasSyllables(column))
                break;
            const float F = ToSpringUnits(static_cast<int>(A)) * K - L;
            if ((F > 0 && F < 1.3f * L) || (F > -0.5f * L && F < 0)) {
                ++n;
                break;
            }
            if (F < -0.5f * L)
                break;
            ++n;
        }
    }

    CScPartList* partList = system->GetPartList();
    const int b = partList ? partList->FindLayoutBreakBar(f, false) : columns - 1;
    if (static_cast<unsigned int>(n) > static_cast<unsigned int>(b - f + 1))
        n = b - f + 1;
    n = std::max(n, 1);

    int e = f + n - 1;
    CScGuideBar* endColumn = guide->GetGuideBarAt(e);
    while (endColumn && !endColumn->IsVisible() && e > f)
        endColumn = guide->GetGuideBarAt(--e);
    if (endColumn && endColumn->IsLongRestBar()) {
        e = e + endColumn->GetLongRestBarCount() - 1;
        if (e > f + n - 1)
            n = e - f + 1;
    }
    system->SetBarCount(n, false, false);
}

void CScAutoLayout::JustifySystem(CScSystem* system, bool widthsMayChange)
{
    Q_UNUSED(widthsMayChange); // every call recomputes all widths
    CScGuideStaff* guide = system ? GuideStaffOf(system) : nullptr;
    CScScore* score = system ? system->GetScore() : nullptr;
    if (!guide || !score)
        return;
    const bool springMode = IsSpringMode(score);
    const int f = system->GetFirstBarNo();
    const int n = system->GetBarCount();
    QVector<CScGuideBar*> columns;
    for (int i = 0; i < n; ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(f + i);
        if (!column)
            break;
        columns.append(column);
    }
    bool allSprings = true;
    for (CScGuideBar* column : columns) {
        if (springMode && !HasSprings(column))
            column->RebuildSpringArray();
        allSprings = allSprings && HasSprings(column);
    }

    QVector<int> fixed(columns.size(), 0);
    long long A = system->GetWidth();
    float K = 0;
    bool haveK = false;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i]->IsVisible())
            continue;
        // The notes of the bar start behind what stands at its head (clef, key and time signature).
        const int head = system->GetBarHeadWidth(i);
        columns[i]->SetPosNoteStart(head);
        system->PlaceBarHeadSigns(i);
        // The naturals cancelling the key before the next bar's change stand in the column's end area.
        columns[i]->SetWidthPreview(system->MeasureBarEndNaturalsWidth(f + i));
        fixed[i] = head + system->GetBarTailWidth(i);
        A -= fixed[i];
        K = SeriesConstant(K, CScSpaceState::GetColumnConstant(columns[i]), !haveK);
        haveK = true;
    }
    double F = static_cast<double>(ToSpringUnits(static_cast<int>(A)) * K);
    if (springMode && allSprings && std::any_of(columns.begin(), columns.end(), [](CScGuideBar* column) {
            return column->IsVisible() && HasSyllables(column);
        })) {
        // The constants alone give the force at which the springs fill the system only while every spring
        // stretches. A spring that a syllable's rod holds open keeps its length under that force, so the
        // columns would come out wider than the system, and shrinking them all alike to fit would run the
        // words into each other. The force that makes all springs together exactly as wide as the room takes
        // it from the springs that can give.
        CScSpaceForceFunc all;
        for (CScGuideBar* column : columns) {
            CMPtrArray* springs = column->IsVisible() ? column->GetSpringArray() : nullptr;
            for (int s = 0; springs && s < springs->GetSize(); ++s)
                all.AddSpring(static_cast<CScSpring*>(springs->GetAt(s)));
        }
        F = static_cast<double>(all.GetForceForWidth(ToSpringUnits(static_cast<int>(A))));
    }

    QVector<long long> weights(columns.size(), 0);
    long long S = 0;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i]->IsVisible())
            continue;
        long long weight = 1;
        if (springMode && allSprings)
            weight = FromSpringUnits(static_cast<float>(CScSpaceState::GetColumnWidthAtForce(columns[i], F)));
        else if (springMode)
            weight = columns[i]->GetIdealNoteViewWidth();
        weights[i] = std::max<long long>(weight, 1);
        S += weights[i];
    }

    long long shares = 0;
    int lastVisible = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i]->IsVisible()) {
            if (lastVisible >= 0)
                columns[i]->SetViewWidth(columns[lastVisible]->GetViewWidth());
            continue;
        }
        const long long share = S > 0 ? weights[i] * A / S : 0;
        shares += share;
        columns[i]->SetViewWidth(static_cast<int>(share + fixed[i]));
        lastVisible = i;
    }
    if (lastVisible >= 0 && shares != A)
        columns[lastVisible]->SetViewWidth(columns[lastVisible]->GetViewWidth() +
                                           static_cast<int>(A - shares));

    if (springMode)
        for (CScGuideBar* column : columns)
            if (column->IsVisible())
                CScSpaceState::PlaceTimeSlices(column);

    CScPartList* partList = system->GetPartList();
    int x = 0;
    for (CScGuideBar* column : columns) {
        const int index = column->GetBarIndex();
        for (CScStaff* staff = partList ? partList->GetStaffAt(0) : nullptr; staff;
             staff = staff->GetNextStaff())
            if (CScBar* bar = staff->GetBarAt(index))
                bar->SetPosX(x);
        x += column->GetViewWidth();
    }
}
