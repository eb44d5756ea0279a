#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

namespace Ui {
class CProperty_DynamicView;
}

// The playback page of dynamic marks: whether a mark plays with a velocity of its own, and which. Unticking
// the box takes the mark's own velocity away (the value 128), so that it plays at the velocity around it.
// One undo step per change, for every selected mark of the current voice.
class CProperty_DynamicView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_DynamicView(QWidget* pParent);
    ~CProperty_DynamicView() override;

    QSize sizeHint() const override { return geometry().size(); }

    static constexpr int kMinVelocity = 1;
    static constexpr int kMaxVelocity = 127;
    // Written when the mark has no velocity of its own.
    static constexpr int kNoVelocity = 128;

public slots:
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private slots:
    void OnCmd_Value();
    void OnCmd_Enable();

private:
    void ApplyVelocity(int nVelocity);

    // Matches the form's unchecked box until the first refill finds a mark.
    bool m_bEnable = false;
    int m_nVelocity = 64;
    bool m_bUpdating = false;
    std::unique_ptr<Ui::CProperty_DynamicView> ui;
};
