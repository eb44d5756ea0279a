#pragma once

#include "foundation/core/CMString.h"
#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class CScTuplet;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the tuplet page, built in code.
class Ui_CProperty_TupletView
{
public:
    QGridLayout* gridLayout_2;
    QLabel* label;
    QWidget* widget_placeholder_TupletVisible;
    QCheckBox* checkBox_TupletVisible;
    QGroupBox* groupBox;
    QGridLayout* gridLayout;
    QLabel* label_2;
    QComboBox* comboBox_BraceDispType;
    QLabel* label_3;
    QComboBox* comboBox_NumDispType;
    QCheckBox* checkBox_SecondNum_Visible;
    QCheckBox* checkBox_ToNoteHead_Visible;
    QFrame* line;
    QCheckBox* checkBox_UserVisible;
    QLineEdit* lineEdit_TupletString;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// How the selected tuplets are drawn: shown or hidden, bracket, number, second number, placement at the note
// heads and a text of the user's. A change goes through the tuplet defaults, which also make new tuplets so,
// and restyles every selected tuplet in that one value only; it never adds or removes a tuplet.
class CProperty_TupletView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_TupletView(QWidget* pParent = nullptr);
    ~CProperty_TupletView() override;

    QSize sizeHint() const override;
    const Ui_CProperty_TupletView& Form() const { return ui; }

public slots:
    void OnCmd_Button(QWidget* pSender);
    void OnCmd_Update();
    void BlockSignals(bool bFlag);
    void Retranslate();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    CScTuplet* TupletOfPage() const;
    // The action-process kind that names the one value the sender changes; 0 for another sender.
    int ProcessKindOf(QWidget* pSender) const;

    Ui_CProperty_TupletView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    // What a new tuplet defaults record holds; the four values without a control stay so.
    int m_nTupletType = 0;
    int m_nStandardTupletType = 1;
    int m_nNoneStandardValue1 = 3;
    int m_nNoneStandardValue2 = 2;
    bool m_bTupletVisible = true;
    int m_nBraceDispType = 4;
    int m_nNumDispType = 0;
    bool m_bSecondNumVisible = false;
    bool m_bToNoteHeadVisible = false;
    bool m_bUserVisible = false;
    CMString m_strTupletString;
    bool m_bUpdating = false;
};
