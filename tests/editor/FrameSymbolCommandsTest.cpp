// The frame's grouping into a user symbol, its alternate paste, its ossia insert and delete and its mixer
// changes, on a score of two parts and six bars.

#include "EditorFixture.h"
#include "kit/HeadlessHost.h"

#include "../sound/player/SoundTestDoubles.h"
#include "editor/services/FrameCommandHost.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/texts/CScTextMsg.h"
#include "sound/player/CMidiPlayer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <atomic>
#include <functional>

using namespace editortest;

namespace {

class ChangeCounter : public HeadlessFrameCommandHost
{
public:
    void SetChanged() override { ++changed; }
    int changed = 0;
};

class FrameSymbolCommandsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        FrameCommandHost::Register(&host);
        score = MakePagedScore(1);
        Attach(score.get());
        History()->Reset();
    }
    void TearDown() override
    {
        CScoreDoc::SetPlayingDoc(nullptr);
        frame->DeleteDocument();
        kit::UseHeadless<FrameCommandHost, HeadlessFrameCommandHost>();
        EditorTest::TearDown();
    }

    CScActionManager* History() { return score->GetActionManager(); }
    CScBar* Bar(int index, int staff = 0) { return score->GetStaffAt(staff)->GetBarAt(index); }
    QList<CScObject*> OfKind(CScObject* list, int kind)
    {
        QList<CScObject*> found;
        for (CScObject* sub = static_cast<CScObjectList*>(list)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            if (sub->IsKindOf(kind) && !sub->IsDeleted())
                found.append(sub);
        return found;
    }
    CScStem* AddChord(CScBar* bar)
    {
        auto* chord = new CScStem(bar);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(35);
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
        head->UpdatePosY(false, false, false);
        chord->InsertNoteHead(head);
        chord->UpdateStemLayout();
        return chord;
    }
    CScOssiaSystem* Ossia() { return score->GetPage(0)->GetOssiaSystemAt(0); }

    ChangeCounter host;
    std::unique_ptr<CScScore> score;
};

TEST_F(FrameSymbolCommandsTest, GroupingMakesOneSymbolOfTheSelectedTextsAndAGroupSelectedAloneIsTakenApart)
{
    for (int x : {30, 150}) {
        auto* text = new CScTextMsg(Bar(2));
        text->SetKind(CScTextMsg::kMirroredKind);
        text->SetText(CMString("cresc."));
        Bar(2)->AddSubObject(text);
        text->SetOffsetPoint(x, -20);
        score->GetSelect()->AddSelectObject(text, true);
    }
    frame->GroupSymbols();
    EXPECT_EQ(History()->GetActionCount(), 1);
    ASSERT_EQ(OfKind(Bar(2), ScKind::kCustomSymbol).size(), 1);
    EXPECT_TRUE(OfKind(Bar(2), ScKind::kText).isEmpty());

    frame->GroupSymbols();
    EXPECT_EQ(History()->GetActionCount(), 2);
    EXPECT_TRUE(OfKind(Bar(2), ScKind::kCustomSymbol).isEmpty());
    EXPECT_EQ(OfKind(Bar(2), ScKind::kText).size(), 2);

    frame->Undo();
    frame->Undo();
    EXPECT_TRUE(OfKind(Bar(2), ScKind::kCustomSymbol).isEmpty());
    EXPECT_EQ(OfKind(Bar(2), ScKind::kText).size(), 2);

    // Without a selection there is nothing to do.
    score->GetSelect()->ClearSelection(false);
    const int steps = History()->GetPosition();
    frame->GroupSymbols();
    EXPECT_EQ(History()->GetPosition(), steps);
}

TEST_F(FrameSymbolCommandsTest, TheAlternatePasteTakesTheWindowSystemsSelectionNotTheClipboard)
{
    AddChord(Bar(0));
    score->GetSelect()->AddSelectObject(OfKind(Bar(0), ScKind::kStem).first(), true);
    frame->Copy();
    const QByteArray copied =
        QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(CScClipboard::kMimeFormat));
    ASSERT_FALSE(copied.isEmpty());
    score->GetSelect()->ClearSelection(false);
    score->SetCaretBarAndTime(Bar(3), 0);

    if (!QGuiApplication::clipboard()->supportsSelection()) {
        // A platform without a selection: nothing to paste, and a copy for it leaves the clipboard alone.
        frame->PasteAlternate();
        EXPECT_TRUE(OfKind(Bar(3), ScKind::kStem).isEmpty());
        EXPECT_FALSE(CScClipboard::HasScoreData(1));
        score->GetSelect()->AddSelectObject(OfKind(Bar(0), ScKind::kStem).first(), true);
        CScClipboard(score.get(), 1).Copy();
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(CScClipboard::kMimeFormat)),
                  copied);
        return;
    }
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
    frame->PasteAlternate();
    EXPECT_TRUE(OfKind(Bar(3), ScKind::kStem).isEmpty());
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(CScClipboard::kMimeFormat), copied);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Selection);
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    frame->PasteAlternate();
    EXPECT_EQ(OfKind(Bar(3), ScKind::kStem).size(), 1);
}

TEST_F(FrameSymbolCommandsTest, AnOssiaGoesInAtTheCurrentBarNeverInsideAnOssiaAndComesOutAgain)
{
    score->SetCaretBarAndTime(Bar(2), 0);
    frame->InsertOssia();
    EXPECT_EQ(History()->GetActionCount(), 1);
    CScOssiaSystem* ossia = Ossia();
    ASSERT_NE(ossia, nullptr);
    CScStaff* ossiaStaff = ossia->GetPartList() ? ossia->GetPartList()->GetStaffAt(0) : nullptr;
    ASSERT_NE(ossiaStaff, nullptr);

    // With the caret in the ossia, no second ossia over it.
    score->SetCaretBarAndTime(ossiaStaff->GetBarAt(0), 0);
    ASSERT_TRUE(score->GetCurrentBar(false)->GetSuperObjectOfKind(ScKind::kOssiaSystem));
    frame->InsertOssia();
    EXPECT_EQ(History()->GetActionCount(), 1);
    EXPECT_EQ(score->GetPage(0)->GetOssiaSystemAt(1), nullptr);

    frame->DeleteOssia();
    EXPECT_EQ(Ossia(), nullptr);
    EXPECT_EQ(score->GetCurrentPage(false), score->GetPage(0));
    // The caret leaves the deleted ossia for the page's own bars.
    ASSERT_NE(score->GetCurrentBar(false), nullptr);
    EXPECT_EQ(score->GetCurrentBar(false)->GetSuperObjectOfKind(ScKind::kOssiaSystem), nullptr);
    frame->Undo();
    EXPECT_EQ(Ossia(), ossia);
    frame->Undo();
    EXPECT_EQ(Ossia(), nullptr);
}

TEST_F(FrameSymbolCommandsTest, DeletingAnOssiaWithTheCaretInAnOrdinaryBarTakesNothing)
{
    score->SetCaretBarAndTime(Bar(2), 0);
    frame->InsertOssia();
    ASSERT_NE(Ossia(), nullptr);
    score->SetCaretBarAndTime(Bar(4, 1), 0);
    frame->DeleteOssia();
    EXPECT_NE(Ossia(), nullptr);
    EXPECT_NE(score->GetPage(0)->GetAuxiSystem(), nullptr);
}

struct MixerCase
{
    const char* name;
    std::function<void(CFrameView*)> change;
    std::vector<unsigned char> sent;
};

class FrameMixerTest : public FrameSymbolCommandsTest, public ::testing::WithParamInterface<MixerCase>
{
protected:
    void SetUp() override
    {
        FrameSymbolCommandsTest::SetUp();
        CMidiPlayer::CreateMusicPlayer();
        auto owned = std::make_unique<EndlessDevice>(&m_bEnded);
        device = owned.get();
        CMidiPlayer::GetMusicPlayer()->InstallMusicDevice(0, std::move(owned));
        device->StartAndWaitUntilLooping();
    }
    void TearDown() override
    {
        CScoreDoc::SetPlayingDoc(nullptr);
        CMidiPlayer::DestroyMusicPlayer();
        FrameSymbolCommandsTest::TearDown();
    }

    std::atomic<bool> m_bEnded{false};
    EndlessDevice* device = nullptr;
};

TEST_P(FrameMixerTest, WhileTheDocumentPlaysTheChangeIsHeardAtOnceAndMarksTheProject)
{
    CScoreDoc::SetPlayingDoc(frame->GetScoreDoc());
    GetParam().change(frame);
    const std::vector<RecordingPort::Sent> sent = device->Recorder()->TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, GetParam().sent);
    EXPECT_EQ(host.changed, 1);
}

TEST_P(FrameMixerTest, WithoutAPlayingDocumentNothingIsSentOrMarked)
{
    GetParam().change(frame);
    EXPECT_TRUE(device->Recorder()->TakeSent().empty());
    EXPECT_EQ(host.changed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, FrameMixerTest,
    ::testing::Values(MixerCase{"Volume", [](CFrameView* f) { f->OnMixerVolumeChange(2, 90); }, {0xB2, 7, 90}},
                      MixerCase{"Instrument", [](CFrameView* f) { f->OnMixerInstrumentChange(4, 73); },
                                {0xC4, 73, 0}},
                      MixerCase{"PanRight", [](CFrameView* f) { f->OnMixerPanChange(3, 63); }, {0xB3, 10, 127}},
                      MixerCase{"PanCentre", [](CFrameView* f) { f->OnMixerPanChange(3, 0); }, {0xB3, 10, 64}},
                      MixerCase{"PanLeft", [](CFrameView* f) { f->OnMixerPanChange(3, -64); }, {0xB3, 10, 0}}),
    [](const ::testing::TestParamInfo<MixerCase>& info) { return std::string(info.param.name); });

} // namespace
