// What reading a saved score repairs: channels, part ids and colours, text fonts, chord lyrics, fret diagrams
// and the aliases of spanners.
#include "ScoreFixture.h"
#include "kit/HeadlessHost.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/PaletteColor.h"
#include "kit/Bytes.h"
#include "kit/PrivateSettingsStore.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/services/ScEditorHost.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "settings/fretboard/CFretBoardData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class PostLoadTest : public ScoreTest
{
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }
};

// The score written as a chunk and read into a fresh score, as a document is opened; a recognition project's
// score is marked as such before it is read.
std::unique_ptr<CScScore> ReadBack(CScScore* score, bool fromRecognition = false)
{
    bool ok = false;
    const QByteArray bytes =
        kit::Written([&](QIODevice* device) { return score->WriteObject(device, nullptr); }, &ok);
    EXPECT_TRUE(ok);
    kit::ReadDevice device(bytes);
    qint32 kind = 0;
    qint32 length = 0;
    EXPECT_TRUE(ScStreamReadValue<qint32>(device.get(), &kind));
    EXPECT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
    auto copy = std::make_unique<CScScore>();
    copy->SetEditedInOCR(fromRecognition);
    EXPECT_TRUE(copy->ReadObject(device.get(), length, nullptr));
    return copy;
}

QByteArray BlockString(const QString& text)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(text.size() & 0xFF));
    bytes.append(static_cast<char>((text.size() >> 8) & 0xFF));
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

CScLyricMsg* AddLyric(CScBar* bar, const QString& text)
{
    auto* lyric = new CScLyricMsg(bar);
    const QByteArray block = BlockString(QStringLiteral("Verdana")) + QByteArray(7, '\0') + BlockString(text);
    lyric->SetBufferData(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    bar->AddSubObject(lyric);
    return lyric;
}

int CountKind(CScBar* bar, int kind)
{
    int count = 0;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
        count += sub->IsKindOf(kind) ? 1 : 0;
    return count;
}

struct ChannelCase
{
    const char* name;
    QVector<QVector<int>> channels; // per part, per staff
    QVector<QVector<int>> types;    // staff types, empty for normal staves
    QVector<QVector<int>> expected;
};

class StaffChannelTest : public PostLoadTest, public ::testing::WithParamInterface<ChannelCase>
{
};

TEST_P(StaffChannelTest, PartsWithMixedOrMissingChannelsGetFreshOnes)
{
    const ChannelCase& c = GetParam();
    QVector<int> staffCounts;
    for (const QVector<int>& part : c.channels)
        staffCounts.append(part.size());
    CScScore score;
    kit::BuildParts(&score, staffCounts, 1);
    CScPartList* parts = score.GetPartList();
    for (int p = 0; p < c.channels.size(); ++p) {
        for (int s = 0; s < c.channels[p].size(); ++s) {
            CScStaff* staff = parts->GetPartAt(p)->GetStaffAt(s);
            if (p < c.types.size() && s < c.types[p].size())
                staff->SetStaffType(static_cast<unsigned char>(c.types[p][s]), false);
            staff->SetStaffChannelNo(static_cast<unsigned char>(c.channels[p][s]), false);
        }
    }
    score.RepairStaffChannels(parts);
    for (int p = 0; p < c.expected.size(); ++p) {
        for (int s = 0; s < c.expected[p].size(); ++s)
            EXPECT_EQ(parts->GetPartAt(p)->GetStaffAt(s)->GetStaffChannelNo(), c.expected[p][s])
                << c.name << " part " << p << " staff " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Channels, StaffChannelTest,
    ::testing::Values(
        // 3 and 4 disagree: the part takes the lowest channel no other part uses, on both staves.
        ChannelCase{"disagreeing", {{1}, {3, 4}, {2}}, {}, {{1}, {0, 0}, {2}}},
        // Numbered from the first MIDI channel, as playback numbers the parts.
        ChannelCase{"unset", {{0}, {0}}, {}, {{0}, {1}}},
        ChannelCase{"numbered from zero", {{0, 0}, {1}, {2}}, {}, {{0, 0}, {1}, {2}}},
        // A part the mixer put on the first channel keeps it, wherever it stands.
        ChannelCase{"a later part on the first channel", {{5}, {0, 0}, {1}}, {}, {{5}, {0, 0}, {1}}},
        // Channel 9 belongs to the drums: the next melodic part skips it.
        ChannelCase{"past nine",
                    {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {0}},
                    {},
                    {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {10}}},
        // A drum staff of a part that needs channels gets 9, its melodic staff a fresh one.
        ChannelCase{"drums", {{0, 0}}, {{1, 0}}, {{9, 0}}},
        // Once the last channel is passed the repair stops: the last part keeps what it had.
        ChannelCase{
            "full",
            {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {10}, {11}, {12}, {13}, {14}, {15}, {0, 3}},
            {},
            {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {10}, {11}, {12}, {13}, {14}, {15}, {0, 3}}}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST_F(PostLoadTest, ASavedScoreGetsFreshChannelsWhenItsStavesDisagree)
{
    CScScore score;
    kit::BuildParts(&score, {2, 1}, 2);
    CScPartList* parts = score.GetPartList();
    parts->GetPartAt(0)->GetStaffAt(0)->SetStaffChannelNo(3, false);
    parts->GetPartAt(0)->GetStaffAt(1)->SetStaffChannelNo(4, false);
    parts->GetPartAt(1)->GetStaffAt(0)->SetStaffChannelNo(1, false);
    auto copy = ReadBack(&score);
    EXPECT_EQ(copy->GetPartList()->GetPartAt(0)->GetStaffAt(0)->GetStaffChannelNo(), 0);
    EXPECT_EQ(copy->GetPartList()->GetPartAt(0)->GetStaffAt(1)->GetStaffChannelNo(), 0);
    EXPECT_EQ(copy->GetPartList()->GetPartAt(1)->GetStaffAt(0)->GetStaffChannelNo(), 1);
}

TEST_F(PostLoadTest, PartsWithoutAnIdGetTheLowestIdsNoPartHolds)
{
    CScScore score;
    kit::BuildParts(&score, {1, 1, 1, 1}, 1);
    CScPartList* parts = score.GetPartList();
    parts->GetPartAt(0)->SetPartID(-1);
    parts->GetPartAt(1)->SetPartID(1);
    parts->GetPartAt(2)->SetPartID(-1);
    parts->GetPartAt(3)->SetPartID(3);
    score.AssignMissingPartIDs();
    EXPECT_EQ(parts->GetPartAt(0)->GetPartID(), 2);
    EXPECT_EQ(parts->GetPartAt(1)->GetPartID(), 1);
    EXPECT_EQ(parts->GetPartAt(2)->GetPartID(), 4);
    EXPECT_EQ(parts->GetPartAt(3)->GetPartID(), 3);
}

TEST_F(PostLoadTest, BlackPartsTakeTheColourOfTheirIdAndTwoReadsAgree)
{
    CScScore score;
    kit::BuildParts(&score, {1, 1, 1}, 1);
    CScPartList* parts = score.GetPartList();
    const CMColorRef black(0, 0, 0);
    const CMColorRef own(10, 200, 30);
    parts->GetPartAt(0)->SetPartID(3);
    parts->GetPartAt(0)->SetColor(black, false);
    parts->GetPartAt(1)->SetPartID(25);
    parts->GetPartAt(1)->SetColor(black, false);
    parts->GetPartAt(2)->SetPartID(26);
    parts->GetPartAt(2)->SetColor(own, false);

    auto first = ReadBack(&score);
    auto second = ReadBack(&score);
    EXPECT_EQ(first->GetPartList()->GetPartAt(0)->GetColor(), GetPaletteColor(3));
    const CMColorRef derived = first->GetPartList()->GetPartAt(1)->GetColor();
    EXPECT_NE(derived, black);
    EXPECT_EQ(second->GetPartList()->GetPartAt(1)->GetColor(), derived);
    EXPECT_NE(GetPaletteColorOfPartID(26), derived);
    EXPECT_EQ(first->GetPartList()->GetPartAt(2)->GetColor(), own);
}

TEST_F(PostLoadTest, TextsKeepFamiliesTheSystemDrawsAndOthersTakeTheScoresGlobalFont)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 1);
    CMFontProperty common;
    common.SetFontName(QStringLiteral("DejaVu Serif"));
    common.SetFontSize(17);
    common.SetFontStyle(2);
    score.GetHeadFont()->SetGlobalFontProperties(CScScoreHeadFont::kGlobalCommon, common);
    CScBar* bar = score.GetStaffAt(0)->GetBarAt(0);
    auto addText = [&](const QString& family, short size) {
        auto* text = new CScTextMsg(bar);
        CMTE_FontInfo font;
        font.faceName = family;
        font.nSize = size;
        text->SetFontInfo(font);
        text->SetText(QStringLiteral("dolce"));
        bar->AddSubObject(text);
    };
    addText(QStringLiteral("Times New Roman"), 12); // drawn through its metric-compatible substitute
    addText(QStringLiteral("No Such Family 9x"), 12);
    addText(QStringLiteral("DejaVu Sans"), 0);

    auto copy = ReadBack(&score);
    QVector<CScTextMsg*> texts;
    CScBar* copied = copy->GetStaffAt(0)->GetBarAt(0);
    for (CScObject* sub = copied->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            texts.append(text);
    }
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0]->GetFontInfo().faceName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(texts[0]->GetFontInfo().nSize, 12);
    EXPECT_EQ(texts[1]->GetFontInfo().faceName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(texts[1]->GetFontInfo().nSize, 12);
    EXPECT_EQ(texts[1]->GetFontInfo().nStyle, 2);
    EXPECT_EQ(texts[2]->GetFontInfo().faceName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(texts[2]->GetFontInfo().nSize, 17);
}

TEST_F(PostLoadTest, LyricsBecomeChordSymbolsOnlyInAScoreFromTheRecognitionEditor)
{
    for (bool fromRecognition : {false, true}) {
        CScScore score;
        kit::BuildParts(&score, {1}, 1);
        CScBar* bar = score.GetStaffAt(0)->GetBarAt(0);
        AddLyric(bar, QStringLiteral("Am"));
        AddLyric(bar, QStringLiteral("la"));
        auto copy = ReadBack(&score, fromRecognition);
        CScBar* copied = copy->GetStaffAt(0)->GetBarAt(0);
        EXPECT_EQ(CountKind(copied, ScKind::kLyric), fromRecognition ? 1 : 2) << fromRecognition;
        EXPECT_EQ(CountKind(copied, ScKind::kChordSymbol), fromRecognition ? 1 : 0) << fromRecognition;
        if (fromRecognition) {
            auto* chord = qobject_cast<CScChordSymbolMsg*>(copied->GetFirstSubObject());
            for (CScObject* sub = copied->GetFirstSubObject(); sub && !chord; sub = sub->GetNextObject())
                chord = qobject_cast<CScChordSymbolMsg*>(sub);
            ASSERT_NE(chord, nullptr);
            EXPECT_EQ(chord->GetChordText(), QStringLiteral("Am"));
        }
    }
}

TEST_F(PostLoadTest, AChordSymbolWithoutADiagramTakesTheFretboardLibrarys)
{
    kit::PrivateSettingsStore store;
    const QString path = CFretBoardData::GetFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[m]\r\nA=% ,4,6,x02210,00,1\r\n");
    file.close();

    CScScore score;
    kit::BuildParts(&score, {1}, 1);
    CScBar* bar = score.GetStaffAt(0)->GetBarAt(0);
    auto* bare = new CScChordSymbolMsg(bar);
    ASSERT_TRUE(bare->SetChordText(QStringLiteral("Am")));
    bar->AddSubObject(bare);
    // A symbol whose diagram no file gave takes the library's.
    EXPECT_FALSE(bare->FretLoadedFromFile());
    score.ApplyFretboardLibrary();
    const auto fingers = [](CScChordSymbolMsg* symbol) {
        return std::vector<int>(symbol->GetFingerPos(), symbol->GetFingerPos() + symbol->GetFingerPosCount());
    };
    EXPECT_EQ(fingers(bare), (std::vector<int>{0, 0, 2, 2, 1, 0}));
    EXPECT_EQ(bare->GetFretBaseLineNo(), 1);

    // A diagram stored with the score is the user's: the library does not replace it.
    CFretBoardData other;
    ASSERT_TRUE(other.AddChordFrets("m", "A", " ", 5, 6, "577555", "00", '5'));
    ASSERT_TRUE(other.Save());
    auto again = ReadBack(&score);
    auto* kept = qobject_cast<CScChordSymbolMsg*>(again->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject());
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->FretLoadedFromFile());
    EXPECT_EQ(fingers(kept), (std::vector<int>{0, 0, 2, 2, 1, 0}));
}

TEST_F(PostLoadTest, SpannersKeepOneAliasInEveryBarTheyCrossThroughASave)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 4);
    CScStaff* staff = score.GetStaffAt(0);
    auto* ending = new CScEndingMsg(staff->GetBarAt(0));
    staff->GetBarAt(0)->AddSubObject(ending);
    ending->SetInterBarNum(2);
    ending->CreateAliases(false);
    ASSERT_EQ(CountKind(staff->GetBarAt(1), ScKind::kMultiBarMsgAlias), 1);

    auto copy = ReadBack(&score);
    CScStaff* copied = copy->GetStaffAt(0);
    auto* read = qobject_cast<CScEndingMsg*>(copied->GetBarAt(0)->GetFirstSubObject());
    ASSERT_NE(read, nullptr);
    for (int b = 0; b <= 2; ++b) {
        CScBar* bar = copied->GetBarAt(b);
        EXPECT_EQ(CountKind(bar, ScKind::kMultiBarMsgAlias), 1) << b;
        CScMultiBarMsgAlias* alias = CScMultiBarMsgAlias::FindAliasIn(bar, read);
        ASSERT_NE(alias, nullptr) << b;
        EXPECT_EQ(alias->IsVisible(), read->IsVisible()) << b;
        EXPECT_EQ(alias->IsEndAlias(), b == 2);
    }
    EXPECT_EQ(CountKind(copied->GetBarAt(3), ScKind::kMultiBarMsgAlias), 0);
}

TEST_F(PostLoadTest, AMeasureRepeatSignKeepsItsKindThroughASave)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 2);
    for (int b = 0; b < 2; ++b) {
        auto* sign = new CScMeasReprizeMsg(score.GetStaffAt(0)->GetBarAt(b));
        sign->SetKind(static_cast<unsigned char>(b));
        score.GetStaffAt(0)->GetBarAt(b)->AddSubObject(sign);
    }
    auto copy = ReadBack(&score);
    for (int b = 0; b < 2; ++b) {
        auto* sign = qobject_cast<CScMeasReprizeMsg*>(copy->GetStaffAt(0)->GetBarAt(b)->GetFirstSubObject());
        ASSERT_NE(sign, nullptr) << b;
        EXPECT_EQ(sign->GetKind(), b);
    }
}

class FeelBoxHost : public HeadlessScEditorHost
{
public:
    void UpdateFeelBox() override { ++m_nCalls; }
    int m_nCalls = 0;
};

TEST_F(PostLoadTest, TheFeelBoxRequestReachesTheMainWindow)
{
    FeelBoxHost host;
    ScEditorHost::Register(&host);
    CScScore score;
    score.UpdateFeelBox();
    kit::UseHeadless<ScEditorHost, HeadlessScEditorHost>();
    EXPECT_EQ(host.m_nCalls, 1);
}

} // namespace

namespace {

TEST_F(PostLoadTest, RecognitionPositionsBecomeOffsetsFromTheNotesTimes)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 1);
    CScBar* bar = score.GetStaffAt(0)->GetBarAt(0);
    auto* chord = new CScStem(bar);
    chord->SetTimePosition(480);
    chord->SetNoteDuration(3, 0);
    bar->AddSubObject(chord);
    chord->SetBasePosX(140);
    score.ConvertRecognitionLayout();
    // The chord stays where the recognition put it (the slices derived again may round by a unit), and it
    // stands there by its time: a slice at 480 now exists.
    EXPECT_NEAR(chord->GetPosX(), 140, 1);
    ASSERT_NE(bar->GetSuperGuideBar(), nullptr);
    EXPECT_NE(bar->GetSuperGuideBar()->FindTimeSlice(480), nullptr);
}

// Before the positions are converted the pages are drawn once off screen, so every object of a page knows
// where it lies; a refresh asked for before is spent by that drawing.
TEST_F(PostLoadTest, RecognitionPagesAreDrawnOnceBeforeTheirPositionsAreConverted)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 2);
    CScPage* page = kit::AppendPage(&score);
    kit::AppendSystem(page, 2);
    CScBar* bar = score.GetStaffAt(0)->GetBarAt(0);
    bar->SetClefType(1);
    auto* chord = new CScStem(bar);
    chord->SetTimePosition(0);
    chord->SetNoteDuration(3, 0);
    bar->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetDiat(39);
    head->SetMIDIKey(67);
    head->UpdatePosY(false, false, false);
    chord->InsertNoteHead(head);
    bar->UpdateLayout(0, false);
    ASSERT_TRUE(chord->GetCachedRect().IsRectEmpty());
    score.AddRefreshRect(QRect(0, 0, 500, 500));
    score.ConvertRecognitionLayout();
    EXPECT_FALSE(chord->GetCachedRect().IsRectEmpty());
    EXPECT_FALSE(head->GetCachedRect().IsRectEmpty());
    EXPECT_TRUE(score.GetRefreshRect().IsRectEmpty());
}

CScStem* AddQuarter(CScBar* bar, int time)
{
    auto* chord = new CScStem(bar);
    chord->SetTimePosition(time);
    chord->SetNoteDuration(3, 0);
    bar->AddSubObject(chord);
    auto* head = new CScNoteHead(chord);
    head->SetDiat(39);
    head->SetMIDIKey(67);
    head->UpdatePosY(false, false, false);
    chord->InsertNoteHead(head);
    return chord;
}

// A file may hold a bar squeezed to no width whose notes then stand in the next bar's room: the squeezed bar
// gets back the room before the next bar's notes, the next bar gives it up, and what is not a note in the
// next bar moves with its start. Bars of their own width stay as they are.
TEST_F(PostLoadTest, ABarSqueezedToNoWidthGetsTheRoomBeforeTheNextBarsNotes)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 2);
    CScPage* page = kit::AppendPage(&score);
    CScSystem* system = kit::AppendSystem(page, 2);
    CScStaff* staff = score.GetStaffAt(0);
    for (int b = 0; b < 2; ++b) {
        staff->GetBarAt(b)->SetClefType(1);
        for (int t = 0; t < 1920; t += 480)
            AddQuarter(staff->GetBarAt(b), t);
        staff->GetBarAt(b)->UpdateLayoutAndSpacing(0);
    }
    CScBar* squeezedBar = staff->GetBarAt(0);
    CScBar* next = staff->GetBarAt(1);
    auto* sign = new CScMeasReprizeMsg(next);
    next->AddSubObject(sign);
    sign->SetBasePosX(300);
    CScGuideBar* squeezed = squeezedBar->GetSuperGuideBar();
    CScGuideBar* following = next->GetSuperGuideBar();
    ASSERT_NE(squeezed, nullptr);
    ASSERT_NE(following, nullptr);

    // Widths of their own: nothing changes.
    const int width0 = squeezed->GetViewWidth();
    const int width1 = following->GetViewWidth();
    ASSERT_GT(width0, 100);
    score.RepairCollapsedBars();
    EXPECT_EQ(squeezed->GetViewWidth(), width0);
    EXPECT_EQ(following->GetViewWidth(), width1);
    EXPECT_EQ(sign->GetBasePosX(), 300);

    // The first bar squeezed to nothing: the next starts where it starts, its notes where they were drawn.
    const int total = width0 + width1;
    QVector<QPair<CScBaseNote*, int>> drawnAt;
    for (CScBar* bar : {squeezedBar, next}) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub))
                drawnAt.append({chord, chord->GetAbsolutePos().x()});
        }
    }
    squeezed->SetViewWidth(0);
    following->SetViewWidth(total);
    system->UpdateStaffBars(false, true);
    for (const auto& entry : drawnAt) {
        CScBaseNote* chord = entry.first;
        chord->SetTimeSliceOffsetX(
            static_cast<short>(chord->GetTimeSliceOffsetX() + entry.second - chord->GetAbsolutePos().x()));
        ASSERT_EQ(chord->GetAbsolutePos().x(), entry.second);
    }
    ASSERT_LE(std::abs(squeezedBar->GetAbsoluteRect().left() - next->GetAbsoluteRect().left()), 10);
    const int nextWidth = next->GetAbsoluteRect().Width();
    score.RepairCollapsedBars();
    const int room = squeezed->GetViewWidth();
    EXPECT_GT(room, 0);
    EXPECT_LT(room, total);
    EXPECT_EQ(following->GetViewWidth(), nextWidth - room);
    EXPECT_EQ(sign->GetBasePosX(), 300 - room);
    EXPECT_GT(next->GetAbsoluteRect().left(), squeezedBar->GetAbsoluteRect().left() + 10);
}

// Without notes in the next bar there is no room to give back: the bars keep their widths, and every later
// load finds them as this one left them.
TEST_F(PostLoadTest, ASqueezedBarBeforeABarWithoutNotesKeepsItsWidths)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 2);
    CScPage* page = kit::AppendPage(&score);
    CScSystem* system = kit::AppendSystem(page, 2);
    CScBar* squeezedBar = score.GetStaffAt(0)->GetBarAt(0);
    CScBar* next = score.GetStaffAt(0)->GetBarAt(1);
    for (CScBar* bar : {squeezedBar, next})
        bar->SetClefType(1);
    for (int t = 0; t < 1920; t += 480)
        AddQuarter(squeezedBar, t);
    squeezedBar->UpdateLayoutAndSpacing(0);
    CScGuideBar* squeezed = squeezedBar->GetSuperGuideBar();
    CScGuideBar* following = next->GetSuperGuideBar();
    ASSERT_NE(squeezed, nullptr);
    ASSERT_NE(following, nullptr);
    const int total = squeezed->GetViewWidth() + following->GetViewWidth();
    squeezed->SetViewWidth(0);
    following->SetViewWidth(total);
    system->UpdateStaffBars(false, true);
    ASSERT_LE(std::abs(squeezedBar->GetAbsoluteRect().left() - next->GetAbsoluteRect().left()), 10);
    ASSERT_GT(squeezedBar->GetColumnNeededWidth(), 0);

    for (int load = 0; load < 2; ++load) {
        score.RepairCollapsedBars();
        EXPECT_EQ(squeezed->GetViewWidth(), 0) << load;
        EXPECT_EQ(following->GetViewWidth(), total) << load;
    }
}

// The measures the repair combines: the start width a system needs before a bar's notes (a clef at the
// system's start, only the score's space before notes in a bar that changes nothing), and where a column's
// notes begin and end.
TEST_F(PostLoadTest, TheStartWidthAndTheNoteMeasuresOfABar)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 2);
    CScSystem* system = kit::AppendSystem(kit::AppendPage(&score), 2);
    CScStaff* staff = score.GetStaffAt(0);
    for (int b = 0; b < 2; ++b)
        staff->GetBarAt(b)->SetClefType(1);
    EXPECT_GT(system->MeasureMusicText(0), 0);
    const int spaceBeforeNote =
        score.GetHeadSize()->GetStaffHeightPt() * score.GetHeadSpacing()->GetSpaceBeforeNote() / 4;
    EXPECT_GT(system->MeasureMusicText(0), spaceBeforeNote);
    EXPECT_EQ(system->MeasureMusicText(1), spaceBeforeNote);
    EXPECT_EQ(system->MeasureMusicText(2), 0) << "outside the system's bars";
    CScBar* bar = staff->GetBarAt(1);
    EXPECT_EQ(bar->GetColumnNoteOffset(), 0) << "no notes";
    EXPECT_EQ(bar->GetColumnNeededWidth(), 0) << "no notes";
    CScStem* first = AddQuarter(bar, 0);
    CScStem* last = AddQuarter(bar, 1440);
    bar->UpdateLayoutAndSpacing(0);
    EXPECT_EQ(bar->GetColumnNoteOffset(),
              first->GetAbsolutePos().x() - bar->GetSuperGuideBar()->GetNoteStart());
    EXPECT_GT(bar->GetColumnNeededWidth(), last->GetPosX()) << "the last note's ink counts";
    EXPECT_LT(bar->GetColumnNeededWidth(), bar->GetSuperGuideBar()->GetViewWidth());
}


// Where a bar's notes begin is not stored: it is the width of what stands at the bar's head. Every system of a
// score read back starts each bar's notes there, its first chord clear of the clef, and the bars keep the
// widths and places they were saved with.
TEST_F(PostLoadTest, AReadScoreStartsEveryBarsNotesBehindItsHeadWhereTheBarsWereSaved)
{
    auto score = MakeNewScore({"Flute", "Cello"}, 12);
    for (CScStaff* staff : kit::AllStaves(score.get())) {
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (int t = 0; t < 1920; t += 480)
                AddQuarter(staff->GetBarAt(b), t);
            staff->GetBarAt(b)->UpdateLayoutAndSpacing(0);
        }
    }
    ASSERT_NE(score->GetFirstSystem()->GetNextSystem(), nullptr) << "the fixture needs a second system";
    // Saved widths of the user's own: the read must not lay the bars out anew.
    CScGuideBar* widened = score->GetPartList()->GetGuideBarAt(1);
    widened->SetViewWidth(widened->GetViewWidth() + 40);
    QVector<int> widths;
    for (int b = 0; b < score->GetBarCount(); ++b)
        widths.append(score->GetPartList()->GetGuideBarAt(b)->GetViewWidth());

    const auto copy = ReadBack(score.get());
    ASSERT_EQ(copy->GetBarCount(), score->GetBarCount());
    for (int b = 0; b < copy->GetBarCount(); ++b)
        EXPECT_EQ(copy->GetPartList()->GetGuideBarAt(b)->GetViewWidth(), widths[b]) << "bar " << b + 1;
    const int s = copy->GetHeadSize()->GetStaffHeightPt();
    int systems = 0;
    for (CScSystem* system = copy->GetFirstSystem(); system; system = system->GetNextSystem(), ++systems) {
        for (int i = 0; i < system->GetBarCount(); ++i) {
            CScGuideBar* column = system->GetBarColumn(i);
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->GetPosNoteStart(), system->GetBarHeadWidth(i))
                << "bar " << system->GetFirstBarNo() + i + 1;
        }
        CScBar* opening = system->GetSystemStaffAt(0)->GetBarAt(0);
        ASSERT_NE(opening, nullptr);
        auto* chord = qobject_cast<CScStem*>(opening->GetFirstSubObject());
        ASSERT_NE(chord, nullptr);
        // The clef is drawn in the first three line spaces of a system's first bar.
        EXPECT_GE(chord->GetAbsoluteRect().left(), opening->GetAbsoluteRect().left() + 3 * s)
            << "system " << systems + 1;
    }
    EXPECT_GE(systems, 2);
}

} // namespace

// A text in the current layout is drawn with its block's runs: the repair must reach them, not only the font
// record, while a family the system draws stays in the block as it was.
TEST_F(PostLoadTest, ACurrentLayoutTextsRunsTakeTheGlobalFontWhenTheirFamilyIsNotInstalled)
{
    CScScore score;
    kit::BuildParts(&score, {1}, 1);
    CMFontProperty common;
    common.SetFontName(QStringLiteral("DejaVu Serif"));
    common.SetFontSize(17);
    common.SetFontStyle(2);
    common.SetHSpace(30);
    common.SetVSpaceValue(140);
    common.SetVSpaceMode(false);
    common.SetLineAdjust(2);
    score.GetHeadFont()->SetGlobalFontProperties(CScScoreHeadFont::kGlobalCommon, common);
    CScBar* bar = score.GetStaffAt(0)->GetBarAt(0);
    // A repaired text takes the kind's spacing and alignment with its font; a text left alone keeps its own.
    const struct
    {
        QString family;
        QString drawn;
        int style;
        bool repaired;
    } rows[] = {
        {QStringLiteral("No Such Family 9x"), QStringLiteral("DejaVu Serif"), 2, true},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), 1, false},
    };
    QVector<CMTE_Property> before;
    for (const auto& row : rows) {
        auto* text = new CScTextMsg(bar);
        CMTE_FontInfo font;
        font.faceName = row.family;
        font.nSize = 12;
        font.nStyle = 1;
        text->SetFontInfo(font);
        text->SetBuffer(CScTextMsg::MakeBlock({QStringLiteral("dolce")}, font));
        text->SetOlded(false);
        ASSERT_EQ(QString(text->GetTextProperty().GetFontName()), row.family);
        before.append(text->GetTextProperty());
        bar->AddSubObject(text);
    }

    auto copy = ReadBack(&score);
    QVector<CScTextMsg*> texts;
    for (CScObject* sub = copy->GetStaffAt(0)->GetBarAt(0)->GetFirstSubObject(); sub;
         sub = sub->GetNextObject()) {
        if (auto* text = qobject_cast<CScTextMsg*>(sub))
            texts.append(text);
    }
    ASSERT_EQ(texts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].family.toStdString());
        EXPECT_FALSE(texts[i]->IsOlded());
        const CMTE_Property drawn = texts[i]->GetTextProperty();
        EXPECT_EQ(QString(drawn.GetFontName()), rows[i].drawn);
        EXPECT_EQ(drawn.GetFontSize(), 12);
        EXPECT_EQ(drawn.GetFontStyle(), rows[i].style);
        const CMTE_Property expected = rows[i].repaired ? CMTE_Property() : before[i];
        EXPECT_EQ(drawn.GetHSpace(), rows[i].repaired ? 30 : expected.GetHSpace());
        EXPECT_EQ(drawn.GetVSpaceValue(), rows[i].repaired ? 140 : expected.GetVSpaceValue());
        EXPECT_EQ(drawn.GetVSpaceMode(), rows[i].repaired ? false : expected.GetVSpaceMode());
        EXPECT_EQ(drawn.GetLineAdjust(), rows[i].repaired ? 2 : expected.GetLineAdjust());
        EXPECT_EQ(QString(texts[i]->GetText()), QStringLiteral("dolce"));
    }
}
