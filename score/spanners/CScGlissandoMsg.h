#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A glissando (kind "GLIS"): a line from one note to another. So far it holds only the geometry of every line spanner; its drawing comes with the line spanners'
// work.
class CScGlissandoMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScGlissandoMsg(CScObject* superObject = nullptr);
};
