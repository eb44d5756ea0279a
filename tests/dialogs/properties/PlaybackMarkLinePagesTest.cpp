// The pages of articulation, trill and mordent marks and of octave and trill lines over a real score in an
// offscreen view, with the flute's part score made from it: each change the user makes is one undo step that
// the part score repeats, and refilling a page from the selection never writes.
#include "dialogs/properties/CProperty_NoteMordentView.h"
#include "dialogs/properties/CProperty_NoteSymView.h"
#include "dialogs/properties/CProperty_NoteTrillView.h"
#include "dialogs/properties/CProperty_OctaveView.h"
#include "dialogs/properties/CProperty_TrillView.h"
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/ViewCommandFixture.h"
#include "kit/SourceTree.h"

#include "foundation/io/CMMemBuffer.h"
#include "score/effects/CScNoteAttrEffect.h"
#include "score/effects/CScNoteTransposeEffect.h"
#include "score/effects/CScNoteTrillEffect.h"
#include "score/effects/CScTrillEffect.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPartScore.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>

namespace {

using editortest::ViewCommandTest;

// Every test works on the score's flute staff, its marked notes and lines, and the part score made
// from that staff. A test selects objects through SelectAsUser, builds a page, refills it with
// OnCmd_Update, drives a control, and then reads both scores back. Undo steps are counted relative
// to a value taken just before the change, so setup inside a test never disturbs the count.
class PlaybackMarkLinePagesTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        // A tenuto, a trill and a mordent on the flute's three notes; an octave line in the second bar and a
        // trill line in the third; all made before the part score, which copies them.
        Mark(Chord(0, 0, 0), 25);
        // The tests address the marks by chord index. Mark 0 carries a CScNoteAttrEffect with
        // velocity and duration scales, while marks 1 and 2 carry a CScNoteTrillEffect with press
        // mode and step.
        Mark(Chord(0, 0, 1), 32);
        Mark(Chord(0, 0, 2), 44);
        auto* octave = new CSc8VABMsg(Bar(0, 1));
        Bar(0, 1)->AddSubObject(octave);
        // No kind is set here: the octave tests rely on a new line starting as kind 0, shown as
        // "8va" and transposing by 12.
        octave->SetTimePosition(0);
        octave->SetEndTimeSlice(960);
        auto* trill = new CScTrillMsg(Bar(0, 2));
        Bar(0, 2)->AddSubObject(trill);
        trill->SetTimePosition(0);
        trill->SetEndTimeSlice(960);
        part = score->CreatePartScore(0);
        // A fatal failure in SetUp keeps the test body from running, so the part helpers below
        // dereference this pointer without a check.
        ASSERT_NE(part, nullptr);
        // The history is cleared last, so that no test can undo into the building of the marks or
        // the part score.
        score->GetActionManager()->Reset();
    }

    static void Mark(CScStem* chord, short kind)
    {
        auto* mark = new CScNoteMarkMsg(chord);
        chord->AddSubObject(mark);
        mark->SetKind(kind);
    }

    // Walks the owner's linked sub-objects and returns the index-th live one of type T. The
    // counter sits at the end of the && chain, so objects of other types and deleted ones don't
    // use up an index: with index 2 in a bar, the third undeleted T is returned whatever lies
    // between. A null owner or too few matches gives null.
    template <class T>
    static T* FindIn(CScObjectList* owner, int index = 0)
    {
        int seen = 0;
        for (CScObject* sub = owner ? owner->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
            if (auto* found = qobject_cast<T*>(sub); found && !found->IsDeleted() && seen++ == index)
                return found;
        return nullptr;
    }

    // The flute is staff 0 of the part score as well. A missing chord comes back as null, which
    // PartMarkOf passes on to FindIn without harm.
    CScStem* PartChord(int index)
    {
        return FindIn<CScStem>(part->GetStaffAt(0)->GetBarAt(0), index);
    }
    // These lookups search the score anew at each call, so an expectation after an edit or an undo
    // reads the object that is in the score at that moment, not a pointer kept from before.
    CScNoteMarkMsg* MarkOf(int chord) { return FindIn<CScNoteMarkMsg>(Chord(0, 0, chord)); }
    CScNoteMarkMsg* PartMarkOf(int chord) { return FindIn<CScNoteMarkMsg>(PartChord(chord)); }
    CSc8VABMsg* Octave() { return FindIn<CSc8VABMsg>(Bar(0, 1)); }
    CSc8VABMsg* PartOctave() { return FindIn<CSc8VABMsg>(part->GetStaffAt(0)->GetBarAt(1)); }
    CScTrillMsg* TrillLine() { return FindIn<CScTrillMsg>(Bar(0, 2)); }
    CScTrillMsg* PartTrillLine() { return FindIn<CScTrillMsg>(part->GetStaffAt(0)->GetBarAt(2)); }

    // Gives null for a missing object, for an object without an effect and for an effect of
    // another class, so a non-null result also proves the effect's type.
    template <class Effect>
    static Effect* EffectOf(CScObject* object)
    {
        return object ? dynamic_cast<Effect*>(object->GetEffect()) : nullptr;
    }
    // -1000 stands for "no transposing effect". It equals neither 12 nor -24, the values compared
    // with, so a missing effect fails the expectation instead of crashing.
    static int TransposeOf(CScObject* object)
    {
        auto* effect = EffectOf<CScNoteTransposeEffect>(object);
        return effect ? effect->GetTranspose() : -1000;
    }

    // A selection as the user makes it: in a transaction of its own, which the part score follows.
    void SelectAsUser(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        // Clearing first makes the given objects the whole selection; otherwise a test that
        // selects twice would still have its first object selected.
        score->GetSelect()->ClearSelection(true);
        score->GetSelect()->SelectObjects(1, &array, true);
    }

    // Only the main score's history is stepped back; the octave test checks that the part score
    // goes back with it.
    void Undo() { score->GetActionManager()->Undo(); }

    // Parent of the pages. Those a test doesn't delete itself are destroyed with this window,
    // after the test has ended.
    QWidget window;
    CScPartScore* part = nullptr;
};

// ---- Octave line page ----

TEST_F(PlaybackMarkLinePagesTest, TheOctaveKindsMapToTheListBothWays)
{
    struct Case
    {
        int nKind;
        const char* pShown;
    };
    // Kinds 0 to 5 each have an item of their own, and the numbers beyond them, tried here with 6
    // and 200, fall back to "8", the item of kind 2.
    const Case cases[] = {{0, "8va"}, {1, "8vb"}, {2, "8"}, {3, "15"}, {4, "15ma"}, {5, "15mb"}, {6, "8"},
                          {200, "8"}};
    SelectAsUser({Octave()});
    auto* page = new CProperty_OctaveView(&window);
    for (const Case& test : cases) {
        // Set directly on the line and not through the page, so the undo count taken next can grow
        // only if the refill writes.
        Octave()->SetKind(static_cast<unsigned char>(test.nKind));
        const int steps = UndoSteps();
        page->OnCmd_Update();
        EXPECT_EQ(page->Form().comboBox_Kind->currentText(), QLatin1String(test.pShown)) << test.nKind;
        EXPECT_EQ(UndoSteps(), steps) << "the refill wrote, kind " << test.nKind;
        // The stored number must survive: kind 200 is shown as "8" but is not turned into kind 2.
        EXPECT_EQ(Octave()->GetKind(), test.nKind);
    }
    // The round trip starts from the list because only that direction is one to one; kinds 2, 6
    // and 200 all share one item. The items are not in kind order: item 0 is kind 2, while item 5
    // is kind 5.
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(CProperty_OctaveView::IndexOfKind(CProperty_OctaveView::KindOfIndex(index)), index);
    // -1 is the index of a combo box with nothing chosen, and 6 is one past the last item. Both
    // give kind 2 instead of reading outside the list.
    EXPECT_EQ(CProperty_OctaveView::KindOfIndex(-1), 2);
    EXPECT_EQ(CProperty_OctaveView::KindOfIndex(6), 2);
}

TEST_F(PlaybackMarkLinePagesTest, Choosing15mbOn8vaIsOneUndoStepThatThePartScoreRepeats)
{
    SelectAsUser({Octave()});
    auto* page = new CProperty_OctaveView(&window);
    // The box must show the line's kind before the choice is made, since a combo box reports a
    // change only when its index really moves.
    page->OnCmd_Update();
    ASSERT_EQ(page->Form().comboBox_Kind->currentText(), QStringLiteral("8va"));
    ASSERT_EQ(TransposeOf(Octave()), 12);
    const int steps = UndoSteps();

    page->Form().comboBox_Kind->setCurrentIndex(5);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Octave()->GetKind(), 5);
    // The line's own transposition and the one in its playback effect are separate values, and
    // both must follow the kind: two octaves down is -24.
    EXPECT_EQ(Octave()->GetTransposition(), -24);
    EXPECT_EQ(TransposeOf(Octave()), -24);
    ASSERT_NE(PartOctave(), nullptr);
    EXPECT_EQ(PartOctave()->GetKind(), 5) << "the part score repeats the change";
    EXPECT_EQ(TransposeOf(PartOctave()), -24);

    Undo();
    EXPECT_EQ(Octave()->GetKind(), 0);
    EXPECT_EQ(TransposeOf(Octave()), 12);
    EXPECT_EQ(PartOctave()->GetKind(), 0);

    // Item 0 is neither "8va" nor "15mb", so this is a change of index whether or not the undo has
    // refilled the box.
    page->Form().comboBox_Kind->setCurrentIndex(0);
    EXPECT_EQ(Octave()->GetKind(), 2) << "\"8\" is kind 2";
}

TEST_F(PlaybackMarkLinePagesTest, AHiddenOctaveSignGreysTheFollowingBoxesButNotTheKind)
{
    SelectAsUser({Octave()});
    auto* page = new CProperty_OctaveView(&window);
    page->OnCmd_Update();
    ASSERT_TRUE(page->Form().checkBox_SymbolVisible->isChecked());
    const int steps = UndoSteps();

    // click() acts like the user's mouse and emits clicked, which setChecked() would not. The
    // assertion above makes sure that this click hides the sign.
    page->Form().checkBox_SymbolVisible->click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_FALSE(Octave()->IsOwnerLabel());
    EXPECT_FALSE(PartOctave()->IsOwnerLabel()) << "the part score repeats the change";
    page->OnCmd_Update();
    EXPECT_TRUE(page->Form().comboBox_Kind->isEnabled());
    EXPECT_FALSE(page->Form().checkBox_AliasVisible->isEnabled());
    EXPECT_FALSE(page->Form().checkBox_BraceVisible->isEnabled());

    // With only a chord selected the page has no line to edit, so even the kind box, which stays
    // usable for a hidden sign, is greyed.
    SelectAsUser({Chord(0, 0, 0)});
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().comboBox_Kind->isEnabled()) << "no octave line selected";
}

// ---- Note symbol page ----

TEST_F(PlaybackMarkLinePagesTest, ATypedDurationOf500WritesTheLongestLength)
{
    ASSERT_NE(EffectOf<CScNoteAttrEffect>(MarkOf(0)), nullptr);
    SelectAsUser({MarkOf(0)});
    auto* page = new CProperty_NoteSymView(&window);
    page->OnCmd_Update();
    ASSERT_TRUE(page->Form().spinBox_Duration->isEnabled());
    // The box accepts up to 999, so 500 passes through it unchanged and the limit of 100 has to
    // come from the page's write.
    ASSERT_EQ(page->Form().spinBox_Duration->maximum(), 999);
    const int velocity = EffectOf<CScNoteAttrEffect>(MarkOf(0))->GetDynamicScale();
    // A tenuto plays at full length: shorten it first, so that the longest length is a change.
    page->Form().spinBox_Duration->setValue(60);
    ASSERT_EQ(EffectOf<CScNoteAttrEffect>(MarkOf(0))->GetDurationScale(), 60);
    // Counted after the shortening to 60, which is an undo step of its own and must not be part of
    // the sums below.
    const int steps = UndoSteps();

    page->Form().spinBox_Duration->setValue(500);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(EffectOf<CScNoteAttrEffect>(MarkOf(0))->GetDurationScale(), 100);
    EXPECT_EQ(EffectOf<CScNoteAttrEffect>(MarkOf(0))->GetDynamicScale(), velocity) << "the velocity stays";
    ASSERT_NE(EffectOf<CScNoteAttrEffect>(PartMarkOf(0)), nullptr);
    EXPECT_EQ(EffectOf<CScNoteAttrEffect>(PartMarkOf(0))->GetDurationScale(), 100) << "the part score repeats";
    // The box keeps the typed 500 although 100 was written. The step boxes differ: they show 99
    // after 150.
    EXPECT_EQ(page->Form().spinBox_Duration->value(), 500);

    // Unlike the duration, the velocity scale may go above 100. Both scales live in the same
    // effect, so each write has to carry the other value over.
    page->Form().spinBox_Velocity->setValue(140);
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(EffectOf<CScNoteAttrEffect>(MarkOf(0))->GetDynamicScale(), 140);
    EXPECT_EQ(EffectOf<CScNoteAttrEffect>(MarkOf(0))->GetDurationScale(), 100) << "the length stays";
    EXPECT_EQ(EffectOf<CScNoteAttrEffect>(PartMarkOf(0))->GetDynamicScale(), 140);

    Undo();
    EXPECT_EQ(EffectOf<CScNoteAttrEffect>(MarkOf(0))->GetDynamicScale(), velocity);
    // The second undo leads back to 60, not to the tenuto's full length, because the shortening
    // was a separate step that is still in the history.
    Undo();
    EXPECT_EQ(EffectOf<CScNoteAttrEffect>(MarkOf(0))->GetDurationScale(), 60);
}

TEST_F(PlaybackMarkLinePagesTest, AMarkThatPlaysAsATrillGreysBothScales)
{
    SelectAsUser({MarkOf(1)});
    auto* page = new CProperty_NoteSymView(&window);
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().spinBox_Velocity->isEnabled());
    EXPECT_FALSE(page->Form().spinBox_Duration->isEnabled());

    // A trill mark ignores the scales even when they reach it.
    auto* before = EffectOf<CScNoteTrillEffect>(MarkOf(1));
    ASSERT_NE(before, nullptr);
    int scale = 50;
    // Sends the change straight to the selection, past the greyed box. The call still returns
    // true, so the proof that nothing happened is the effect pointer, which would differ if the
    // mark had been given a new effect.
    ASSERT_TRUE(PropertyPage::ApplyToSelection(MakeActionCode("VeSc"), 338, &scale));
    EXPECT_EQ(MarkOf(1)->GetEffect(), before);
}

// ---- Trill and mordent mark pages ----

TEST_F(PlaybackMarkLinePagesTest, PressWholeNoteWithTheStepAt5WritesStep1ThenPressMode0)
{
    SelectAsUser({MarkOf(1)});
    auto* page = new CProperty_NoteTrillView(&window);
    page->OnCmd_Update();
    EXPECT_TRUE(page->Form().radioButton_Diatonic->isChecked());
    EXPECT_FALSE(page->Form().spinBox_Step->isEnabled());
    EXPECT_EQ(page->Form().spinBox_Step->value(), 1);
    const int steps = UndoSteps();

    page->Form().radioButton_Chromatic->click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(1))->GetPressMode(), 1);
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(PartMarkOf(1))->GetPressMode(), 1) << "the part score repeats";
    // The step box opens up with the click itself; the test calls no refill in between.
    EXPECT_TRUE(page->Form().spinBox_Step->isEnabled());

    // Any step other than 1 would do: the return to press mode 0 must have something to reset.
    page->Form().spinBox_Step->setValue(5);
    EXPECT_EQ(UndoSteps(), steps + 2);
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(1))->GetStep(), 5);
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(PartMarkOf(1))->GetStep(), 5);
    page->OnCmd_Update();
    EXPECT_EQ(page->Form().spinBox_Step->value(), 5);

    page->Form().radioButton_Diatonic->click();
    EXPECT_EQ(UndoSteps(), steps + 4) << "the step first, then the press mode";
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(1))->GetStep(), 1);
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(1))->GetPressMode(), 0);
    EXPECT_FALSE(page->Form().spinBox_Step->isEnabled());
    // The undo order proves the write order. The last write was the press mode, so the first undo
    // brings back mode 1 with the step still at 1, and the second brings back step 5. Written the
    // other way round, the first undo would already show step 5.
    Undo();
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(1))->GetPressMode(), 1);
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(1))->GetStep(), 1);
    Undo();
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(1))->GetStep(), 5);
}

TEST_F(PlaybackMarkLinePagesTest, ATypedStepOf150WritesOneUndoStepOf99)
{
    // The mordent page is the same page: the step goes through it alike.
    SelectAsUser({MarkOf(2)});
    auto* page = new CProperty_NoteMordentView(&window);
    EXPECT_EQ(page->Form().label->text(), QStringLiteral("Mordent Symbol"));
    EXPECT_EQ(page->Form().radioButton_Chromatic->text(), QStringLiteral("Press half note"));
    page->OnCmd_Update();
    ASSERT_NE(EffectOf<CScNoteTrillEffect>(MarkOf(2)), nullptr);
    const int pattern = EffectOf<CScNoteTrillEffect>(MarkOf(2))->GetTransKind();
    // Switched before the steps are counted, because the step box is usable only in this mode and
    // the switch is an undo step itself.
    page->Form().radioButton_Chromatic->click();
    const int steps = UndoSteps();

    page->Form().spinBox_Step->setValue(150);
    // A single step shows that 150 was limited before the write, and not written first and
    // corrected afterwards.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(2))->GetStep(), 99);
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(MarkOf(2))->GetTransKind(), pattern) << "the pattern stays";
    EXPECT_EQ(EffectOf<CScNoteTrillEffect>(PartMarkOf(2))->GetStep(), 99);
    EXPECT_EQ(page->Form().spinBox_Step->value(), 99);
    EXPECT_EQ(page->Form().spinBox_Step->minimum(), -99);
}

// ---- Trill line page ----

TEST_F(PlaybackMarkLinePagesTest, TrillLineChangesAreOneUndoStepEachThatThePartScoreRepeats)
{
    SelectAsUser({TrillLine()});
    auto* page = new CProperty_TrillView(&window);
    page->OnCmd_Update();
    EXPECT_TRUE(page->Form().comboBox_PlayMode->isEnabled());
    EXPECT_EQ(page->Form().comboBox_PlayMode->currentIndex(), 0);
    EXPECT_FALSE(page->Form().spinBox_Step->isEnabled());
    EXPECT_TRUE(page->Form().radioButton_Diatonic->isChecked());
    int steps = UndoSteps();

    // In this page's lists the item number is the stored value, item 2 for play mode 2 and item 3
    // for kind 3, unlike the octave list.
    page->Form().comboBox_PlayMode->setCurrentIndex(2);
    EXPECT_EQ(UndoSteps(), ++steps);
    EXPECT_EQ(TrillLine()->GetPlayMode(), 2);
    ASSERT_NE(PartTrillLine(), nullptr);
    EXPECT_EQ(PartTrillLine()->GetPlayMode(), 2) << "the part score repeats";

    page->Form().comboBox_Kind->setCurrentIndex(3);
    EXPECT_EQ(UndoSteps(), ++steps);
    EXPECT_EQ(TrillLine()->GetKind(), 3);
    EXPECT_EQ(PartTrillLine()->GetKind(), 3);

    page->Form().radioButton_Chromatic->click();
    EXPECT_EQ(UndoSteps(), ++steps);
    EXPECT_EQ(TrillLine()->GetPressMode(), 1);
    page->OnCmd_Update();
    // The step and the play mode exclude each other: at the start the play mode was open and the
    // step greyed, and in press mode 1 it is the reverse.
    EXPECT_TRUE(page->Form().spinBox_Step->isEnabled());
    EXPECT_FALSE(page->Form().comboBox_PlayMode->isEnabled());

    page->Form().spinBox_Step->setValue(150);
    EXPECT_EQ(UndoSteps(), ++steps);
    EXPECT_EQ(TrillLine()->GetStep(), 99);
    EXPECT_EQ(PartTrillLine()->GetStep(), 99);
    EXPECT_EQ(page->Form().spinBox_Step->value(), 99);

    Undo();
    // Only the last change is taken back: the step returns from 99 to 1, while the press mode
    // chosen before it stays.
    EXPECT_EQ(TrillLine()->GetStep(), 1);
    EXPECT_EQ(TrillLine()->GetPressMode(), 1);
}

TEST_F(PlaybackMarkLinePagesTest, AHiddenTrillSignGreysItsBoxesAndTheSignListOneRefillLater)
{
    SelectAsUser({TrillLine()});
    auto* page = new CProperty_TrillView(&window);
    page->OnCmd_Update();
    const int steps = UndoSteps();
    page->Form().checkBox_SymbolVisible->click();
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_FALSE(TrillLine()->IsOwnerLabel());
    EXPECT_FALSE(PartTrillLine()->IsOwnerLabel());
    // Shows the sign again, so that the second half starts from a visible sign and a page that has
    // been refilled with it.
    Undo();
    ASSERT_TRUE(TrillLine()->IsOwnerLabel());
    page->OnCmd_Update();
    ASSERT_TRUE(page->Form().checkBox_SymbolVisible->isChecked());

    // Hidden on the line itself, without the page, so the next refill is the first to see it.
    TrillLine()->SetOwnerLabel(false);
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().checkBox_SymbolVisible->isChecked());
    EXPECT_FALSE(page->Form().checkBox_AliasVisible->isEnabled());
    EXPECT_FALSE(page->Form().checkBox_BraceVisible->isEnabled());
    // The sign list lags: the first refill after the hiding still leaves it enabled, and only the
    // second one greys it. An extra refill before this line would break the expectation.
    EXPECT_TRUE(page->Form().comboBox_Kind->isEnabled());
    page->OnCmd_Update();
    EXPECT_FALSE(page->Form().comboBox_Kind->isEnabled());
}

// ---- All pages ----

TEST_F(PlaybackMarkLinePagesTest, BuildingAndRefillingThePagesChangesNothingSelected)
{
    // Unusual values, so that a page writing its own defaults back would show.
    Octave()->SetKind(5);
    TrillLine()->SetKind(2);
    TrillLine()->SetPressMode(1);
    TrillLine()->SetStep(7);
    SelectAsUser({MarkOf(0), MarkOf(1), MarkOf(2), Octave(), TrillLine()});
    // Clears the steps that selecting may have left, so that the count after the refills can be
    // compared with 0.
    score->GetActionManager()->Reset();
    // Turns the effect into bytes, so that a change in whatever it stores shows up in a
    // comparison. An object without an effect gives an empty array. QByteArray copies the data,
    // which therefore outlives the local buffer.
    auto bytesOf = [](CScObject* object) {
        CMMemBuffer buffer;
        if (object->GetEffect())
            WriteEffectToBuffer(object->GetEffect(), &buffer);
        return QByteArray(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetBufferSize());
    };
    const QVector<CScObject*> objects = {MarkOf(0), MarkOf(1), MarkOf(2), Octave(), TrillLine()};
    QVector<QByteArray> before;
    for (CScObject* object : objects)
        before.append(bytesOf(object));

    const QVector<QWidget*> pages = {new CProperty_NoteSymView(&window), new CProperty_NoteTrillView(&window),
                                     new CProperty_NoteMordentView(&window), new CProperty_OctaveView(&window),
                                     new CProperty_TrillView(&window)};
    for (QWidget* page : pages) {
        PropertyPage::FollowWorkingView(page);
        // Called by name because the list holds plain QWidget pointers; this works only while the
        // methods stay known to Qt's meta-object system. On the same thread the call runs at once.
        QMetaObject::invokeMethod(page, "OnCmd_Update");
        // Refilled twice because some states, such as the trill page's sign list, settle only at
        // the second refill.
        QMetaObject::invokeMethod(page, "OnCmd_Update");
        QMetaObject::invokeMethod(page, "Retranslate");
    }
    EXPECT_EQ(UndoSteps(), 0);
    for (int i = 0; i < objects.size(); ++i)
        EXPECT_EQ(bytesOf(objects[i]), before[i]) << i;
    // The bytes cover only the playback effects, so the fields of the lines themselves are checked
    // separately.
    EXPECT_EQ(Octave()->GetKind(), 5);
    EXPECT_EQ(TrillLine()->GetKind(), 2);
    EXPECT_EQ(TrillLine()->GetStep(), 7);
}

TEST_F(PlaybackMarkLinePagesTest, EachPageShowsItsObjectReadably)
{
    struct Shot
    {
        const char* pName;
        // A function and not a finished page, so that each page is built only after its own object
        // has been selected.
        std::function<QWidget*()> make;
        CScObject* pObject;
    };
    const Shot shots[] = {
        {"property-page-notesym", [&] { return new CProperty_NoteSymView(&window); }, MarkOf(0)},
        {"property-page-notetrill", [&] { return new CProperty_NoteTrillView(&window); }, MarkOf(1)},
        {"property-page-notemordent", [&] { return new CProperty_NoteMordentView(&window); }, MarkOf(2)},
        {"property-page-octave", [&] { return new CProperty_OctaveView(&window); }, Octave()},
        {"property-page-trill", [&] { return new CProperty_TrillView(&window); }, TrillLine()},
    };
    window.resize(300, 300);
    // The window must be shown: a child of a hidden window is not visible, and the loop over the
    // controls would then skip them all.
    window.show();
    for (const Shot& shot : shots) {
        SelectAsUser({shot.pObject});
        QWidget* page = shot.make();
        QMetaObject::invokeMethod(page, "OnCmd_Update");
        page->show();
        // Lets the pending show and layout events run, so that the picture and the geometry below
        // are the final ones.
        QApplication::processEvents();
        const QImage image = page->grab().toImage();
        EXPECT_GE(image.width(), 200) << shot.pName;
        EXPECT_TRUE(image.save(kit::OutputImagePath(QLatin1String(shot.pName) + QStringLiteral(".png"))))
            << shot.pName;
        // Every control fits its page.
        for (QWidget* child : page->findChildren<QWidget*>()) {
            if (!child->isVisible())
                continue;
            // geometry() is relative to the direct parent, which may be a box inside the page.
            // Adding the parent's origin on the page makes the rectangles comparable: a control at
            // (5, 5) in a group at (10, 40) lies at (15, 45).
            const QRect onPage = child->geometry().translated(child->parentWidget()->mapTo(page, QPoint()));
            EXPECT_TRUE(page->rect().contains(onPage)) << shot.pName << " " << child->objectName().toStdString();
        }
        // Removed before the next round, or the pages would pile up on one another in the same
        // window.
        delete page;
    }
}

} // namespace
