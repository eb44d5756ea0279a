#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSignalMapper;
class QSpinBox;
class QWidget;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the Trill line page, built in code.
class Ui_CProperty_TrillView
{
public:
    QGridLayout* gridLayout_3;
    QLabel* label;
    QLabel* label_2;
    QGroupBox* groupBox;
    QGridLayout* gridLayout;
    QRadioButton* radioButton_Diatonic;
    QComboBox* comboBox_PlayMode;
    QRadioButton* radioButton_Chromatic;
    QSpinBox* spinBox_Step;
    QWidget* widget_placeholder_SymbolVisible;
    QCheckBox* checkBox_SymbolVisible;
    QGroupBox* groupBox_3;
    QGridLayout* gridLayout_2;
    QLabel* label_3;
    QComboBox* comboBox_Kind;
    QWidget* widget_placeholder_AliasVisible;
    QCheckBox* checkBox_AliasVisible;
    QWidget* widget_placeholder_BraceVisible;
    QCheckBox* checkBox_BraceVisible;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// The page of trill lines: against which note the first selected line trills when played (the neighbour
// raised or lowered by a semitone, or a step of semitones away) and how it is drawn (which sign, shown at the
// start and again on the following systems, with a closing bracket). Each change is one undo step over every
// selected line.
class CProperty_TrillView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_TrillView(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
    const Ui_CProperty_TrillView& Form() const { return ui; }

public slots:
    void OnCmd_PlayMode();
    void OnCmd_Kind();
    void OnCmd_SymbolVisible();
    void OnCmd_AliasVisible();
    void OnCmd_BraceVisible();
    void OnCmd_Step();
    void OnCmd_PressMode(QWidget* pWidget);
    void OnCmd_Update();
    void Retranslate();

protected:
    virtual void InitPage();
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    void FillItems();
    void Apply(const char (&code)[5], void* pValue, bool bRefresh);

    Ui_CProperty_TrillView ui;
    QSignalMapper* m_pMapper = nullptr;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    int m_nPressMode = 0;
    int m_nPlayModeIndex = 0;
    int m_nKindIndex = 0;
    int m_nStep = 1;
    bool m_bSymbolVisible = true;
    bool m_bAliasVisible = true;
    bool m_bBraceVisible = true;
    bool m_bUpdating = false;
};
