// The pages of arpeggios, jump marks, volta brackets, multi-bar rests, hairpins, fermatas, dynamics and line
// styles over a score in an offscreen view with a part score: each change a user makes on a page is one undo
// step that the part score repeats and one Undo takes back, values outside a control's range are written as
// the nearest in it, and a refill, or building the page while the objects are selected, writes nothing.
#include "dialogs/properties/CPropertyFloatWindow.h"
#include "dialogs/properties/CProperty_ArpeggioView.h"
#include "dialogs/properties/CProperty_CodaView.h"
#include "dialogs/properties/CProperty_CrescendoView.h"
#include "dialogs/properties/CProperty_DynamicView.h"
#include "dialogs/properties/CProperty_EndingView.h"
#include "dialogs/properties/CProperty_FermataView.h"
#include "dialogs/properties/CProperty_LongRestView.h"
#include "dialogs/properties/CProperty_PlayGraphicView.h"
#include "dialogs/properties/PropertyPageProtocol.h"

#include "editor/ViewCommandFixture.h"

#include "foundation/strings/CMStringList.h"
#include "kit/SourceTree.h"
#include "kit/TempFolder.h"
#include "musicxml/CMusicXML3.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/effects/CScCrescendoEffect.h"
#include "score/effects/CScFermataEffect.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

using editortest::ViewCommandTest;

// Bar 2 of the flute holds one of every kind these pages serve; its column holds a jump mark and a
// multi-bar rest, which the staff shows through aliases. Then the flute's part score is made.
class SymbolPropertyPagesTest : public ViewCommandTest
{
protected:
    // Everything is put into the model by hand before CreatePartScore runs, so the part score is
    // made from a score that already holds the symbols and Mirror can look up their counterparts.
    // A symbol added after that call would not be part of that first copy. A failed ASSERT in here
    // makes googletest skip the test body, so tests can use the pointers checked here without
    // checking them again.
    void SetUp() override
    {
        // The base fixture goes first: the score, the view, Bar, Chord and the note-typing Type
        // used below come from it.
        ViewCommandTest::SetUp();
        CScBar* bar = Bar(0, 1);
        // This is the inherited Type, which enters notes. The class declares its own static Type
        // for spin boxes, which would hide this one without the using-declaration at the end of
        // the class.
        Type(0, 1, {67});
        chord = Chord(0, 1, 0);
        ASSERT_NE(chord, nullptr);

        // The same pattern serves the symbols below: create one with its bar or column as parent,
        // hand it over with AddSubObject, and keep a bare pointer that this class never deletes.
        arpeggio = new CScArpeggioMsg(bar);
        bar->AddSubObject(arpeggio);

        hairpin = new CScCrescendoMsg(bar);
        bar->AddSubObject(hairpin);
        hairpin->SetInterBarNum(0);
        hairpin->CreateAliases(false);

        dynamic = new CScDynamicMsg(bar);
        bar->AddSubObject(dynamic);
        // The mark gets a velocity of its own, 90, on top of its kind. The dynamics test needs
        // both: 90 is what the page first shows and what two Undos must bring back.
        dynamic->SetDynamicKind(6);
        dynamic->SetVelocity(90);

        // Kind 18 is the one the window's page table below maps to the fermata page. The call
        // toggles: a second call with the same kind on the same chord takes the mark off, which
        // the note mark test uses to tidy up.
        fermata = chord->ToggleNoteMark(18, false);
        ASSERT_NE(fermata, nullptr);
        // The cast yields null both for a missing effect and for one of another class, so either
        // case leads to DeriveEffect.
        if (!dynamic_cast<CScFermataEffect*>(fermata->GetEffect()))
            fermata->DeriveEffect();
        // Tests dereference this same cast without a check, so a fermata without its effect has to
        // stop here.
        ASSERT_NE(dynamic_cast<CScFermataEffect*>(fermata->GetEffect()), nullptr);

        ending = new CScEndingMsg(bar);
        bar->AddSubObject(ending);
        // The trailing space belongs to the label: the page must show "1. " exactly, and Undo must
        // bring back exactly that.
        ending->SetLabel(QStringLiteral("1. "));
        ending->CreateAliases(false);

        // Jump marks and multi-bar rests hang on the column, not on a staff's bar. What can be
        // selected on the staff is the alias made by CreateAliases, so the tests select
        // AliasOf(coda, ...) and then read the values from coda itself.
        CScGuideBar* column = bar->GetSuperGuideBar();
        ASSERT_NE(column, nullptr);
        coda = new CScCodaMsg(column);
        column->AddSubObject(coda);
        // Kind, label and glyph 1 together are the state that the segno test changes in three
        // steps and expects back after three Undos.
        coda->SetCodaKind(CScCodaMsg::kCoda);
        coda->SetLabelStr(CMString(QStringLiteral("Coda")));
        coda->SetSymbolKind(1);
        coda->CreateAliases();
        // The rest sits in the column of the third bar. Its alias is therefore looked up with
        // Bar(0, 2), the jump mark's with Bar(0, 1).
        CScGuideBar* restColumn = Bar(0, 2)->GetSuperGuideBar();
        longRest = new CScLongRest(restColumn);
        restColumn->AddSubObject(longRest);
        longRest->CreateAliases();

        // Bar 4 holds a dashed hairpin and a dashed line beside it.
        CScBar* lastBar = Bar(0, 3);
        dashedHairpin = new CScCrescendoMsg(lastBar);
        lastBar->AddSubObject(dashedHairpin);
        dashedHairpin->SetInterBarNum(0);
        dashedHairpin->CreateAliases(false);
        // Style 1 on this hairpin and on the line below gives the line page two objects of
        // different classes to turn solid, while the hairpin of bar 2 stays at style 0.
        dashedHairpin->SetLineStyle(1);
        dashedLine = new CScOtherLineMsg(lastBar);
        lastBar->AddSubObject(dashedLine);
        dashedLine->SetTimePosition(-1);
        dashedLine->AttachToBar(40, 0);
        dashedLine->SetEndPoint(lastBar, CMPoint(240, 0));
        dashedLine->CreateAliases(false);
        dashedLine->SetLineStyle(1);

        part = score->CreatePartScore(0);
        ASSERT_NE(part, nullptr);
        // Resetting the history comes last, so that no Undo in a test can reach back into the
        // building of the fixture.
        score->GetActionManager()->Reset();
    }
    // The pages go before the base fixture takes down the score and the view, so they are
    // destroyed while what they follow still exists.
    void TearDown() override
    {
        // The list holds bare pointers to children of the host. It is emptied first because
        // destroying the host deletes those pages.
        pages.clear();
        host.reset();
        ViewCommandTest::TearDown();
    }

    CScGuideMsgAlias* AliasOf(CScObject* symbol, CScBar* bar)
    {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* alias = qobject_cast<CScGuideMsgAlias*>(sub);
            if (alias && alias->GetOriginalMsg() == symbol)
                return alias;
        }
        // Null means that the bar shows no alias of this symbol; several callers assert on that
        // before they select.
        return nullptr;
    }

    // The cast goes to the static type of the argument, so a pointer to a base class such as
    // CScMultiBarMsg* works for hairpins and plain lines alike. The result is null when the part
    // score has no counterpart or one of another class.
    template <class T> T* Mirror(T* object) { return qobject_cast<T*>(FindSameObjectInScore(part, object)); }

    // Selected as a click selects, so that the part score's selection follows; the selection itself is
    // no step of the count.
    void SelectOne(CScObject* object) { SelectAll({object}); }
    // Selects the objects in the order given and starts the step count afresh. Every test that
    // counts steps relies on this, so a selection in the middle of a test also sets Steps() back
    // to 0.
    void SelectAll(const QVector<CScObject*>& objects)
    {
        CMPtrArray array;
        for (CScObject* object : objects)
            array.Add(object);
        score->GetSelect()->SelectObjects(1, &array, true);
        // Taken after the selection, so whatever selecting does to the history position is already
        // in the base value.
        steps = score->GetActionManager()->GetPosition();
    }
    // A difference of history positions, not a tally of changes: an Undo lowers it again, so two
    // changes and one Undo give 1.
    int Steps() const { return score->GetActionManager()->GetPosition() - steps; }
    void Undo()
    {
        score->GetActionManager()->Undo();
    }

    // The page built under a host widget with the objects selected; then one redraw refills it.
    template <class Page> Page* Build()
    {
        // One host serves all pages of a test, so two pages can be built side by side and follow
        // the same view.
        if (!host)
            host = std::make_unique<QWidget>();
        // The host becomes the parent and with it the owner. The page is built after the caller's
        // selection, so a constructor that wrote to the selected objects would show up in Steps().
        auto* page = new Page(host.get());
        pages << page;
        // The signal is emitted by hand instead of waiting for a paint, so the caller can read the
        // refilled controls as soon as Build returns.
        emit View()->scoreViewChanged(View());
        return page;
    }
    // Looks a control up by class and object name, and gives null if either does not match. The
    // names in the tests are thus tied to the pages: renaming a control there means changing it
    // here too.
    template <class T> T* Control(QWidget* page, const char* name)
    {
        return page->findChild<T*>(QLatin1String(name));
    }
    // A number typed and completed with Enter, as a user does.
    static void Type(QSpinBox* box, const QString& text)
    {
        // Selecting the old number first makes the typed digits replace it instead of being
        // inserted into it.
        box->selectAll();
        QTest::keyClicks(box, text);
        // Keys are used rather than setValue because the tests want to see what becomes of a typed
        // number beyond the range, such as 300 in a box that ends at 256. Enter completes the
        // entry.
        QTest::keyClick(box, Qt::Key_Enter);
    }
    // Unlike the spin box version this sends no Enter: a line edit emits textEdited with each key,
    // so a text of one character is exactly one edit.
    static void TypeText(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Non-owning pointers into the score, filled by SetUp for each test anew.
    CScStem* chord = nullptr;
    CScArpeggioMsg* arpeggio = nullptr;
    CScCrescendoMsg* hairpin = nullptr;
    CScCrescendoMsg* dashedHairpin = nullptr;
    CScOtherLineMsg* dashedLine = nullptr;
    CScDynamicMsg* dynamic = nullptr;
    CScNoteMarkMsg* fermata = nullptr;
    CScEndingMsg* ending = nullptr;
    CScCodaMsg* coda = nullptr;
    CScLongRest* longRest = nullptr;
    CScPartScore* part = nullptr;
    // The history position at the last selection, from which Steps() counts.
    int steps = 0;
    std::unique_ptr<QWidget> host;
    QVector<QWidget*> pages;
    using ViewCommandTest::Type;
};

// The number passes through the box, the selected arpeggio and the part score's copy, and all
// three must agree on 256. The box is read again as well, because it must not go on showing the
// 300 that was typed.
TEST_F(SymbolPropertyPagesTest, ASpreadOf300IsWrittenAs256InOneStepThePartScoreRepeats)
{
    SelectOne(arpeggio);
    CScArpeggioMsg* mirror = Mirror(arpeggio);
    ASSERT_NE(mirror, nullptr);
    auto* page = Build<CProperty_ArpeggioView>();
    auto* spread = Control<QSpinBox>(page, "spinBox_Tempo");
    ASSERT_TRUE(spread->isEnabled());
    EXPECT_EQ(spread->value(), CScArpeggioMsg::kDefaultDivPerBeat);
    // Setting a control's value emits the same signal as a user's change, so a page that did not
    // tell the two apart would already have recorded a step here.
    EXPECT_EQ(Steps(), 0) << "building and refilling the page write nothing";

    Type(spread, QStringLiteral("300"));
    EXPECT_EQ(arpeggio->GetDivPerBeat(), 256);
    EXPECT_EQ(mirror->GetDivPerBeat(), 256);
    EXPECT_EQ(spread->value(), 256);
    EXPECT_EQ(Steps(), 1);
    // The history is asked for the name at its current position, which is the step just made; the
    // expected text comes from the string table, so it is not tied to one language.
    EXPECT_EQ(score->GetActionManager()->GetUndoName(score->GetActionManager()->GetPosition()),
              LoadTableString(4, 337));

    // Choosing an index in code signals the page just as a click in the list does. With the
    // spread, this direction and the line kind below, the count reaches 3.
    Control<QComboBox>(page, "comboBox_Direct")->setCurrentIndex(1);
    EXPECT_TRUE(arpeggio->IsPlayToDown());
    EXPECT_TRUE(mirror->IsPlayToDown());
    Control<QComboBox>(page, "comboBox_LineKind")->setCurrentIndex(1);
    EXPECT_TRUE(arpeggio->IsThicked());
    EXPECT_TRUE(mirror->IsThicked());
    EXPECT_EQ(Steps(), 3);

    // Three steps need three Undos; the part score is not undone separately, since the step holds
    // its change too.
    for (int i = 0; i < 3; ++i)
        Undo();
    EXPECT_EQ(arpeggio->GetDivPerBeat(), CScArpeggioMsg::kDefaultDivPerBeat);
    EXPECT_FALSE(arpeggio->IsPlayToDown());
    EXPECT_FALSE(arpeggio->IsThicked());
    EXPECT_EQ(mirror->GetDivPerBeat(), CScArpeggioMsg::kDefaultDivPerBeat);
}

// A refill that moves every control of the page to an arpeggio's own values writes nothing.
TEST_F(SymbolPropertyPagesTest, ARefillThatMovesEveryArpeggioControlWritesNothing)
{
    SelectOne(arpeggio);
    auto* page = Build<CProperty_ArpeggioView>();
    // These setters change the model directly and bypass the history, so the page still shows the
    // old values until the next redraw. The four values differ from what the page shows, so that
    // the refill has to move each control.
    arpeggio->SetPlayToDown(true);
    arpeggio->SetThicked(true);
    arpeggio->SetDivPerBeat(100);
    arpeggio->SetArrowKind(2);
    // Selecting again takes a new base for Steps() after the direct changes, so the 0 expected
    // below concerns the refill alone.
    SelectOne(arpeggio);
    emit View()->scoreViewChanged(View());
    EXPECT_EQ(Control<QComboBox>(page, "comboBox_Direct")->currentIndex(), 1);
    EXPECT_EQ(Control<QSpinBox>(page, "spinBox_Tempo")->value(), 100);
    EXPECT_EQ(Control<QComboBox>(page, "comboBox_LineKind")->currentIndex(), 1);
    EXPECT_EQ(Control<QComboBox>(page, "comboBox_ArrowKind")->currentIndex(), 2);
    EXPECT_EQ(Steps(), 0) << "the refill wrote";
    // Steps() alone would miss a write that bypasses the history, so the values are compared as
    // well.
    EXPECT_EQ(arpeggio->GetDivPerBeat(), 100);
    EXPECT_EQ(arpeggio->GetArrowKind(), 2);
}

// The arrow list hands its choice to the view's arrow command; the part score's copy takes the same arrow.
TEST_F(SymbolPropertyPagesTest, AnArrowKindIsOneStepThatThePartScoreRepeats)
{
    SelectOne(arpeggio);
    CScArpeggioMsg* mirror = Mirror(arpeggio);
    ASSERT_NE(mirror, nullptr);
    auto* page = Build<CProperty_ArpeggioView>();
    auto* arrows = Control<QComboBox>(page, "comboBox_ArrowKind");
    ASSERT_TRUE(arrows->isEnabled());
    // The list's index is the arrow kind itself, with no mapping between them.
    EXPECT_EQ(arrows->currentIndex(), arpeggio->GetArrowKind());

    arrows->setCurrentIndex(3);
    EXPECT_EQ(arpeggio->GetArrowKind(), 3);
    EXPECT_EQ(mirror->GetArrowKind(), 3) << "the part score repeats the arrow";
    EXPECT_EQ(Steps(), 1);
    // The step is named with entry 267, not with the 337 of the spread, as the choice runs through
    // another command.
    EXPECT_EQ(score->GetActionManager()->GetUndoName(score->GetActionManager()->GetPosition()),
              LoadTableString(4, 267));
    Undo();
    EXPECT_EQ(arpeggio->GetArrowKind(), 0);
    EXPECT_EQ(mirror->GetArrowKind(), 0);
}

TEST_F(SymbolPropertyPagesTest, AHairpinScaleAndAFermataTempoLandInTheirEffectsOneStepEach)
{
    SelectOne(hairpin);
    auto* crescendo = Build<CProperty_CrescendoView>();
    auto* scale = Control<QSpinBox>(crescendo, "spinBox_Scale");
    EXPECT_EQ(scale->value(), CScCrescendoMsg::kDefaultScale);
    EXPECT_EQ(Steps(), 0);
    Type(scale, QStringLiteral("130"));
    // The scale is read from the effect as well as through GetScale, since the number has to reach
    // the object that holds the hairpin's effect and not just the symbol.
    auto* effect = dynamic_cast<CScCrescendoEffect*>(hairpin->GetEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetScale(), 130);
    EXPECT_EQ(Mirror(hairpin)->GetScale(), 130);
    EXPECT_EQ(Steps(), 1);
    Undo();
    EXPECT_EQ(hairpin->GetScale(), CScCrescendoMsg::kDefaultScale);
    EXPECT_EQ(Mirror(hairpin)->GetScale(), CScCrescendoMsg::kDefaultScale);

    // This selection restarts the count, so the single step expected for the tempo does not
    // include the hairpin's.
    SelectOne(fermata);
    auto* page = Build<CProperty_FermataView>();
    auto* tempo = Control<QSpinBox>(page, "spinBox_TempoScale");
    ASSERT_TRUE(tempo->isEnabled());
    const int before = dynamic_cast<CScFermataEffect*>(fermata->GetEffect())->GetTempoScale();
    EXPECT_EQ(tempo->value(), before);
    EXPECT_EQ(Steps(), 0);
    // Here 300 lies within the box's range and arrives unchanged, whereas the arpeggio's spread
    // cuts the same number to 256.
    Type(tempo, QStringLiteral("300"));
    // The effect is fetched anew for each check instead of being kept in a variable, so the test
    // also holds if an apply or an Undo puts another effect object in place.
    EXPECT_EQ(dynamic_cast<CScFermataEffect*>(fermata->GetEffect())->GetTempoScale(), 300);
    EXPECT_EQ(dynamic_cast<CScFermataEffect*>(Mirror(fermata)->GetEffect())->GetTempoScale(), 300);
    EXPECT_EQ(Steps(), 1);
    Undo();
    EXPECT_EQ(dynamic_cast<CScFermataEffect*>(fermata->GetEffect())->GetTempoScale(), before);
}

// Two pages are open on the same selection, and each contributes one change. A page that reacted
// to the other's change by writing its own controls back would push the count above 2.
TEST_F(SymbolPropertyPagesTest, AHairpinIsClosedAndDashedOneStepEach)
{
    SelectOne(hairpin);
    auto* crescendo = Build<CProperty_CrescendoView>();
    auto* lines = Build<CProperty_PlayGraphicView>();
    EXPECT_EQ(Steps(), 0);
    Control<QComboBox>(crescendo, "comboBox_Kind")->setCurrentIndex(1);
    EXPECT_TRUE(hairpin->IsClosed());
    EXPECT_TRUE(Mirror(hairpin)->IsClosed());
    Control<QComboBox>(lines, "comboBox_GraphicAttr_LineKind")->setCurrentIndex(1);
    EXPECT_EQ(hairpin->GetLineStyle(), 1);
    EXPECT_EQ(Mirror(hairpin)->GetLineStyle(), 1);
    EXPECT_EQ(Steps(), 2);
    // One Undo takes back the line style, the later of the two steps.
    Undo();
    EXPECT_EQ(hairpin->GetLineStyle(), 0);
    EXPECT_EQ(Mirror(hairpin)->GetLineStyle(), 0);
}

TEST_F(SymbolPropertyPagesTest, ADashedHairpinAfterASolidOneShowsDashedAndSolidMakesEverySelectedLineSolid)
{
    SelectOne(hairpin);
    auto* lines = Build<CProperty_PlayGraphicView>();
    auto* kind = Control<QComboBox>(lines, "comboBox_GraphicAttr_LineKind");
    EXPECT_EQ(kind->currentIndex(), 0);
    // The page is not rebuilt: it has to drop the solid hairpin and move its list from 0 to 1 on
    // the redraw alone.
    SelectOne(dashedHairpin);
    emit View()->scoreViewChanged(View());
    EXPECT_EQ(kind->currentIndex(), 1);
    EXPECT_EQ(Steps(), 0) << "a refill writes nothing";
    // If the refill's move of the list were taken for a choice, style 1 could be written to a
    // hairpin, so the earlier subject is checked for its old style.
    EXPECT_EQ(hairpin->GetLineStyle(), 0);

    SelectAll({dashedHairpin, dashedLine, hairpin});
    // The list stands at 1 from the refill, so this is a real change; setting an index that is
    // already current emits no signal and would test nothing.
    kind->setCurrentIndex(0);
    EXPECT_EQ(Steps(), 1);
    // The solid hairpin is left out, as it had style 0 before and would prove nothing. The list is
    // spelled with the common base class because the two pointers have different types.
    for (CScMultiBarMsg* line : std::initializer_list<CScMultiBarMsg*>{dashedHairpin, dashedLine}) {
        EXPECT_EQ(line->GetLineStyle(), 0) << line->metaObject()->className();
        EXPECT_EQ(Mirror(line)->GetLineStyle(), 0) << "the part score repeats it";
    }
    // A single Undo must restore both lines together, as all selected objects were changed in one
    // step.
    Undo();
    EXPECT_EQ(dashedHairpin->GetLineStyle(), 1);
    EXPECT_EQ(dashedLine->GetLineStyle(), 1);
    EXPECT_EQ(Mirror(dashedLine)->GetLineStyle(), 1);
}

TEST_F(SymbolPropertyPagesTest, UntickingADynamicsVelocityTakesItsOwnVelocityAway)
{
    SelectOne(dynamic);
    auto* page = Build<CProperty_DynamicView>();
    auto* enable = Control<QCheckBox>(page, "checkBox_Enable");
    auto* value = Control<QSpinBox>(page, "spinBox_Value");
    EXPECT_TRUE(enable->isChecked()) << "the mark has a velocity of its own";
    EXPECT_TRUE(value->isEnabled());
    EXPECT_EQ(value->value(), 90);
    EXPECT_EQ(Steps(), 0);

    // The click toggles the box and signals as a user's click does. Afterwards the velocity is the
    // "none" value, and the effect that carried it is gone from the mark.
    enable->click();
    EXPECT_EQ(dynamic->GetVelocity(), CScDynamicMsg::kNoVelocity);
    EXPECT_EQ(dynamic->GetEffect(), nullptr);
    EXPECT_EQ(Mirror(dynamic)->GetVelocity(), CScDynamicMsg::kNoVelocity);
    EXPECT_EQ(Steps(), 1);
    // Whether the value box is enabled is settled by a refill, so a redraw has to come before the
    // check.
    emit View()->scoreViewChanged(View());
    EXPECT_FALSE(value->isEnabled());

    // Unticked, a change of the value writes nothing; ticked again, the box's value is written.
    value->setValue(70);
    // Disabling a spin box stops the user, not setValue, so the box now holds 70 and its signal
    // was sent while the mark was to have no velocity.
    EXPECT_EQ(dynamic->GetVelocity(), CScDynamicMsg::kNoVelocity);
    EXPECT_EQ(Steps(), 1);
    enable->click();
    EXPECT_EQ(dynamic->GetVelocity(), 70);
    EXPECT_EQ(Mirror(dynamic)->GetVelocity(), 70);
    EXPECT_EQ(Steps(), 2);
    // Back through both steps: from 70 to no velocity, then from none to the original 90.
    Undo();
    Undo();
    EXPECT_EQ(dynamic->GetVelocity(), 90);
    EXPECT_EQ(Mirror(dynamic)->GetVelocity(), 90);
}

TEST_F(SymbolPropertyPagesTest, ChoosingSegnoGivesTheSegnoGlyphAndAnEmptyLabel)
{
    CScGuideMsgAlias* alias = AliasOf(coda, Bar(0, 1));
    ASSERT_NE(alias, nullptr);
    CScCodaMsg* mirror = qobject_cast<CScCodaMsg*>(FindSameObjectInScore(part, coda));
    ASSERT_NE(mirror, nullptr);
    SelectOne(alias);
    auto* page = Build<CProperty_CodaView>();
    auto* function = Control<QComboBox>(page, "comboBox_PlayMode");
    // The function list starts on the coda entry, and for a coda the jump type has no say, so that
    // list is off.
    EXPECT_EQ(function->currentIndex(), CScCodaMsg::kCoda);
    EXPECT_EQ(Control<QLineEdit>(page, "lineEdit_Text")->text(), QStringLiteral("Coda"));
    EXPECT_FALSE(Control<QComboBox>(page, "comboBox_JumpType")->isEnabled());
    EXPECT_EQ(Steps(), 0);

    // The index comes from the page's own enumeration and the result is compared with the model's,
    // so the test covers the mapping between the two.
    function->setCurrentIndex(CProperty_CodaView::kSegno);
    EXPECT_EQ(coda->GetCodaKind(), CScCodaMsg::kSegno);
    // One choice replaces three values: the kind, the glyph from 1 to 3, and the label from "Coda"
    // to an empty one.
    EXPECT_EQ(coda->GetSymbolKind(), 3);
    EXPECT_TRUE(coda->GetLabelStr().isEmpty());
    EXPECT_EQ(mirror->GetCodaKind(), CScCodaMsg::kSegno);
    EXPECT_EQ(mirror->GetSymbolKind(), 3);
    EXPECT_TRUE(mirror->GetLabelStr().isEmpty());
    // The function, its glyph and its label: each its own step.
    EXPECT_EQ(Steps(), 3);
    // A user has to undo three times to get the coda back, and only then are all three values the
    // old ones.
    for (int i = 0; i < 3; ++i)
        Undo();
    EXPECT_EQ(coda->GetCodaKind(), CScCodaMsg::kCoda);
    EXPECT_EQ(coda->GetSymbolKind(), 1);
    EXPECT_EQ(QString(coda->GetLabelStr()), QStringLiteral("Coda"));
}

// The user dragged the glyph away from the label; a new label puts it back beside the label in every score,
// in the step that changes the label.
TEST_F(SymbolPropertyPagesTest, ANewLabelPutsAGlyphDraggedApartBackBesideIt)
{
    CScGuideMsgAlias* alias = AliasOf(coda, Bar(0, 1));
    ASSERT_NE(alias, nullptr);
    CScCodaMsg* mirror = qobject_cast<CScCodaMsg*>(FindSameObjectInScore(part, coda));
    ASSERT_NE(mirror, nullptr);
    // Both scores' marks are moved away directly in the model, without a step. The copy must be
    // moved too, or finding it at 0, 0 later would say nothing.
    for (CScCodaMsg* mark : {coda, mirror}) {
        mark->SetLeft(40);
        mark->SetTop(-12);
    }
    SelectOne(alias);
    auto* page = Build<CProperty_CodaView>();
    auto* text = Control<QLineEdit>(page, "lineEdit_Text");
    text->setText(QStringLiteral("Coda II"));
    // setText does not emit textEdited, so the signal is sent by hand, once for the whole text;
    // typing it would send one edit for each key.
    emit text->textEdited(text->text());
    EXPECT_EQ(QString(coda->GetLabelStr()), QStringLiteral("Coda II"));
    for (CScCodaMsg* mark : {coda, mirror}) {
        EXPECT_EQ(mark->GetLeft(), 0);
        EXPECT_EQ(mark->GetTop(), 0);
    }
    EXPECT_EQ(Steps(), 1);
    Undo();
    EXPECT_EQ(QString(coda->GetLabelStr()), QStringLiteral("Coda"));
    // The step holds the old offset along with the old label, so the same Undo returns the glyph
    // to where it was dragged.
    EXPECT_EQ(coda->GetLeft(), 40);
    EXPECT_EQ(coda->GetTop(), -12);
}

// Both position buttons set one property: the glyph stands before the label when "before" is the checked one.
// Without a glyph there is nothing to place, and both buttons are off.
TEST_F(SymbolPropertyPagesTest, ThePositionButtonsPutTheGlyphBeforeOrAfterTheLabel)
{
    CScGuideMsgAlias* alias = AliasOf(coda, Bar(0, 1));
    ASSERT_NE(alias, nullptr);
    CScCodaMsg* mirror = qobject_cast<CScCodaMsg*>(FindSameObjectInScore(part, coda));
    ASSERT_NE(mirror, nullptr);
    // Cleared before the page is built, so that "after" is the checked button and the first click
    // on "before" is a real change.
    coda->SetSymbolBased(false);
    SelectOne(alias);
    auto* page = Build<CProperty_CodaView>();
    auto* before = Control<QRadioButton>(page, "radioButton_BeforeText");
    auto* after = Control<QRadioButton>(page, "radioButton_AfterText");
    ASSERT_TRUE(before->isEnabled());
    EXPECT_TRUE(after->isChecked()) << "the glyph stands after the label";

    // Checking one radio button of a pair unchecks the other, so both change state in one click.
    // The count of 1 shows that this still makes a single step.
    before->click();
    EXPECT_TRUE(coda->IsSymbolBased());
    EXPECT_TRUE(mirror->IsSymbolBased()) << "the part score follows";
    EXPECT_EQ(Steps(), 1);
    after->click();
    EXPECT_FALSE(coda->IsSymbolBased());
    EXPECT_EQ(Steps(), 2);
    Undo();
    EXPECT_TRUE(coda->IsSymbolBased());

    // Index 0 is the entry without a glyph. The buttons are turned off by the refill, hence the
    // redraw before they are checked.
    Control<QComboBox>(page, "comboBox_Symbol")->setCurrentIndex(0);
    EXPECT_EQ(coda->GetSymbolKind(), 0);
    emit View()->scoreViewChanged(View());
    EXPECT_FALSE(before->isEnabled());
    EXPECT_FALSE(after->isEnabled());
}

TEST_F(SymbolPropertyPagesTest, AFreeJumpWritesTheLabelOfItsRule)
{
    SelectOne(AliasOf(coda, Bar(0, 1)));
    auto* page = Build<CProperty_CodaView>();
    Control<QComboBox>(page, "comboBox_PlayMode")->setCurrentIndex(CProperty_CodaView::kJumpTo);
    // The page's "jump to" entry is stored as the numbered coda kind, and the fields for count and
    // target bar come alive with it.
    ASSERT_EQ(coda->GetCodaKind(), CScCodaMsg::kNumberedCoda);
    auto* count = Control<QLineEdit>(page, "lineEdit_Count");
    auto* target = Control<QLineEdit>(page, "lineEdit_TargetBar");
    ASSERT_TRUE(count->isEnabled());
    ASSERT_TRUE(target->isEnabled());
    TypeText(count, QStringLiteral("2"));
    TypeText(target, QStringLiteral("5"));
    auto* relative = Control<QCheckBox>(page, "checkBox_Relative");
    // A click toggles, so it is sent only when the box is off; the test does not depend on the
    // state the page starts with.
    if (!relative->isChecked())
        relative->click();
    EXPECT_EQ(coda->GetCount(), 2);
    EXPECT_EQ(coda->GetTargetMeas(), 5);
    EXPECT_TRUE(coda->IsRelatived());
    // The expected label is put together from the list's own text and the string table, so it fits
    // whatever language those are loaded in.
    const QString jumpType = Control<QComboBox>(page, "comboBox_JumpType")->itemText(0);
    // With count 2, target 5 and a relative jump, the label ends in "(2, +5)"; the plus sign is
    // what marks the target as relative.
    EXPECT_EQ(QString(coda->GetLabelStr()),
              jumpType + QString(LoadTableString(7, 203)) + QStringLiteral("(2, +5)"));
    // Taking the tick away rewrites the label without the plus sign, while count and target keep
    // their numbers: "(2, 5)".
    relative->click();
    EXPECT_EQ(QString(coda->GetLabelStr()), jumpType + QString(LoadTableString(7, 203)) + QStringLiteral("(2, 5)"));

    // Jump type 2 has neither a count nor a target.
    Control<QComboBox>(page, "comboBox_JumpType")->setCurrentIndex(2);
    EXPECT_EQ(coda->GetJumpType(), 2);
    EXPECT_FALSE(count->isEnabled());
    EXPECT_FALSE(target->isEnabled());
    // For this type the label is the list's text followed by entry 205 instead of 203, with no
    // numbers in brackets, even though 2 and 5 were typed before.
    EXPECT_EQ(QString(coda->GetLabelStr()),
              Control<QComboBox>(page, "comboBox_JumpType")->itemText(2) + QString(LoadTableString(7, 205)));
}

TEST_F(SymbolPropertyPagesTest, AnEndingTextRelabelsTheBracketAndTheExportWritesItsNumbers)
{
    SelectOne(ending);
    CScEndingMsg* mirror = Mirror(ending);
    ASSERT_NE(mirror, nullptr);
    auto* page = Build<CProperty_EndingView>();
    auto* text = Control<QLineEdit>(page, "lineEdit_Text");
    EXPECT_EQ(text->text(), QStringLiteral("1. "));
    EXPECT_EQ(Steps(), 0);
    // textEdited only comes from the keyboard; the whole text in one keystroke-like edit.
    text->setText(QStringLiteral("1, 2."));
    emit text->textEdited(text->text());
    EXPECT_EQ(QString(ending->GetLabel()), QStringLiteral("1, 2."));
    EXPECT_EQ(QString(mirror->GetLabel()), QStringLiteral("1, 2."));
    EXPECT_EQ(Steps(), 1);

    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("ending.musicxml"));
    // The export reads the score as the page left it, so this checks that an edited label is
    // understood as a list of numbers and not just drawn.
    CMusicXML3 writer(score.get());
    ASSERT_TRUE(writer.WriteFile(path, 7)) << writer.GetErrorText().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // The label "1, 2." becomes the number "1, 2", without its full stop. Only the beginning of
    // the tag is compared, so the attributes that follow are left open.
    EXPECT_TRUE(xml.contains("<ending number=\"1, 2\"")) << xml.toStdString();

    // The list's index is the line type itself.
    Control<QComboBox>(page, "comboBox_Type")->setCurrentIndex(3);
    EXPECT_EQ(ending->GetLineType(), 3);
    EXPECT_EQ(mirror->GetLineType(), 3);
    EXPECT_EQ(Steps(), 2);
    // The first Undo takes back the line type, the second the label.
    Undo();
    Undo();
    EXPECT_EQ(QString(ending->GetLabel()), QStringLiteral("1. "));
    EXPECT_EQ(ending->GetLineType(), 0);
}

TEST_F(SymbolPropertyPagesTest, ARestLengthOf150IsWrittenAs100)
{
    // The part score merges its own empty bars into rests of its own, so the rest has no counterpart there.
    CScGuideMsgAlias* alias = AliasOf(longRest, Bar(0, 2));
    ASSERT_NE(alias, nullptr);
    SelectOne(alias);
    auto* page = Build<CProperty_LongRestView>();
    auto* length = Control<QSpinBox>(page, "spinBox_Percent");
    auto* number = Control<QCheckBox>(page, "checkBox_View");
    ASSERT_TRUE(length->isEnabled());
    // The controls are compared with the rest's own values rather than with fixed numbers, since
    // SetUp sets neither of them.
    EXPECT_EQ(length->value(), longRest->GetBarWidthPercent());
    EXPECT_EQ(number->isChecked(), longRest->IsNumberVisible());
    EXPECT_EQ(Steps(), 0);

    Type(length, QStringLiteral("150"));
    // The typed 150 is stored as 100, the top of the range, and the box shows what was stored.
    EXPECT_EQ(longRest->GetBarWidthPercent(), 100);
    EXPECT_EQ(length->value(), 100);
    EXPECT_EQ(Steps(), 1);

    // Read before the click, because the click reverses whatever is there.
    const bool shown = longRest->IsNumberVisible();
    number->click();
    EXPECT_EQ(longRest->IsNumberVisible(), !shown);
    EXPECT_EQ(Steps(), 2);
    Undo();
    Undo();
    // 80 is the length the rest had when the test began.
    EXPECT_EQ(longRest->GetBarWidthPercent(), 80);
    EXPECT_EQ(longRest->IsNumberVisible(), shown);
}

TEST_F(SymbolPropertyPagesTest, ARestShorterThanTheBoxGoesIsShownAtItsLeastAndKeepsItsLength)
{
    // Set directly in the model, to a length below what the box can show.
    longRest->SetBarWidthPercent(3);
    SelectOne(AliasOf(longRest, Bar(0, 2)));
    auto* page = Build<CProperty_LongRestView>();
    EXPECT_EQ(Control<QSpinBox>(page, "spinBox_Percent")->value(), CProperty_LongRestView::kMinLength);
    // The box must show its minimum, as it cannot go lower. That move is the page's and not the
    // user's, so the minimum must not be written back over the 3; a number the user types out of
    // range, by contrast, is stored as the nearest allowed one.
    EXPECT_EQ(longRest->GetBarWidthPercent(), 3);
    EXPECT_EQ(Steps(), 0);
}

// Every page, built while its object is selected and refilled by redraws that move its controls: none
// writes. A page whose object is not the first selected (the line page: nothing selected) disables its
// controls.
TEST_F(SymbolPropertyPagesTest, RefillsNeverWriteAndForeignSelectionsDisableThePages)
{
    struct Case
    {
        // Subjects and pages are given as functions, so that each page is built only when its case
        // has been selected and the aliases are looked up when needed.
        std::function<CScObject*()> subject;
        std::function<QWidget*()> build;
        const char* control;
        // Set for the line page, which a chord would not turn off; its case empties the selection
        // instead.
        bool anySubjectEnables = false;
    };
    const std::vector<Case> cases = {
        {[&] { return arpeggio; }, [&] { return Build<CProperty_ArpeggioView>(); }, "spinBox_Tempo"},
        {[&] { return hairpin; }, [&] { return Build<CProperty_CrescendoView>(); }, "spinBox_Scale"},
        {[&] { return hairpin; }, [&] { return Build<CProperty_PlayGraphicView>(); }, "comboBox_GraphicAttr_LineKind", true},
        {[&] { return dynamic; }, [&] { return Build<CProperty_DynamicView>(); }, "spinBox_Value"},
        {[&] { return fermata; }, [&] { return Build<CProperty_FermataView>(); }, "spinBox_TempoScale"},
        {[&] { return ending; }, [&] { return Build<CProperty_EndingView>(); }, "lineEdit_Text"},
        {[&] { return AliasOf(coda, Bar(0, 1)); }, [&] { return Build<CProperty_CodaView>(); }, "comboBox_PlayMode"},
        {[&] { return AliasOf(longRest, Bar(0, 2)); }, [&] { return Build<CProperty_LongRestView>(); },
         "spinBox_Percent"},
    };
    // Values away from the pages' first ones, so that the refills move the controls.
    arpeggio->SetDivPerBeat(12);
    // These changes go to the model directly. They are outside the count, because each case takes
    // its base afterwards, in SelectOne.
    arpeggio->SetArrowKind(2);
    hairpin->SetScale(150);
    hairpin->SetClosed(true);
    hairpin->SetLineStyle(1);
    ending->SetLineType(4);
    longRest->SetBarWidthPercent(60);
    for (const Case& c : cases) {
        // The selection comes before the build, so the page's constructor runs with a subject it
        // could wrongly write to.
        SelectOne(c.subject());
        QWidget* page = c.build();
        // Looked up as a plain QWidget, since the named controls are spin boxes, lists and a line
        // edit, and only their enabled state matters.
        auto* control = page->findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_TRUE(control->isEnabled()) << c.control;
        emit View()->scoreViewChanged(View());
        EXPECT_EQ(Steps(), 0) << c.control;

        // The first selected subject is a chord: the page has no subject.
        if (c.anySubjectEnables) {
            score->GetSelect()->ClearSelection(false);
            // Clearing the selection does not go through SelectAll, so the base for Steps() is
            // taken here by hand.
            steps = score->GetActionManager()->GetPosition();
        } else {
            SelectOne(chord);
        }
        emit View()->scoreViewChanged(View());
        EXPECT_FALSE(control->isEnabled()) << c.control;
        EXPECT_EQ(Steps(), 0) << c.control;
    }
    // A last look at the values themselves: a page that wrote its control's first value without
    // recording a step would pass the counts above and fail here.
    EXPECT_EQ(arpeggio->GetDivPerBeat(), 12);
    EXPECT_EQ(hairpin->GetScale(), 150);
    EXPECT_EQ(ending->GetLineType(), 4);
    EXPECT_EQ(longRest->GetBarWidthPercent(), 60);
}

TEST_F(SymbolPropertyPagesTest, AChangeWithoutAScoreDoesNothing)
{
    SelectOne(arpeggio);
    auto* page = Build<CProperty_ArpeggioView>();
    // The view is withdrawn after the page was built with a subject, so the box is live and its
    // signal reaches the page; the page must then find no score and leave it at that.
    CScoreView::SetWorkingScoreView(nullptr);
    Control<QSpinBox>(page, "spinBox_Tempo")->setValue(20);
    EXPECT_EQ(arpeggio->GetDivPerBeat(), CScArpeggioMsg::kDefaultDivPerBeat);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SymbolPropertyPagesTest, TheJumpTypesAreReTextedWithTheForm)
{
    // Nothing is selected, because the texts of the list do not depend on a subject.
    auto* page = Build<CProperty_CodaView>();
    auto* types = Control<QComboBox>(page, "comboBox_JumpType");
    ASSERT_EQ(types->count(), 3);
    for (int i = 0; i < 3; ++i)
        types->setItemText(i, QString());
    // The entries were blanked first, so their texts can only come from this call. The count is
    // checked again because the texts must be replaced in place, not added as further entries.
    page->Retranslate();
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->itemText(0), QStringLiteral("Go at specified number of times"));
    EXPECT_EQ(types->itemText(2), QStringLiteral("Go to next bar"));
}

// The window holds the pages in their slots and shows them for selections of their kinds.
TEST_F(SymbolPropertyPagesTest, TheWindowShowsThePagesOfTheSelectedKinds)
{
    // The pages are looked up by class and object name, which shows that the window holds the real
    // pages and not empty slots.
    CPropertyFloatWindow window(&services.window);
    EXPECT_NE(window.findChild<CProperty_ArpeggioView*>(QStringLiteral("m_pArpeggioView")), nullptr);
    EXPECT_NE(window.findChild<CProperty_CodaView*>(QStringLiteral("m_pCodaView")), nullptr);
    EXPECT_NE(window.findChild<CProperty_LongRestView*>(QStringLiteral("m_pLongRestView")), nullptr);
    using W = CPropertyFloatWindow;
    struct Case
    {
        std::function<CScObject*()> subject;
        // The order counts, as the lists are compared element by element: an ending expects the
        // font page before its own, a coda its own before the font page, and the common page
        // stands last in each.
        QVector<int> pages;
        const char* picture;
    };
    const std::vector<Case> cases = {
        {[&] { return arpeggio; }, {W::kArpeggioPage, W::kCommonPage}, "property_window_arpeggio.png"},
        {[&] { return hairpin; }, {W::kCrescendoPage, W::kPlayGraphicPage, W::kCommonPage}, "property_window_crescendo.png"},
        {[&] { return dynamic; }, {W::kDynamicPage, W::kCommonPage}, "property_window_dynamic.png"},
        {[&] { return fermata; }, {W::kFermataPage, W::kCommonPage}, "property_window_fermata.png"},
        {[&] { return ending; }, {W::kFontPage, W::kEndingPage, W::kCommonPage}, "property_window_ending.png"},
        {[&] { return AliasOf(coda, Bar(0, 1)); }, {W::kCodaPage, W::kFontPage, W::kCommonPage}, "property_window_coda.png"},
        {[&] { return AliasOf(longRest, Bar(0, 2)); }, {W::kLongRestPage, W::kCommonPage}, "property_window_longrest.png"},
    };
    for (const Case& c : cases) {
        SelectOne(c.subject());
        // Called directly, so the pages are settled before the next line reads them.
        window.PollSelection();
        EXPECT_EQ(window.GetShownPageIds(), c.pages) << KindCodeText(c.subject()->GetObjectKind()).toStdString();
        emit View()->scoreViewChanged(View());
        // The picture is for looking at; the test checks that it could be saved, not what it
        // shows.
        EXPECT_TRUE(window.grab().save(kit::OutputImagePath(QLatin1String(c.picture))));
    }
    EXPECT_EQ(Steps(), 0);
}

// Note marks alone bring the page of their kinds: every selected mark's kind decides, the first rule that holds
// for all of them wins, and some kinds have no page of their own.
TEST_F(SymbolPropertyPagesTest, SelectedNoteMarksBringThePageThatAllTheirKindsShare)
{
    using W = CPropertyFloatWindow;
    // Four notes give the cases separate chords, as each kind of a case is put on the chord with
    // the same index.
    Type(0, 0, {60, 62, 64, 65});
    const struct
    {
        // Reading the table: 20 and 23 share the tremolo page, but 18 with 20 share no page of
        // their own and fall back to kNoteSymPage. The pairs 57, 64 and 65, 68 each bring just the
        // common page, while 57 with 65, one from each pair, brings kNoteSymPage again.
        QVector<int> kinds;
        QVector<int> pages;
    } cases[] = {
        {{18}, {W::kFermataPage, W::kCommonPage}},
        {{20, 23}, {W::kTremoloPage, W::kCommonPage}},
        {{32, 35}, {W::kNoteTrillPage, W::kCommonPage}},
        {{44, 46}, {W::kNoteMordentPage, W::kCommonPage}},
        {{24}, {W::kCommonPage}},
        {{24, 26}, {W::kCommonPage}},
        {{57, 64}, {W::kCommonPage}},
        {{65, 68}, {W::kCommonPage}},
        {{57, 65}, {W::kNoteSymPage, W::kCommonPage}},
        {{18, 20}, {W::kNoteSymPage, W::kCommonPage}},
    };
    CPropertyFloatWindow window(&services.window);
    for (const auto& c : cases) {
        QVector<CScObject*> marks;
        for (int i = 0; i < c.kinds.size(); ++i) {
            // Toggles the mark on. The second loop below toggles the same kinds off, so the next
            // case starts with bare chords.
            CScNoteMarkMsg* mark = Chord(0, 0, i)->ToggleNoteMark(c.kinds[i], false);
            ASSERT_NE(mark, nullptr) << c.kinds[i];
            marks << mark;
        }
        SelectAll(marks);
        window.PollSelection();
        EXPECT_EQ(window.GetShownPageIds(), c.pages) << c.kinds[0] << ", " << c.kinds.last();
        // The selection is emptied before the marks are taken off, so it does not go on holding
        // marks that have left their chords.
        score->GetSelect()->ClearSelection(true);
        for (int i = 0; i < c.kinds.size(); ++i)
            Chord(0, 0, i)->ToggleNoteMark(c.kinds[i], false);
    }
}

// A mark of another kind is tried in two ways: through the page, which must be off, and through
// the apply itself, which must refuse it even when the page is bypassed.
TEST_F(SymbolPropertyPagesTest, ANoteMarkWithoutAFermataIsNoSubjectAndKeepsItsEffect)
{
    CScNoteMarkMsg* accent = chord->ToggleNoteMark(0, false);
    ASSERT_NE(accent, nullptr);
    // The mark needs an effect for this test, since it is the effect of another class that the
    // apply must leave alone.
    if (!accent->GetEffect())
        accent->DeriveEffect();
    // The pointer is kept and compared later, so that replacing the effect with a new object
    // counts as a change too.
    const CScBaseEffect* effect = accent->GetEffect();
    SelectOne(accent);
    auto* page = Build<CProperty_FermataView>();
    EXPECT_FALSE(Control<QSpinBox>(page, "spinBox_TempoScale")->isEnabled());

    qint32 scale = 300;
    // The code goes straight to the selected accent, past the disabled box. An apply that changes
    // no object records no step, so a step here would mean that the accent had been altered.
    PropertyPage::ApplyToSelection(MakeActionCode("FmSc"), 340, &scale);
    EXPECT_EQ(accent->GetEffect(), effect);
    EXPECT_EQ(Steps(), 0) << "nothing changed, so no undo step";
}

} // namespace
