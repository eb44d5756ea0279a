#pragma once

#include "foundation/core/CMBrush.h"
#include "foundation/ui/CMUserInterface.h"

#include <QWidget>

// A page that holds a copy of the view and play options of the general option store for a preferences
// dialog: what the store held when the page was made, or when it was last refreshed while changed. The page
// owns no controls, so its data exchange moves nothing; it only tracks whether anything was changed through
// it.
class CGeneralOptionsPage : public QWidget, public CMUserInterface
{
    Q_OBJECT

public:
    // The options the page keeps, in the store's terms.
    struct Snapshot
    {
        bool bHidenObjectVisible = false;
        bool bCtrlPointVisible = false;
        bool bMIDIMessageVisible = false;
        bool bPageLimitVisible = false;
        bool bEmptyBarRestVisible = false;
        bool bRulerVisible = false;
        int nRulerKind = 0;
        int nRulerChoice = 0;
        bool bEditingNotePlay = false;
        bool bTracePlayPosition = false;
        bool bJumpOriginalPosition = false;
        bool bRepeatPlay = false;
        bool bPageNumVisible = false;
        bool bMeasNumVisible = false;
        bool bStaffNameVisible = false;
        int nPageViewMode = 0;
        CMBrush editCaretBrush;
        CMBrush playCaretBrush;
        int nPrint5LineSize = 0;
    };

    CGeneralOptionsPage();

    void SetChanged(bool bChanged) { m_bChanged = bChanged; }
    bool GetChanged() const { return m_bChanged; }
    const Snapshot& GetSnapshot() const { return m_snapshot; }

    // Copies the store again, but only once something was changed through the page.
    void Refresh();
    // Each takes the controls' input and marks the page changed when its value moved, keeping the value it
    // had before.
    void CheckPrint5LineSize();
    void CheckPageViewMode();
    void CheckRulerChoice();
    void OnOptionChanged() { m_bChanged = true; }
    void OnOptionToggled() { m_bChanged = true; }
    void SetDefaults() { m_bChanged = true; }

    void DoDataExchange(bool) override {}

private:
    void TakeSnapshot();
    void CheckValue(int& nValue);

    bool m_bChanged = false;
    // No ruler until a dialog offers a choice.
    int m_nRulerChoice = 0;
    Snapshot m_snapshot;
};
