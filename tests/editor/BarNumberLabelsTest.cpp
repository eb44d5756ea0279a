#include "EditorFixture.h"

#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QApplication>

using namespace editortest;

namespace {

using BarNumberLabelsTest = EditorTest;

TEST_F(BarNumberLabelsTest, APickupGoesUnnumberedAndTheFirstWholeBarIsOne)
{
    std::unique_ptr<CScScore> score = MakePagedScore(1);
    Attach(score.get());
    View()->SetPageViewMode(1, true);
    CScStaff* staff = score->GetStaffAt(0);
    CScGuideBar* first = score->GetPartList()->GetGuideStaff()->GetGuideBarAt(0);

    struct Case
    {
        bool pickup;
        QStringList labels; // bars 0 to 3
    };
    const Case cases[] = {
        {false, {"1", "2", "3", "4"}},
        {true, {"", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickup ? "pickup" : "no pickup");
        first->SetUpbeatBar(c.pickup);
        View()->grab();
        for (int b = 0; b < 4; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            EXPECT_EQ(View()->GetBarLabel(bar), c.labels[b]) << "bar " << b;
            // What has no number is not drawn either.
            EXPECT_EQ(View()->GetDrawnBarNumberRect(bar).isEmpty(), c.labels[b].isEmpty()) << "bar " << b;
        }
    }
}

} // namespace
