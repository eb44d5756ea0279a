#pragma once

#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

class CScCodaMsg;
class QWidget;
namespace Ui {
class CProperty_CodaView;
}

// The page of jump marks (D.C., D.S., Fine, Coda, To Coda, Segno, their al Coda and al Fine forms, and the
// free jump): the function, the label, the glyph and whether it stands before the label, and for the free
// jump its rule (jump type, number of times, target bar, counted from the mark's bar or not). A mark is
// selected through the alias its staff shows. Whenever the function or the jump rule changes, the page
// writes the label that goes with it as a second step, and a new function also its glyph.
class CProperty_CodaView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_CodaView(QWidget* pParent);
    ~CProperty_CodaView() override;

    QSize sizeHint() const override { return geometry().size(); }
    // The mark behind the first selected subject (a staff's alias of one), else null.
    static CScCodaMsg* GetSelectedCoda();
    // The label for what the controls show now; reading them stores them in their members.
    CMString BuildLabelText();

    // Functions of the function list (the mark's coda kind).
    static constexpr int kSegno = 9;
    static constexpr int kJumpTo = 10;

public slots:
    // The jump-type items first, which the form does not hold, then the form's texts.
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private slots:
    void OnCmd_Text();
    void OnCmd_Count();
    void OnCmd_TargetBar();
    void OnCmd_TextBefore();
    void OnCmd_TextAfter();
    void OnCmd_Symbol();
    void OnCmd_PlayMode();
    void OnCmd_JumpType();
    void OnCmd_Relative();

private:
    void OnCmd_PosToText(const QWidget* pButton);
    // The generated label written to the selection as its own step.
    void FollowWithLabel();
    void FillJumpTypes();
    // One standard apply; true when a transaction ran.
    bool Apply(const char (&code)[5], void* pValue);

    int m_nFunction = 0;
    CMString m_label;
    int m_nSymbol = 0;
    int m_nSymbolPosition = 1;
    int m_nJumpType = 0;
    int m_nCount = 1;
    int m_nTargetBar = 1;
    bool m_bRelative = true;
    bool m_bSymbolNames = false;
    // Set until the first refill: the page ignores its controls till it has shown a mark.
    bool m_bUpdating = true;
    std::unique_ptr<Ui::CProperty_CodaView> ui;
};
