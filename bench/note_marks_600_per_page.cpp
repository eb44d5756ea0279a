// Note marks and dynamics on a laid-out A4 page of the new-score command (four staves of eighths, 40 bars
// flowed onto pages):
//   DrawPage_600NoteMarks_100Dynamics: drawing the first page at 100 % with 600 note marks of every kind on
//   its chords (up to four a chord, each placed at its chord) and 100 dynamics under its bars.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// Times repainting the first page of a new score crowded with note marks and dynamics. The fixture
// prepares the tables, fonts and drawing helpers, has the score made, then walks its staves,
// hanging marks on chords and dynamics on bars until the limits or the end of the page are
// reached. The benchmark draws that same page into one image again and again, so building and
// placing stay outside the timed loop.
struct MarkedPage
{
    MarkedPage()
    {
        VRObjectClassTable::InitTable();
        ApplicationMode::Set(ApplicationMode::kNotation);
        RegisterMusicFonts();
        CreateStringTableRegistry();
        CMDCUtils::CreateCMDCUtils();
        bench::NewScoreShape shape;
        shape.parts = 4;
        shape.bars = 40;
        shape.notesPerBar = 8;
        score = bench::MakeNewScore(shape);
        page = score->GetPageList()->GetPageAt(0);
        short kind = 0;
        for (int s = 0; s < shape.parts; ++s) {
            CScStaff* staff = score->GetStaffAt(s);
            // Stops at the first bar that flowed onto another page, so what is counted here
            // belongs to bars of the page being drawn.
            for (int b = 0; b < staff->GetBarCount() && score->GetPageIndexOfBar(b) == 0; ++b) {
                CScBar* bar = staff->GetBarAt(b);
                for (CScObject* sub = bar->GetFirstSubObject(); sub && marks < 600; sub = sub->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(sub);
                    if (!chord)
                        continue;
                    for (int m = 0; m < 4 && marks < 600; ++m) {
                        auto* mark = new CScNoteMarkMsg(chord);
                        mark->SetKind(kind);
                        chord->AddSubObject(mark);
                        mark->ApplyToNote(false, static_cast<unsigned long>(-1));
                        // 7 and 69 share no factor, so the walk 0, 7, ... 63, 1, 8 ... meets all
                        // 69 kinds before one repeats.
                        kind = static_cast<short>((kind + 7) % 69);
                        ++marks;
                    }
                }
                // Added after the walk over the bar's sub-objects, which therefore never meets
                // them. At four a bar, 100 dynamics take 25 bars.
                for (int d = 0; d < 4 && dynamics < 100; ++d) {
                    auto* dynamic = new CScDynamicMsg(bar);
                    dynamic->SetTimePosition(480 * d);
                    dynamic->SetPosY(3 * bar->GetLineSpace());
                    bar->AddSubObject(dynamic);
                    dynamic->SetDynamicKind(static_cast<short>(1 + (dynamics % CScDynamicMsg::kMaxKind)));
                    ++dynamics;
                }
            }
        }
    }
    ~MarkedPage()
    {
        // Members are destroyed only after this body, so the score is released by hand while the
        // drawing helpers still exist.
        score.reset();
        CMDCUtils::DeleteCMDCUtils();
        ApplicationMode::Reset();
    }

    std::unique_ptr<CScScore> score;
    CScPage* page = nullptr;
    int marks = 0;
    int dynamics = 0;
};

void BM_DrawPage_600NoteMarks_100Dynamics(benchmark::State& state)
{
    MarkedPage fixture;
    // Four model units go to a pixel at 100 %.
    QImage image(fixture.page->GetWidth() / 4, fixture.page->GetHeight() / 4, QImage::Format_RGB32);
    for (auto _ : state) {
        // Clearing is timed too; without it each pass would paint over the last.
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        fixture.page->Draw(&dc, fixture.score.get());
        dc.EndPaint();
        benchmark::DoNotOptimize(image.constBits());
    }
    // The numbers really placed, which stay below 600 and 100 if the page holds too few chords or
    // bars.
    state.counters["marks"] = fixture.marks;
    state.counters["dynamics"] = fixture.dynamics;
}

} // namespace

BENCHMARK(BM_DrawPage_600NoteMarks_100Dynamics)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to precede the application object, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
