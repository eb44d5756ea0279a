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

// An in-place editor that only reports that it was closed.
class ReportingEditor : public PassiveInPlaceEditor
{
public:
    explicit ReportingEditor(int* closed) : m_closed(closed) {}
    void CloseEdit() override { ++*m_closed; }

private:
    int* m_closed;
};

// Opens reporting editors and counts how many of them were closed.
class ReportingWidgets : public ScEditWidgets
{
public:
    void HideCaretAndRefreshViews() override {}
    ScInPlaceEditor* OpenEditor(const ScEditorRequest&) override { return new ReportingEditor(&closed); }
    int closed = 0;
};

} // namespace kit
