#include "WindowFixture.h"

#include "dialogs/mixer/CDlgOcrChangeInstrument.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "editor/services/EditorHost.h"
#include "foundation/draw/CMQuickDrawImage.h"
#include "kit/ModalDriver.h"
#include "kit/SourceTree.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/services/AskClassAndCopies.h"
#include "recognition/services/InstrumentQuestion.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/InstrumentCatalogue.h"
#include "score/services/ScLoadingProgress.h"
#include "settings/env/CIniFile_Chord.h"
#include "settings/services/CEnvServices.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QThread>

namespace {

using windowtest::WindowTest;

// Recognised staff names are matched against the sound library's catalogue, not a short list of common names:
// its transposing and rare instruments are there with their programs.
TEST_F(WindowTest, RecognitionMatchesStaffNamesAgainstTheSoundLibrarysCatalogue)
{
    Build();
    const InstrumentCatalogue* pCatalogue = InstrumentCatalogue::Get();
    EXPECT_GT(pCatalogue->GetCount(), 200);
    struct Case
    {
        const char* name;
        int nProgram;
    };
    for (const Case& c : {Case{"Piccolo", 73}, Case{"Eb Flute", 74}}) {
        bool found = false;
        for (int i = 0; i < pCatalogue->GetCount() && !found; ++i) {
            const InstrumentDefinition* pRow = pCatalogue->GetAt(i);
            if (pRow->strTitle == QLatin1String(c.name)) {
                found = true;
                EXPECT_EQ(pRow->nTimbre, c.nProgram) << c.name;
            }
        }
        EXPECT_TRUE(found) << c.name;
    }
    EXPECT_EQ(pCatalogue->GetAt(pCatalogue->GetCount()), nullptr);
}

// The chord library the window's program writes holds the built-in suffixes, so that chords are named from
// their notes.
TEST_F(WindowTest, TheChordLibraryIsWrittenWithTheBuiltInSuffixes)
{
    Build();
    CIniFile_Chord library;
    ASSERT_EQ(library.GetAllChordCount(), 43);
    CMString name;
    int keyNum = 0;
    ASSERT_TRUE(library.GetAllChord(33, &name, &keyNum));
    EXPECT_EQ(QString(name), QStringLiteral("m7"));
    EXPECT_EQ(keyNum, 343);
    EXPECT_EQ(library.GetUserChordCount(), 0);
}

// The hand tool (D) puts the view in drag mode, which scrolls by dragging; the arrow takes it back.
TEST_F(WindowTest, TheHandToolIsTheViewsDragMode)
{
    Build();
    EXPECT_FALSE(EditorHost::Get()->IsDragMode());
    Action("actionDrag")->setChecked(true);
    EXPECT_TRUE(EditorHost::Get()->IsDragMode());
    Action("actionDrag")->setChecked(false);
    EXPECT_FALSE(EditorHost::Get()->IsDragMode());
}

// The view's settings outlive the window: the zoom its score view had when it closed comes back with the
// next one.
TEST_F(WindowTest, TheNextWindowStartsWithTheZoomTheLastOneRemembered)
{
    Build();
    EXPECT_EQ(CEnvServices::Get()->GetRememberedZoom(), 100);
    Window().GetFrameView()->GetScoreView()->SetZoomPercent(150);
    Destroy();
    Build();
    EXPECT_EQ(CEnvServices::Get()->GetRememberedZoom(), 150);
}

// The score view's desktop and paper colours are kept in the editor's settings: the next start paints them.
TEST_F(WindowTest, TheThemesColoursComeBackInTheNextWindow)
{
    Build();
    ASSERT_TRUE(CEnvServices::Get()->HasTheme());
    CEnvServices::Get()->SetBackgroundColor(CEnvServices::kDesktop, CMColorRef(40, 60, 80));
    CEnvServices::Get()->SetBackgroundColor(CEnvServices::kPaper, CMColorRef(250, 240, 200));
    EXPECT_EQ(CMQuickDrawImage::GetInstance()->GetPaperColor(), CMColorRef(250, 240, 200));
    Destroy();
    // A new process starts with the built-in theme; only the file can bring the colours back.
    CMQuickDrawImage::DeleteInstance();
    Build();
    EXPECT_EQ(CEnvServices::Get()->GetBackgroundColor(CEnvServices::kDesktop), CMColorRef(40, 60, 80));
    EXPECT_EQ(CEnvServices::Get()->GetBackgroundColor(CEnvServices::kPaper), CMColorRef(250, 240, 200));
    EXPECT_TRUE(CEnvServices::Get()->GetBackgroundImageName(CEnvServices::kPaper).isEmpty());
}

// A sample put into a classifier network asks the developer for its out-layer and copies in a text box.
TEST_F(WindowTest, TheClassAndCopiesQuestionIsAskedInATextBox)
{
    Build();
    QString label;
    uitest::ModalDriver driver([&label](QWidget* pModal) {
        auto* pInput = qobject_cast<QInputDialog*>(pModal);
        if (!pInput) {
            pModal->close();
            return;
        }
        label = pInput->labelText();
        pInput->setTextValue(QStringLiteral("3, 2"));
        pInput->accept();
    });
    const AxRCEInsertRequest answer = AskClassAndCopies(AxRCEInsertRequest{});
    EXPECT_EQ(label, QStringLiteral("Outlayer(ID), Num. Copies:"));
    EXPECT_EQ(answer.nOutLayerID, 3);
    EXPECT_EQ(answer.nCopies, 2);
}

// The window's save question is a Yes, No and Cancel box whose text breaks its lines where the question marks
// them; each button is the answer the editor takes, and closing the box is Cancel.
TEST_F(WindowTest, TheSaveQuestionBreaksItsLinesAndAnswersByItsButtons)
{
    Build();
    const struct
    {
        QMessageBox::StandardButton button;
        int nAnswer;
    } cases[] = {
        {QMessageBox::Yes, EditorHost::kSaveYes},
        {QMessageBox::No, EditorHost::kSaveNo},
        {QMessageBox::Cancel, EditorHost::kSaveCancel},
        {QMessageBox::NoButton, EditorHost::kSaveCancel},
    };
    for (const auto& c : cases) {
        QString shown;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            auto* pBox = qobject_cast<QMessageBox*>(pModal);
            if (!pBox) {
                pModal->close();
                return;
            }
            shown = pBox->text() + QLatin1Char('|') + pBox->informativeText();
            if (c.button == QMessageBox::NoButton)
                pBox->reject();
            else
                pBox->button(c.button)->click();
        });
        EXPECT_EQ(EditorHost::Get()->AskSaveQuestion(QStringLiteral("The score A has been changed.@@Save it?")),
                  c.nAnswer);
        EXPECT_EQ(shown, QStringLiteral("|The score A has been changed.\rSave it?"));
    }
}

// An import reports through the loading window the window registered: it opens with the frame's notice,
// counts the parts read, and closes.
TEST_F(WindowTest, AMusicXmlImportShowsItsProgressInTheLoadingWindow)
{
    Build();
    struct Recorder : ScLoadingProgress
    {
        void Begin(const QString& title) override { events << QStringLiteral("begin ") + title; }
        void Update(int percent, const QString&) override { events << QStringLiteral("update %1").arg(percent); }
        void End() override { events << QStringLiteral("end"); }
        QStringList events;
    } recorder;
    ScLoadingProgress* pWindowsOwn = ScLoadingProgress::Get();
    ScLoadingProgress::Register(&recorder);
    CScScore score;
    bool read = false;
    Window().GetFrameView()->ImportMusicXml(kit::SourcePath(QStringLiteral("tests/data/musicxml/two-voices.musicxml")),
                                            &score, &read);
    ScLoadingProgress::Register(pWindowsOwn);
    ASSERT_TRUE(read);
    ASSERT_GE(recorder.events.size(), 3);
    EXPECT_TRUE(recorder.events.first().startsWith(QStringLiteral("begin ")));
    EXPECT_TRUE(recorder.events.contains(QStringLiteral("update 100")));
    EXPECT_EQ(recorder.events.last(), QStringLiteral("end"));
}

// In the change-instrument dialog: the first staff's row, the Woodwinds group, its Oboe, "Change Instrument"
// and OK. False for any other window.
bool ChooseOboe(QWidget* pModal)
{
    auto* pStaves = pModal->findChild<QTableWidget*>(QStringLiteral("tableWidget_staves"));
    auto* pGroups = pModal->findChild<QListWidget*>(QStringLiteral("listWidget_group"));
    auto* pInstruments = pModal->findChild<QTableWidget*>(QStringLiteral("tableWidget_instruments"));
    if (!pStaves || !pGroups || !pInstruments)
        return false;
    pStaves->setCurrentCell(0, 0);
    QListWidgetItem* pWoodwinds = pGroups->findItems(QStringLiteral("Woodwinds"), Qt::MatchExactly).value(0);
    pGroups->setCurrentItem(pWoodwinds);
    emit pGroups->itemClicked(pWoodwinds);
    pStaves->setCurrentCell(0, 0);
    for (int r = 0; r < pInstruments->rowCount(); ++r)
        if (pInstruments->item(r, 0)->text() == QLatin1String("Oboe"))
            pInstruments->setCurrentCell(r, 0);
    pModal->findChild<QPushButton*>(QStringLiteral("changeInstrument_2"))->click();
    pModal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return true;
}

// Change Instrument gives the selected part the instrument chosen.
TEST_F(WindowTest, ChangeInstrumentChangesTheSelectedPartsInstrument)
{
    Build();
    std::unique_ptr<CScScore> score = kit::MakeNewScore({QStringLiteral("Flute")}, 2);
    Window().GetFrameView()->AttachDocument(score.get(), false);
    uitest::ModalDriver driver([](QWidget* pModal) {
        if (!ChooseOboe(pModal))
            pModal->close();
    });
    Action("actionChange_Instrument")->trigger();
    EXPECT_EQ(driver.Seen(), 1);
    EXPECT_EQ(QString(score->GetPartList()->GetPartAt(0)->GetPartName()), QStringLiteral("Oboe"));
    Window().GetFrameView()->DeleteDocument();
}

// The recognition's question about staff names that match no instrument reaches the window from the worker
// thread. It is asked only while the window's instrument question is on (nothing in the program turns it on);
// Yes opens the mapping dialog over every listed staff, and what it changed stays after Cancel.
TEST_F(WindowTest, TheWorkersInstrumentQuestionOpensTheMappingDialogWhenItIsOn)
{
    struct Case
    {
        bool bQuestionOn;
        QMessageBox::StandardButton answer;
        const char* pszPartAfter;
        int nModals;
    };
    for (const Case& c : {Case{false, QMessageBox::Yes, "Flute", 0}, Case{true, QMessageBox::No, "Flute", 1},
                          Case{true, QMessageBox::Yes, "Violin", 2}}) {
        Build();
        Window().SetInstrumentQuestion(c.bQuestionOn);
        std::unique_ptr<CScScore> score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Drums")}, 2);
        CScPart* pFlute = score->GetPartList()->GetPartAt(0);
        CScPart* pDrums = score->GetPartList()->GetPartAt(1);
        pFlute->SetScannedName(QStringLiteral("Vln"));
        pDrums->SetProgramNo(-1);
        const short nFluteProgram = pFlute->GetProgramNo();
        Window().GetFrameView()->AttachDocument(score.get(), false);
        std::vector<CScStaff*> staves{score->GetStaffAt(0)};
        QString question;
        QStringList scannedNames;
        int nDrumChannel = -1;
        uitest::ModalDriver driver([&](QWidget* pModal) {
            if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
                question = pBox->text();
                pBox->button(c.answer)->click();
            } else if (qobject_cast<CDlgOcrChangeInstrument*>(pModal)) {
                nDrumChannel = pDrums->GetAutoChannelNo();
                auto* pScanned = pModal->findChild<QListWidget*>(QStringLiteral("listWidget_scannedInstrumentName"));
                for (int i = 0; i < pScanned->count(); ++i)
                    scannedNames << pScanned->item(i)->text();
                auto* pGroups = pModal->findChild<QListWidget*>(QStringLiteral("listWidget_group"));
                QListWidgetItem* pStrings = pGroups->findItems(QStringLiteral("Strings"), Qt::MatchExactly).value(0);
                pGroups->setCurrentItem(pStrings);
                emit pGroups->itemClicked(pStrings);
                auto* pInstruments = pModal->findChild<QListWidget*>(QStringLiteral("listWidget_instrument"));
                pInstruments->setCurrentItem(
                    pInstruments->findItems(QStringLiteral("Violin"), Qt::MatchExactly).value(0));
                pModal->findChild<QPushButton*>(QStringLiteral("changeInstrument_2"))->click();
                pModal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            } else {
                pModal->close();
            }
        });
        bool bAsked = false;
        std::unique_ptr<QThread> worker(
            QThread::create([&] { bAsked = InstrumentQuestion::Get()->Ask(&staves); }));
        worker->start();
        while (!worker->isFinished())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        worker->wait();
        EXPECT_TRUE(bAsked);
        EXPECT_EQ(driver.Seen(), c.nModals);
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(question, c.bQuestionOn ? QStringLiteral("Some instruments were not found. Please choose instruments.")
                                          : QString());
        EXPECT_EQ(QString(pFlute->GetPartName()), QLatin1String(c.pszPartAfter));
        if (c.nModals == 2) {
            EXPECT_EQ(scannedNames, QStringList{QStringLiteral("Vln")});
            EXPECT_NE(pFlute->GetProgramNo(), nFluteProgram);
            EXPECT_EQ(nDrumChannel, CScPart::kNoAutoChannel);
            EXPECT_EQ(pFlute->GetAutoChannelNo(), 0);
        } else {
            EXPECT_EQ(pFlute->GetProgramNo(), nFluteProgram);
        }
        Window().GetFrameView()->DeleteDocument();
        Destroy();
    }
}

} // namespace
