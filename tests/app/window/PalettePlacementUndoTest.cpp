// A note or rest placed from the note palette with a click into the score shows at once and is one step of the
// window's undo history, whatever way the score came into the window: Undo takes it out again, Redo puts it
// back.
#include "WindowFixture.h"

#include "dialogs/newscore/CDlgNewScore.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDC.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/InkCanvas.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScEdit.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <ostream>
#include <string>

namespace {

enum class Source
{
    kWizardPiano, // File > New and Quick Start's "Create a new score": the shipped piano template
    kImportedMusicXml,
};

struct PlacementCase
{
    const char* name;
    Source source;
    const char* paletteButton;
    bool rest;
    unsigned char noteType; // 3 a quarter, 6 a 32nd
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class PalettePlacementUndoTest : public windowtest::WindowTest,
                                 public ::testing::WithParamInterface<PlacementCase>
{
protected:
    void SetUp() override
    {
        // No templates of the user's own: the wizard lists the shipped ones only.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        Build();
        Window().showNormal();
        Window().resize(1400, 900);
        Window().SetAppMode(ApplicationMode::kNotation);
    }
    void TearDown() override
    {
        VorlisWindow::SetSaved(true);
        WindowTest::TearDown();
        qputenv("HOME", m_oldHome);
    }

    void CreateFromWizard()
    {
        int wizards = 0;
        uitest::ModalDriver driver([&](QWidget* modal) {
            auto* wizard = qobject_cast<CDlgNewScore*>(modal);
            if (!wizard) {
                ADD_FAILURE() << "unexpected window " << modal->objectName().toStdString();
                modal->close();
                return;
            }
            ++wizards;
            auto* tree = wizard->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
            ASSERT_NE(tree, nullptr);
            const QList<QTreeWidgetItem*> piano = tree->findItems(QStringLiteral("Piano"), Qt::MatchExactly);
            ASSERT_EQ(piano.size(), 1);
            tree->setCurrentItem(piano.first());
            wizard->findChild<QPushButton*>(QStringLiteral("pushButtonCreate"))->click();
        });
        Action("actionNew")->trigger();
        ASSERT_EQ(wizards, 1);
    }

    void Import()
    {
        // Four empty bars of piano, as another program writes them.
        auto written = kit::MakeNewScore({QStringLiteral("Piano")}, 4);
        const QString path = m_folder.file(QStringLiteral("piano.musicxml"));
        CMusicXML3 writer(written.get());
        ASSERT_TRUE(writer.WriteFile(path, 7)) << writer.GetErrorText().toStdString();
        ASSERT_TRUE(Window().ImportMusicXMLFile(path));
    }

    CScScore* Score() { return Window().GetFrameView()->GetCurrentScore(); }
    CScoreView* View() { return Window().GetFrameView()->GetScoreView(); }
    CScBar* TargetBar() { return Score()->GetStaffAt(0)->GetBarAt(1); }

    // The bar's live notes and rests in order ("n3@0 r6@960"): what a step taken back has to give back
    // exactly.
    std::string NotesOf(CScBar* bar)
    {
        QStringList notes;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (!note || sub->IsDeleted())
                continue;
            notes << QStringLiteral("%1%2@%3")
                         .arg(qobject_cast<CScRest*>(sub) ? QLatin1Char('r') : QLatin1Char('n'))
                         .arg(note->GetNoteType())
                         .arg(note->GetTimePosition());
        }
        return notes.join(QLatin1Char(' ')).toStdString();
    }

    // A press and release on the middle line of the bar, halfway along it.
    void ClickInto(CScBar* bar)
    {
        const int staffHeight = bar->GetStaff()->GetStaffHeightPt(bar->GetBarNo());
        const CMPoint at = bar->GetPositionOnPages() + CMPoint(bar->GetBarRealWidth() / 2, -2 * staffHeight);
        const QPoint on = View()->GetMDC()->LPtoDP(at);
        QMouseEvent press(QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &release);
        QApplication::processEvents();
    }

    // The view redraws only what the score marked since the last picture: that picture has to match one drawn
    // afresh, or the user sees a score without the note just placed.
    void ExpectTheViewShowsTheScore()
    {
        View()->RenderScoreImages();
        const QImage shown = View()->GetScoreImage().copy();
        View()->InvalidateScoreImage();
        View()->RenderScoreImages();
        const QImage drawn = View()->GetScoreImage().copy();
        ASSERT_EQ(shown.size(), drawn.size());
        if (shown != drawn) {
            ADD_FAILURE() << "the view does not show what the score holds: "
                          << kit::SaveTestImage(shown, QStringLiteral("shown")).toStdString() << " against "
                          << kit::SaveTestImage(drawn, QStringLiteral("drawn")).toStdString();
        }
    }

    void Trigger(const char* action)
    {
        QAction* pAction = Action(action);
        ASSERT_NE(pAction, nullptr);
        pAction->trigger();
        QApplication::processEvents();
    }

    kit::TempFolder m_home;
    kit::TempFolder m_folder;
    QByteArray m_oldHome;
};

TEST_P(PalettePlacementUndoTest, UndoTakesTheClickedNoteOutAndRedoPutsItBack)
{
    const PlacementCase& c = GetParam();
    if (c.source == Source::kWizardPiano)
        CreateFromWizard();
    else
        Import();
    if (HasFatalFailure())
        return;
    ASSERT_NE(Score(), nullptr);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    CScBar* bar = TargetBar();
    ASSERT_NE(bar, nullptr);
    const std::string before = NotesOf(bar);
    const int position = Score()->GetActionManager()->GetPosition();
    View()->RenderScoreImages();

    Trigger(c.paletteButton);
    ASSERT_NE(Score()->GetEdit()->GetEditObject(), nullptr) << "the palette button arms a placement";
    ClickInto(bar);
    const std::string placed = NotesOf(bar);
    const QString made =
        QStringLiteral("%1%2@").arg(c.rest ? QLatin1Char('r') : QLatin1Char('n')).arg(c.noteType);
    ASSERT_GT(QString::fromStdString(placed).count(made), QString::fromStdString(before).count(made))
        << "before: " << before << "; after: " << placed;
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), position + 1) << "one step for one click";
    ExpectTheViewShowsTheScore();

    Trigger("actionUndo");
    EXPECT_EQ(NotesOf(bar), before);
    EXPECT_EQ(Score()->GetActionManager()->GetPosition(), position);

    Trigger("actionRedo");
    EXPECT_EQ(NotesOf(bar), placed);
}

// A symbol button pressed and released again places nothing, so a saved project stays saved; the symbol a click
// places is a step of the history, and that step marks the project changed.
TEST_F(PalettePlacementUndoTest, ASymbolButtonMarksTheProjectChangedOnlyWhenItPlacesASymbol)
{
    Import();
    if (HasFatalFailure())
        return;
    ASSERT_NE(Score(), nullptr);
    View()->RefreshScoreViews(true);
    QApplication::processEvents();
    for (const char* button :
         {"pushButton_MeasTool_Clef_Fa", "pushButton_MeasTool_Clef_Oct8ra", "pushButton_MeasTool_Bar_Double",
          "pushButton_MeasTool_Bar_RepeatSingle", "pushButton_MeasTool_Dynamic_MF", "actionCresendoMsg",
          "pushButton_Arpeggio_1", "pushButton_NormalSymTool_1", "pushButton_NoteSymTool_30",
          "pushButton_NoteSymTool_38", "pushButton_NoteTool_LongRest", "pushButton_MeasTool_Bar_Split"}) {
        VorlisWindow::SetSaved(true);
        Trigger(button);
        Trigger(button);
        EXPECT_EQ(Score()->GetEdit()->GetEditObject(), nullptr) << button;
        EXPECT_TRUE(VorlisWindow::IsSaved()) << button;
    }
    for (const char* button :
         {"pushButton_MeasTool_Clef_Fa", "pushButton_MeasTool_Bar_Double", "pushButton_MeasTool_Dynamic_MF"}) {
        VorlisWindow::SetSaved(true);
        const int position = Score()->GetActionManager()->GetPosition();
        Trigger(button);
        // A clef put into a bar asks how far it reaches; its OK places it.
        uitest::ModalDriver driver([&](QWidget* pModal) {
            if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                pDialog->accept();
            else
                pModal->close();
        });
        ClickInto(TargetBar());
        EXPECT_GT(Score()->GetActionManager()->GetPosition(), position) << button;
        EXPECT_FALSE(VorlisWindow::IsSaved()) << button;
        Score()->GetEdit()->EndEdit(true);
        Window().SetCheckedSymbolAction(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PalettePlacementUndoTest,
    ::testing::Values(PlacementCase{"QuarterInANewPianoScore", Source::kWizardPiano,
                                    "pushButton_NoteTool_Note4", false, 3},
                      PlacementCase{"ThirtySecondRestInANewPianoScore", Source::kWizardPiano,
                                    "pushButton_NoteTool_Rest32", true, 6},
                      PlacementCase{"QuarterRestInANewPianoScore", Source::kWizardPiano,
                                    "pushButton_NoteTool_Rest4", true, 3},
                      PlacementCase{"QuarterInAnImportedScore", Source::kImportedMusicXml,
                                    "pushButton_NoteTool_Note4", false, 3},
                      PlacementCase{"ThirtySecondRestInAnImportedScore", Source::kImportedMusicXml,
                                    "pushButton_NoteTool_Rest32", true, 6}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

} // namespace
