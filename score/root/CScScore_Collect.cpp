// Gathering the objects of one kind for the commands that work on all of them: the selection commands, the
// text restyling, the export of a page and the clean-up after recognition.
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

// Titles, credits, headers and the other texts that hang on a page rather than on a bar. The whole score's
// search also counts kind 10 among them; one page's search looks for kind 10 in its bars.
bool IsPageTextKind(int textKind, bool withKind10)
{
    return textKind == 0 || (textKind >= 3 && textKind <= 8) || (withKind10 && textKind == 10);
}

// Every child of the kind, whatever its text kind: a text anchored to a bar is a bar's text, and a command
// that asks for the bar texts of one kind takes them all (so "select all texts" misses none of them).
void CollectBarChildren(CScBar* bar, int kind, QList<CScObject*>* list)
{
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (sub->IsKindOf(kind))
            list->append(sub);
    }
}

void CollectPageTexts(CScPage* page, int textKind, QList<CScObject*>* list)
{
    for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (sub->IsKindOf(ScKind::kText) && text && text->GetKind() == textKind)
            list->append(sub);
    }
}

// Titles, subtitles and composers: texts that head a piece and never belong to one bar's music.
bool IsHeadingTextKind(int textKind)
{
    return textKind == CScTextMsg::kKindTitle || textKind == CScTextMsg::kKindSubTitle ||
           textKind == CScTextMsg::kKindComposer;
}

void CollectListTexts(CScObject* holder, int textKind, QList<CScObject*>* list)
{
    auto* texts = qobject_cast<CScObjectList*>(holder);
    for (CScObject* sub = texts ? texts->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* text = qobject_cast<CScTextMsg*>(sub);
        if (text && sub->IsKindOf(ScKind::kText) && text->GetKind() == textKind)
            list->append(sub);
    }
}

// Each bar every visible staff of the page's systems shows, system by system.
template <typename Visit>
void ForEachShownBar(CScPage* page, Visit visit)
{
    for (int s = 0; s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (CScSystemStaff* staff = system ? system->GetFirstVisibleSystemStaff() : nullptr; staff;
             staff = staff->GetNextVisibleSystemStaff()) {
            for (int b = 0; b < staff->GetBarCount(); ++b)
                visit(staff->GetBarAt(b));
        }
    }
}

bool Meets(CScObject* object, const CMRect& rect)
{
    const CMRect own = object->GetAbsoluteRect();
    return !own.IsRectEmpty() && own.IntersectRect(rect);
}

} // namespace

void CScScore::CollectObjectsOfKind(int kind, int textKind, QList<CScObject*>* list)
{
    if (!list)
        return;
    if (kind == ScKind::kText && IsPageTextKind(textKind, true)) {
        for (CScPage* page = GetFirstPageWithSystem(); page; page = page->GetNextPage())
            CollectPageTexts(page, textKind, list);
        return;
    }
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b)
            CollectBarChildren(staff->GetBarAt(b), kind, list);
    }
}

void CScScore::CollectPageTextsWhereverKept(int textKind, QList<CScObject*>* list)
{
    if (!list || !IsPageTextKind(textKind, true))
        return;
    for (CScPage* page = GetFirstPageWithSystem(); page; page = page->GetNextPage()) {
        CollectListTexts(page, textKind, list);
        CollectListTexts(page->GetAuxiSystemFirstBar(), textKind, list);
    }
    CScGuideStaff* guide = GetPartList() ? GetPartList()->GetGuideStaff() : nullptr;
    for (int c = 0; guide && c < guide->GetGuideBarCount(); ++c)
        CollectListTexts(guide->GetGuideBarAt(c), textKind, list);
    if (!IsHeadingTextKind(textKind))
        return;
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b)
            CollectListTexts(staff->GetBarAt(b), textKind, list);
    }
}

void CScScore::CollectPageObjectsOfKind(CScPage* page, int kind, int textKind, QList<CScObject*>* list)
{
    if (!page || !list)
        return;
    if (kind == ScKind::kText && IsPageTextKind(textKind, false)) {
        CollectPageTexts(page, textKind, list);
        return;
    }
    ForEachShownBar(page, [&](CScBar* bar) { CollectBarChildren(bar, kind, list); });
}

void CScScore::CollectPageObjectsInRect(CScPage* page, const CMRect& rect, QList<CScObject*>* list)
{
    if (!page || !list || rect.right() < rect.left() || rect.bottom() < rect.top())
        return;
    for (CScObject* sub = page->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (Meets(sub, rect) || rect.PtInRect(sub->GetAbsoluteRect().TopLeft()))
            list->append(sub);
    }
    ForEachShownBar(page, [&](CScBar* bar) {
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (Meets(sub, rect))
                list->append(sub);
        }
    });
}

void CScScore::CollectHiddenNotes(QList<CScObject*>* list)
{
    if (!list)
        return;
    for (int s = 0; s < GetStaffCount(); ++s) {
        CScStaff* staff = GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                if (!sub->IsVisible() && (sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest)))
                    list->append(sub);
            }
        }
    }
}

void CScScore::SelectObjectsOfKind(int kind, int textKind)
{
    CScSelect* select = GetSelect();
    if (IsEditStatus() || !select)
        return;
    QList<CScObject*> objects;
    CollectObjectsOfKind(kind, textKind, &objects);
    for (CScObject* object : objects)
        select->AddSelectObject(object);
    // Once for the whole list: what belongs to the added objects is settled after the last of them.
    if (!objects.isEmpty())
        select->NormalizeSelection();
}

void CScScore::PassTextThroughEditor(CScObject* object)
{
    CScEdit* edit = GetEdit();
    if (!edit || !object)
        return;
    // Loaded without focus, then committed: the editor writes the text back in the current settings.
    if (auto* lyric = qobject_cast<CScLyricMsg*>(object))
        edit->LoadLyricEdit(lyric->GetSuperObjectOfKind(ScKind::kBar), lyric->GetTimePosition(), lyric->GetVerse(),
                            lyric);
    else if (object->IsKindOf(ScKind::kText))
        edit->LoadTextEdit(object, object->GetAbsoluteRect(), object->GetSizePercent());
    edit->CloseEditWidgets();
}

