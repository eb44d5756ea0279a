// The fretboard chooser over the stored diagrams of a chord: added diagrams come back in their order, the
// first row's change or deletion replaces the library's default, every row acts on its own record (also
// among equal diagrams), and OK hands back a copy at the score's size with the score chord's show flags.
#include "dialogs/symbols/fretboard/CDlgSelectFretboard.h"

#include "dialogs/symbols/fretboard/CChordSettings.h"
#include "dialogs/symbols/fretboard/CDlgEditFretboard.h"
#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"
#include "kit/ModalDriver.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Runs the chooser against the global map of chord settings and checks that rows, stored records
// and the replaced-default mark stay in step. Tests fill the records through Stored(), open a
// chooser on a working chord and its original, and press the chooser's buttons. A button that
// opens the fretboard editor is pressed through RunEditorOn, which needs its modal driver in place
// before the click. The last two tests need no dialog: they cover record comparison and copying,
// and the keys under which diagrams are stored.
const QString kKey = QStringLiteral("G7");

// Takes the string count from the number of finger bytes, so the two agree. Arc bytes are left at
// the record's default.
CFretboardSettings Record(const QByteArray& fingers, int frets = 4, int base = 0)
{
    CFretboardSettings record;
    record.m_nStringOfFrets = fingers.size();
    record.m_nNumOfFrets = frets;
    record.m_nFretBaseLineNo = base;
    record.m_FingerPos = CMMemBuffer(fingers);
    return record;
}

class CDlgSelectFretboardTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Guitar")}, 1);
        original = std::make_unique<CScChordSymbolMsg>(score->GetStaffAt(0)->GetBarAt(0));
        original->SetChordText(CMString("G7"));
        original->SetFlag8(true);
        working = std::make_unique<CScChordSymbolMsg>(score->GetStaffAt(0)->GetBarAt(0));
        // The working chord starts equal to the original, so a test that needs to tell them apart
        // changes one of them afterwards.
        working->CopyData(original.get());
    }

    // Runs the editor that a button opens: the action presses into its preview; OK unless told otherwise.
    void RunEditorOn(QPushButton* button, const std::function<void(CDlgEditFretboard*)>& edit, bool accept = true)
    {
        // The driver must exist before the click, since click() returns only when the modal dialog
        // it opened has ended. An unexpected modal is closed so that the click can return; the
        // checks after it then fail.
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* editor = qobject_cast<CDlgEditFretboard*>(modal);
            if (!editor) {
                modal->close();
                return;
            }
            edit(editor);
            if (accept)
                editor->accept();
            else
                editor->reject();
        });
        button->click();
    }
    static void PressDot(CDlgEditFretboard* editor, int string, int row)
    {
        // Aims two pixels inside the cell, away from its borders. String 5, row 3 gives (72, 143),
        // and the editor stores row + 3 = 6 for that string.
        QTest::mouseClick(editor->GetPreview(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(15 + 11 * string + 2, 93 + 16 * row + 2));
    }
    static QByteArray Fingers(const CFretboardSettings& record)
    {
        return QByteArray(reinterpret_cast<const char*>(record.m_FingerPos.GetBuffer()), record.m_FingerPos.GetBufferSize());
    }
    // Indexing the map creates an entry for a missing key, so a test that checks whether the
    // chooser makes the entry must do so before calling this.
    QVector<CFretboardSettings>& Stored() { return g_mapChordSettings[kKey].m_vecFretboards; }

    std::unique_ptr<CScScore> score;
    std::unique_ptr<CScChordSymbolMsg> original;
    std::unique_ptr<CScChordSymbolMsg> working;
};

// The first chooser is destroyed before the second opens, so the second can show the two diagrams
// only from the stored records. The dots tell them apart: row 2 on string 0 is stored as 5, row 1
// on string 1 as 4.
TEST_F(CDlgSelectFretboardTest, AnAddedDiagramIsListedLastWhenTheChooserOpensAgain)
{
    {
        CDlgSelectFretboard chooser;
        chooser.SetChordSymbol(working.get(), original.get(), kKey);
        ASSERT_TRUE(g_mapChordSettings.contains(kKey)) << "an entry for a new key";
        EXPECT_FALSE(g_mapChordSettings[kKey].m_bDefaultReplaced);
        EXPECT_EQ(chooser.GetListWidget()->count(), 0);
        RunEditorOn(chooser.GetAddButton(), [](CDlgEditFretboard* editor) { PressDot(editor, 0, 2); });
        RunEditorOn(chooser.GetAddButton(), [](CDlgEditFretboard* editor) { PressDot(editor, 1, 1); });
        RunEditorOn(chooser.GetAddButton(), [](CDlgEditFretboard* editor) { PressDot(editor, 2, 0); }, false);
        EXPECT_EQ(chooser.GetListWidget()->count(), 2) << "a cancelled editor adds nothing";
        EXPECT_TRUE(chooser.GetListWidget()->item(1)->isSelected());
    }
    ASSERT_EQ(Stored().size(), 2);
    CDlgSelectFretboard again;
    again.SetChordSymbol(working.get(), original.get(), kKey);
    ASSERT_EQ(again.GetListWidget()->count(), 2);
    EXPECT_EQ(again.GetRowChordSymbol(1)->GetFingerPos()[1], 4) << "the second addition comes last";
    EXPECT_EQ(again.GetRowChordSymbol(0)->GetFingerPos()[0], 5);
    EXPECT_EQ(again.GetRowChordSymbol(1)->GetFretSizePercent(), 150);
    // Nothing is selected in a freshly opened chooser, so there is no row to change.
    EXPECT_FALSE(again.GetChangeButton()->isEnabled());
}

// Records 0 and 2 are equal, so looking a record up by value would hit the wrong one. The row has
// to lead to its record by position.
TEST_F(CDlgSelectFretboardTest, ChangeAndDeleteActOnTheChosenRowsOwnRecordAmongEqualDiagrams)
{
    const QByteArray a("\x03\x03\x03\x03\x03\x03", 6);
    const QByteArray b("\x04\x04\x04\x04\x04\x04", 6);
    Stored() = {Record(a), Record(b), Record(a)};
    {
        CDlgSelectFretboard chooser;
        chooser.SetChordSymbol(working.get(), original.get(), kKey);
        chooser.GetListWidget()->setCurrentRow(2);
        RunEditorOn(chooser.GetChangeButton(), [](CDlgEditFretboard* editor) { PressDot(editor, 5, 3); });
        ASSERT_EQ(Stored().size(), 3);
        EXPECT_EQ(Fingers(Stored()[0]), a) << "the equal first record stays";
        EXPECT_EQ(Fingers(Stored()[2]), QByteArray("\x03\x03\x03\x03\x03\x06", 6));
        EXPECT_EQ(chooser.GetRowChordSymbol(2)->GetFingerPos()[5], 6) << "the row shows its change";
        // Row 2 is not the first row, so changing it leaves the default alone.
        EXPECT_FALSE(g_mapChordSettings[kKey].m_bDefaultReplaced);
    }
    // Starts again from the same three records, because the change above made the third differ
    // from the first.
    Stored() = {Record(a), Record(b), Record(a)};
    CDlgSelectFretboard chooser;
    chooser.SetChordSymbol(working.get(), original.get(), kKey);
    chooser.GetListWidget()->setCurrentRow(2);
    {
        uitest::BoxAnswerer yes(QMessageBox::Yes);
        chooser.GetDeleteButton()->click();
        EXPECT_EQ(yes.Seen().text, QStringLiteral("Are you sure you want to delete the selected fretboard?"));
    }
    ASSERT_EQ(Stored().size(), 2);
    // Removing the first equal record instead would have left b, a; the expected order is a, b.
    EXPECT_EQ(Fingers(Stored()[0]), a) << "the third row's record went, not the first equal one";
    EXPECT_EQ(Fingers(Stored()[1]), b);
    EXPECT_EQ(chooser.GetListWidget()->count(), 2);
    // No neighbouring row takes over the selection, so a second press cannot delete another
    // diagram by accident.
    EXPECT_TRUE(chooser.GetListWidget()->selectedItems().isEmpty());
    EXPECT_FALSE(chooser.GetDeleteButton()->isEnabled());
}

// Uses row 0 because its deletion would also mark the default as replaced. The row stays selected
// after No, so the button can ask again for Cancel.
TEST_F(CDlgSelectFretboardTest, AnsweringNoToTheDeleteQuestionKeepsEverything)
{
    Stored() = {Record(QByteArray(6, '\x03'))};
    CDlgSelectFretboard chooser;
    chooser.SetChordSymbol(working.get(), original.get(), kKey);
    chooser.GetListWidget()->setCurrentRow(0);
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        uitest::BoxAnswerer box(answer);
        chooser.GetDeleteButton()->click();
    }
    EXPECT_EQ(Stored().size(), 1);
    EXPECT_EQ(chooser.GetListWidget()->count(), 1);
    EXPECT_TRUE(chooser.GetListWidget()->item(0)->isSelected());
    EXPECT_FALSE(g_mapChordSettings[kKey].m_bDefaultReplaced);
}

// The library row has no stored record at first, so the list has two rows for one record and row 1
// stands for record 0. Changing the library row inserts a new record at the front. From then on
// row 1 must stand for record 1, which the second change proves.
TEST_F(CDlgSelectFretboardTest, ChangingTheLibraryRowReplacesTheDefaultAtTheTop)
{
    const QByteArray b("\x04\x04\x04\x04\x04\x04", 6);
    Stored() = {Record(b)};
    // Declared before the chooser, so it outlives the chooser that is given its address.
    CScChordSymbolMsg library(working->GetSuperObject());
    CDlgSelectFretboard chooser;
    // Added before SetChordSymbol, which puts the library row above the stored ones.
    chooser.AddLibraryFretboard(&library);
    chooser.SetChordSymbol(working.get(), original.get(), kKey);
    ASSERT_EQ(chooser.GetListWidget()->count(), 2);
    chooser.GetListWidget()->setCurrentRow(0);
    RunEditorOn(chooser.GetChangeButton(), [](CDlgEditFretboard* editor) { PressDot(editor, 0, 0); });
    EXPECT_TRUE(g_mapChordSettings[kKey].m_bDefaultReplaced);
    ASSERT_EQ(Stored().size(), 2);
    // The library chord has 1 on its six strings, and the dot on string 0, row 0 turns the first
    // byte into 3.
    EXPECT_EQ(Fingers(Stored()[0]), QByteArray("\x03\x01\x01\x01\x01\x01", 6));
    EXPECT_EQ(Fingers(Stored()[1]), b) << "the library row had no record to take";
    ASSERT_EQ(chooser.GetListWidget()->count(), 2);
    // The row now shows a symbol of its own, no longer the one the caller passed in.
    EXPECT_NE(chooser.GetRowChordSymbol(0), &library);
    EXPECT_TRUE(chooser.GetListWidget()->item(0)->isSelected());
    // The next row still stands for its own record.
    chooser.GetListWidget()->setCurrentRow(1);
    RunEditorOn(chooser.GetChangeButton(), [](CDlgEditFretboard* editor) { PressDot(editor, 1, 0); });
    EXPECT_EQ(Fingers(Stored()[1]), QByteArray("\x04\x03\x04\x04\x04\x04", 6));
    EXPECT_EQ(Fingers(Stored()[0]), QByteArray("\x03\x01\x01\x01\x01\x01", 6));
}

// The working chord gets flags opposite to the original's, so the result shows which of the two
// they are taken from: flag 8 is set and flag 9 clear, as in the original.
TEST_F(CDlgSelectFretboardTest, OkHandsBackTheChosenDiagramWithTheScoreChordsFlags)
{
    Stored() = {Record(QByteArray("\x05\x04\x02\x02\x02\x03", 6))};
    working->SetFlag8(false);
    working->SetFlag9(true);
    {
        CDlgSelectFretboard chooser;
        chooser.SetChordSymbol(working.get(), original.get(), kKey);
        chooser.GetOkButton()->click();
        // A caller must expect null even after OK.
        EXPECT_EQ(chooser.GetSelectedChordSymbol(), nullptr) << "no row chosen";
    }
    CDlgSelectFretboard chooser;
    chooser.SetChordSymbol(working.get(), original.get(), kKey);
    chooser.GetListWidget()->setCurrentRow(0);
    chooser.GetOkButton()->click();
    CScChordSymbolMsg* chosen = chooser.GetSelectedChordSymbol();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    // The rows are shown at 150 percent, so handing back the row's symbol unchanged would fail
    // here.
    EXPECT_EQ(chosen->GetFretSizePercent(), 100);
    EXPECT_TRUE(chosen->GetFlag8());
    EXPECT_FALSE(chosen->GetFlag9());
    EXPECT_EQ(chosen->GetFingerPos()[0], 5);
    // The record held no arc bytes; the chosen chord has two for each of its 4 frets.
    EXPECT_EQ(chosen->GetArcPosCount(), 8);
}

// The store is set up before the chooser runs, so that anything written during the session would
// land in the folders searched below.
TEST_F(CDlgSelectFretboardTest, StoredDiagramsAreKeptInMemoryOnlySoANewRunStartsEmpty)
{
    kit::PrivateSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    {
        CDlgSelectFretboard chooser;
        chooser.SetChordSymbol(working.get(), original.get(), kKey);
        RunEditorOn(chooser.GetAddButton(), [](CDlgEditFretboard* editor) { PressDot(editor, 0, 2); });
        chooser.GetListWidget()->setCurrentRow(0);
        RunEditorOn(chooser.GetChangeButton(), [](CDlgEditFretboard* editor) { PressDot(editor, 1, 1); });
        chooser.GetOkButton()->click();
    }
    // Shows that the session really stored a diagram; otherwise empty folders would prove nothing.
    // Changing a row with its own record adds no second one.
    ASSERT_EQ(Stored().size(), 1);
    // Neither the settings store nor the user's data folder (where the environment files live) got anything.
    QStringList written;
    for (const QString& folder : {store.Path(), store.DataHome()}) {
        for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
            written << files.next();
    }
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
}

// Both records count 3 strings, so the fourth byte of the longer buffer is ignored. Writing 9 into
// the copy must leave the source at 3.
TEST(ChordSettingsTest, RecordsCompareTheirStringsBytesOnlyAndCopyDeeply)
{
    CFretboardSettings a = Record(QByteArray("\x03\x04\x05", 3));
    CFretboardSettings longer = a;
    longer.m_FingerPos = CMMemBuffer(QByteArray("\x03\x04\x05\x07", 4));
    EXPECT_TRUE(a == longer) << "bytes beyond the string count";
    CFretboardSettings copy = a;
    copy.m_FingerPos.GetBuffer()[0] = 9;
    EXPECT_EQ(a.m_FingerPos.GetBuffer()[0], 3);
    EXPECT_FALSE(a == copy);
    CFretboardSettings moved = std::move(copy);
    EXPECT_EQ(moved.m_FingerPos.GetBuffer()[0], 9);
    // The plus turns each lambda into a plain function pointer, giving the list one element type.
    // With the string count cut to 2 the compared bytes are still equal, so the count itself must
    // be compared.
    for (auto change : {+[](CFretboardSettings& r) { r.m_nFretBaseLineNo = 1; },
                        +[](CFretboardSettings& r) { r.m_nNumOfFrets = 5; },
                        +[](CFretboardSettings& r) { r.m_nStringOfFrets = 2; }}) {
        CFretboardSettings other = a;
        change(other);
        EXPECT_FALSE(a == other);
    }
}

// C# and Db sound the same but keep separate keys, so diagrams stored under one spelling are not
// found under the other.
TEST(ChordSettingsTest, ChordKeysTellEveryRootBassAndSuffixApart)
{
    CScChordSymbolMsg chord;
    // One chord is reused for all names. The key is returned by value, so two calls inside one
    // comparison do not disturb each other.
    auto key = [&](const char* name) {
        chord.SetChordText(CMString(name));
        return GetChordSettingsKey(chord);
    };
    EXPECT_EQ(key("D7"), QStringLiteral("D7"));
    EXPECT_NE(key("C#7"), key("D7"));
    EXPECT_NE(key("C#7"), key("Db7"));
    EXPECT_NE(key("C/E"), key("C/F"));
    EXPECT_NE(key("C/E"), key("C"));
    chord.SetChordText(CMString("C"));
    chord.SetSuffixString(CMString("7~(b9)"));
    EXPECT_EQ(GetChordSettingsKey(chord), QStringLiteral("C7~(b9)")) << "the raise mark is kept";
}

} // namespace
