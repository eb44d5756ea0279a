// The placement of the marks around the staves of a lead sheet of 200 bars: every bar a chord symbol with
// stacked tensions and four sung quarters in two verse lines, a dynamic every fourth bar, a rehearsal mark
// every eighth and a tempo mark every sixteenth; the document is imported once, then
//   PlaceMarks_200Bars: one placement pass over every system of the score (what drawing them all asks),
//   StackSystems_200Bars: the systems of every page stacked again, which places the marks of each pair.
// Target: the pass over the whole score under 50 ms.

#include "QuietLogging.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "musicxml/CMusicXML3.h"
#include "score/core/VRObjectClassTable.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMeasures = 200;

QByteArray MakeDocument()
{
    QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
        "<part-name>Voice</part-name></score-part></part-list><part id=\"P1\">";
    const char* steps = "CDEFGAB";
    const char* words[] = {"Sing", "a", "long", "way", "home", "to", "the", "sea"};
    for (int m = 0; m < kMeasures; ++m) {
        xml += "<measure number=\"" + QByteArray::number(m + 1) + "\">";
        if (m == 0)
            xml += "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>";
        if (m % 16 == 0)
            xml += "<direction placement=\"above\"><direction-type><metronome><beat-unit>quarter</beat-unit>"
                   "<per-minute>" +
                   QByteArray::number(80 + m % 40) +
                   "</per-minute></metronome></direction-type>"
                   "</direction>";
        if (m % 8 == 0)
            xml += "<direction placement=\"above\"><direction-type><rehearsal>" +
                   QByteArray(1, 'A' + m / 8 % 26) + "</rehearsal></direction-type></direction>";
        if (m % 4 == 0)
            xml +=
                "<direction placement=\"below\"><direction-type><dynamics><mf/></dynamics></direction-type>"
                "</direction>";
        xml +=
            "<harmony><root><root-step>" + QByteArray(1, steps[m % 7]) +
            "</root-step></root><kind>dominant"
            "</kind><degree><degree-value>9</degree-value><degree-alter>-1</degree-alter><degree-type>alter"
            "</degree-type></degree><degree><degree-value>13</degree-value><degree-alter>0</degree-alter>"
            "<degree-type>add</degree-type></degree></harmony>";
        for (int n = 0; n < 4; ++n) {
            const QByteArray step(1, steps[(m + n) % 7]);
            xml += "<note><pitch><step>" + step + "</step><octave>" + QByteArray::number(4 + n % 2) +
                   "</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type>";
            for (int verse = 1; verse <= 2; ++verse)
                xml += "<lyric number=\"" + QByteArray::number(verse) +
                       "\"><syllabic>single</syllabic><text>" + QByteArray(words[(m * 4 + n + verse) % 8]) +
                       "</text></lyric>";
            xml += "</note>";
        }
        xml += "</measure>";
    }
    return xml + "</part></score-partwise>";
}

class Fixture
{
public:
    Fixture()
    {
        VRObjectClassTable::InitTable();
        CreateStringTableRegistry();
        RegisterMusicFonts();
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
        CMusicXML3 reader(&m_score);
        m_bRead = reader.ReadBytes(MakeDocument(), QStringLiteral("bench.xml"));
    }
    ~Fixture()
    {
        ApplicationMode::Reset();
        CMDCUtils::DeleteCMDCUtils();
    }
    CScScore* GetScore() { return &m_score; }
    bool IsRead() const { return m_bRead; }

private:
    CScScore m_score;
    bool m_bRead = false;
};

void BM_PlaceMarks_200Bars(benchmark::State& state)
{
    Fixture fixture;
    if (!fixture.IsRead())
        state.SkipWithError("the document was not read");
    CScScore* score = fixture.GetScore();
    int systems = 0;
    for (auto _ : state) {
        systems = 0;
        for (int p = 0; p < score->GetPageCount(); ++p) {
            for (CScSystem* system = score->GetPage(p)->GetSystemAt(0); system;
                 system = system->GetNextSystemInPage()) {
                MarkPlacement::PlaceSystem(system);
                ++systems;
            }
        }
        benchmark::DoNotOptimize(systems);
    }
    state.counters["systems"] = systems;
    state.counters["pages"] = score->GetPageCount();
}
BENCHMARK(BM_PlaceMarks_200Bars)->Unit(benchmark::kMillisecond);

void BM_StackSystems_200Bars(benchmark::State& state)
{
    Fixture fixture;
    if (!fixture.IsRead())
        state.SkipWithError("the document was not read");
    CScScore* score = fixture.GetScore();
    for (auto _ : state) {
        for (int p = 0; p < score->GetPageCount(); ++p)
            score->GetPage(p)->ArrangeSystemsVertically();
    }
}
BENCHMARK(BM_StackSystems_200Bars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Chord symbols, syllables and marks measure their text with the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
