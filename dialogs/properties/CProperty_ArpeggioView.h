#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

class CScArpeggioMsg;
namespace Ui {
class CProperty_ArpeggioView;
}

// The property page of arpeggio lines: the direction the chord is rolled in, the spread (divisions of a
// beat, one note of the roll each), the thin or bold line and the arrow heads. It shows the first selected
// arpeggio and writes a change to every selected one of the current voice, one undo step each.
class CProperty_ArpeggioView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_ArpeggioView(QWidget* pParent);
    ~CProperty_ArpeggioView() override;

    QSize sizeHint() const override { return geometry().size(); }

    static constexpr int kMinSpread = 1;
    static constexpr int kMaxSpread = 256;

public slots:
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private slots:
    void OnCmd_Direct(int nIndex);
    void OnCmd_Tempo(int nValue);
    void OnCmd_LineKind(int nIndex);
    void OnCmd_ArrowKind(int nIndex);

private:
    void FillLists();
    static CScArpeggioMsg* GetSelectedArpeggio();

    int m_nDirection = 0;
    int m_nSpread = 48;
    int m_nLineKind = 0;
    int m_nArrowKind = 0;
    bool m_bUpdating = false;
    std::unique_ptr<Ui::CProperty_ArpeggioView> ui;
};
