#pragma once

#include "SemTreeKit.h"

#include "foundation/services/ApplicationMode.h"
#include "kit/PrivateSettingsStore.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/builder/CLoadSem.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

// A builder on an empty A4 score in the scan layout. The default page makes the scale exactly
// S x F x 72 / R = 1 (S = 500/127, print staff 8 mm, R = 300): an engine value v converts to 4 v.
class BuilderTest : public kit::ScoreTest
{
public:
    static constexpr int kResolution = 300;
    static constexpr int kEngineHeight = 889;
    static constexpr int kImageHeight = 3500;
    static constexpr int kStaffSize = 25; // four staff spaces: 25 x S x 25.4 / 300 = 8.3 mm, printed as 8

protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kScan);
        score = std::make_unique<CScScore>();
        score->GetHeadSize()->SetPrintPaperWidth(210);
        score->GetHeadSize()->SetPrintPaperHeight(297);
    }
    void TearDown() override
    {
        builder.reset();
        score.reset();
        ApplicationMode::Reset();
    }

    CLoadSem* MakeBuilder(int resolution = kResolution)
    {
        builder = std::make_unique<CLoadSem>(score.get(), resolution, resolution);
        builder->ApplySettings(0, true, true);
        return builder.get();
    }

    // Builds the tree with a fresh builder.
    CLoadSem* Build(semkit::SemTree& tree, const SemPageServices* services = nullptr)
    {
        MakeBuilder();
        builder->Load(tree.Finish(), &widths, &heights, services);
        return builder.get();
    }

    CScBar* Bar(int staff, int bar)
    {
        CScStaff* s = score->GetStaffAt(staff);
        return s ? s->GetBarAt(bar) : nullptr;
    }
    // The bar's time sign.
    static CScTimeSignMsg* TimeOf(CScBar* bar)
    {
        return qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    }
    // The chords and rests of a bar in child order.
    QList<CScBaseNote*> Notes(CScBar* bar)
    {
        QList<CScBaseNote*> notes;
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* note = qobject_cast<CScBaseNote*>(sub))
                notes.append(note);
        }
        return notes;
    }
    QList<short> MarkKinds(CScBaseNote* note)
    {
        QList<short> kinds;
        for (CScObject* sub = note->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* mark = qobject_cast<CScNoteMarkMsg*>(sub))
                kinds.append(mark->GetKind());
        }
        return kinds;
    }

    // One system (top 50, left 40, width 400) of staves at the given tops, each with the given bars.
    static void OneSystem(semkit::SemTree& tree, const std::vector<int>& tops,
                          const std::vector<std::vector<SEMMsg>>& bars)
    {
        const int system = tree.AddSystem(tops.front(), 40, 400, tops.back() - tops.front() + 64);
        for (int top : tops) {
            const int staff = tree.AddStaff(system, top, kStaffSize);
            for (const std::vector<SEMMsg>& bar : bars)
                tree.AddBar(system, staff, bar);
        }
    }

    std::unique_ptr<CScScore> score;
    std::unique_ptr<CLoadSem> builder;
    CMDWordArray widths;
    CMDWordArray heights;
};

// The page image's pixels map into the engine frame by the same factor as the page's width, as on a real
// page: spacing = 16384 x image height / engine height.
constexpr int kPageSpacing = 16384 * BuilderTest::kImageHeight / BuilderTest::kEngineHeight;

// Two systems of one staff (engine tops 100 and 400, page-image rows 394 and 1575), one bar each; the text
// passes read words under the first staff.
inline semkit::SemTree TwoSystems()
{
    semkit::SemTree tree(BuilderTest::kEngineHeight, BuilderTest::kImageHeight, kPageSpacing);
    for (int top : {100, 400}) {
        const int system = tree.AddSystem(top, 40, 400, 64);
        const int staff = tree.AddStaff(system, top, BuilderTest::kStaffSize);
        tree.AddBar(system, staff, {});
    }
    return tree;
}

inline semkit::SemTree DefaultTree()
{
    return semkit::SemTree(BuilderTest::kEngineHeight, BuilderTest::kImageHeight);
}
