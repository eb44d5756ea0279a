#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class CScObject;
class CScScore;
class CScoreView;
class QComboBox;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the Common page, built in code.
class Ui_CProperty_CommonView
{
public:
    QGridLayout* gridLayout;
    QLabel* label_CommonProperty;
    QLabel* label_Color;
    QComboBox* comboBox_Color;
    QLabel* label_Zoom;
    QComboBox* comboBox_Zoom;
    QLabel* label_ShowHide;
    QWidget* widget;
    QComboBox* comboBox_ShowHide;
    QLabel* label_BraceKind;
    QWidget* widget_Placeholder;
    QToolButton* pushButton_BraceItalic;
    QComboBox* comboBox_BraceKind;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// The page shown for every selection: colour, visibility, size in percent and, for notes, a bracket. Each
// change is one undo step on the selection, also when an object is being edited in place.
class CProperty_CommonView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_CommonView(QWidget* pParent = nullptr);
    ~CProperty_CommonView() override;

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    QSize sizeHint() const override;

    const Ui_CProperty_CommonView& Form() const { return ui; }
    int GetZoomRate() const { return m_nZoomRate; }
    bool IsItalic() const { return m_bItalic; }

    static constexpr int kColorCount = 12;
    static constexpr int kOtherColorEntry = 12;
    static constexpr int kAnyZoomEntry = 7;
    static CMColorRef TableColor(int nIndex);
    static int TableRate(int nIndex);

public slots:
    void OnCmd_Update();
    void OnCmd_Color(int nIndex);
    void OnCmd_ShowHide();
    void OnCmd_Zoom(int nIndex);
    void OnCmd_BraceKind();
    void OnCmd_BraceItalic();
    void Retranslate();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    // The colour for "Other...": false when the user cancels, and nothing changes then.
    static bool AskOtherColor(CMColorRef* pColor);
    // The size for "Any", starting from the shown one; false when the user cancels.
    static bool AskZoomRate(int* pRate);
    void Reset();
    void SelectZoomEntry(int nRate);
    void SelectColorEntry(const CMColorRef& color);
    void RefreshZoom(CScScore* pScore);
    void RefreshColor(CScScore* pScore);
    void RefreshBrace(CScScore* pScore);
    void RefreshShowHide();
    void ApplyColor(const CMColorRef& color);
    void ApplyZoom(int nRate);
    void ApplyBrace(int nKind);
    void SetBraceControlsVisible(bool bVisible);

    Ui_CProperty_CommonView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    int m_nShowIndex = 0;
    int m_nZoomRate = 100;
    int m_nBraceIndex = 0;
    bool m_bItalic = false;
    int m_nLastShown = -1;
    int m_nLastZoom = -1;
    int m_nLastBrace = -1;
    // Set while the page moves its own bracket combo, so that only the user's choice applies.
    bool m_bUpdating = false;
};
