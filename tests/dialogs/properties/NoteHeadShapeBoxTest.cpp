// The Note page's head shape box over a flute head and a drum head: the item it shows is the shape the
// head is drawn with, also when the stored type belongs to the other kind of staff.
#include "dialogs/properties/CProperty_NoteView.h"

#include "editor/ViewCommandFixture.h"

#include "score/notes/CScNoteHead.h"
#include "score/staves/CScStaff.h"

#include <QComboBox>

namespace {

using editortest::ViewCommandTest;

class NoteHeadShapeBoxTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        score->GetStaffAt(1)->SetStaffType(CScStaff::kTypeDrum1, false);
        ASSERT_TRUE(score->GetStaffAt(1)->IsDrumStaff());
        page = new CProperty_NoteView(&window);
        box = page->findChild<QComboBox*>(QStringLiteral("comboBox_NoteHeadType"));
        ASSERT_NE(box, nullptr);
    }

    QWidget window;
    CProperty_NoteView* page = nullptr;
    QComboBox* box = nullptr;
};

TEST_F(NoteHeadShapeBoxTest, TheBoxShowsTheShapeTheHeadIsDrawnWith)
{
    struct Case
    {
        const char* what;
        int staff;
        int storedType;
        int item;
    };
    // Quarter notes. A flute head keeping a drum head's type (11, the glyph of shape 27) shows shape 27;
    // a drum head keeping an ordinary shape shows the percussion entry of its glyph, plus one.
    const Case cases[] = {
        {"flute head of an ordinary shape", 0, 23, 2},
        {"flute head of a drum type drawn as shape 27", 0, 11, 6},
        {"flute head of a drum type no shape draws", 0, 5, 1},
        {"drum head of a percussion entry", 1, 11, 12},
        {"drum head of the default shape, drawn as entry 1", 1, 22, 2},
        {"drum head of shape 27, drawn as entry 11", 1, 27, 12},
    };
    for (const Case& c : cases) {
        CScStem* chord = Chord(c.staff, 0, 0);
        ASSERT_NE(chord, nullptr) << c.what;
        CScNoteHead* head = chord->GetFirstNoteHead();
        ASSERT_NE(head, nullptr) << c.what;
        head->SetHeadType(static_cast<unsigned char>(c.storedType));
        Select({chord});
        page->OnCmd_Update(View());
        // A change between staff kinds keeps the box's enabled state for one refill.
        page->OnCmd_Update(View());
        EXPECT_TRUE(box->isEnabled()) << c.what;
        EXPECT_EQ(box->currentIndex(), c.item) << c.what;
        EXPECT_EQ(head->GetHeadType(), c.storedType) << c.what << ": a refill writes nothing";
    }
}

} // namespace
