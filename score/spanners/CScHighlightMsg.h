#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A highlight (kind "HILT"): a band laid under the bars it crosses, from its start to its end. So far it holds only the geometry of every line spanner; its drawing comes with the line spanners'
// work.
class CScHighlightMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScHighlightMsg(CScObject* superObject = nullptr);
};
