#pragma once

#include "score/services/ScEditWidgets.h"

#include <functional>

class CMTextEdit;

// The editor library's in-place editors, as the score's edit controller asks for them: one slot per request
// kind, filled by the editor that answers it. A kind whose editor is not built yet answers null, and the
// score goes on without an editor. The main window registers one at start-up.
class CInPlaceEditorFactory : public ScEditWidgets
{
public:
    using Maker = std::function<ScInPlaceEditor*(const ScEditorRequest&)>;
    static constexpr int kKindCount = ScEditorRequest::kLyricStrip + 1;

    void SetMaker(ScEditorRequest::Kind kind, Maker maker);
    bool HasMaker(ScEditorRequest::Kind kind) const;

    ScInPlaceEditor* OpenEditor(const ScEditorRequest& request) override;
    void HideCaretAndRefreshViews() override;

    // Lays an editor over the request's view as every editor is opened: a child of the view at the request's
    // rectangle (device units of the view), with the device resolution of the view's drawing context, shown
    // and ready for typing unless it is only loaded.
    static void PlaceOverView(CMTextEdit* edit, const ScEditorRequest& request);
    // The same for a request without a rectangle: a box of the given size at 100 % (scaled by the view's zoom)
    // standing on the request's point.
    static void PlaceOverView(CMTextEdit* edit, const ScEditorRequest& request, int width, int height);

private:
    Maker m_makers[kKindCount];
};
