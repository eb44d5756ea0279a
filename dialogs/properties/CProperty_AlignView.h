#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the Align page, built in code.
class Ui_CProperty_AlignView
{
public:
    QGridLayout* gridLayout;
    QLabel* label_Alignment;
    QLabel* label_SubKind;
    QComboBox* comboBox_SubKind;
    QHBoxLayout* horizontalLayout;
    QToolButton* pushButton_LeftAlign;
    QToolButton* pushButton_CenterAlign;
    QToolButton* pushButton_RightAlign;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// Anchors the selected texts to their bar or their page and aligns them left, centred or right; works only
// while every selected object is a text. Each press is one undo step for the whole selection.
class CProperty_AlignView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_AlignView(QWidget* pParent = nullptr);
    ~CProperty_AlignView() override;

    QSize sizeHint() const override;
    const Ui_CProperty_AlignView& Form() const { return ui; }

public slots:
    void OnCmd_Update();
    void OnCmd_SubKind(int nIndex);
    void OnCmd_LeftAlign();
    void OnCmd_CenterAlign();
    void OnCmd_RightAlign();
    void Retranslate();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    void Align(int nCode, int nNameId);

    Ui_CProperty_AlignView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    int m_nSubKind = 0; // 0 bar, 1 page
    bool m_bUpdating = false;
};
