#pragma once

#include "score/services/ScSymbolDialogs.h"

#include <functional>

class QWidget;

// The bar-level symbols' dialogs over the main window, registered with ScSymbolDialogs at start-up.
class SymbolDialogs : public ScSymbolDialogs
{
public:
    // refresh redraws the views after a change made by a dialog that stays open.
    explicit SymbolDialogs(std::function<QWidget*()> parent, std::function<void()> refresh = {});

    bool EditTempoMsg(CScTempoMsg* working) override;
    bool EditCodaMsg(CScCodaMsg* working, int barCount) override;
    bool EditLongRest(CScLongRest* working) override;
    void OpenRehearsalMarkDialog(CScRehearsalMark* mark) override;
    bool EditEnding(CScEndingMsg* working, bool existing, int barCount, int* from, int* to) override;
    bool EditChordSymbol(CScChordSymbolMsg* working, bool* applyToAll) override;

private:
    std::function<QWidget*()> m_parent;
    std::function<void()> m_refresh;
};
