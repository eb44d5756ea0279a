// The developers' checks of a score: the staves' connection bytes printed, and hidden accidentals marked.
#include "ScoreWalksFixture.h"
#include "kit/HeadlessHost.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/services/ScEditorHost.h"

#include <QStringList>

namespace {

// Runs the score's two diagnostics on small scores built by the base fixture and checks what each
// leaves behind. The accidental check reports through the registered editor host, so a recording
// host stands in and keeps each warning text for comparison, while the marks themselves are read
// from the heads' colours. The connection dump writes to standard output, which is captured and
// compared as text.
class RecordingEditorHost : public HeadlessScEditorHost
{
public:
    void ShowWarning(const QString& message) override { m_warnings.append(message); }
    QStringList m_warnings;
};

class ScoreDiagnosticsTest : public ScoreWalksTest
{
protected:
    void SetUp() override
    {
        ScoreWalksTest::SetUp();
        // The host is registered by address and is a member of the fixture, so TearDown has to put
        // the headless one back before the fixture is destroyed.
        ScEditorHost::Register(&m_host);
    }

    void TearDown() override
    {
        kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
        ScoreWalksTest::TearDown();
    }

    // A head a semitone above the natural note of its step: it needs a sharp in C major.
    static CScNoteHead* Sharpen(CScNoteHead* head)
    {
        // Only the key moves, the step stays, so the head now differs from its natural note. The
        // sum is an int and needs the cast back.
        head->SetMIDIKey(static_cast<unsigned char>(head->GetMIDIKey() + 1));
        return head;
    }

    static bool IsMarked(CScNoteHead* head) { return head->GetColor() == CMColorRef(1, 152, 207); }

    RecordingEditorHost m_host;
};

TEST_F(ScoreDiagnosticsTest, HiddenAccidentalsThatTheBarDoesNotImplyAreMarkedAndCounted)
{
    auto score = MakeNewScore({"Flute", "Drums"}, 2);
    score->GetStaffAt(1)->SetStaffType(1, false);
    ASSERT_TRUE(score->GetStaffAt(1)->IsDrumStaff());
    CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
    CScNoteHead* natural = AddChord(bar, 0, {4})->GetNoteHead(0);
    CScNoteHead* hiddenSharp = Sharpen(AddChord(bar, 480, {5})->GetNoteHead(0));
    CScNoteHead* shownSharp = Sharpen(AddChord(bar, 960, {6})->GetNoteHead(0));
    shownSharp->SetVarietyShow(true);
    // Only one of the chord's two heads is raised: the check has to count heads, not chords, and
    // go past the first bar.
    CScNoteHead* laterSharp = Sharpen(AddChord(score->GetStaffAt(0)->GetBarAt(1), 0, {2, 7})->GetNoteHead(1));
    CScNoteHead* drum = Sharpen(AddChord(score->GetStaffAt(1)->GetBarAt(0), 0, {5})->GetNoteHead(0));
    const CMColorRef before = natural->GetColor();

    CMString name(QStringLiteral("check"));
    // The check runs inside one process, so a single Undo below takes all its colour changes back.
    ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("ChAc"), score.get(), &name, true));
    score->CheckAccidentals(score->GetPartList());
    CScActionProcess::EndProcess(true, score.get(), nullptr, false);

    EXPECT_TRUE(IsMarked(hiddenSharp));
    EXPECT_TRUE(IsMarked(laterSharp));
    EXPECT_FALSE(IsMarked(natural));
    EXPECT_FALSE(IsMarked(shownSharp));
    EXPECT_FALSE(IsMarked(drum));
    // The two are hiddenSharp and laterSharp. Comparing whole lists also demands that just one
    // warning was shown.
    EXPECT_EQ(m_host.m_warnings, QStringList{QStringLiteral("The accidental check marked 2 note heads.")});

    score->Undo();
    EXPECT_EQ(hiddenSharp->GetColor(), before) << "the marks are one undo step";
}

TEST_F(ScoreDiagnosticsTest, AScoreWithoutDifferencesReportsNone)
{
    auto score = MakeNewScore({"Flute"}, 1);
    AddChord(score->GetStaffAt(0)->GetBarAt(0), 0, {4, 6});
    score->CheckAccidentals(score->GetPartList());
    EXPECT_EQ(m_host.m_warnings, QStringList{QStringLiteral("The accidental check marked 0 note heads.")});
}

TEST_F(ScoreDiagnosticsTest, TheConnectionDumpPrintsFiveBytesPerStaffBetweenTwoFrameLines)
{
    const QString head = QStringLiteral("----------- <Staff Connection Test!> ------------\r");
    const QString tail = QStringLiteral("----------- <Staff Connection Test End> ------------\r");

    CScScore empty;
    testing::internal::CaptureStdout();
    empty.DumpStaffConnections();
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStdout()), head + tail);

    auto score = MakeNewScore({"Flute", "Oboe"}, 1);
    for (int i = 0; i < 5; ++i)
        score->GetStaffAt(1)->SetStaffConnection(i, i);
    // Staff 0 gets 4 0 0 0 3; staff 1 got each index as its value, so a swapped column would show.
    for (int i = 0; i < 5; ++i)
        score->GetStaffAt(0)->SetStaffConnection(i, i == 0 ? 4 : i == 4 ? 3 : 0);
    testing::internal::CaptureStdout();
    const int last = score->DumpStaffConnections();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              (head + QStringLiteral("- <Staff 0> :    4    0    0    0    3  \r") +
               QStringLiteral("- <Staff 1> :    0    1    2    3    4  \r") + tail)
                  .toStdString());
    // The result is the length of the closing line alone, not of the whole dump.
    EXPECT_EQ(last, tail.size());
}

} // namespace
