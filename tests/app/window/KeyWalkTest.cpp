// Every key of the window's actions, typed into the score view of an open project in each layout, as a user
// types it: the key must run an action that carries it. A key that two reachable actions share runs neither
// (Qt finds it ambiguous), and a key the view or a filter takes on the way never reaches its action; the
// walk that triggers each action directly sees neither fault.
#include "WalkProjectFixture.h"

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/ModalDriver.h"
#include "kit/TempFolder.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/run/COCRMusic.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <map>
#include <set>

namespace {

// Stands in for the desktop's browser: the help key opens a link.
class UrlSink : public QObject
{
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

class KeyWalkTest : public windowtest::WalkProjectTest
{
protected:
    void SetUp() override
    {
        CDlgPreference_General::ResetStates();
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
        if (CScoreDoc::GetPlayingDoc())
            Window().cmd_ScoreStop();
        VorlisWindow::SetSaved(true);
        Window().GetFrameView()->DeleteDocument();
        WindowTest::TearDown();
        CDlgPreference_General::ResetStates();
    }

    void SelectFirstNote()
    {
        CScScore* pScore = Shown();
        CScBar* pBar = pScore ? pScore->GetStaffAt(0)->GetBarAt(0) : nullptr;
        auto* pChord = pBar ? qobject_cast<CScStem*>(pBar->GetFirstNote()) : nullptr;
        if (!pChord)
            return;
        pScore->GetSelect()->ClearSelection(false);
        pScore->GetSelect()->SelectObject(pChord, 0, false);
        Settle();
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
    // A key the user is shown or told of: in a shown menu, in the hidden menu whose keys the window's
    // filter runs, or on a tool bar, shown or closed (a palette's button tells its key, and the key must
    // work with the palette closed as well).
    bool IsKeyReachable(QAction* pAction)
    {
        for (QWidget* pWidget : pAction->associatedWidgets()) {
            if (qobject_cast<QToolBar*>(pWidget))
                return true;
            if (auto* pMenu = qobject_cast<QMenu*>(pWidget);
                pMenu && (IsMenuReachable(pMenu) || pMenu == Ui().menuHide_actions))
                return true;
        }
        return false;
    }

    // Types every single-key shortcut of the reachable, enabled actions into the score view, with the first
    // note selected, and answers each key that ran none of the actions carrying it (or ran another one),
    // with what it ran instead. Whatever a key opened or changed is put back before the next one.
    std::map<std::string, std::string> Walk(bool bScan)
    {
        m_project = WriteProject(bScan);
        OpenProject(bScan);
        const int nMode = ApplicationMode::Get();
        std::map<std::string, std::string> missed;
        QList<QPointer<QAction>> actions;
        for (QAction* pAction : Window().findChildren<QAction*>())
            if (!pAction->objectName().isEmpty() && !pAction->menu() && !pAction->shortcuts().isEmpty())
                actions << pAction;
        std::set<QString> keysDone;
        for (const QPointer<QAction>& pAction : actions) {
            if (!pAction)
                continue;
            for (const QKeySequence& key : pAction->shortcuts()) {
                if (key.count() != 1 || keysDone.count(key.toString()))
                    continue;
                const QString name = pAction->objectName();
                if (name == QLatin1String("actionExit"))
                    continue;
                SelectFirstNote();
                Window().RefreshUiState();
                if (!pAction->isEnabled() || !pAction->isVisible() || !IsKeyReachable(pAction))
                    continue;
                keysDone.insert(key.toString());
                QStringList carriers;
                for (QAction* pOther : Window().findChildren<QAction*>())
                    if (pOther->shortcuts().contains(key) && pOther->isEnabled() && IsKeyReachable(pOther))
                        carriers << pOther->objectName();
                const QByteArray before = ScoreStream();
                QStringList ran;
                m_urls.opened.clear();
                std::vector<QMetaObject::Connection> links;
                for (QAction* pOther : Window().findChildren<QAction*>())
                    links.push_back(QObject::connect(pOther, &QAction::triggered,
                                                     [&ran, pOther]() { ran << pOther->objectName(); }));
                QWidget* pView = Window().GetFrameView()->GetScoreView();
                Window().activateWindow();
                if (pView)
                    pView->setFocus();
                Settle();
                QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : &Window();
                const int nCode = key[0];
                // Through the window, as the window system hands a key over: shortcuts first, then the
                // focus widget.
                QTest::keyClick(Window().windowHandle(), Qt::Key(nCode & ~Qt::KeyboardModifierMask),
                                Qt::KeyboardModifiers(nCode & Qt::KeyboardModifierMask));
                Settle();
                for (const auto& link : links)
                    QObject::disconnect(link);
                // The key runs one of its own actions, and no action it does not carry.
                bool bHit = !ran.isEmpty();
                for (const QString& r : ran)
                    bHit = bHit && carriers.contains(r);
                // Shift with an arrow is the score view's own key (it moves the selection by an octave, as
                // the octave actions would, and more kinds of symbol than they do): it counts when it moved
                // the selected note.
                if (kViewKeys.count(key.toString()))
                    bHit = ScoreStream() != before;
                // F1 is the window's own key for the manual, taken before any shortcut; the Help menu's
                // entry that shows it opens the support page instead.
                if (key == QKeySequence(Qt::Key_F1))
                    bHit = ran.isEmpty() && m_urls.opened.size() == 1 &&
                           m_urls.opened[0].path().endsWith(QLatin1String("/WelcometoCantivo.html"));
                if (!bHit)
                    missed[key.toString().toStdString()] =
                        ("carried by " + carriers.join(',') + "; ran " + ran.join(',') + "; focus " +
                         QString::fromLatin1(pTarget->metaObject()->className()))
                            .toStdString();
                if (CScoreDoc::GetPlayingDoc())
                    Window().cmd_ScoreStop();
                VorlisWindow::SetSaved(true);
                // A key that changed the score leaves the next key the project as it was saved.
                if (!Shown() || ScoreStream() != before)
                    OpenProject(bScan);
                if (ApplicationMode::Get() != nMode)
                    Window().SetAppMode(nMode);
                if (Window().windowState() != Qt::WindowMaximized)
                    Window().showMaximized();
                Settle();
            }
        }
        return missed;
    }

    QByteArray ScoreStream()
    {
        QByteArray bytes;
        if (CScScore* pScore = Shown()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            WriteScoreChunk(pScore, &buffer, nullptr);
        }
        return bytes;
    }

    std::string Describe(const std::map<std::string, std::string>& missed)
    {
        std::string text;
        for (const auto& [key, what] : missed)
            text += "\n    " + key + ": " + what;
        return text;
    }

    const std::set<QString> kViewKeys = {QStringLiteral("Shift+Up"), QStringLiteral("Shift+Down")};

    UrlSink m_urls;
    uitest::ModalDriver m_driver{[](QWidget* pModal) {
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
        else
            pModal->close();
    }};
};

TEST_F(KeyWalkTest, EveryKeyOfTheScanLayoutRunsItsAction)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    const auto missed = Walk(true);
    EXPECT_TRUE(missed.empty()) << Describe(missed);
}

TEST_F(KeyWalkTest, EveryKeyOfTheNotationLayoutRunsItsAction)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    const auto missed = Walk(false);
    EXPECT_TRUE(missed.empty()) << Describe(missed);
}

} // namespace

#include "KeyWalkTest.moc"
