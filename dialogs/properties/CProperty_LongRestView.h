#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

class CScLongRest;
namespace Ui {
class CProperty_LongRestView;
}

// The page of multi-bar rests: whether the number of merged bars is shown, and the length of the rest's bar
// in percent of the bar. A rest is selected through the alias its staff shows. One undo step per change.
class CProperty_LongRestView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_LongRestView(QWidget* pParent);
    ~CProperty_LongRestView() override;

    QSize sizeHint() const override { return geometry().size(); }
    // The rest behind the first selected subject (a staff's alias of one), else null.
    static CScLongRest* GetSelectedLongRest();

    static constexpr int kMinLength = 5;
    static constexpr int kMaxLength = 100;

public slots:
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update();

protected:
    virtual void InitControls();
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private slots:
    void OnCmd_Percent();
    void OnCmd_View();

private:
    bool m_bShowNumber = true;
    int m_nRestLength = 50;
    bool m_bUpdating = false;
    std::unique_ptr<Ui::CProperty_LongRestView> ui;
};
