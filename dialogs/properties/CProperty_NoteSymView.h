#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class QGridLayout;
class QLabel;
class QSpinBox;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the Note symbol page, built in code.
class Ui_CProperty_NoteSymView
{
public:
    QGridLayout* gridLayout;
    QLabel* label;
    QLabel* label_2;
    QSpinBox* spinBox_Velocity;
    QLabel* label_3;
    QSpinBox* spinBox_Duration;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// The page of an articulation mark that plays its note louder or softer and shorter: the two scales in
// percent of the first selected mark, written to every selected mark as one undo step each.
class CProperty_NoteSymView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_NoteSymView(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
    const Ui_CProperty_NoteSymView& Form() const { return ui; }

public slots:
    void OnCmd_Update();
    void OnCmd_Velocity();
    void OnCmd_Duration();
    void Retranslate();

protected:
    virtual void InitPage();
    virtual void OnPageShown() {}
    virtual void OnPageHidden() {}
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    Ui_CProperty_NoteSymView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    int m_nVelocityScale = 100;
    int m_nDurationScale = 100;
    bool m_bUpdating = false;
};
