#pragma once

#include "score/core/CScAction.h"

// The record of a change of the user-interface language: the kind before the change. Undo sets that kind
// again, redo its logical negation (the kinds are 0 and 1).
class CScChangeLanguageAction : public CScAction
{
public:
    explicit CScChangeLanguageAction(int previousKind);

    bool DoAction(bool undo, bool unused) override;

    int GetPreviousKind() const { return m_nPreviousKind; }

private:
    int m_nPreviousKind;
};
