// The completion of the bar and page edits in the other scores of a family: each record names objects of
// the score the user edited; the copy handed to a related score names that score's counterparts.
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/root/BarEditRecords.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

namespace {

// Carries a bar or page edit into another score by means of an action code and an untyped data
// block. PrepareBarEditData returns either a translated heap copy or the block itself,
// CompleteBarEditAction reads the block in the layout its code implies and runs the matching edit,
// and FreeBarEditData deletes the copies. The same code must go with a block through all three
// calls, because nothing else tells the type of the block.
constexpr int kActionTimeSign = MakeActionCode("TimS");
constexpr int kActionKeySign = MakeActionCode("KeyS");
constexpr int kActionInsertBars = MakeActionCode("ABar");
constexpr int kActionDeleteBars = MakeActionCode("DBar");
constexpr int kActionDeletePageBars = MakeActionCode("PagD");
constexpr int kActionInsertPages = MakeActionCode("PagI");
constexpr int kActionTempo = MakeActionCode("Tmpo");
constexpr int kActionScaleTempo = MakeActionCode("FSTS");

// "PagI": page index, page count, model page (null: pages with bars).
using PageInsertData = ScPageInsertRecord;

// "FSTS": first and last column, then the factor.
struct TempoScaleData
{
    // The struct is laid over the raw block by a cast, so field order and widths must match what
    // the sender packs: two 32-bit integers, then a float.
    qint32 nFirst;
    qint32 nLast;
    float fFactor;
};

} // namespace

// Sets *handled to true exactly when the result is a new record, which the caller must then
// release through FreeBarEditData under the same code. Otherwise the given pointer comes back
// unchanged, as it does for plain number blocks and for null.
void* CScScore::PrepareBarEditData(int code, void* data, bool* handled)
{
    *handled = false;
    if (!data)
        return data;
    if (code == kActionTimeSign) {
        *handled = true;
        const auto* given = static_cast<const ScTimeSignRecord*>(data);
        auto* mapped = new ScTimeSignRecord(*given);
        // The time signature and beam groups are templates, copied from; only the bar is mapped.
        mapped->pBar = given->pBar ? qobject_cast<CScBar*>(FindSameObjectInScore(this, given->pBar)) : nullptr;
        return mapped;
    }
    if (code == kActionKeySign) {
        *handled = true;
        const auto* given = static_cast<const ScKeySignRecord*>(data);
        auto* mapped = new ScKeySignRecord;
        *mapped = *given;
        // The copied list still names staves of the edited score, so it is emptied and refilled
        // with counterparts. A staff without one is left out: three staves with two counterparts
        // give a list of two.
        mapped->staves.RemoveAll();
        for (int i = 0; i < given->staves.GetSize(); ++i) {
            auto* staff = static_cast<CScObject*>(given->staves.GetAt(i));
            CScObject* same = staff ? FindSameObjectInScore(this, staff) : nullptr;
            if (same)
                mapped->staves.Add(same);
        }
        return mapped;
    }
    if (code == kActionInsertPages) {
        *handled = true;
        const auto* given = static_cast<const PageInsertData*>(data);
        auto* mapped = new PageInsertData(*given);
        if (given->pModel)
            mapped->pModel = qobject_cast<CScPage*>(FindSameObjectInScore(this, given->pModel));
        return mapped;
    }
    return data;
}

// Deletes through the record's real type so that its members are destroyed too. Only for copies
// made by PrepareBarEditData: the code alone decides, so an original record passed here would be
// deleted as well.
bool CScScore::FreeBarEditData(int code, void* data)
{
    if (code == kActionTimeSign) {
        delete static_cast<ScTimeSignRecord*>(data);
        return true;
    }
    if (code == kActionKeySign) {
        delete static_cast<ScKeySignRecord*>(data);
        return true;
    }
    if (code == kActionInsertPages) {
        delete static_cast<PageInsertData*>(data);
        return true;
    }
    return false;
}

bool CScScore::CompleteBarEditAction(int code, void* data)
{
    if (code == kActionTimeSign) {
        ApplyTimeSignChange(data);
        return true;
    }
    if (code == kActionKeySign) {
        ApplyKeySignData(data);
        return true;
    }
    // The two signature actions above hand on even a null block; the actions below read from it,
    // so null ends here as not completed.
    if (!data)
        return false;
    const auto* values = static_cast<const qint32*>(data);
    if (code == kActionInsertBars) {
        InsertBars(GetPartList(), values[1], values[2], IsPartScore());
        return true;
    }
    if (code == kActionDeleteBars) {
        // A part score refits locally, reflowing just the systems that lost bars; other scores
        // reflow from the hole onward.
        DeleteBars(GetPartList(), values[0], values[1], IsPartScore(), true);
        return true;
    }
    if (code == kActionDeletePageBars) {
        DeleteBars(GetPartList(), values[0], values[1], false, true);
        return true;
    }
    if (code == kActionInsertPages) {
        const auto* pages = static_cast<const PageInsertData*>(data);
        if (pages->pModel)
            InsertEmptyPages(pages->nIndex, pages->nCount, pages->pModel);
        else
            InsertPages(pages->nIndex, pages->nCount);
        return true;
    }
    if (code == kActionTempo) {
        SetTempoOverBars(values[0], values[1], values[2], values[3], values[4]);
        return true;
    }
    if (code == kActionScaleTempo) {
        const auto* scale = static_cast<const TempoScaleData*>(data);
        ScaleTempoOverBars(scale->nFirst, scale->nLast, scale->fFactor);
        return true;
    }
    return false;
}
