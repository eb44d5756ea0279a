// "Connect or Disconnect Staves" over small scores: one-staff systems grouped into systems of several staves
// and a score split into one-staff systems, each one undo step, the music, a hidden staff's notes and the
// tempo marks carried into the new layout.
#include "dialogs/symbols/CDlgStaffConnectChange.h"

#include "kit/score/ScoreBuilder.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QComboBox>
#include <QPushButton>
#include <QStringList>

namespace {

class StaffConnectChangeTest : public kit::ScoreTest
{
protected:
    // A score of staffCount staves, systemCount systems of two bars each on one page; every bar of staff s
    // holds one chord on step 10 * s + bar index, so each bar's music names where it came from.
    void Build(int staffCount, int systemCount) { Build(QVector<int>(staffCount, 1), systemCount); }
    // The same with parts of the given staff counts (a piano is one part of two staves).
    void Build(const QVector<int>& stavesPerPart, int systemCount, int pageCount = 1)
    {
        int staffCount = 0;
        for (int staves : stavesPerPart)
            staffCount += staves;
        m_score = std::make_unique<CScScore>();
        kit::BuildParts(m_score.get(), stavesPerPart, 2 * systemCount);
        // The systems are shared out evenly over the pages.
        for (int p = 0; p < pageCount; ++p) {
            CScPage* page = kit::AppendPage(m_score.get());
            for (int i = 0; i < systemCount / pageCount; ++i)
                kit::AppendSystem(page, 2);
        }
        for (int s = 0; s < staffCount; ++s) {
            for (int b = 0; b < 2 * systemCount; ++b)
                AddChord(m_score->GetStaffAt(s)->GetBarAt(b), 10 * s + b);
        }
        m_score->SetCaretBar(m_score->GetStaffAt(0)->GetBarAt(0));
    }
    static CScStem* AddChord(CScBar* bar, int step, int code = 3, int time = 0)
    {
        auto* chord = new CScStem(bar);
        chord->SetNoteDuration(static_cast<unsigned char>(code), 0);
        chord->SetTimePosition(time);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(static_cast<unsigned char>(step));
        chord->InsertNoteHead(head);
        return chord;
    }
    // Per system: the steps of its shown staves, bar by bar ("0 1 | 2 3" for two staves of two bars).
    QStringList Layout() const
    {
        QStringList systems;
        for (CScSystem* system = m_score->GetFirstSystem(); system; system = system->GetNextSystem()) {
            QStringList staves;
            for (int i = 0; i < system->GetVisibleSystemStaffCount(); ++i) {
                CScStaff* staff = system->GetVisibleSystemStaffAt(i)->GetStaff();
                QStringList steps;
                for (int b = 0; b < system->GetBarCount(); ++b) {
                    CScBar* bar = staff->GetBarAt(system->GetFirstBarNo() + b);
                    QStringList inBar;
                    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                        if (auto* chord = qobject_cast<CScStem*>(sub); chord && chord->GetNoteHead(0))
                            inBar << QString::number(chord->GetNoteHead(0)->GetDiat());
                    }
                    steps << (inBar.isEmpty() ? QStringLiteral("-") : inBar.join(QLatin1Char('+')));
                }
                staves << steps.join(QLatin1Char(' '));
            }
            systems << staves.join(QStringLiteral(" | "));
        }
        return systems;
    }
    void Press(const QString& from, const QString& to, const char* button)
    {
        CDlgStaffConnectChange dialog(nullptr, m_score.get());
        dialog.FromBox()->setCurrentIndex(dialog.FromBox()->findText(from, Qt::MatchStartsWith));
        dialog.ToBox()->setCurrentIndex(dialog.ToBox()->findText(to, Qt::MatchStartsWith));
        ASSERT_GE(dialog.FromBox()->currentIndex(), 0);
        ASSERT_GE(dialog.ToBox()->currentIndex(), 0);
        dialog.findChild<QPushButton*>(QLatin1String(button))->click();
        m_accepted = dialog.result() == QDialog::Accepted;
    }
    static int TempoMarks(CScGuideBar* column)
    {
        int count = 0;
        for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject())
            count += qobject_cast<CScTempoMsg*>(sub) && !sub->IsDeleted() ? 1 : 0;
        return count;
    }

    std::unique_ptr<CScScore> m_score;
    bool m_accepted = false;
};

TEST_F(StaffConnectChangeTest, TheListsNumberTheFirstPagesStavesAndToStartsAtTheSecond)
{
    Build(1, 3);
    CDlgStaffConnectChange dialog(nullptr, m_score.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Connect or Disconnect Staves"));
    EXPECT_EQ(dialog.FromBox()->count(), 3);
    EXPECT_EQ(dialog.ToBox()->count(), 2);
    EXPECT_TRUE(dialog.FromBox()->itemText(0).startsWith(QStringLiteral("1. ")));
    EXPECT_TRUE(dialog.ToBox()->itemText(0).startsWith(QStringLiteral("2. ")));
    struct Row
    {
        const char* text;
        int nNumber;
    };
    const Row rows[] = {{"12. Flute", 12}, {"3. ", 3}, {"3.Flute", -1}, {"x. Flute", -1}, {"", -1}};
    QComboBox box;
    for (const Row& row : rows) {
        box.clear();
        box.addItem(QString::fromLatin1(row.text));
        EXPECT_EQ(CDlgStaffConnectChange::GetChosenStaffNo(&box), row.nNumber) << row.text;
    }
}

TEST_F(StaffConnectChangeTest, TheListsNameEachStaffAndAHiddenOneCountsUnlessOnlyShownOnesAreAsked)
{
    Build(3, 1);
    const CMString empty;
    m_score->GetStaffAt(0)->AddStaffName(CMString("Flute"), empty, empty, empty, 2, 0, empty, 0);
    m_score->GetStaffAt(2)->AddStaffName(CMString("Oboe"), empty, empty, empty, 2, 0, empty, 0);
    m_score->GetPage(0)->GetSystemAt(0)->GetSystemStaffAt(1)->SetVisible(false);
    CDlgStaffConnectChange dialog(nullptr, m_score.get());
    // A staff name is its four lines joined by blanks: the empty ones leave blanks at the end.
    const QStringList from = {dialog.FromBox()->itemText(0).trimmed(),
                              dialog.FromBox()->itemText(1).trimmed(),
                              dialog.FromBox()->itemText(2).trimmed()};
    EXPECT_EQ(from, QStringList({"1. Flute", "2. Stave", "3. Oboe"}));
    struct Row
    {
        int nPage;
        int nIndex;
        bool bVisibleOnly;
        const char* name;
    };
    const Row rows[] = {{0, 0, false, "Flute"}, {0, 1, false, ""}, {0, 1, true, "Oboe"},
                        {0, 2, true, ""},       {0, 3, false, ""}, {1, 0, false, ""}};
    for (const Row& row : rows) {
        EXPECT_EQ(dialog.GetPageStaffName(row.nPage, row.nIndex, row.bVisibleOnly).trimmed(),
                  QString::fromLatin1(row.name))
            << row.nPage << " " << row.nIndex << " " << row.bVisibleOnly;
    }
}

TEST_F(StaffConnectChangeTest, ConnectOneToThreeMakesTwoSystemsOfThreeOutOfSixAndOneUndoRestores)
{
    Build(1, 6);
    // A tempo mark over the second bar of the fourth system.
    CScGuideBar* column = m_score->GetPartList()->GetGuideStaff()->GetGuideBarAt(7);
    ASSERT_NE(column->AddTempoMsg(nullptr, 100, true), nullptr);
    const QStringList before = Layout();
    ASSERT_EQ(before.size(), 6);

    Press(QStringLiteral("1."), QStringLiteral("3."), "pushButton_Link");
    EXPECT_TRUE(m_accepted);
    EXPECT_EQ(Layout(), QStringList({QStringLiteral("0 1 | 2 3 | 4 5"), QStringLiteral("6 7 | 8 9 | 10 11")}));
    EXPECT_EQ(m_score->GetPartList()->GetPartCount(), 3);
    EXPECT_EQ(m_score->GetPartList()->GetGuideStaff()->GetGuideBarCount(), 4);
    // The tempo mark stays over its bar: now the second bar of the second system.
    EXPECT_EQ(TempoMarks(m_score->GetPartList()->GetGuideStaff()->GetGuideBarAt(3)), 1);

    m_score->Undo();
    EXPECT_EQ(Layout(), before);
    EXPECT_EQ(m_score->GetPartList()->GetPartCount(), 1);
    EXPECT_EQ(TempoMarks(m_score->GetPartList()->GetGuideStaff()->GetGuideBarAt(7)), 1);
}

TEST_F(StaffConnectChangeTest, BeamedChordsMoveWithTheirBeamIntoTheJoinedSystem)
{
    Build(1, 3);
    // Two beamed eighths after the quarter of bar 3, the first bar of the second system.
    CScBar* bar = m_score->GetStaffAt(0)->GetBarAt(2);
    CScStem* a = AddChord(bar, 40, 4, 480);
    CScStem* b = AddChord(bar, 41, 4, 720);
    auto* beam = qobject_cast<CScBeam*>(a->GetPart()->CreateMultiNodeObject(ScKind::kBeam));
    ASSERT_NE(beam, nullptr);
    ASSERT_TRUE(beam->SetBeamNotes(a, b, true));

    Press(QStringLiteral("1."), QStringLiteral("3."), "pushButton_Link");
    EXPECT_EQ(Layout(), QStringList({QStringLiteral("0 1 | 2+40+41 3 | 4 5")}));
    CScBar* moved = m_score->GetStaffAt(1)->GetBarAt(0);
    QVector<CScStem*> eighths;
    for (CScObject* sub = moved->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* chord = qobject_cast<CScStem*>(sub); chord && chord->GetNoteHead(0)->GetDiat() >= 40)
            eighths << chord;
    }
    ASSERT_EQ(eighths.size(), 2);
    ASSERT_NE(eighths[0]->GetBeam(), nullptr);
    EXPECT_EQ(eighths[0]->GetBeam(), eighths[1]->GetBeam());
    EXPECT_NE(eighths[0]->GetBeam(), beam);
}

TEST_F(StaffConnectChangeTest, ConnectFromTheSecondStaffLeavesTheFirstAloneInEitherOrderOfTheChoice)
{
    for (const char* from : {"2.", "3."}) {
        Build(1, 5);
        // The caret stands in the last system; it goes to the first bar of its page.
        m_score->SetCaretBar(m_score->GetStaffAt(0)->GetBarAt(9));
        Press(QLatin1String(from), QLatin1String(from[0] == '2' ? "3." : "2."), "pushButton_Link");
        EXPECT_EQ(Layout(), QStringList({QStringLiteral("0 1"), QStringLiteral("2 3 | 4 5"),
                                         QStringLiteral("6 7 | 8 9")}))
            << from;
        EXPECT_EQ(m_score->GetSettedCaretBar(), m_score->GetFirstSystem()->GetSystemStaffAt(0)->GetFirstBar())
            << from;
    }
}

TEST_F(StaffConnectChangeTest, DisconnectSplitsEveryStaffIntoASystemAndCarriesAHiddenStaffsMusic)
{
    Build(2, 2);
    // The second staff is hidden in the second system but holds music there.
    m_score->GetFirstSystem()->GetNextSystem()->GetSystemStaffAt(1)->SetVisible(false);
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Disconnect");
    EXPECT_TRUE(m_accepted);
    EXPECT_EQ(Layout(), QStringList({QStringLiteral("0 1"), QStringLiteral("10 11"), QStringLiteral("2 3"),
                                     QStringLiteral("12 13")}));
    EXPECT_EQ(m_score->GetPartList()->GetPartCount(), 1);

    m_score->Undo();
    EXPECT_EQ(m_score->GetPartList()->GetPartCount(), 2);
    EXPECT_EQ(Layout(), QStringList({QStringLiteral("0 1 | 10 11"), QStringLiteral("2 3")}));
}

TEST_F(StaffConnectChangeTest, ConnectOnASplitScoreFirstSplitsItAndAnEqualChoiceStaysOpen)
{
    Build(2, 2);
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Disconnect");
    ASSERT_EQ(Layout().size(), 4);
    // Already one-staff systems: Disconnect leaves the dialog open and the score alone.
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Disconnect");
    EXPECT_FALSE(m_accepted);
    EXPECT_EQ(Layout().size(), 4);
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Link");
    EXPECT_TRUE(m_accepted);
    EXPECT_EQ(Layout(), QStringList({QStringLiteral("0 1 | 10 11"), QStringLiteral("2 3 | 12 13")}));
}

// A piano is one part of two staves: joined again, its left hand is shown in the piano's own second staff,
// not in an added part behind an empty staff.
TEST_F(StaffConnectChangeTest, ConnectKeepsAPianosLeftHandInItsOwnStaff)
{
    Build(QVector<int>{2}, 2);
    const QStringList before = Layout();
    ASSERT_EQ(before, QStringList({QStringLiteral("0 1 | 10 11"), QStringLiteral("2 3 | 12 13")}));
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Disconnect");
    ASSERT_EQ(Layout(), QStringList({QStringLiteral("0 1"), QStringLiteral("10 11"), QStringLiteral("2 3"),
                                     QStringLiteral("12 13")}));
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Link");
    EXPECT_TRUE(m_accepted);
    EXPECT_EQ(Layout(), before);
    ASSERT_EQ(m_score->GetPartList()->GetPartCount(), 1);
    EXPECT_EQ(m_score->GetPartList()->GetPartAt(0)->GetStaffCount(), 2);
    // Nothing is left hidden: every staff of the score is shown in every system.
    for (CScSystem* system = m_score->GetFirstSystem(); system; system = system->GetNextSystem())
        EXPECT_EQ(system->GetVisibleSystemStaffCount(), system->GetSystemStaffCount());
}

// Connect straight from the piano's own two-staff systems: split and joined in one press.
TEST_F(StaffConnectChangeTest, ConnectOnAPianosSystemsGivesThemBack)
{
    Build(QVector<int>{2}, 2);
    const QStringList before = Layout();
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Link");
    EXPECT_TRUE(m_accepted);
    EXPECT_EQ(Layout(), before);
    EXPECT_EQ(m_score->GetPartList()->GetPartCount(), 1);
    m_score->Undo();
    EXPECT_EQ(Layout(), before);
}

// Each page is rebuilt in place: its systems stay on it, split or joined by the staff numbers of the first
// page.
TEST_F(StaffConnectChangeTest, EveryPageKeepsItsOwnSystemsWhenSplitAndJoined)
{
    Build(QVector<int>(2, 1), 4, 2);
    const QStringList before = Layout();
    ASSERT_EQ(before, QStringList({QStringLiteral("0 1 | 10 11"), QStringLiteral("2 3 | 12 13"),
                                   QStringLiteral("4 5 | 14 15"), QStringLiteral("6 7 | 16 17")}));
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Disconnect");
    EXPECT_EQ(Layout(), QStringList({QStringLiteral("0 1"), QStringLiteral("10 11"), QStringLiteral("2 3"),
                                     QStringLiteral("12 13"), QStringLiteral("4 5"), QStringLiteral("14 15"),
                                     QStringLiteral("6 7"), QStringLiteral("16 17")}));
    EXPECT_EQ(m_score->GetPage(0)->GetSystemCount(), 4);
    EXPECT_EQ(m_score->GetPage(1)->GetSystemCount(), 4);
    Press(QStringLiteral("1."), QStringLiteral("2."), "pushButton_Link");
    EXPECT_EQ(Layout(), before);
    EXPECT_EQ(m_score->GetPage(0)->GetSystemCount(), 2);
    EXPECT_EQ(m_score->GetPage(1)->GetSystemCount(), 2);
}

} // namespace
