// The text page over texts of the flute's bars and of the first page, with the flute's part score: the kind
// each item shows, and choosing another kind re-classifies the selection in one undo step.
#include "dialogs/properties/CProperty_TextView.h"
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/ViewCommandFixture.h"

#include "score/core/KindCode.h"
#include "score/parts/CScPartScore.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QComboBox>

namespace {

using editortest::ViewCommandTest;

// Puts real texts into a score and checks what a text property page shows for them and does to
// them. A test selects objects, calls OnCmd_Update to fill the form from that selection, picks an
// item in the kind list, then reads the score and the undo position. Converting a text marks the
// old object deleted and makes a new one, so results are looked up among the live children of the
// page or bar instead of through the old pointer.
class TextPageTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        page = score->GetFirstPageWithSystem();
        ASSERT_NE(page, nullptr);
        // Added before the part score is created, so the part is made from a flute that already
        // holds this text.
        common = AddText(Bar(0, 1), "Allegro", CScTextMsg::kMirroredKind);
        part = score->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        // Clears the history left by the setup, so that an Undo in a test can only reach what the
        // test itself did.
        score->GetActionManager()->Reset();
        view = new CProperty_TextView(&window);
    }

    // Builds the text directly, without going through the property page. The container must be a
    // CScObjectList, because the cast is unchecked. A test that needs another position sets the
    // offset again afterwards.
    static CScTextMsg* AddText(CScObject* container, const char* text, unsigned char kind)
    {
        auto* object = new CScTextMsg(container);
        object->SetKind(kind);
        object->SetText(CMString(QString::fromUtf8(text)));
        static_cast<CScObjectList*>(container)->AddSubObject(object);
        object->SetOffsetPoint(40, -300);
        return object;
    }

    // Collects the direct children of type T that are not marked deleted. The filter is needed
    // because a replaced text is only flagged, and Undo can bring the same object back. The list
    // must be a CScObjectList.
    template <class T>
    static QVector<T*> Live(CScObject* list)
    {
        QVector<T*> found;
        for (CScObject* sub = static_cast<CScObjectList*>(list)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (auto* object = qobject_cast<T*>(sub); object && !object->IsDeleted())
                found.append(object);
        return found;
    }

    // Relies on the combo box reporting a changed index, so choosing the item already shown has no
    // effect. Refill first, so that the list starts from the kind of the selected text.
    void Choose(int item) { view->Form().comboBox_TextKind->setCurrentIndex(item); }
    void Undo() { score->GetActionManager()->Undo(); }

    void Select(const QVector<CScObject*>& objects) { SelectAsUser(objects); }

    QWidget window;
    CScPage* page = nullptr;
    CScPartScore* part = nullptr;
    CScTextMsg* common = nullptr;
    CProperty_TextView* view = nullptr;
};

TEST(TextPageKinds, EachTextKindShowsItsItemAndEachItemWritesItsKind)
{
    struct Case
    {
        int textKind;
        int item;
    };
    // Kinds without an item of their own fall back to item 0: kind 9 shows as item 4, but kind 8
    // shows as item 0.
    const Case shown[] = {{0, 0}, {3, 1}, {7, 2}, {4, 3}, {9, 4}, {10, 5}, {11, 6},
                          {1, 0}, {2, 0}, {5, 0}, {6, 0}, {8, 0}, {200, 0}};
    for (const Case& c : shown)
        EXPECT_EQ(CProperty_TextView::ItemOfTextKind(c.textKind), c.item) << c.textKind;
    // The inverse for the seven items only: item 3 writes kind 4, which shows as item 3 again.
    // Kind 1 does not come back, since it shows as item 0 and that writes 0.
    const int written[] = {0, 3, 7, 4, 9, 10, 11};
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(CProperty_TextView::TextKindOfItem(item), written[item]) << item;
    // The 7 returned here is the index itself, not the kind 7 that item 2 writes.
    EXPECT_EQ(CProperty_TextView::TextKindOfItem(7), 7) << "an index outside the items passes unchanged";
}

TEST_F(TextPageTest, ATitleShowsTitleAndSelectingOtherTextsConvertsNothing)
{
    CScTextMsg* title = AddText(page, "Sonata", 3);
    CScTextMsg* lyricKind = AddText(page, "la", 9);
    struct Case
    {
        CScTextMsg* text;
        const char* item;
    };
    // Each text needs a different item, so every refill moves the list's index. A page that took
    // this move for a user's choice would convert the text, which the step count and the deleted
    // flags would reveal.
    for (const Case& c : {Case{title, "Title"}, Case{lyricKind, "Lyric"}, Case{common, "Common"}}) {
        Select({c.text});
        const int steps = UndoSteps();
        view->OnCmd_Update();
        EXPECT_EQ(UndoSteps(), steps) << "a refill converts nothing";
        EXPECT_TRUE(view->Form().comboBox_TextKind->isEnabled());
        EXPECT_EQ(view->Form().comboBox_TextKind->currentText(), QString::fromLatin1(c.item));
    }
    EXPECT_FALSE(title->IsDeleted());
    EXPECT_FALSE(lyricKind->IsDeleted());

    Select({Chord(0, 0, 0)});
    view->OnCmd_Update();
    EXPECT_FALSE(view->Form().comboBox_TextKind->isEnabled()) << "a note is no text";
}

TEST_F(TextPageTest, ComposerReplacesTheTextAtItsCornerInTheComposerFontInOneUndoStep)
{
    CScTextMsg* pageText = AddText(page, "J. S. Bach", 0);
    // Moved away from the offset AddText gives, so a replacement put at that default place would
    // not pass the corner check.
    pageText->SetOffsetPoint(500, 700);
    Select({pageText});
    view->OnCmd_Update();
    // Taken before the conversion, while the original text is still live.
    const CMRect before = pageText->GetBoundRect();
    const int steps = UndoSteps();

    // Item 2 writes kind 7, the kind searched for below.
    Choose(2);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(pageText->IsDeleted());
    CScTextMsg* composer = nullptr;
    for (CScTextMsg* text : Live<CScTextMsg>(page))
        if (text->GetKind() == 7)
            composer = text;
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(QString(composer->GetText()), QStringLiteral("J. S. Bach"));
    // Only the left and top edges are compared: the new kind brings its own font, so width and
    // height may differ.
    const CMRect after = composer->GetBoundRect();
    EXPECT_EQ(after.left(), before.left());
    EXPECT_EQ(after.top(), before.top());
    const CMFontProperty* font = score->GetGlobalFontPropertiesOfTextKind(7);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(composer->GetFont().family(), QString(font->GetFontName()));

    // Nothing is selected again before this refill, so it shows that the conversion itself left
    // the new text selected.
    view->OnCmd_Update();
    EXPECT_EQ(view->Form().comboBox_TextKind->currentText(), QStringLiteral("Composer")) << "the new selection";

    Undo();
    EXPECT_FALSE(pageText->IsDeleted());
    // After the undo the composer pointer is only compared, never dereferenced.
    EXPECT_FALSE(Live<CScTextMsg>(page).contains(composer));
}

TEST_F(TextPageTest, LyricMakesASyllableInTheTextsBar)
{
    Select({common});
    view->OnCmd_Update();
    const int steps = UndoSteps();

    // Item 4 writes kind 9, but for this text in a bar the result is a CScLyricMsg, not a
    // CScTextMsg with another kind.
    Choose(4);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_TRUE(common->IsDeleted());
    const QVector<CScLyricMsg*> lyrics = Live<CScLyricMsg>(Bar(0, 1));
    ASSERT_EQ(lyrics.size(), 1);
    EXPECT_EQ(QString(lyrics[0]->GetText()), QStringLiteral("Allegro"));

    Undo();
    EXPECT_FALSE(common->IsDeleted());
    EXPECT_TRUE(Live<CScLyricMsg>(Bar(0, 1)).isEmpty());
}

TEST_F(TextPageTest, WithoutASelectionChoosingAKindDoesNothing)
{
    score->GetSelect()->ClearSelection(false);
    view->OnCmd_Update();
    EXPECT_FALSE(view->Form().comboBox_TextKind->isEnabled());
    const int steps = UndoSteps();
    // Disabling a combo box stops only the user's input. The index can still be set from code, so
    // this reaches the page with nothing selected.
    Choose(1);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_FALSE(common->IsDeleted());
}

} // namespace
