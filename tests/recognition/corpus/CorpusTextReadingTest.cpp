// Real scans through the whole engine with the engine's own text reading on, read with a letter
// model of the whole Latin alphabet drawn in Liberation Sans and Serif: every text of these pages
// goes through segmentation, classification, the line model, word reading and re-reading.

#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/engine/RecognizePage.h"
#include "recognition/engine/core/EngineMemory.h"

#include "../engine/text/TextTestKit.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString Corpus()
{
    QByteArray env = qgetenv("CANTIVO_CORPUS");
    QString folder = env.isEmpty() ? QStringLiteral("../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(folder).exists(QStringLiteral("truth")) ? folder : QString();
}

TEST(CorpusTextReading, SampledPagesRunToTheirEndWithTheirTextsRead)
{
    QString corpus = Corpus();
    if (corpus.isEmpty())
        GTEST_SKIP() << "no corpus";
    texttest::InstallTinyLetterModel(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?'-()"), 24, true);
    int nBaseBlocks = GetEngineBlockCount();
    QStringList pages = CorpusCheck::ListPages(
        corpus, {QStringLiteral("Fugue_1-1"), QStringLiteral("Brahms__Johannes_5_Trennung-1-rot+0.6"),
                 QStringLiteral("Schubert__Franz_6_Wasserfluth-2-200dpi"),
                 QStringLiteral("Zumsteeg__Emilie_5_Der_Sternenhimmel-2-rot-1.2-noise")});
    ASSERT_EQ(pages.size(), 4);
    for (const QString& page : pages) {
        CorpusPageResult result = CorpusCheck::CheckPage(page, CorpusCheck::TruthPathFor(corpus, page));
        EXPECT_TRUE(result.Passed()) << CorpusCheck::FormatRow(CorpusCheck::RowCells(result)).toStdString();
        EXPECT_EQ(GetEngineBlockCount(), nBaseBlocks);
    }
    FreeOcrModel();
}

} // namespace
