// The fifteen-key chooser and the two key signature dialogs over a small score: which button a key opens
// with, how far a change runs, the naturals mode, transposition, and OK only with a key and a staff.
#include "dialogs/symbols/CDlgOcrKeySign.h"
#include "dialogs/symbols/CDlgTransposeKeySign.h"
#include "dialogs/symbols/CKeySignChooser.h"

#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

// These tests press the dialogs' own buttons and then read the outcome from the bars, the notes
// and the undo position. Every test starts on the score that SetUp builds, where bars 0 to 2 form
// the first system and bars 3 to 7 the second, and several expectations depend on that break at
// bar 3. SetKeyFrom lays out the keys, a dialog is given one bar's key signature, a chooser button
// and OK or Cancel are clicked, and Kinds reads all eight bars back. The undo position is noted
// before OK, because an accepted change must add exactly one step.
class KeySignDialogsTest : public kit::ScoreTest
{
protected:
    // One staff of eight bars in systems of three and five, C major throughout.
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        m_score = std::make_unique<CScScore>();
        kit::BuildParts(m_score.get(), {1}, 8);
        CScPage* page = kit::AppendPage(m_score.get());
        // The bar counts of the two systems must add up to the eight bars built above.
        kit::AppendSystem(page, 3);
        kit::AppendSystem(page, 5);
    }

    CScBar* Bar(int index) const { return m_score->GetStaffAt(0)->GetBarAt(index); }
    CScKeySignMsg* Key(int index) const { return qobject_cast<CScKeySignMsg*>(Bar(index)->GetKeySign()); }
    // Writes through to the last bar, so calls must go in ascending order of first: a later call
    // with a lower bar would wipe out the keys after it.
    void SetKeyFrom(int first, int kind, int count)
    {
        for (int i = first; i < 8; ++i)
            Bar(i)->SetKeySign(static_cast<unsigned char>(kind), static_cast<unsigned char>(count));
    }
    // Packs each bar's key into one number, kind times ten plus count: 11 is one sharp, 23 is
    // three flats and 0 is no accidentals. Counts stay below ten, so two keys cannot share a
    // number.
    QVector<int> Kinds() const
    {
        QVector<int> kinds;
        for (int i = 0; i < 8; ++i)
            kinds << Bar(i)->GetKeyAcciKind() * 10 + Bar(i)->GetKeyAcciCount();
        return kinds;
    }
    // The MIDI key is computed from the step with no accidental, so both describe the same pitch
    // before a transposition. Callers keep the returned head and read it again after OK and after
    // Undo, which relies on both changing the note in place.
    static CScNoteHead* AddNote(CScBar* bar, int step)
    {
        auto* chord = new CScStem(bar);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
        chord->InsertNoteHead(head);
        return head;
    }

    std::unique_ptr<CScScore> m_score;
};

TEST_F(KeySignDialogsTest, TheChooserNumbersItsButtonsByKeyIndexInTheGroupsChildOrder)
{
    struct Row
    {
        int nIndex;
        int nKind;
        int nCount;
        const char* picture;
    };
    // Indexes 0 to 6 are sharps with count index + 1, 7 to 13 are flats with count index - 6, and
    // 14 is no key. So index 10 is kind 2 with 10 - 6 = 4 flats. The picture suffixes follow
    // another order, from seven sharps at 0 through no key at 7 to seven flats at 14.
    const Row rows[] = {
        {0, 1, 1, "51542_6"},  {1, 1, 2, "51542_5"},  {2, 1, 3, "51542_4"},   {3, 1, 4, "51542_3"},
        {4, 1, 5, "51542_2"},  {5, 1, 6, "51542_1"},  {6, 1, 7, "51542_0"},   {7, 2, 1, "51542_8"},
        {8, 2, 2, "51542_9"},  {9, 2, 3, "51542_10"}, {10, 2, 4, "51542_11"}, {11, 2, 5, "51542_12"},
        {12, 2, 6, "51542_13"}, {13, 2, 7, "51542_14"}, {14, 0, 0, "51542_7"},
    };
    QGroupBox group;
    CKeySignChooser chooser(&group, 118);
    QList<QRadioButton*> inOrder;
    // Qt lists children in the order they were added. Children that are not radio buttons are
    // skipped, so positions in inOrder count buttons only.
    for (QObject* child : group.children()) {
        if (auto* button = qobject_cast<QRadioButton*>(child))
            inOrder << button;
    }
    // Stops the test here on a wrong size, because the loop below indexes inOrder by key index.
    ASSERT_EQ(inOrder.size(), CKeySignChooser::kKeyCount);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nIndex);
        EXPECT_EQ(CKeySignChooser::IndexOfKey(row.nKind, row.nCount, -1), row.nIndex);
        int kind = -1;
        int count = -1;
        ASSERT_TRUE(CKeySignChooser::KeyOfIndex(row.nIndex, &kind, &count));
        EXPECT_EQ(kind, row.nKind);
        EXPECT_EQ(count, row.nCount);
        EXPECT_TRUE(CKeySignChooser::PictureOf(row.nIndex).endsWith(QLatin1String(row.picture) + ".PNG"));
        EXPECT_EQ(inOrder[row.nIndex], chooser.Button(row.nIndex));
        // Object names count from one: radioButton_9 is index 8, two flats. The tests below look
        // buttons up by these names.
        EXPECT_EQ(inOrder[row.nIndex]->objectName(), QStringLiteral("radioButton_%1").arg(row.nIndex + 1));
    }
    // No key is chosen for what no button shows.
    for (auto [kind, count] : {std::pair{3, 1}, std::pair{1, 0}, std::pair{2, 8}, std::pair{-1, 2}})
        EXPECT_EQ(CKeySignChooser::IndexOfKey(kind, count, 15), 15) << kind << " " << count;
    // Nine is neither a kind nor a count in use, so it shows whether a failed lookup wrote to its
    // output.
    int kind = 9;
    int count = 9;
    EXPECT_FALSE(CKeySignChooser::KeyOfIndex(15, &kind, &count));
    EXPECT_FALSE(CKeySignChooser::KeyOfIndex(-1, &kind, &count));
    EXPECT_EQ(kind, 9);

    // A click chooses; setting the index back to none unchecks every button.
    QSignalSpy chosen(&chooser, &CKeySignChooser::keyChosen);
    chooser.Button(8)->click();
    EXPECT_EQ(chooser.GetIndex(), 8);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 8);
    chooser.SetIndex(CKeySignChooser::kNoKey);
    // Radio buttons are exclusive by default, and Qt does not let the checked one of such a group
    // simply be unchecked. Each button is therefore read, not just the chooser's index.
    for (QRadioButton* button : inOrder)
        EXPECT_FALSE(button->isChecked());
}

TEST_F(KeySignDialogsTest, TheLastButtonWritesNoKeyWithNaturalsUpToTheNextDifferentKey)
{
    // Two flats from bar 0, shown again at bar 3 where the second system starts, and one sharp from bar 5.
    SetKeyFrom(0, 2, 2);
    // Overwrites the tail of the first call, giving 22 for bars 0 to 4 and 11 for bars 5 to 7.
    SetKeyFrom(5, 1, 1);
    const QVector<int> before = Kinds();
    CDlgOcrKeySign dialog(nullptr);
    dialog.SetKeySign(Key(0));
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_9"))->isChecked());
    const int position = m_score->GetActionManager()->GetPosition();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_15"))->click();
    dialog.ButtonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(accepted.size(), 1);
    // Bar 3 starts a system but repeats the two flats, so the change runs past it and ends before
    // the sharp at bar 5.
    EXPECT_EQ(Kinds(), (QVector<int>{0, 0, 0, 0, 0, 11, 11, 11}));
    EXPECT_EQ(Bar(0)->GetViewAttrField16(), 3);
    // Five bars changed, yet they make a single undo step.
    EXPECT_EQ(m_score->GetActionManager()->GetPosition(), position + 1);
    m_score->Undo();
    EXPECT_EQ(Kinds(), before);
}

TEST_F(KeySignDialogsTest, AChangeStopsAtALaterKeyOfNoAccidentalsWhereASystemStarts)
{
    // Two sharps in the first system; the second system, from bar 3, returns to C major with naturals.
    SetKeyFrom(0, 1, 2);
    SetKeyFrom(3, 0, 0);
    CDlgOcrKeySign dialog(nullptr);
    dialog.SetKeySign(Key(0));
    dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_8"))->click();
    dialog.ButtonBox()->button(QDialogButtonBox::Ok)->click();
    // Bar 3 holds a different key, though one without accidentals, so it ends the change just as a
    // sharp or flat key would.
    EXPECT_EQ(Kinds(), (QVector<int>{21, 21, 21, 0, 0, 0, 0, 0}));
}

TEST_F(KeySignDialogsTest, ARangeSelectionCarriesTheChangeThroughItsLastBarAndCancelChangesNothing)
{
    // Two flats from bar 0, three flats from bar 3 (where the second system starts), two sharps from bar 6.
    struct Case
    {
        int nRangeLast; // last bar of the selected range; -1: no selection
        QVector<int> expected;
    };
    // Without a selection the change ends at the first different key, bar 3. A range ending at bar
    // 4 overrides the key at bar 3, and the change then runs on through bar 5, which has the same
    // key as bar 4, up to the sharps at bar 6. A range ending at bar 6 takes in those sharps too,
    // so bar 7 follows.
    const Case cases[] = {
        {-1, {11, 11, 11, 23, 23, 23, 12, 12}},
        {4, {11, 11, 11, 11, 11, 11, 12, 12}},
        {6, {11, 11, 11, 11, 11, 11, 11, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRangeLast);
        SetKeyFrom(0, 2, 2);
        SetKeyFrom(3, 2, 3);
        SetKeyFrom(6, 1, 2);
        // The score is shared by all cases, so a range left from the previous one would lengthen
        // this change.
        m_score->GetSelect()->ClearSelection(false);
        if (c.nRangeLast >= 0)
            m_score->GetSelect()->AddRangeItem(m_score->GetStaffAt(0), 0, c.nRangeLast, -1);
        const QVector<int> before = Kinds();
        const int position = m_score->GetActionManager()->GetPosition();

        // Cancel after several clicks: the score and its undo history stay as they were.
        {
            CDlgOcrKeySign dialog(nullptr);
            dialog.SetKeySign(Key(0));
            dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_1"))->click();
            dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_15"))->click();
            QSignalSpy rejected(&dialog, &QDialog::rejected);
            dialog.ButtonBox()->button(QDialogButtonBox::Cancel)->click();
            EXPECT_EQ(rejected.size(), 1);
            EXPECT_EQ(Kinds(), before);
            EXPECT_EQ(m_score->GetActionManager()->GetPosition(), position);
        }

        CDlgOcrKeySign dialog(nullptr);
        dialog.SetKeySign(Key(0));
        dialog.findChild<QRadioButton*>(QStringLiteral("radioButton_1"))->click();
        dialog.ButtonBox()->button(QDialogButtonBox::Ok)->click();
        // click() runs the OK handler before it returns, so the result can be read without showing
        // the dialog or running an event loop.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Kinds(), c.expected);
        EXPECT_EQ(m_score->GetActionManager()->GetPosition(), position + 1);
        m_score->Undo();
        EXPECT_EQ(Kinds(), before);
    }
}

TEST_F(KeySignDialogsTest, OkWaitsForAKeyAndStaysOpenWhenTheKeyHasNoStaff)
{
    // A key that no button shows opens with none chosen, and OK cannot be pressed.
    CScKeySignMsg odd(Bar(2));
    odd.SetAcciKind(1);
    CDlgOcrKeySign dialog(nullptr);
    dialog.SetKeySign(&odd);
    EXPECT_EQ(dialog.GetKeyIndex(), CKeySignChooser::kNoKey);
    QPushButton* ok = dialog.ButtonBox()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    dialog.Chooser()->Button(3)->click();
    EXPECT_TRUE(ok->isEnabled());

    // A key signature outside any staff: the apply fails, and the dialog does not report success.
    CScKeySignMsg loose;
    CDlgTransposeKeySign transpose(nullptr);
    transpose.SetKeySign(&loose);
    QSignalSpy accepted(&transpose, &QDialog::accepted);
    // Clicking a disabled button does nothing, so without this check the zero count below could
    // pass without the apply ever being tried.
    ASSERT_TRUE(transpose.ButtonBox()->button(QDialogButtonBox::Ok)->isEnabled());
    transpose.ButtonBox()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(accepted.size(), 0);
    EXPECT_EQ(m_score->GetActionManager()->GetPosition(), 0);
}

TEST_F(KeySignDialogsTest, TheNaturalsModeComesFromTheBarThenTheScoreThenTwo)
{
    struct Case
    {
        int nBarMode;
        int nShowNatural;
        int nExpected;
    };
    // A bar mode other than 0 wins, as in {1, 2, 1}. With bar mode 0 the score's setting counts,
    // plus one: 1 gives 2 and 2 gives 3. Settings 0 and 7 fall back to 2.
    const Case cases[] = {{0, 1, 2}, {0, 2, 3}, {0, 0, 2}, {0, 7, 2}, {1, 2, 1}, {3, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nBarMode << " " << c.nShowNatural);
        Bar(1)->SetViewAttrField16(c.nBarMode);
        m_score->GetHeadView()->SetShowNatural(static_cast<unsigned char>(c.nShowNatural));
        CDlgOcrKeySign keySign(nullptr);
        keySign.SetKeySign(Key(1));
        EXPECT_EQ(keySign.GetNaturalMode(), c.nExpected);
        CDlgTransposeKeySign transpose(nullptr);
        transpose.SetKeySign(Key(1));
        EXPECT_EQ(transpose.GetNaturalMode(), c.nExpected);
        // The box lists the modes from zero, so mode 3 is item 2.
        EXPECT_EQ(transpose.NaturalModeBox()->currentIndex(), c.nExpected - 1);
    }
}

TEST_F(KeySignDialogsTest, FourFlatsMoveTheNotesOfCMajorDownOrUpToTheNewTonic)
{
    struct Case
    {
        bool bDown;
        int nSteps;
        int nSemitones;
    };
    // From C to A flat is a major third down, 2 steps and 4 semitones, or a minor sixth up, 5
    // steps and 8 semitones. The two results lie an octave apart: 7 steps and 12 semitones.
    for (const Case& c : {Case{true, -2, -4}, Case{false, 5, 8}}) {
        SCOPED_TRACE(c.bDown ? "down" : "up");
        SetKeyFrom(0, 0, 0);
        CScNoteHead* head = AddNote(Bar(2), 30);
        const int step = head->GetDiat();
        const int key = head->GetMIDIKey();
        CDlgTransposeKeySign dialog(nullptr);
        dialog.SetKeySign(Key(0));
        // Up is preselected, so the downward case passes only if the click on the down button
        // takes effect.
        EXPECT_TRUE(dialog.UpButton()->isChecked());
        dialog.Chooser()->Button(10)->click();
        (c.bDown ? dialog.DownButton() : dialog.UpButton())->click();
        dialog.ButtonBox()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The last bar shows that the key went past the system break at bar 3, which had the same
        // key as the bars before it.
        EXPECT_EQ(Bar(7)->GetKeyAcciKind(), 2);
        EXPECT_EQ(Bar(7)->GetKeyAcciCount(), 4);
        EXPECT_EQ(head->GetDiat(), step + c.nSteps);
        EXPECT_EQ(head->GetMIDIKey(), key + c.nSemitones);
        // One undo takes back the notes and the key together.
        m_score->Undo();
        EXPECT_EQ(head->GetDiat(), step);
        EXPECT_EQ(Bar(7)->GetKeyAcciCount(), 0);
    }
}

} // namespace
