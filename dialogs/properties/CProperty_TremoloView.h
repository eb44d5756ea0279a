#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class CScNoteTremoloEffect;
class QCheckBox;
class QGridLayout;
class QLabel;
class QSpinBox;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the tremolo page, built in code.
class Ui_CProperty_TremoloView
{
public:
    QGridLayout* gridLayout;
    QLabel* label;
    QCheckBox* checkBox_Enable;
    QSpinBox* spinBox_Value;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// The playback period of the selected tremolo marks: "Cycle:" cleared plays the repetitions the strokes and
// the note value give; checked, the note repeats every 1-999 ms. Each change is one undo step.
class CProperty_TremoloView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_TremoloView(QWidget* pParent = nullptr);
    ~CProperty_TremoloView() override;

    QSize sizeHint() const override;
    const Ui_CProperty_TremoloView& Form() const { return ui; }

public slots:
    void OnCmd_Enable();
    void OnCmd_Value();
    void OnCmd_Update();
    void Retranslate();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    CScNoteTremoloEffect* EffectOfPage() const;
    // The spin box's value kept to 1-999 ms: a checked box never writes 0, which would mean "no period".
    int ClampedPeriod() const;
    void ShowNoPeriod();
    void Apply(int nPeriod);

    Ui_CProperty_TremoloView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    bool m_bEnabled = true;
    int m_nPeriod = 100;
    bool m_bUpdating = false;
};
