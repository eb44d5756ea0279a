// Every action of the window's form, run once in each layout with a score open, as a user clicking through
// the menus would: none may crash, and every enabled one must change something the user can see (the score,
// a file, a window, a dialog, a mode). A dialog is answered the way a user who changes their mind does:
// every modal window is rejected at once, file dialogs are cancelled.
#include "WalkProjectFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "dialogs/prefs/CDlgPreferences.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/selection/CScEdit.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDialog>
#include <QDirIterator>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Where the window sends a link or a local file to be opened: recorded here instead of a browser.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    int nCount = 0;
public slots:
    void Open(const QUrl&) { ++nCount; }
};

// What a user could see change after an action.
struct Seen
{
    QByteArray score;     // the shown score's stream (empty without one)
    QStringList modes;    // layout, window state, view, tools and the check marks of the actions
    QStringList windows;  // visible top-level windows and the window's visible bars
    QStringList files;    // the project folder and the user's data folder
    QByteArray clipboard; // what the system clipboard holds
    int nDialogs = 0;     // modal windows that came up
    int nUrls = 0;        // links and files handed to the desktop

    QStringList Differences(const Seen& other) const
    {
        QStringList what;
        if (score != other.score)
            what << QStringLiteral("score");
        if (modes != other.modes) {
            // The first mode that differs, for the message of a walk that fails.
            QString first;
            for (int i = 0; i < std::max(modes.size(), other.modes.size()) && first.isEmpty(); ++i) {
                const QString was = modes.value(i);
                const QString now = other.modes.value(i);
                if (was != now)
                    first = was + QStringLiteral(" -> ") + now;
            }
            what << QStringLiteral("mode (%1)").arg(first);
        }
        if (windows != other.windows)
            what << QStringLiteral("window");
        if (files != other.files)
            what << QStringLiteral("file");
        if (clipboard != other.clipboard)
            what << QStringLiteral("clipboard");
        if (nDialogs != other.nDialogs)
            what << QStringLiteral("dialog");
        if (nUrls != other.nUrls)
            what << QStringLiteral("desktop");
        return what;
    }
};

class ActionWalkTest : public windowtest::WalkProjectTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
        // The scan-folder action starts the desktop's scanning program: a program that does nothing here.
        Store(QStringLiteral("ScanProgram"), QStringLiteral("/bin/true"));
        Store(QStringLiteral("ShowIntroductoryWindow"), false);
        Build();
        Window().showMaximized();
        QApplication::processEvents();
        for (const char* pszScheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(pszScheme), &m_urls, "Open");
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

    Seen Look()
    {
        Seen seen;
        // The view's paint keeps texts clear of the bar numbers it shows, which may move them: the view is
        // painted first, so that what an action's paint does counts as that action's and no later one's.
        if (CScoreView* pView = Window().GetFrameView()->GetScoreView())
            pView->grab();
        if (CScScore* pScore = Shown()) {
            QBuffer buffer(&seen.score);
            buffer.open(QIODevice::WriteOnly);
            WriteScoreChunk(pScore, &buffer, nullptr);
            CScSelect* pSelect = pScore->GetSelect();
            seen.modes << QStringLiteral("selection %1 %2")
                              .arg(pSelect && pSelect->IsAnySelected())
                              .arg(pSelect ? pSelect->GetItems().size() : 0);
            if (CScEdit* pEdit = pScore->GetEdit())
                seen.modes << QStringLiteral("editing %1").arg(pEdit->IsEditStatus());
            CScBar* pCaret = pScore->GetCurrentBar(false);
            seen.modes << QStringLiteral("caret %1").arg(reinterpret_cast<quintptr>(pCaret));
        }
        seen.modes << QStringLiteral("playing %1").arg(CScoreDoc::GetPlayingDoc() != nullptr)
                   << QStringLiteral("layout %1").arg(ApplicationMode::Get())
                   << QStringLiteral("state %1").arg(static_cast<int>(Window().windowState()));
        CFrameView* pFrame = Window().GetFrameView();
        seen.modes
            << QStringLiteral("rulers %1").arg(pFrame->GetRulerShowInfo())
            << QStringLiteral("panes %1").arg(static_cast<int>(Ui().splitter_scoreview->orientation()));
        if (CScoreView* pView = pFrame->GetScoreView()) {
            seen.modes << QStringLiteral("view %1 %2 %3 %4 %5 cursor %6")
                              .arg(pView->GetZoomPercent())
                              .arg(pView->GetViewMode())
                              .arg(pView->GetFitMode())
                              .arg(pView->GetHorzScrollBar() ? pView->GetHorzScrollBar()->value() : 0)
                              .arg(pView->GetVertScrollBar() ? pView->GetVertScrollBar()->value() : 0)
                              .arg(pView->cursor().shape());
        }
        for (QAction* pAction : Window().findChildren<QAction*>()) {
            if (pAction->isCheckable())
                seen.modes << pAction->objectName() + QStringLiteral(" checked %1").arg(pAction->isChecked());
        }
        // The texts of the menus tell the interface language.
        for (QAction* pAction : Window().menuBar()->actions())
            seen.modes << pAction->text();

        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (pWidget->isVisible() && pWidget != &Window())
                seen.windows << QStringLiteral("%1 %2").arg(pWidget->metaObject()->className(),
                                                            pWidget->windowTitle());
        }
        for (QWidget* pBar : Window().findChildren<QWidget*>()) {
            if ((qobject_cast<QToolBar*>(pBar) || qobject_cast<QDockWidget*>(pBar) ||
                 pBar == Window().menuBar()) &&
                pBar->isVisible())
                seen.windows << pBar->objectName();
        }
        seen.windows.sort();

        for (const QString& root : {m_folder.path(), m_store.DataHome()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo info(it.next());
                seen.files << QStringLiteral("%1 %2 %3")
                                  .arg(info.filePath())
                                  .arg(info.size())
                                  .arg(info.lastModified().toMSecsSinceEpoch());
            }
        }
        seen.files.sort();
        if (const QMimeData* pData = QGuiApplication::clipboard()->mimeData()) {
            for (const QString& format : pData->formats())
                seen.clipboard +=
                    format.toUtf8() + QCryptographicHash::hash(pData->data(format), QCryptographicHash::Md5);
        }
        seen.nDialogs = m_driver.Seen();
        seen.nUrls = m_urls.nCount;
        return seen;
    }

    // A string-table or catalogue key: one word of a lower-case start that runs on in capitals, digits or
    // underscores ("closeScanView", "msg_OCRFailed", "actionLyricText"). No text the user reads looks so.
    static bool IsKey(QString text)
    {
        text.remove(QLatin1Char('&'));
        static const QRegularExpression key(QStringLiteral("^[a-z]+([A-Z0-9_][A-Za-z0-9]*)+$"));
        return key.match(text.trimmed()).hasMatch();
    }
    void Note(const QString& where, const QString& text)
    {
        if (IsKey(text))
            m_keysShown.insert((where + QStringLiteral(": ") + text).toStdString());
    }
    // The texts a window shows: its title, labels, buttons, boxes, tabs and the entries of its lists.
    void CollectKeys(QWidget* pWindow)
    {
        const QString where = QString::fromLatin1(pWindow->metaObject()->className());
        Note(where, pWindow->windowTitle());
        for (QWidget* pChild : pWindow->findChildren<QWidget*>()) {
            if (!pChild->isVisibleTo(pWindow))
                continue;
            if (auto* pLabel = qobject_cast<QLabel*>(pChild))
                Note(where, pLabel->text());
            else if (auto* pButton = qobject_cast<QAbstractButton*>(pChild))
                Note(where, pButton->text());
            else if (auto* pBox = qobject_cast<QGroupBox*>(pChild))
                Note(where, pBox->title());
            else if (auto* pTabs = qobject_cast<QTabWidget*>(pChild))
                for (int i = 0; i < pTabs->count(); ++i)
                    Note(where, pTabs->tabText(i));
            else if (auto* pCombo = qobject_cast<QComboBox*>(pChild))
                for (int i = 0; i < pCombo->count(); ++i)
                    Note(where, pCombo->itemText(i));
        }
    }
    // The main window's own texts: every reachable entry of its menus and tool bars, its menus' titles.
    void CollectWindowKeys()
    {
        for (QAction* pAction : Window().findChildren<QAction*>()) {
            if (pAction->isVisible() &&
                (IsReachable(pAction) || (pAction->menu() && IsMenuReachable(pAction->menu())))) {
                Note(QStringLiteral("menu entry ") + pAction->objectName(), pAction->text());
                Note(QStringLiteral("tool tip ") + pAction->objectName(), pAction->toolTip());
            }
        }
        for (QToolBar* pBar : Window().findChildren<QToolBar*>())
            Note(QStringLiteral("tool bar"), pBar->windowTitle());
        CollectKeys(&Window());
    }

    // An action the user can run: it stands in a menu reached from the menu bar through shown menus, or on a
    // tool bar (the Window menu shows every tool bar). An action in no such place has no working shortcut
    // either: Qt matches a menu's shortcut only through a shown menu bar.
    static bool IsReachable(QAction* pAction)
    {
        for (QWidget* pWidget : pAction->associatedWidgets()) {
            if (qobject_cast<QToolBar*>(pWidget))
                return true;
            if (auto* pMenu = qobject_cast<QMenu*>(pWidget); pMenu && IsMenuReachable(pMenu))
                return true;
        }
        return false;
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
    // The commands act on what is selected: each action meets the score with its first note selected.
    void SelectFirstNote()
    {
        CScScore* pScore = Shown();
        CScBar* pBar = pScore ? pScore->GetStaffAt(0)->GetBarAt(0) : nullptr;
        auto* pChord = pBar ? qobject_cast<CScStem*>(pBar->GetFirstNote()) : nullptr;
        if (!pChord || pChord->IsSelected())
            return;
        pScore->GetSelect()->ClearSelection(false);
        pScore->GetSelect()->SelectObject(pChord, 0, false);
        Settle();
    }

    // Runs every enabled action of the form once, in the layout of the project, and answers the names of
    // those that changed nothing. Whatever an action closed or switched is put back before the next one.
    std::set<std::string> Walk(bool bScan)
    {
        m_project = WriteProject(bScan);
        OpenProject(bScan);
        std::set<std::string> unchanged;
        const int nMode = ApplicationMode::Get();
        CollectWindowKeys();
        QList<QAction*> actions;
        for (QAction* pAction : Window().findChildren<QAction*>()) {
            if (!pAction->objectName().isEmpty() && !pAction->menu() && !pAction->isSeparator())
                actions << pAction;
        }
        std::sort(actions.begin(), actions.end(),
                  [](QAction* a, QAction* b) { return a->objectName() < b->objectName(); });
        for (const QPointer<QAction> pAction : actions) {
            if (!pAction)
                continue;
            const std::string name = pAction->objectName().toStdString();
            if (kNotWalked.count(name))
                continue;
            // The window's state pass runs every 500 ms and sets the enabled states and check marks from the
            // document: it runs before the action is judged and after it, so that the timer's turn never
            // counts as the action's change.
            SelectFirstNote();
            Window().RefreshUiState();
            // What is switched off or out of the user's reach cannot be run: Qt does nothing for it.
            if (!pAction->isEnabled() || !pAction->isVisible() || !IsReachable(pAction))
                continue;
            // A copy that finds its own selection on the clipboard already (the menu's and the tool bar's
            // copy run one after the other) would change nothing; from an empty clipboard each shows its work.
            if (pAction->objectName().startsWith(QLatin1String("actionCopy")) ||
                pAction->objectName().startsWith(QLatin1String("actionCut")))
                QGuiApplication::clipboard()->clear();
            // The preferences window stays open once an action opened it (the phone app's pairing page opens
            // it too): the preferences action then only raises it. Closed first, its own opening shows.
            if (pAction->objectName() == QLatin1String("actionPreference")) {
                for (CDlgPreferences* pOpen : Window().findChildren<CDlgPreferences*>())
                    pOpen->close();
                Settle();
            }
            // What the restoring of the last action set off late (a deferred layout or paint on a busy
            // machine) comes to rest before this action is looked at, so it never counts as this one's.
            Seen before = Look();
            for (int i = 0; i < 3; ++i) {
                Settle();
                Seen again = Look();
                if (again.Differences(before).isEmpty())
                    break;
                before = again;
            }
            pAction->trigger();
            Settle();
            Window().RefreshUiState();
            const Seen after = Look();
            const QStringList changed = before.Differences(after);
            if (after.windows != before.windows) {
                for (QWidget* pWidget : QApplication::topLevelWidgets())
                    if (pWidget->isVisible() && pWidget != &Window())
                        CollectKeys(pWidget);
            }
            if (changed.isEmpty())
                unchanged.insert(name);
            else
                m_changes[name] = changed.join(QStringLiteral("; ")).toStdString();
            EXPECT_FALSE(m_driver.TimedOut()) << name;

            // Back to the walk's ground: nothing playing, the project open, its layout, a maximised window. A
            // play left running goes on through the next actions: the view follows the playing bar and
            // scrolls when it reaches another system, which counted as whichever action ran then, and the
            // actions a play switches off (Save, Rewind, Undo, Redo, ...) were not walked at all.
            if (CScoreDoc::GetPlayingDoc())
                Window().cmd_ScoreStop();
            VorlisWindow::SetSaved(true);
            if (!Shown())
                OpenProject(bScan);
            if (ApplicationMode::Get() != nMode)
                Window().SetAppMode(nMode);
            if (!Window().isMaximized())
                Window().showMaximized();
            // What the restoring set off on later turns of the event loop (fitting the pages, the title's
            // unsaved mark) comes to rest before the next action is looked at. It is posted or put on
            // zero-time timers, so the turns need no sleep: waiting here cost most of the walk's time.
            for (int i = 0; i < 12; ++i) {
                QApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        CollectWindowKeys();
        return unchanged;
    }

    // Ending the program is not walked: it would end the test.
    const std::set<std::string> kNotWalked = {"actionExit"};

    // What each action that did something changed, for the message of a walk that fails.
    std::map<std::string, std::string> m_changes;
    OpenedUrls m_urls;
    std::set<std::string> m_keysShown;
    uitest::ModalDriver m_driver{[this](QWidget* pModal) {
        CollectKeys(pModal);
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
        else
            pModal->close();
    }};
};

std::string Join(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n    " + name;
    return text;
}

// What the listed actions that should change nothing changed in this walk.
std::string ChangesOf(const std::set<std::string>& names, const std::map<std::string, std::string>& changes)
{
    std::string text;
    for (const std::string& name : names) {
        const auto found = changes.find(name);
        if (found != changes.end())
            text += "\n    " + name + ": " + found->second;
    }
    return text;
}

// The enabled actions that change nothing for the walk's score (two staves, quarters in the first bars of
// the first staff, its first note selected), each with the reason. A new action that does nothing fails the
// walk, and so does one of these that starts doing something: the list is kept true.
const std::set<std::string> kUnchangedInBothLayouts = {
    // Tremolos join two beamed chords; the selected quarter has no beam.
    "action8th_Tremolo",
    "action16th_Tremolo",
    "action32nd_Tremolo",
    "action64th_Tremolo",
    // Assigning a voice to a shared note works only in the shared-note mode, which the score is not in.
    "actionAssign_Voice_To_Shared_Note",
    // Deleting the selected bars needs a selection of bars; a selected note is none (notation layout only).
    "actionDelete_Selected_Bars",
    // The interface is English already.
    "actionEnglish",
    // Selecting all expressions, lyrics or hidden notes and rests: the score has none.
    "actionExpression",
    "actionLyrics",
    "actionSelect_Hidden_Elements",
    // Hiding the bar numbers: they are not shown.
    "actionHide",
    // Selecting the second, third or top note of a chord: the selected chord has one note.
    "actionSecondNote",
    "actionThirdNote",
    "actionTopNote",
    // Redo: nothing was undone before it (Undo comes after it in the walk), yet the window offers Redo
    // whenever nothing plays.
    "actionRedo",
    // A dot or two on the selected quarter: the duration change leaves the note of a full bar as it is.
    "pushButton_NoteTool_Dot",
    "pushButton_NoteTool_Dot2",
};

TEST_F(ActionWalkTest, EveryEnabledActionOfTheScanLayoutDoesSomething)
{
    const std::set<std::string> unchanged = Walk(true);
    std::set<std::string> expected = kUnchangedInBothLayouts;
    // The scan layout offers no bar commands: its bars stand over the page they were read from.
    expected.erase("actionDelete_Selected_Bars");
    EXPECT_EQ(unchanged, expected) << "changed nothing:" << Join(unchanged) << "\nchanged, though listed:"
                                   << ChangesOf(expected, m_changes);
    EXPECT_TRUE(m_keysShown.empty()) << "keys shown as texts:" << Join(m_keysShown);
}

TEST_F(ActionWalkTest, EveryEnabledActionOfTheNotationLayoutDoesSomething)
{
    const std::set<std::string> unchanged = Walk(false);
    // A system break at the caret: Rewind, walked before it, left the caret on the first bar, where a system
    // starts anyway.
    std::set<std::string> expected = kUnchangedInBothLayouts;
    expected.insert("actionSystem_Break");
    // The spacing resets: the new score's systems and staves keep the default space above them.
    expected.insert("actionReset_Space_above_Systems");
    expected.insert("actionReset_Space_above_Staves");
    EXPECT_EQ(unchanged, expected) << "changed nothing:" << Join(unchanged) << "\nchanged, though listed:"
                                   << ChangesOf(expected, m_changes);
    EXPECT_TRUE(m_keysShown.empty()) << "keys shown as texts:" << Join(m_keysShown);
}

} // namespace

#include "ActionWalkTest.moc"
