#include "recognition/run/COCRMusic.h"

#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/PageBuilder.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/OcrModelSetup.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QString CorpusPage(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString folder = env.isEmpty() ? QStringLiteral("../shared/corpus") : QString::fromLocal8Bit(env);
    const QString path = QDir(folder).filePath(QStringLiteral("pages/%1.png").arg(name));
    return QFileInfo::exists(path) ? path : QString();
}

// The run as the application makes it: the trained engine model, the trained classifier, the builder. The
// engine's pieces reach the builder, the classifier names them, and the words it routes to the text reader
// come back as lyric syllables, which nothing but the pieces routed to text can make.
TEST(RunClassifiesPiecesTest, ASongPageGetsItsPiecesClassifiedAndItsLyricsRead)
{
    const QString page = CorpusPage(QStringLiteral("Schubert__Franz_6_Wasserfluth-2"));
    if (page.isEmpty())
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(LoadOcrModelResource());
    ASSERT_TRUE(CreateSymbolRecognizer());

    COCRMusic ocr;
    ocr.AddPage(CMString(page), CMString(QFileInfo(page).fileName()));
    int handedPieces = -1;
    int textPieces = -1;
    int leftPieces = -1;
    ocr.SetPageBuilder([&](CScScore* pScore, const OcrPageBuildInput& input, std::vector<int>* pWidths,
                           std::vector<int>* pHeights) {
        OcrPageBuildInput observed = input;
        EXPECT_NE(input.pClassifier, nullptr);
        EXPECT_NE(input.pEngineLists, nullptr);
        observed.onBuilt = [&](const CLoadSem& builder) {
            handedPieces = builder.GetPreClassResults().size();
            textPieces = builder.GetTextPieces().size();
            leftPieces = builder.GetPieces().size();
        };
        return BuildOcrPage(pScore, observed, pWidths, pHeights);
    });
    const int start = g_nOcrStartPage.exchange(0);
    ASSERT_TRUE(ocr.RecognizeFiles(nullptr));
    g_nOcrStartPage = start;

    // Every piece the engine cut was pre-classified; some went to the text reader, and the text indexes
    // name pieces still in the list.
    EXPECT_GT(handedPieces, 20);
    EXPECT_GT(textPieces, 0);
    EXPECT_LE(leftPieces, handedPieces);
    EXPECT_LE(textPieces, leftPieces);

    CScScore* score = ocr.GetScore();
    ASSERT_NE(score, nullptr);
    QStringList syllables;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
                    syllables.append(lyric->GetText());
            }
        }
    }
    EXPECT_GE(syllables.size(), 10) << syllables.join(QLatin1Char('|')).toStdString();
    // Read words, not noise: most syllables hold letters.
    int lettered = 0;
    for (const QString& syllable : syllables) {
        bool letters = false;
        for (const QChar c : syllable)
            letters = letters || c.isLetter();
        lettered += letters;
    }
    EXPECT_GT(lettered * 2, syllables.size()) << syllables.join(QLatin1Char('|')).toStdString();
    ocr.DeleteScore();
}

} // namespace
