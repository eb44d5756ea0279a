// The key signature dialog on the two-page score (24 bars, a flute over a B-flat clarinet, quarters in every
// bar but the long rest): which bars the three range rows change, the row and mode the new key gets, the
// transposition of the notes, the refused ranges, and how it reads the bar the caret moves to.

#include "dialogs/bars/CDlgChangeKey.h"

#include "kit/ModalDriver.h"
#include "kit/score/BarEditScores.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Drives a real key dialog through its widgets, found by object name, and compares what the bars
// hold afterwards with strings taken beforehand. The score in the fixture is the state the helpers
// share, so a case that changes it first needs a new one, mostly by calling SetUp again at the
// head of the loop. The usual order is to prepare the keys, reset the undo history, take the
// strings, open the dialog, pick a range and a key, and click OK. Bars are counted from 0 in the
// helpers but from 1 in the dialog's fields, hence the minus ones in the expectations.
class CDlgChangeKeyTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        // Assigning here frees the score of the previous case. That works because the dialog of
        // that case is local to the loop body and is gone before the next round calls SetUp.
        m_pScore = kit::MakeTwoPageScore();
        m_pScore->SetCaretBar(Bar(0, 0));
        // Clears whatever has been recorded so far, so that Steps() counts what the dialog's OK
        // adds.
        m_pScore->GetActionManager()->Reset();
    }

    CScBar* Bar(int nStaff, int nBar) { return m_pScore->GetStaffAt(nStaff)->GetBarAt(nBar); }

    // The key of the staff's bars as accidentals, sharps positive, flats negative: "0 0 2 2 ...".
    QString Keys(int nStaff)
    {
        QStringList keys;
        for (int b = 0; b < m_pScore->GetStaffAt(nStaff)->GetBarCount(); ++b) {
            CScBar* pBar = Bar(nStaff, b);
            const int count = pBar->GetKeyAcciCount();
            // Kind 2 means flats and turns the count negative: kind 2 with count 3 is written
            // "-3", kind 1 with count 2 is "2". With no accidentals the count is 0 and the sign
            // does not matter.
            keys << QString::number(pBar->GetKeyAcciKind() == 2 ? -count : count);
        }
        return keys.join(QLatin1Char(' '));
    }
    // The same with the key at the bars from..to (0-based, both included) replaced.
    static QString KeysWith(const QString& keys, int from, int to, int value)
    {
        QStringList all = keys.split(QLatin1Char(' '));
        // Both ends are included and must be positions present in the string. With from 2, to 4
        // and value 2, "0 0 0 0 0 0" becomes "0 0 2 2 2 0".
        for (int b = from; b <= to; ++b)
            all[b] = QString::number(value);
        return all.join(QLatin1Char(' '));
    }
    // The MIDI keys of the bar's heads.
    QString Pitches(int nStaff, int nBar)
    {
        QStringList keys;
        // Walks the bar's chain of sub-objects and takes only chords. The heads of one chord are
        // listed in their index order, so two calls on an unchanged bar give the same string and
        // can be compared position by position.
        for (CScObject* pSub = Bar(nStaff, nBar)->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
            if (auto* pChord = qobject_cast<CScStem*>(pSub))
                for (int i = 0; i < pChord->GetNoteHeadCount(); ++i)
                    keys << QString::number(pChord->GetNoteHead(i)->GetMIDIKey());
        return keys.join(QLatin1Char(' '));
    }
    // From bar 13 on (position 12) both staves are in three flats, so that bar 13 is a key change.
    void KeyChangeAtBar13()
    {
        for (int s = 0; s < 2; ++s)
            for (int b = 12; b < 24; ++b)
                Bar(s, b)->SetKeySign(2, 3);
        // The 24 SetKeySign calls above are preparation. Without this reset they could count as
        // undo steps and spoil the check that OK makes exactly one.
        m_pScore->GetActionManager()->Reset();
    }
    template <typename T> static T* Child(CDlgChangeKey& dialog, const char* pszName)
    {
        // A missing widget is reported by name with EXPECT, because the fatal ASSERT macros cannot
        // be used in a function that returns a value.
        T* pChild = dialog.findChild<T*>(QLatin1String(pszName));
        EXPECT_NE(pChild, nullptr) << pszName;
        return pChild;
    }
    static QPushButton* Ok(CDlgChangeKey& dialog)
    {
        // Finds the button by its standard role, so the test does not depend on its caption.
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
    int Steps() { return m_pScore->GetActionManager()->GetPosition(); }

    std::unique_ptr<CScScore> m_pScore;
};

TEST_F(CDlgChangeKeyTest, EachRangeRowChangesItsBarsOfTheCurrentStaffInOneUndoStep)
{
    struct Case
    {
        const char* pszName;
        const char* pszRow;
        // The fields of the row: first and second (the "to bar" of the bar-to-bar row).
        const char* pszFirstField;
        QString first;
        const char* pszSecondField;
        QString second;
        bool bKeyChangeAt13;
        // Bars changed, 1-based.
        int nFrom;
        int nTo;
    };
    // The bar-to-bar row must accept its ends in either order, so "5 to 3" expects the same bars
    // as "3 to 5". The key change row stops one bar before the change: from 9 with a change at 13
    // it ends at 12, and with no later change it runs to bar 24.
    const Case cases[] = {
        {"3 to 5", "radioButton_FromTo", "lineEdit_FromBar", "3", "lineEdit_ToBar", "5", false, 3, 5},
        {"5 to 3", "radioButton_FromTo", "lineEdit_FromBar", "5", "lineEdit_ToBar", "3", false, 3, 5},
        {"4 to 4", "radioButton_FromTo", "lineEdit_FromBar", "4", "lineEdit_ToBar", "4", false, 4, 4},
        {"1 to the last", "radioButton_ToLast", "lineEdit_FromToLastBar", "1", nullptr, {}, false, 1, 24},
        {"9 to the key change at 13", "radioButton_NextKeyChange", "lineEdit_FromToNextKeyChange", "9", nullptr,
         {}, true, 9, 12},
        {"9 without a later change", "radioButton_NextKeyChange", "lineEdit_FromToNextKeyChange", "9", nullptr,
         {}, false, 9, 24},
    };
    for (const Case& c : cases) {
        SetUp();
        // Has to follow SetUp, which replaces the score, and precede the strings below, which must
        // already contain the three flats.
        if (c.bKeyChangeAt13)
            KeyChangeAtBar13();
        const QString flute = Keys(0);
        const QString clarinet = Keys(1);
        CDlgChangeKey dialog(nullptr, m_pScore.get());
        Child<QRadioButton>(dialog, c.pszRow)->click();
        Child<QLineEdit>(dialog, c.pszFirstField)->setText(c.first);
        if (c.pszSecondField)
            Child<QLineEdit>(dialog, c.pszSecondField)->setText(c.second);
        // Two sharps.
        Child<QListWidget>(dialog, "listWidget")->setCurrentRow(5);
        Ok(dialog)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.pszName;
        // For the change at 13, positions 8 to 11 are expected to turn to 2 while positions 12 to
        // 23 keep their -3.
        EXPECT_EQ(Keys(0).toStdString(), KeysWith(flute, c.nFrom - 1, c.nTo - 1, 2).toStdString()) << c.pszName;
        EXPECT_EQ(Keys(1).toStdString(), clarinet.toStdString()) << c.pszName << ": the other staff keeps its key";
        EXPECT_EQ(Steps(), 1) << c.pszName;
        // A single Undo must bring back the whole run, however many bars it covered.
        m_pScore->GetActionManager()->Undo();
        EXPECT_EQ(Keys(0).toStdString(), flute.toStdString()) << c.pszName << " after Undo";
    }
}

TEST_F(CDlgChangeKeyTest, TheNextKeyChangeRowStopsOnlyAtAChangeTheStaffDraws)
{
    struct Case
    {
        const char* pszName;
        // The key-signature mode of bar 13, where the key changes (1 as needed, 2 always, 3 never drawn).
        int nModeAt13;
        // Bars changed, 1-based.
        int nTo;
    };
    // With mode 3 the search passes over bar 13 and ends before bar 19. Positions 8 to 17 then
    // become 2, which overwrites the -3 of bars 13 to 18, and bars 19 to 24 stay in three flats.
    const Case cases[] = {
        {"a drawn change at 13", 1, 12},
        {"a change drawn always", 2, 12},
        // Bar 19 begins a system and draws the three flats there.
        {"a change never drawn", 3, 18},
    };
    for (const Case& c : cases) {
        SetUp();
        KeyChangeAtBar13();
        // Only the flute's bar gets the mode, since the caret is in the flute and its key is the
        // one compared. The reset that follows keeps this call out of the step count.
        Bar(0, 12)->SetKeySignMode(c.nModeAt13);
        m_pScore->GetActionManager()->Reset();
        const QString flute = Keys(0);
        CDlgChangeKey dialog(nullptr, m_pScore.get());
        Child<QRadioButton>(dialog, "radioButton_NextKeyChange")->click();
        Child<QLineEdit>(dialog, "lineEdit_FromToNextKeyChange")->setText(QStringLiteral("9"));
        // Two sharps.
        Child<QListWidget>(dialog, "listWidget")->setCurrentRow(5);
        Ok(dialog)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.pszName;
        EXPECT_EQ(Keys(0).toStdString(), KeysWith(flute, 8, c.nTo - 1, 2).toStdString()) << c.pszName;
        EXPECT_EQ(Steps(), 1) << c.pszName;
    }
}

TEST_F(CDlgChangeKeyTest, TheRowGivesTheKeyAndTheListsModeIsStored)
{
    struct Case
    {
        bool bMinor;
        int nRow;
        int nKind;
        int nCount;
    };
    // Rows run from seven sharps at 0 through no accidentals at 7 to seven flats at 14, in major
    // and minor alike. The accidentals are therefore 7 minus the row: row 5 gives 2 sharps, row 10
    // gives -3, which is kind 2 with count 3.
    const Case cases[] = {
        {false, 0, 1, 7}, {false, 7, 0, 0}, {false, 14, 2, 7}, {true, 5, 1, 2}, {true, 10, 2, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        CDlgChangeKey dialog(nullptr, m_pScore.get());
        Child<QCheckBox>(dialog, "checkBox_ChangeAllStaves")->setChecked(true);
        auto* pList = Child<QListWidget>(dialog, "listWidget");
        if (c.bMinor) {
            // Switching to minor fills the list anew and leaves no row current, so OK must stay
            // disabled until a row is picked.
            Child<QRadioButton>(dialog, "radioButton_16")->click();
            EXPECT_EQ(pList->count(), 15);
            EXPECT_EQ(pList->currentRow(), -1);
            EXPECT_FALSE(Ok(dialog)->isEnabled()) << "no key chosen yet";
        }
        // For row 7 in major this changes nothing, as the dialog already opens on that row in a
        // bar without accidentals. OK must be enabled there all the same.
        pList->setCurrentRow(c.nRow);
        EXPECT_TRUE(Ok(dialog)->isEnabled());
        Ok(dialog)->click();
        for (int s = 0; s < 2; ++s) {
            // No range row is clicked, so the one the dialog opens with applies: from the caret's
            // bar to the next key change. This score has none, so the first and the last bar must
            // both be changed.
            for (int b : {0, 23}) {
                CScBar* pBar = Bar(s, b);
                auto* pKey = qobject_cast<CScKeySignMsg*>(pBar->GetKeySign());
                ASSERT_NE(pKey, nullptr);
                // The clarinet reads a tone higher than it sounds: its written key is its own.
                if (s == 0) {
                    EXPECT_EQ(pBar->GetKeyAcciKind(), c.nKind) << c.nRow;
                    EXPECT_EQ(pBar->GetKeyAcciCount(), c.nCount) << c.nRow;
                }
                // The mode is checked on both staves, unlike the accidentals, because transposing
                // a written key does not turn major into minor.
                EXPECT_EQ(pKey->IsMajor(), !c.bMinor) << "row " << c.nRow << " staff " << s << " bar " << b;
            }
        }
    }
}

TEST_F(CDlgChangeKeyTest, NoteTransposingMovesTheNotesByTheTonicsOnlyWhenChecked)
{
    struct Case
    {
        bool bTranspose;
        const char* pszDirection;
        int nSemitones;
    };
    // C major to D major: a tone up, or a minor seventh down.
    const Case cases[] = {{true, "radioButton_Up", 2}, {true, "radioButton_Down", -10}, {false, "radioButton_Up", 0}};
    for (const Case& c : cases) {
        SetUp();
        const QString before = Pitches(0, 0);
        QStringList expected;
        for (const QString& key : before.split(QLatin1Char(' ')))
            expected << QString::number(key.toInt() + c.nSemitones);
        CDlgChangeKey dialog(nullptr, m_pScore.get());
        // Holds the direction button of the case, so in the second case it is the one for down.
        // Both are disabled until transposing is checked.
        auto* pUp = Child<QRadioButton>(dialog, c.pszDirection);
        EXPECT_FALSE(pUp->isEnabled());
        // The direction stays as the user left it, even when transposition is then switched off again.
        Child<QCheckBox>(dialog, "checkBox_NoteTransposing")->click();
        ASSERT_TRUE(pUp->isEnabled());
        pUp->click();
        // The second click switches transposing off while the direction stays chosen. The notes
        // must then stay put although a direction is still marked.
        if (!c.bTranspose)
            Child<QCheckBox>(dialog, "checkBox_NoteTransposing")->click();
        EXPECT_EQ(pUp->isEnabled(), c.bTranspose);
        Child<QRadioButton>(dialog, "radioButton_ToLast")->click();
        Child<QListWidget>(dialog, "listWidget")->setCurrentRow(5);
        Ok(dialog)->click();
        EXPECT_EQ(Pitches(0, 0).toStdString(), expected.join(QLatin1Char(' ')).toStdString()) << c.pszDirection;
    }
}

TEST_F(CDlgChangeKeyTest, ARangeOutsideTheScoreIsRefusedWithTheBarCountAndTheDialogStaysOpen)
{
    struct Case
    {
        const char* pszRow;
        const char* pszField;
        QString value;
    };
    // Covers one bar too many (25 of 24), the 0 below the first bar, a value far beyond the end,
    // and an empty field, which is refused like a number out of range. The fields not named keep
    // what the dialog filled in.
    const Case cases[] = {
        {"radioButton_FromTo", "lineEdit_ToBar", "25"},
        {"radioButton_FromTo", "lineEdit_FromBar", ""},
        {"radioButton_ToLast", "lineEdit_FromToLastBar", "0"},
        {"radioButton_ToLast", "lineEdit_FromToLastBar", "30"},
        {"radioButton_NextKeyChange", "lineEdit_FromToNextKeyChange", ""},
    };
    // The score is not rebuilt between these cases: a refused range must leave it untouched, and
    // the checks at the end of each round confirm that.
    for (const Case& c : cases) {
        const QString keys = Keys(0);
        CDlgChangeKey dialog(nullptr, m_pScore.get());
        // The dialog has to be shown here, otherwise the later check that it is still visible
        // could not hold.
        dialog.show();
        Child<QRadioButton>(dialog, c.pszRow)->click();
        Child<QLineEdit>(dialog, c.pszField)->setText(c.value);
        // Row 3 is four sharps, which differs from the present key, so a change that slipped
        // through would show in Keys.
        Child<QListWidget>(dialog, "listWidget")->setCurrentRow(3);
        QStringList boxes;
        // Must exist before OK is clicked, since the message box is modal and the click does not
        // return until something closes it. Any other modal window is noted as "?" and closed too,
        // so the test fails on the comparison instead of hanging.
        uitest::ModalDriver driver([&boxes](QWidget* pModal) {
            auto* pBox = qobject_cast<QMessageBox*>(pModal);
            boxes << (pBox ? pBox->text() : QStringLiteral("?"));
            pModal->close();
        });
        Ok(dialog)->click();
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Bar range is from 1 to 24")}) << c.pszField << " " << c.value.toStdString();
        EXPECT_TRUE(dialog.isVisible()) << c.pszField;
        // Rejected is also the result of a QDialog that has not finished, so this only rules out
        // acceptance. The visibility check is what shows the dialog stayed open.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(Keys(0), keys);
        EXPECT_EQ(Steps(), 0);
    }
}

TEST_F(CDlgChangeKeyTest, TheDialogReadsTheCurrentBarAgainWhenTheCaretMoves)
{
    Bar(0, 4)->SetKeySign(1, 2);
    Bar(0, 8)->SetKeySign(1, 1);
    // One sharp is shared by G major and e minor, so the mode has to be set apart from the
    // accidentals.
    qobject_cast<CScKeySignMsg*>(Bar(0, 8)->GetKeySign())->SetMajor(false);
    Bar(0, 8)->SetViewAttrFlag7(false);
    CDlgChangeKey dialog(nullptr, m_pScore.get());
    auto* pList = Child<QListWidget>(dialog, "listWidget");
    auto* pMajor = Child<QRadioButton>(dialog, "radioButton");
    auto* pNatural = Child<QComboBox>(dialog, "comboBox");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Key Signature"));
    EXPECT_EQ(pList->currentRow(), 7);
    EXPECT_TRUE(Child<QLineEdit>(dialog, "lineEdit_FromToNextKeyChange")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "lineEdit_FromBar")->isEnabled());

    struct Case
    {
        int nBar;
        int nRow;
        bool bMajor;
        bool bWarning;
    };
    // D major at bar 5, e minor at bar 9 (its warning off).
    for (const Case& c : {Case{4, 5, true, true}, Case{8, 6, false, false}, Case{0, 7, true, true}}) {
        // The dialog is already open and is told nothing directly. It has to notice the move of
        // the caret by itself.
        m_pScore->SetCaretBar(Bar(0, c.nBar));
        for (const char* pszField :
             {"lineEdit_FromBar", "lineEdit_ToBar", "lineEdit_FromToLastBar", "lineEdit_FromToNextKeyChange"})
            EXPECT_EQ(Child<QLineEdit>(dialog, pszField)->text(), QString::number(c.nBar + 1)) << pszField;
        EXPECT_EQ(pList->currentRow(), c.nRow) << c.nBar;
        EXPECT_EQ(pMajor->isChecked(), c.bMajor) << c.nBar;
        // The first row's text shows that the list was refilled for the mode, which the row number
        // alone would not reveal.
        EXPECT_EQ(pList->item(0)->text().endsWith(c.bMajor ? QStringLiteral("major") : QStringLiteral("minor")),
                  true)
            << pList->item(0)->text().toStdString();
        EXPECT_EQ(Child<QCheckBox>(dialog, "checkBox_ShowWarning")->isChecked(), c.bWarning) << c.nBar;
        // The choice of naturals belongs to the warning and is disabled along with it.
        EXPECT_EQ(pNatural->isEnabled(), c.bWarning) << c.nBar;
    }
}

TEST_F(CDlgChangeKeyTest, TheFirstBarTakesTheWarningAndTheNaturalsChosenOrTheModeInForce)
{
    struct Case
    {
        bool bWarning;
        int nChosen;
        int nStored;
    };
    // Without the warning the mode in force at the bar counts: the score's "after the first bar" by default.
    const Case cases[] = {{true, 3, 3}, {true, 1, 1}, {false, 1, 2}};
    for (const Case& c : cases) {
        SetUp();
        CDlgChangeKey dialog(nullptr, m_pScore.get());
        Child<QComboBox>(dialog, "comboBox")->setCurrentIndex(c.nChosen);
        auto* pWarning = Child<QCheckBox>(dialog, "checkBox_ShowWarning");
        // A click toggles the box, so it is made only when the state has to change.
        if (pWarning->isChecked() != c.bWarning)
            pWarning->click();
        Child<QRadioButton>(dialog, "radioButton_FromTo")->click();
        Child<QLineEdit>(dialog, "lineEdit_FromBar")->setText(QStringLiteral("2"));
        Child<QLineEdit>(dialog, "lineEdit_ToBar")->setText(QStringLiteral("3"));
        Child<QListWidget>(dialog, "listWidget")->setCurrentRow(8);
        Ok(dialog)->click();
        EXPECT_EQ(Bar(0, 1)->GetViewAttrFlag7(), c.bWarning);
        EXPECT_EQ(Bar(0, 1)->GetViewAttrField16(), c.nStored) << c.nChosen;
        // The run is bars 2 to 3, so position 1 takes the setting and position 2, the second bar
        // of the run, must keep 0.
        EXPECT_EQ(Bar(0, 2)->GetViewAttrField16(), 0) << "only the first bar of the run";
    }
}

TEST_F(CDlgChangeKeyTest, ARangeSelectionOpensOnTheBarToBarRowAndChangesItsStaffOnly)
{
    // Bars 4 to 7 of the flute selected, the range held first bar first or last bar first: the same bars change.
    const struct
    {
        const char* name;
        int from; // 0-based, as the selection is made
        int to;
    } cases[] = {{"bars 4 to 7", 3, 6}, {"bars 7 back to 4", 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_pScore = kit::MakeTwoPageScore();
        m_pScore->SetCaretBar(Bar(0, 0));
        m_pScore->GetActionManager()->Reset();
        CScStaff* pFlute = m_pScore->GetStaffAt(0);
        // The selection is made before the dialog is built, because the dialog reads it on
        // opening. It has to win over the caret, which stands in bar 1, and the reversed pair 6, 3
        // must still be shown as 4 and 7.
        m_pScore->GetSelect()->AddRangeItem(pFlute, c.from, c.to, pFlute->GetPart()->GetPartID());
        const QString flute = Keys(0);
        const QString clarinet = Keys(1);
        CDlgChangeKey dialog(nullptr, m_pScore.get());
        EXPECT_TRUE(Child<QRadioButton>(dialog, "radioButton_FromTo")->isChecked());
        EXPECT_EQ(Child<QLineEdit>(dialog, "lineEdit_FromBar")->text(), QStringLiteral("4"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "lineEdit_ToBar")->text(), QStringLiteral("7"));
        EXPECT_TRUE(Child<QLineEdit>(dialog, "lineEdit_FromBar")->isEnabled());
        EXPECT_TRUE(Child<QLineEdit>(dialog, "lineEdit_ToBar")->isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(dialog, "lineEdit_FromToNextKeyChange")->isEnabled());
        // Row 6 is one sharp, hence the value 1 expected at positions 3 to 6. No range row is
        // clicked, so the test relies on the one the selection made the dialog open with.
        Child<QListWidget>(dialog, "listWidget")->setCurrentRow(6);
        Ok(dialog)->click();
        EXPECT_EQ(Keys(0).toStdString(), KeysWith(flute, 3, 6, 1).toStdString());
        EXPECT_EQ(Keys(1).toStdString(), clarinet.toStdString());
    }
}

} // namespace
