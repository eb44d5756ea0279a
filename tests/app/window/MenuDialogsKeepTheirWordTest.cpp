// Every dialog the menus open, answered twice on the same notation project, each time after the user changed
// something in it: Cancel leaves the score, its undo history (what Redo would bring back included), its unsaved
// mark and the files exactly as they were; OK changes the score by one undo step at most, and by exactly one whenever the score changed. An entry
// that asks for a file name before its dialog (an export) is given a new name in the test's folder.
#include "WindowFixture.h"

#include "dialogs/prefs/CDlgPreferences.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/FileDialogAnswer.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/CScActionManager.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScIdManager.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <map>
#include <set>

namespace {

// Where the window sends a link or a file to be opened: recorded here instead of a browser.
class IgnoredUrls : public QObject
{
    Q_OBJECT
public slots:
    void Open(const QUrl&) {}
};

// What a dialog may have changed.
struct State
{
    QByteArray score;
    int nActions = 0;
    int nPosition = 0;
    bool bSaved = false;
    bool bModified = false;
    QStringList files; // the test folder's files, with their sizes
};

// A dialog of the menus, as the user meets it: a window with settings of its own, not a question, a file
// chooser or a progress bar.
bool IsSettingsDialog(QWidget* pModal)
{
    return qobject_cast<QDialog*>(pModal) && !qobject_cast<QMessageBox*>(pModal) &&
           !qobject_cast<QFileDialog*>(pModal) && !qobject_cast<QProgressDialog*>(pModal);
}

QAbstractButton* ButtonOf(QWidget* pDialog, QDialogButtonBox::StandardButton which, const QStringList& texts)
{
    for (QDialogButtonBox* pBox : pDialog->findChildren<QDialogButtonBox*>())
        if (QPushButton* pButton = pBox->button(which);
            pButton && pButton->isVisible() && pButton->isEnabled())
            return pButton;
    for (QAbstractButton* pButton : pDialog->findChildren<QAbstractButton*>()) {
        QString text = pButton->text();
        text.remove(QLatin1Char('&'));
        if (pButton->isVisible() && pButton->isEnabled() &&
            texts.contains(text.trimmed(), Qt::CaseInsensitive))
            return pButton;
    }
    return nullptr;
}

// What a user tries before deciding: the dialog's own edit (a button that changes the score while the
// dialog is open), else the first box of each kind set to another value.
void ChangeSomething(QWidget* pDialog)
{
    const QString name = pDialog->objectName();
    if (name == QLatin1String("CDlgChangeInstrument")) {
        auto* pGroups = pDialog->findChild<QListWidget*>(QStringLiteral("listWidget_group"));
        if (QListWidgetItem* pWoodwinds =
                pGroups->findItems(QStringLiteral("Woodwinds"), Qt::MatchExactly).value(0))
            QTest::mouseClick(pGroups->viewport(), Qt::LeftButton, {},
                              pGroups->visualItemRect(pWoodwinds).center());
        if (auto* pAdd = pDialog->findChild<QPushButton*>(QStringLiteral("addInstrument")))
            pAdd->click();
        return;
    }
    auto usable = [pDialog](QWidget* pWidget) {
        return pWidget->isVisibleTo(pDialog) && pWidget->isEnabled();
    };
    for (QCheckBox* pBox : pDialog->findChildren<QCheckBox*>())
        if (usable(pBox)) {
            pBox->click();
            break;
        }
    for (QSpinBox* pSpin : pDialog->findChildren<QSpinBox*>())
        if (usable(pSpin) && pSpin->maximum() > pSpin->minimum()) {
            pSpin->setValue(pSpin->value() < pSpin->maximum() ? pSpin->value() + 1 : pSpin->value() - 1);
            break;
        }
    for (QDoubleSpinBox* pSpin : pDialog->findChildren<QDoubleSpinBox*>())
        if (usable(pSpin) && pSpin->maximum() > pSpin->minimum()) {
            pSpin->setValue(pSpin->value() < pSpin->maximum() ? pSpin->value() + pSpin->singleStep()
                                                              : pSpin->value() - pSpin->singleStep());
            break;
        }
    for (QComboBox* pCombo : pDialog->findChildren<QComboBox*>())
        if (usable(pCombo) && pCombo->count() > 1) {
            pCombo->setCurrentIndex((pCombo->currentIndex() + 1) % pCombo->count());
            break;
        }
}

class MenuDialogsKeepTheirWordTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        Store(QStringLiteral("ShowIntroductoryWindow"), false);
        Build();
        Window().showMaximized();
        QApplication::processEvents();
        for (const char* pszScheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(pszScheme), &m_urls, "Open");
        m_project = WriteProject();
    }
    void TearDown() override
    {
        for (const char* pszScheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(pszScheme));
        VorlisWindow::SetSaved(true);
        Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }

    QString WriteProject()
    {
        COCRMusic project;
        auto pScore = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Piano")}, 12);
        kit::FillWithQuarters(pScore.get());
        project.SetScore(pScore.release(), true);
        const QString path = m_folder.file(QStringLiteral("song.ctnf"));
        EXPECT_TRUE(project.SaveProjectArchive(CMString(path)));
        project.DeleteScore();
        return path;
    }
    // The same ground for every answer: the project as saved, unchanged, its first note selected. It is
    // opened again only when the last entry left it otherwise.
    void OpenProject()
    {
        const State now = Look();
        if (!Shown() || now.score != m_ground.score || now.nActions != m_ground.nActions ||
            now.nPosition != m_ground.nPosition || !now.bSaved || now.bModified ||
            ApplicationMode::Get() != ApplicationMode::kNotation) {
            ASSERT_TRUE(Window().OpenNotationProject(m_project, false));
            if (ApplicationMode::Get() != ApplicationMode::kNotation)
                Window().SetAppMode(ApplicationMode::kNotation);
            VorlisWindow::SetSaved(true);
            Settle();
            m_ground = Look();
        }
        CScScore* pScore = Shown();
        auto* pChord = qobject_cast<CScStem*>(pScore->GetStaffAt(0)->GetBarAt(0)->GetFirstNote());
        pScore->GetSelect()->ClearSelection(false);
        pScore->GetSelect()->SelectObject(pChord, 0, false);
        Settle();
        Window().RefreshUiState();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QTest::qWait(5);
        }
    }
    CScScore* Shown() { return Window().GetFrameView()->GetCurrentScore(); }

    State Look()
    {
        State state;
        CScScore* pScore = Shown();
        if (!pScore)
            return state;
        // The id register counts on through an undo, so that an id is never given twice: what a cancelled
        // dialog took from it is no change of the score. Rebuilt from the parts before each look.
        if (CScPartList* pParts = pScore->GetPartList())
            pParts->GetIdManager()->Register(pParts);
        QBuffer buffer(&state.score);
        buffer.open(QIODevice::WriteOnly);
        WriteScoreChunk(pScore, &buffer, nullptr);
        state.nActions = pScore->GetActionManager()->GetActionCount();
        state.nPosition = pScore->GetActionManager()->GetPosition();
        state.bSaved = VorlisWindow::IsSaved();
        state.bModified = pScore->GetActionManager()->IsModified();
        const QFileInfoList files = QDir(m_folder.path()).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& file : files)
            state.files << file.fileName() + QLatin1Char(' ') + QString::number(file.size());
        return state;
    }

    static bool IsMenuReachable(QMenu* pMenu)
    {
        if (!pMenu->menuAction()->isVisible())
            return false;
        for (QWidget* pWidget : pMenu->menuAction()->associatedWidgets()) {
            if (qobject_cast<QMenuBar*>(pWidget))
                return true;
            if (auto* pParent = qobject_cast<QMenu*>(pWidget); pParent && IsMenuReachable(pParent))
                return true;
        }
        return false;
    }
    static bool IsInMenus(QAction* pAction)
    {
        for (QWidget* pWidget : pAction->associatedWidgets())
            if (auto* pMenu = qobject_cast<QMenu*>(pWidget); pMenu && IsMenuReachable(pMenu))
                return true;
        return false;
    }

    // Runs one menu entry on fresh ground and answers its dialog with OK (or Cancel) after a change; the
    // dialog's class name, empty when the entry opened none.
    QString Answer(QAction* pAction, bool bOk, State* pBefore, State* pAfter, const char* pszSaveAs = nullptr,
                   bool bWithRedo = false)
    {
        QString dialogName;
        QPointer<QWidget> pAnswered;
        uitest::ModalDriver driver(
            [&](QWidget* pModal) {
                // The dialog active again after a question it asked: its answer is still under way.
                if (pModal == pAnswered)
                    return;
                // The file an export asks for before its dialog: a name no file has yet.
                if (auto* pFiles = qobject_cast<QFileDialog*>(pModal);
                    pFiles && pszSaveAs && dialogName.isEmpty() && pFiles->acceptMode() == QFileDialog::AcceptSave) {
                    uitest::TypeFileName(pFiles, m_folder.file(QStringLiteral("export%1.%2")
                                                                   .arg(++m_nExports)
                                                                   .arg(QLatin1String(pszSaveAs))));
                    QMetaObject::invokeMethod(pFiles, "accept", Qt::QueuedConnection);
                    return;
                }
                if (!dialogName.isEmpty() || !IsSettingsDialog(pModal)) {
                    // A question the dialog asks, or one without a dialog: the user backs out of it.
                    if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                        pDialog->reject();
                    else
                        pModal->close();
                    return;
                }
                dialogName = QString::fromLatin1(pModal->metaObject()->className());
                pAnswered = pModal;
                // Answered from the dialog's own event loop, not inside the driver's turn, so that a question
                // the dialog asks meanwhile is answered by the driver in its turn.
                QTimer::singleShot(0, pModal, [this, pModal, bOk]() { ChangeAndClose(pModal, bOk); });
            },
            3000);
        OpenProject();
        if (!pAction->isEnabled() || !pAction->isVisible())
            return QString();
        if (bWithRedo) {
            // A correction taken back just before: Redo has it to bring back.
            Action("actionMove_selected_notes_up")->trigger();
            Settle();
            Action("actionUndo")->trigger();
            Settle();
            EXPECT_TRUE(Shown()->GetActionManager()->CanRedo()) << "no step to redo before the dialog";
        }
        *pBefore = Look();
        pAction->trigger();
        Settle();
        *pAfter = Look();
        return dialogName;
    }
    void ChangeAndClose(QWidget* pModal, bool bOk)
    {
        QPointer<QWidget> pDialog = pModal;
        ChangeSomething(pModal);
        Settle();
        if (!pDialog || !pDialog->isVisible())
            return;
        if (QAbstractButton* pButton =
                bOk ? ButtonOf(pDialog, QDialogButtonBox::Ok, {QStringLiteral("OK"), QStringLiteral("Apply")})
                    : ButtonOf(pDialog, QDialogButtonBox::Cancel, {QStringLiteral("Cancel")}))
            pButton->click();
        else if (!bOk)
            QTest::keyClick(pDialog, Qt::Key_Escape);
        else
            qobject_cast<QDialog*>(pDialog.data())->accept();
        // A dialog that refuses its OK stays open: the user then cancels it.
        Settle();
        if (pDialog && pDialog->isVisible())
            qobject_cast<QDialog*>(pDialog.data())->reject();
    }

    kit::TempFolder m_folder;
    QString m_project;
    State m_ground;
    IgnoredUrls m_urls;
    int m_nExports = 0;
};

// What OK does to the score after the change the test makes in the dialog.
enum class OnOk
{
    kOneStep,     // changes it, as one undo step
    kAtMostOne,   // may change it (the dialog's first box is no setting of the score), never by two steps
    kNewDocument, // starts another document: only Cancel is asked
    kWritesFile,  // writes the file named before it, leaving the score as it was
};

struct MenuDialog
{
    const char* pszEntry;
    const char* pszDialog;
    OnOk onOk;
    const char* pszSaveAs = nullptr; // the suffix of the file the entry asks for before its dialog
    const char* pszAskKey = nullptr; // the setting that has the entry ask at all, set for the row
};

// Every menu entry that opens a dialog on this project (a notation project of two parts, its first note
// selected), with the dialog it opens.
const MenuDialog kMenuDialogs[] = {
    {"actionAbout_Cantivo", "CAboutCantivo", OnOk::kAtMostOne},
    {"actionBar_Properties", "CDlgBarProperties", OnOk::kAtMostOne},
    {"actionChangeTuplet", "CDlgTuplet", OnOk::kAtMostOne},
    {"actionChange_Instrument", "CDlgChangeInstrument", OnOk::kOneStep},
    {"actionChange_Tempo", "CDlgChangeTempo", OnOk::kAtMostOne},
    {"actionChange_the_Number_of_Bars_per_System", "CDlgBarsPerSystem", OnOk::kAtMostOne},
    {"actionChange_the_Number_of_Systems_per_Page", "CDlgSystemsPerPage", OnOk::kAtMostOne},
    {"actionDelte_Bars", "CDlgDeleteBars", OnOk::kOneStep},
    {"actionEdit_Header_and_Footer", "CDlgEditHeaderFooter", OnOk::kAtMostOne},
    {"actionEdit_Shortcuts", "CDlgEditShortcuts", OnOk::kAtMostOne},
    {"actionExport_as_MusicXML", "CExportXMLDialog", OnOk::kWritesFile, "xml"},
    {"actionFind_in_Lyrics", "QInputDialog", OnOk::kAtMostOne},
    {"actionGo_to_Bar", "CDlgInput", OnOk::kAtMostOne},
    {"actionInsert_Bars", "CDlgInsertBars", OnOk::kOneStep},
    {"actionInsert_Page", "CDlgInsertPage", OnOk::kAtMostOne},
    {"actionNew", "CDlgNewScore", OnOk::kNewDocument},
    {"actionOcr_Lyric_Language", "CDlgOcrTextLanguage", OnOk::kAtMostOne, nullptr, "ShowRecognitionLanguageDialog"},
    {"actionOrganize_Staves", "CDlgStaffConnect", OnOk::kAtMostOne},
    {"actionPrint_2", "QPrintDialog", OnOk::kAtMostOne},
    {"actionQuickStart", "CDlgFileQuickStart", OnOk::kNewDocument},
    {"actionSeperate_Note", "CDlgSeperateNotes", OnOk::kAtMostOne},
    {"actionShow_Bar_Number", "CDlgShowBarNumber", OnOk::kAtMostOne},
    {"actionShow_Staff_Names", "CDlgShowStaffNames", OnOk::kOneStep},
    {"actionShow_or_Hide_Staff", "CDlgShowHideStaffs", OnOk::kAtMostOne},
    {"actionStart_value_setting", "CDlgBarStartValue", OnOk::kAtMostOne},
    {"actionTrainMLModel", "CDlgTrainPreClassifier", OnOk::kAtMostOne},
};

TEST_F(MenuDialogsKeepTheirWordTest, CancelLeavesTheScoreAndOkIsOneUndoStep)
{
    for (const MenuDialog& row : kMenuDialogs) {
        SCOPED_TRACE(row.pszEntry);
        QAction* pAction = Action(row.pszEntry);
        ASSERT_NE(pAction, nullptr);
        if (row.pszAskKey)
            Store(QLatin1String(row.pszAskKey), true);
        State before;
        State after;
        EXPECT_EQ(Answer(pAction, false, &before, &after, row.pszSaveAs, true), QLatin1String(row.pszDialog));
        EXPECT_TRUE(after.score == before.score) << "Cancel changed the score";
        EXPECT_EQ(after.files, before.files) << "Cancel wrote a file";
        EXPECT_EQ(after.nActions, before.nActions) << "Cancel left undo steps or emptied Redo";
        EXPECT_EQ(after.nPosition, before.nPosition);
        EXPECT_EQ(after.bSaved, before.bSaved) << "Cancel marked the document changed";
        EXPECT_EQ(after.bModified, before.bModified);
        if (row.onOk == OnOk::kNewDocument)
            continue;

        EXPECT_EQ(Answer(pAction, true, &before, &after, row.pszSaveAs), QLatin1String(row.pszDialog));
        if (row.pszAskKey)
            Store(QLatin1String(row.pszAskKey), false);
        if (row.onOk == OnOk::kWritesFile) {
            EXPECT_EQ(after.files.size(), before.files.size() + 1) << "OK wrote no file";
            EXPECT_TRUE(after.score == before.score) << "the export changed the score";
            EXPECT_EQ(after.nActions, before.nActions);
            EXPECT_EQ(after.bSaved, before.bSaved);
            continue;
        }
        const bool bChanged = after.score != before.score;
        if (row.onOk == OnOk::kOneStep) {
            EXPECT_TRUE(bChanged) << "OK kept nothing";
        }
        if (bChanged) {
            EXPECT_EQ(after.nActions, before.nActions + 1) << "OK is one undo step";
            EXPECT_EQ(after.nPosition, before.nPosition + 1);
            EXPECT_FALSE(after.bSaved) << "OK changed the score unmarked";
        } else {
            EXPECT_EQ(after.nActions, before.nActions) << "an undo step that changed nothing";
        }
    }
}

// The table holds every dialog the menus open: an entry that opens one and is missing fails here.
TEST_F(MenuDialogsKeepTheirWordTest, TheTableHoldsEveryDialogOfTheMenus)
{
    std::set<std::string> listed;
    for (const MenuDialog& row : kMenuDialogs)
        listed.insert(row.pszEntry);
    QList<QAction*> actions;
    for (QAction* pAction : Window().findChildren<QAction*>())
        if (!pAction->objectName().isEmpty() && !pAction->menu() && !pAction->isSeparator() &&
            pAction->objectName() != QLatin1String("actionExit") && IsInMenus(pAction) &&
            !listed.count(pAction->objectName().toStdString()))
            actions << pAction;
    std::string missing;
    for (const QPointer<QAction> pAction : actions) {
        if (!pAction)
            continue;
        State before;
        State after;
        if (!Answer(pAction, false, &before, &after).isEmpty())
            missing += " " + pAction->objectName().toStdString();
    }
    EXPECT_TRUE(missing.empty()) << "dialogs not in the table:" << missing;
}

} // namespace

#include "MenuDialogsKeepTheirWordTest.moc"
