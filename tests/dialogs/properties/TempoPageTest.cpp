// The tempo page over a tempo mark of an offscreen score view, selected through its staff's alias: the tempo
// shows in the preference's note value and each change is one undo step that writes every property of the
// mark, keeps what it plays unless the tempo itself changed, and reaches the part score.
#include "dialogs/properties/CProperty_TempoView.h"

#include "dialogs/symbols/TempoNoteValues.h"

#include "editor/ViewCommandFixture.h"

#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScPartScore.h"
#include "score/root/PlacementRecords.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

using editortest::ViewCommandTest;

// A tempo mark "Allegro", quarter = 120, in the score's first column, shown by the flute's first bar.
class TempoPageTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        CScGuideBar* column = Bar(0, 0)->GetSuperGuideBar();
        CScTempoMsg pattern(column);
        pattern.SetLabel(CMString("Allegro"));
        pattern.SetLabelVisible(true);
        pattern.SetPlayValue(120);
        pattern.SetTempoValueString(CMString("120"));
        ScColumnMarkRecord record{Bar(0, 0), column, &pattern};
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("AdTp"), score.get(), nullptr, true));
        alias = pattern.AddToColumn(Bar(0, 0), nullptr, score.get());
        CScActionProcess::EndProcess(true, score.get(), &record, true);
        ASSERT_NE(alias, nullptr);
        mark = qobject_cast<CScTempoMsg*>(column->FindSubObject(ScKind::kTempo));
        ASSERT_NE(mark, nullptr);
        score->GetActionManager()->Reset();
    }
    void TearDown() override
    {
        host.reset();
        ViewCommandTest::TearDown();
    }

    // Selected as a click selects it; then the page is built and refilled by one redraw.
    CProperty_TempoView* Open(int preferenceUnit)
    {
        CDlgPreference_General::SetState_PlaySet_NoteUnit(preferenceUnit);
        CMPtrArray array;
        array.Add(alias);
        score->GetSelect()->SelectObjects(1, &array, true);
        steps = score->GetActionManager()->GetPosition();
        host = std::make_unique<QWidget>();
        auto* page = new CProperty_TempoView(host.get());
        emit View()->scoreViewChanged(View());
        return page;
    }
    int Steps() const { return score->GetActionManager()->GetPosition() - steps; }
    static void TypeTempo(QSpinBox* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Enter);
    }

    CScObject* alias = nullptr;
    CScTempoMsg* mark = nullptr;
    int steps = 0;
    std::unique_ptr<QWidget> host;
};

TEST_F(TempoPageTest, WithEighthsAsTheUnitAMarkOf120Shows240AndABracketKeeps120)
{
    CScPartScore* part = score->CreatePartScore(0);
    ASSERT_NE(part, nullptr);
    auto* mirror = qobject_cast<CScTempoMsg*>(FindSameObjectInScore(part, mark));
    ASSERT_NE(mirror, nullptr);
    score->GetActionManager()->Reset();

    CProperty_TempoView* page = Open(4);
    EXPECT_EQ(page->GetEntryUnitBox()->currentIndex(), 3);
    EXPECT_EQ(page->GetTempoSpin()->value(), 240);
    EXPECT_EQ(page->GetWordBox()->currentText(), QStringLiteral("Allegro"));
    EXPECT_EQ(Steps(), 0) << "a refill writes nothing";

    page->GetBracketsBox()->click();
    EXPECT_TRUE(mark->IsBraceVisible());
    EXPECT_EQ(mark->GetPlayValue(), 120);
    EXPECT_EQ(mark->GetLabel(), CMString("Allegro"));
    EXPECT_TRUE(mirror->IsBraceVisible());
    EXPECT_EQ(Steps(), 1);
    score->GetActionManager()->Undo();
    EXPECT_FALSE(mark->IsBraceVisible());
}

TEST_F(TempoPageTest, AnotherUnitShowsTheSameSpeedAndBecomesThePreference)
{
    CProperty_TempoView* page = Open(0);
    EXPECT_EQ(page->GetEntryUnitBox()->currentIndex(), 2) << "no unit chosen counts in quarters";
    QSignalSpy firstTempo(score.get(), &CScScore::firstTempoBarChanged);
    page->GetEntryUnitBox()->setCurrentIndex(3);
    EXPECT_EQ(page->GetTempoSpin()->value(), 240);
    EXPECT_EQ(mark->GetPlayValue(), 120);
    EXPECT_EQ(CDlgPreference_General::GetState_PlaySet_NoteUnit(), 4);
    EXPECT_EQ(Steps(), 1);

    TypeTempo(page->GetTempoSpin(), QStringLiteral("200"));
    EXPECT_EQ(mark->GetPlayValue(), 100);
    EXPECT_EQ(mark->GetTempoValueString(), CMString("200"));
    EXPECT_EQ(Steps(), 2);
    // The mark stands in the first column: the window's tempo field follows it.
    ASSERT_FALSE(firstTempo.isEmpty());
    EXPECT_EQ(firstTempo.last().at(0).toInt(), 100);
}

TEST_F(TempoPageTest, AChangeOfAnotherControlKeepsATempoThatIsNoWholeNumberOfBeats)
{
    mark->SetPlayValue(100);
    // Dotted quarters: 100 quarters a minute are 66.7 of them.
    CProperty_TempoView* page = Open(7);
    EXPECT_EQ(page->GetTempoSpin()->value(), 66);
    page->GetBracketsBox()->click();
    EXPECT_TRUE(mark->IsBraceVisible());
    EXPECT_EQ(mark->GetPlayValue(), 100);
    page->GetSecondNoteBox()->setCurrentIndex(4);
    EXPECT_EQ(mark->GetSymbolType(), 4);
    EXPECT_EQ(mark->GetPlayValue(), 100);
    // Only the tempo box itself stores a tempo in the unit.
    TypeTempo(page->GetTempoSpin(), QStringLiteral("80"));
    EXPECT_EQ(mark->GetPlayValue(), 120);
}

TEST_F(TempoPageTest, ATempoAbove350IsNotStored)
{
    CProperty_TempoView* page = Open(3);
    TypeTempo(page->GetTempoSpin(), QStringLiteral("400"));
    EXPECT_EQ(page->GetTempoSpin()->value(), 400);
    EXPECT_EQ(mark->GetPlayValue(), 120);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(TempoPageTest, AHiddenWordKeepsItsTextAndTheLastShownPartStaysShown)
{
    CProperty_TempoView* page = Open(3);
    EXPECT_EQ(page->GetWordBox()->count(), 51) << "an empty item and the fifty words, once";
    page->GetWordShownBox()->click();
    EXPECT_FALSE(mark->IsLabelVisible());
    emit View()->scoreViewChanged(View());
    // Any later change writes the word the mark has, hidden.
    page->GetBracketsBox()->click();
    EXPECT_EQ(mark->GetLabel(), CMString("Allegro"));
    EXPECT_FALSE(mark->IsLabelVisible());

    // With the word hidden, unticking the symbol too would leave nothing: the symbol stays.
    page->GetSymbolShownBox()->click();
    EXPECT_TRUE(mark->IsSymbolVisible());
    EXPECT_TRUE(page->GetSymbolShownBox()->isChecked());
}

TEST_F(TempoPageTest, AWordNotInTheListShowsNoItemAndIsStoredUnchanged)
{
    mark->SetLabel(CMString("Allegro ma non troppo"));
    CProperty_TempoView* page = Open(3);
    EXPECT_EQ(page->GetWordBox()->currentIndex(), -1);
    page->GetBeatNoteBox()->setCurrentIndex(6);
    EXPECT_EQ(mark->GetPlayNoteType(), 6);
    EXPECT_EQ(mark->GetLabel(), CMString("Allegro ma non troppo"));
    page->GetWordBox()->setCurrentIndex(page->GetWordBox()->findText(QStringLiteral("Presto")));
    EXPECT_EQ(mark->GetLabel(), CMString("Presto"));
}

// The number after "=" is typed where the mark shows it: when the typing is done a plain number is also the
// tempo the mark plays, counted in the beat note before the sign, in one undo step; other words stay words.
TEST_F(TempoPageTest, ANumberTypedAfterTheEqualsSignIsTheTempoInItsBeatNote)
{
    struct Case
    {
        int beatNote;
        const char* typed;
        int played;   // quarters a minute
        int shown;    // in the tempo box, counted in quarters
        int steps;
    };
    const Case cases[] = {
        {TempoNoteValues::kQuarter, "92", 92, 92, 1},
        {TempoNoteValues::kEighth, "180", 90, 90, 1},
        {6, "50", 75, 75, 1}, // dotted quarters
        {TempoNoteValues::kQuarter, "ca. 90", 120, 120, 1},
        // As the tempo box refuses it: nothing is stored.
        {TempoNoteValues::kQuarter, "500", 120, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        mark->SetPlayNoteType(static_cast<short>(c.beatNote));
        mark->SetSymbolViewMode(true);
        mark->SetPlayValue(120);
        mark->SetTempoValueString(CMString("120"));
        score->GetActionManager()->Reset();
        CProperty_TempoView* page = Open(3);
        QLineEdit* field = page->GetValueTextEdit();
        ASSERT_TRUE(field->isEnabled());
        ASSERT_FALSE(field->isReadOnly());
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(c.typed));
        EXPECT_EQ(Steps(), 0) << "nothing is taken while the typing goes on";
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(mark->GetTempoValueString(), CMString(c.steps == 1 ? c.typed : "120"));
        EXPECT_EQ(mark->GetPlayValue(), c.played);
        EXPECT_EQ(page->GetTempoSpin()->value(), c.shown);
        EXPECT_EQ(Steps(), c.steps);
        if (Steps() == 1)
            score->GetActionManager()->Undo();
        EXPECT_EQ(mark->GetPlayValue(), 120);
        EXPECT_EQ(mark->GetTempoValueString(), CMString("120"));
        host.reset();
    }
}

TEST_F(TempoPageTest, WithoutATempoMarkSelectedTheControlsAreOff)
{
    CProperty_TempoView* page = Open(3);
    score->GetSelect()->ClearSelection(true);
    emit View()->scoreViewChanged(View());
    EXPECT_FALSE(page->GetTempoSpin()->isEnabled());
    EXPECT_FALSE(page->GetEntryUnitBox()->isEnabled());
    const int before = score->GetActionManager()->GetPosition();
    page->GetBracketsBox()->click();
    EXPECT_EQ(score->GetActionManager()->GetPosition(), before);
}

} // namespace
