#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QFrame>

#include <memory>

namespace Ui {
class CProperty_PlayGraphicView;
}

// The line page of hairpins, half-pedal lines, staff graphic lines and other lines: whether the line is
// drawn solid or dashed. It shows the first selected line and writes a change to every selected one, one undo
// step that the part scores repeat.
class CProperty_PlayGraphicView : public QFrame, public CMUserInterface
{
    Q_OBJECT

public:
    explicit CProperty_PlayGraphicView(QWidget* pParent);
    ~CProperty_PlayGraphicView() override;

    QSize sizeHint() const override { return geometry().size(); }

public slots:
    void Retranslate();
    // Refill from the working score's selection; never writes to the score.
    void OnCmd_Update();
    void OnCmd_LineKind();

protected:
    virtual void InitPage();
    void showEvent(QShowEvent*) override {}
    void hideEvent(QHideEvent*) override {}

private:
    void FillList();

    int m_nLineKind = 0;
    std::unique_ptr<Ui::CProperty_PlayGraphicView> ui;
};
