#include "score/spacing/RehearsalNumberingMode.h"

#include "score/core/CScAction.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideStaff.h"

#include <QPointer>

namespace {

// The letters flag before the switch; redo writes its negation. The score is held here, not as the record's
// object: the manager takes the change records of an object for property records.
class CScRehearsalLettersAction : public CScAction
{
public:
    CScRehearsalLettersAction(CScScore* score, bool lettersBefore)
        : CScAction(nullptr, kChanged), m_pScore(score), m_bLettersBefore(lettersBefore)
    {
    }

    bool DoAction(bool undo, bool) override
    {
        if (m_pScore)
            m_pScore->SetRehearsalMarkUseLetters(undo ? m_bLettersBefore : !m_bLettersBefore);
        return true;
    }

private:
    QPointer<CScScore> m_pScore;
    bool m_bLettersBefore;
};

} // namespace

bool SwitchRehearsalMarkNumbering(CScScore* score)
{
    if (!score)
        return false;
    const bool letters = score->GetRehearsalMarkUseLetters();
    // The record goes first: undo runs backwards, so the texts are back before the flag that named them.
    if (CScActionManager* manager = score->GetActionManager(); manager && !score->IsNoUndoable())
        manager->AddAction(new CScRehearsalLettersAction(score, letters));
    score->SetRehearsalMarkUseLetters(!letters);
    CScPartList* parts = score->GetPartList();
    if (CScGuideStaff* guide = parts ? parts->GetGuideStaff() : nullptr)
        guide->UpdateRehearsalMarks();
    return true;
}
