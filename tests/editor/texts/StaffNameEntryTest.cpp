// The in-place entry of a staff name: what closing it writes into the name, in how many undo steps, and that
// the name a system staff shows opens the staff's own name.
#include "editor/ViewCommandFixture.h"

#include "editor/texts/CInPlaceEditorFactory.h"
#include "editor/texts/CStaffNameEdit.h"
#include "score/services/ScEditWidgets.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// Opens the in-place entry over a staff name, types or realigns, closes it and compares the name's
// lines, alignment and undo count. SetUp registers the factory that makes the entry, then gives
// the first staff the name "Flute", which the tests share through one pointer. Nothing is checked
// in the name until CloseEditWidgets has run, because closing is what writes the entry back.
// TearDown closes an entry that a failed assertion left open before it unregisters the factory.
class StaffNameEntryTest : public editortest::ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        factory.SetMaker(ScEditorRequest::kStaffName, &CStaffNameEdit::Make);
        ScEditWidgets::Register(&factory);
        // The 2 is the alignment that the alignment test expects to find in the entry and to get
        // back after Undo.
        name = score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(), CMString(),
                                                  CMString(), 2, 0, CMString(), 0);
        ASSERT_NE(name, nullptr);
        // The systems show the names as a score built by the wizard does.
        score->PrepareStaffNames();
        // Clears the steps recorded so far, so that the tests can expect plain totals of 0 or 1
        // from UndoSteps.
        score->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        score->GetEdit()->CloseEditWidgets();
        ScEditWidgets::Reset();
        ViewCommandTest::TearDown();
    }
    CStaffNameEdit* Open(CScObject* symbol)
    {
        score->GetEdit()->OpenStaffNameEdit(CMPoint(20, 40), symbol, 100);
        // Null when no entry is open or when it is of another class, so callers assert on the
        // result before using it.
        return dynamic_cast<CStaffNameEdit*>(score->GetEdit()->GetStaffNameEdit());
    }
    QStringList Lines() const
    {
        QStringList lines;
        // Empty lines are kept, so the list has kLineCount entries whatever was typed: "Flute"
        // alone gives "Flute" and three empty strings.
        for (int i = 0; i < CScStaffNameMsg::kLineCount; ++i)
            lines.append(QString(name->GetStringLine(i)));
        return lines;
    }

    CInPlaceEditorFactory factory;
    CScStaffNameMsg* name = nullptr;
};

TEST_F(StaffNameEntryTest, TypedLinesBecomeTheNamesLinesInOneStep)
{
    CStaffNameEdit* entry = Open(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(QString(entry->GetText()), QStringLiteral("Flute")) << "the name's lines, no empty ones after";
    entry->ReplaceText(QStringLiteral("Flute\nin G"));
    score->GetEdit()->CloseEditWidgets();
    EXPECT_EQ(score->GetEdit()->GetStaffNameEdit(), nullptr);
    EXPECT_EQ(Lines(), QStringList({"Flute", "in G", "", ""}));
    EXPECT_EQ(UndoSteps(), 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(Lines(), QStringList({"Flute", "", "", ""}));
}

TEST_F(StaffNameEntryTest, AnEntryClosedUnchangedRecordsNothing)
{
    ASSERT_NE(Open(name), nullptr);
    score->GetEdit()->CloseEditWidgets();
    EXPECT_EQ(Lines(), QStringList({"Flute", "", "", ""}));
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(StaffNameEntryTest, TheEntryIsAlignedAsTheNameAndClosingWritesAChangedAlignmentInOneStep)
{
    CStaffNameEdit* entry = Open(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetLineAdjust(), 2) << "the name is right-aligned";
    entry->SelectAll();
    entry->SetLineAdjust(1);
    score->GetEdit()->CloseEditWidgets();
    EXPECT_EQ(name->GetAlignType(), 1);
    EXPECT_EQ(Lines(), QStringList({"Flute", "", "", ""})) << "the lines stay";
    EXPECT_EQ(UndoSteps(), 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(name->GetAlignType(), 2);
}

TEST_F(StaffNameEntryTest, TheNameASystemStaffShowsOpensTheStaffsName)
{
    CScSystemStaff* systemStaff = Bar(0, 0)->GetSuperSystemStaff();
    ASSERT_NE(systemStaff, nullptr);
    CScStaffNameAliasMsg* shown = systemStaff->GetStaffNameAlias();
    ASSERT_NE(shown, nullptr);
    // Ties the alias to the very object the fixture holds; without this, the last check could read
    // a different name from the one the entry opened.
    ASSERT_EQ(shown->GetStaffNameMsg(), name);
    CStaffNameEdit* entry = Open(shown);
    ASSERT_NE(entry, nullptr);
    entry->ReplaceText(QStringLiteral("Piccolo"));
    score->GetEdit()->CloseEditWidgets();
    EXPECT_EQ(QString(name->GetStringLine1()), QStringLiteral("Piccolo"));
}

} // namespace
