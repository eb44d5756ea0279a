// Rehearsal-mark numbering over the columns of a part list.
#include "score/spacing/CScGuideStaff.h"

#include "score/barsymbols/CScRehearsalMark.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"

#include <algorithm>

namespace {

// Renumbers rehearsal marks with one counter that runs through all columns from left to right.
// Within a column the marks are first sorted with ComesBefore, then automatic marks receive the
// counter's label while the others keep their text and only steer the counter.
constexpr unsigned int kFlagAutomatic = 1u << 16;
constexpr unsigned int kFlagNumberedText = 1u << 17;

bool ComesBefore(CScRehearsalMark* a, CScRehearsalMark* b)
{
    if (a->GetPosX() != b->GetPosX())
        return a->GetPosX() < b->GetPosX();
    // The larger y comes first, and the object id settles marks at the same spot.
    if (a->GetPosY() != b->GetPosY())
        return a->GetPosY() > b->GetPosY();
    return a->GetObjectID() < b->GetObjectID();
}

} // namespace

void CScGuideStaff::UpdateRehearsalMarks()
{
    CScScore* score = GetScore();
    const bool letters = score && score->GetRehearsalMarkUseLetters();
    int counter = 1;
    for (int i = 0; i < GetGuideBarCount(); ++i) {
        CScGuideBar* column = GetGuideBarAt(i);
        QList<CScRehearsalMark*> marks;
        for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* mark = qobject_cast<CScRehearsalMark*>(sub);
            if (mark && !mark->IsDeleted())
                marks.append(mark);
        }
        std::stable_sort(marks.begin(), marks.end(), ComesBefore);
        for (CScRehearsalMark* mark : marks) {
            if (mark->GetFlag(kFlagAutomatic)) {
                const QString label = GetRehearsalLabel(counter, letters);
                // Marks already up to date are not written again, so a repeated run changes
                // nothing.
                if (QString(mark->GetText()) != label || !mark->GetFlag(kFlagNumberedText)) {
                    mark->SetFlag(kFlagNumberedText, true, true);
                    mark->SetText(label, true);
                    mark->Invalidate();
                }
                ++counter;
                continue;
            }
            int number = 0;
            // A mark reading "12" makes the next automatic one 13, or M in letters. Text that is
            // no positive number still uses up one count.
            counter = ParseRehearsalNumber(mark->GetText(), &number) ? number + 1 : counter + 1;
        }
    }
}
