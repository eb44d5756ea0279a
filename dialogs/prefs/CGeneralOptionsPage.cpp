/*
 * Mirrors a set of general options into a snapshot and flags the page as changed. The constructor
 * fills the snapshot once; after that Refresh reads the store again only while the changed flag is
 * set, and the Check methods all go through CheckValue to raise that flag.
 */
#include "dialogs/prefs/CGeneralOptionsPage.h"

#include "settings/prefs/CDlgPreference_General.h"

using Pref = CDlgPreference_General;

CGeneralOptionsPage::CGeneralOptionsPage() : QWidget(nullptr)
{
    SetOwner(this);
    TakeSnapshot();
}

// The ruler choice is the one value taken from the page's own member; the others come from the
// static getters of the store.
void CGeneralOptionsPage::TakeSnapshot()
{
    Snapshot& s = m_snapshot;
    s.bHidenObjectVisible = Pref::GetState_HidenObjectVisible();
    s.bCtrlPointVisible = Pref::GetState_CtrlPointVisible();
    s.bMIDIMessageVisible = Pref::GetState_MIDIMessageVisible();
    s.bPageLimitVisible = Pref::GetState_PageLimitVisible();
    s.bEmptyBarRestVisible = Pref::GetState_EmptyBarRestVisible();
    s.bRulerVisible = Pref::GetState_RulerVisible();
    s.nRulerKind = Pref::GetState_RulerKind();
    s.nRulerChoice = m_nRulerChoice;
    s.bEditingNotePlay = Pref::GetState_EditingNotePlay();
    s.bTracePlayPosition = Pref::GetState_TracePlayPosition();
    s.bJumpOriginalPosition = Pref::GetState_JumpOriginalPosition();
    s.bRepeatPlay = Pref::GetState_RepeatPlay();
    s.bPageNumVisible = Pref::GetState_PageNumVisible();
    s.bMeasNumVisible = Pref::GetState_MeasNumVisible();
    s.bStaffNameVisible = Pref::GetState_StaffNameVisible();
    s.nPageViewMode = Pref::GetState_PageViewMode();
    s.editCaretBrush = Pref::GetState_EditCaretBrush();
    s.playCaretBrush = Pref::GetState_PlayCaretBrush();
    s.nPrint5LineSize = Pref::GetState_Print5LineSize();
}

// The flag stays set after the copy, so each later call copies again until SetChanged(false)
// clears it.
void CGeneralOptionsPage::Refresh()
{
    if (m_bChanged)
        TakeSnapshot();
}

// The argument must be the member itself, not a copy: the exchange takes no parameter, so a moved
// value can show up here only through the reference. The old value is saved before UpdateData for
// the comparison and put back afterwards.
void CGeneralOptionsPage::CheckValue(int& nValue)
{
    const int nBefore = nValue;
    UpdateData(true);
    if (nValue != nBefore) {
        m_bChanged = true;
        nValue = nBefore;
    }
}

void CGeneralOptionsPage::CheckPrint5LineSize()
{
    CheckValue(m_snapshot.nPrint5LineSize);
}

void CGeneralOptionsPage::CheckPageViewMode()
{
    CheckValue(m_snapshot.nPageViewMode);
}

void CGeneralOptionsPage::CheckRulerChoice()
{
    CheckValue(m_nRulerChoice);
}
