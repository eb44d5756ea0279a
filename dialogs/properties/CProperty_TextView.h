#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

class CScObject;
class QComboBox;
class QGridLayout;
class QLabel;

namespace PropertyPage {
class CRefillLink;
}

// The controls of the text page, built in code.
class Ui_CProperty_TextView
{
public:
    QGridLayout* gridLayout;
    QLabel* label;
    QLabel* label_2;
    QComboBox* comboBox_TextKind;

    void setupUi(QFrame* pPage);
    void retranslateUi(QFrame* pPage);
};

// Which kind of text the selected words are: a common text, a title, a composer, a subtitle, a lyric
// syllable, a bar number or a rehearsal mark. Choosing another kind re-classifies every selected text in one
// undo step, so a recognised text that is really a title or a lyric is corrected with one choice.
class CProperty_TextView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_TextView(QWidget* pParent = nullptr);
    ~CProperty_TextView() override;

    QSize sizeHint() const override;
    const Ui_CProperty_TextView& Form() const { return ui; }

    // The item that shows a text kind (kinds without an item show as "Common") and the kind an item stands
    // for (an index outside the items passes unchanged).
    static int ItemOfTextKind(int nTextKind);
    static int TextKindOfItem(int nItem);

public slots:
    void OnCmd_TextKind();
    void OnCmd_Update();
    void Retranslate();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    CScObject* ObjectOfPage() const;

    Ui_CProperty_TextView ui;
    PropertyPage::CRefillLink* m_pLink = nullptr;
    int m_nTextKind = 0;
};
