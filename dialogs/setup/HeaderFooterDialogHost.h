#pragma once

#include "score/services/ScHeaderFooterHost.h"

#include <functional>

class QWidget;

// The editor side of a double click on a header or footer: runs CDlgEditHeaderFooter over the main window
// and hands the redraw of the score to the function the main window gives (its frame refreshes the score view
// and lays the score out again). The application registers one with ScHeaderFooterHost::Register.
class HeaderFooterDialogHost : public ScHeaderFooterHost
{
public:
    using ParentFunction = std::function<QWidget*()>;
    using RedrawFunction = std::function<void(CScScore*)>;

    HeaderFooterDialogHost(ParentFunction parent, RedrawFunction redraw);

    bool EditHeaderFooter(CScScore* score, int identity) override;
    void RedrawScoreWithLayout(CScScore* score) override;

private:
    ParentFunction m_parent;
    RedrawFunction m_redraw;
};
