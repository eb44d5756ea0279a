/*
 * Covers what a score manages besides its layout: its headers and footers, tick lengths, groups of
 * settings, and the modified and locked states it shares with its part scores. Edits that must be
 * undoable run through InTransaction, which opens a recorded process on a score, performs the edit
 * and closes the process so that one Undo takes it back. Part scores are added to the main score's
 * list before use, since they answer with that score's state. The static action process is reset
 * around every test.
 */
#include "score/root/CScScore.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartScore.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

class CScScoreRootTest : public ::testing::Test
{
protected:
    void SetUp() override { CScActionProcess::Reset(); }
    void TearDown() override { CScActionProcess::Reset(); }

    // Runs one recorded edit of the score.
    template <typename Edit> void InTransaction(CScScore* score, Edit edit)
    {
        CMString name("Edit");
        // A failed assertion leaves only this helper: the edit is then not performed, and the
        // calling test goes on to its own checks.
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("Test"), score, &name, true));
        edit();
        CScActionProcess::EndProcess(true, score, nullptr, false);
    }
};

TEST_F(CScScoreRootTest, FreshScoreHasItsFourTextsAndDefaults)
{
    CScScore score;
    const CScHeaderFooter* texts[] = {score.GetHeader1(), score.GetHeader2(), score.GetFooter1(),
                                      score.GetFooter2()};
    // The identities run from 1 to 4 and are also the lookup keys, so 0 and 5 lie just outside the
    // range and give null.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(texts[i], nullptr);
        EXPECT_EQ(texts[i]->GetIdentity(), i + 1);
        EXPECT_EQ(score.GetHeaderFooter(i + 1), texts[i]);
    }
    EXPECT_EQ(score.GetHeaderFooter(0), nullptr);
    EXPECT_EQ(score.GetHeaderFooter(5), nullptr);
    EXPECT_EQ(score.GetPageViewMode(), 3);
    EXPECT_TRUE(score.IsAbleToRefresh());
    EXPECT_EQ(score.GetLastDoubleClickX(), -1);
    EXPECT_EQ(score.GetPageCount(), 0);
    EXPECT_EQ(score.GetPageList()->GetObjectKind(), ScKind::kPageList);
    EXPECT_EQ(score.GetQuarterTicks(), 480);
    EXPECT_EQ(score.GetWholeNoteTicks(), 1920);
}

TEST_F(CScScoreRootTest, DurationsFollowTheScoresResolution)
{
    CScScore score;
    // Code 3 is a quarter of 480 ticks, and its dot adds half of that, 240.
    EXPECT_EQ(score.GetNoteTicks(3, 1), 720); // dotted quarter
    unsigned char code = 0;
    unsigned char dots = 0;
    score.GetDurationCodeForTicks(1440, &code, &dots);
    EXPECT_EQ(code, 2); // dotted half
    EXPECT_EQ(dots, 1);

    score.GetHeadPlay()->SetQuarterDeltaTime(960);
    EXPECT_EQ(score.GetNoteTicks(3, 1), 1440);
    score.GetDurationCodeForTicks(1440, &code, &dots);
    // The same 1440 ticks were a dotted half at 480 per quarter, 960 + 480; at 960 per quarter
    // they are a dotted quarter.
    EXPECT_EQ(code, 3);
    EXPECT_EQ(dots, 1);
    // A resolution whose double whole note passes 16 bits keeps exact lengths.
    score.GetHeadPlay()->SetQuarterDeltaTime(8192);
    // Code 0 is a double whole note, eight quarters: 8 * 8192 is 65536, one more than 16 bits can
    // hold. Two dots add 32768 and 16384, which gives 114688.
    EXPECT_EQ(score.GetNoteTicks(0, 0), 65536);
    EXPECT_EQ(score.GetNoteTicks(0, 2), 114688);
}

// The playback settings body: an int32 length, then tag 50 with four bytes of quarter ticks.
QByteArray QuarterTicksBody(quint32 ticks)
{
    // Four bytes of length, one tag byte and four bytes of value make nine. The stored length is
    // 5, because it counts the tag and the value but not itself.
    QByteArray body(9, '\0');
    qToLittleEndian<qint32>(5, body.data());
    body[4] = char(50);
    qToLittleEndian<quint32>(ticks, body.data() + 5);
    return body;
}

TEST_F(CScScoreRootTest, UnusableResolutionsReadFromAFileFallBackToTheDefault)
{
    const struct
    {
        // The accepted range is 8 to 32767, and the cases test both ends and their neighbours. A
        // thirty-second note is an eighth of a quarter, so 8 gives it exactly one tick, while 7
        // would round down to none.
        quint32 nStored;
        int nRead;
    } cases[] = {{0, 480},       {4, 480},     {7, 480},          {8, 8}, {96, 96}, {960, 960},
                 {32767, 32767}, {32768, 480}, {0xFFFFFFFFu, 480}};
    for (const auto& c : cases) {
        CScScore score;
        QByteArray body = QuarterTicksBody(c.nStored);
        QBuffer buffer(&body);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(score.GetHeadPlay()->ReadBody(&buffer, nullptr)) << c.nStored;
        EXPECT_EQ(score.GetQuarterTicks(), c.nRead) << c.nStored;
        // Whatever was stored, a thirty-second note, the tempo step, lasts at least one tick.
        EXPECT_GT(score.GetNoteTicks(6, 0), 0) << c.nStored;
    }
    // A setter refuses what the reader would not take.
    CScScore score;
    score.GetHeadPlay()->SetQuarterDeltaTime(0);
    EXPECT_EQ(score.GetQuarterTicks(), 480);
}

TEST_F(CScScoreRootTest, ModifiedStateFollowsSavesAndPartScores)
{
    CScScore main;
    auto* part = new CScPartScore(main.GetDefPartScoreList());
    main.GetDefPartScoreList()->AddSubObject(part);
    EXPECT_FALSE(main.IsModified());

    main.SetModified(true); // right after a save, without any action
    EXPECT_TRUE(main.IsModified());
    EXPECT_TRUE(part->IsModified()); // a part score answers with its main score's history
    main.SetModified(false);
    EXPECT_FALSE(main.IsModified());

    // The edit is recorded on the part score, yet the main score reports it, because both look at
    // one history. Clearing the state on the main score therefore clears it for the part as well.
    InTransaction(part, [&] { part->GetFooter1()->SetText(CMString("#P")); });
    EXPECT_TRUE(main.IsModified());
    main.SetModified(false);
    EXPECT_FALSE(main.IsModified());
    EXPECT_FALSE(part->IsModified());
}

// A part score is set up by taking over its main score's settings: every group has to arrive, and inside one
// edit the recorded groups go back together.
TEST_F(CScScoreRootTest, TakingOverSettingsBringsEveryGroupAndUndoesAsOneStep)
{
    CScScore source;
    source.GetHeadInfo()->SetTitle(CMString("Suite"));
    source.GetHeadView()->SetShowStaffName(3);
    source.GetHeadVoice()->SetAutoStemDirection(false);
    // The font is copied, changed and handed back through the setter, so the source's own font
    // changes only there.
    CMFont tempo = *source.GetHeadFont()->GetFontTempo();
    tempo.SetFaceName(CMString("Courier"));
    source.GetHeadFont()->SetFontTempo(tempo);
    source.GetHeadSize()->SetPrintStaffSize(5.5f);
    source.GetHeadSpacing()->SetSpaceBeforeClef(7);
    source.GetHeadPlay()->SetRhythmVolume(42);
    source.GetNoteSpaceInfo()->SetFactorSet(1);
    source.GetGraceDefInfo()->SetGraceNoteZoom(75);

    CScScore target;
    const CMString tempoFace = target.GetHeadFont()->GetFontTempo()->GetFaceName();
    // If the default face were already the new one, neither taking it over nor undoing it could be
    // observed.
    ASSERT_NE(tempoFace, CMString("Courier"));
    // A null source and the score itself are both ignored, so these calls may stand outside a
    // recorded edit and leave the defaults in place.
    target.CopySettingsFrom(nullptr);
    target.CopySettingsFrom(&target);
    EXPECT_EQ(target.GetHeadInfo()->GetTitle(), CMString());
    EXPECT_EQ(target.GetHeadPlay()->GetRhythmVolume(), 100);

    InTransaction(&target, [&] { target.CopySettingsFrom(&source); });
    EXPECT_EQ(target.GetHeadInfo()->GetTitle(), CMString("Suite"));
    EXPECT_EQ(target.GetHeadView()->GetShowStaffName(), 3);
    EXPECT_FALSE(target.GetHeadVoice()->IsAutoStemDirection());
    EXPECT_EQ(target.GetHeadFont()->GetFontTempo()->GetFaceName(), CMString("Courier"));
    EXPECT_FLOAT_EQ(target.GetHeadSize()->GetPrintStaffSize(), 5.5f);
    EXPECT_EQ(target.GetHeadSpacing()->GetSpaceBeforeClef(), 7);
    EXPECT_EQ(target.GetHeadPlay()->GetRhythmVolume(), 42);
    EXPECT_EQ(target.GetNoteSpaceInfo()->GetFactorSet(), 1);
    EXPECT_EQ(target.GetGraceDefInfo()->GetGraceNoteZoom(), 75);

    // A single Undo has to bring all the groups checked below back to their defaults, which shows
    // that they were recorded as one step.
    EXPECT_EQ(target.GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_EQ(target.GetHeadInfo()->GetTitle(), CMString());
    EXPECT_EQ(target.GetHeadView()->GetShowStaffName(), 0);
    EXPECT_EQ(target.GetHeadFont()->GetFontTempo()->GetFaceName(), tempoFace);
    EXPECT_FLOAT_EQ(target.GetHeadSize()->GetPrintStaffSize(), 7.0f);
    EXPECT_EQ(target.GetHeadSpacing()->GetSpaceBeforeClef(), 2);
    EXPECT_EQ(target.GetHeadPlay()->GetRhythmVolume(), 100);
}

TEST_F(CScScoreRootTest, EditedInRecognitionMarkIsUndoable)
{
    CScScore score;
    EXPECT_FALSE(score.IsEditedInOCR());
    InTransaction(&score, [&] { score.SetEditedInOCR(true); });
    EXPECT_TRUE(score.IsEditedInOCR());
    EXPECT_EQ(score.GetActionManager()->Undo(), CScActionManager::kDone);
    EXPECT_FALSE(score.IsEditedInOCR());
}

TEST_F(CScScoreRootTest, LockingAPartScoreLocksItsMainScore)
{
    CScScore main;
    auto* part = new CScPartScore(main.GetDefPartScoreList());
    main.GetDefPartScoreList()->AddSubObject(part);
    EXPECT_FALSE(part->IsScoreLocked());
    // The lock set on the part score is stored with the main score, so either one reports it, and
    // releasing it on the main score frees the part.
    part->SetLockedAtLoad(true);
    EXPECT_TRUE(main.IsLockedAtLoad());
    EXPECT_TRUE(main.IsScoreLocked());
    EXPECT_TRUE(part->IsScoreLocked());
    main.SetLockedAtLoad(false);
    EXPECT_FALSE(part->IsScoreLocked());
}

TEST_F(CScScoreRootTest, MillimetresFollowTheScoresStaffSizes)
{
    CScScore score;
    CScScoreHeadSize* size = score.GetHeadSize();
    // Printing the staff at half the viewport size doubles what a millimetre of print is on screen.
    const float viewport = size->GetViewportStaffSizeMM();
    // Half of the size just read keeps the ratio at exactly two, whatever the viewport's staff
    // size is.
    size->SetPrintStaffSize(viewport / 2);
    EXPECT_NEAR(score.ConvertMMToUnits(10.0), 226, 2);
    // No staves: the largest automatic staff size.
    EXPECT_DOUBLE_EQ(score.CalcAutoStaffSize(), 7.0);
}

TEST_F(CScScoreRootTest, RefreshRectIsCopiedOrEmptied)
{
    CScScore score;
    CMRect rect(10, 20, 110, 220);
    score.SetRefreshRect(&rect);
    EXPECT_EQ(score.GetRefreshRect(), rect);
    // The rectangle set before is not empty, so passing null has something to clear.
    score.SetRefreshRect(nullptr);
    EXPECT_TRUE(score.GetRefreshRect().IsRectEmpty());
}

} // namespace
