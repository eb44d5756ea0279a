/*
 * Opens the clef dialog with the position button ticked for 0 and the pitch button otherwise;
 * cancelling leaves *answer untouched.
 */
#include "dialogs/symbols/ClefQuestionDialog.h"

#include "dialogs/symbols/CDlgClef.h"

#include <QRadioButton>

bool ClefQuestionDialog::AskChangeClef(int preselected, int* answer)
{
    CDlgClef dialog;
    (preselected == 0 ? dialog.GetPositionButton() : dialog.GetPitchButton())->setChecked(true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (answer)
        *answer = dialog.IsSoundOnly();
    return true;
}
