// The window cleans the score a recognition run built before it shows and logs it.
#include "ScanFixture.h"

#include "editor/CFrameView.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

using scantest::ScanTest;

namespace {

void AddLyric(CScBar* bar, const QString& text, int x, int y)
{
    auto* lyric = new CScLyricMsg(bar);
    lyric->SetText(text);
    lyric->SetPosX(x);
    lyric->SetPosY(y);
    bar->AddSubObject(lyric);
}

QStringList TextsOf(CScBar* bar, int kind)
{
    QStringList texts;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (!sub->IsKindOf(kind))
            continue;
        if (auto* lyric = qobject_cast<CScLyricMsg*>(sub))
            texts << lyric->GetText();
        else if (auto* text = qobject_cast<CScTextMsg*>(sub))
            texts << QString(text->GetText());
    }
    return texts;
}

TEST_F(ScanTest, ARecognisedHyphenJoinsItsSyllableAndAStrokeBesideABarOfLineKindTwoGoes)
{
    COCRMusic& project = Window().GetScanProject();
    project.SetPageRecognizer(
        [](std::unique_ptr<CxImage> pImage, const RecognizePageRequest&) { return scantest::RecognisedPage(*pImage); });
    project.SetPageBuilder([](CScScore* pScore, const OcrPageBuildInput&, std::vector<int>* pWidths,
                              std::vector<int>* pHeights) {
        if (pScore->GetPartList()->GetPartCount() == 0)
            kit::BuildParts(pScore, {1}, 80);
        CScPage* pPage = kit::AppendPage(pScore);
        kit::AppendSystem(pPage, 4);
        CScStaff* pStaff = pScore->GetStaffAt(0);
        AddLyric(pStaff->GetBarAt(1), QStringLiteral("Hal"), 20, 120);
        AddLyric(pStaff->GetBarAt(1), QStringLiteral("-"), 60, 120);
        AddLyric(pStaff->GetBarAt(1), QStringLiteral("lo"), 100, 150);
        CScBar* pDrumBar = pStaff->GetBarAt(2);
        pDrumBar->SetStaffLineKind(2);
        for (const char* word : {"I", "mf"}) {
            auto* pText = new CScTextMsg(pDrumBar);
            pText->SetKind(1);
            pText->SetText(CMString(QString::fromUtf8(word)));
            pText->SetPosX(10);
            pDrumBar->AddSubObject(pText);
        }
        pWidths->push_back(pPage->GetWidth());
        pHeights->push_back(pPage->GetHeight());
        return true;
    });
    Window().AddImageFiles({scantest::DrawPage(m_folder.file(QStringLiteral("song.png")))});
    ASSERT_TRUE(WaitForRunEnd());
    CScScore* pScore = Window().GetFrameView()->GetCurrentScore();
    ASSERT_NE(pScore, nullptr);
    CScStaff* pStaff = pScore->GetStaffAt(0);
    EXPECT_EQ(TextsOf(pStaff->GetBarAt(1), ScKind::kLyric), (QStringList{QStringLiteral("Hal -"), QStringLiteral("lo")}));
    EXPECT_EQ(TextsOf(pStaff->GetBarAt(2), ScKind::kText), QStringList{QStringLiteral("mf")});
}

} // namespace
