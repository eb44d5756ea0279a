// What one change on the Text page of the preferences costs when it reaches every lyric: a score of 8 parts
// (one staff each) made as the new-score command makes it, 200 bars of quarter notes on A4 pages, four verses
// under every note (25,600 syllables), shown in the editor frame. One round is one size change of the Lyric
// kind: the style record, every syllable in one undo step, the view drawn again. Target: under 200 ms.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "dialogs/prefs/CDlgTextPreferences.h"
#include "editor/CFrameView.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "settings/strings/StringTables.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QSpinBox>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParts = 8;
constexpr int kBars = 200;
constexpr int kVerses = 4;

// Four verses under each chord of every bar, as typed lyrics lie in the bar.
int AddVerses(CScScore* score)
{
    int count = 0;
    for (CScStaff* staff = score->GetStaffAt(0); staff; staff = staff->GetNextStaff()) {
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            QList<CScObject*> chords;
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
                if (sub->IsKindOf(ScKind::kStem))
                    chords << sub;
            for (CScObject* chord : chords) {
                for (int verse = 0; verse < kVerses; ++verse) {
                    auto* lyric = new CScLyricMsg(bar);
                    lyric->SetTextRun(QStringLiteral("Liberation Sans"), 12, 0, CMColorRef(0, 0, 0),
                                      QStringLiteral("la"));
                    lyric->SetVerse(static_cast<short>(verse));
                    lyric->SetPosX(chord->GetPosX());
                    lyric->SetPosY(300 + verse * 120);
                    bar->AddSubObject(lyric);
                    ++count;
                }
            }
        }
    }
    return count;
}

void BM_LyricSizeOnTheTextPage_200Bars_8Staves_4Verses(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    RegisterMusicFonts();
    CreateStringTableRegistry();
    CMDCUtils::CreateCMDCUtils();
    bench::NewScoreShape shape;
    shape.parts = kParts;
    shape.bars = kBars;
    std::unique_ptr<CScScore> score = bench::MakeNewScore(shape);
    const int lyrics = AddVerses(score.get());
    {
        QScrollArea area;
        area.resize(1400, 1000);
        auto* frame = new CFrameView();
        area.setWidget(frame);
        area.show();
        frame->AttachDocument(score.get(), false);
        CScoreView* view = frame->GetScoreView();
        CScoreView::SetWorkingScoreView(view);
        QApplication::processEvents();
        score->GetActionManager()->Reset();

        CDlgTextPreferences page;
        const Ui_CDlgTextPreferences& form = page.Form();
        form.comboBox_TextKind->setCurrentIndex(4);
        int size = 12;
        for (auto _ : state) {
            size = size == 12 ? 13 : 12;
            form.spinBox_FontSize->setValue(size);
            // The change is done when the user sees it: the view's repaint of the touched bars counts.
            QApplication::processEvents();
            state.PauseTiming();
            // The undo list would grow by every syllable each round.
            score->GetActionManager()->Reset();
            state.ResumeTiming();
        }
        QList<CScObject*> changed;
        score->CollectObjectsOfKind(ScKind::kLyric, 9, &changed);
        auto* last = qobject_cast<CScLyricMsg*>(changed.value(changed.size() - 1));
        if (changed.size() != lyrics || !last || last->GetRuns().value(0).size != size)
            state.SkipWithError("the change did not reach every syllable");
        state.counters["lyrics"] = lyrics;
        CScoreView::SetWorkingScoreView(nullptr);
        frame->DeleteDocument();
    }
    CMDCUtils::DeleteCMDCUtils();
    ApplicationMode::Reset();
}

} // namespace

BENCHMARK(BM_LyricSizeOnTheTextPage_200Bars_8Staves_4Verses)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
