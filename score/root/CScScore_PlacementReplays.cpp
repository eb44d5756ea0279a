// The placement edits carried into the other scores of a family: a mark, ending or line spanner added, an
// object copied, pasted or dragged onto a new container, objects moved by arrow key, a bar-column symbol
// dragged onto another column, graphics grouped and ungrouped. The score where the user made the edit has
// made it; here every other score re-creates the objects as copies of the edited score's templates inside its
// own containers (mapped there beforehand), scaling what grows with the staff size, since a part score may
// show its staves at another size than the main score.
#include "score/root/PlacementReplays.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/LongRestQueue.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/rhythm/CScRhythmMsg.h"
#include "score/root/ActionData.h"
#include "score/root/CScScore.h"
#include "score/root/PlacementRecords.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QByteArray>
#include <QList>
#include <Qt>

namespace {

constexpr int kActionAddLine = MakeActionCode("AdMl");
constexpr int kActionCreateCopy = MakeActionCode("MgCr");
constexpr int kActionAddCoda = MakeActionCode("AdCd");
constexpr int kActionAddRehearsalMark = MakeActionCode("AdRM");
constexpr int kActionKeyMoveY = MakeActionCode("OffY");

// ---- shared steps

// value × copy's line space ÷ template's line space, truncated toward zero.
short Rescaled(int value, int copySpace, int templateSpace)
{
    return templateSpace > 0 ? static_cast<short>(value * copySpace / templateSpace) : static_cast<short>(value);
}

// A bar that a multi-bar rest covers in this score shows what was placed in it only once the rest gives way:
// the column is queued for the long-rest re-fit at the transaction's end.
void QueueContainerBar(CScObject* container)
{
    if (auto* bar = qobject_cast<CScBar*>(container))
        MarkGuideBarForRespace(bar);
}

// A spanner in a bar: every bar it crosses in the bar's staff.
void QueueCrossedBars(CScObject* container, CScMultiBarMsg* spanner)
{
    auto* bar = qobject_cast<CScBar*>(container);
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    if (!staff || !spanner)
        return;
    for (int i = 0; i <= spanner->GetInterBarNum(); ++i)
        MarkGuideBarForRespace(staff->GetBarAt(bar->GetBarNo() + i));
}

// A copy of the template made inside the container and added to it; attach also makes the container its
// super object. Null when the class cannot be created there.
CScObject* CopyInto(CScObjectList* container, CScObject* pattern, bool attach)
{
    CScObject* copy = CreateScObject(pattern->metaObject(), container);
    if (!copy)
        return nullptr;
    copy->CopyData(pattern);
    if (attach)
        copy->SetSuperObject(container);
    container->AddSubObject(copy);
    return copy;
}

void RescaleLineSizes(CScObject* copy, CScObject* pattern)
{
    const int copySpace = copy->GetLineSpace();
    const int patternSpace = pattern->GetLineSpace();
    if (auto* octave = qobject_cast<CSc8VABMsg*>(copy)) {
        octave->SetStickHeight(Rescaled(octave->GetStickHeight(), copySpace, patternSpace));
        // The sign's lift is measured in the same line spaces as the hook.
        octave->SetLabelHeight(Rescaled(octave->GetLabelHeight(), copySpace, patternSpace));
    } else if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(copy)) {
        hairpin->SetGapWidth(Rescaled(hairpin->GetGapWidth(), copySpace, patternSpace));
    } else if (auto* line = qobject_cast<CScOtherLineMsg*>(copy)) {
        line->SetStickHeight(Rescaled(line->GetStickHeight(), copySpace, patternSpace));
    }
}

void RescaleEndingSizes(CScEndingMsg* copy, CScObject* pattern)
{
    const int copySpace = copy->GetLineSpace();
    const int patternSpace = pattern->GetLineSpace();
    copy->SetStaHeight(Rescaled(copy->GetStaHeight(), copySpace, patternSpace));
    copy->SetEndHeight(Rescaled(copy->GetEndHeight(), copySpace, patternSpace));
    copy->SetFont(copy->GetFontName(), Rescaled(copy->GetFontSize(), copySpace, patternSpace), copy->GetFontStyle());
    const CMPoint label = copy->GetLabelPos();
    copy->SetLabelPos(Rescaled(label.x(), copySpace, patternSpace), Rescaled(label.y(), copySpace, patternSpace));
}

// A note mark copied onto a chord or rest takes its size and is placed at it; onto any other note it takes
// the note's colour.
void FitNoteMark(CScNoteMarkMsg* mark, CScObject* container)
{
    if (auto* chord = qobject_cast<CScStem*>(container)) {
        CScObject* head = chord->GetFirstSubObject();
        while (head && !head->IsKindOf(ScKind::kNoteHead))
            head = head->GetNextObject();
        if (head)
            mark->SetSizePercent(static_cast<short>(head->GetSizePercent()));
        mark->ApplyToNote(true, static_cast<unsigned long>(-1));
    } else if (container->IsKindOf(ScKind::kRest)) {
        mark->SetSizePercent(static_cast<short>(container->GetSizePercent()));
        mark->ApplyToNote(true, static_cast<unsigned long>(-1));
    } else if (qobject_cast<CScBaseNote*>(container)) {
        mark->SetColor(container->GetColor(), true);
        container->Invalidate();
    }
}

// The line spanner's copy places its aliases in the further bars it crosses; an ending's own sizes are
// scaled only where asked.
CScMultiBarMsg* CopySpanner(CScObjectList* container, CScMultiBarMsg* pattern, bool endingSizes)
{
    auto* copy = qobject_cast<CScMultiBarMsg*>(CopyInto(container, pattern, false));
    if (!copy)
        return nullptr;
    auto* ending = endingSizes ? qobject_cast<CScEndingMsg*>(copy) : nullptr;
    // A pasted ending next to endings of the same passes becomes one bracket with them, as a new one does.
    if (ending)
        ending->SyncStaves(nullptr, nullptr);
    copy->CreateAliases(false);
    RescaleLineSizes(copy, pattern);
    if (ending) {
        ending->AdjustToNeighbours();
        RescaleEndingSizes(ending, pattern);
    }
    copy->Invalidate();
    QueueCrossedBars(container, copy);
    return copy;
}

void CopyPlainly(CScObjectList* container, CScObject* pattern)
{
    CScObject* copy = CopyInto(container, pattern, true);
    if (!copy)
        return;
    if (auto* mark = qobject_cast<CScNoteMarkMsg*>(copy))
        FitNoteMark(mark, container);
    copy->Invalidate();
    QueueContainerBar(container);
}

// The objects of the score's selection, in selection order.
QList<CScObject*> SelectedObjects(CScScore* score)
{
    QList<CScObject*> objects;
    CScSelect* select = score->GetSelect();
    for (CScObject* sub = select ? select->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* item = qobject_cast<CScSelectObjectItem*>(sub);
        if (CScObject* object = item ? item->GetLiveObject() : nullptr)
            objects.append(object);
    }
    return objects;
}

CScBar* FirstStaffBarOf(CScScore* score, CScGuideBar* column)
{
    CScStaff* staff = score->GetStaffAt(0);
    return staff && column ? staff->GetBarAt(column->GetBarIndex()) : nullptr;
}

// ---- column marks

void CompleteColumnMarkIn(CScScore* score, int code, ScColumnMarkRecord* record)
{
    CScObject* pattern = record->pTemplate;
    CScBar* bar = record->pBar ? record->pBar : FirstStaffBarOf(score, record->pColumn);
    CScGuideBar* column = record->pColumn ? record->pColumn : (bar ? bar->GetSuperGuideBar() : nullptr);
    if (!column)
        return;
    if (code == kActionAddCoda) {
        if (auto* coda = qobject_cast<CScCodaMsg*>(pattern))
            coda->AddToColumn(bar, column, score);
    } else if (code == kActionAddRehearsalMark) {
        if (auto* mark = qobject_cast<CScRehearsalMark*>(pattern)) {
            if (mark->AddToColumn(bar, column, score) && score->GetPartList() &&
                score->GetPartList()->GetGuideStaff())
                score->GetPartList()->GetGuideStaff()->UpdateRehearsalMarks();
        }
    } else if (auto* tempo = qobject_cast<CScTempoMsg*>(pattern)) {
        // The template is the edited score's mark: each linked score makes its own copy in its column.
        tempo->AddToColumn(bar, column, score);
    }
    QueueContainerBar(FirstStaffBarOf(score, column));
}

} // namespace

// ---- records mapped into a score

void* PrepareColumnMarkRecord(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const ScColumnMarkRecord*>(data);
    auto* mapped = new ScColumnMarkRecord(*given);
    mapped->pBar = qobject_cast<CScBar*>(FindSameObjectInScore(score, given->pBar));
    mapped->pColumn = qobject_cast<CScGuideBar*>(FindSameObjectInScore(score, given->pColumn));
    return mapped;
}

void FreeColumnMarkRecord(CScScore*, int, void* data)
{
    delete static_cast<ScColumnMarkRecord*>(data);
}

void* PrepareKeyMoveRecord(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const ScKeyMoveRecord*>(data);
    auto* mapped = new ScKeyMoveRecord;
    mapped->pEntries = new CMPtrArray;
    for (int i = 0; given->pEntries && i < given->pEntries->GetSize(); ++i) {
        const auto* entry = static_cast<const CScContainerActionData*>(given->pEntries->GetAt(i));
        if (!entry)
            continue;
        auto* copy = new CScContainerActionData(*entry);
        copy->pContainer = FindSameObjectInScore(score, entry->pContainer);
        mapped->pEntries->Add(copy);
    }
    return mapped;
}

void FreeKeyMoveRecord(CScScore*, int, void* data)
{
    auto* record = static_cast<ScKeyMoveRecord*>(data);
    if (!record)
        return;
    for (int i = 0; record->pEntries && i < record->pEntries->GetSize(); ++i)
        delete static_cast<CScContainerActionData*>(record->pEntries->GetAt(i));
    delete record->pEntries;
    delete record;
}

void* PrepareUngroupRecord(CScScore* score, int, void* data)
{
    if (!data)
        return nullptr;
    const auto* given = static_cast<const ScUngroupRecord*>(data);
    auto* mapped = new ScUngroupRecord;
    mapped->pTemplates = new CMPtrArray;
    mapped->pContainers = new CMPtrArray;
    for (int i = 0; given->pTemplates && i < given->pTemplates->GetSize(); ++i)
        mapped->pTemplates->Add(given->pTemplates->GetAt(i));
    for (int i = 0; given->pContainers && i < given->pContainers->GetSize(); ++i)
        mapped->pContainers->Add(
            FindSameObjectInScore(score, static_cast<CScObject*>(given->pContainers->GetAt(i))));
    return mapped;
}

void FreeUngroupRecord(CScScore*, int, void* data)
{
    auto* record = static_cast<ScUngroupRecord*>(data);
    if (!record)
        return;
    delete record->pTemplates;
    delete record->pContainers;
    delete record;
}

// ---- completions

void CompleteColumnMark(CScScore* score, int code, void* data)
{
    auto* record = static_cast<ScColumnMarkRecord*>(data);
    if (record && record->pTemplate)
        CompleteColumnMarkIn(score, code, record);
}

void CompleteAddEnding(CScScore* score, int, void* data)
{
    const auto* record = static_cast<const CScContainerActionData*>(data);
    auto* pattern = record ? qobject_cast<CScEndingMsg*>(record->pTemplate) : nullptr;
    if (!pattern)
        return;
    auto* bar = qobject_cast<CScBar*>(record->pContainer);
    if (!bar) {
        // The bar at the index in the first visible staff of the system that shows the first staff's bar.
        CScStaff* first = score->GetStaffAt(0);
        CScBar* firstBar = first ? first->GetBarAt(record->nValue) : nullptr;
        auto* system = qobject_cast<CScSystem*>(firstBar ? firstBar->GetSuperObjectOfKind(ScKind::kSystem) : nullptr);
        CScSystemStaff* shown = system ? system->GetFirstVisibleSystemStaff() : nullptr;
        CScStaff* staff = shown ? shown->GetStaff() : nullptr;
        bar = staff ? staff->GetBarAt(record->nValue) : nullptr;
        if (!bar)
            return;
    }
    auto* ending = qobject_cast<CScEndingMsg*>(CopyInto(bar, pattern, false));
    if (!ending)
        return;
    ending->SyncStaves(nullptr, nullptr);
    ending->CreateAliases(false);
    ending->UpdateGuideBarVerses();
    score->UpdateEndingVerses();
    ending->AdjustToNeighbours();
    RescaleEndingSizes(ending, pattern);
    ending->Invalidate();
    QueueCrossedBars(ending->GetStartBar() ? ending->GetStartBar() : bar, ending);
}

// "MgCr" always copies plainly; "OPst" copies a line spanner as a spanner and anything else plainly; "AdMl"
// copies only line spanners.
void CompletePlacedCopy(CScScore*, int code, void* data)
{
    const auto* record = static_cast<const CScContainerActionData*>(data);
    auto* container = record ? qobject_cast<CScObjectList*>(record->pContainer) : nullptr;
    if (!container || !record->pTemplate)
        return;
    auto* spanner = qobject_cast<CScMultiBarMsg*>(record->pTemplate);
    if (code == kActionCreateCopy || (!spanner && code != kActionAddLine)) {
        if (code == kActionCreateCopy)
            CScRhythmMsg::DeleteRhythmsAtTimeOf(container, record->pTemplate);
        CopyPlainly(container, record->pTemplate);
        return;
    }
    if (spanner)
        CopySpanner(container, spanner, false);
}

void CompletePlacedCopies(CScScore*, int, void* data)
{
    const auto* records = static_cast<const CMPtrArray*>(data);
    for (int i = 0; records && i < records->GetSize(); ++i) {
        const auto* record = static_cast<const CScContainerActionData*>(records->GetAt(i));
        auto* container = record ? qobject_cast<CScObjectList*>(record->pContainer) : nullptr;
        if (!container || !record->pTemplate)
            continue;
        if (auto* spanner = qobject_cast<CScMultiBarMsg*>(record->pTemplate))
            CopySpanner(container, spanner, true);
        else
            CopyPlainly(container, record->pTemplate);
    }
}

// The copy stands for the template of another score of the family: it takes the template's id, so that the
// next edit of either finds the other. The dragged object joined the bar before the template was made from
// it, so the template's id may lie past the one this score gave its copy. Not where this score's container
// holds that id already.
void TakeIdOfTemplate(CScObject* copy, CScObject* pattern, CScObjectList* container)
{
    const unsigned short id = pattern->GetObjectID();
    if (!pattern->GetScore() || id == 0 || copy->GetObjectID() == id)
        return;
    for (CScObject* sub = container->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (sub != copy && sub->GetObjectKind() == copy->GetObjectKind() && sub->GetObjectID() == id)
            return;
    }
    copy->SetObjectID(static_cast<short>(id));
    if (container->GetMaxSubObjectID() < id)
        container->SetMaxSubObjectID(id);
}

// A drag deletes the dragged objects of this score and makes the template's copy in the new container; a
// note mark dropped back on its own note keeps its placement and a lyric its text.
void CompleteDragMove(CScScore* score, int, void* data)
{
    CScObject* oldNote = nullptr;
    CMPoint markOffset;
    bool haveMark = false;
    bool markAtHeads = false;
    bool markFlipped = false;
    QByteArray lyricBlock;
    int textSize = -1;
    for (CScObject* object : SelectedObjects(score)) {
        CScObject* super = object->GetSuperObject();
        oldNote = qobject_cast<CScBaseNote*>(super) ? super : nullptr;
        if (auto* mark = qobject_cast<CScNoteMarkMsg*>(object)) {
            markOffset = object->GetOffsetPoint();
            markAtHeads = mark->IsNoteHeadDir();
            markFlipped = mark->GetFlag(CScNoteMarkMsg::kFlagFlipped);
            haveMark = true;
        }
        if (auto* text = qobject_cast<CScTextMsg*>(object))
            textSize = text->GetSizePercent();
        if (auto* lyric = qobject_cast<CScLyricMsg*>(object))
            lyricBlock = lyric->GetTextBlock();
        object->Delete(true);
    }
    if (CScSelect* select = score->GetSelect())
        select->ClearSelection(false);
    const auto* record = static_cast<const CScContainerActionData*>(data);
    auto* container = record ? qobject_cast<CScObjectList*>(record->pContainer) : nullptr;
    if (!container || !record->pTemplate)
        return;
    CScObject* pattern = record->pTemplate;
    CScRhythmMsg::DeleteRhythmsAtTimeOf(container, pattern);
    CScObject* copy = CreateScObject(pattern->metaObject(), container);
    if (!copy)
        return;
    copy->CopyData(pattern);
    copy->SetStaffStepOffsetY(Rescaled(copy->GetStaffStepOffsetY(), copy->GetLineSpace(), pattern->GetLineSpace()));
    copy->SetSuperObject(container);
    container->AddSubObject(copy);
    TakeIdOfTemplate(copy, pattern, container);
    if (auto* mark = qobject_cast<CScNoteMarkMsg*>(copy)) {
        // Back on its own note the mark keeps its side and its anchor at the heads; its height follows that
        // anchor.
        if (container == oldNote && haveMark) {
            mark->SetNoteHeadDir(markAtHeads);
            mark->SetPlacementFlipped(markFlipped);
            mark->SetOffsetPoint(markOffset.x(), markOffset.y());
        } else
            FitNoteMark(mark, container);
        if (qobject_cast<CScBaseNote*>(container))
            container->Invalidate();
    }
    if (auto* text = qobject_cast<CScTextMsg*>(copy)) {
        // A column's text that lands in a column of a score whose page prints narrower is set smaller there,
        // never larger: it heads the page, so it has to fit across it.
        auto* source = qobject_cast<CScTextMsg*>(pattern);
        const bool columnToColumn = source && qobject_cast<CScGuideBar*>(source->GetSuperObject()) &&
                                    qobject_cast<CScGuideBar*>(container);
        if (columnToColumn) {
            const int to = text->GetPagePrintWidth();
            const int from = source->GetPagePrintWidth();
            // Without a page on either side (1) there is no width to compare.
            if (to > 1 && from > 1)
                text->AdjustSizePercent(to, from);
        }
        // Each score keeps the size its own copy of the text had: a size the user set in a part score
        // outlasts a drag in the full score.
        if (textSize != -1)
            text->SetSizePercent(static_cast<short>(textSize));
    }
    if (auto* lyric = qobject_cast<CScLyricMsg*>(copy); lyric && !lyricBlock.isEmpty())
        lyric->SetBufferData(reinterpret_cast<const unsigned char*>(lyricBlock.constData()), lyricBlock.size());
    copy->Invalidate();
    if (CScSelect* select = score->GetSelect())
        select->SelectObject(copy, 0, false);
    QueueContainerBar(container);
}

// A dragged line spanner keeps the sizes this score gave it; a spanner new to the score scales them.
void CompleteSpannerDrag(CScScore* score, int, void* data)
{
    bool saved = false;
    short stick = 0;
    short label = 0;
    short gap = 0;
    for (CScObject* object : SelectedObjects(score)) {
        if (auto* octave = qobject_cast<CSc8VABMsg*>(object)) {
            stick = octave->GetStickHeight();
            label = octave->GetLabelHeight();
            saved = true;
        } else if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(object)) {
            gap = hairpin->GetGapWidth();
            saved = true;
        } else if (auto* line = qobject_cast<CScOtherLineMsg*>(object)) {
            stick = line->GetStickHeight();
            saved = true;
        }
        object->Delete(true);
    }
    if (CScSelect* select = score->GetSelect())
        select->ClearSelection(false);
    const auto* record = static_cast<const CScContainerActionData*>(data);
    auto* container = record ? qobject_cast<CScObjectList*>(record->pContainer) : nullptr;
    auto* pattern = record ? qobject_cast<CScMultiBarMsg*>(record->pTemplate) : nullptr;
    if (!container || !pattern)
        return;
    auto* copy = qobject_cast<CScMultiBarMsg*>(CopyInto(container, pattern, false));
    if (!copy)
        return;
    copy->CreateAliases(false);
    if (!saved) {
        RescaleLineSizes(copy, pattern);
    } else if (auto* octave = qobject_cast<CSc8VABMsg*>(copy)) {
        octave->SetStickHeight(stick);
        octave->SetLabelHeight(label);
    } else if (auto* hairpin = qobject_cast<CScCrescendoMsg*>(copy)) {
        hairpin->SetGapWidth(gap);
    } else if (auto* line = qobject_cast<CScOtherLineMsg*>(copy)) {
        line->SetStickHeight(stick);
    }
    copy->Invalidate();
    if (CScSelect* select = score->GetSelect())
        select->SelectObject(copy, 0, false);
    QueueCrossedBars(container, copy);
}

// The symbol's aliases in the bars of its column, staff by staff.
QList<CScObject*> AliasesOf(CScGuideMsg* symbol, CScGuideBar* column, CScScore* score)
{
    QList<CScObject*> aliases;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        if (CScObject* alias = symbol->FindAliasIn(staff ? staff->GetBarAt(column->GetBarIndex()) : nullptr))
            aliases.append(alias);
    }
    return aliases;
}

CScObject* AddAliasIn(CScGuideMsg* symbol, CScBar* bar, CScObject* model)
{
    auto* alias = new CScGuideMsgAlias(bar);
    if (model)
        alias->CopyData(model);
    alias->SetOriginalMsg(symbol);
    bar->AddSubObject(alias);
    return alias;
}

// In the score where the user dragged: the alias goes to the bar it was dropped on, with the offsets it took
// there; within its column the symbol keeps its other aliases except one in that bar's staff, onto another
// column it leaves them with the old symbol (which goes when the dragged alias was its only one). A rehearsal
// mark is one mark across the staves, so all its aliases take the dropped alias's time and x offset.
void DropDraggedAlias(CScGuideMsg* old, CScGuideMsg* moved, CScGuideMsgAlias* dragged, CScBar* drop,
                      const ScColumnSymbolMoveRecord* record)
{
    auto* column = qobject_cast<CScGuideBar*>(old->GetSuperObject());
    CScGuideBar* target = drop->GetSuperGuideBar();
    CScObject* alias = AddAliasIn(moved, drop, dragged);
    alias->SetTimePosition(record->nTime);
    alias->SetTimeSliceOffsetX(record->nSliceOffsetX);
    alias->SetStaffStep(record->nStaffStep);
    alias->SetStaffStepOffsetY(record->nStepOffsetY);
    // The next bar-number update places the numbers anew, except the one the user put here.
    if (auto* placed = qobject_cast<CScGuideMsgAlias*>(alias)) {
        placed->KeepUserPlacement();
        placed->LineUpSameKind(record->nLineUpMode);
    }
    const bool rehearsal = qobject_cast<CScRehearsalMark*>(moved) != nullptr;
    if (target == column) {
        for (CScGuideMsgAlias* other : old->GetSubObjectListAlias()) {
            auto* bar = qobject_cast<CScBar*>(other->GetSuperObject());
            if (other == dragged || !bar || bar == drop)
                continue;
            CScObject* kept = AddAliasIn(moved, bar, other);
            if (rehearsal) {
                kept->SetTimePosition(record->nTime);
                kept->SetTimeSliceOffsetX(record->nSliceOffsetX);
            }
        }
        old->Delete(true);
    } else if (old->GetAliasCount() <= 1) {
        old->Delete(true);
    } else {
        dragged->Delete(true);
    }
    if (target != column)
        QueueContainerBar(drop);
    target->AddSubObject(moved);
    moved->Invalidate();
    if (CScSelect* select = drop->GetScore() ? drop->GetScore()->GetSelect() : nullptr)
        select->SelectObject(alias, 0, false);
}

// A symbol dragged within its column is replaced by a new one shown where it was; dragged onto another
// column, the new one shows in that column's first visible bar, and the old one goes only when that was the
// one bar it was shown in.
void CompleteColumnSymbolDrag(CScScore* score, int, void* data)
{
    const auto* record = static_cast<const ScColumnSymbolMoveRecord*>(data);
    if (!record || !record->pSymbols || record->nAliasCount < 1 || record->nTargetColumn == -1)
        return;
    CScGuideMsg* old = nullptr;
    for (int i = 0; i < record->pSymbols->GetSize() && !old; ++i) {
        auto* symbol = static_cast<CScGuideMsg*>(record->pSymbols->GetAt(i));
        if (symbol && symbol->GetSuperObjectOfKind(ScKind::kScore) == score)
            old = symbol;
    }
    auto* column = qobject_cast<CScGuideBar*>(old ? old->GetSuperObjectOfKind(ScKind::kGuideBar) : nullptr);
    if (!column)
        return;
    CScGuideBar* target = column;
    if (column->GetBarIndex() != record->nTargetColumn) {
        target = score->GetPartList() ? score->GetPartList()->GetGuideBarAt(record->nTargetColumn) : nullptr;
        if (!target)
            return;
    }
    auto* moved = qobject_cast<CScGuideMsg*>(CreateScObject(old->metaObject(), target));
    if (!moved)
        return;
    moved->SetFlags(static_cast<int>(old->GetFlag()), true);
    moved->CopyData(old);
    moved->SetTimePosition(record->nTime);
    auto* dragged = qobject_cast<CScGuideMsgAlias*>(record->pAlias);
    CScBar* drop = record->pTargetBar;
    if (dragged && drop && dragged->GetOriginalMsg() == old && drop->GetScore() == score &&
        drop->GetSuperGuideBar() == target) {
        DropDraggedAlias(old, moved, dragged, drop, record);
        if (qobject_cast<CScRehearsalMark*>(moved) && score->GetPartList() && score->GetPartList()->GetGuideStaff())
            score->GetPartList()->GetGuideStaff()->UpdateRehearsalMarks();
        return;
    }
    if (target == column) {
        for (CScObject* alias : AliasesOf(old, column, score)) {
            if (auto* bar = qobject_cast<CScBar*>(alias->GetSuperObject()))
                AddAliasIn(moved, bar, alias);
        }
        old->DeleteAliases();
        old->Delete(true);
        target->AddSubObject(moved);
    } else {
        if (CScBar* bar = target->GetFirstVisibleBar()) {
            CScObject* alias = AddAliasIn(moved, bar, nullptr);
            alias->SetTimePosition(record->nTime);
        }
        if (record->nAliasCount == 1) {
            old->DeleteAliases();
            old->Delete(true);
        }
        target->AddSubObject(moved);
        QueueContainerBar(target->GetFirstVisibleBar());
    }
    moved->Invalidate();
    if (qobject_cast<CScRehearsalMark*>(moved) && score->GetPartList() && score->GetPartList()->GetGuideStaff())
        score->GetPartList()->GetGuideStaff()->UpdateRehearsalMarks();
}

// Objects in bars that may move by key: line spanners but endings, lyrics, arpeggios, note marks, MIDI
// events, dynamics, bar repeats and comments; a note mark on a note, a dynamic on a note's time and, moved
// up or down, a lyric stay where they are.
bool MovesByKey(CScObject* object, bool vertical)
{
    auto* bar = qobject_cast<CScBar*>(object->GetSuperObject());
    if (!bar || bar->GetFlag(1u << 8))
        return false;
    if (qobject_cast<CScMultiBarMsg*>(object))
        return !qobject_cast<CScEndingMsg*>(object);
    if (object->IsKindOf(ScKind::kLyric))
        return !vertical;
    if (object->IsKindOf(ScKind::kNoteMark))
        return !qobject_cast<CScBaseNote*>(object->GetSuperObject());
    if (object->IsKindOf(ScKind::kDynamic))
        return bar->FindNoteAt(object->GetTimePosition(), 0) == nullptr;
    if (auto* text = qobject_cast<CScTextMsg*>(object))
        return text->GetKind() == CScTextMsg::kMirroredKind;
    return object->IsKindOf(ScKind::kArpeggio) || object->IsKindOf(ScKind::kMeasReprize) ||
           object->IsKindOf(ScKind::kMIDIEvent);
}

void CompleteKeyMove(CScScore* score, int code, void* data)
{
    const bool vertical = code == kActionKeyMoveY;
    QList<QByteArray> lyricBlocks;
    CScSelect* select = score->GetSelect();
    CScScore* main = score->GetParentScore();
    for (CScObject* object : SelectedObjects(score)) {
        // A mark on a note stays on it and only its height moved: it takes the height of the main score's.
        if (vertical && main && main != score && object->IsKindOf(ScKind::kNoteMark) &&
            qobject_cast<CScBaseNote*>(object->GetSuperObject())) {
            if (CScObject* moved = FindSameObjectInScore(main, object); moved && moved != object)
                object->CompleteAction(MakeActionCode("MOFS"), moved);
            continue;
        }
        if (!MovesByKey(object, vertical))
            continue;
        if (auto* lyric = qobject_cast<CScLyricMsg*>(object))
            lyricBlocks.append(lyric->GetTextBlock());
        if (select)
            select->RemoveSelectObject(object, false);
        object->Delete(true);
    }
    const auto* record = static_cast<const ScKeyMoveRecord*>(data);
    for (int i = 0; record && record->pEntries && i < record->pEntries->GetSize(); ++i) {
        const auto* entry = static_cast<const CScContainerActionData*>(record->pEntries->GetAt(i));
        auto* container = entry ? qobject_cast<CScObjectList*>(entry->pContainer) : nullptr;
        if (!container || !entry->pTemplate)
            continue;
        CScObject* copy = CopyInto(container, entry->pTemplate, false);
        if (!copy)
            continue;
        if (auto* lyric = qobject_cast<CScLyricMsg*>(copy); lyric && !lyricBlocks.isEmpty()) {
            const QByteArray block = lyricBlocks.takeFirst();
            lyric->SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
        }
        auto* spanner = qobject_cast<CScMultiBarMsg*>(copy);
        if (spanner)
            spanner->CreateAliases(false);
        copy->Invalidate();
        if (select)
            select->AddSelectObject(copy, false);
        if (spanner)
            QueueCrossedBars(container, spanner);
        else
            QueueContainerBar(container);
    }
}

void CompleteGroup(CScScore* score, int, void* data)
{
    for (CScObject* object : SelectedObjects(score))
        object->Delete(true);
    const auto* record = static_cast<const CScContainerActionData*>(data);
    auto* container = record ? qobject_cast<CScObjectList*>(record->pContainer) : nullptr;
    if (!container || !record->pTemplate)
        return;
    CScObject* copy = CopyInto(container, record->pTemplate, false);
    if (!copy)
        return;
    copy->ResetCachedRect();
    copy->Invalidate();
    if (CScSelect* select = score->GetSelect())
        select->SelectObject(copy, 0, false);
}

void CompleteUngroup(CScScore* score, int, void* data)
{
    CScSelect* select = score->GetSelect();
    for (CScObject* object : SelectedObjects(score)) {
        if (!qobject_cast<CScCustomSymbolMsg*>(object))
            continue;
        // A dissolved group leaves the selection with the tree: its pieces take its place there, and the
        // selection passed on to the related scores must not name what is gone.
        if (select)
            select->RemoveSelectObject(object, false);
        object->Delete(true);
    }
    const auto* record = static_cast<const ScUngroupRecord*>(data);
    if (!record || !record->pContainers)
        return;
    for (int i = 0; i < record->pContainers->GetSize(); ++i) {
        // The template list may be shorter than the container list.
        if (!record->pTemplates || i >= record->pTemplates->GetSize())
            break;
        auto* container = qobject_cast<CScObjectList*>(static_cast<CScObject*>(record->pContainers->GetAt(i)));
        auto* pattern = static_cast<CScObject*>(record->pTemplates->GetAt(i));
        if (!container || !pattern)
            continue;
        CScObject* copy = CopyInto(container, pattern, false);
        if (!copy)
            continue;
        copy->Invalidate();
        if (select)
            select->AddSelectObject(copy, false);
    }
}

void ReplayPastedColumnSymbols(CScScore* score, const QVector<CScObject*>& symbols)
{
    for (CScObject* object : symbols) {
        auto* symbol = qobject_cast<CScGuideMsg*>(object);
        if (!symbol)
            continue;
        if (auto* own = qobject_cast<CScGuideMsg*>(FindSameObjectInScore(score, symbol))) {
            own->DeleteAliases();
            own->CreateAliases();
            continue;
        }
        auto* column = qobject_cast<CScGuideBar*>(
            FindSameObjectInScore(score, symbol->GetSuperObjectOfKind(ScKind::kGuideBar)));
        if (!column || symbol->IsKindOf(ScKind::kBarNumber))
            continue;
        CScObjectIDManager::SetExceptObjectIDSetting(false);
        if (auto* copy = qobject_cast<CScGuideMsg*>(CopyInto(column, symbol, false))) {
            copy->CreateAliases();
            if (qobject_cast<CScRehearsalMark*>(copy) && score->GetPartList() &&
                score->GetPartList()->GetGuideStaff())
                score->GetPartList()->GetGuideStaff()->UpdateRehearsalMarks();
        }
        CScObjectIDManager::SetExceptObjectIDSetting(true);
    }
}
