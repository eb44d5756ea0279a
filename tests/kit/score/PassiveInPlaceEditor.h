#pragma once

#include "score/services/ScEditWidgets.h"

namespace kit {

// An in-place editor that does nothing asked of it: the base of the editors that tests hand to the score's
// edit controller, each overriding what it records.
class PassiveInPlaceEditor : public ScInPlaceEditor
{
public:
    void CloseEdit() override {}
    void SetZoom(int) override {}
    void SetEditFocus() override {}
    void MoveBy(int, int) override {}
    void UpdatePosition() override {}
    void Repaint() override {}
    QRect GetTextRect() const override { return QRect(); }
};

} // namespace kit
