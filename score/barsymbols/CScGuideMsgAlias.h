#pragma once

#include "score/core/CScObject.h"
#include "score/core/KindCode.h"

class CScGuideMsg;

// The form in which a bar-level symbol is present in one bar (kind "GMAs"): a child of the bar with a
// position of its own, standing for the symbol that keeps the data.
class CScGuideMsgAlias : public CScObject
{
    Q_OBJECT

public:
    static constexpr int kKind = ScKind::kGuideMsgAlias;
    enum Property
    {
        kPropOriginalMsg = 50,
    };

    Q_INVOKABLE explicit CScGuideMsgAlias(CScObject* superObject = nullptr);

    CScGuideMsg* GetOriginalMsg() const;
    // Recorded.
    void SetOriginalMsg(CScObject* symbol);

    void SetProperty(int id, const void* value) override;

private:
    QPointer<CScObject> m_pOriginalMsg;
};
