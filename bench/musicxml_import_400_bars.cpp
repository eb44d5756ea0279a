// Importing a large MusicXML file: 400 measures of ten parts of two staves (20 staves), each measure four
// quarter chords of two heads over two eighths and a half in the lower staff, with slurs, ties and a time
// change every 100 measures; the document is made in memory once.
//   ImportAndLayout_400Bars_20Staves: reading the document into a new score with the layout of its systems
//   over the pages. Target: under 1 s.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "musicxml/CMusicXML3.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "settings/strings/StringTables.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

namespace {

constexpr int kMeasures = 400;
constexpr int kParts = 10;

QByteArray MakeDocument()
{
    QByteArray xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>";
    for (int p = 0; p < kParts; ++p)
        xml += "<score-part id=\"P" + QByteArray::number(p + 1) + "\"><part-name>Piano</part-name></score-part>";
    xml += "</part-list>";
    const char* steps = "CDEFGAB";
    for (int p = 0; p < kParts; ++p) {
        xml += "<part id=\"P" + QByteArray::number(p + 1) + "\">";
        for (int m = 0; m < kMeasures; ++m) {
            xml += "<measure number=\"" + QByteArray::number(m + 1) + "\">";
            if (m == 0)
                xml += "<attributes><divisions>2</divisions><key><fifths>2</fifths></key><time><beats>4</beats>"
                       "<beat-type>4</beat-type></time><staves>2</staves><clef number=\"1\"><sign>G</sign>"
                       "<line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
            else if (m % 100 == 0)
                xml += "<attributes><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";
            for (int n = 0; n < 4; ++n) {
                const QByteArray step(1, steps[(m + n) % 7]);
                QByteArray notations;
                if (n == 0)
                    notations = "<notations><slur number=\"1\" type=\"start\"/></notations>";
                else if (n == 3)
                    notations = "<notations><slur number=\"1\" type=\"stop\"/></notations>";
                xml += "<note><pitch><step>" + step + "</step><octave>4</octave></pitch><duration>2</duration>"
                       "<voice>1</voice><type>quarter</type><staff>1</staff>" + notations + "</note>";
                xml += "<note><chord/><pitch><step>" + step + "</step><octave>5</octave></pitch><duration>2"
                       "</duration><voice>1</voice><type>quarter</type><staff>1</staff></note>";
            }
            xml += "<backup><duration>8</duration></backup>";
            for (int n = 0; n < 2; ++n)
                xml += "<note><pitch><step>C</step><octave>3</octave></pitch><duration>1</duration><voice>5</voice>"
                       "<type>eighth</type><staff>2</staff><beam number=\"1\">" +
                       QByteArray(n == 0 ? "begin" : "end") + "</beam></note>";
            xml += "<note><pitch><step>G</step><octave>2</octave></pitch><duration>2</duration><voice>5</voice>"
                   "<type>quarter</type><staff>2</staff><tie type=\"start\"/></note>"
                   "<note><pitch><step>G</step><octave>2</octave></pitch><duration>4</duration><voice>5</voice>"
                   "<type>half</type><staff>2</staff><tie type=\"stop\"/></note>";
            xml += "</measure>";
        }
        xml += "</part>";
    }
    return xml + "</score-partwise>";
}

void BM_ImportAndLayout_400Bars_20Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    const QByteArray document = MakeDocument();
    for (auto _ : state) {
        auto score = std::make_unique<CScScore>();
        CMusicXML3 reader(score.get());
        if (!reader.ReadBytes(document, QStringLiteral("bench.xml")))
            state.SkipWithError("the document was not read");
        benchmark::DoNotOptimize(score->GetPageCount());
        // Deleting the score is no part of reading it.
        state.PauseTiming();
        score.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = document.size();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

// The same score, read once, written back as a file (tree, schema order and the streamed file). The peak memory of
// the process covers the import, its layout and the export.
void BM_Export_400Bars_20Staves(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kNotation);
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    if (!reader.ReadBytes(MakeDocument(), QStringLiteral("bench.xml")))
        state.SkipWithError("the document was not read");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.musicxml"));
    for (auto _ : state) {
        CMusicXML3 writer(score.get());
        if (!writer.WriteFile(path, 7))
            state.SkipWithError("the file was not written");
    }
    const qint64 bytes = QFileInfo(path).size();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

} // namespace

BENCHMARK(BM_ImportAndLayout_400Bars_20Staves)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export_400Bars_20Staves)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import measures part names as the program does, which needs the application's fonts.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
