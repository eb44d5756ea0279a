#pragma once

#include "score/services/ScHeaderFooterHost.h"

#include <functional>

class QWidget;

// The editor side of a double click on a header or footer: runs CDlgEditHeaderFooter over the main window.
// Each write of the dialog hands the redraw of the score to the function the main window gives (its frame
// refreshes the score view and lays the score out again) and marks the project changed through the other.
// The application registers one with ScHeaderFooterHost::Register.
class HeaderFooterDialogHost : public ScHeaderFooterHost
{
public:
    using ParentFunction = std::function<QWidget*()>;
    using RedrawFunction = std::function<void(CScScore*)>;
    using ChangedFunction = std::function<void()>;

    HeaderFooterDialogHost(ParentFunction parent, RedrawFunction redraw, ChangedFunction changed = {});

    bool EditHeaderFooter(CScScore* score, int identity) override;
    void RedrawScoreWithLayout(CScScore* score) override;

private:
    ParentFunction m_parent;
    RedrawFunction m_redraw;
    ChangedFunction m_changed;
};
