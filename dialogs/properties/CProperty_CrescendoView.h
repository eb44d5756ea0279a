#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

namespace Ui {
class CProperty_CrescendoView;
}

// The playback page of hairpins: the scale in percent their playback effect moves the expression by over the
// hairpin, and whether the wide end is drawn closed. It shows the first selected hairpin and writes a change
// to every selected one of the current voice, one undo step each.
class CProperty_CrescendoView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_CrescendoView(QWidget* pParent);
    ~CProperty_CrescendoView() override;

    QSize sizeHint() const override { return geometry().size(); }

    static constexpr int kMinScale = 1;
    static constexpr int kMaxScale = 999;

public slots:
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private slots:
    void OnCmd_Scale();
    void OnCmd_Kind();

private:
    void FillLists();

    int m_nScale = 110;
    int m_nKind = 0;
    bool m_bUpdating = false;
    std::unique_ptr<Ui::CProperty_CrescendoView> ui;
};
