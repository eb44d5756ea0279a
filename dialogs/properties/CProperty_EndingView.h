#pragma once

#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

class CScEndingMsg;
namespace Ui {
class CProperty_EndingView;
}

// The page of volta brackets: the text printed in the bracket ("1. ", "1, 2.") and the bracket's line type.
// The text goes to the selected brackets only; the line type to them and to the bracket of the same bar in
// every staff, which stand for one volta. One undo step per change.
class CProperty_EndingView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_EndingView(QWidget* pParent);
    ~CProperty_EndingView() override;

    QSize sizeHint() const override { return geometry().size(); }
    // The first selected subject when it is a bracket (not the piece of one in a later bar), else null.
    static CScEndingMsg* GetSelectedEnding();

    static constexpr int kMaxTextLength = 128;

public slots:
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private slots:
    void OnCmd_Text();
    void OnCmd_Type();

private:
    void FillList();

    CMString m_text;
    int m_nLineType = 0;
    bool m_bUpdating = false;
    std::unique_ptr<Ui::CProperty_EndingView> ui;
};
