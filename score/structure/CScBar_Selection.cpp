/*
 * Answers where a bar stands and how large it is, redraws its contents as selected, and has its
 * chords insert their note marks again. Position and column number each have a fallback for a bar
 * outside a page or column.
 */
#include "score/structure/CScBar.h"

#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"

CMPoint CScBar::GetPositionOnPages()
{
    CScSystemStaff* systemStaff = GetSuperSystemStaff();
    auto* page = systemStaff ? qobject_cast<CScPage*>(systemStaff->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return GetAbsolutePos();
    return page->GetAbsolutePos() + CScPage::GetBarOriginOnPage(this);
}

int CScBar::GetColumnBarNo()
{
    if (CScGuideBar* column = GetSuperGuideBar()) {
        const int index = column->GetBarIndex();
        // A negative index means the column cannot place itself, and the bar's own number is used
        // instead.
        if (index >= 0)
            return index;
    }
    return GetBarNo();
}

CMRect CScBar::GetBoundRect()
{
    CScSystemStaff* systemStaff = GetSuperSystemStaff();
    const int space = systemStaff ? systemStaff->GetStaffHeightPt() : GetLineSpace();
    CMRect rect;
    // The box reaches from four line spaces above the bar's origin down to the origin itself,
    // because y grows downwards.
    rect.SetRect(0, -4 * space, GetBarRealWidth(), 0);
    return rect;
}

void CScBar::DrawSelected(CMDC* dc, CScScore* score)
{
    // The range item marked the contents selected; drawn again they show their selected look.
    CScObjectList::Draw(dc, score);
}

void CScBar::RelayoutNoteMarks(unsigned char voice)
{
    for (CScObject* sub = FindSubObject(ScKind::kStem); sub; sub = sub->GetNextObjectOfKind(ScKind::kStem)) {
        auto* chord = qobject_cast<CScStem*>(sub);
        // Voice 0 takes in the chords of all voices.
        if (chord && (voice == 0 || chord->GetVoice() == voice))
            chord->ReinsertNoteMarks(static_cast<unsigned long>(-1));
    }
}
