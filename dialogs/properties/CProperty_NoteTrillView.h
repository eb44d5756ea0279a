#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSignalMapper;
class QSpinBox;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the trill mark page and of its twin, the mordent page, built in code.
class Ui_CProperty_NoteTrillView
{
public:
    QGridLayout* gridLayout_2;
    QLabel* label;
    QGroupBox* groupBox;
    QGridLayout* gridLayout;
    QRadioButton* radioButton_Diatonic;
    QRadioButton* radioButton_Chromatic;
    QSpinBox* spinBox_Step;

    void setupUi(QFrame* pPage);
};

// The page of trill marks on notes: whether the mark alternates with the scale's neighbour ("Press whole
// note") or with the note a step of semitones away, and that step. Each change is one undo step over every
// selected mark. The mordent page is the same page with texts of its own.
class CProperty_NoteTrillView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_NoteTrillView(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
    const Ui_CProperty_NoteTrillView& Form() const { return ui; }

public slots:
    void OnCmd_PressMode(QWidget* p);
    void OnCmd_Step();
    void OnCmd_Update();
    void Retranslate();

protected:
    // The twin pages differ only in their texts, which come from the translation context given here.
    CProperty_NoteTrillView(QWidget* pParent, const char* pContext, const char* pHeading,
                            const char* pChromaticText);
    virtual void InitPage();
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    void SetStepBoxToOne();

    Ui_CProperty_NoteTrillView ui;
    QSignalMapper* m_pMapper = nullptr;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    const char* m_pContext;
    const char* m_pHeading;
    const char* m_pChromaticText;
    int m_nPressMode = 0;
    int m_nStep = 1;
    bool m_bUpdating = false;
};
