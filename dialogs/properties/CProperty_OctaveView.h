#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the Octave line page, built in code.
class Ui_CProperty_OctaveView
{
public:
    QGridLayout* gridLayout;
    QLabel* label;
    QLabel* label_2;
    QComboBox* comboBox_Kind;
    QGroupBox* groupBox;
    QVBoxLayout* verticalLayout;
    QCheckBox* checkBox_SymbolVisible;
    QCheckBox* checkBox_AliasVisible;
    QCheckBox* checkBox_BraceVisible;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// The page of octave lines: which sign the first selected line carries (and so how far and which way its
// notes sound), and whether the sign is drawn at the start, again on the following systems and with a closing
// bracket. Each change is one undo step over every selected line.
class CProperty_OctaveView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_OctaveView(QWidget* pParent = nullptr);

    QSize sizeHint() const override;
    const Ui_CProperty_OctaveView& Form() const { return ui; }

    // The combo box lists the signs in another order than the line's kinds: "8" first.
    static int IndexOfKind(int nKind);
    static int KindOfIndex(int nIndex);

public slots:
    void OnCmd_Kind();
    void OnCmd_SymbolVisible();
    void OnCmd_AliasVisible();
    void OnCmd_BraceVisible();
    void OnCmd_Update();
    void Retranslate();

protected:
    virtual void InitPage();
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    void Apply(const char (&code)[5], void* pValue);

    Ui_CProperty_OctaveView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    int m_nKindIndex = 0;
    bool m_bSymbolVisible = true;
    bool m_bAliasVisible = true;
    bool m_bBraceVisible = true;
    bool m_bUpdating = false;
};
