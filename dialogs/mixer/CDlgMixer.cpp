#include "dialogs/mixer/CDlgMixer.h"

#include "dialogs/common/PlayStopKey.h"

CDlgMixer::CDlgMixer(CScScore* pScore, QWidget* pParent) : QDialog(pParent), m_pScore(pScore)
{
    AddPlayStopKey(this);
}
