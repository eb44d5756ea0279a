// The text preferences page over a score in an offscreen view: two titles of their own family and colour, a
// composer, lyrics in the first bar and a rehearsal mark. Each control change is one undo step that reaches
// every object of the kind and keeps what it does not change; cancelled or unusable answers change nothing.
#include "dialogs/prefs/CDlgTextPreferences.h"

#include "editor/ViewCommandFixture.h"
#include "kit/SourceTree.h"

#include "foundation/draw/CMFont.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/core/CScActionManager.h"
#include "score/parts/CScPartList.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CMFontProperty.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

namespace {

using editortest::ViewCommandTest;

// The page with the zoom and colour dialogs answered by the test; each answer is counted.
class Page : public CDlgTextPreferences
{
public:
    // The default stands for a cancelled dialog, so a test that sets no answer changes no zoom.
    int zoomAnswer = -1;
    // A default QColor is invalid, which is also what Qt's colour dialog returns on cancel.
    QColor colorAnswer;
    // One counter serves both dialogs, so a test that compares it should open just one kind.
    int asked = 0;

protected:
    // Overriding the question keeps a modal dialog from opening, which would wait for input that
    // never comes. The rate passed in is not looked at.
    int AskZoom(int) override
    {
        ++asked;
        return zoomAnswer;
    }
    QColor AskColor() override
    {
        ++asked;
        return colorAnswer;
    }
};

// Sets up the texts that the page is to reach or to leave alone. The page takes no score as an
// argument: it works on the view that CScoreView holds as the working one, so the base fixture has
// to be set up before a Page is made.
class CDlgTextPreferencesTest : public ViewCommandTest
{
protected:
    void SetUp() override
    {
        ViewCommandTest::SetUp();
        CScPage* page = score->GetFirstPageWithSystem();
        // A fatal failure here leaves SetUp early, and the test framework then skips the test
        // body, so no test runs with the pointers below unset.
        ASSERT_NE(page, nullptr);
        // The text kinds are not the entries of the page's selector. Kind 3 is reached by entry 1,
        // kind 7 by entry 2, kind 4 by entry 3 and kind 0 by entry 0.
        m_titles << AddText(page, 3, "Liberation Serif", 24, QColor(0, 0, 255))
                 << AddText(page, 3, "Liberation Sans", 18, QColor(255, 0, 0));
        m_composer = AddText(page, 7, "Liberation Sans", 11, QColor(0, 0, 0));
        CScBar* bar = Bar(0, 0);
        // Two separate lyric objects go into the same bar, so a change that stopped at the first
        // one found would show.
        for (const char* syllable : {"La", "la"}) {
            auto* lyric = new CScLyricMsg(bar);
            lyric->SetTextRun(QStringLiteral("Liberation Sans"), 12, 0, CMColorRef(0, 0, 0),
                              QString::fromLatin1(syllable));
            bar->AddSubObject(lyric);
            m_lyrics << lyric;
        }
        m_mark = new CScRehearsalMark(score->GetPartList()->GetGuideBarAt(1));
        score->GetPartList()->GetGuideBarAt(1)->AddSubObject(m_mark);
        m_mark->SetFont(CMFont(CMString("Liberation Sans"), 16, 1));
        // Clears whatever building the score has recorded, so the undo count starts at 0 and a
        // later step can only come from the page.
        score->GetActionManager()->Reset();
    }

    // Takes the general object list as holder, so the same call puts a text on a page, in a guide
    // bar or in a staff bar. The text gets its font through a text block of its own and is
    // therefore independent of the score's style for its kind.
    CScTextMsg* AddText(CScObjectList* page, int kind, const char* family, int size, const QColor& color)
    {
        CMTE_FontInfo font;
        font.faceName = CMString(QString::fromLatin1(family));
        font.nSize = static_cast<short>(size);
        font.color = CMColorRef(color);
        auto* text = new CScTextMsg(page);
        text->SetKind(static_cast<unsigned char>(kind));
        text->SetBuffer(CScTextMsg::MakeBlock({QStringLiteral("Words")}, font));
        page->AddSubObject(text);
        return text;
    }

    // value(0) gives a default run when the list is empty, so a lyric without runs ends in a
    // failed comparison and not in an access out of range.
    static int LyricSize(CScLyricMsg* lyric) { return lyric->GetRuns().value(0).size; }

    // The order matters to the tests: index 0 is the blue serif title of size 24, index 1 the red
    // sans title of size 18. The same pointers are read again after an undo, so undo has to
    // restore these objects in place.
    QList<CScTextMsg*> m_titles;
    CScTextMsg* m_composer = nullptr;
    QList<CScLyricMsg*> m_lyrics;
    CScRehearsalMark* m_mark = nullptr;
};

TEST_F(CDlgTextPreferencesTest, TitleSizeResizesEveryTitleKeepingItsOwnFamilyAndColourInOneUndoStep)
{
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    // Choosing the kind loads its style into the controls. The undo count is taken after this, so
    // it measures the size change alone.
    form.comboBox_TextKind->setCurrentIndex(1);
    const int steps = UndoSteps();
    // The new value takes effect at once, without OnApply.
    form.spinBox_FontSize->setValue(20);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Undo names are counted from 1, so the number of steps is also the number of the newest one.
    EXPECT_EQ(score->GetActionManager()->GetUndoName(UndoSteps()), CMString("Font Settings"));
    const char* families[] = {"Liberation Serif", "Liberation Sans"};
    const QColor colors[] = {QColor(0, 0, 255), QColor(255, 0, 0)};
    for (int i = 0; i < 2; ++i) {
        // Just the size may change: 24 and 18 both become 20, while family and colour stay
        // different between the two titles. Writing the page's whole style here would make them
        // alike.
        const CMTE_Property property = m_titles[i]->GetTextProperty();
        EXPECT_EQ(property.GetFontSize(), 20) << i;
        EXPECT_EQ(QString(property.GetFontName()), QString::fromLatin1(families[i]));
        EXPECT_EQ(QColor(property.GetColor()), colors[i]);
    }
    EXPECT_EQ(m_composer->GetTextProperty().GetFontSize(), 11);
    // The score's own record for the kind takes the new size too, besides the texts already on the
    // page.
    EXPECT_EQ(score->GetHeadFont()->GetGlobalTitleFontProperties()->GetFontSize(), 20);

    // A single undo has to bring back two different sizes, 24 and 18, so the step must remember
    // them per title.
    score->GetActionManager()->Undo();
    EXPECT_EQ(m_titles[0]->GetTextProperty().GetFontSize(), 24);
    EXPECT_EQ(m_titles[1]->GetTextProperty().GetFontSize(), 18);
}

// An imported heading stands in the first column or, as a credit, in the page's holder bar; recognition may
// leave one in a bar. The style reaches it there as on the page, and a common text of a bar stays as it is.
TEST_F(CDlgTextPreferencesTest, SubtitleSizeReachesSubtitlesWhereverTheScoreKeepsThem)
{
    CScPage* sheet = score->GetFirstPageWithSystem();
    // The holder bar is one of the places below, and a null holder would fail while the texts are
    // being added instead of with a clear message.
    ASSERT_NE(sheet->GetAuxiSystemFirstBar(), nullptr);
    const struct
    {
        const char* where;
        CScObjectList* holder;
    } places[] = {{"page", sheet},
                  {"first column", score->GetPartList()->GetGuideBarAt(0)},
                  {"holder bar", sheet->GetAuxiSystemFirstBar()},
                  {"staff bar", Bar(1, 1)}};
    QList<CScTextMsg*> subtitles;
    for (const auto& place : places)
        subtitles << AddText(place.holder, 4, "Liberation Serif", 14, QColor(0, 0, 0));
    CScTextMsg* direction = AddText(Bar(1, 1), 0, "Liberation Serif", 14, QColor(0, 0, 0));
    // Reset once more after adding texts, so that the 1 expected below means one step for all four
    // places together.
    score->GetActionManager()->Reset();

    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(3);
    form.spinBox_FontSize->setValue(26);
    EXPECT_EQ(UndoSteps(), 1);
    for (int i = 0; i < subtitles.size(); ++i)
        EXPECT_EQ(subtitles[i]->GetTextProperty().GetFontSize(), 26) << places[i].where;
    EXPECT_EQ(m_titles[0]->GetTextProperty().GetFontSize(), 24);

    form.comboBox_TextKind->setCurrentIndex(0);
    // Entry 0 is the common kind. The click reaches common texts of the page, and the direction in
    // the staff bar, also of kind 0, must not turn bold with them.
    form.checkBox_Bold->click();
    EXPECT_EQ(direction->GetTextProperty().GetFontStyle() & 1, 0) << "a bar's common text is not the page's";

    // The bold click came after the size change, so the subtitles are sure to have their 14 back
    // only after the second undo.
    score->GetActionManager()->Undo();
    score->GetActionManager()->Undo();
    for (int i = 0; i < subtitles.size(); ++i)
        EXPECT_EQ(subtitles[i]->GetTextProperty().GetFontSize(), 14) << places[i].where;
}

TEST_F(CDlgTextPreferencesTest, ATypedSizeIsOneStepNotOnePerDigit)
{
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(1);
    const int steps = UndoSteps();
    // Without the selection the digits would be inserted beside the old number. Typed over it, 40
    // passes through 4 on the way, which must not be applied as a step; Return then commits the
    // finished number.
    form.spinBox_FontSize->selectAll();
    QTest::keyClicks(form.spinBox_FontSize, QStringLiteral("40"));
    QTest::keyClick(form.spinBox_FontSize, Qt::Key_Return);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(m_titles[0]->GetTextProperty().GetFontSize(), 40);
    score->GetActionManager()->Undo();
    EXPECT_EQ(m_titles[0]->GetTextProperty().GetFontSize(), 24);
}

TEST_F(CDlgTextPreferencesTest, ApplyGivesEveryTitleThePagesWholeStyle)
{
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(1);
    // The click is a change of its own and is applied at once. The count is taken after it, so the
    // step expected below is that of OnApply.
    form.checkBox_Bold->click();
    const int steps = UndoSteps();
    // Unlike a change of one control, Apply hands over all the values shown. The two titles start
    // with different families, sizes and colours and must come out alike.
    page.OnApply();
    EXPECT_EQ(UndoSteps(), steps + 1);
    const CMTE_Property first = m_titles[0]->GetTextProperty();
    const CMTE_Property second = m_titles[1]->GetTextProperty();
    EXPECT_EQ(first.GetFontName(), second.GetFontName());
    EXPECT_EQ(first.GetFontSize(), second.GetFontSize());
    EXPECT_EQ(QColor(first.GetColor()), QColor(second.GetColor()));
    // Bit 1 of the font style is bold. The composer's text is checked for the same bit, since
    // Apply may touch the chosen kind alone.
    EXPECT_EQ(first.GetFontStyle() & 1, 1);
    EXPECT_EQ(m_composer->GetTextProperty().GetFontStyle() & 1, 0);
}

TEST_F(CDlgTextPreferencesTest, LyricSizeReachesEveryLyricAndRehearsalMarksTheirFont)
{
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(4);
    form.spinBox_FontSize->setValue(15);
    for (CScLyricMsg* lyric : m_lyrics)
        EXPECT_EQ(LyricSize(lyric), 15);

    // Rehearsal marks carry a CMFont instead of text runs, and their style has its own record in
    // the head font, so mark and record are both checked. The undo that follows takes back this
    // last change and leaves the lyrics at 15.
    form.comboBox_TextKind->setCurrentIndex(6);
    form.spinBox_FontSize->setValue(30);
    EXPECT_EQ(m_mark->GetFontSize(), 30);
    EXPECT_EQ(QString(m_mark->GetFont().GetFaceName()), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(score->GetHeadFont()->GetFontRehearsalMark()->GetSize(), 30);
    score->GetActionManager()->Undo();
    EXPECT_EQ(m_mark->GetFontSize(), 16);
}

TEST_F(CDlgTextPreferencesTest, RehearsalMarkDisablesWhatDoesNotApplyToIt)
{
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    // Holds the labels along with their fields, because a label left enabled beside a disabled
    // field would look as if the setting applied.
    const std::initializer_list<QWidget*> affected{form.comboBox_LineAdjust,
                                                   form.spinBox_HSpace,
                                                   form.spinBox_VSpace,
                                                   form.checkBox_VSpaceMode,
                                                   form.comboBox_Zoom,
                                                   form.comboBox_ShowHide,
                                                   form.label_7,
                                                   form.label_3,
                                                   form.label_6,
                                                   form.label_Zoom,
                                                   form.label_ShowHide};
    form.comboBox_TextKind->setCurrentIndex(6);
    for (QWidget* pWidget : affected)
        EXPECT_FALSE(pWidget->isEnabled()) << pWidget->objectName().toStdString();
    EXPECT_EQ(form.comboBox_Zoom->currentText(), QStringLiteral("100%"));
    for (QWidget* pWidget : std::initializer_list<QWidget*>{form.comboBox_FontName, form.spinBox_FontSize,
                                                            form.checkBox_Bold, form.comboBox_Color})
        EXPECT_TRUE(pWidget->isEnabled()) << pWidget->objectName().toStdString();

    // The disabled state stays in the widgets until something lifts it, so the way back to a kind
    // with all settings is tested as well.
    form.comboBox_TextKind->setCurrentIndex(2);
    for (QWidget* pWidget : affected)
        EXPECT_TRUE(pWidget->isEnabled()) << pWidget->objectName().toStdString();
}

TEST_F(CDlgTextPreferencesTest, TheSelectorsShowTheKindsZoomAndColour)
{
    // Pairs a stored zoom and colour with the entries that should show them. A value that has no
    // entry goes to the open one, and the page must still return the exact value.
    struct Case
    {
        int zoom;
        QColor color;
        const char* zoomEntry;
        int colorEntry;
    };
    CMFontProperty* pRecord = score->GetHeadFont()->GetGlobalComposerFontProperties();
    // 300 has an entry and shows as "300%", while 120 has none and shows as "Any". Orange and
    // green are found at 3 and 9, and the unlisted colour (1, 2, 3) lands on 12.
    for (const Case& c : {Case{120, QColor(255, 165, 0), "Any", 3}, Case{100, QColor(1, 2, 3), "100%", 12},
                          Case{300, QColor(0, 128, 0), "300%", 9}}) {
        pRecord->SetZoomRate(c.zoom);
        pRecord->SetColor(CMColorRef(c.color));
        // A new page for each case reads the record just written, with nothing left over from the
        // case before.
        Page page;
        page.Form().comboBox_TextKind->setCurrentIndex(2);
        EXPECT_EQ(page.Form().comboBox_Zoom->currentText(), QString::fromLatin1(c.zoomEntry)) << c.zoom;
        EXPECT_EQ(page.GetZoom(), c.zoom);
        EXPECT_EQ(page.Form().comboBox_Color->currentIndex(), c.colorEntry);
        EXPECT_EQ(page.GetColor(), c.color);
    }
}

TEST_F(CDlgTextPreferencesTest, ACancelledColourDialogKeepsTheColourAndChangesNothing)
{
    // Gives the title style a colour with an entry of its own, 8, so the test can see the selector
    // return there. The titles keep their own colours, and the red one shows later that nothing
    // was applied.
    score->GetHeadFont()->GetGlobalTitleFontProperties()->SetColor(CMColorRef(0, 0, 255));
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(1);
    ASSERT_EQ(form.comboBox_Color->currentIndex(), 8);
    const int steps = UndoSteps();
    form.comboBox_Color->setCurrentIndex(12);
    // Exactly one question: setting the selector back to 8 after the cancel must neither ask again
    // nor apply a colour.
    EXPECT_EQ(page.asked, 1);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(page.GetColor(), QColor(0, 0, 255));
    EXPECT_EQ(form.comboBox_Color->currentIndex(), 8);
    EXPECT_EQ(QColor(m_titles[1]->GetTextProperty().GetColor()), QColor(255, 0, 0));

    page.colorAnswer = QColor(10, 20, 30);
    // This second choice is noticed only because the cancel put the selector back on 8. Setting a
    // combo box to the entry it already shows sends no signal.
    form.comboBox_Color->setCurrentIndex(12);
    EXPECT_EQ(UndoSteps(), steps + 1);
    for (CScTextMsg* title : m_titles)
        EXPECT_EQ(QColor(title->GetTextProperty().GetColor()), QColor(10, 20, 30));
}

TEST_F(CDlgTextPreferencesTest, AZoomOutside10To400IsNotApplied)
{
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(1);
    const int steps = UndoSteps();
    // 0 is an emptied field, -1 a cancel.
    for (int answer : {401, 9, 0, -1}) {
        page.zoomAnswer = answer;
        // Entry 7 is the one that asks for a rate. Each refused answer has to return the selector
        // to "100%", otherwise the next pass would choose the entry already shown and test
        // nothing.
        form.comboBox_Zoom->setCurrentIndex(7);
        EXPECT_EQ(UndoSteps(), steps) << answer;
        EXPECT_EQ(page.GetZoom(), 100);
        EXPECT_EQ(form.comboBox_Zoom->currentText(), QStringLiteral("100%"));
    }
    EXPECT_EQ(m_titles[0]->GetSizePercent(), 100);

    page.zoomAnswer = 120;
    form.comboBox_Zoom->setCurrentIndex(7);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(m_titles[0]->GetSizePercent(), 120);
    EXPECT_EQ(m_titles[1]->GetSizePercent(), 120);
    EXPECT_EQ(score->GetHeadFont()->GetGlobalTitleFontProperties()->GetZoomRate(), 120);
    // Entry 0 is a fixed rate, 50%, and is applied without a question.
    form.comboBox_Zoom->setCurrentIndex(0);
    EXPECT_EQ(m_titles[0]->GetSizePercent(), 50);

    // The ends of the range are rates like any other.
    for (int answer : {10, 400}) {
        page.zoomAnswer = answer;
        form.comboBox_Zoom->setCurrentIndex(7);
        EXPECT_EQ(m_titles[1]->GetSizePercent(), answer);
        // Moves the selector off entry 7, so that choosing it again in the next pass is a change
        // and asks for the second rate.
        form.comboBox_Zoom->setCurrentIndex(2);
    }
}

TEST_F(CDlgTextPreferencesTest, AKindWithoutAStyleShowsTheProgramsDefaultStyle)
{
    CMFontProperty* pRecord = score->GetHeadFont()->GetGlobalLyricFontProperties();
    // An empty family and size 0 make up a record without a style. It is emptied before the page
    // is built, because the page reads it when the kind is chosen.
    pRecord->SetFontName(CMString());
    pRecord->SetFontSize(0);
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(4);
    const CMFont lyricDefault = CScScoreHeadFont::GetDefaultFontLyricText();
    EXPECT_EQ(form.spinBox_FontSize->value(), lyricDefault.GetSize());
    // Choosing the kind is enough to put the default family into the score's record; Apply has not
    // been called yet.
    EXPECT_EQ(QString(pRecord->GetFontName()), QString(lyricDefault.GetFaceName()));
    // Apply gives the lyrics a family, not the empty one.
    page.OnApply();
    for (CScLyricMsg* lyric : m_lyrics)
        EXPECT_EQ(lyric->GetRuns().value(0).face, QString(lyricDefault.GetFaceName()));
}

TEST_F(CDlgTextPreferencesTest, AFamilyThisMachineLacksShowsItsStandInAndIsKeptUntilAnotherIsChosen)
{
    // Scores made on Windows store Windows families, which fontconfig draws in a metric twin.
    CMFontProperty* pRecord = score->GetHeadFont()->GetGlobalTitleFontProperties();
    pRecord->SetFontName(CMString("Arial"));
    pRecord->SetFontSize(24);
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(1);
    // QFontInfo names the family that Qt really draws with when asked for this one, and that is
    // what the box is expected to show.
    const QString standIn = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    ASSERT_NE(standIn, QStringLiteral("Arial")) << "this machine has Arial itself";
    EXPECT_EQ(form.comboBox_FontName->currentText(), standIn);

    // Another change, and Apply, leave the stored family as it was.
    form.spinBox_FontSize->setValue(21);
    page.OnApply();
    EXPECT_EQ(QString(pRecord->GetFontName()), QStringLiteral("Arial"));
    EXPECT_EQ(QString(m_titles[0]->GetTextProperty().GetFontName()), QStringLiteral("Arial"));

    // A family chosen in the box is stored as chosen.
    const int other = form.comboBox_FontName->findText(QStringLiteral("Liberation Mono"));
    // findText gives -1 for a missing family, and setting that index would empty the box instead
    // of choosing a font.
    ASSERT_GE(other, 0);
    form.comboBox_FontName->setCurrentIndex(other);
    EXPECT_EQ(QString(pRecord->GetFontName()), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(QString(m_titles[1]->GetTextProperty().GetFontName()), QStringLiteral("Liberation Mono"));
}

TEST_F(CDlgTextPreferencesTest, WithoutAWorkingScoreThePageShowsItsFormAndChangesNothing)
{
    // With no working view the page finds no score. It then shows the values of its form, and the
    // change and the Apply further down have nothing to work on.
    CScoreView::SetWorkingScoreView(nullptr);
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    EXPECT_EQ(form.comboBox_TextKind->currentText(), QStringLiteral("Common"));
    EXPECT_EQ(form.spinBox_FontSize->value(), 14);
    EXPECT_EQ(form.comboBox_LineAdjust->currentText(), QStringLiteral("Left"));
    EXPECT_TRUE(form.checkBox_VSpaceMode->isChecked());
    EXPECT_EQ(form.comboBox_Zoom->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(form.comboBox_Color->currentIndex(), 0);
    EXPECT_EQ(form.comboBox_ShowHide->currentText(), QStringLiteral("visible"));
    form.comboBox_TextKind->setCurrentIndex(1);
    form.spinBox_FontSize->setValue(40);
    page.OnApply();
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(m_titles[0]->GetTextProperty().GetFontSize(), 24);
    // The working view is held statically, so it has to be put back for the code that runs after
    // this test. The checks above do not end the test when they fail, so this line is still
    // reached.
    CScoreView::SetWorkingScoreView(View());
}

TEST_F(CDlgTextPreferencesTest, AChangeEmptiesTheSelectionAndInvisibleHidesTheTitles)
{
    // A title is selected first, since the change is expected to empty the selection as well as to
    // hide the titles.
    score->GetSelect()->AddSelectObject(m_titles[0], false);
    ASSERT_TRUE(score->GetSelect()->IsAnySelected());
    Page page;
    const Ui_CDlgTextPreferences& form = page.Form();
    form.comboBox_TextKind->setCurrentIndex(1);
    form.comboBox_ShowHide->setCurrentIndex(1);
    EXPECT_FALSE(score->GetSelect()->IsAnySelected());
    for (CScTextMsg* title : m_titles)
        EXPECT_FALSE(title->IsVisible());
    EXPECT_TRUE(m_composer->IsVisible());
    // Loading a kind shows "visible" again.
    form.comboBox_TextKind->setCurrentIndex(2);
    // Goes to another kind and back, because choosing the entry already shown would load nothing.
    // The titles are still hidden while the selector says "visible" again: it offers a change and
    // does not report a state.
    form.comboBox_TextKind->setCurrentIndex(1);
    EXPECT_EQ(form.comboBox_ShowHide->currentIndex(), 0);

    page.show();
    EXPECT_TRUE(page.grab().save(kit::OutputImagePath(QStringLiteral("CDlgPreferences_TextPage.png"))));
}

} // namespace
