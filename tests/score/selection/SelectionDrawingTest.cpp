#include "SelectionFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/draw/CMDCUtils.h"
#include "kit/InkCanvas.h"
#include "foundation/shortkeys/CShortKeyPress.h"
#include "score/selection/CScSelectRectItem.h"

namespace {

// The first page drawn as the score draws it (item backgrounds, the page, the items), a model unit to a
// pixel: a range of bars 1 to 5 of the second staff framed over the system break, two chords of the first
// staff selected, and a kept rubber band filled under the notes of the bass staves.
class SelectionDrawingTest : public SelectionTest
{
protected:
    static constexpr int kZoom = 400;

    void SetUp() override
    {
        SelectionTest::SetUp();
        PrepareMusicDrawing();
        CMDCUtils::CreateCMDCUtils();
    }
    void TearDown() override
    {
        CMDCUtils::DeleteCMDCUtils();
        SelectionTest::TearDown();
    }
    static QPoint Device(CMPoint p) { return QPoint(p.x() * kZoom / 400, p.y() * kZoom / 400); }
};

TEST_F(SelectionDrawingTest, APageShowsTheFramedRangeTheSelectedNotesAndTheKeptRubberBand)
{
    QVector<CScStem*> chords;
    for (int bar = 0; bar < 8; ++bar)
        for (int t = 0; t < 4; ++t)
            chords.append(AddChord(Bar(0, bar), 480 * t, {28 + t}));
    for (int bar = 0; bar < 8; ++bar)
        AddChord(Bar(1, bar), 0, {30});
    for (int bar = 0; bar < 8; ++bar)
        Bar(0, bar)->UpdateLayout(0, false);

    // A band over the lower staves of the first system, kept.
    const CMRect lower = GetRectOnPages(Bar(3, 0));
    auto* band = qobject_cast<CScSelectRectItem*>(CreateScObject(&CScSelectRectItem::staticMetaObject, Select()));
    band->SetRect(&score, QRect(lower.left(), lower.top() - 40, 700, lower.height() + 80));
    Select()->AddSubObject(band);
    const CMRect bandRect = band->GetRect();
    ASSERT_FALSE(bandRect.IsRectEmpty());

    QImage image(pages[0]->GetWidth() * kZoom / 400, pages[0]->GetHeight() * kZoom / 400, QImage::Format_RGB32);
    auto draw = [&](CScSelect* select) {
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetZoom(kZoom);
        select->DrawBackground(&dc, &score);
        pages[0]->Draw(&dc, &score);
        select->Draw(&dc, &score);
        dc.EndPaint();
    };
    // The band alone: its fill lies under the page contents.
    draw(Select());
    const QRgb fill = CScSelectRectItem::FillColor().GetRGB();
    const QRect bandDevice(Device(bandRect.topLeft()), Device(bandRect.bottomRight()));
    EXPECT_GT(kit::ColourCount(image.copy(bandDevice), fill), bandDevice.width() * bandDevice.height() / 2);

    // Now the range and two chords (an object selection replaces the band; the range is drawn beside it).
    Select()->SelectObject(chords[1], 0, true);
    Select()->SelectObject(chords[6], CShortKeyPress::kControl, true);
    ASSERT_EQ(Objects(Select()).size(), 2);
    // The range and the band are put behind the object items, as a view of all three.
    Select()->AddRangeItem(staves[1], 1, 5, -1);
    auto* kept = qobject_cast<CScSelectRectItem*>(CreateScObject(&CScSelectRectItem::staticMetaObject, Select()));
    kept->SetRect(&score, QRect(lower.left(), lower.top() - 40, 700, lower.height() + 80));
    Select()->AddSubObject(kept);
    draw(Select());
    const QString path = kit::SaveTestImage(image);
    ASSERT_FALSE(path.isEmpty());

    const QRgb frame = qRgb(28, 100, 224);
    // Two frames: bars 1-3 in the first system, 4-5 in the second, each 16 units outside the bars.
    const CMRect first = GetRectOnPages(Bar(1, 1));
    const CMRect second = GetRectOnPages(Bar(1, 4));
    const QPoint leftEdgeFirst = Device(CMPoint(first.left() - 16, (first.top() + first.bottom()) / 2));
    const QPoint leftEdgeSecond = Device(CMPoint(second.left() - 16, (second.top() + second.bottom()) / 2));
    EXPECT_GT(kit::ColourCount(image.copy(QRect(leftEdgeFirst - QPoint(3, 3), QSize(6, 6))), frame), 0);
    EXPECT_GT(kit::ColourCount(image.copy(QRect(leftEdgeSecond - QPoint(3, 3), QSize(6, 6))), frame), 0);
    // A selected chord draws in the selection colour, an unselected one beside it does not.
    auto colourAround = [&](CScStem* chord) {
        const CMPoint at = GetPositionOnPages(chord->GetFirstNoteHead());
        return kit::ColourCount(image.copy(QRect(Device(at) - QPoint(10, 10), QSize(20, 20))), frame);
    };
    EXPECT_GT(colourAround(chords[1]), 0);
    EXPECT_EQ(colourAround(chords[2]), 0);
    EXPECT_GT(kit::ColourCount(image, fill), 0);
}

} // namespace
