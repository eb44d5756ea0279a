#include "score/settings/SettingsStream.h"

#include "score/root/CScScore.h"

CScScore* ScSettingsStream::OwningScore(CScObject* object)
{
    // The nearest score, not the nearest "SDOC": the settings of a part score belong to the part score.
    for (CScObject* super = object ? object->GetSuperObject() : nullptr; super;
         super = super->GetSuperObject()) {
        if (auto* score = qobject_cast<CScScore*>(super))
            return score;
    }
    return nullptr;
}

void ScSettingsStream::InvalidateOwningScore(CScObject* object)
{
    if (CScScore* score = OwningScore(object))
        score->Invalidate();
}
