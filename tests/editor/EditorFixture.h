#pragma once

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace editortest {

// An editor frame in a scroll area standing in for the main window's (800 x 600 on screen), in the notation
// layout, with the music fonts and drawing utilities a painted page needs.
class EditorTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ASSERT_TRUE(RegisterMusicFonts());
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
        area = std::make_unique<QScrollArea>();
        area->resize(800, 600);
        frame = new CFrameView();
        area->setWidget(frame);
        area->show();
    }
    void TearDown() override
    {
        area.reset();
        CMDCUtils::DeleteCMDCUtils();
        kit::ScoreTest::TearDown();
    }

    CScoreView* View() const { return frame->GetScoreView(); }

    // A score of two staves with count pages of the same size, a system on each (the fitting puts one system
    // a page), each page width model units wide.
    std::unique_ptr<CScScore> MakePagedScore(int count, int width = CScPage::kDefaultWidth)
    {
        auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 6 * count);
        if (count > 1)
            score->RefitPages(1, 0, score->GetPageCount() - 1);
        while (score->GetPageCount() > count)
            score->GetPageList()->RemoveSubObject(score->GetPage(score->GetPageCount() - 1), true);
        while (score->GetPageCount() < count)
            kit::AppendPage(score.get());
        for (int i = 0; i < score->GetPageCount(); ++i) {
            score->GetPage(i)->SetWidth(width);
            score->GetPage(i)->SetHeight(score->GetPage(0)->GetHeight());
            // Each system reaches the page's right margin (the new-score set-up sizes it by the paper settings'
            // width, which is not the page's), bars spread over it.
            CScPage* page = score->GetPage(i);
            for (int k = 0; k < page->GetSystemCount(); ++k) {
                CScSystem* system = page->GetSystemAt(k);
                system->ChangeWidth(static_cast<short>(page->GetWidth() - system->GetPosX() - page->GetRightMargin()),
                                    true, false);
                system->AutoLayout(true, true, 0);
                system->UpdateBarPositions();
            }
        }
        return score;
    }

    // Attaches a score the test keeps.
    void Attach(CScScore* score) { ASSERT_TRUE(frame->AttachDocument(score, false)); }

    std::unique_ptr<QScrollArea> area;
    CFrameView* frame = nullptr;
};

} // namespace editortest
