/*
 * Places bar-level marks: it finds the bar under a click, lets an ownership rule move the click to
 * a neighbouring staff, and copies the template into the resulting bar as one recorded step. A bar
 * and its local point travel as a pair through these functions, because the point has meaning just
 * in that bar's frame; when the bar changes, the point is converted through page coordinates.
 * PlaceAtPoint lends the template to the bar for the time of the copy and then puts it back under
 * its former parent.
 */
#include "score/dynamics/BarMarkPlacement.h"

#include "foundation/draw/CMDC.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObject.h"
#include "score/core/KindCode.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/services/ScEditorHost.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QCoreApplication>
#include <QPoint>

#include <algorithm>

namespace BarMarkPlacement {

namespace {

// The direct parent is tried first, since a carried template hangs from the page; the search by
// kind covers a pattern that sits deeper.
CScPage* PageOf(CScObject* pattern)
{
    auto* page = qobject_cast<CScPage*>(pattern->GetSuperObject());
    return page ? page : qobject_cast<CScPage*>(pattern->GetSuperObjectOfKind(ScKind::kPage));
}

CScBar* BarAt(CScObject* pattern, QPoint* point, CMPoint* local)
{
    CScPage* page = pattern && point ? PageOf(pattern) : nullptr;
    if (!page)
        return nullptr;
    // The search gets a copy of the point, so the caller's stays as it was; the position inside
    // the bar comes back through local.
    CMPoint at(*point);
    // An ossia's staff takes marks as a staff of the page's systems does.
    return page->FindBarAtPoint(&at, local, true, false);
}

// Edit action names: the place and move steps of each point symbol.
constexpr int kActionNameTable = 4;

// The numbers are entries of the action name table, and 0 means that the step has no name here.
struct StepNames
{
    int kind;
    int create;
    int move;
};

// A note mark's placement is named by the chord it is dropped on (its own step), not here.
constexpr StepNames kStepNames[] = {
    {ScKind::kGuitar, 189, 190},     {ScKind::kDynamic, 194, 195},     {ScKind::kExpression, 191, 192},
    {ScKind::kMIDIEvent, 0, 183},    {ScKind::kMeasReprize, 187, 188}, {ScKind::kNoteMark, 0, 179},
    {ScKind::kSingleMark, 177, 178}, {ScKind::kChordSymbol, 151, 152}, {ScKind::kRhythm, 185, 186},
};

QString StepName(const CScObject* symbol, bool create)
{
    // The first matching kind decides, even if its entry is 0. A note mark therefore gets an empty
    // create name, and PlaceAtPoint falls back to "Create" unless its caller gave a name.
    for (const StepNames& names : kStepNames) {
        if (symbol && symbol->IsKindOf(names.kind)) {
            const int entry = create ? names.create : names.move;
            return entry ? QString(LoadTableString(kActionNameTable, entry)) : QString();
        }
    }
    return QString();
}

} // namespace

QString CreateStepName(const CScObject* symbol)
{
    return StepName(symbol, true);
}

QString MoveStepName(const CScObject* symbol)
{
    return StepName(symbol, false);
}

CScBar* BarOfStaffAbove(CScBar* bar, CMPoint* local)
{
    CScSystemStaff* own = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!own || !local)
        return bar;
    // The nearest visible staff of the same system is preferred. Otherwise earlier systems of the
    // page are walked upwards until one has a visible staff, so systems whose staves are all
    // hidden are passed over.
    CScSystemStaff* above = own->GetPrevVisibleSystemStaff();
    const bool sameSystem = above != nullptr;
    for (CScSystem* system = own->GetSystem() ? own->GetSystem()->GetPrevSystemInPage() : nullptr;
         !above && system; system = system->GetPrevSystemInPage())
        above = system->GetLastVisibleSystemStaff();
    if (!above || above == own)
        return bar;
    // The two staves have different frames, so the point is compared in page coordinates and
    // brought back into the chosen bar's frame at the end.
    const CMPoint onPages = bar->GetPositionOnPages() + *local;
    // Between systems the point may lie nearer to its own staff, so its distance below the upper
    // staff's bottom line and its distance above the own top line are handed to the page's rule.
    // With a staff height of 8 the top line is at -32, and a point at y = -50 lies 18 above it.
    // Within one system the staff above is taken without this test.
    if (!sameSystem && above->GetBarCount() > 0 && above->GetBarAt(0)) {
        // The bar's origin is on its bottom line, the top line four line spaces above it.
        const int ownTop = -4 * own->GetStaffHeightPt();
        const int aboveBottom = above->GetBarAt(0)->GetPositionOnPages().y();
        if (!CScPage::BelongsToStaffAbove(false, onPages.y() - aboveBottom, ownTop - local->y()))
            return bar;
    }
    CScBar* best = nullptr;
    int bestDistance = 0;
    for (int i = 0; i < above->GetBarCount(); ++i) {
        CScBar* candidate = above->GetBarAt(i);
        if (!candidate)
            continue;
        const int left = candidate->GetPositionOnPages().x();
        const int right = left + std::max(0, candidate->GetBarRealWidth());
        // The distance is horizontal and is 0 inside a bar, so a point beyond the ends of the
        // staff goes to its nearest bar. A strict comparison follows, which gives a tie to the
        // earlier bar.
        const int distance = onPages.x() < left ? left - onPages.x() : std::max(0, onPages.x() - right);
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (!best)
        return bar;
    *local = onPages - best->GetPositionOnPages();
    return best;
}

// Mirrors BarOfStaffAbove with the first visible staff of a later system, but crosses to another
// system without weighing the distances.
CScBar* BarOfStaffBelow(CScBar* bar, CMPoint* local)
{
    CScSystemStaff* own = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!own || !local)
        return bar;
    CScSystemStaff* below = own->GetNextVisibleSystemStaff();
    for (CScSystem* system = own->GetSystem() ? own->GetSystem()->GetNextSystemInPage() : nullptr;
         !below && system; system = system->GetNextSystemInPage())
        below = system->GetFirstVisibleSystemStaff();
    if (!below || below == own)
        return bar;
    const CMPoint onPages = bar->GetPositionOnPages() + *local;
    CScBar* best = nullptr;
    int bestDistance = 0;
    for (int i = 0; i < below->GetBarCount(); ++i) {
        CScBar* candidate = below->GetBarAt(i);
        if (!candidate)
            continue;
        const int left = candidate->GetPositionOnPages().x();
        const int right = left + std::max(0, candidate->GetBarRealWidth());
        const int distance = onPages.x() < left ? left - onPages.x() : std::max(0, onPages.x() - right);
        // A later bar wins ties: at a shared edge the point belongs to the bar that starts there.
        if (!best || distance <= bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (!best)
        return bar;
    *local = onPages - best->GetPositionOnPages();
    return best;
}

CScBar* OwnerBar(CScBar* bar, CMPoint* local, Owner rule)
{
    CScSystemStaff* staff = bar ? bar->GetSuperSystemStaff() : nullptr;
    // Without a staff or a point there is nothing to measure, so the bar comes back unchanged,
    // null included.
    if (rule == Owner::kBarUnderClick || !staff || !local)
        return bar;
    // A staff height in points is the line space in model units: h is half a line space.
    const int h = staff->GetStaffHeightPt() / 2;
    // Keeps the division below from dividing by zero; a staff height of 1 also gives h = 0.
    if (h <= 0)
        return bar;
    // Integer division cuts towards zero, so a step counts once it is complete. With a staff
    // height of 8, h is 4: y = 3 gives 0 and stays, y = 4 gives 1 and goes to the staff below
    // under kStaffBelowRule.
    const int halfSpaces = local->y() / h;
    // Playing words belong to the staff they stand over: written under a staff they are the next one's.
    if (rule == Owner::kStaffBelowRule)
        return halfSpaces <= 0 ? bar : BarOfStaffBelow(bar, local);
    // With h = 4, y = -35 gives -8 and stays, while y = -36 gives -9 and moves up. The return here
    // also means that pedal marks skip the clef and key exception further down.
    if (rule == Owner::kPedalRule)
        return halfSpaces >= -8 ? bar : BarOfStaffAbove(bar, local);
    // The dynamic rule starts one half space later than the pedal rule: with h = 4, y = -39 stays
    // and y = -40 moves up.
    if (halfSpaces >= -9)
        return bar;
    // Left of the first bar's first slice (over the clef and key) the mark stays with its own staff.
    if (bar->GetBarIndexInSystem() == 0) {
        CScGuideBar* column = bar->GetSuperGuideBar();
        if (column && column->FindTimeAtPosX(local->x(), 1, nullptr) < 0)
            return bar;
    }
    return BarOfStaffAbove(bar, local);
}

CScBar* OwnerBar(CScBar* bar, QPoint* point, Owner rule)
{
    // Unlike the overload it calls, this one answers null for a null point, even when there is a
    // bar.
    if (!bar || !point)
        return nullptr;
    CMPoint local(point->x(), point->y());
    CScBar* owner = OwnerBar(bar, &local, rule);
    *point = QPoint(local.x(), local.y());
    return owner;
}

// Replaces the found object and its point together. A drop that met something other than a bar is
// left as it is.
void HandDropToOwner(CScObject** found, CMPoint* local, Owner rule)
{
    auto* bar = found ? qobject_cast<CScBar*>(*found) : nullptr;
    if (!bar || !local)
        return;
    *found = OwnerBar(bar, local, rule);
}

int BeatGrid(int duration, int numerator)
{
    // A numerator below 2, zero included, counts as 4, and 2 and 3 are doubled, so the divisor is
    // at least 4. The added 0.5 rounds to the nearest unit: a duration of 100 in 3 beats gives 100
    // / 6 = 16.7, so 17.
    int n = numerator < 2 ? 4 : numerator;
    if (n < 4)
        n *= 2;
    return static_cast<int>(static_cast<float>(duration) / static_cast<float>(n) + 0.5f);
}

CScObject* PlaceAtPoint(CScObject* pattern, QPoint* point, const QString& outsideWarning, Owner rule,
                        const std::function<void(CScBar*, CMPoint*)>& place, const QString& stepName,
                        Notice notice)
{
    CMPoint local;
    CScBar* bar = OwnerBar(BarAt(pattern, point, &local), &local, rule);
    if (!bar) {
        // A missing pattern or point also ends here but shows no message, since there was no click
        // to answer.
        if (pattern && point && notice == Notice::kInformation)
            ScEditorHost::Get()->ShowInformation(outsideWarning);
        else if (pattern && point)
            ScEditorHost::Get()->ShowWarning(outsideWarning);
        return nullptr;
    }
    CScScore* score = bar->GetScore();
    if (!score)
        return nullptr;
    // Parent and offset are kept for the end of the function, because the lines below overwrite
    // both while the template stands in for its copy. The exits above come before this point and
    // leave the template untouched.
    CScObject* parent = pattern->GetSuperObject();
    const CMPoint held = pattern->GetOffsetPoint();
    // Offsets and times are the bar's: the template takes them under the bar, as its copy will stand.
    pattern->SetSuperObject(bar);
    pattern->SetOffsetPoint(local.x(), local.y());
    if (CScGuideBar* column = bar->GetSuperGuideBar()) {
        // A point without a time in the column gives a negative answer, which becomes time 0, the
        // start of the bar.
        const int time = column->FindTimeAtPosX(local.x(), 0, nullptr);
        pattern->SetTimePosition(time < 0 ? 0 : time);
    }
    // Runs after the default offset and time are set, so that a kind's own placement can replace
    // them, and before the copy is made, so that the copy receives them.
    if (place)
        place(bar, &local);
    QString named = stepName.isEmpty() ? CreateStepName(pattern) : stepName;
    CMString name(named.isEmpty() ? QCoreApplication::translate("BarMarkPlacement", "Create") : named);
    const int code = MakeActionCode("MgCr");
    // The result tells whether this call opened the process. When it did not, EndProcess is
    // skipped and ending the process is left to whoever opened it.
    const bool opened = CScActionProcess::StartProcess(code, score, &name, true);
    CScContainerActionData record{bar, pattern, 0};
    score->CompleteAction(code, &record);
    if (opened)
        CScActionProcess::EndProcess(true, score, &record, true);
    // Has to follow CompleteAction, which needs the template under the bar; afterwards the
    // template can be carried on and placed again.
    pattern->SetSuperObject(parent);
    pattern->SetOffsetPoint(held.x(), held.y());
    CScObject* copy = bar->GetLastSubObject();
    if (copy)
        copy->Invalidate();
    bar->Invalidate();
    return copy;
}

bool OpenEntry(CScObject* mark)
{
    CScScore* score = mark ? mark->GetScore() : nullptr;
    auto* bar = mark ? qobject_cast<CScBar*>(mark->GetSuperObject()) : nullptr;
    CScEdit* edit = score ? score->GetEdit() : nullptr;
    if (!bar || !edit)
        return false;
    // Without a view the zoom counts as 100. The dynamic's box is also scaled by the mark's size:
    // zoom 150 with a mark of 80 percent gives 120.
    const int zoom = edit->GetEditViewDC() ? edit->GetEditViewDC()->GetZoom() : 100;
    const CMPoint at = bar->GetPositionOnPages() + mark->GetOffsetPoint();
    // The letters in the box stand as large as the mark's own.
    if (mark->IsKindOf(ScKind::kDynamic))
        edit->OpenDynamicEdit(at, bar, mark, zoom * mark->GetSizePercent() / 100);
    else
        edit->OpenExpressionEdit(at, mark, zoom);
    return true;
}

} // namespace BarMarkPlacement
