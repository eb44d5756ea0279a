#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class CScBaseTieSlur;
class QComboBox;
class QGridLayout;
class QLabel;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the tie and slur page, built in code.
class Ui_CProperty_TieSlurView
{
public:
    QGridLayout* gridLayout;
    QLabel* label;
    QLabel* label_2;
    QComboBox* comboBox_TisSlurAttr_Thick;
    QLabel* label_3;
    QComboBox* comboBox_TisSlurAttr_Kind;
    QLabel* label_4;
    QComboBox* comboBox_TisSlurAttr_CtlCount;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// Line width, line shape and dividing points of the selected ties and slurs. The page shows the first
// selected slur (or tie) of the current voice; a choice reaches every selected tie and slur in one undo step.
class CProperty_TieSlurView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_TieSlurView(QWidget* pParent = nullptr);
    ~CProperty_TieSlurView() override;

    QSize sizeHint() const override;
    const Ui_CProperty_TieSlurView& Form() const { return ui; }

    // The curve's thickness for the thickness item: items 0-8 stand for 1-9, "Default" for 0.
    unsigned char GetTieSlurThick() const;
    // The item that shows a line kind (0 solid, 1 dashed, 2 dashed left part, 3 dashed right part).
    static int KindItemOf(unsigned char nLineKind);
    // The line kind an item writes.
    static unsigned char LineKindOfItem(int nItem);

public slots:
    void OnCmd_Update();
    void Retranslate();

private slots:
    void OnCmd_LineThick();
    void OnCmd_LineKind();
    void OnCmd_CtlCount();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    CScBaseTieSlur* CurveOfPage() const;
    // One transaction handing the code and value to every selected tie and slur, in every voice.
    void Apply(int nCode, int nNameId, void* pValue);
    // Selects the item when the curve's item changed since the last refill.
    void ShowItem(QComboBox* pCombo, int nItem, int& nMember, int& nLastRefill);

    Ui_CProperty_TieSlurView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    int m_nThickItem = 0;
    int m_nKindItem = 0;
    int m_nCtlCountItem = 1;
    // What the last refill found on the curve; -1 so that the first curve is always shown.
    int m_nLastThickItem = -1;
    int m_nLastKindItem = -1;
    int m_nLastCtlCount = -1;
    bool m_bUpdating = false;
};
