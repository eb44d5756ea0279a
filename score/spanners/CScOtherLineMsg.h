#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A free line spanner (kind "OTLI"): a line from its start to its end with a stick at its end. So far it holds only the geometry of every line spanner; its drawing comes with the line spanners'
// work.
class CScOtherLineMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScOtherLineMsg(CScObject* superObject = nullptr);
};
