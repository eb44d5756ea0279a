// cantivo-convert IN... OUT: one MusicXML file (.musicxml, .xml, .mxl), or the page images (or PDF files) of
// one score in order, written as a MusicXML file. Page images are recognised the way the main window
// recognises them: one scan project of all the pages, run into one score.

#include "foundation/io/CMFile.h"
#include "foundation/services/ApplicationMode.h"
#include "musicxml/CMusicXML3.h"
#include "recognition/builder/CLoadSem.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/COCRMusic.h"
#include "recognition/run/OcrModelSetup.h"
#include "recognition/run/SourcePages.h"
#include "recognition/services/HeadlessServices.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/services/InstrumentCatalogue.h"
#include "score/texts/CTextsCorrector.h"
#include "settings/strings/StringTables.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/instruments/SoundInstrumentCatalogue.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

void QuietDebugMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

bool IsMusicXml(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("musicxml") || suffix == QLatin1String("xml") || suffix == QLatin1String("mxl");
}

} // namespace

int main(int argc, char** argv)
{
    // Tesseract's OpenMP threads spin while they wait; its limit is read when the runtime loads, before main.
    if (qEnvironmentVariableIsEmpty("OMP_THREAD_LIMIT")) {
        qputenv("OMP_THREAD_LIMIT", "1");
        execv("/proc/self/exe", argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A tool has no window: every question takes its default answer.
    const HeadlessServices headless;
    // Texts are converted by the window's corrector (a lyric read above its staff becomes the page text the
    // window makes of it), so the clean-up after a run gives the window's score.
    struct WindowTextsCorrector
    {
        ScoreTextsCorrector corrector;
        WindowTextsCorrector() { ScTextsCorrector::Register(&corrector); }
        ~WindowTextsCorrector() { ScTextsCorrector::Unregister(&corrector); }
    } const textsCorrector;
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        err << "usage: cantivo-convert IN... OUT\n"
               "  IN   one MusicXML file (.musicxml, .xml, .mxl) or the page images or PDF files of one "
               "score in order\n"
               "  OUT  the MusicXML file to write\n";
        return 2;
    }
    const QString output = args.takeLast();
    for (const QString& input : args) {
        if (!QFileInfo(input).isFile()) {
            err << "cantivo-convert: no such file: " << input << "\n";
            return 1;
        }
    }
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    // Staff names are matched, and parts take their sounds, as in the window: from the sound library's
    // instrument catalogue and dictionaries, not from the built-in lists a test host answers with, so that a
    // recognised voice sings the same program in both files.
    SoundInstrumentCatalogue instruments;
    InstrumentCatalogue::Register(&instruments);
    CSoundDBCatalogue::RegisterSoundDatabase();
    struct SoundServicesRelease
    {
        const InstrumentCatalogue* pInstruments;
        ~SoundServicesRelease()
        {
            CSoundDBCatalogue::UnregisterSoundDatabase();
            InstrumentCatalogue::Unregister(pInstruments);
        }
    } soundServicesRelease{&instruments};
    qInstallMessageHandler(QuietDebugMessages);

    QString pageFolder;
    auto removePages = [&pageFolder] {
        if (!pageFolder.isEmpty())
            CMFile::DeleteFolder(pageFolder);
    };
    std::unique_ptr<CScScore> read;
    COCRMusic ocr;
    CScScore* score = nullptr;
    if (args.size() == 1 && IsMusicXml(args.first())) {
        ApplicationMode::Set(ApplicationMode::kNotation);
        read = std::make_unique<CScScore>();
        CMusicXML3 reader(read.get());
        if (!reader.ReadFile(args.first())) {
            err << "cantivo-convert: " << reader.GetErrorText() << "\n";
            return 1;
        }
        score = read.get();
    } else {
        for (const QString& input : args) {
            if (IsMusicXml(input)) {
                err << "cantivo-convert: a MusicXML file is converted alone, not with other inputs: " << input << "\n";
                return 2;
            }
        }
        if (!CorpusCheck::EnsureEngineModel()) {
            err << "cantivo-convert: the recognition model cannot be read\n";
            return 1;
        }
        if (!CreateSymbolRecognizer())
            err << "cantivo-convert: the symbol classifier's networks could not be read: no piece is classified\n";
        // A PDF gives its pages rendered as the window renders them, into a private folder of this run.
        QStringList pages;
        for (const QString& input : args) {
            if (!SourcePages::IsPdf(input)) {
                pages << input;
                continue;
            }
            if (pageFolder.isEmpty())
                pageFolder = CMFile::CreateTempFolder(
                    QStringLiteral("convert-pages-%1").arg(QCoreApplication::applicationPid()));
            QString error;
            const QStringList rendered = SourcePages::MakeSourcePages(input, pageFolder, &error);
            if (rendered.isEmpty()) {
                err << "cantivo-convert: " << input << ": " << error << "\n";
                removePages();
                return 1;
            }
            pages << rendered;
        }
        // The texts are read in the languages the window reads them in: the user's choice, else the ones
        // the window stores at its first start (without storing them: a tool leaves the settings alone).
        CLoadSem::SetDefaultRecognitionLanguage(QString::fromLatin1(CLoadSem::kWindowRecognitionLanguages));
        // Recognition runs in the scan layout, as in the main window.
        ApplicationMode::Set(ApplicationMode::kScan);
        for (const QString& page : pages)
            ocr.AddPage(CMString(page), CMString(QFileInfo(page).fileName()));
        const bool recognised = ocr.RecognizeFiles(nullptr);
        score = ocr.GetScore();
        if (!recognised || !score || score->GetStaffCount() == 0) {
            err << "cantivo-convert: no staff was recognised on the pages\n";
            ReleaseSymbolRecognizer();
            FreeOcrModel();
            removePages();
            return 1;
        }
    }
    // The window ends a run with this clean-up (which gives each chord symbol the time of the note under it),
    // and its export runs its lyrics pass: this file of the same page is the window's.
    if (!read)
        score->CleanUpRecognisedScore(true);
    score->PrepareLyricsForExport();
    CMusicXML3 writer(score);
    const bool written = writer.WriteFile(output, 7);
    if (!written)
        err << "cantivo-convert: " << writer.GetErrorText() << "\n";
    ocr.DeleteScore();
    ReleaseSymbolRecognizer();
    FreeOcrModel();
    removePages();
    return written ? 0 : 1;
}
