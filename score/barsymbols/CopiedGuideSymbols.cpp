/*
 * Makes the column symbols, spanners and tempo marks of a score usable after its bars were copied
 * from another score. FixCopiedGuideSymbols goes through the columns first and gives symbols
 * without aliases new ones, with the source's visibility, then goes through the bars of every
 * staff for the spanners. RemoveDuplicateTempoMarks works on one score alone and finds the marks
 * through their aliases in the bars. Both collect the objects of a bar or column first and change
 * them afterwards, so no list is walked while aliases are made or deleted.
 */
#include "score/barsymbols/CopiedGuideSymbols.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QSet>
#include <QVector>

namespace {

// The index of the staff whose bar holds the alias, -1 outside a staff.
int StaffIndexOf(CScGuideMsgAlias* alias)
{
    auto* bar = qobject_cast<CScBar*>(alias->GetSuperObject());
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    return staff ? staff->GetStaffNo() : -1;
}

// The source symbol is a model for visibility alone: new aliases are matched to its aliases by
// staff index. Without a counterpart in the source, or in a staff where the model has no alias,
// the visibility that CreateAliases gave stands.
void GiveAliases(CScGuideMsg* symbol, CScScore* source)
{
    symbol->CreateAliases();
    auto* original = qobject_cast<CScGuideMsg*>(FindSameObjectInScore(source, symbol));
    if (!original)
        return;
    for (CScGuideMsgAlias* alias : symbol->GetSubObjectListAlias()) {
        const int staff = StaffIndexOf(alias);
        for (CScGuideMsgAlias* model : original->GetSubObjectListAlias()) {
            if (StaffIndexOf(model) == staff) {
                alias->SetVisible(model->IsVisible());
                break;
            }
        }
    }
}

} // namespace

void FixCopiedGuideSymbols(CScScore* source, CScScore* copy)
{
    if (!source || !copy)
        return;
    CScStaff* first = copy->GetStaffAt(0);
    for (int b = 0; first && b < first->GetBarCount(); ++b) {
        CScGuideBar* column = first->GetBarAt(b) ? first->GetBarAt(b)->GetSuperGuideBar() : nullptr;
        QVector<CScGuideMsg*> symbols;
        for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub;
             sub = sub->GetNextObject()) {
            auto* symbol = qobject_cast<CScGuideMsg*>(sub);
            if (symbol && !symbol->IsDeleted() && !symbol->IsKindOf(ScKind::kBarNumber))
                symbols.append(symbol);
        }
        for (CScGuideMsg* symbol : symbols) {
            // A symbol that has even one alias is left alone, so its visibility is not
            // overwritten.
            if (symbol->GetAliasCount() == 0)
                GiveAliases(symbol, source);
        }
    }
    for (int s = 0; s < copy->GetStaffCount(); ++s) {
        CScStaff* staff = copy->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            QVector<CScMultiBarMsg*> spanners;
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* spanner = qobject_cast<CScMultiBarMsg*>(sub); spanner && !spanner->IsDeleted())
                    spanners.append(spanner);
            }
            for (CScMultiBarMsg* spanner : spanners) {
                spanner->CreateAliases(false);
                if (auto* ending = qobject_cast<CScEndingMsg*>(spanner))
                    ending->UpdateGuideBarVerses();
            }
        }
    }
}

void RemoveDuplicateTempoMarks(CScScore* score)
{
    if (!score)
        return;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            QSet<CScTempoMsg*> seen;
            QVector<CScTempoMsg*> doubles;
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
                auto* tempo = alias ? qobject_cast<CScTempoMsg*>(alias->GetOriginalMsg()) : nullptr;
                // One mark can be met through several aliases; once kept, it must not be compared
                // with itself and counted as its own double.
                if (!tempo || tempo->IsDeleted() || seen.contains(tempo))
                    continue;
                bool twice = false;
                for (CScTempoMsg* kept : seen) {
                    // Time and play value must both agree. Two marks at time 0 with 120 are
                    // doubles and the second goes; 120 and 90 at time 0 both stay.
                    twice |= kept->GetTimePosition() == tempo->GetTimePosition() &&
                             kept->GetPlayValue() == tempo->GetPlayValue();
                }
                if (twice)
                    doubles.append(tempo);
                else
                    seen.insert(tempo);
            }
            for (CScTempoMsg* tempo : doubles) {
                // The aliases go before the mark, so that no bar is left with an alias of a
                // deleted symbol.
                tempo->DeleteAliases();
                tempo->Delete(false);
            }
        }
    }
}
