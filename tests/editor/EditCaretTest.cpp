#include "EditorFixture.h"

#include "score/selection/CScSelect.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QApplication>

using namespace editortest;

namespace {

class EditCaretTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        score = MakePagedScore(1);
        Attach(score.get());
        View()->SetPageViewMode(1, true);
        QApplication::setActiveWindow(area.get());
        QApplication::processEvents();
    }

    // The pixels of the caret's colour in a column of the view, top to bottom.
    int CaretPixelsInColumn(const QImage& image, int x)
    {
        const QColor caret(CDlgPreference_General::GetState_EditCaretBrush().GetColor());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += QColor(image.pixel(x, y)) == caret ? 1 : 0;
        return count;
    }

    std::unique_ptr<CScScore> score;
};

TEST_F(EditCaretTest, TheCaretStandsAtItsBarAndGivesWayToASelection)
{
    ASSERT_TRUE(View()->isActiveWindow());
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(2);
    score->SetCaretBarAndTime(bar, 0);

    QImage image = View()->grab().toImage();
    const CMRect caret = View()->GetEditCaretRect();
    ASSERT_FALSE(caret.IsRectEmpty());
    // At the caret's bar, reaching over the staff above and below it.
    CMRect barRect = bar->GetBoundRect();
    barRect.OffsetRect(bar->GetPositionOnPages());
    View()->GetMDC()->LPtoDP(&barRect);
    EXPECT_GE(caret.left(), barRect.left() - 1);
    EXPECT_LT(caret.left(), barRect.right());
    EXPECT_LT(caret.top(), barRect.top());
    EXPECT_GT(caret.bottom(), barRect.bottom());
    const int x = caret.left() + 1;
    EXPECT_GT(CaretPixelsInColumn(image, x), barRect.Height()) << "drawn in the caret colour";

    // Another bar: the caret follows.
    score->SetCaretBarAndTime(score->GetStaffAt(1)->GetBarAt(4), 0);
    image = View()->grab().toImage();
    const int moved = View()->GetEditCaretRect().left() + 1;
    EXPECT_GT(moved, x);
    EXPECT_GT(CaretPixelsInColumn(image, moved), 0);
    EXPECT_EQ(CaretPixelsInColumn(image, x), 0) << "nothing left where it stood";

    // A selection takes the keys: no caret while it lasts.
    score->GetSelect()->SelectBar(bar, bar->GetSuperSystemStaff(), 0);
    image = View()->grab().toImage();
    EXPECT_TRUE(View()->GetEditCaretRect().IsRectEmpty());
    EXPECT_EQ(CaretPixelsInColumn(image, moved), 0);
    score->GetSelect()->ClearSelection(false);
    View()->grab();
    EXPECT_FALSE(View()->GetEditCaretRect().IsRectEmpty());

    // A view where editing is off shows none.
    View()->SetEditEnableState(false);
    View()->grab();
    EXPECT_TRUE(View()->GetEditCaretRect().IsRectEmpty());
}

} // namespace
