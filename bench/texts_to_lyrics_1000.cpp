// Recognised words turned into lyric syllables in one step: a score of one part made as the new-score command
// makes it, 100 bars of quarter notes on A4 pages with its part score built, ten texts under every bar (1,000
// in all) selected, and the selection converted to lyrics in one "MgCr" transaction. Target: under 500 ms.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/CScActionManager.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPartScore.h"
#include "score/selection/CScSelect.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextsCorrector.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBars = 100;
constexpr int kTextsPerBar = 10;

std::unique_ptr<CScScore> MakeScoreWithTexts(CMPtrArray* texts)
{
    bench::NewScoreShape shape;
    shape.parts = 1;
    shape.bars = kBars;
    std::unique_ptr<CScScore> score = bench::MakeNewScore(shape);
    CScStaff* staff = score->GetStaffAt(0);
    for (int b = 0; b < kBars; ++b) {
        CScBar* bar = staff->GetBarAt(b);
        for (int t = 0; t < kTextsPerBar; ++t) {
            auto* text = new CScTextMsg(bar);
            text->SetText(CMString(QStringLiteral("la%1").arg(t)));
            text->SetPosX(20 + 30 * t);
            text->SetPosY(400);
            bar->AddSubObject(text);
            texts->Add(text);
        }
    }
    return score;
}

int CountLyrics(CScScore* score)
{
    int lyrics = 0;
    CScStaff* staff = score->GetStaffAt(0);
    for (int b = 0; b < kBars; ++b) {
        for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject())
            lyrics += qobject_cast<CScLyricMsg*>(sub) && !sub->IsDeleted() ? 1 : 0;
    }
    return lyrics;
}

void BM_TextsToLyrics_1000(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    for (auto _ : state) {
        state.PauseTiming();
        CMPtrArray texts;
        std::unique_ptr<CScScore> score = MakeScoreWithTexts(&texts);
        score->CreatePartScore(0);
        score->GetSelect()->SelectObjects(1, &texts, false);
        const int before = score->GetActionManager()->GetPosition();
        CTextsCorrector corrector(static_cast<CScObject*>(texts.GetAt(0)), score.get());
        state.ResumeTiming();
        corrector.OnLyric();
        state.PauseTiming();
        if (CountLyrics(score.get()) != kBars * kTextsPerBar ||
            score->GetActionManager()->GetPosition() != before + 1) {
            state.SkipWithError("not every text became a syllable in one step");
            break;
        }
        score.reset();
        state.ResumeTiming();
    }
    ApplicationMode::Reset();
    VRObjectClassTable::FreeTable();
}

} // namespace

BENCHMARK(BM_TextsToLyrics_1000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Texts measure their lines with the fonts of a GUI application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
