/*
 * Drives the main window's recognition commands through their menu actions and checks what they
 * leave behind in the settings, the classifier's folders, the file list and the score. The option
 * tests click an action and compare the stored value with its check mark. The developer tests
 * first point the classifier at a temporary folder, then fill that folder with just enough data
 * for a command to work on. The rescan tests run stubbed recognitions, wait for the run to end and
 * let pending events through before they look at the result. Whatever answers a dialog or box is
 * set up before the action is triggered, because the trigger returns after the dialog has closed.
 */
#include "../scan/ScanFixture.h"
#include "WindowFixture.h"

#include "dialogs/mixer/CDlgPlayback.h"
#include "dialogs/recognition/CDlgOcrTextLanguage.h"
#include "dialogs/recognition/CDlgScanPreferences.h"
#include "dialogs/recognition/CDlgTrainPreClassifier.h"
#include "editor/CFrameView.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "platform/imaging/CxImage.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/classifier/AxDataLoader.h"
#include "recognition/classifier/ClassifierFolders.h"
#include "recognition/run/CDlgOcrPreference.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>

#include <vector>

namespace {

class RecognitionOptionsTest : public windowtest::WindowTest
{
protected:
    // The window is built before the test body starts. A test that needs other stored settings at
    // start has to destroy it and build again.
    void SetUp() override { Build(); }
};

// Covers three things at once: the stored string does not depend on the order of ticking, the
// reader's string puts English first, and an empty choice falls back to English.
TEST_F(RecognitionOptionsTest, TheTickedLanguagesAreStoredInOneOrderAndEnglishStandsInForNone)
{
    const char* const apszLanguages[] = {"actionOcrGerman", "actionOcrEnglish", "actionOcrFrench", "actionOcrItalian"};
    struct Case
    {
        // The order matters only for the last name, which is the one clicked; the others are
        // simply ticked beforehand.
        std::vector<std::string> ticked; // the last one is the click; none: English is clicked off
        const char* pszStored;
        const char* pszRead; // what the text reader gets: English first, as the first start stores it
    } cases[] = {
        {{}, "eng", "eng"},
        {{"actionOcrItalian", "actionOcrGerman"}, "deu+ita", "deu+ita"},
        {{"actionOcrItalian", "actionOcrEnglish", "actionOcrGerman"}, "deu+eng+ita", "eng+deu+ita"},
        {{"actionOcrFrench"}, "fra", "fra"},
        {{"actionOcrFrench", "actionOcrItalian", "actionOcrEnglish", "actionOcrGerman"},
         "deu+eng+fra+ita",
         "eng+deu+fra+ita"},
    };
    for (const Case& c : cases) {
        // All four actions are set in every case, so no tick is carried over from the case before.
        for (const char* pszName : apszLanguages) {
            const bool bTicked = std::find(c.ticked.begin(), c.ticked.end(), pszName) != c.ticked.end();
            Action(pszName)->setChecked(bTicked);
        }
        // The user's click is what runs the command: the clicked action turns to its state by the click.
        QAction* pClicked = Action(c.ticked.empty() ? "actionOcrEnglish" : c.ticked.back().c_str());
        // The trigger flips the check mark, so the action is first put in the opposite state. For
        // Italian and German, German is unticked here and the click ticks it; for the empty case
        // English is ticked here and the click takes it off.
        pClicked->setChecked(c.ticked.empty());
        pClicked->trigger();

        // The codes are stored in alphabetical order: ticking Italian, English and then German
        // gives deu+eng+ita, while the reader gets eng+deu+ita.
        EXPECT_EQ(Settings().value("RecognitionLanguage").toString(), QLatin1String(c.pszStored)) << c.pszStored;
        // The text reader of the next run reads the same languages.
        EXPECT_EQ(CLoadSem::GetRecognitionLanguage(), QLatin1String(c.pszRead)) << c.pszStored;
        // In the empty case the click has just unticked English, yet it is expected to be ticked:
        // the command must put the mark back so that the menu agrees with the stored eng.
        const bool bEnglishExpected =
            c.ticked.empty() || std::find(c.ticked.begin(), c.ticked.end(), "actionOcrEnglish") != c.ticked.end();
        EXPECT_EQ(Action("actionOcrEnglish")->isChecked(), bEnglishExpected) << c.pszStored;
    }
}

TEST_F(RecognitionOptionsTest, TheTwoSwitchesStoreTheirActionsState)
{
    struct Case
    {
        const char* pszAction;
        const char* pszKey;
    } cases[] = {
        {"actionDisplay_Unknown_Music_Symbols", "DisplayUnknownMusicSymbols"},
        {"actionDebug_image_viewer", "DebugImageViewer"},
    };
    // A first start has the debug viewer off: its first click stores 1.
    EXPECT_FALSE(Action("actionDebug_image_viewer")->isChecked());
    for (const Case& c : cases) {
        QAction* pAction = Action(c.pszAction);
        // Two clicks show both states whatever state the action started in, and leave it as it was
        // found.
        for (int nClick = 0; nClick < 2; ++nClick) {
            pAction->trigger();
            const QVariant stored = Settings().value(QLatin1String(c.pszKey));
            ASSERT_TRUE(stored.isValid()) << c.pszKey;
            // The third argument is the opposite of the expected state, so a read that merely
            // handed it back would fail the check.
            EXPECT_EQ(ReadSettingsBool(Settings(), QLatin1String(c.pszKey), !pAction->isChecked()),
                      pAction->isChecked())
                << c.pszKey << " click " << nClick;
        }
    }
    // The debug viewer's value is the number the diagnostics compare, not a word.
    Action("actionDebug_image_viewer")->trigger();
    // The viewer started off and the loop's two clicks brought it back to off, so this third click
    // turns it on and must store 1.
    EXPECT_EQ(Settings().value("DebugImageViewer").toString(), QStringLiteral("1"));
}

TEST_F(RecognitionOptionsTest, TheDebugViewerStartsAsStoredAndAFirstStartStoresItOff)
{
    struct Case
    {
        QVariant stored; // invalid: no value yet
        bool bChecked;
        const char* pszAfter;
    } cases[] = {
        {QVariant(), false, "0"},
        {QVariant(1), true, "1"},
        {QVariant(0), false, "0"},
    };
    for (const Case& c : cases) {
        // The window goes before the setting is touched, so that the next Build() meets the value
        // as a program start would.
        Destroy();
        // The window built earlier has already stored a value, so the key must be removed for the
        // case that has none.
        Settings().remove(QStringLiteral("DebugImageViewer"));
        if (c.stored.isValid())
            Store(QStringLiteral("DebugImageViewer"), c.stored);
        Build();
        EXPECT_EQ(Action("actionDebug_image_viewer")->isChecked(), c.bChecked) << c.pszAfter;
        // In the first case nothing was stored before Build(), so the 0 found here was written by
        // the start itself.
        EXPECT_EQ(Settings().value("DebugImageViewer").toString(), QLatin1String(c.pszAfter));
    }
}

TEST_F(RecognitionOptionsTest, TheTestPlaceholdersSayTheirBodiesAreEmpty)
{
    struct Case
    {
        const char* pszAction;
        const char* pszText;
    } cases[] = {
        {"actionTEST_ACTION_1", "Make sure the body of the VorlisWindow::cmd_testAction1 function is not empty!"},
        {"actionTEST_ACTION_2", "Make sure the body of the VorlisWindow::cmd_testAction2 function is not empty!"},
    };
    for (const Case& c : cases) {
        // A new answerer for each action makes its count start afresh, so a count of one means
        // that this action showed one box.
        uitest::BoxAnswerer answerer;
        Action(c.pszAction)->trigger();
        // The checks below read the box that was seen, so the test stops here if there was none.
        ASSERT_EQ(answerer.Count(), 1) << c.pszAction;
        EXPECT_EQ(answerer.Seen().text, QLatin1String(c.pszText));
        EXPECT_EQ(answerer.Seen().title, QCoreApplication::applicationName());
        EXPECT_EQ(answerer.Seen().icon, QMessageBox::Warning);
        EXPECT_EQ(answerer.Seen().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(answerer.Seen().pParent, &Window());
    }
}

// The classifier's folders in a private place for the length of a test.
class DeveloperCommandsTest : public RecognitionOptionsTest
{
protected:
    void SetUp() override
    {
        // The window is built first and the folders are redirected afterwards, so only what the
        // commands look up from then on is sure to use the private place.
        RecognitionOptionsTest::SetUp();
        SetClassifierFolders(m_folder.file(QStringLiteral("env")), m_folder.file(QStringLiteral("share")));
    }
    void TearDown() override
    {
        // The folders are set by a free function and outlast this fixture. Without the reset the
        // next test would still be pointed into this one's folder.
        ResetClassifierFolders();
        RecognitionOptionsTest::TearDown();
    }
    // Gives a path below the same env folder that SetUp() hands to the classifier. An empty
    // argument names that folder itself, which serves as a prefix to compare with.
    QString Env(const QString& relative) { return m_folder.file(QStringLiteral("env/") + relative); }

    // A member of the fixture, so it exists before SetUp() asks it for paths, and each test gets
    // its own.
    kit::TempFolder m_folder;
};

// The training is reached from the Options menu, which the menu bar shows, and runs in its dialog: Train
// starts it, Close ends the dialog once it is done.
TEST_F(DeveloperCommandsTest, TrainingWritesTheNetworkAndItsMetricsWhenThereIsADataset)
{
    const QString model = AxDataLoader::TrainingOutputFolder() + QStringLiteral("/model_multi.xml");
    // The suffix is added to the whole file name, extension included:
    // model_multi.xml_metrics.json.
    const QString metrics = model + QStringLiteral("_metrics.json");
    QAction* pTrain = Action("actionTrainMLModel");
    ASSERT_TRUE(Ui().menuOptions->actions().contains(pTrain));
    ASSERT_TRUE(Ui().menuOptions->menuAction()->isVisible());
    ASSERT_TRUE(Ui().menuBar->actions().contains(Ui().menuOptions->menuAction()));

    // Both flags are set while the dialog is open and read after the trigger has returned. They
    // are declared before the driver because its callback holds references to them.
    bool bTrainable = false;
    bool bEnded = false;
    // One driver serves both triggers below, so its count goes from 1 to 2 and the callback itself
    // has to tell the two situations apart.
    uitest::ModalDriver driver(
        [&](QWidget* pModal) {
            auto* pDialog = qobject_cast<CDlgTrainPreClassifier*>(pModal);
            ASSERT_TRUE(pDialog);
            bTrainable = pDialog->TrainButton()->isEnabled();
            // Without a dataset the dialog has to be closed here, or the trigger would go on
            // waiting for it.
            if (!bTrainable) {
                pDialog->CancelButton()->click();
                return;
            }
            // Connected before Train is clicked, so that the end cannot be missed however quickly
            // the training finishes.
            QObject::connect(pDialog, &CDlgTrainPreClassifier::trainingEnded, pDialog, [&bEnded, pDialog]() {
                bEnded = true;
                // The zero timer leaves the click to the event loop, so the dialog is closed after
                // the signal's handlers have returned and not in the middle of them.
                QTimer::singleShot(0, pDialog->CancelButton(), &QPushButton::click);
            });
            pDialog->TrainButton()->click();
        },
        60000);

    // No dataset: the training cannot be started, and nothing is written.
    pTrain->trigger();
    EXPECT_EQ(driver.Seen(), 1);
    // The callback ran, as the count shows, so this false is what the button reported and not just
    // the flag's first value.
    EXPECT_FALSE(bTrainable);
    EXPECT_FALSE(QFile::exists(model));
    EXPECT_FALSE(QFile::exists(metrics));

    // Five blank pieces of one class: the smallest dataset the training takes, and one that ends quickly
    // (its validation loss cannot improve).
    const QString dataset = AxDataLoader::DatasetPath();
    // Stops the test before it writes anything if the dataset path does not lie in the temporary
    // folder.
    ASSERT_TRUE(dataset.startsWith(Env(QString()))) << dataset.toStdString();
    // Opening a file for writing does not create its folders, so they are made first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dataset).absolutePath()));
    QByteArray line;
    // Each row holds 4097 zeros: 4096 followed by a comma, and a last one that ends the line.
    for (int k = 0; k < 4096; ++k)
        line += "0,";
    line += "0\n";
    QFile file(dataset);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This short first line stands before the five pieces and is not one of them.
    file.write("0\n");
    for (int i = 0; i < 5; ++i)
        file.write(line);
    // Closing flushes the rows to disk, which must happen before the training reads them.
    file.close();

    pTrain->trigger();
    EXPECT_EQ(driver.Seen(), 2);
    EXPECT_TRUE(bTrainable);
    EXPECT_TRUE(bEnded);
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(QFile::exists(model));
    EXPECT_TRUE(QFile::exists(metrics));
}

TEST_F(DeveloperCommandsTest, ClassifyRceWarnsAboutItsFoldersWhetherOrNotItFoundThem)
{
    const QString source = Env(QStringLiteral("data-files/music_dataset_v3_workfolder"));
    const QString target = Env(QStringLiteral("data-files/Samples-5-12-25"));
    // The hidden menu only lends its actions keys, and this one has none: the Options menu is where it is
    // met.
    ASSERT_TRUE(Ui().menuOptions->actions().contains(Action("actionClassifyRCE")));
    // The turn without folders has to come first, because the second turn creates them and they
    // stay until the test ends.
    for (bool bFolders : {false, true}) {
        if (bFolders) {
            // A sample whose class folder is fixed, so the sorting writes it whatever the networks say.
            ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/5_15ma_1")));
            ASSERT_TRUE(QDir().mkpath(target));
            QImage picture(24, 16, QImage::Format_Grayscale8);
            picture.fill(255);
            for (int x = 4; x < 20; ++x)
                picture.setPixel(x, 8, qRgb(0, 0, 0));
            CxImage piece;
            // The row length is passed along because QImage pads its rows to four bytes. The last
            // argument flips the picture: QImage keeps the top row first, CxImage the bottom one.
            piece.CreateFromArray(picture.constBits(), picture.width(), picture.height(), 8, picture.bytesPerLine(),
                                  true);
            // The 8-bit values are palette indices to CxImage, so the gray palette is what makes
            // 255 white and 0 black.
            piece.SetGrayPalette();
            ASSERT_TRUE(piece.Save(QFile::encodeName(source + QStringLiteral("/5_15ma_1/f.bmp")).constData(),
                                   CXIMAGE_FORMAT_BMP));
        }
        uitest::BoxAnswerer answerer;
        Action("actionClassifyRCE")->trigger();
        ASSERT_EQ(answerer.Count(), 1) << bFolders;
        EXPECT_EQ(answerer.Seen().text, QStringLiteral("Make sure RCE Classification folder is defined correctly."));
        EXPECT_EQ(answerer.Seen().title, QCoreApplication::applicationName());
        EXPECT_EQ(answerer.Seen().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The box is the same in both turns, so this file is what tells them apart: the sample
        // from 5_15ma_1 must turn up under OutsideStavesSymbol_15ma once the folders exist.
        EXPECT_EQ(QFile::exists(target + QStringLiteral("/OutsideStavesSymbol_15ma/f.bmp")), bFolders);
    }
}

// Recognition runs of stub pages (see ScanFixture.h), started by the re-recognition command.
class RescanTest : public scantest::ScanTest
{
protected:
    // Draws the pages and returns them in list order, numbered from 0: the prefix p with a count
    // of 5 gives p0.png to p4.png.
    QStringList DrawPages(const QString& prefix, int nCount)
    {
        QStringList pages;
        for (int i = 0; i < nCount; ++i)
            pages << scantest::DrawPage(m_folder.file(QStringLiteral("%1%2.png").arg(prefix).arg(i)));
        return pages;
    }
    QAction* RescanAction() { return Action("action_Rescan_All_Pages"); }
};

TEST_F(RescanTest, AFivePageDocumentIsRecognisedAgainIntoItsFiveEntries)
{
    UseStubs();
    Window().AddImageFiles(DrawPages(QStringLiteral("p"), 5));
    ASSERT_TRUE(WaitForRunEnd());
    // Lets the window handle what the run has left in its event queue before the project is looked
    // at.
    QApplication::processEvents();
    COCRMusic& project = Window().GetScanProject();
    CScScore* pScore = project.GetScore();
    ASSERT_NE(pScore, nullptr);
    ASSERT_EQ(pScore->GetPageCount(), 5);
    // The counter is not reset before the second run, which is why the later checks expect 10.
    ASSERT_EQ(nBuilt.load(), 5);

    // What points into the old pages must go with them: a selected page, and the caret in page 4.
    pScore->GetSelect()->SelectPage(pScore->GetPage(1));
    ASSERT_TRUE(pScore->GetSelect()->IsPageSelectMode());
    pScore->SetCaretBar(pScore->GetStaffAt(0)->GetBarAt(13));
    ASSERT_NE(pScore->GetSettedCaretBar(), nullptr);
    // Set to notation, with the document marked as saved, so that the run's switch to the scan
    // mode and its changed mark can both be seen at the end.
    Window().SetAppMode(ApplicationMode::kNotation);
    VorlisWindow::SetSaved(true);
    QString countingWord;
    // The word is read while the last page is being built. The call goes through the window
    // object, so it runs in the window's thread whichever thread builds the page.
    onBuild = [&](int nPage) {
        if (nPage == 5)
            QMetaObject::invokeMethod(&Window(), [&] { countingWord = Window().GetProgressDialog()->GetCountingWord(); });
    };

    // The playback panel reads the bars that go: it is closed before they do, not at the run's end.
    Action("actionPlayback")->setChecked(true);
    // Setting the check mark does not trigger the action, so the command is called directly.
    Window().cmd_actionPlayback();
    // A QPointer turns null when the dialog is deleted, so the check after the trigger can accept
    // a deleted panel as well as a hidden one.
    QPointer<CDlgPlayback> pPlayback = Window().GetPlaybackDialog();
    ASSERT_FALSE(pPlayback.isNull());

    ASSERT_TRUE(RescanAction()->isEnabled());
    RescanAction()->trigger();
    // Checked before waiting for the run, since at its end a panel that had been closed too late
    // would look the same.
    EXPECT_TRUE(pPlayback.isNull() || !pPlayback->isVisible());
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();

    EXPECT_EQ(nRecognised.load(), 10);
    EXPECT_EQ(nBuilt.load(), 10);
    EXPECT_EQ(EntryNames(), (QStringList{"p0.png", "p1.png", "p2.png", "p3.png", "p4.png"}));
    EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), 5);
    EXPECT_TRUE(ListMatchesRecords());
    // The pages were appended anew to the emptied score, which the frame shows again.
    EXPECT_EQ(project.GetScore(), pScore);
    // Five and not ten: the old pages are gone, although the score object is the same one.
    EXPECT_EQ(pScore->GetPageCount(), 5);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), pScore);
    EXPECT_EQ(g_nOcrStartPage.load(), 5);
    // One run over the whole list counts pages, not files.
    EXPECT_EQ(countingWord, QStringLiteral("Pages"));
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kScan);
    EXPECT_FALSE(VorlisWindow::IsSaved());
    EXPECT_FALSE(pScore->GetSelect()->IsPageSelectMode());
    // No caret at all is fine too. If there is one, its address is only compared with the bars now
    // in the staff and not followed, since it might point to a bar that has gone.
    if (CScBar* pCaret = pScore->GetSettedCaretBar()) {
        bool bLive = false;
        for (int i = 0; i < pScore->GetStaffAt(0)->GetBarCount(); ++i)
            bLive = bLive || pScore->GetStaffAt(0)->GetBarAt(i) == pCaret;
        EXPECT_TRUE(bLive);
    }
    // The texts of any boxes are joined into the failure message, so an unexpected one can be read
    // there.
    EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join(QLatin1Char('|')).toStdString();
}

TEST_F(RescanTest, AnEmptyFileListRecognisesNothingAndStaysInItsLayout)
{
    UseStubs();
    Window().SetAppMode(ApplicationMode::kNotation);
    // The driver may have counted dialogs already, so the check compares with this number and not
    // with zero.
    const int nModalsBefore = m_pDriver->Seen();
    RescanAction()->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Window().IsRecognitionRunning());
    EXPECT_EQ(m_pDriver->Seen(), nModalsBefore);
    EXPECT_EQ(nRecognised.load(), 0);
    // The notation mode set above must survive: with no pages to recognise, the command may not
    // switch the layout.
    EXPECT_EQ(ApplicationMode::Get(), ApplicationMode::kNotation);
}

TEST_F(RescanTest, ListedPagesWithoutAScoreGetANewOne)
{
    UseStubs();
    // Lists the pages without starting a run, which gives a project with pages but no score. The
    // PDF path only names the group; the test does not write such a file.
    ASSERT_TRUE(Window().AddFileGroup(DrawPages(QStringLiteral("q"), 3), m_folder.file(QStringLiteral("q.pdf"))));
    ASSERT_EQ(Window().GetScanProject().GetScore(), nullptr);
    ASSERT_EQ(Window().GetScanProject().GetPageCount(), 3);

    RescanAction()->trigger();
    ASSERT_TRUE(WaitForRunEnd());
    QApplication::processEvents();

    CScScore* pScore = Window().GetScanProject().GetScore();
    ASSERT_NE(pScore, nullptr);
    EXPECT_EQ(pScore->GetPageCount(), 3);
    EXPECT_EQ(Window().GetFrameView()->GetCurrentScore(), pScore);
    EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), 3);
    EXPECT_TRUE(ListMatchesRecords());
}

// Every run asks for its options before it lists its pages: OK on each starts it, Escape on either leaves
// the file list, the project and its changed mark as they were, and nothing is recognised.
TEST_F(RescanTest, EveryRunAsksForItsOptionsFirstAndEscapeOnEitherStartsNothing)
{
    UseStubs();
    enum class Escape
    {
        kNone,
        kPreferences,
        kLanguages
    };
    struct Case
    {
        bool bLanguageDialog;
        Escape escape;
        // The dialogs expected, in the order in which they open.
        QStringList dialogs;
        bool bLyricsAfter; // the preferences' OK stores its unticked lyrics box
    } cases[] = {
        {false, Escape::kPreferences, {QStringLiteral("CDlgScanPreferences")}, true},
        {true, Escape::kPreferences, {QStringLiteral("CDlgScanPreferences")}, true},
        {true,
         Escape::kLanguages,
         {QStringLiteral("CDlgScanPreferences"), QStringLiteral("CDlgOcrTextLanguage")},
         false},
        {false, Escape::kNone, {QStringLiteral("CDlgScanPreferences")}, false},
        {true, Escape::kNone, {QStringLiteral("CDlgScanPreferences"), QStringLiteral("CDlgOcrTextLanguage")}, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        // Empties the list, so the piece count after the case is 1 with a run and 0 without.
        Window().ClearDocument();
        // With the key removed, finding it afterwards proves that the preferences' OK has stored
        // it.
        Settings().remove(QStringLiteral("RecognizeLyrics"));
        CDlgOcrPreference::SetState_UnrecogWithImage(true);
        Store(QStringLiteral("ShowRecognitionLanguageDialog"), c.bLanguageDialog);
        VorlisWindow::SetSaved(true);
        QStringList dialogs;
        // Takes the place of the fixture's driver for this case, noting the two option dialogs by
        // name in the order they come.
        m_pDriver = std::make_unique<uitest::ModalDriver>(
            [&](QWidget* pModal) {
                if (auto* pPreferences = qobject_cast<CDlgScanPreferences*>(pModal)) {
                    dialogs << QStringLiteral("CDlgScanPreferences");
                    // The box is unticked before Escape too, so that case shows that the change is
                    // dropped with the dialog.
                    pPreferences->findChild<QCheckBox*>(QStringLiteral("checkBox_UnrecogWithImage"))->setChecked(false);
                    if (c.escape == Escape::kPreferences)
                        QTest::keyClick(pPreferences, Qt::Key_Escape);
                    else
                        pPreferences->findChild<QPushButton*>(QStringLiteral("pushButton_Ok"))->click();
                    return;
                }
                if (auto* pLanguages = qobject_cast<CDlgOcrTextLanguage*>(pModal)) {
                    dialogs << QStringLiteral("CDlgOcrTextLanguage");
                    if (c.escape == Escape::kLanguages) {
                        QTest::keyClick(pLanguages, Qt::Key_Escape);
                        return;
                    }
                }
                // Other dialogs, and the language dialog when it is to be accepted, get the
                // fixture's usual answer.
                Answer(pModal);
            },
            180000);
        const int nBuiltBefore = nBuilt.load();
        // Each case draws a page of its own, r0.png to r4.png. As k is raised here, the messages
        // below number the cases from 1.
        Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("r%1.png").arg(k++)))});
        // This has to hold in the Escape cases as well, where no run was started.
        ASSERT_TRUE(WaitForRunEnd());
        QApplication::processEvents();

        const bool bRun = c.escape == Escape::kNone;
        EXPECT_EQ(dialogs, c.dialogs) << k;
        // The counter runs on through all the cases, so only its growth is compared.
        EXPECT_EQ(nBuilt.load(), nBuiltBefore + (bRun ? 1 : 0)) << k;
        EXPECT_EQ(Window().GetFilesList()->GetPieceCount(), bRun ? 1 : 0) << k;
        EXPECT_EQ(VorlisWindow::IsSaved(), !bRun) << k;
        // With Escape on the languages, the preferences were already accepted: the lyrics state is
        // false and its key is stored, although nothing is recognised.
        EXPECT_EQ(CDlgOcrPreference::GetState_UnrecogWithImage(), c.bLyricsAfter) << k;
        EXPECT_EQ(Settings().contains(QStringLiteral("RecognizeLyrics")), c.escape != Escape::kPreferences) << k;
    }
    // The state belongs to the class and outlives the test, so it is put back to the value each
    // case began with.
    CDlgOcrPreference::SetState_UnrecogWithImage(true);
}

} // namespace
