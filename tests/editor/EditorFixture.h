#pragma once

#include "editor/CFrameView.h"
#include "editor/CScoreDoc.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "score/parts/CScPartList.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/root/CScScore.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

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

    // A score of two staves with count pages of the same size, a system of six bars on each. Pages take the
    // paper settings' size (width -1) or the given width in model units.
    std::unique_ptr<CScScore> MakePagedScore(int count, int width = -1)
    {
        auto score = kit::MakeNewScore({QStringLiteral("Flute"), QStringLiteral("Oboe")}, 6);
        while (score->GetPageCount() > 1)
            score->GetPageList()->RemoveSubObject(score->GetPage(score->GetPageCount() - 1), true);
        CScPage* first = score->GetPage(0);
        // The new-score set-up sizes the first system by the paper settings, which its page must match.
        first->SetWidth(width > 0 ? width : score->GetHeadSize()->GetPageWidth());
        first->SetHeight(score->GetHeadSize()->GetPageHeight());
        while (score->GetPageCount() < count) {
            score->GetPartList()->AddBars(6, false);
            CScPage* page = kit::AppendPage(score.get());
            page->SetWidth(first->GetWidth());
            page->SetHeight(first->GetHeight());
            page->SetLeftMargin(first->GetLeftMargin());
            page->SetRightMargin(first->GetRightMargin());
            page->SetTopMargin(first->GetTopMargin());
            CScSystem* system = kit::AppendSystem(page, 6);
            system->SetFirstBarNo(6 * (score->GetPageCount() - 1), true, true);
            system->SetOffsetPoint(score->GetPage(0)->GetSystemAt(0)->GetPosX(), system->GetPosY());
            system->ChangeWidth(score->GetPage(0)->GetSystemAt(0)->GetWidth(), true, false);
            system->AutoLayout(true, true, 0);
            system->UpdateBarPositions();
        }
        return score;
    }

    // Attaches a score the test keeps.
    void Attach(CScScore* score) { ASSERT_TRUE(frame->AttachDocument(score, false)); }

    std::unique_ptr<QScrollArea> area;
    CFrameView* frame = nullptr;
};

} // namespace editortest
