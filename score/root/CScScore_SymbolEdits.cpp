// Small symbol edits repeated in this score after an edit made elsewhere: attributes fanned out to line
// spanners, texts copied into bar columns, the fill of graphic symbols, and a symbol or line spanner moved,
// copied or deleted between bars after the pattern of another object.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/LongRestQueue.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartList.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/root/ActionData.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScHalfPedal2Msg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include <QVector>

namespace {

// Object ids are left as they are while an object changes its container: the moved object is the same
// object. The switch comes back to what it was on every way out.
class ObjectIdsKept
{
public:
    ObjectIdsKept() : m_bSaved(CScObjectIDManager::GetExceptObjectIDSetting())
    {
        CScObjectIDManager::SetExceptObjectIDSetting(false);
    }
    ~ObjectIdsKept() { CScObjectIDManager::SetExceptObjectIDSetting(m_bSaved); }
    ObjectIdsKept(const ObjectIdsKept&) = delete;
    ObjectIdsKept& operator=(const ObjectIdsKept&) = delete;

private:
    bool m_bSaved;
};

bool IsNoteKind(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

void AfterPlacement(CScObject* target, CScObject* placed, unsigned char flag)
{
    if (placed->IsKindOf(ScKind::kNoteMark) && IsNoteKind(target))
        target->Invalidate();
    // The operation's flag is the chord symbol's alignment mode: 1 its system's bars, 2 its whole staff.
    if (auto* chord = qobject_cast<CScChordSymbolMsg*>(placed))
        chord->AlignOthersVertically(static_cast<char>(flag));
}

// Aliases of the spanner where the pattern has aliases, counted from each one's start bar (which holds one
// too), so that the copy crosses what the pattern crosses wherever the pattern lies.
void RebuildAliasesAfter(CScMultiBarMsg* spanner, CScMultiBarMsg* pattern)
{
    auto* patternBar = qobject_cast<CScBar*>(pattern->GetSuperObject());
    auto* bar = qobject_cast<CScBar*>(spanner->GetSuperObject());
    for (int i = 0; patternBar && bar && i <= pattern->GetInterBarNum(); ++i) {
        if (CScMultiBarMsgAlias::FindAliasIn(patternBar, pattern))
            spanner->CreateAliasInBar(bar, false);
        patternBar = patternBar->GetNextBar();
        bar = bar->GetNextBar();
    }
}

} // namespace

int CScScore::SendAttributeToSpanners(unsigned int code, CMPtrArray* objects)
{
    if (!objects)
        return 0;
    int walked = 0;
    for (int i = 0; i < objects->GetSize(); ++i, ++walked) {
        if (auto* spanner = qobject_cast<CScMultiBarMsg*>(static_cast<CScObject*>(objects->GetAt(i))))
            spanner->SetAttribute(static_cast<int>(code), 0, nullptr);
    }
    return walked;
}

CScObject* CScScore::CopyTextToColumn(void* data)
{
    const auto* record = static_cast<const ScColumnTextRecord*>(data);
    auto* column = record ? qobject_cast<CScGuideBar*>(record->pColumn) : nullptr;
    auto* text = record ? qobject_cast<CScTextMsg*>(record->pText) : nullptr;
    CScGuideStaff* guide = GetPartList() ? GetPartList()->GetGuideStaff() : nullptr;
    if (!column || !text || !guide)
        return nullptr;
    CScGuideBar* own = guide->GetGuideBarAt(column->GetBarIndex());
    if (!own)
        return nullptr;
    auto* copy = new CScTextMsg(own);
    copy->CopyData(text);
    own->AddSubObject(copy);
    // The size follows the score's scale: a part score of smaller staves shows the text smaller.
    copy->RescaleFontSize(copy->GetLineSpace(), text->GetLineSpace());
    copy->Invalidate();
    // A part that shows the column under a multi-bar rest breaks the rest there, so that the text shows.
    MarkGuideBarForRespace(own->GetFirstVisibleBar());
    return nullptr;
}

void CScScore::SetSelectionFill(CMColorRef* color, int pattern)
{
    CScSelect* select = GetSelect();
    if (!select || !select->IsAnySelected() || !color)
        return;
    select->SetAttribute(MakeActionCode("FilC"), 0, color);
    select->SetAttribute(MakeActionCode("PatN"), 0, &pattern);
    select->InvalidateItems();
}

void CScScore::MoveObjectToBar(CScObject* target, CScObject* oldContainer, CScObject* object, CScObject* pattern,
                               unsigned char flag)
{
    if (!pattern)
        return;
    if (target && oldContainer) {
        auto* from = qobject_cast<CScObjectList*>(oldContainer);
        auto* into = qobject_cast<CScObjectList*>(target);
        if (!object || !from || !into)
            return;
        {
            ObjectIdsKept ids;
            from->RemoveSubObject(object, false);
            CScRhythmMsg::DeleteRhythmsAtTimeOf(target, pattern);
            const bool selected = object->IsSelected();
            object->CopyData(pattern);
            object->SetFlag(CScObject::kFlagSelected, selected, false);
            into->AddSubObject(object);
            object->Invalidate();
        }
        AfterPlacement(target, object, flag);
        return;
    }
    if (target) {
        auto* into = qobject_cast<CScObjectList*>(target);
        if (!into)
            return;
        CScRhythmMsg::DeleteRhythmsAtTimeOf(target, pattern);
        CScObject* copy = VRObjectClassTable::CreateObject(pattern->GetObjectKind(), target);
        if (!copy)
            return;
        copy->CopyData(pattern);
        into->AddSubObject(copy);
        copy->Invalidate();
        AfterPlacement(target, copy, flag);
        return;
    }
    if (!object)
        return;
    const bool text = object->IsKindOf(ScKind::kText) || object->IsKindOf(ScKind::kRotatedText) ||
                      object->IsKindOf(ScKind::kLyric);
    object->Delete(true);
    if (text && flag == 1 && GetSelect())
        GetSelect()->ClearSelection(false);
}

void CScScore::MoveSpannerToBar(CScObject* target, CScObject* oldBar, CScObject* spanner,
                                CScMultiBarMsg* pattern)
{
    if (!pattern)
        return;
    auto* into = qobject_cast<CScBar*>(target);
    if (target && !oldBar) {
        if (!into)
            return;
        auto* copy = qobject_cast<CScMultiBarMsg*>(VRObjectClassTable::CreateObject(pattern->GetObjectKind(), into));
        if (!copy)
            return;
        copy->CopyData(pattern);
        into->AddSubObject(copy);
        RebuildAliasesAfter(copy, pattern);
        copy->Invalidate();
        return;
    }
    auto* moved = qobject_cast<CScMultiBarMsg*>(spanner);
    auto* from = qobject_cast<CScBar*>(oldBar);
    if (!moved || !from)
        return;
    if (!target) {
        moved->Delete(true);
        return;
    }
    if (!into)
        return;
    {
        ObjectIdsKept ids;
        moved->DeleteAliases();
        from->RemoveSubObject(moved, false);
        moved->SetSuperObject(into);
        // The end is a time in the end bar and an offset from it, taken as they are: an x would be measured
        // in the bar the spanner ended in before, not in its new end bar.
        moved->SetEndTimeSlice(pattern->GetEndTimeSlice());
        moved->SetEndTimeSliceOffsetX(pattern->GetEndTimeSliceOffsetX());
        moved->SetEndStaffStep(static_cast<short>(pattern->GetEndStep()));
        moved->SetEndStaffStepOffsetY(static_cast<short>(pattern->GetEndStepOffset()));
        moved->SetInterBarNum(pattern->GetInterBarNum());
        moved->AttachToBar(pattern->GetPosX(), pattern->GetPosY());
        moved->SetTimePosition(pattern->GetStoredTimePosition());
        moved->SetTimeSliceOffsetX(pattern->GetTimeSliceOffsetX());
        moved->SetStaffStep(pattern->GetStaffStep());
        moved->SetStaffStepOffsetY(pattern->GetStaffStepOffsetY());
        auto* hairpin = qobject_cast<CScCrescendoMsg*>(moved);
        auto* patternHairpin = qobject_cast<CScCrescendoMsg*>(pattern);
        if (hairpin && patternHairpin)
            hairpin->SetInversed(patternHairpin->IsInversed());
        into->AddSubObject(moved);
        RebuildAliasesAfter(moved, pattern);
        // A half-pedal line's peak lies where the pattern's does, counted from its own start bar.
        auto* halfPedal = qobject_cast<CScHalfPedal2Msg*>(moved);
        auto* patternHalfPedal = qobject_cast<CScHalfPedal2Msg*>(pattern);
        if (halfPedal && patternHalfPedal) {
            halfPedal->SetAcuteTimeSlice(patternHalfPedal->GetAcuteTimeSlice());
            halfPedal->SetAcuteTimeSliceOffsetX(patternHalfPedal->GetAcuteTimeSliceOffsetX());
            halfPedal->SetAcuteInterBarNum(patternHalfPedal->GetAcuteInterBarNum());
        }
    }
    moved->Invalidate();
}
