/*
 * Drives the instrument change dialog of a scanned score on small built scores, and checks both
 * the widgets and the parts, staves and bars behind them. Most tests follow one path: build a
 * score, collect staff pointers in a vector, open the dialog on that vector, act through list
 * clicks, buttons or direct method calls, then read the score again. The dialog works on the live
 * score, so its effects show in the parts at once. Opening it can already alter the score, because
 * automatic channels are numbered at that point. Tests that send mouse clicks to the lists show
 * the dialog first; the others set the current item or call methods without showing it.
 */
#include "dialogs/mixer/CDlgOcrChangeInstrument.h"

#include "kit/InkCanvas.h"
#include "kit/score/ScoreBuilder.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "sound/dictionary/CSoundDBCatalogue.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Registration goes through static calls and not through an object the fixture owns, so SetUp and
// TearDown must stay paired. The dialog's group and instrument lists, and the matching of names,
// are tested against this catalogue.
class CDlgOcrChangeInstrumentTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        CSoundDBCatalogue::RegisterSoundDatabase();
    }
    void TearDown() override { CSoundDBCatalogue::UnregisterSoundDatabase(); }
};

// The name must equal the widget's object name in the dialog exactly. findChild returns null for
// an unknown name, and the callers use the result without testing it.
QListWidget* List(QDialog& dialog, const char* name)
{
    return dialog.findChild<QListWidget*>(QLatin1String(name));
}

// A null item ends only this helper: the failure is recorded and the calling test carries on.
// Scrolling comes first because visualItemRect is in viewport coordinates, and a row outside the
// visible area would put the click where no item is. The click goes to the viewport, since that is
// the widget which receives mouse events in an item view.
void ClickItem(QListWidget* list, QListWidgetItem* item)
{
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

// Texts come in row order, so comparing the result with a list checks the order as well as the
// content.
QStringList Texts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The clef of every bar of a staff, or -1 when the bars disagree.
int CommonClef(CScStaff* staff)
{
    // The first bar is the reference for the others, so clefs 13, 13, 3 give -1 at the third bar.
    // A staff without bars also gives -1.
    int clef = staff->GetBarCount() > 0 ? staff->GetBarAt(0)->GetClefType() : -1;
    for (int i = 1; i < staff->GetBarCount(); ++i) {
        if (staff->GetBarAt(i)->GetClefType() != clef)
            return -1;
    }
    return clef;
}

TEST_F(CDlgOcrChangeInstrumentTest, OpensWithGroupsSortedInstrumentsAndTheScannedNames)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 2);
    // The scanned names differ from the part names, so the checks below can tell which list shows
    // which of the two.
    score->GetPartList()->GetPartAt(0)->SetScannedName(QStringLiteral("Fl ute"));
    score->GetPartList()->GetPartAt(1)->SetScannedName(QStringLiteral("0b."));
    // The two rows come from entries 0 and 2, so a row number in the dialog is not an index into
    // this vector.
    std::vector<CScStaff*> staves{score->GetStaffAt(0), nullptr, score->GetStaffAt(1)};
    CDlgOcrChangeInstrument dialog(nullptr, &staves);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Instrument"));
    EXPECT_EQ(dialog.size(), QSize(944, 431));

    QListWidget* groups = List(dialog, "listWidget_group");
    EXPECT_EQ(Texts(groups), (QStringList{"Woodwinds", "Brass", "Percussion", "Guitars", "Singers",
                                          "Keyboards", "Strings", "Other"}));
    EXPECT_TRUE(groups->item(0)->isSelected());
    QListWidget* instruments = List(dialog, "listWidget_instrument");
    const QStringList woodwinds = Texts(instruments);
    QStringList sorted = woodwinds;
    // QStringList::sort compares case-sensitively by default, so the dialog's list must use that
    // same order to pass.
    sorted.sort();
    EXPECT_EQ(woodwinds, sorted);
    // The catalogue starts its woodwinds with the piccolo; the list starts with the smallest name.
    EXPECT_NE(woodwinds.first(), QStringLiteral("Piccolo"));
    EXPECT_TRUE(woodwinds.contains(QStringLiteral("Piccolo")));
    EXPECT_FALSE(woodwinds.contains(QStringLiteral("Violin")));
    EXPECT_EQ(instruments->currentRow(), 0);
    EXPECT_TRUE(instruments->item(0)->isSelected());

    // A null entry gives no row.
    EXPECT_EQ(Texts(List(dialog, "listWidget_scannedInstrumentName")), (QStringList{"Fl ute", "0b."}));
    EXPECT_EQ(Texts(List(dialog, "listWidget_currentInstrumentList")), (QStringList{"Flute", "Oboe"}));
    EXPECT_EQ(List(dialog, "listWidget_currentInstrumentList")->currentRow(), 0);

    dialog.show();
    // Row 6 is "Strings" in the group order checked above; adding or moving a group changes what
    // this click selects.
    ClickItem(groups, groups->item(6));
    EXPECT_TRUE(Texts(instruments).contains(QStringLiteral("Violin")));
    EXPECT_FALSE(Texts(instruments).contains(QStringLiteral("Flute")));
    kit::SaveTestImage(dialog.grab().toImage());

    // No group selected matches no group name.
    groups->clearSelection();
    // Clearing the selection sends no click, so the slot is called directly. The current row stays
    // on "Strings" after clearSelection, so an empty result shows that the selection counts here
    // and not the current row.
    dialog.onListItem_2_Clicked();
    EXPECT_EQ(instruments->count(), 0);
}

TEST_F(CDlgOcrChangeInstrumentTest, OpeningNumbersTheAutomaticChannelsAroundTheDrumChannel)
{
    // Nineteen parts, two of them kits: seventeen pitched parts pass channel 9 and the last ones share 15.
    QStringList names;
    for (int i = 0; i < 19; ++i)
        names << QStringLiteral("Flute");
    auto score = kit::MakeNewScore(names, 1);
    CScPartList* parts = score->GetPartList();
    // A program number of -1 makes the part a kit for the numbering.
    parts->GetPartAt(1)->SetProgramNo(-1);
    parts->GetPartAt(5)->SetProgramNo(-1);
    // One staff is enough: the channels of all nineteen parts are checked, so the numbering must
    // cover the whole score and not just the listed staves.
    std::vector<CScStaff*> staves{score->GetStaffAt(3)};
    CDlgOcrChangeInstrument dialog(nullptr, &staves);
    // The kits at 1 and 5 get 255 and use up no number, so part 2 follows part 0 with channel 1.
    // Part 10 gets 8 and part 11 jumps to 10. Part 16 reaches 15, and parts 17 and 18 stay there.
    const int expected[19] = {0, 255, 1, 2, 3, 255, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 15, 15};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(parts->GetPartAt(i)->GetAutoChannelNo(), expected[i]) << "part " << i;
}

TEST_F(CDlgOcrChangeInstrumentTest, AnEmptyListChangesNothing)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 1);
    CScPart* part = score->GetPartList()->GetPartAt(0);
    // Numbering would give this only part channel 0, so a channel still at 7 shows that none took
    // place.
    part->SetAutoChannelNo(7);
    std::vector<CScStaff*> staves;
    CDlgOcrChangeInstrument dialog(nullptr, &staves);
    EXPECT_EQ(List(dialog, "listWidget_currentInstrumentList")->count(), 0);
    dialog.findChild<QPushButton*>(QStringLiteral("changeInstrument_2"))->click();
    EXPECT_EQ(QString(part->GetPartName()), QStringLiteral("Flute"));
    EXPECT_EQ(part->GetAutoChannelNo(), 7);
}

TEST_F(CDlgOcrChangeInstrumentTest, AListStartingWithAnEmptyEntryStillChangesItsParts)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 1);
    CScPart* part = score->GetPartList()->GetPartAt(0);
    part->SetProgramNo(-1);
    // The null comes first, so code that looked only at the first entry would find no part to
    // change.
    std::vector<CScStaff*> staves{nullptr, score->GetStaffAt(0)};
    CDlgOcrChangeInstrument dialog(nullptr, &staves);
    EXPECT_EQ(part->GetAutoChannelNo(), CScPart::kNoAutoChannel);
    QListWidget* instruments = List(dialog, "listWidget_instrument");
    // value(0) gives null when no item matches. Setting the current item and calling click() on
    // the button need no visible dialog, unlike the mouse helper.
    instruments->setCurrentItem(instruments->findItems(QStringLiteral("Oboe"), Qt::MatchExactly).value(0));
    dialog.findChild<QPushButton*>(QStringLiteral("changeInstrument_2"))->click();
    EXPECT_EQ(QString(part->GetPartName()), QStringLiteral("Oboe"));
}

TEST_F(CDlgOcrChangeInstrumentTest, CutSpacesAtTheEndDropsOnlyTrailingWhiteSpace)
{
    // A null vector pointer is accepted here as well; the method under test works on its argument
    // alone.
    CDlgOcrChangeInstrument dialog(nullptr, nullptr);
    // Leading and inner spaces must survive: "Horn in F " loses one character and keeps its two
    // inner spaces. Text made only of spaces shrinks to empty, and empty text stays empty.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {{"Violin  ", "Violin"},
                 {"Violin\t\n", "Violin"},
                 {"  Violin", "  Violin"},
                 {"Horn in F ", "Horn in F"},
                 {"   ", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.in);
        dialog.CutSpacesAtTheEnd(text);
        EXPECT_EQ(text, QLatin1String(c.out)) << '"' << c.in << '"';
    }
}

TEST_F(CDlgOcrChangeInstrumentTest, SetInstrumentInfoByNameMatchesWholeNamesOnly)
{
    // In rows where the part is left alone, the transposition is the 3 set before the call. The 0
    // expected for "Eb Flute" therefore means the old value was replaced, not merely kept.
    const struct
    {
        const char* name;
        const char* partAfter; // "Violin": the part was left alone
        int transpose;
    } cases[] = {
        {"Clarinet in Bb", "Clarinet in Bb", -2},
        {"Horn in F", "Horn in F", -7},
        {"Horn in F(No Key)", "Horn in F(No Key)", 0},
        // The dictionary has no instrument of this name: no transposition, not the dictionary's first one's.
        {"Eb Flute", "Eb Flute", 0},
        {"Acoustic Guitar", "Acoustic Guitar", -12},
        {"Classical Guitar", "Classical Guitar", -12},
        {" Flute", "Violin", 3},
        {"flute", "Violin", 3},
        {"Horn in", "Violin", 3},
    };
    for (const auto& c : cases) {
        auto score = kit::MakeNewScore({QStringLiteral("Violin")}, 2);
        CScPart* part = score->GetPartList()->GetPartAt(0);
        part->SetInstrumentName(QStringLiteral("Violin"));
        CScNoteTransposeEffect effect;
        // No matching row expects 3, so this starting value separates an untouched part from one
        // that was reset.
        effect.SetTranspose(3);
        part->SetNoteTransposeEffect(effect);
        const short program = part->GetProgramNo();
        std::vector<CScStaff*> staves{score->GetStaffAt(0)};
        CDlgOcrChangeInstrument dialog(nullptr, &staves);
        // The direct call bypasses the lists and the button, so the name reaches the matching
        // exactly as written in the table, with its leading space or lower case.
        dialog.SetInstrumentInfoByName(part, QString::fromUtf8(c.name));
        EXPECT_EQ(QString(part->GetPartName()), QLatin1String(c.partAfter)) << c.name;
        EXPECT_EQ(QString(part->GetInstrumentName()), QLatin1String(c.partAfter)) << c.name;
        EXPECT_EQ(part->GetNoteTransposeEffect().GetTranspose(), c.transpose) << c.name;
        // A name without a match must keep the program exactly; for a match, any non-negative
        // program will do.
        if (QLatin1String(c.partAfter) == QLatin1String("Violin"))
            EXPECT_EQ(part->GetProgramNo(), program) << c.name;
        else
            EXPECT_GE(part->GetProgramNo(), 0) << c.name;
    }
}

TEST_F(CDlgOcrChangeInstrumentTest, TheDrumStateDecidesStaffTypeAndClefsAndEveryStaffGetsAName)
{
    const struct
    {
        const char* name;
        int staffType;
        int clef;    // of every bar of both staves
        int program; // -1 the kit; 0 any sound
        int drums;   // entries of each staff's percussion map
    } cases[] = {{"Drum Set", 1, 13, -1, 11}, {"Snare Drum", 2, 13, -1, 1}, {"Flute", 0, 3, 0, 0}};
    for (const auto& c : cases) {
        auto score = kit::MakeNewScore({QStringLiteral("Violin")}, 3);
        CScPart* part = score->GetPartList()->GetPartAt(0);
        // The second staff is not in the dialog's vector, yet it must change too: the call works
        // on the whole part.
        part->AddStaff();
        ASSERT_EQ(part->GetStaffCount(), 2);
        // Both staves start with clef 3, so 13 in the drum rows proves a change, while the "Flute"
        // row must end with 3 again.
        for (int s = 0; s < 2; ++s)
            part->GetStaffAt(s)->SetAllClefs(3);
        // Counts are taken per staff before the call, so the check holds whatever names the two
        // staves already have.
        const int namesBefore[2] = {part->GetStaffAt(0)->GetStaffNameCount(),
                                    part->GetStaffAt(1)->GetStaffNameCount()};
        std::vector<CScStaff*> staves{part->GetStaffAt(0)};
        CDlgOcrChangeInstrument dialog(nullptr, &staves);
        dialog.SetInstrumentInfoByName(part, QString::fromLatin1(c.name));
        if (c.program < 0)
            EXPECT_EQ(part->GetProgramNo(), -1) << c.name;
        else
            EXPECT_GE(part->GetProgramNo(), 0) << c.name;
        for (int s = 0; s < 2; ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            EXPECT_EQ(staff->GetStaffType(), c.staffType) << c.name << " staff " << s;
            EXPECT_EQ(CommonClef(staff), c.clef) << c.name << " staff " << s;
            EXPECT_EQ(staff->GetPercInfoList()->GetPercInfoCount(), c.drums) << c.name << " staff " << s;
            // This must stop the test on failure, because the next line takes the last name as the
            // one just added.
            ASSERT_EQ(staff->GetStaffNameCount(), namesBefore[s] + 1) << c.name << " staff " << s;
            CScStaffNameMsg* added = staff->GetStaffNameAt(staff->GetStaffNameCount() - 1);
            EXPECT_EQ(QString(added->GetStringLine1()), QLatin1String(c.name));
            EXPECT_TRUE(added->GetStringLine2().isEmpty());
        }
    }
}

TEST_F(CDlgOcrChangeInstrumentTest, ChangeInstrumentRenamesTheChosenPartAndCancelKeepsIt)
{
    auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 2);
    CScPart* flute = score->GetPartList()->GetPartAt(0);
    CScPart* oboe = score->GetPartList()->GetPartAt(1);
    flute->SetScannedName(QStringLiteral("Fl"));
    oboe->SetScannedName(QStringLiteral("Vlno"));
    // Kept to show that the change reaches the sound as well as the names.
    const short oboeProgram = oboe->GetProgramNo();
    std::vector<CScStaff*> staves{score->GetStaffAt(0), score->GetStaffAt(1)};
    CDlgOcrChangeInstrument dialog(nullptr, &staves);
    dialog.show();
    QListWidget* scanned = List(dialog, "listWidget_scannedInstrumentName");
    QListWidget* current = List(dialog, "listWidget_currentInstrumentList");
    QListWidget* groups = List(dialog, "listWidget_group");
    QListWidget* instruments = List(dialog, "listWidget_instrument");

    // Clicking a scanned name must move the current row of the other list too; the click on the
    // current list further down checks the opposite direction.
    ClickItem(scanned, scanned->item(1));
    EXPECT_EQ(current->currentRow(), 1);
    // The group click refills the instrument list, so "Violin" can be looked up only afterwards;
    // until then the list holds woodwinds.
    ClickItem(groups, groups->findItems(QStringLiteral("Strings"), Qt::MatchExactly).value(0));
    ClickItem(instruments, instruments->findItems(QStringLiteral("Violin"), Qt::MatchExactly).value(0));
    EXPECT_EQ(instruments->currentItem()->text(), QStringLiteral("Violin"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("changeInstrument_2")), Qt::LeftButton);

    EXPECT_EQ(QString(oboe->GetPartName()), QStringLiteral("Violin"));
    EXPECT_EQ(QString(oboe->GetInstrumentName()), QStringLiteral("Violin"));
    EXPECT_NE(oboe->GetProgramNo(), oboeProgram);
    EXPECT_EQ(QString(flute->GetPartName()), QStringLiteral("Flute"));
    EXPECT_EQ(Texts(current), (QStringList{"Flute", "Violin"}));
    // The scanned names stay as they were read, even for the changed part, and both lists keep row
    // 1 after the change.
    EXPECT_EQ(Texts(scanned), (QStringList{"Fl", "Vlno"}));
    EXPECT_EQ(current->currentRow(), 1);
    EXPECT_EQ(scanned->currentRow(), 1);

    // The list's value is cut at its end before it is matched.
    ClickItem(current, current->item(0));
    EXPECT_EQ(scanned->currentRow(), 0);
    // The visible text stays "Viola" while the stored value gets two trailing spaces. Names match
    // only as a whole, so without the cut the part would remain "Flute".
    instruments->findItems(QStringLiteral("Viola"), Qt::MatchExactly)
        .value(0)
        ->setData(Qt::UserRole, QStringLiteral("Viola  "));
    instruments->setCurrentItem(instruments->findItems(QStringLiteral("Viola"), Qt::MatchExactly).value(0));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("changeInstrument_2")), Qt::LeftButton);
    EXPECT_EQ(QString(flute->GetPartName()), QStringLiteral("Viola"));

    // Changes are applied when the change button is pressed, so Cancel closes the dialog without
    // undoing them.
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(QString(flute->GetPartName()), QStringLiteral("Viola"));
    EXPECT_EQ(QString(oboe->GetPartName()), QStringLiteral("Violin"));
}

// OK and Cancel both lay the staff names out again by the score's staff-name setting, so a setting changed
// while the dialog was open shows when it closes.
TEST_F(CDlgOcrChangeInstrumentTest, BothButtonsLayTheStaffNamesOutAgain)
{
    for (const QDialogButtonBox::StandardButton button : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        // Each button gets its own score and dialog, so the layout made by OK cannot make the
        // Cancel round pass.
        auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
        score->GetStaffAt(0)->AddStaffName(CMString(QStringLiteral("Flute")), CMString(), CMString(),
                                           CMString(), 0, 0, CMString(QStringLiteral("Fl.")), 0);
        score->GetHeadView()->SetShowStaffName(0);
        // Laying out with the setting at 0 gives the known start: the first system staff has no
        // name alias.
        score->UpdateSystemStaffNames(-1, 0, false, false);
        CScSystemStaff* systemStaff = score->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(0);
        ASSERT_EQ(systemStaff->GetStaffNameAlias(), nullptr);
        std::vector<CScStaff*> staves{score->GetStaffAt(0)};
        CDlgOcrChangeInstrument dialog(nullptr, &staves);
        score->GetHeadView()->SetShowStaffName(1);
        // Changing the setting must not lay out anything by itself; otherwise the final check
        // would pass without the button doing any work.
        ASSERT_EQ(systemStaff->GetStaffNameAlias(), nullptr);
        dialog.findChild<QDialogButtonBox*>()->button(button)->click();
        EXPECT_NE(systemStaff->GetStaffNameAlias(), nullptr) << button;
    }
}

} // namespace
