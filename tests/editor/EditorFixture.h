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
#include "score/staves/CScStaff.h"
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

    // A score of two parts of one staff each with count A4 pages (width model units wide when given), each
    // page showing one system of six bars with treble clefs.
    std::unique_ptr<CScScore> MakePagedScore(int count, int width = -1)
    {
        auto score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1, 1}, 6 * count);
        for (CScStaff* staff : kit::AllStaves(score.get()))
            for (int b = 0; b < staff->GetBarCount(); ++b)
                staff->GetBarAt(b)->SetClefType(1);
        for (int p = 0; p < count; ++p) {
            CScPage* page = kit::AppendPage(score.get());
            if (width > 0)
                page->SetWidth(width);
            CScSystem* system = kit::AppendSystem(page, 6);
            if (system->GetFirstBarNo() != 6 * p) {
                // Each page continues the bars of the one before.
                system->SetFirstBarNo(6 * p, true, false);
                system->UpdateStaffBars(true, true);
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
