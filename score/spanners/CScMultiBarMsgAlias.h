#pragma once

#include "score/core/CScObjectAlias.h"

class CScBar;
class CScMultiBarMsg;

// The piece of a bar-spanning symbol in a later bar it crosses (kind "MBAL"), so that every bar knows the
// spanners passing over it. A plain alias so far: it only stands for its spanner. Like every alias it is not
// stored: loading makes the aliases again from the spanners.
class CScMultiBarMsgAlias : public CScObjectAlias
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScMultiBarMsgAlias(CScObject* superObject = nullptr);

    // The spanner it stands for, null when that is gone.
    CScMultiBarMsg* GetOriginalMsg() const;
    // True for the alias in the spanner's last bar.
    bool IsEndAlias();
    // The alias in a bar that stands for the spanner, or null.
    static CScMultiBarMsgAlias* FindAliasIn(CScBar* bar, CScMultiBarMsg* spanner);
};
