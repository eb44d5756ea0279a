/*
 * Drives the system manager dialog on a real three-part score and checks both what its tables show
 * and what reaches the score. Most tests change the score first, call Open to build the dialog,
 * then act through its combo boxes and buttons. ID changes collect in the dialog's pending list
 * and reach the score when Apply is clicked, while a colour choice goes straight to the part. The
 * undo action count, taken before and after a step, tells the two apart. The score must outlive
 * the dialog, which is built on a plain pointer to it.
 */
#include "dialogs/systems/CDlgSystemManager.h"

#include "foundation/util/PaletteColor.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QColorDialog>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Three single-staff parts over enough bars for several systems on the first page.
class CDlgSystemManagerTest : public kit::ScoreTest
{
protected:
    // Gives the parts IDs 1 to 3 and one staff name each, then confirms that each system staff on
    // the first page reports the matching number. A fatal failure here makes gtest skip the test
    // body, so tests may rely on staff index i having ID i + 1.
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe"), QStringLiteral("Horn")}, 24);
        // The tests on changes across systems use the system at index 1, so a first page with a
        // single system would be of no use.
        ASSERT_GE(m_score->GetPage(0)->GetSystemCount(), 2);
        // Staff IDs are the part IDs, numbered from 1 as a new score numbers them.
        const char* names[] = {"Flute", "Oboe", "Horn"};
        for (int i = 0; i < 3; ++i) {
            Part(i)->SetPartID(static_cast<short>(i + 1));
            Part(i)->SetInstrumentName(CMString(names[i]));
            Part(i)->GetStaffAt(0)->AddStaffName(CMString(names[i]), CMString(), CMString(), CMString(), 2, 0,
                                                 CMString(""), 0);
        }
        for (int s = 0; s < m_score->GetPage(0)->GetSystemCount(); ++s) {
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(SystemStaff(s, i)->GetStaffNo(), i + 1) << s << "/" << i;
        }
    }
    void TearDown() override
    {
        // The dialog goes first because it was given a raw pointer to the score.
        m_manager.reset();
        m_score.reset();
    }

    // Replaces a dialog left from an earlier call, so its pending changes go with it. The three
    // arguments of the selection are page, system and staff, counted from 0.
    CDlgSystemManager* Open()
    {
        m_manager = std::make_unique<CDlgSystemManager>(nullptr, m_score.get());
        m_manager->SelectSystemStaffItem(0, 0, 0);
        return m_manager.get();
    }
    // Setting up the score may already have recorded actions, so tests compare this count with an
    // earlier one instead of with 0.
    int Actions() const { return m_score->GetActionManager()->GetActionCount(); }
    CScPart* Part(int index) const { return m_score->GetPartList()->GetPartAt(index); }
    CScSystemStaff* SystemStaff(int system, int staff) const
    {
        return m_score->GetPage(0)->GetSystemAt(system)->GetSystemStaffAt(staff);
    }
    // Null when the cell holds no widget or one that is not a combo box.
    QComboBox* IdBox(int row) const
    {
        return qobject_cast<QComboBox*>(
            m_manager->StaffsTable()->cellWidget(row, CDlgSystemManager::kColumnStaffId));
    }
    // Acts like a user's choice: the changed index makes the box signal the dialog. Choosing the
    // ID already shown changes no index and so signals nothing. The asserts leave this helper but
    // not the calling test.
    void ChooseId(int row, int id) const
    {
        QComboBox* box = IdBox(row);
        ASSERT_NE(box, nullptr);
        ASSERT_GE(box->findData(id), 0) << id;
        box->setCurrentIndex(box->findData(id));
    }
    // A missing item gives a marker text, so it can't pass for a cell that is there but empty.
    QString Cell(int row, int column) const
    {
        QTableWidgetItem* item = m_manager->StaffsTable()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // Needs red text and bold together; a missing item counts as unmarked.
    bool Red(int row) const
    {
        QTableWidgetItem* item = m_manager->StaffsTable()->item(row, CDlgSystemManager::kColumnAbbreviation);
        return item && item->foreground().color() == QColor(Qt::red) && item->font().bold();
    }
    // Changes the staff name that SetUp added at index 0. Tests call it before Open, so that the
    // rows are built with the new text.
    void SetAbbreviation(int part, const char* text)
    {
        Part(part)->GetStaffAt(0)->GetStaffNameAt(0)->SetAbbrevName(CMString(text));
    }

    // Declared before the dialog so that it is destroyed after it, even without TearDown.
    std::unique_ptr<CScScore> m_score;
    std::unique_ptr<CDlgSystemManager> m_manager;
};

TEST_F(CDlgSystemManagerTest, ApplyWithNothingPendingSaysSoAndRecordsNothing)
{
    Open();
    const int before = Actions();
    QString title;
    QString text;
    {
        // The driver has to exist before the click, because its callback is what closes the box
        // that the click brings up.
        uitest::ModalDriver driver([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                title = box->windowTitle();
                text = box->text();
            }
            modal->close();
        });
        m_manager->ApplyButton()->click();
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_EQ(title, QStringLiteral("No Changes"));
    EXPECT_EQ(text, QStringLiteral("There are no changes to apply."));
    EXPECT_EQ(Actions(), before);
}

// The pending list outlives a switch to another system: changes in two systems go in as one undo step.
TEST_F(CDlgSystemManagerTest, ChangesInTwoSystemsAreAppliedAsOneUndoStep)
{
    Open();
    // Rows 0 and 1 swap IDs 1 and 2. Between the two calls both rows show 2, which the dialog has
    // to accept for a swap to be possible.
    ChooseId(0, 2);
    ChooseId(1, 1);
    m_manager->SelectSystemStaffItem(0, 1, 0);
    ASSERT_EQ(m_manager->CurrentSystem(), m_score->GetPage(0)->GetSystemAt(1));
    EXPECT_EQ(m_manager->PendingChanges().size(), 2u) << "switching systems keeps what is pending";
    // In the second system rows 1 and 2 swap IDs 2 and 3, which adds two records to the two
    // already pending.
    ChooseId(1, 3);
    ChooseId(2, 2);
    EXPECT_EQ(m_manager->PendingChanges().size(), 4u);
    const int before = Actions();
    m_manager->ApplyButton()->click();
    EXPECT_EQ(Actions(), before + 1);
    EXPECT_TRUE(m_manager->PendingChanges().empty());
    EXPECT_EQ(SystemStaff(0, 0)->GetStaffNo(), 2);
    EXPECT_EQ(SystemStaff(0, 1)->GetStaffNo(), 1);
    EXPECT_EQ(SystemStaff(1, 1)->GetStaffNo(), 3);
    EXPECT_EQ(SystemStaff(1, 2)->GetStaffNo(), 2);
    // The part follows the ID: ID 3 belongs to the part at index 2.
    EXPECT_EQ(SystemStaff(1, 1)->GetPart(), Part(2));
    // A single undo has to restore both systems, the numbers as well as the part pointers.
    m_score->GetActionManager()->Undo();
    for (int system = 0; system < 2; ++system) {
        for (int staff = 0; staff < 3; ++staff) {
            EXPECT_EQ(SystemStaff(system, staff)->GetStaffNo(), staff + 1) << system << "/" << staff;
            EXPECT_EQ(SystemStaff(system, staff)->GetPart(), Part(staff)) << system << "/" << staff;
        }
    }
}

// Closing the manager with changes pending writes none of them.
TEST_F(CDlgSystemManagerTest, ClosingWithChangesPendingLeavesTheScore)
{
    Open();
    ChooseId(0, 2);
    ChooseId(1, 1);
    ASSERT_EQ(m_manager->PendingChanges().size(), 2u);
    const int before = Actions();
    m_manager->close();
    // Destroying the dialog before the checks also covers anything it might write on its way out.
    m_manager.reset();
    EXPECT_EQ(Actions(), before);
    for (int staff = 0; staff < 3; ++staff) {
        EXPECT_EQ(SystemStaff(0, staff)->GetStaffNo(), staff + 1);
        EXPECT_EQ(SystemStaff(0, staff)->GetPart(), Part(staff));
    }
}

// A row changed twice keeps one record with the last ID; one changed back to its stored ID is passed over.
TEST_F(CDlgSystemManagerTest, ARowChangedTwiceOrBackKeepsOneRecord)
{
    Open();
    ChooseId(0, 2);
    ChooseId(0, 3);
    ChooseId(2, 1);
    ASSERT_EQ(m_manager->PendingChanges().size(), 2u);
    // Row 0 went from 1 to 2 to 3; its record keeps the first place in the list and holds 3.
    EXPECT_EQ(m_manager->PendingChanges()[0].nStaffID, 3);
    // Both rows are now back at their stored IDs 1 and 3, yet two records remain for Apply to go
    // through.
    ChooseId(0, 1);
    ChooseId(2, 3);
    ASSERT_EQ(m_manager->PendingChanges().size(), 2u) << "a record stays when its stored ID comes back";
    // The tree is nested page, system, staff, so this is the label of the first staff. It must
    // read the same after an Apply that changes no ID.
    const QString tree = m_manager->Tree()->topLevelItem(0)->child(0)->child(0)->text(0);
    m_manager->ApplyButton()->click();
    EXPECT_TRUE(m_manager->PendingChanges().empty());
    for (int staff = 0; staff < 3; ++staff)
        EXPECT_EQ(SystemStaff(0, staff)->GetStaffNo(), staff + 1);
    EXPECT_EQ(m_manager->Tree()->topLevelItem(0)->child(0)->child(0)->text(0), tree);
}

// After a change the row shows the new ID's names as the score gives them: no fallback name, no trimming.
TEST_F(CDlgSystemManagerTest, AChangedRowShowsTheNewIdsNamesAsTheScoreGivesThem)
{
    Part(1)->SetInstrumentName(CMString(""));
    SetAbbreviation(1, " Ob. ");
    Open();
    EXPECT_EQ(Cell(1, CDlgSystemManager::kColumnInstrument), QStringLiteral("Piano"))
        << "a built row names an unnamed instrument";
    EXPECT_EQ(Cell(1, CDlgSystemManager::kColumnAbbreviation), QStringLiteral("Ob."));
    // Row 0 now stands for the part at index 1, whose instrument name is empty and whose
    // abbreviation has spaces around it.
    ChooseId(0, 2);
    EXPECT_EQ(Cell(0, CDlgSystemManager::kColumnInstrument), QString());
    EXPECT_EQ(Cell(0, CDlgSystemManager::kColumnAbbreviation), QStringLiteral(" Ob. "));
}

// Which rows are marked red for their abbreviations; rows are the three staves of the first system.
TEST_F(CDlgSystemManagerTest, SharedAbbreviationsAreMarkedWhereStavesMayNotShareThem)
{
    // Abbreviations are listed by part, while the IDs and the expected marks are listed by row.
    // With IDs 1, 3, 2 row 1 therefore shows the third abbreviation and row 2 the second.
    struct Case
    {
        const char* name;
        const char* abbreviations[3];
        int ids[3];
        bool red[3];
    };
    const Case cases[] = {
        {"distinct", {"Fl.", "Ob.", "Hn."}, {1, 2, 3}, {false, false, false}},
        {"shared by two parts", {"Fl.", "Fl.", "Hn."}, {1, 2, 3}, {true, true, false}},
        // A changed row shows its abbreviation untrimmed; it still falls into the trimmed group.
        {"differ only by spaces", {"Fl.", "Ob.", " Fl. "}, {1, 3, 2}, {true, true, false}},
        {"one part shown twice", {"Fl.", "Ob.", "Hn."}, {1, 1, 3}, {false, false, false}},
        {"empty never marked", {"", "", "Hn."}, {1, 2, 3}, {false, false, false}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        for (int part = 0; part < 3; ++part)
            SetAbbreviation(part, each.abbreviations[part]);
        // A fresh dialog for each case starts with the stored IDs 1, 2, 3, since no case applies
        // its changes.
        Open();
        for (int row = 0; row < 3; ++row) {
            if (IdBox(row)->currentData().toInt() != each.ids[row])
                ChooseId(row, each.ids[row]);
        }
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(Red(row), each.red[row]) << "row " << row;
    }
}

// A part whose colour is one of the palette's gets the next palette colour in its place.
TEST_F(CDlgSystemManagerTest, TheColourBoxOffersThePartsColourAndSixMoreFromThePalette)
{
    Part(0)->SetColor(GetPaletteColor(2), false);
    Open();
    auto* box = qobject_cast<QComboBox*>(m_manager->PartsTable()->cellWidget(0, 1));
    ASSERT_NE(box, nullptr);
    QList<QColor> offered;
    // Stops one short of the end, because the last entry is not a colour.
    for (int i = 0; i + 1 < box->count(); ++i)
        offered.append(box->itemData(i).value<QColor>());
    // The part's own colour comes first. Entry 2 is then left out of 1 to 6 and 7 fills the gap,
    // so no colour is offered twice.
    const QList<QColor> expected = {GetPaletteColor(2), GetPaletteColor(1), GetPaletteColor(3), GetPaletteColor(4),
                                    GetPaletteColor(5), GetPaletteColor(6), GetPaletteColor(7)};
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(box->itemText(box->count() - 1), QStringLiteral("Other..."));
    // The last entry carries no data, which sets it apart from the colours.
    EXPECT_FALSE(box->itemData(box->count() - 1).isValid());
    EXPECT_EQ(box->currentIndex(), 0);
}

// The ID colour is a view setting: written at once, no undo step; the colour dialog's Cancel keeps it.
TEST_F(CDlgSystemManagerTest, AnIdColourIsWrittenAtOnceAndCancelKeepsIt)
{
    Open();
    auto* box = qobject_cast<QComboBox*>(m_manager->PartsTable()->cellWidget(1, 1));
    ASSERT_NE(box, nullptr);
    const int before = Actions();
    const int entries = box->count();
    box->setCurrentIndex(3);
    // Qt sends this signal for a user's choice but not for setCurrentIndex, so the test emits it
    // itself.
    emit box->activated(3);
    EXPECT_EQ(QColor(Part(1)->GetColor()), box->itemData(3).value<QColor>());
    EXPECT_EQ(Actions(), before);
    const QColor chosen = Part(1)->GetColor();
    {
        uitest::ModalDriver driver([](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->reject();
        });
        emit box->activated(entries - 1);
        EXPECT_EQ(driver.Seen(), 1);
    }
    EXPECT_EQ(QColor(Part(1)->GetColor()), chosen);
    EXPECT_EQ(box->count(), entries);
    {
        uitest::ModalDriver driver([](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(QColor(10, 200, 30));
            dialog->accept();
        });
        emit box->activated(entries - 1);
    }
    EXPECT_EQ(QColor(Part(1)->GetColor()), QColor(10, 200, 30));
    // The new colour takes the index that "Other..." had and moves that entry one place down.
    ASSERT_EQ(box->count(), entries + 1);
    EXPECT_EQ(box->itemData(entries - 1).value<QColor>(), QColor(10, 200, 30)) << "inserted before Other...";
    EXPECT_EQ(box->currentIndex(), entries - 1);
    EXPECT_EQ(Actions(), before);
}

// Rows count visible staves only: a row of a system with a hidden staff selects the staff in that position.
TEST_F(CDlgSystemManagerTest, ARowOfASystemWithAHiddenStaffSelectsTheVisibleStaffThere)
{
    // Hidden before Open so that the table is built without it: rows 0 and 1 then stand for staves
    // 0 and 2.
    SystemStaff(0, 1)->SetVisible(false);
    Open();
    QTableWidget* staffs = m_manager->StaffsTable();
    ASSERT_EQ(staffs->rowCount(), 2);
    staffs->selectRow(1);
    // Using the row number as a staff index would give the hidden staff 1 here.
    EXPECT_EQ(m_manager->CurrentSystemStaff(), SystemStaff(0, 2));
    // Tree items keep their staff as a void pointer, so the tree's selection is compared by
    // address.
    EXPECT_EQ(m_manager->Tree()->currentItem()->data(0, Qt::UserRole).value<void*>(),
              static_cast<void*>(SystemStaff(0, 2)));
}

} // namespace
