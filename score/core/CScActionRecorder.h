#pragma once

#include "foundation/core/CMString.h"

class CScActionManager;

// Keeps one undo action open for the lifetime of a local object: StartAction on construction, EndAction on
// destruction, so that every return path closes it. Nothing with a null manager.
class CScActionRecorder
{
public:
    CScActionRecorder(CScActionManager* manager, const CMString& name, bool modifying);
    virtual ~CScActionRecorder();
    CScActionRecorder(const CScActionRecorder&) = delete;
    CScActionRecorder& operator=(const CScActionRecorder&) = delete;

private:
    CScActionManager* m_pManager;
};
