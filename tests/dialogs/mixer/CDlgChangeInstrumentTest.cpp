/*
 * Drives the instrument dialog and the bar range dialog it opens by clicking widgets found by
 * object name, then reads the result back from parts, staves, bars and the undo history. The
 * fixture builds one score, and the undo checks count from the number of actions stored at the end
 * of its set-up. A modal dialog holds up the click that raises it, so a test hands its answers to
 * AnswerRanges first and clicks afterwards. Channel numbers, catalogue names and trailing blanks
 * are checked through static functions without any clicks.
 */
#include "dialogs/mixer/CDlgChangeInstrument.h"
#include "dialogs/mixer/CDlgSelectInstrumentRange.h"

#include "editor/services/FrameCommandHost.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/staves/CScPercInfo.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A notation project's score: a two-staff piano, a drum kit and a violin over 24 bars.
class CDlgChangeInstrumentTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        // The catalogue has to be registered before instruments are assigned below; TearDown takes
        // it away again after the score is gone.
        CSoundDBCatalogue::RegisterSoundDatabase();
        ApplicationMode::Set(ApplicationMode::kNotation);
        m_score = kit::MakeNewScore(
            {QStringLiteral("Piano"), QStringLiteral("Drum Set"), QStringLiteral("Violin")}, 24);
        CScPartList* parts = m_score->GetPartList();
        // The piano's second staff fixes the rows of the staves table that the tests click: 0 and
        // 1 are the piano, 2 the drum set and 3 the violin.
        parts->GetPartAt(0)->AddStaff();
        // Assigns to each part the instrument of its own name. This comes after AddStaff, so the
        // piano has both its staves when its instrument is set.
        for (int p = 0; p < parts->GetPartCount(); ++p)
            CDlgChangeInstrument::SetPartInstrument(parts->GetPartAt(p), parts->GetPartAt(p)->GetPartName(),
                                                    true);
        // Read last, so whatever the set-up itself put into the history is left out of the tests'
        // counts.
        m_nBaseActions = Actions();
    }
    // The driver goes first because its callback writes into this fixture. The score goes next,
    // while the mode and the sound database it was built under are still in place.
    void TearDown() override
    {
        m_driver.reset();
        m_score.reset();
        ApplicationMode::Reset();
        CSoundDBCatalogue::UnregisterSoundDatabase();
    }

    // The total count of the history. Tests compare it with m_nBaseActions, so one undo step shows
    // up as a difference of one.
    int Actions() const { return m_score->GetActionManager()->GetActionCount(); }
    CScPart* Part(int index) const { return m_score->GetPartList()->GetPartAt(index); }

    // A missing widget is reported under its object name. EXPECT is used because ASSERT returns
    // without a value and cannot stand in a function that returns a pointer.
    template <typename T> static T* Child(QWidget* parent, const char* name)
    {
        T* child = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // The row is scrolled into view first: the rectangle of a row outside the view lies outside
    // the viewport, and a click at its centre would hit nothing. Item views take their mouse
    // events on the viewport, so the click goes there.
    static void ClickIndex(QAbstractItemView* view, const QModelIndex& index)
    {
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // Returns false when no item has exactly this text, so the caller can report which text was
    // missing. With several equal items the first one is clicked.
    static bool ClickText(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        ClickIndex(list, list->model()->index(list->row(found.first()), 0));
        return true;
    }
    // The group, then the instrument of that name in the dialog's instrument table, as a person clicks them.
    static void ChooseInstrument(QWidget* dialog, const QString& group, const QString& name)
    {
        // The group comes first because choosing it fills the instrument table that is searched
        // next. ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(ClickText(Child<QListWidget>(dialog, "listWidget_group"), group)) << group.toStdString();
        auto* table = Child<QTableWidget>(dialog, "tableWidget_instruments");
        for (int r = 0; r < table->rowCount(); ++r) {
            // Matches the name stored with the row, not the text shown in the cell.
            if (table->item(r, 0)->data(Qt::UserRole).toString() == name) {
                ClickIndex(table, table->model()->index(r, 0));
                return;
            }
        }
        FAIL() << "no row " << name.toStdString();
    }
    // Column 0 names the part of the row. Column 1 holds the transposition, and a click there
    // selects the staff without naming a part, so the buttons then do nothing; the default is
    // therefore column 0.
    static void ClickStavesRow(QWidget* dialog, int row, int column = 0)
    {
        auto* table = Child<QTableWidget>(dialog, "tableWidget_staves");
        ClickIndex(table, table->model()->index(row, column));
    }
    // Reads one column from top to bottom. A part has one row per staff, so the two-staff piano
    // gives its name twice.
    static QStringList StavesColumn(QWidget* dialog, int column)
    {
        auto* table = Child<QTableWidget>(dialog, "tableWidget_staves");
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->item(r, column)->text();
        return texts;
    }
    // Writes a table row as "Flute 5-12", the same form that RangesOf gives for the staff's own
    // data, so that the two lists can be compared directly.
    static QStringList RangeRows(QWidget* dialog)
    {
        auto* table = Child<QTableWidget>(dialog, "tableWidget_stave_prop");
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r)
            rows << table->item(r, 0)->text() + QLatin1Char(' ') + table->item(r, 1)->text() +
                        QLatin1Char('-') + table->item(r, 2)->text();
        return rows;
    }
    // Keeps the order in which the staff holds its ranges, so a comparison with these rows checks
    // the order as well as the contents.
    static QStringList RangesOf(CScStaff* staff)
    {
        QStringList rows;
        for (const CInstrumentRange& range : staff->GetInstrumentRanges().GetRanges())
            rows << range.m_strName + QLatin1Char(' ') + QString::number(range.m_nStartBar) +
                        QLatin1Char('-') + QString::number(range.m_nEndBar);
        return rows;
    }

    // The range selection dialog answers with this instrument and these bars (OK), or is cancelled; every
    // message box is read and closed.
    void AnswerRanges(const QString& group, const QString& name, int start, int end, bool accept = true)
    {
        // Cleared with each new answer, so m_messages holds just the boxes raised since the latest
        // call.
        m_messages.clear();
        // The arguments are captured by value because the callback runs later, when a click opens
        // a dialog and this call has long returned. The fixture itself is captured by pointer,
        // which is how the box texts reach m_messages.
        m_driver = std::make_unique<uitest::ModalDriver>([=](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_messages << box->text();
                // A box with a Close button is closed by it, any other one by OK. Either click
                // ends the box's modal loop and lets the test go on.
                box->button(QMessageBox::Close) ? box->button(QMessageBox::Close)->click()
                                                : box->button(QMessageBox::Ok)->click();
                return;
            }
            // A modal window that is neither a message box nor the range selection is closed,
            // since leaving it open would keep the test waiting inside the click.
            auto* select = qobject_cast<CDlgSelectInstrumentRange*>(modal);
            if (!select) {
                modal->close();
                return;
            }
            // An empty group leaves the instrument the dialog opened with. Edits use this to
            // change the bars and keep the name.
            if (!group.isEmpty()) {
                ClickText(Child<QListWidget>(select, "listWidget_group"), group);
                ClickText(Child<QListWidget>(select, "listWidget_instrument"), name);
            }
            // The dialog keeps the start at or below the end, so the end is set second. From bars
            // 1-1, a start of 13 drags the end to 13, and the end of 20 then gives 13-20.
            Child<QSpinBox>(select, "spinBox_startBar")->setValue(start);
            Child<QSpinBox>(select, "spinBox_endBar")->setValue(end);
            if (accept)
                select->accept();
            else
                select->reject();
        });
    }
    // In the range table column 4 holds the edit button and column 5 the remove button. The cell
    // holds a container widget, so the button is looked up among its children.
    static void ClickRowButton(QWidget* dialog, int row, int column)
    {
        auto* table = Child<QTableWidget>(dialog, "tableWidget_stave_prop");
        QWidget* cell = table->cellWidget(row, column);
        ASSERT_NE(cell, nullptr);
        cell->findChild<QPushButton*>()->click();
    }

    // Owned by the fixture until a test releases it; after a release the reset in TearDown finds a
    // null pointer and does nothing.
    std::unique_ptr<CScScore> m_score;
    // Answers modal windows with the callback last given to AnswerRanges. It is null in tests that
    // expect no modal window.
    std::unique_ptr<uitest::ModalDriver> m_driver;
    // Texts of the message boxes closed since the last AnswerRanges call, in the order they came.
    QStringList m_messages;
    // Size of the undo history after set-up, the zero point of the step counts.
    int m_nBaseActions = 0;
};

TEST_F(CDlgChangeInstrumentTest, TheButtonsFollowTheLayout)
{
    struct Case
    {
        int mode;
        // The expected captions in the order in which the button area lists its children, so the
        // check covers the order too.
        QStringList shown;
    };
    const Case cases[] = {
        {ApplicationMode::kNotation,
         {QStringLiteral("Change Instrument"), QStringLiteral("Add instrument"),
          QStringLiteral("Remove Staff"), QStringLiteral("Staff up"), QStringLiteral("Staff Down")}},
        {ApplicationMode::kScan, {QStringLiteral("Change Instrument")}},
    };
    for (const Case& c : cases) {
        // The mode is set before the dialog is constructed, so the same score is opened once under
        // each mode.
        ApplicationMode::Set(c.mode);
        CDlgChangeInstrument dialog(nullptr, nullptr);
        dialog.SetScore(m_score.get());
        QStringList shown;
        // The dialog is not shown here, so isVisible would be false for each button. isHidden
        // tells whether a button was hidden explicitly, whatever the state of its window.
        for (QPushButton* button :
             dialog.findChild<QWidget*>(QStringLiteral("WidgetButtons"))->findChildren<QPushButton*>())
            if (!button->isHidden())
                shown << button->text();
        EXPECT_EQ(shown, c.shown) << c.mode;
    }
}

TEST_F(CDlgChangeInstrumentTest, ListsEveryStaffAndNumbersTheChannels)
{
    // The second argument is the staff to open for. With null the dialog starts without a score,
    // and SetScore supplies the one whose staves it lists.
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    EXPECT_EQ(StavesColumn(&dialog, 0), (QStringList{QStringLiteral("Piano"), QStringLiteral("Piano"),
                                                     QStringLiteral("Drum Set"), QStringLiteral("Violin")}));
    // The kit plays on no channel of its own: it has no program.
    EXPECT_EQ(Part(1)->GetProgramNo(), ScSoundCatalogue::kPercussionProgram);
    // Channels count from 0 over the pitched parts. The kit gets 255 and uses up no number, so the
    // violin after it takes 1 and not 2.
    EXPECT_EQ(Part(0)->GetAutoChannelNo(), 0);
    EXPECT_EQ(Part(1)->GetAutoChannelNo(), 255);
    EXPECT_EQ(Part(2)->GetAutoChannelNo(), 1);
    dialog.show();
    kit::SaveTestImage(dialog.grab().toImage());
    EXPECT_EQ(Actions(), m_nBaseActions) << "listing changes nothing";
}

TEST_F(CDlgChangeInstrumentTest, AutomaticChannelsAvoidThePercussionChannelAndStayValid)
{
    const short kit = ScSoundCatalogue::kPercussionProgram;
    struct Case
    {
        // One program per part, in score order; the number of entries also sets how many parts the
        // score gets.
        QVector<short> programs;
        QVector<int> channels;
    };
    // With eleven pitched parts the first nine take channels 0 to 8 and the tenth jumps to 10,
    // because channel 9, counted from zero, is the percussion channel in MIDI. Two kits alone both
    // get 255.
    const Case cases[] = {
        {{0, kit, 40}, {0, 255, 1}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
        {{kit, kit}, {255, 255}},
        // Seventeen pitched parts: 0..8, 10..15, then the count starts over.
        {QVector<short>(17, 0), {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 0, 1}},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (int i = 0; i < c.programs.size(); ++i)
            names << QStringLiteral("P%1").arg(i);
        auto score = kit::MakeNewScore(names, 1);
        for (int i = 0; i < c.programs.size(); ++i)
            score->GetPartList()->GetPartAt(i)->SetProgramNo(c.programs[i]);
        // The programs must be set before this call, because they decide which parts count as
        // percussion and are passed over.
        CDlgChangeInstrument::RenumberAutoChannels(score.get());
        QVector<int> channels;
        for (int i = 0; i < c.programs.size(); ++i)
            channels << score->GetPartList()->GetPartAt(i)->GetAutoChannelNo();
        EXPECT_EQ(channels, c.channels) << c.programs.size() << " parts";
    }
}

TEST_F(CDlgChangeInstrumentTest, AddInstrumentAppendsAPartInEverySystemAsOneUndoStep)
{
    // Walks the pages anew on each call instead of keeping a list, since adding a part and undoing
    // it can change the systems that a kept pointer would refer to.
    auto systems = [this] {
        QVector<CScSystem*> all;
        for (int p = 0; p < m_score->GetPageCount(); ++p)
            for (int s = 0; s < m_score->GetPage(p)->GetSystemCount(); ++s)
                all << m_score->GetPage(p)->GetSystemAt(s);
        return all;
    };
    auto systemStaves = [&] {
        QVector<int> counts;
        for (CScSystem* system : systems())
            counts << system->GetSystemStaffCount();
        return counts;
    };
    const QVector<int> before = systemStaves();
    // Without a system the loop over the systems further down would pass without checking
    // anything.
    ASSERT_FALSE(before.isEmpty());
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ChooseInstrument(&dialog, QStringLiteral("Woodwinds"), QStringLiteral("Flute"));
    Child<QPushButton>(&dialog, "addInstrument")->click();

    ASSERT_EQ(m_score->GetPartList()->GetPartCount(), 4);
    CScPart* flute = Part(3);
    EXPECT_EQ(QString(flute->GetPartName()), QStringLiteral("Flute"));
    EXPECT_EQ(flute->GetStaffCount(), 1);
    EXPECT_EQ(StavesColumn(&dialog, 0).last(), QStringLiteral("Flute"));
    EXPECT_EQ(dialog.GetSelectedStaff(), flute->GetStaffAt(0)) << "the new part's row is selected";
    // The piano has 0, the violin 1 and the kit none, so the new part is the third pitched one and
    // takes 2.
    EXPECT_EQ(flute->GetAutoChannelNo(), 2);
    const QVector<int> after = systemStaves();
    // The loop reads both lists by the same index, so a different number of systems has to stop
    // the test here.
    ASSERT_EQ(after.size(), before.size());
    for (int s = 0; s < after.size(); ++s) {
        EXPECT_EQ(after[s], before[s] + 1) << "system " << s;
        EXPECT_EQ(systems()[s]->GetSystemStaffAt(after[s] - 1)->GetPart(), flute)
            << "the flute is last in " << s;
    }
    // The part, its staff and its entry in each system form a single step, so the one Undo below
    // has to take back all of them.
    EXPECT_EQ(Actions(), m_nBaseActions + 1);

    m_score->GetActionManager()->Undo();
    EXPECT_EQ(m_score->GetPartList()->GetPartCount(), 3);
    EXPECT_EQ(systemStaves(), before);
}

TEST_F(CDlgChangeInstrumentTest, AnAddedPartTakesTheKeyInForceInEachBar)
{
    // D major, then B flat major from bar 13; the drum staff takes no key.
    for (int s = 0; s < m_score->GetPartList()->GetStaffCount(); ++s) {
        // Runs over the staves of the whole score, not over parts, so both piano staves get the
        // keys.
        CScStaff* staff = m_score->GetPartList()->GetStaffAt(s);
        if (!staff->HasKeySign())
            continue;
        // Bars count from 0 here, so b < 12 covers bars 1 to 12 as a musician counts them. Kind 1
        // stands for sharps and 2 for flats: (1, 2) is two sharps, D major, and (2, 2) is two
        // flats, B flat major.
        for (int b = 0; b < staff->GetBarCount(); ++b)
            b < 12 ? staff->GetBarAt(b)->SetKeySign(1, 2) : staff->GetBarAt(b)->SetKeySign(2, 2);
    }
    struct Case
    {
        const char* name;
        bool writtenKeys; // the view shows each part's written key, not the concert key
        // Kind and number of accidentals expected before the key change at index 12, and from
        // there on.
        int kind0, count0, kind12, count12;
    };
    // A clarinet in B flat sounds a tone below what is written, so its written keys lie a tone
    // higher: two sharps become four, and two flats become none, where the kind is 0 as well. With
    // written keys off the clarinet gets the same keys as the flute.
    const Case cases[] = {
        {"Flute", true, 1, 2, 2, 2},
        {"Clarinet in Bb", true, 1, 4, 0, 0}, // a tone above the sound: E major, then C major
        {"Clarinet in Bb", false, 1, 2, 2, 2},
    };
    for (const Case& c : cases) {
        // Set before the part is added, because the new staff gets its key signs as part of the
        // adding and they depend on this setting.
        m_score->GetHeadView()->SetViewTransScore(c.writtenKeys);
        CDlgChangeInstrument dialog(nullptr, nullptr);
        dialog.SetScore(m_score.get());
        dialog.show();
        ChooseInstrument(&dialog, QStringLiteral("Woodwinds"), QLatin1String(c.name));
        Child<QPushButton>(&dialog, "addInstrument")->click();
        // The cases share one score and leave their parts in it, so the new part is at index 3,
        // then 4, then 5. Taking the last one finds it each time.
        CScPart* added = Part(m_score->GetPartList()->GetPartCount() - 1);
        ASSERT_EQ(QString(added->GetPartName()), QLatin1String(c.name));
        CScStaff* staff = added->GetStaffAt(0);
        ASSERT_EQ(staff->GetBarCount(), 24);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            const int kind = b < 12 ? c.kind0 : c.kind12;
            const int count = b < 12 ? c.count0 : c.count12;
            EXPECT_EQ(staff->GetBarAt(b)->GetKeyAcciKind(), kind) << c.name << c.writtenKeys << " bar " << b;
            EXPECT_EQ(staff->GetBarAt(b)->GetKeyAcciCount(), count) << c.name << c.writtenKeys << " bar " << b;
        }
    }
}

// A changed instrument is written for its own transposition from the key the part sounds in, however often
// it changes: concert D major is E major for a clarinet in B flat and D major again for a flute.
TEST_F(CDlgChangeInstrumentTest, AChangedInstrumentShowsTheSoundingKeyWrittenForItsTransposition)
{
    m_score->GetHeadView()->SetViewTransScore(true);
    CScPart* violin = Part(2);
    CScStaff* staff = violin->GetStaffAt(0);
    // GetNextBar gives null after the last bar, which ends the loop, so the key covers the whole
    // staff.
    for (CScBar* bar = staff->GetBarAt(0); bar; bar = bar->GetNextBar())
        bar->SetKeySign(1, 2);
    struct Case
    {
        const char* group;
        const char* name;
        int count; // sharps written in bar 5
    };
    // Both changes act on the same part, one after the other. If the second took the clarinet's
    // written E major for the sounding key, the flute would show four sharps; it has to go back to
    // the sounding D major with its two.
    for (Case c : {Case{"Woodwinds", "Clarinet in Bb", 4}, Case{"Woodwinds", "Flute", 2}}) {
        CDlgChangeInstrument dialog(nullptr, nullptr);
        dialog.SetScore(m_score.get());
        dialog.show();
        ClickStavesRow(&dialog, 3);
        ChooseInstrument(&dialog, QLatin1String(c.group), QLatin1String(c.name));
        Child<QPushButton>(&dialog, "changeInstrument_2")->click();
        ASSERT_EQ(QString(violin->GetInstrumentName()), QLatin1String(c.name));
        EXPECT_EQ(staff->GetBarAt(5)->GetKeyAcciKind(), 1) << c.name;
        EXPECT_EQ(staff->GetBarAt(5)->GetKeyAcciCount(), c.count) << c.name;
    }
}

TEST_F(CDlgChangeInstrumentTest, PianoToViolinIsOneStepOnEveryStaff)
{
    CScPart* piano = Part(0);
    CScStaff* lower = piano->GetStaffAt(1);
    // Read from bar 0 but compared with bar 5 after the undo, which works because the untouched
    // staff keeps one clef throughout.
    const int lowerClef = lower->GetBarAt(0)->GetClefType();
    const short pianoProgram = piano->GetProgramNo();
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    // Just the row of the upper staff is clicked. The instrument belongs to the part, so the lower
    // staff has to change with it.
    ClickStavesRow(&dialog, 0);
    ChooseInstrument(&dialog, QStringLiteral("Strings"), QStringLiteral("Violin"));
    Child<QPushButton>(&dialog, "changeInstrument_2")->click();

    EXPECT_EQ(QString(piano->GetPartName()), QStringLiteral("Violin"));
    EXPECT_EQ(QString(piano->GetInstrumentName()), QStringLiteral("Violin"));
    EXPECT_EQ(piano->GetStaffCount(), 2);
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ(piano->GetStaffAt(s)->GetBarAt(5)->GetClefType(), 1)
            << "staff " << s << " takes the treble clef";
    EXPECT_EQ(StavesColumn(&dialog, 0).first(), QStringLiteral("Violin"));
    // Names, program and the clefs of two staves change together but count as one step. The single
    // Undo below therefore has to bring back the part name, the program and the lower staff's
    // clef.
    EXPECT_EQ(Actions(), m_nBaseActions + 1);

    m_score->GetActionManager()->Undo();
    EXPECT_EQ(QString(piano->GetPartName()), QStringLiteral("Piano"));
    EXPECT_EQ(piano->GetProgramNo(), pianoProgram);
    EXPECT_EQ(lower->GetBarAt(5)->GetClefType(), lowerClef);
}

TEST_F(CDlgChangeInstrumentTest, AChangedInstrumentJoinsANeighbourOfTheSameNameAndLeavesItWhenItChangesAgain)
{
    CScStaff* drums = Part(1)->GetStaffAt(0);
    CScStaff* violin = Part(2)->GetStaffAt(0);
    // Selects which connection GetStaffConnection reports, here the one that groups neighbouring
    // staves of the same instrument.
    constexpr int kGrouping = 2;
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ClickStavesRow(&dialog, 2);
    ChooseInstrument(&dialog, QStringLiteral("Strings"), QStringLiteral("Violin"));
    Child<QPushButton>(&dialog, "changeInstrument_2")->click();
    ASSERT_EQ(QString(Part(1)->GetInstrumentName()), QStringLiteral("Violin"));
    // Two violins in a row are grouped, the upper one opening the join.
    EXPECT_EQ(drums->GetStaffConnection(kGrouping), 1);
    // The upper staff holds 1, which opens the join, and the lower one 3 at its other end. Both
    // read 0 when the staves are not joined.
    EXPECT_EQ(violin->GetStaffConnection(kGrouping), 3);
    EXPECT_EQ(Actions(), m_nBaseActions + 1);

    ClickStavesRow(&dialog, 2);
    ChooseInstrument(&dialog, QStringLiteral("Woodwinds"), QStringLiteral("Flute"));
    Child<QPushButton>(&dialog, "changeInstrument_2")->click();
    ASSERT_EQ(QString(Part(1)->GetInstrumentName()), QStringLiteral("Flute"));
    // Just the upper part was changed, yet the violin's end of the join has to go as well; a 3
    // left there would close a join that nothing opens.
    EXPECT_EQ(drums->GetStaffConnection(kGrouping), 0);
    EXPECT_EQ(violin->GetStaffConnection(kGrouping), 0);

    // The join was part of the change's one step.
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(drums->GetStaffConnection(kGrouping), 1);
    EXPECT_EQ(violin->GetStaffConnection(kGrouping), 3);
    // Takes back the first change, from drum set to violin, and with it the join that this change
    // made.
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(drums->GetStaffConnection(kGrouping), 0);
    EXPECT_EQ(violin->GetStaffConnection(kGrouping), 0);
}

TEST_F(CDlgChangeInstrumentTest, TranspositionAndProgramOfTheAssignment)
{
    struct Case
    {
        const char* group;
        const char* name;
        int transpose;
        bool kit;
    };
    // A listed pitched row whose name the dictionary lacks: it takes no transposition.
    QByteArray lackingGroup;
    // The table of cases below holds raw pointers into these two byte arrays, so they have to live
    // as long as the cases are used.
    QByteArray lacking;
    // The row is searched for at run time, so the test does not depend on a particular name being
    // absent from the dictionary. Foreign names, unpitched staves and guitars are passed over, and
    // a negative index means that the dictionary has no such name.
    for (const CDefaultInstrument_Info& row : GetDefaultInstruments()) {
        if (!row.m_bForeignName && !row.m_strName.isEmpty() && row.m_nStaffType == 0 &&
            QString(row.m_strGroup) != QLatin1String("Guitars") &&
            ScSoundCatalogue::FindInstrumentByLongName(row.m_strName) < 0) {
            lackingGroup = QString(row.m_strGroup).toUtf8();
            lacking = QString(row.m_strName).toUtf8();
            break;
        }
    }
    // If the dictionary knew each candidate row there would be nothing to test, so an empty result
    // fails here instead of clicking an empty name.
    ASSERT_FALSE(lacking.isEmpty());
    const Case cases[] = {
        {"Guitars", "Acoustic Guitar", -12, false}, // every guitar, whatever the dictionary holds
        {"Woodwinds", "Clarinet in Bb", -2, false},
        {"Woodwinds", "Flute", 0, false},
        {lackingGroup.constData(), lacking.constData(), 0, false},
        {"Percussion", "Drum Set", 0, true},
    };
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    for (const Case& c : cases) {
        // The cases change the same part in turn, so each one also has to replace what the last
        // one left: -12 from the guitar gives way to -2 for the clarinet and then to 0 for the
        // flute.
        ClickStavesRow(&dialog, 3);
        ChooseInstrument(&dialog, QLatin1String(c.group), QLatin1String(c.name));
        Child<QPushButton>(&dialog, "changeInstrument_2")->click();
        CScPart* part = Part(2);
        EXPECT_EQ(QString(part->GetPartName()), QLatin1String(c.name));
        EXPECT_EQ(part->GetNoteTransposeEffect().GetTranspose(), c.transpose) << c.name;
        EXPECT_EQ(StavesColumn(&dialog, 1).last(), QString::number(c.transpose)) << c.name;
        // Compares two truth values: the part must have the percussion program for the drum set
        // and some other program for the rest.
        EXPECT_EQ(part->GetProgramNo() == ScSoundCatalogue::kPercussionProgram, c.kit) << c.name;
    }
}

TEST_F(CDlgChangeInstrumentTest, AStaffChangedToADrumKitTakesTheKitsDrums)
{
    CScStaff* staff = Part(2)->GetStaffAt(0);
    // The violin's staff starts without drums, so those found later can come from nowhere but the
    // change.
    ASSERT_EQ(staff->GetPercInfoList()->GetPercInfoCount(), 0);
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ClickStavesRow(&dialog, 3);
    ChooseInstrument(&dialog, QStringLiteral("Percussion"), QStringLiteral("Drum Set"));
    Child<QPushButton>(&dialog, "changeInstrument_2")->click();
    ASSERT_EQ(staff->GetStaffType(), 1);
    CScPercInfoList* map = staff->GetPercInfoList();
    EXPECT_EQ(map->GetPercInfoCount(), 11);
    // A note written in the third space is the snare drum, one above the top line the closed hi-hat.
    ASSERT_NE(map->FindByDiat(42), nullptr);
    // FindByDiat takes a staff position counted in diatonic steps and GetMIDIKey gives the sound.
    // The 42 appears in both roles: as a position it is the third space, as a MIDI key it is the
    // closed hi-hat, while key 38 is the snare.
    EXPECT_EQ(map->FindByDiat(42)->GetMIDIKey(), 38);
    ASSERT_NE(map->FindByDiat(46), nullptr);
    EXPECT_EQ(map->FindByDiat(46)->GetMIDIKey(), 42);

    // A one-line kit brings its single drum on the line.
    ClickStavesRow(&dialog, 3);
    ChooseInstrument(&dialog, QStringLiteral("Percussion"), QStringLiteral("Triangle"));
    Child<QPushButton>(&dialog, "changeInstrument_2")->click();
    // The eleven drums of the first kit are replaced, not added to. The pointer was taken before
    // this change and is read again here, so the staff has to refill the same list and not swap it
    // for another.
    ASSERT_EQ(map->GetPercInfoCount(), 1);
    EXPECT_EQ(map->GetPercInfoAt(0)->GetMIDIKey(), 81);
    EXPECT_EQ(map->GetPercInfoAt(0)->GetStaffStep(), -4);
}

TEST_F(CDlgChangeInstrumentTest, RemoveStaffRemovesTheSelectedStaff)
{
    CScPart* piano = Part(0);
    CScStaff* upper = piano->GetStaffAt(0);
    CScStaff* lower = piano->GetStaffAt(1);
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ClickStavesRow(&dialog, 1);
    // Makes sure the click chose the lower staff, since removing the upper one would also leave a
    // single staff.
    ASSERT_EQ(dialog.GetSelectedStaff(), lower);
    Child<QPushButton>(&dialog, "RemoveStaff")->click();
    ASSERT_EQ(piano->GetStaffCount(), 1);
    EXPECT_EQ(piano->GetStaffAt(0), upper);
    // Four rows less the removed staff. The piano keeps its first row, and the part itself stays
    // in the score.
    EXPECT_EQ(StavesColumn(&dialog, 0).size(), 3);
    EXPECT_EQ(Actions(), m_nBaseActions + 1);
    m_score->GetActionManager()->Undo();
    EXPECT_EQ(piano->GetStaffCount(), 2);

    // The last part of a score stays.
    auto single = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    CDlgChangeInstrument alone(nullptr, nullptr);
    alone.SetScore(single.get());
    alone.show();
    // Has to stand before the click on RemoveStaff, because that click does not return until the
    // message box is closed.
    AnswerRanges(QString(), QString(), 1, 1); // only the message box comes
    ClickStavesRow(&alone, 0);
    Child<QPushButton>(&alone, "RemoveStaff")->click();
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("You can not delete this staff!")});
    EXPECT_EQ(single->GetPartList()->GetPartCount(), 1);
}

TEST_F(CDlgChangeInstrumentTest, StaffUpAndDownMoveTheWholePart)
{
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    CScPart* violin = Part(2);
    ClickStavesRow(&dialog, 3);
    Child<QPushButton>(&dialog, "StaffUp")->click();
    EXPECT_EQ(Part(1), violin);
    EXPECT_EQ(StavesColumn(&dialog, 0), (QStringList{QStringLiteral("Piano"), QStringLiteral("Piano"),
                                                     QStringLiteral("Violin"), QStringLiteral("Drum Set")}));
    EXPECT_EQ(dialog.GetSelectedStaff(), violin->GetStaffAt(0)) << "the moved part stays selected";
    // No row is clicked between the two moves. StaffDown acts on the row that StaffUp left
    // selected, so a lost selection would leave the violin in the middle.
    Child<QPushButton>(&dialog, "StaffDown")->click();
    EXPECT_EQ(Part(2), violin);
    // Each move is a step of its own, even though the second one restores the first order.
    EXPECT_EQ(Actions(), m_nBaseActions + 2);
}

TEST_F(CDlgChangeInstrumentTest, CancelKeepsWhatTheButtonsDidAndChangesNothingElse)
{
    {
        CDlgChangeInstrument dialog(nullptr, nullptr);
        dialog.SetScore(m_score.get());
        dialog.show();
        ClickStavesRow(&dialog, 0);
        ChooseInstrument(&dialog, QStringLiteral("Brass"), QStringLiteral("Trumpet in Bb"));
        // The change button was not pressed, so nothing has been applied when the dialog closes.
        // The inner block destroys the dialog before the score is read, which includes whatever
        // its destruction might do.
        Child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(QString(Part(0)->GetPartName()), QStringLiteral("Piano")) << "choosing alone changes nothing";
    EXPECT_EQ(Actions(), m_nBaseActions);
    {
        CDlgChangeInstrument dialog(nullptr, nullptr);
        dialog.SetScore(m_score.get());
        dialog.show();
        ClickStavesRow(&dialog, 0);
        ChooseInstrument(&dialog, QStringLiteral("Brass"), QStringLiteral("Trumpet in Bb"));
        Child<QPushButton>(&dialog, "changeInstrument_2")->click();
        // Here the change has been applied by its own button before Cancel. Cancel closes the
        // dialog but takes nothing back; that is left to the undo history.
        Child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    }
    EXPECT_EQ(QString(Part(0)->GetPartName()), QStringLiteral("Trumpet in Bb"));
    EXPECT_EQ(Actions(), m_nBaseActions + 1);
}

TEST_F(CDlgChangeInstrumentTest, AddedRangesAreCheckedAgainstTheStaff)
{
    CScStaff* violin = Part(2)->GetStaffAt(0);
    // Stored directly on the staff, without the dialog, so each case below meets a range at bars
    // 5-12 that is already there.
    ASSERT_TRUE(violin->AddInstrumentRange(QStringLiteral("Flute"), 5, 12));
    const QString overlap =
        QStringLiteral("The selected range overlaps range 5-12\nof the \"Flute\" instrument!");
    struct Case
    {
        int start;
        int end;
        QString message; // empty: taken
    };
    // Both ends of a range belong to it, so 12-20 and 1-5 each share one bar with 5-12 and are
    // refused, while 13-20 and 1-4 just touch it and fit. The score has 24 bars: 25-30 lies wholly
    // outside and 20-25 is one bar too long. The accepted cases come last, so the refused ones
    // meet just the flute.
    const Case cases[] = {
        {12, 20, overlap},
        {1, 5, overlap},
        {25, 30, QStringLiteral("Failed to add the instrument range!")}, // past the last bar
        {20, 25, QStringLiteral("Failed to add the instrument range!")},
        {13, 20, QString()},
        {1, 4, QString()},
    };
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ClickStavesRow(&dialog, 3);
    for (const Case& c : cases) {
        // Taken anew for each case, because an accepted range changes what the following cases
        // start from.
        const QStringList before = RangesOf(violin);
        AnswerRanges(QStringLiteral("Woodwinds"), QStringLiteral("Oboe"), c.start, c.end);
        Child<QPushButton>(&dialog, "pushButton_addRange")->click();
        const QString bars = QStringLiteral("%1-%2").arg(c.start).arg(c.end);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_messages.isEmpty()) << bars.toStdString();
            EXPECT_TRUE(RangesOf(violin).contains(QStringLiteral("Oboe ") + bars)) << bars.toStdString();
        } else {
            EXPECT_EQ(m_messages, QStringList{c.message}) << bars.toStdString();
            EXPECT_EQ(RangesOf(violin), before) << bars.toStdString();
        }
    }
    // The oboe's 13-20 was added before its 1-4, so this order shows sorting by start bar and not
    // the order of adding.
    const QStringList expected{QStringLiteral("Oboe 1-4"), QStringLiteral("Flute 5-12"),
                               QStringLiteral("Oboe 13-20")};
    EXPECT_EQ(RangeRows(&dialog), expected) << "the table lists by start bar";
    EXPECT_EQ(RangesOf(violin), expected);
    EXPECT_EQ(Actions(), m_nBaseActions) << "ranges stay outside the undo history";

    // A cancelled selection adds nothing.
    AnswerRanges(QStringLiteral("Woodwinds"), QStringLiteral("Oboe"), 21, 22, false);
    // Bars 21-22 are free and inside the score, so they would be accepted if the dialog were not
    // cancelled.
    Child<QPushButton>(&dialog, "pushButton_addRange")->click();
    EXPECT_EQ(RangesOf(violin), expected);
}

TEST_F(CDlgChangeInstrumentTest, AnEditIsCheckedBeforeTheOldRangeLeaves)
{
    CScStaff* violin = Part(2)->GetStaffAt(0);
    ASSERT_TRUE(violin->AddInstrumentRange(QStringLiteral("Flute"), 5, 12));
    ASSERT_TRUE(violin->AddInstrumentRange(QStringLiteral("Oboe"), 15, 18));
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ClickStavesRow(&dialog, 3);
    ASSERT_EQ(RangeRows(&dialog).size(), 2);
    struct Case
    {
        int row;
        int start;
        int end;
        QString message;
        QStringList ranges;
    };
    // What the staff holds at the start, and what the first three cases have to leave as it was.
    const QStringList unchanged{QStringLiteral("Flute 5-12"), QStringLiteral("Oboe 15-18")};
    // The cases run on the same staff in turn. 10-16 meets the oboe at bar 15 and is refused. 5-12
    // is the flute's own place, which the overlap check has to leave out. 2-14 ends one bar before
    // the oboe and is taken.
    const Case cases[] = {
        // Past the last bar: refused before the old range leaves, so it stays.
        {1, 15, 40, QStringLiteral("Failed to edit the instrument range!"), unchanged},
        {0, 10, 16, QStringLiteral("The selected range overlaps range 15-18\nof the \"Oboe\" instrument!"),
         unchanged},
        {0, 5, 12, QString(), unchanged}, // unchanged: it does not meet itself
        {0, 2, 14, QString(), {QStringLiteral("Flute 2-14"), QStringLiteral("Oboe 15-18")}},
    };
    for (const Case& c : cases) {
        // No group is given, so the edit keeps the instrument of the row and changes just the
        // bars.
        AnswerRanges(QString(), QString(), c.start, c.end);
        ClickRowButton(&dialog, c.row, 4);
        EXPECT_EQ(m_messages, c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.start << "-" << c.end;
        EXPECT_EQ(RangesOf(violin), c.ranges) << c.start << "-" << c.end;
    }
    EXPECT_EQ(RangeRows(&dialog), RangesOf(violin));

    // Row 1 is the oboe, since the rows go by start bar and the flute now starts at 2. Removing
    // needs no range dialog.
    ClickRowButton(&dialog, 1, 5);
    EXPECT_EQ(RangesOf(violin), QStringList{QStringLiteral("Flute 2-14")});
    EXPECT_EQ(RangeRows(&dialog), RangesOf(violin));
}

// Ranges stay outside the undo history, so the project's changed mark is all that asks for a save before a
// close: every stored change sets it, and a refused or cancelled one does not.
TEST_F(CDlgChangeInstrumentTest, AStoredRangeChangeMarksTheProjectChangedAndARefusedOneDoesNot)
{
    // Stands in for the frame that keeps the changed mark and counts how often the mark is set, so
    // two marks for one change would show up as well.
    class MarkingHost : public HeadlessFrameCommandHost
    {
    public:
        void SetChanged() override { ++marks; }
        int marks = 0;
    } host;
    FrameCommandHost::Register(&host);
    // Unregisters the host in its destructor, so this happens even when an ASSERT leaves the test
    // early. It is declared after the host and so destroyed before it, while the pointer is still
    // valid.
    struct HostBack
    {
        const FrameCommandHost* host;
        ~HostBack() { FrameCommandHost::Unregister(host); }
    } hostBack{&host};

    enum Kind
    {
        kAdd,
        kEdit,
        kRemove
    };
    struct Case
    {
        const char* name;
        Kind kind;
        int start;
        int end;
        // Whether the range dialog is closed with OK; a removal opens no such dialog and does not
        // use it.
        bool accept;
        // Whether the project must be marked as changed, exactly once, by this case.
        bool marked;
    };
    // The cases build on each other. The first stores 5-12, which 10-14 then overlaps. 13-20 would
    // fit but is cancelled, and 20-30 runs past bar 24. An edit that keeps 5-12 is still stored
    // and so sets the mark, and the removal takes away the one range left.
    const Case cases[] = {
        {"add", kAdd, 5, 12, true, true},
        {"add over it", kAdd, 10, 14, true, false},
        {"add cancelled", kAdd, 13, 20, false, false},
        {"add past the last bar", kAdd, 20, 30, true, false},
        {"edit to the same bars", kEdit, 5, 12, true, true},
        {"edit past the last bar", kEdit, 5, 40, true, false},
        {"edit cancelled", kEdit, 1, 3, false, false},
        {"remove", kRemove, 0, 0, true, true},
    };
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ClickStavesRow(&dialog, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter runs on over the cases, so each case looks at its own increase.
        const int before = host.marks;
        if (c.kind == kRemove) {
            ClickRowButton(&dialog, 0, 5);
        } else {
            AnswerRanges(c.kind == kAdd ? QStringLiteral("Woodwinds") : QString(),
                         c.kind == kAdd ? QStringLiteral("Oboe") : QString(), c.start, c.end, c.accept);
            if (c.kind == kAdd)
                Child<QPushButton>(&dialog, "pushButton_addRange")->click();
            else
                ClickRowButton(&dialog, 0, 4);
        }
        EXPECT_EQ(host.marks - before, c.marked ? 1 : 0);
    }
    // The one range that was stored has been removed, and none of the refused or cancelled ones
    // slipped in.
    EXPECT_TRUE(RangesOf(Part(2)->GetStaffAt(0)).isEmpty());
}

TEST_F(CDlgChangeInstrumentTest, RangesSurviveSavingAndReopening)
{
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ClickStavesRow(&dialog, 0);
    AnswerRanges(QStringLiteral("Woodwinds"), QStringLiteral("Flute"), 5, 12);
    Child<QPushButton>(&dialog, "pushButton_addRange")->click();
    ClickStavesRow(&dialog, 3);
    AnswerRanges(QStringLiteral("Brass"), QStringLiteral("Tuba"), 2, 3);
    Child<QPushButton>(&dialog, "pushButton_addRange")->click();
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    m_driver.reset();

    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("ranges.ctnf"));
    {
        // This project lives in its own block and is gone before the archive is read, so the
        // ranges found later come from the file.
        COCRMusic project;
        // release() ends the fixture's ownership and leaves m_score null, so the score is not
        // deleted a second time in TearDown.
        project.SetScore(m_score.release(), true);
        ASSERT_TRUE(project.SaveProjectArchive(CMString(path)));
    }
    COCRMusic reopened;
    ASSERT_TRUE(reopened.ReadProjectArchive(CMString(path)));
    CScScore* back = reopened.GetScore();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(RangesOf(back->GetPartList()->GetPartAt(0)->GetStaffAt(0)),
              QStringList{QStringLiteral("Flute 5-12")});
    // The range was added for the piano's upper staff. Ranges belong to a staff and not to its
    // part, so the lower one has to come back without any.
    EXPECT_TRUE(RangesOf(back->GetPartList()->GetPartAt(0)->GetStaffAt(1)).isEmpty());
    EXPECT_EQ(RangesOf(back->GetPartList()->GetPartAt(2)->GetStaffAt(0)),
              QStringList{QStringLiteral("Tuba 2-3")});
}

TEST_F(CDlgChangeInstrumentTest, TheSortButtonsOrderByTranspositionNumerically)
{
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    ASSERT_TRUE(ClickText(Child<QListWidget>(&dialog, "listWidget_group"), QStringLiteral("Woodwinds")));
    auto* table = Child<QTableWidget>(&dialog, "tableWidget_instruments");
    // Reads the transposition column as numbers. Ordered as text, "-2" would come before "-9", so
    // comparing numbers is what tells the two kinds of sorting apart.
    auto column = [table] {
        QVector<int> values;
        for (int r = 0; r < table->rowCount(); ++r)
            values << table->item(r, 1)->text().toInt();
        return values;
    };
    // At least two different values have to be present, because a column of equal values would
    // pass in any order.
    ASSERT_TRUE(column().contains(-2) && column().contains(0));
    Child<QToolButton>(&dialog, "toolButton_sortInstrument_asc")->click();
    // The expected order is made from the table's own values, so the test holds whatever
    // instruments the group contains.
    QVector<int> sorted = column();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(column(), sorted);
    Child<QToolButton>(&dialog, "toolButton_sortInstrument_desc")->click();
    std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(column(), sorted);
}

TEST_F(CDlgChangeInstrumentTest, OpenedForOneStaffListsOnlyIt)
{
    CScStaff* violin = Part(2)->GetStaffAt(0);
    // The staff is given to the constructor and SetScore is not called; the dialog has to reach
    // the score through the staff.
    CDlgChangeInstrument dialog(nullptr, violin);
    dialog.show();
    EXPECT_EQ(dialog.GetScore(), m_score.get());
    EXPECT_EQ(StavesColumn(&dialog, 0), QStringList{QStringLiteral("Violin")});
    // The violin is row 3 in the full table but row 0 here, because the list holds just this one
    // staff.
    ClickStavesRow(&dialog, 0);
    ChooseInstrument(&dialog, QStringLiteral("Strings"), QStringLiteral("Viola"));
    Child<QPushButton>(&dialog, "changeInstrument_2")->click();
    EXPECT_EQ(QString(Part(2)->GetPartName()), QStringLiteral("Viola"));
    EXPECT_EQ(StavesColumn(&dialog, 0), QStringList{QStringLiteral("Viola")});
    EXPECT_EQ(QString(Part(0)->GetPartName()), QStringLiteral("Piano"));
}

// The selection dialog on its own: the bars never cross, a preset finds its group.
TEST_F(CDlgChangeInstrumentTest, TheRangeSelectionKeepsStartAtMostEnd)
{
    CDlgSelectInstrumentRange dialog(nullptr, nullptr);
    auto* start = Child<QSpinBox>(&dialog, "spinBox_startBar");
    auto* end = Child<QSpinBox>(&dialog, "spinBox_endBar");
    struct Step
    {
        bool setStart;
        int value;
        int start;
        int end;
    };
    // Start 7 pulls the end up to 7, and end 10 then moves alone. End 3 lies below the start and
    // pulls it down to 3. Start 2 lies below the end, which stays at 3.
    const Step steps[] = {{true, 7, 7, 7}, {false, 10, 7, 10}, {false, 3, 3, 3}, {true, 2, 2, 3}};
    for (const Step& s : steps) {
        (s.setStart ? start : end)->setValue(s.value);
        EXPECT_EQ(dialog.GetStartBar(), s.start) << s.value;
        EXPECT_EQ(dialog.GetEndBar(), s.end) << s.value;
        EXPECT_EQ(start->value(), s.start);
        EXPECT_EQ(end->value(), s.end);
    }

    // Presets an instrument by name alone. The dialog has to find its group, fill the list from it
    // and make the name current.
    dialog.SetInstrumentRange(QStringLiteral("Tuba"), 4, 9);
    EXPECT_EQ(dialog.GetInstrumentName(), QStringLiteral("Tuba"));
    EXPECT_EQ(Child<QListWidget>(&dialog, "listWidget_group")->currentItem()->text(),
              QStringLiteral("Brass"));
    EXPECT_EQ(Child<QListWidget>(&dialog, "listWidget_instrument")->currentItem()->text(),
              QStringLiteral("Tuba"));
    EXPECT_EQ(Child<QLabel>(&dialog, "label_selectedInstrument")->text(), QStringLiteral("Tuba"));
    EXPECT_EQ(start->value(), 4);
    EXPECT_EQ(end->value(), 9);

    // A name the catalogue lacks leaves the first instrument of the group in sorted order.
    CDlgSelectInstrumentRange unknown(nullptr, nullptr);
    unknown.SetInstrumentRange(QStringLiteral("Theremin 2000"), 1, 2);
    QListWidget* instruments = Child<QListWidget>(&unknown, "listWidget_instrument");
    EXPECT_EQ(unknown.GetInstrumentName(), instruments->item(0)->text());
    // The row is checked besides the name, so that the list shows the same choice as the dialog
    // reports.
    EXPECT_EQ(instruments->currentRow(), 0);
}

// The instrument given back is the list's current row however it became current, not the last one clicked.
TEST_F(CDlgChangeInstrumentTest, TheRangeSelectionTakesTheInstrumentChosenByKeys)
{
    CDlgSelectInstrumentRange dialog(nullptr, nullptr);
    dialog.show();
    auto* groups = Child<QListWidget>(&dialog, "listWidget_group");
    auto* instruments = Child<QListWidget>(&dialog, "listWidget_instrument");
    ASSERT_TRUE(ClickText(groups, QStringLiteral("Woodwinds")));
    ASSERT_TRUE(ClickText(instruments, QStringLiteral("Alto Flute")));
    ASSERT_EQ(dialog.GetInstrumentName(), QStringLiteral("Alto Flute"));

    instruments->setFocus();
    // Typing in a list view searches for an item that starts with the typed text and makes it
    // current, without any click.
    QTest::keyClicks(instruments, QStringLiteral("Oboe"));
    ASSERT_EQ(instruments->currentItem()->text(), QStringLiteral("Oboe"));
    EXPECT_EQ(dialog.GetInstrumentName(), QStringLiteral("Oboe"));
    EXPECT_EQ(Child<QLabel>(&dialog, "label_selectedInstrument")->text(), QStringLiteral("Oboe"));

    // Kept so that the next check can name the row below, whatever instrument stands there.
    const int row = instruments->currentRow();
    QTest::keyClick(instruments, Qt::Key_Down);
    EXPECT_EQ(dialog.GetInstrumentName(), instruments->item(row + 1)->text());

    // A group reached with the arrows fills the list and chooses its first instrument.
    groups->setFocus();
    // The arrow key must move on by exactly one group; otherwise the list checked below would
    // belong to the old one.
    const int group = groups->currentRow();
    QTest::keyClick(groups, Qt::Key_Down);
    ASSERT_EQ(groups->currentRow(), group + 1);
    ASSERT_GT(instruments->count(), 0);
    EXPECT_EQ(instruments->currentRow(), 0);
    EXPECT_EQ(dialog.GetInstrumentName(), instruments->item(0)->text());
}

// Each group lists its own instruments once, by their English names: the catalogue's German and Italian
// rows ("Sopran", "Alt", "Flöte") stay out of the lists, and a brass section or a kalimba is no keyboard.
TEST_F(CDlgChangeInstrumentTest, TheGroupsListTheirOwnInstrumentsOnceInEnglish)
{
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    auto* groups = Child<QListWidget>(&dialog, "listWidget_group");
    auto* table = Child<QTableWidget>(&dialog, "tableWidget_instruments");
    // Clicks the group and returns the names shown in the table's first column. It reads the
    // visible text, since what a person sees listed is the point here.
    auto listed = [&](const char* group) {
        EXPECT_TRUE(ClickText(groups, QLatin1String(group))) << group;
        QStringList names;
        for (int r = 0; r < table->rowCount(); ++r)
            names << table->item(r, 0)->text();
        return names;
    };
    const QStringList singers = listed("Singers");
    EXPECT_TRUE(singers.contains(QStringLiteral("Soprano")) && singers.contains(QStringLiteral("Alto")));
    // The list is searched for whole strings, so "Sopran" does not match the "Soprano" that has to
    // be there.
    for (const char* name : {"Sopran", "Alt", "Bariton", "Chor"})
        EXPECT_FALSE(singers.contains(QLatin1String(name))) << name;
    // Tenor is spelled the same in German and English, so a foreign row would not show up as a
    // strange name but as a second Tenor.
    EXPECT_EQ(singers.count(QStringLiteral("Tenor")), 1);
    EXPECT_FALSE(listed("Woodwinds").contains(QString::fromUtf8("Flöte")));
    const QStringList keyboards = listed("Keyboards");
    EXPECT_TRUE(keyboards.contains(QStringLiteral("Piano")));
    EXPECT_FALSE(keyboards.contains(QStringLiteral("Brass")));
    EXPECT_FALSE(keyboards.contains(QStringLiteral("Kalimba")));
    EXPECT_TRUE(listed("Brass").contains(QStringLiteral("Brass")));
    EXPECT_TRUE(listed("Percussion").contains(QStringLiteral("Kalimba")));
    // The German rows still name their instruments for what reads printed names.
    EXPECT_NE(FindDefaultInstrument(CMString("Sopran")), nullptr);
}

// A group reached with the arrows fills the instrument table as a click on it does, and its first
// instrument is the one chosen.
TEST_F(CDlgChangeInstrumentTest, TheInstrumentTableFollowsAGroupChosenByKeys)
{
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    auto* groups = Child<QListWidget>(&dialog, "listWidget_group");
    auto* table = Child<QTableWidget>(&dialog, "tableWidget_instruments");
    // Joins the names into one string, which makes the whole list comparable at once and readable
    // when a check fails.
    auto firstColumn = [table]() {
        QStringList names;
        for (int r = 0; r < table->rowCount(); ++r)
            names << table->item(r, 0)->text();
        return names.join(QLatin1Char('|')).toStdString();
    };
    // Both lists are first recorded by clicking, and the arrow keys have to produce the same ones
    // afterwards.
    ASSERT_TRUE(ClickText(groups, QStringLiteral("Strings")));
    const std::string strings = firstColumn();
    ASSERT_TRUE(ClickText(groups, QStringLiteral("Keyboards")));
    const std::string keyboards = firstColumn();
    ASSERT_NE(keyboards, strings);
    // One press of Down leads from the keyboards to the strings only if the two groups are
    // neighbours, so this is checked first.
    ASSERT_EQ(groups->item(groups->currentRow() + 1)->text(), QStringLiteral("Strings"));

    // Key presses are meant to reach the list as they would for a person, so the window is
    // activated and the list given the focus, which the next check confirms.
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    groups->setFocus();
    ASSERT_TRUE(groups->hasFocus());
    QTest::keyClick(groups, Qt::Key_Down);
    ASSERT_EQ(groups->currentItem()->text(), QStringLiteral("Strings"));
    EXPECT_EQ(firstColumn(), strings);
    EXPECT_EQ(table->currentRow(), 0);
    // The way back up has to refill the table too, so the list does not just change once.
    QTest::keyClick(groups, Qt::Key_Up);
    EXPECT_EQ(firstColumn(), keyboards);
}

// The catalogue repeats a few rows under one name (Cor Anglais among the woodwinds): each name is listed once.
TEST_F(CDlgChangeInstrumentTest, TheRangeSelectionListsEachNameOnce)
{
    CDlgSelectInstrumentRange dialog(nullptr, nullptr);
    auto* groups = Child<QListWidget>(&dialog, "listWidget_group");
    auto* instruments = Child<QListWidget>(&dialog, "listWidget_instrument");
    for (int g = 0; g < groups->count(); ++g) {
        groups->setCurrentRow(g);
        QStringList names;
        for (int i = 0; i < instruments->count(); ++i)
            names << instruments->item(i)->text();
        // The size is kept before the duplicates are removed; a smaller list afterwards means that
        // some name was listed twice.
        const int count = names.size();
        names.removeDuplicates();
        EXPECT_EQ(names.size(), count) << groups->item(g)->text().toStdString();
    }
    // Row 0 has to be the woodwinds, where Cor Anglais is listed. Exactly one match rules out both
    // a second row and a name dropped altogether.
    groups->setCurrentRow(0);
    EXPECT_EQ(instruments->findItems(QStringLiteral("Cor Anglais"), Qt::MatchExactly).size(), 1);
}

// Bars typed digit by digit are taken as the number typed: an end bar whose first digits lie below the start
// leaves the start where it was.
TEST_F(CDlgChangeInstrumentTest, ATypedEndBarLeavesTheStartWhereItWas)
{
    struct Case
    {
        int start;
        const char* typedEnd;
        int end;
    };
    // Typing 12 passes through 1, which lies below the start of 5. If that first digit were taken
    // at once, the start would drop to 1 and stay there. The same goes for the 5 of 500 below 9.
    // An end of 3 really is below 20 and so moves the start to 3.
    for (const Case& c : {Case{5, "12", 12}, Case{9, "500", 500}, Case{20, "3", 3}}) {
        CDlgSelectInstrumentRange dialog(nullptr, nullptr);
        auto* start = Child<QSpinBox>(&dialog, "spinBox_startBar");
        auto* end = Child<QSpinBox>(&dialog, "spinBox_endBar");
        start->setValue(c.start);
        // Selects the old number, so that the typed digits replace it and are not added to it.
        end->selectAll();
        QTest::keyClicks(end, QLatin1String(c.typedEnd));
        // Return finishes the input, and the typed number then counts as a whole.
        QTest::keyClick(end, Qt::Key_Return);
        // Only an end typed below the start still drags the start.
        const int expectedStart = std::min(c.start, c.end);
        EXPECT_EQ(dialog.GetStartBar(), expectedStart) << c.typedEnd;
        EXPECT_EQ(dialog.GetEndBar(), c.end) << c.typedEnd;
        EXPECT_EQ(start->value(), expectedStart) << c.typedEnd;
        EXPECT_EQ(end->value(), c.end) << c.typedEnd;
    }
}

// A part's row is found by its own names first, else by the closest name among the rows of its sound.
TEST_F(CDlgChangeInstrumentTest, TheCatalogueNameOfAPart)
{
    struct Case
    {
        const char* instrument;
        const char* part;
        const char* scanned;
        const char* expected;
    };
    const Case cases[] = {
        {"Oboe", "Flute", "", "Oboe"},         // the instrument name first
        {"  ", "Violin", "", "Violin"},        // a blank instrument name gives way to the part name
        {"", "Pianoo", "", "Piano"},           // 83 percent alike: the closest row of the part's sound
        {"", "Pianoo", "Klavierr", "Klavier"}, // the scanned name is closer still
        {"", "Qwxz", "", "Piano"},             // nothing alike: the first row of the part's sound
    };
    for (const Case& c : cases) {
        // The part keeps the piano sound from the set-up in each case, since just its names are
        // changed here. An exact name wins over the sound, as the Oboe case shows; the closest
        // match is sought among the rows of the piano sound.
        CScPart* part = Part(0);
        part->SetInstrumentName(QLatin1String(c.instrument));
        part->SetPartName(QLatin1String(c.part));
        part->SetScannedName(QLatin1String(c.scanned));
        EXPECT_EQ(QString(CDlgChangeInstrument::FindCatalogueName(part)), QLatin1String(c.expected))
            << c.instrument << "/" << c.part << "/" << c.scanned;
    }
    // Without a part the result is an empty name.
    EXPECT_TRUE(QString(CDlgChangeInstrument::FindCatalogueName(nullptr)).isEmpty());
}

// A click on a row's transposition cell selects the row but names no part: the buttons then change nothing.
TEST_F(CDlgChangeInstrumentTest, ATranspositionCellNamesNoPart)
{
    CDlgChangeInstrument dialog(nullptr, nullptr);
    dialog.SetScore(m_score.get());
    dialog.show();
    // A group click makes the row's name cell current again, so the instrument is chosen first.
    ChooseInstrument(&dialog, QStringLiteral("Brass"), QStringLiteral("Tuba"));
    ClickStavesRow(&dialog, 3, 1);
    // The staff counts as selected even though the transposition cell names no part. A check of
    // the selection alone would therefore not keep the buttons from acting.
    ASSERT_EQ(dialog.GetSelectedStaff(), Part(2)->GetStaffAt(0));
    // The three buttons are pressed in turn on the same cell. None of them may change the number
    // of parts, the violin's name and place or the undo history.
    Child<QPushButton>(&dialog, "changeInstrument_2")->click();
    Child<QPushButton>(&dialog, "StaffUp")->click();
    Child<QPushButton>(&dialog, "RemoveStaff")->click();
    ASSERT_EQ(m_score->GetPartList()->GetPartCount(), 3);
    EXPECT_EQ(QString(Part(2)->GetPartName()), QStringLiteral("Violin"));
    EXPECT_EQ(Actions(), m_nBaseActions);
}

TEST(ChangeInstrumentNames, CutSpacesAtTheEndKeepsLeadingBlanks)
{
    // Blanks and tabs are cut at the end but kept at the front. Text made of blanks alone becomes
    // empty, and empty text stays as it is.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Flute  "), QStringLiteral("Flute")},
        {QStringLiteral("  Oboe\t"), QStringLiteral("  Oboe")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        // The function changes its argument in place, so it works on a copy and leaves the
        // original for the failure message.
        QString text = c.first;
        CDlgChangeInstrument::CutSpacesAtTheEnd(text);
        EXPECT_EQ(text, c.second) << c.first.toStdString();
    }
}

} // namespace
