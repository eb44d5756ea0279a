/*
 * Runs the dialogs for bar-level symbols on working objects supplied by the caller. The Edit
 * methods block in exec() and return true only after acceptance. Tempo and chord dialogs hand back
 * a separate result that is copied into the working object, the coda and long rest dialogs are
 * given the working object itself, and the ending's bar range travels through from and to. The
 * rehearsal mark dialog is merely shown, so it outlasts the call and reports changes through its
 * applied signal.
 */
#include "dialogs/symbols/SymbolDialogs.h"

#include "dialogs/symbols/CDlgCoda.h"
#include "dialogs/symbols/CDlgEditChordSymbol.h"
#include "dialogs/symbols/CDlgEnding.h"
#include "dialogs/symbols/CDlgLongRest.h"
#include "dialogs/symbols/CDlgMetronome.h"
#include "dialogs/symbols/CDlgRehearsalMark.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"

// The parent is a callback asked at each opening, so the window need not exist yet when this
// object is built; an empty callback gives dialogs without a parent.
SymbolDialogs::SymbolDialogs(std::function<QWidget*()> parent, std::function<void()> refresh)
    : m_parent(std::move(parent)), m_refresh(std::move(refresh))
{
}

bool SymbolDialogs::EditTempoMsg(CScTempoMsg* working)
{
    if (!working)
        return false;
    CDlgMetronome dialog(m_parent ? m_parent() : nullptr);
    dialog.SetTempo(working->GetPlayValue());
    dialog.SetTempoMsg(working);
    // Acceptance without a result mark is treated like cancelling, and the working mark keeps its
    // values.
    if (dialog.exec() != QDialog::Accepted || !dialog.GetResultTempoMsg())
        return false;
    // The dialog edited a copy of its own; the caller takes the finished values from its working mark.
    working->CopyData(dialog.GetResultTempoMsg());
    return true;
}

bool SymbolDialogs::EditCodaMsg(CScCodaMsg* working, int barCount)
{
    CDlgCoda dialog(m_parent ? m_parent() : nullptr, barCount);
    dialog.SetCodaMsg(working);
    return dialog.exec() == QDialog::Accepted;
}

bool SymbolDialogs::EditLongRest(CScLongRest* working)
{
    CDlgLongRest dialog(m_parent ? m_parent() : nullptr);
    dialog.SetLongRest(working);
    return dialog.exec() == QDialog::Accepted;
}

void SymbolDialogs::OpenRehearsalMarkDialog(CScRehearsalMark* mark)
{
    if (!mark)
        return;
    // One dialog per mark: asking again brings the open one forward.
    if (auto* open = qobject_cast<CDlgRehearsalMark*>(mark->GetDialog())) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new CDlgRehearsalMark(m_parent ? m_parent() : nullptr);
    dialog->SetRehearsalMark(mark);
    // An empty std::function throws when called, hence the test. Naming the dialog as context ends
    // the connection when the dialog is destroyed.
    if (m_refresh)
        QObject::connect(dialog, &CDlgRehearsalMark::applied, dialog, m_refresh);
    dialog->show();
}

bool SymbolDialogs::EditEnding(CScEndingMsg* working, bool existing, int barCount, int* from, int* to)
{
    // Both pointers are input and output: they supply the range first shown and are overwritten
    // only after acceptance.
    if (!working || !from || !to)
        return false;
    CDlgEnding dialog(m_parent ? m_parent() : nullptr, barCount);
    dialog.SetEndingMsg(working, existing, *from, *to);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *from = dialog.GetFromBar();
    *to = dialog.GetToBar();
    return true;
}

bool SymbolDialogs::EditChordSymbol(CScChordSymbolMsg* working, bool* applyToAll)
{
    if (!working)
        return false;
    CDlgEditChordSymbol dialog(m_parent ? m_parent() : nullptr);
    dialog.SetChordSymbol(working);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetChordSymbol())
        return false;
    // The dialog's copy draws its diagram larger and at its own place; the score keeps its size and offsets.
    const short diagramPercent = working->GetFretSizePercent();
    const short fretLeft = working->GetFretLeft();
    const short fretTop = working->GetFretTop();
    working->CopyData(dialog.GetChordSymbol());
    // These three values must be read before CopyData and written back after it, since the copy
    // would otherwise bring the dialog's own size and place into the working symbol.
    working->SetFretSizePercent(diagramPercent);
    working->SetFretLeft(fretLeft);
    working->SetFretTop(fretTop);
    // Written only on acceptance, so a caller that reads it after a cancel sees its own earlier
    // value.
    if (applyToAll)
        *applyToAll = dialog.IsApplyToAllChords();
    return true;
}
