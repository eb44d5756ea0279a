// A string quartet's page as our sample generator prints it, with marks under and over its notes and a
// hairpin under each staff, recognised as the converter recognises it: nothing on it is sung.

#include "tools/modeldata/SampleSet.h"

#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/TempFolder.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/COCRMusic.h"
#include "recognition/run/OcrModelSetup.h"
#include "recognition/run/OcrRunProgress.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "settings/strings/StringTables.h"

#include <gtest/gtest.h>

namespace {

TEST(QuartetPageReadingTest, StrokesWedgesAndAccentsUnderAQuartetsNotesAreNoLyrics)
{
    SampleGlyphs glyphs;
    QString error;
    ASSERT_TRUE(glyphs.Load(&error)) << error.toStdString();
    // The third composition of this set: under its staves the reader took a staccatissimo stroke beside an
    // accent for the word "roy".
    SampleSetOptions options;
    options.nSeed = 1;
    options.nPages = 3;
    options.copies = {SampleCopy::Clean};
    options.bMusic = true;
    options.bLines = true;
    options.layout = SampleMusicLayout::Quartet;
    const QVector<SamplePagePlan> plans = SampleSet::Plan(options);
    ASSERT_EQ(plans.size(), 3);
    const RenderedPage page = SampleSet::Make(glyphs, plans[2], {});
    int nMarks = 0;
    for (const SampleSymbolTruth& symbol : page.truth.symbols)
        nMarks +=
            symbol.cls == QLatin1String("Articulation") || symbol.cls == QLatin1String("HairpinSegment");
    ASSERT_GT(nMarks, 20) << "the page should carry the marks it is about";
    kit::TempFolder folder;
    const QString path = folder.file(QStringLiteral("quartet.png"));
    ASSERT_TRUE(page.image.save(path));

    ASSERT_TRUE(RegisterMusicFonts());
    ASSERT_TRUE(CorpusCheck::EnsureEngineModel());
    ASSERT_TRUE(CreateSymbolRecognizer());
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    const int mode = ApplicationMode::Get();
    ApplicationMode::Set(ApplicationMode::kScan);
    COCRMusic ocr;
    ocr.AddPage(CMString(path), CMString(QStringLiteral("quartet.png")));
    const int start = g_nOcrStartPage.exchange(0);
    const bool bRecognised = ocr.RecognizeFiles(nullptr);
    g_nOcrStartPage = start;
    ApplicationMode::Set(mode);
    ReleaseSymbolRecognizer();
    ASSERT_TRUE(bRecognised);
    CScScore* score = ocr.GetScore();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->GetStaffCount(), 4);
    int nNotes = 0;
    QStringList syllables;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; staff && b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                nNotes += sub->IsKindOf(ScKind::kStem);
                if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                    syllables
                        << QStringLiteral("staff %1 bar %2: %3").arg(s + 1).arg(b + 1).arg(lyric->GetText());
            }
        }
    }
    EXPECT_GT(nNotes, 100) << "the page should be read, not only its staves";
    EXPECT_TRUE(syllables.isEmpty()) << syllables.join(QStringLiteral("; ")).toStdString();
    ocr.DeleteScore();
    FreeOcrModel();
}

} // namespace
