// The fretboard editor and its editable preview: clicks set fingers and toggle the string marks, the spin
// boxes resize the diagram's bytes, the arrows move the base fret, and the opener's chord stays untouched.
#include "dialogs/symbols/fretboard/CDlgEditFretboard.h"

#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"
#include "kit/score/ScoreBuilder.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Drives a real fretboard editor with simulated clicks, spin box values and button presses, then
// reads the result back as raw finger and arc bytes. The fixture builds a one-staff score and a
// chord symbol; a test hands that chord to a dialog, acts on it and compares the dialog's own
// chord with the expected bytes. In a finger byte 1 and 2 are the two string marks, and 3 upwards
// is a dot, with row 0 stored as 3. The fixture's chord is checked afterwards to show that edits
// stay in the dialog's copy.
QByteArray Fingers(const CScChordSymbolMsg& symbol)
{
    // The count is passed because a finger byte can be 0, which would end a terminated string. The
    // array copies the bytes, so it does not depend on the symbol's buffer afterwards.
    return QByteArray(reinterpret_cast<const char*>(symbol.GetFingerPos()), symbol.GetFingerPosCount());
}

QByteArray Arcs(const CScChordSymbolMsg& symbol)
{
    return QByteArray(reinterpret_cast<const char*>(symbol.GetArcPos()), symbol.GetArcPosCount());
}

class CDlgEditFretboardTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        score = kit::MakeNewScore({QStringLiteral("Guitar")}, 1);
        chord = std::make_unique<CScChordSymbolMsg>(score->GetStaffAt(0)->GetBarAt(0));
        chord->SetFlag9(true);
    }
    void Press(CDlgEditFretboard& dialog, int x, int y)
    {
        QTest::mouseClick(dialog.GetPreview(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    // Declared before the chord, so it is destroyed after it: the chord was made on a bar of this
    // score.
    std::unique_ptr<CScScore> score;
    std::unique_ptr<CScChordSymbolMsg> chord;
};

// Probes the grid's edges with six strings and four frets: columns are 11 pixels wide from x 15,
// rows 16 high from y 93. The press at (70, 156) gives string (70 - 15) / 11 = 5 and row (156 -
// 93) / 16 = 3, so byte 5 becomes 3 + 3 = 6. At y 157, x 81 or x 14 the press is just outside and
// changes nothing.
TEST_F(CDlgEditFretboardTest, PressesInTheGridPutAFingerOnTheirFretRow)
{
    struct Case
    {
        int x;
        int y;
        QByteArray fingers;
    };
    const QByteArray open(6, '\x01');
    for (const Case& c : {Case{15, 93, QByteArray("\x03\x01\x01\x01\x01\x01", 6)},
                          Case{70, 156, QByteArray("\x01\x01\x01\x01\x01\x06", 6)},
                          Case{70, 157, open}, Case{81, 100, open}, Case{14, 100, open}}) {
        CDlgEditFretboard dialog;
        dialog.SetChordSymbol(chord.get());
        Press(dialog, c.x, c.y);
        EXPECT_EQ(Fingers(*dialog.GetChordSymbol()), c.fingers) << c.x << "," << c.y;
    }
    EXPECT_EQ(Fingers(*chord), open) << "the opener's chord is never edited";
}

// The marks have other borders than the grid: x 22 already belongs to string 1, whose grid column
// starts at x 26. Heights 71 and 92 are outside the band.
TEST_F(CDlgEditFretboardTest, PressesAboveTheGridToggleTheirStringsMark)
{
    struct Case
    {
        int x;
        int y;
        int string; // -1: nothing changes
    };
    for (const Case& c : {Case{13, 80, 0}, Case{21, 80, 0}, Case{22, 80, 1}, Case{71, 80, 5}, Case{72, 80, -1},
                          Case{12, 80, -1}, Case{30, 71, -1}, Case{30, 92, -1}}) {
        CDlgEditFretboard dialog;
        dialog.SetChordSymbol(chord.get());
        Press(dialog, c.x, c.y);
        QByteArray expected(6, '\x01');
        if (c.string >= 0)
            expected[c.string] = '\x02';
        EXPECT_EQ(Fingers(*dialog.GetChordSymbol()), expected) << c.x << "," << c.y;
    }
    CDlgEditFretboard dialog;
    dialog.SetChordSymbol(chord.get());
    // The dot is stored as 4. The first press on the mark resets it to 1 rather than 2, and later
    // presses alternate between 2 and 1.
    Press(dialog, 15, 110); // a dot on row 1 of string 0
    Press(dialog, 15, 80);
    EXPECT_EQ(dialog.GetChordSymbol()->GetFingerPos()[0], 1) << "a marked string loses its dot";
    Press(dialog, 15, 80);
    EXPECT_EQ(dialog.GetChordSymbol()->GetFingerPos()[0], 2);
    Press(dialog, 15, 80);
    EXPECT_EQ(dialog.GetChordSymbol()->GetFingerPos()[0], 1);
}

// A new string is appended with byte 0, and removed strings are cut from the end, so the remaining
// strings keep their fingers.
TEST_F(CDlgEditFretboardTest, StringAndFretCountsResizeTheDiagramsBytes)
{
    const unsigned char fingers[6] = {3, 4, 5, 6, 1, 2};
    chord->SetFingerPos(fingers, 6);
    CDlgEditFretboard dialog;
    dialog.SetChordSymbol(chord.get());
    dialog.GetStringsSpin()->setValue(7);
    EXPECT_EQ(Fingers(*dialog.GetChordSymbol()), QByteArray("\x03\x04\x05\x06\x01\x02\x00", 7));
    dialog.GetStringsSpin()->setValue(5);
    EXPECT_EQ(Fingers(*dialog.GetChordSymbol()), QByteArray("\x03\x04\x05\x06\x01", 5));
    EXPECT_EQ(dialog.GetChordSymbol()->GetStringOfFrets(), 5);
    // Fewer frets keep a dot on a row the grid no longer has.
    dialog.GetFretsSpin()->setValue(3);
    EXPECT_EQ(dialog.GetChordSymbol()->GetNumOfFrets(), 3);
    // There are two arc bytes per fret, so three frets need 6.
    EXPECT_EQ(Arcs(*dialog.GetChordSymbol()), QByteArray(6, '\0'));
    EXPECT_EQ(dialog.GetChordSymbol()->GetFingerPos()[3], 6);
    dialog.GetStringsSpin()->setValue(2);
    EXPECT_EQ(dialog.GetStringsSpin()->value(), 3) << "at least three strings";
}

// Both byte arrays must follow the clamped counts: 2 frets become 3 and the arcs grow from 4 to 6
// bytes, padded with 0, while 10 strings become 8 and the two trailing fours are dropped.
TEST_F(CDlgEditFretboardTest, OpeningADiagramOutsideTheRangesClampsItsCopy)
{
    chord->SetNumOfFrets(2);
    const unsigned char arcs[4] = {1, 4, 0, 0};
    chord->SetArcPos(arcs, 4);
    chord->SetStringOfFrets(10);
    const unsigned char fingers[10] = {3, 3, 3, 3, 3, 3, 3, 3, 4, 4};
    chord->SetFingerPos(fingers, 10);
    CDlgEditFretboard dialog;
    dialog.SetChordSymbol(chord.get());
    EXPECT_EQ(dialog.GetFretsSpin()->value(), 3);
    EXPECT_EQ(Arcs(*dialog.GetChordSymbol()), QByteArray("\x01\x04\x00\x00\x00\x00", 6));
    EXPECT_EQ(dialog.GetChordSymbol()->GetStringOfFrets(), 8);
    EXPECT_EQ(Fingers(*dialog.GetChordSymbol()), QByteArray(8, '\x03'));
    EXPECT_EQ(dialog.GetChordSymbol()->GetFretSizePercent(), 300);
    EXPECT_EQ(chord->GetStringOfFrets(), 10);
}

TEST_F(CDlgEditFretboardTest, TheBaseFretMovesBetweenTheNutAndTwenty)
{
    chord->SetFretBaseLineNo(19);
    CDlgEditFretboard dialog;
    dialog.SetChordSymbol(chord.get());
    dialog.GetUpButton()->click();
    EXPECT_EQ(dialog.GetChordSymbol()->GetFretBaseLineNo(), 20);
    dialog.GetUpButton()->click();
    EXPECT_EQ(dialog.GetChordSymbol()->GetFretBaseLineNo(), 20);
    dialog.GetDeleteButton()->click();
    EXPECT_EQ(dialog.GetChordSymbol()->GetFretBaseLineNo(), 0);
    dialog.GetDownButton()->click();
    EXPECT_EQ(dialog.GetChordSymbol()->GetFretBaseLineNo(), 0);
    dialog.GetUpButton()->click();
    dialog.GetUpButton()->click();
    dialog.GetDownButton()->click();
    EXPECT_EQ(dialog.GetChordSymbol()->GetFretBaseLineNo(), 1);
}

TEST_F(CDlgEditFretboardTest, AChooserRowsPreviewSelectsItsRowAndEditsNothing)
{
    QListWidget list;
    auto* item = new QListWidgetItem(&list);
    new QListWidgetItem(&list);
    // Declared after the list, so it is destroyed first, while the list and the item it was given
    // still exist.
    CDlgFret_Preview preview;
    preview.resize(90, 90);
    preview.SetChordSymbol(chord.get());
    preview.SetFretboardMode(true);
    preview.SetListItem(&list, item);
    list.setCurrentRow(1);
    QTest::mouseClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(15, 40));
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(Fingers(*chord), QByteArray(6, '\x01'));
}

} // namespace
