#pragma once

#include "dialogs/symbols/CDlgEditChordSymbol.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace chordtest {

// One turn of the chord editor in a driven run of the chord dialogs: on its first appearance (visit 0) the
// diagram is shown and the fretboard chooser opened once the driver has returned; when the chooser hands the
// editor back, it closes with the given button.
inline void StepChordEditor(CDlgEditChordSymbol* editor, int visit, QDialogButtonBox::StandardButton close)
{
    if (visit == 0) {
        editor->GetShowFretboardCheck()->setChecked(true);
        QTimer::singleShot(0, editor->GetEditButton(), &QPushButton::click);
    } else {
        editor->GetButtonBox()->button(close)->click();
    }
}

} // namespace chordtest
