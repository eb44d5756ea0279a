// An edit of a song opened in the window and taken back with Undo leaves the page as the file showed it:
// every system, bar and symbol where it stood, no symbol of the edit left over.
#include "../window/WindowFixture.h"

#include "dialogs/bars/CDlgChangeTime.h"
#include "dialogs/symbols/TimeSignKinds.h"
#include "editor/CFrameView.h"
#include "kit/ModalDriver.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScObject.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

QString OldFile(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_TEST_DATA");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/tests/data") : QString::fromLocal8Bit(env);
    return root + QStringLiteral("/old-files/") + name;
}

// Every bar of the score with its place and width on its page and its time signature, and every symbol in
// it with its kind and place, in score order.
std::vector<std::string> PagePlaces(CScScore* pScore)
{
    std::vector<std::string> places;
    for (int s = 0; pScore->GetStaffAt(s); ++s) {
        for (int b = 0; b < pScore->GetStaffAt(s)->GetBarCount(); ++b) {
            CScBar* pBar = pScore->GetStaffAt(s)->GetBarAt(b);
            if (!pBar)
                continue;
            const CMPoint at = pBar->GetPositionOnPages();
            auto* pTime = qobject_cast<CScTimeSignMsg*>(pBar->GetTimeSign());
            places.push_back(QStringLiteral("%1/%2 bar %3,%4 w%5 %6/%7 %8")
                                 .arg(s)
                                 .arg(b)
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(pBar->GetBarRealWidth())
                                 .arg(pTime ? QString(pTime->GetTimeText()) : QString())
                                 .arg(pTime ? pTime->GetTimeDn() : 0)
                                 .arg(pTime ? pTime->IsVisible() : false)
                                 .toStdString());
            for (CScObject* pSub = pBar->GetFirstSubObject(); pSub; pSub = pSub->GetNextObject())
                if (!pSub->IsDeleted())
                    places.push_back(QStringLiteral("%1/%2 %3 %4,%5")
                                         .arg(s)
                                         .arg(b)
                                         .arg(QString(pSub->GetKindName()))
                                         .arg(pSub->GetPosX())
                                         .arg(pSub->GetPosY())
                                         .toStdString());
        }
    }
    return places;
}

class EditTakenBackTest : public windowtest::WindowTest
{
protected:
    void SetUp() override
    {
        Build();
        ASSERT_TRUE(Window().OpenNotationProject(OldFile(QStringLiteral("notation-1a85c2d5.ctnf")), false));
        Window().GetFrameView()->ShowOnlyOnePart(-1);
        Window().resize(1600, 1000);
        Window().show();
        QApplication::processEvents();
        Window().grab();
        m_pScore = Window().GetFrameView()->GetCurrentScore();
        ASSERT_NE(m_pScore, nullptr);
    }

    // Organize > Change Time Signature with the caret in a bar: a kind, from that bar to the next change.
    void ChangeTime(int nBar, int nKind)
    {
        Action("actionChange_TimeSign")->trigger();
        auto* pDialog = qobject_cast<CDlgChangeTime*>(Window().GetChangeTimeDialog());
        ASSERT_NE(pDialog, nullptr);
        pDialog->KindButton(nKind)->click();
        pDialog->RangeButton(CDlgChangeTime::kRangeToNext)->click();
        pDialog->FromToNextEdit()->setText(QString::number(nBar + 1));
        uitest::ModalDriver driver([](QWidget* pModal) { pModal->close(); });
        pDialog->on_pushButton_OK_clicked();
        QApplication::processEvents();
        Window().grab();
    }

    CScScore* m_pScore = nullptr;
};

// A new signature in the middle of a system widens that bar's head. Undo once took the signature back but
// left the notes starting behind the wider head, so the system was spaced afresh and every bar of it came out
// a little wider or narrower than the file had it.
TEST_F(EditTakenBackTest, AChangedTimeSignatureTakenBackLeavesEveryBarAndSymbolWhereItStood)
{
    const struct
    {
        const char* pszEdit;
        int nBar;
        int nKind;
    } edits[] = {
        {"2/4 from bar 6", 5, timesignkinds::kKind2_4},
        {"4/4 from bar 1", 0, timesignkinds::kKind4_4},
    };
    for (const auto& row : edits) {
        SCOPED_TRACE(row.pszEdit);
        TearDown();
        SetUp();
        m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(row.nBar));
        QApplication::processEvents();
        const std::vector<std::string> before = PagePlaces(m_pScore);
        ChangeTime(row.nBar, row.nKind);
        EXPECT_NE(PagePlaces(m_pScore), before) << "the edit changes the page";
        Action("actionUndo")->trigger();
        QApplication::processEvents();
        Window().grab();
        EXPECT_EQ(PagePlaces(m_pScore), before);
    }
}

// Undo and redo change the score after it was saved: the title takes its changed mark at once, not only at
// the next change of the view, and the window asks again before the score is closed.
TEST_F(EditTakenBackTest, AStepTakenBackOrAgainAfterASaveMarksTheTitleChanged)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    m_pScore->SetCaretBar(m_pScore->GetStaffAt(0)->GetBarAt(5));
    ChangeTime(5, timesignkinds::kKind2_4);
    EXPECT_TRUE(Window().windowTitle().startsWith(QLatin1Char('*')));
    Window().SetProjectPath(folder.filePath(QStringLiteral("song.ctnf")));
    Window().SaveProject(false, false);
    QApplication::processEvents();
    ASSERT_TRUE(VorlisWindow::IsSaved());
    ASSERT_FALSE(Window().windowTitle().startsWith(QLatin1Char('*')));

    for (const char* pszStep : {"actionUndo", "actionRedo"}) {
        SCOPED_TRACE(pszStep);
        VorlisWindow::SetSaved(true);
        Window().ChangeTitleIfWereChanges();
        Action(pszStep)->trigger();
        EXPECT_FALSE(VorlisWindow::IsSaved());
        EXPECT_TRUE(Window().windowTitle().startsWith(QLatin1Char('*'))) << Window().windowTitle().toStdString();
    }
}

} // namespace
