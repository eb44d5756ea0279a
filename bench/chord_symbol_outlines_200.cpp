// Chord symbols with fret diagrams on a laid-out score of the new-score command (four staves of quarters,
// 50 bars):
//   CollectOutlines_200ChordSymbolsWithDiagrams: the tight outlines of 200 chord symbols, each with its name
//   (a rotation of plain, altered and slash chords) and a six-string diagram, collected as a system staff
//   collects them over its bars.

#include "NewScoreFixture.h"
#include "QuietLogging.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/outline/CMRectsBound.h"
#include "foundation/services/ApplicationMode.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/core/VRObjectClassTable.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Times the collecting of chord symbol outlines on a score that is prepared once. The fixture sets
// up the shared tables, fonts and drawing helpers, makes the score, and hangs one chord symbol
// into each bar while keeping plain pointers to them. The benchmark then runs over those pointers
// and lets the symbols add their shapes to one bound. The pointers are meant for use while the
// score exists, and the destructor frees the score before the helpers.
struct ChordPage
{
    ChordPage()
    {
        VRObjectClassTable::InitTable();
        ApplicationMode::Set(ApplicationMode::kNotation);
        RegisterMusicFonts();
        CreateStringTableRegistry();
        CMDCUtils::CreateCMDCUtils();
        bench::NewScoreShape shape;
        shape.parts = 4;
        shape.bars = 50;
        score = bench::MakeNewScore(shape);
        const char* const names[] = {"C", "Am7/G", "C7~(9,#11,13)", "Bbmaj7", "F#m7~(b5)", "G7sus4", "Dm6", "Ebaug"};
        const unsigned char shape6[] = {1, 5, 4, 2, 3, 2};
        const unsigned char barre[] = {0, 5, 0, 0, 0, 0, 0, 0};
        // Four staves of 50 bars give exactly 200 symbols; the size checks hold that limit if the
        // shape grows.
        for (int s = 0; s < shape.parts && chords.size() < 200; ++s) {
            CScStaff* staff = score->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount() && chords.size() < 200; ++b) {
                CScBar* bar = staff->GetBarAt(b);
                auto* chord = new CScChordSymbolMsg(bar);
                chord->SetTimePosition(0);
                chord->SetPosY(-6 * bar->GetLineSpace());
                bar->AddSubObject(chord);
                // The list grows at the end of the loop body, so its size is the index of the
                // current chord. Each of the eight names comes up 25 times.
                chord->SetChordText(CMString(QString::fromLatin1(names[chords.size() % 8])));
                chord->SetFlag8(true);
                chord->SetFlag9(true);
                chord->SetFingerPos(shape6, 6);
                // Every second chord gets a barre. As the names rotate by eight, it is always the
                // same four: Am7/G, Bbmaj7, G7sus4 and Ebaug.
                if (chords.size() % 2 == 1)
                    chord->SetArcPos(barre, 8);
                chords.push_back(chord);
            }
        }
    }
    ~ChordPage()
    {
        // The score goes first, while the drawing helpers and the application mode are still in
        // place.
        score.reset();
        CMDCUtils::DeleteCMDCUtils();
        ApplicationMode::Reset();
    }

    std::unique_ptr<CScScore> score;
    std::vector<CScChordSymbolMsg*> chords;
};

void BM_CollectOutlines_200ChordSymbolsWithDiagrams(benchmark::State& state)
{
    ChordPage fixture;
    for (auto _ : state) {
        // A new bound in each run keeps the shapes of earlier runs from piling up in it.
        CMRectsBound outline;
        for (CScChordSymbolMsg* chord : fixture.chords)
            chord->AddToOutline(&outline, CMPoint(0, 0), false);
        benchmark::DoNotOptimize(&outline);
    }
    state.counters["chords"] = static_cast<double>(fixture.chords.size());
}

} // namespace

BENCHMARK(BM_CollectOutlines_200ChordSymbolsWithDiagrams)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt reads the platform name when the application is constructed, so it is set before that;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
