/*
 * Brackets a scope with StartAction and EndAction on a manager it does not own, which must outlive
 * it.
 */
#include "score/core/CScActionRecorder.h"

#include "score/core/CScActionManager.h"

CScActionRecorder::CScActionRecorder(CScActionManager* manager, const CMString& name, bool modifying)
    : m_pManager(manager)
{
    if (m_pManager)
        m_pManager->StartAction(name, modifying);
}

CScActionRecorder::~CScActionRecorder()
{
    if (m_pManager)
        m_pManager->EndAction();
}
