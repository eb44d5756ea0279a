// The chord symbol editor: what it shows of a chord, how root, bass and suffix change the working copy, which
// diagram a chord takes by default, and the edit of a chord in the score through the registered dialogs.
#include "dialogs/symbols/CDlgEditChordSymbol.h"

#include "dialogs/symbols/SymbolDialogs.h"
#include "dialogs/symbols/fretboard/CChordSettings.h"
#include "dialogs/symbols/fretboard/CDlgSelectFretboard.h"
#include "kit/ModalDriver.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolDefInfo.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/services/ScSymbolDialogs.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/fretboard/CFretBoardData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <set>

namespace {

// The length is passed explicitly because finger positions are binary data: a zero byte is a value
// here, and reading up to a terminator would make six zero bytes look like an empty diagram.
QByteArray Bytes(const CScChordSymbolMsg& symbol)
{
    return QByteArray(reinterpret_cast<const char*>(symbol.GetFingerPos()), symbol.GetFingerPosCount());
}

// Each test gets a fresh score with one guitar staff of two bars and a C7 symbol in the first bar.
// `bar` and `chord` are plain pointers that this class never deletes; use them only while `score`
// is alive.
class CDlgEditChordSymbolTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Guitar")}, 2);
        bar = score->GetStaffAt(0)->GetBarAt(0);
        chord = new CScChordSymbolMsg(bar);
        bar->AddSubObject(chord);
        // The text is split into a root and a suffix: "C7" reads back as root 'C' with suffix "7",
        // which the tests below compare separately.
        chord->SetChordText(CMString("C7"));
        // Flag 8 is the state behind the check box that shows the chord name. Flag 9 does the same
        // for the diagram and is set just by the tests that need a diagram.
        chord->SetFlag8(true);
    }
    void TearDown() override
    {
        // The registered object is a local of the test body and has already ended here, so the
        // registration must be dropped before anything asks for a dialog again.
        ScSymbolDialogs::Reset();
        // The library lies at a fixed path and would otherwise be read by the next test. Removing
        // a file that was never written merely returns false.
        QFile::remove(CFretBoardData::GetFilePath());
    }

    // A library holding one C7 shape (x32310) and one A minor shape.
    static void WriteLibrary()
    {
        // Opening a QFile for writing does not create missing folders, so the path has to exist
        // first.
        QDir().mkpath(QFileInfo(CFretBoardData::GetFilePath()).absolutePath());
        QFile file(CFretBoardData::GetFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The section is the suffix and the key is the root. The first field has one digit per
        // string, 1 for an unplayed string and otherwise the fret plus 2: x32310 becomes 1, 5, 4,
        // 5, 3, 2. The same digits come back as the bytes of the finger positions.
        file.write("[7]\r\nC=154532,00000000,0\r\n[m]\r\nA=124432,00000000,0\r\n");
    }

    std::unique_ptr<CScScore> score;
    CScBar* bar = nullptr;
    CScChordSymbolMsg* chord = nullptr;
};

// Takes the whole path from the chord: EditWithDialog reaches the registered dialogs, the editor
// opens modally, and the driver's callback operates it. Values seen in the dialog are stored in
// locals and compared after it has closed.
TEST_F(CDlgEditChordSymbolTest, AChordOpensWithItsRootAndSuffixCellAndAcceptingWritesOneUndoStep)
{
    SymbolDialogs dialogs([] { return nullptr; });
    ScSymbolDialogs::Register(&dialogs);
    // Selected first, as the double click leaves it: the selection has an undo step of its own.
    score->GetSelect()->SelectObject(chord, 0, true);
    score->GetActionManager()->Reset();
    QString rootShown;
    QString cellShown;
    // The driver has to exist before EditWithDialog is called, since that call does not return
    // until the modal dialog is closed.
    uitest::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<CDlgEditChordSymbol*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        rootShown = dialog->GetRootCombo()->currentText();
        QTableWidgetItem* cell = dialog->GetSuffixTable()->currentItem();
        // A table can have a current cell that is not selected. Both are required here, so a
        // suffix that was merely made current leaves the text empty and fails the comparison with
        // "7".
        cellShown = cell && cell->isSelected() ? cell->text() : QString();
        dialog->GetRootCombo()->setCurrentText(QStringLiteral("Db"));
        dialog->GetButtonBox()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(chord->EditWithDialog());
    EXPECT_EQ(rootShown, QStringLiteral("C"));
    EXPECT_EQ(cellShown, QStringLiteral("7"));
    EXPECT_EQ(chord->GetRootKeyChar(), 'D');
    // Accidentals are numbers: 0 for none, 1 for a sharp and 2 for a flat, so Db is the letter 'D'
    // with 2.
    EXPECT_EQ(chord->GetRootAcci(), 2);
    EXPECT_EQ(QString(chord->GetSuffixString()), QStringLiteral("7"));
    EXPECT_EQ(chord->GetFretSizePercent(), 100) << "the preview's size stays in the dialog";
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), 1);
    score->GetActionManager()->Undo();
    EXPECT_EQ(chord->GetRootKeyChar(), 'C');
    EXPECT_EQ(chord->GetRootAcci(), 0);
}

// The new root goes into the dialog's working copy, so rejecting has nothing to take back: the
// chord keeps its C, the call returns false and no undo step is recorded.
TEST_F(CDlgEditChordSymbolTest, CancelLeavesTheChordAsItWas)
{
    SymbolDialogs dialogs([] { return nullptr; });
    ScSymbolDialogs::Register(&dialogs);
    // Selected first, as the double click leaves it: the selection has an undo step of its own.
    score->GetSelect()->SelectObject(chord, 0, true);
    score->GetActionManager()->Reset();
    uitest::ModalDriver driver([](QWidget* modal) {
        if (auto* dialog = qobject_cast<CDlgEditChordSymbol*>(modal))
            dialog->GetRootCombo()->setCurrentText(QStringLiteral("G"));
        qobject_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(chord->EditWithDialog());
    EXPECT_EQ(chord->GetRootKeyChar(), 'C');
    EXPECT_EQ(score->GetActionManager()->GetActionCount(), 0);
}

// Row and column -1 mark a suffix that has no cell. Case plays no part in the search: "M7" selects
// row 8, column 3, the cell that writes "m7" when clicked. An empty suffix selects the major cell
// at 0, 0.
TEST_F(CDlgEditChordSymbolTest, TheSuffixCellOfAChordIsFoundWithoutRaiseMarksAndCase)
{
    struct Case
    {
        const char* suffix;
        int row;
        int column;
    };
    for (const Case& c : {Case{"", 0, 0}, Case{"m.add9", 1, 3}, Case{"7~(b9)", 8, 1}, Case{"M7", 8, 3},
                          Case{"13sus", -1, -1}}) {
        chord->SetSuffixString(CMString(c.suffix));
        // A new dialog for each case keeps the selection of the previous suffix from passing for a
        // match, which matters most for "13sus", where nothing may be selected.
        CDlgEditChordSymbol dialog;
        dialog.SetChordSymbol(chord);
        const QList<QTableWidgetItem*> selected = dialog.GetSuffixTable()->selectedItems();
        if (c.row < 0) {
            EXPECT_TRUE(selected.isEmpty()) << c.suffix;
            continue;
        }
        ASSERT_EQ(selected.size(), 1) << c.suffix;
        EXPECT_EQ(selected.first()->row(), c.row) << c.suffix;
        EXPECT_EQ(selected.first()->column(), c.column) << c.suffix;
        EXPECT_EQ(QString(dialog.GetChordSymbol()->GetSuffixString()), QString(c.suffix)) << "selecting writes nothing";
    }
}

// Separates moving through the grid from choosing in it: just a click on a cell with a suffix
// changes the working copy, and the chord in the score keeps its "7" throughout.
TEST_F(CDlgEditChordSymbolTest, ClickingACellWritesItsSuffixAndTypingIntoTheGridWritesNone)
{
    CDlgEditChordSymbol dialog;
    dialog.SetChordSymbol(chord);
    QTableWidget* grid = dialog.GetSuffixTable();
    // Keyboard search only moves the current cell; a stray suffix (letters of another cell) must not appear.
    QTest::keyClicks(grid, QStringLiteral("m7"));
    EXPECT_EQ(QString(dialog.GetChordSymbol()->GetSuffixString()), QStringLiteral("7"));
    // Emitting the signal runs the click handling for an exact cell without depending on column
    // widths or scroll position.
    emit grid->cellClicked(8, 3);
    EXPECT_EQ(QString(dialog.GetChordSymbol()->GetSuffixString()), QStringLiteral("m7"));
    emit grid->cellClicked(8, 1);
    EXPECT_EQ(QString(dialog.GetChordSymbol()->GetSuffixString()), QStringLiteral("7~(b9)"));
    emit grid->cellClicked(0, 0);
    EXPECT_EQ(QString(dialog.GetChordSymbol()->GetSuffixString()), QStringLiteral("(major)"));
    emit grid->cellClicked(0, 9);
    EXPECT_EQ(QString(dialog.GetChordSymbol()->GetSuffixString()), QStringLiteral("(major)")) << "an empty cell";
    EXPECT_EQ(QString(chord->GetSuffixString()), QStringLiteral("7")) << "the score's chord is untouched";
}

// Walks every cell, collecting the chord kind ids stored under Qt::UserRole, and clicks each
// filled one to compare the suffix it writes with the definition of the same id.
TEST_F(CDlgEditChordSymbolTest, TheGridOffersEachChordKindOnceAndNoInternalSuffix)
{
    CDlgEditChordSymbol dialog;
    dialog.SetChordSymbol(chord);
    QTableWidget* grid = dialog.GetSuffixTable();
    std::set<int> ids;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            QTableWidgetItem* cell = grid->item(row, column);
            ASSERT_NE(cell, nullptr);
            const QVariant id = cell->data(Qt::UserRole);
            if (cell->text().isEmpty()) {
                EXPECT_FALSE(id.isValid()) << "an empty cell writes nothing: " << row << "," << column;
                continue;
            }
            // An internal suffix such as "Dr" is no chord kind a user picks.
            EXPECT_NE(cell->text(), QStringLiteral("Dr")) << row << "," << column;
            ASSERT_TRUE(id.isValid()) << cell->text().toStdString();
            // insert() reports false in `second` when the id is already in the set, which exposes
            // a kind offered in two cells.
            EXPECT_TRUE(ids.insert(id.toInt()).second) << "twice: " << cell->text().toStdString();
            emit grid->cellClicked(row, column);
            const QString written = QString(dialog.GetChordSymbol()->GetSuffixString());
            EXPECT_EQ(written, QString(CScChordSymbolDefInfo::GetDefChordName(id.toInt())));
            EXPECT_FALSE(written.isEmpty()) << cell->text().toStdString();
        }
    }
    // The ids are distinct, so this count together with a smallest id of 0 and a largest of count
    // - 1 leaves no gaps: each definition has exactly one cell.
    EXPECT_EQ(int(ids.size()), CScChordSymbolDefInfo::GetDefChordCount());
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), CScChordSymbolDefInfo::GetDefChordCount() - 1);
}

// A bass note is one capital letter from the accepted notes with at most one accidental. A letter
// of 0 means no bass, which is what remains when every typed character was removed.
TEST_F(CDlgEditChordSymbolTest, TypedBassNotesAreReadAsTypedAndStrayCharactersRemoved)
{
    struct Case
    {
        const char* typed;
        const char* field;
        char letter;
        char acci;
    };
    // "b" and "#" have no letter to belong to and lower-case "e" is not taken as a note, so all
    // three leave the field empty. In "EX" the X is dropped, and in "Ab#" the flat is kept and the
    // second accidental dropped.
    for (const Case& c : {Case{"b", "", 0, 0}, Case{"#", "", 0, 0}, Case{"A", "A", 'A', 0}, Case{"Eb", "Eb", 'E', 2},
                          Case{"F#", "F#", 'F', 1}, Case{"e", "", 0, 0}, Case{"EX", "E", 'E', 0},
                          Case{"Ab#", "Ab", 'A', 2}}) {
        CDlgEditChordSymbol dialog;
        dialog.SetChordSymbol(chord);
        QLineEdit* field = dialog.GetBassCombo()->lineEdit();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->text().isEmpty()) << "a chord without bass opens with an empty field";
        // Keys arrive one at a time, so the field is corrected after each character: "Ab#" passes
        // through "A" and "Ab" before the "#" is removed.
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.field)) << c.typed;
        EXPECT_EQ(dialog.GetChordSymbol()->GetBaseKeyChar(), c.letter) << c.typed;
        EXPECT_EQ(dialog.GetChordSymbol()->GetBaseAcci(), c.acci) << c.typed;
    }
}

TEST_F(CDlgEditChordSymbolTest, HidingTheNameOrTheDiagramLocksTheOtherOption)
{
    chord->SetFlag9(true);
    CDlgEditChordSymbol dialog;
    dialog.SetChordSymbol(chord);
    EXPECT_TRUE(dialog.GetShowChordCheck()->isChecked());
    EXPECT_TRUE(dialog.GetEditButton()->isEnabled());
    dialog.GetShowChordCheck()->setChecked(false);
    EXPECT_FALSE(dialog.GetShowFretboardCheck()->isEnabled());
    EXPECT_FALSE(dialog.GetChordSymbol()->GetFlag8());
    // The name is switched on again first, because its absence is what keeps the diagram's check
    // box locked. Then the same rule can be tried the other way round.
    dialog.GetShowChordCheck()->setChecked(true);
    dialog.GetShowFretboardCheck()->setChecked(false);
    EXPECT_FALSE(dialog.GetShowChordCheck()->isEnabled());
    EXPECT_FALSE(dialog.GetEditButton()->isEnabled());
    EXPECT_FALSE(dialog.GetChordSymbol()->GetFlag9());
    dialog.GetApplyToAllCheck()->setChecked(true);
    EXPECT_TRUE(dialog.IsApplyToAllChords());
}

// Follows one chord name, Am, through the sources of its default diagram: the library, then a
// stored diagram once the replaced flag is set, then a fixed default when the flag is set but
// nothing is stored.
TEST_F(CDlgEditChordSymbolTest, TheDefaultDiagramComesFromTheLibraryUntilStoredDiagramsReplaceIt)
{
    WriteLibrary();
    CDlgEditChordSymbol dialog;
    dialog.SetChordSymbol(chord);
    auto* working = dialog.GetChordSymbol();
    dialog.GetRootCombo()->setCurrentText(QStringLiteral("A"));
    emit dialog.GetSuffixTable()->cellClicked(0, 3); // "m"
    EXPECT_EQ(Bytes(*working), QByteArray("\x01\x02\x04\x04\x03\x02", 6)) << "the library's A minor";
    // "H" is looked up as B, which the library lacks: the symbol's own default.
    dialog.GetRootCombo()->setCurrentText(QStringLiteral("H"));
    EXPECT_EQ(working->GetRootKeyChar(), 'H');
    EXPECT_EQ(Bytes(*working), QByteArray(6, '\x01'));

    // A stored diagram is the default once the library's is replaced, and always for a chord with a bass.
    CFretboardSettings stored;
    stored.m_nStringOfFrets = 6;
    stored.m_nNumOfFrets = 5;
    stored.m_nFretBaseLineNo = 4;
    stored.m_FingerPos = CMMemBuffer("\x03\x05\x05\x04\x03\x03", 6);
    // The key is the chord's root and suffix joined, and operator[] creates the entry when it does
    // not exist yet. The replaced flag is left alone, so the library still wins in the next
    // comparison.
    g_mapChordSettings[QStringLiteral("Am")].m_vecFretboards.append(stored);
    dialog.GetRootCombo()->setCurrentText(QStringLiteral("A"));
    EXPECT_EQ(Bytes(*working), QByteArray("\x01\x02\x04\x04\x03\x02", 6)) << "not replaced yet";
    g_mapChordSettings[QStringLiteral("Am")].m_bDefaultReplaced = true;
    // The default is looked up when the root changes. Setting "A" while it already shows "A" would
    // be no change, so the test goes through "B" and back.
    dialog.GetRootCombo()->setCurrentText(QStringLiteral("B"));
    dialog.GetRootCombo()->setCurrentText(QStringLiteral("A"));
    EXPECT_EQ(Bytes(*working), QByteArray("\x03\x05\x05\x04\x03\x03", 6));
    EXPECT_EQ(working->GetNumOfFrets(), 5);
    EXPECT_EQ(working->GetFretBaseLineNo(), 4);
    // Nothing gives the stored diagram arcs, yet the chord receives ten arc positions, all zero.
    EXPECT_EQ(working->GetArcPosCount(), 10);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(working->GetArcPos()), 10), QByteArray(10, '\0'));
    // Replaced with nothing stored: the fixed default of six zero bytes.
    g_mapChordSettings[QStringLiteral("Am")].m_vecFretboards.clear();
    dialog.GetRootCombo()->setCurrentText(QStringLiteral("B"));
    dialog.GetRootCombo()->setCurrentText(QStringLiteral("A"));
    EXPECT_EQ(Bytes(*working), QByteArray(6, '\0'));
    // The fret count comes from the fixed default as well: it returns to 4 and does not keep the 5
    // of the diagram shown before.
    EXPECT_EQ(working->GetNumOfFrets(), 4);
}

TEST_F(CDlgEditChordSymbolTest, TheChooserOffersTheLibraryRowAndItsChoiceBecomesTheDiagram)
{
    WriteLibrary();
    // The edit button is enabled only while the diagram is shown, and click() on a disabled button
    // does nothing, so without this flag the chooser would not open.
    chord->SetFlag9(true);
    CDlgEditChordSymbol dialog;
    dialog.SetChordSymbol(chord);
    // Starts at -1 so that a chooser that never opened can be told from one with an empty list.
    int rows = -1;
    uitest::ModalDriver driver([&](QWidget* modal) {
        auto* chooser = qobject_cast<CDlgSelectFretboard*>(modal);
        if (!chooser) {
            modal->close();
            return;
        }
        rows = chooser->GetListWidget()->count();
        chooser->GetListWidget()->setCurrentRow(0);
        chooser->GetOkButton()->click();
    });
    dialog.GetEditButton()->click();
    EXPECT_EQ(rows, 1) << "the library's C7";
    EXPECT_EQ(Bytes(*dialog.GetChordSymbol()), QByteArray("\x01\x05\x04\x05\x03\x02", 6));
    EXPECT_EQ(dialog.GetChordSymbol()->GetFretSizePercent(), 140) << "the chosen diagram keeps the preview's size";
    EXPECT_TRUE(g_mapChordSettings.contains(QStringLiteral("C7"))) << "the chooser made the chord's entry";
}

} // namespace
