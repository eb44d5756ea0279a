#include "NotesFixture.h"

#include "foundation/outline/CMRectsBound.h"
#include "score/notes/CScRest.h"

namespace {

// A child with a fixed rectangle.
class BoxChild : public CScObject
{
public:
    BoxChild(CScObject* super, CMRect box) : CScObject(super), m_box(box) {}
    CMRect GetBoundRect() override { return m_box; }

private:
    CMRect m_box;
};

class NoteOutlineTest : public NotesTest
{
};

TEST_F(NoteOutlineTest, ARestAddsItsOwnRectangleAndItsVisibleChildrenAtTheirOffsets)
{
    auto* rest = new CScRest(Bar(0));
    rest->SetNoteDuration(3, 0);
    Bar(0)->AddSubObject(rest);
    const CMRect own = rest->GetBoundRect();
    ASSERT_FALSE(own.IsRectEmpty());

    CMRectsBound plain;
    rest->AddToRectsBound(&plain, CMPoint(1000, 2000), false);
    EXPECT_EQ(plain.GetTop(), own.top() + 2000);
    EXPECT_EQ(plain.GetBottom(), own.bottom() + 2000);

    // A mark far above the rest at offset (0, -300) raises the outline's top; a hidden one does not.
    auto* mark = new BoxChild(rest, CMRect(0, -10, 10, 0));
    mark->SetPosY(-300);
    rest->AddSubObject(mark);
    CMRectsBound withMark;
    rest->AddToRectsBound(&withMark, CMPoint(1000, 2000), false);
    EXPECT_EQ(withMark.GetTop(), 2000 - 310);
    mark->SetVisible(false);
    CMRectsBound hiddenMark;
    rest->AddToRectsBound(&hiddenMark, CMPoint(1000, 2000), false);
    EXPECT_EQ(hiddenMark.GetTop(), own.top() + 2000);

    // A hidden rest adds nothing.
    rest->SetVisible(false);
    CMRectsBound hidden;
    rest->AddToRectsBound(&hidden, CMPoint(0, 0), false);
    EXPECT_TRUE(hidden.IsEmpty());
}

} // namespace
