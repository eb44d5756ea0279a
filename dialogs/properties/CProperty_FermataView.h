#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

namespace Ui {
class CProperty_FermataView;
}

// The playback page of fermatas: the tempo the held chord is played at, in percent of the written value's
// length (200 doubles it). It shows the first selected fermata and writes a change to every selected note mark
// with a fermata effect, one undo step each.
class CProperty_FermataView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_FermataView(QWidget* pParent);
    ~CProperty_FermataView() override;

    QSize sizeHint() const override { return geometry().size(); }

    static constexpr int kMinTempoScale = 1;
    static constexpr int kMaxTempoScale = 400;

public slots:
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update();

protected:
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private slots:
    void OnCmd_TempoScale();

private:
    int m_nTempoScale = 200;
    bool m_bUpdating = false;
    std::unique_ptr<Ui::CProperty_FermataView> ui;
};
