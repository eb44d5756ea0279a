#pragma once

#include "score/spanners/CScMultiBarMsg.h"

// A trill line (kind "TRIL"): the wavy line after a trill sign, from its start note to its end. So far it holds only the geometry of every line spanner; its drawing comes with the line spanners'
// work.
class CScTrillMsg : public CScMultiBarMsg
{
    Q_OBJECT

public:
    // The thick wave (the palette's second trill line); an object flag, so it is stored and copied with them.
    static constexpr unsigned int kFlagThicked = 1u << 16;

    Q_INVOKABLE explicit CScTrillMsg(CScObject* superObject = nullptr);

    bool IsThicked() const { return GetFlag(kFlagThicked); }
    // Recorded.
    void SetThicked(bool thick) { SetFlag(kFlagThicked, thick, true); }
};
