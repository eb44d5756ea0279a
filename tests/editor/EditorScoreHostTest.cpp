#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "editor/services/EditorScoreHost.h"
#include "score/notes/CScStem.h"

namespace {

using editortest::EditorTest;

// The score asks the editor for the working view's context: a chord's grab margin then follows the view's
// zoom, 8 units plus 2.5 pixels of the view, and falls back to 8 units when no view is worked in.
TEST_F(EditorTest, TheScoresHandleMarginFollowsTheWorkingViewsZoom)
{
    HeadlessEditorScoreHost host;
    ScEditorHost::Register(&host);
    std::unique_ptr<CScScore> score = MakePagedScore(1);
    Attach(score.get());
    auto* chord = new CScStem(score->GetStaffAt(0)->GetBarAt(0));
    score->GetStaffAt(0)->GetBarAt(0)->AddSubObject(chord);

    ASSERT_EQ(CScoreView::GetWorkingScoreView(), View());
    EXPECT_EQ(host.GetWorkingViewMDC(), View()->GetMDC());
    View()->SetZoomPercent(100);
    EXPECT_EQ(chord->GetHandleMargin(), 18);
    View()->SetZoomPercent(200);
    EXPECT_EQ(chord->GetHandleMargin(), 13);

    CScoreView::SetWorkingScoreView(nullptr);
    EXPECT_EQ(host.GetWorkingViewMDC(), nullptr);
    EXPECT_EQ(chord->GetHandleMargin(), 8);
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
}

} // namespace
