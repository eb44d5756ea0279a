// Grouping the selected objects into one user symbol, and taking selected user symbols apart again. Both are
// made here as the family replays make them ("Grup", "UnGp" in CScScore_PlacementReplays.cpp): the selected
// objects are deleted undoably and copies of templates built here are put into their containers, so one
// undo step brings the originals back exactly, and the transaction's end repeats the edit in every score of
// the family that shows the objects. Only objects that the part scores follow can be grouped where part
// scores exist.
#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/root/PlacementRecords.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QList>

#include <memory>
#include <vector>

namespace {

constexpr int kActionNames = 4;
constexpr int kNameUngroup = 66;
constexpr int kNameGroup = 67;

QList<CScObject*> SelectedObjectsOf(CScSelect* select)
{
    QList<CScObject*> objects;
    for (int i = 0; select && i < select->GetSelectedCount(); ++i) {
        if (CScObject* object = select->GetSelectedObject(i))
            objects.append(object);
    }
    return objects;
}

// Notes belong to their bar's rhythm; a symbol that swallowed them would take them out of the music.
bool IsNoteLike(CScObject* object)
{
    return object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest) ||
           object->IsKindOf(ScKind::kNoteHead);
}

// The object's place in its page's frame (an object in a bar stands where its system staff shows the bar).
CMPoint PositionOnPage(CScObject* object, CScPage* page)
{
    CMPoint position = GetPositionOnPages(object);
    if (page) {
        const CMPoint origin = page->GetAbsolutePos();
        position.Offset(-origin.x(), -origin.y());
    }
    return position;
}

// Gives a template, which belongs to no score, the position fields it would have at a point of the
// container's frame: inside a bar the point becomes a time and a staff step. The template stays unlinked.
void PlaceTemplate(CScObject* pattern, CScObject* container, CMPoint point)
{
    pattern->SetSuperObject(container);
    pattern->SetOffsetPoint(point);
    pattern->SetSuperObject(nullptr);
}

// The container for a point of the page: the bar nearest to it, else the holder bar of the page's auxiliary
// system; local receives the point in the container's frame.
CScBar* ContainerAt(CScPage* page, CMPoint onPage, CMPoint* local)
{
    CMPoint point = onPage;
    if (CScBar* bar = page->FindBarAtPoint(&point, local, false, false))
        return bar;
    CScBar* holder = page->GetAuxiSystemFirstBar();
    if (holder)
        *local = onPage - CScPage::GetBarOriginOnPage(holder);
    return holder;
}

// The replays of both edits act on each score's own selection: every related score selects the counterparts
// of the objects selected here first (and nothing where it has none), so that no score keeps the originals
// beside their new copies or deletes objects of a selection of its own. False, with nothing selected
// anywhere else, when a related score shows an object's bar but has no counterpart of the object (a text
// that part scores do not follow): the replay would put the copy beside that score's own object.
bool ShareSelection(CScScore* score, const QList<CScObject*>& objects)
{
    CMPtrArray related;
    CollectRelatedScores(score, &related);
    for (int i = 0; i < related.GetSize(); ++i) {
        auto* other = static_cast<CScScore*>(related.GetAt(i));
        for (CScObject* object : objects) {
            if (other && FindSameObjectInScore(other, object->GetSuperObject()) &&
                !FindSameObjectInScore(other, object))
                return false;
        }
    }
    for (int i = 0; i < related.GetSize(); ++i) {
        auto* other = static_cast<CScScore*>(related.GetAt(i));
        CScSelect* select = other ? other->GetSelect() : nullptr;
        if (!select)
            continue;
        select->ClearSelection(false);
        for (CScObject* object : objects) {
            if (CScObject* same = FindSameObjectInScore(other, object))
                select->AddSelectObject(same, true);
        }
    }
    return true;
}

} // namespace

int CScScore::GroupSelectedSymbols()
{
    CScSelect* select = GetSelect();
    const QList<CScObject*> objects = SelectedObjectsOf(select);
    if (objects.isEmpty())
        return 0;
    for (CScObject* object : objects) {
        if (IsNoteLike(object))
            return 0;
    }

    QList<CScCustomSymbolMsg*> groups;
    for (CScObject* object : objects) {
        if (auto* group = qobject_cast<CScCustomSymbolMsg*>(object))
            groups.append(group);
    }

    if (!ShareSelection(this, objects))
        return 0;
    if (!groups.isEmpty()) {
        // Every member goes back into its group's container at the group's place plus its own.
        std::vector<std::unique_ptr<CScObject>> owned;
        CMPtrArray templates;
        CMPtrArray containers;
        for (CScCustomSymbolMsg* group : groups) {
            CScObject* container = group->GetSuperObject();
            if (!container)
                continue;
            const CMPoint origin = group->GetOffsetPoint();
            // A symbol in a bar may reach over the next bars: each member then goes to the bar it stands
            // over, as if placed there, and not to the symbol's bar, whose time and width would not hold it.
            auto* page = qobject_cast<CScPage*>(group->GetSuperObjectOfKind(ScKind::kPage));
            const bool intoBars = page && group->IsBarAnchored();
            const CMPoint originOnPage = intoBars ? PositionOnPage(group, page) : CMPoint();
            // The members leave at the size and place the symbol showed them.
            qint32 percent = group->GetSizePercent();
            for (CScObject* member = group->GetFirstSubObject(); member; member = member->GetNextObject()) {
                CScObject* pattern = member->Clone(nullptr);
                if (!pattern)
                    continue;
                owned.emplace_back(pattern);
                if (percent != 100)
                    pattern->SetAttribute(MakeActionCode("ZomC"), 0, &percent);
                const CMPoint place = member->GetOffsetPoint();
                const CMPoint scaled(place.x() * percent / 100, place.y() * percent / 100);
                CScObject* target = container;
                CMPoint at = origin + scaled;
                if (intoBars) {
                    CMPoint onPage = originOnPage + scaled;
                    CMPoint local;
                    if (CScBar* bar = page->FindBarAtPoint(&onPage, &local, false, false)) {
                        target = bar;
                        at = local;
                    }
                }
                PlaceTemplate(pattern, target, at);
                templates.Add(pattern);
                containers.Add(target);
            }
        }
        CMString name = LoadTableString(kActionNames, kNameUngroup);
        if (!CScActionProcess::StartProcess(MakeActionCode("UnGp"), this, &name, true))
            return 0;
        ScUngroupRecord record{&templates, &containers};
        CompleteAction(MakeActionCode("UnGp"), &record);
        CScActionProcess::EndProcess(true, this, &record, true);
        return 1;
    }

    // The new symbol lives on the page of the last selected object.
    auto* page = qobject_cast<CScPage*>(objects.last()->GetSuperObjectOfKind(ScKind::kPage));
    if (!page)
        return 0;
    auto group = std::make_unique<CScCustomSymbolMsg>(nullptr);
    for (CScObject* object : objects) {
        CScObject* copy = object->Clone(nullptr);
        if (!copy)
            continue;
        const CMPoint position =
            PositionOnPage(object, qobject_cast<CScPage*>(object->GetSuperObjectOfKind(ScKind::kPage)));
        group->AddSubObject(copy);
        copy->SetSuperObject(group.get());
        copy->SetOffsetPoint(position);
    }
    if (!group->GetFirstSubObject())
        return 0;
    // The members move together so that the symbol's shapes start at 0,0, where its corner handles are; the
    // symbol stands where they began on the page.
    bool any = false;
    int left = 0;
    int top = 0;
    for (CScObject* member = group->GetFirstSubObject(); member; member = member->GetNextObject()) {
        const CMRect rect = CScCustomSymbolMsg::MemberRect(member, false);
        if (!any || rect.left() < left)
            left = rect.left();
        if (!any || rect.top() < top)
            top = rect.top();
        any = true;
    }
    for (CScObject* member = group->GetFirstSubObject(); member; member = member->GetNextObject())
        member->SetOffsetPoint(member->GetPosX() - left, member->GetPosY() - top);
    CMPoint local;
    CScBar* container = ContainerAt(page, CMPoint(left, top), &local);
    if (!container)
        return 0;
    PlaceTemplate(group.get(), container, local);

    CMString name = LoadTableString(kActionNames, kNameGroup);
    if (!CScActionProcess::StartProcess(MakeActionCode("Grup"), this, &name, true))
        return 0;
    CScContainerActionData record{container, group.get(), 0};
    CompleteAction(MakeActionCode("Grup"), &record);
    CScActionProcess::EndProcess(true, this, &record, true);
    return 2;
}
