// The part score of one instrument of a full score: four parts of one staff, 200 bars of four quarter chords
// each (the second part resting in every tenth to twelfth bar), on A4 pages as the new-score command lays
// them out.
//   BuildPartScore_4Parts_200Bars: the part score of the second part built as the editor asks for it (copy,
//   paper and fonts, multi-bar rests, bars over systems and pages, finishing); it is thrown away between
//   runs. Target: under 1 s.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParts = 4;
constexpr int kBars = 200;

std::unique_ptr<CScScore> MakeScore()
{
    CScScore prepared;
    for (int i = 0; i < kParts; ++i)
        prepared.GetPartList()->AddPart();
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), nullptr, &size, false, kBars);
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            if (s == 1 && b % 10 >= 7)
                continue;
            CScBar* bar = staff->GetBarAt(b);
            for (int q = 0; q < 4; ++q) {
                auto* chord = new CScStem(bar);
                chord->SetTimePosition(q * 480);
                chord->SetNoteDuration(3, 0);
                chord->SetVoice(1);
                bar->AddSubObject(chord);
                auto* head = new CScNoteHead(chord);
                const int step = 37 + (b + q) % 5;
                head->SetDiat(static_cast<unsigned char>(step));
                head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
                head->UpdatePosY(false, false, false);
                chord->InsertNoteHead(head);
                chord->UpdateStemLayout();
            }
        }
    }
    return score;
}

void BM_BuildPartScore_4Parts_200Bars(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    std::unique_ptr<CScScore> score = MakeScore();
    int pages = 0;
    for (auto _ : state) {
        CScPartScore* part = score->CreatePartScore(1);
        state.PauseTiming();
        if (!part) {
            state.SkipWithError("no part score");
            break;
        }
        pages = part->GetPageCount();
        score->GetDefPartScoreList()->RemoveSubObject(part, true);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    score.reset();
    VRObjectClassTable::FreeTable();
}

} // namespace

BENCHMARK(BM_BuildPartScore_4Parts_200Bars)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
