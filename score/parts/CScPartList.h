#pragma once

#include "score/core/CScObjectList.h"

// The part list of a score (kind "INSL"): its sub-objects are the parts in score order; beside them it owns
// the guide staff, the columns shared by all staves. Same-object mapping between related scores starts here.
// This is the share the object core needs; bars, long rests and the id record are completed with the parts.
class CScPartList : public CScObjectList
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScPartList(CScObject* superObject);
    ~CScPartList() override;

    // The guide staff ("GSTA"), owned by the part list and not one of its sub-objects; null until one is set.
    CScObjectList* GetGuideStaff() const { return m_pGuideStaff; }
    // Takes ownership; the previous guide staff is destroyed.
    void SetGuideStaff(CScObjectList* guideStaff);

private:
    CScObjectList* m_pGuideStaff = nullptr;
};
