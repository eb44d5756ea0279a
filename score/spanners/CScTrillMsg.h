#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A trill line (kind "TRIL"): the wavy line after a trill sign, from its start note to its end. So far it holds only the geometry of every line spanner; its drawing comes with the line spanners'
// work.
class CScTrillMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScTrillMsg(CScObject* superObject = nullptr);
};
