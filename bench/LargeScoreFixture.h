#pragma once

// The large score two benchmarks share: parts of two staves, every bar holding two half-note chords of one
// head, its columns 300 units wide, laid out four bars to a system and five systems to a page, with the part
// score of the first part shown in one page of systems.

#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

namespace bench {

constexpr int kStavesPerPart = 2;
constexpr int kBarsPerSystem = 4;
constexpr int kSystemsPerPage = 5;

inline void BuildParts(CScScore* score, int parts, int bars)
{
    CScPartList* partList = score->GetPartList();
    partList->GetGuideStaff()->AddGuideBars(bars);
    for (int i = 0; i < bars; ++i)
        partList->GetGuideStaff()->GetGuideBarAt(i)->SetViewWidth(300);
    for (int p = 0; p < parts; ++p) {
        auto* part = new CScPart(partList);
        part->SetPartID(static_cast<short>(p + 1));
        partList->AddSubObject(part);
        part->SetObjectID(static_cast<short>(p + 1));
        for (int s = 0; s < kStavesPerPart; ++s) {
            auto* staff = new CScStaff(part);
            part->AddSubObject(staff);
            staff->SetObjectID(static_cast<short>(s + 1));
            staff->AddBars(bars);
            for (int b = 0; b < bars; ++b) {
                CScBar* bar = staff->GetBarAt(b);
                bar->SetObjectID(static_cast<short>(b + 1));
                for (int c = 0; c < 2; ++c) {
                    auto* chord = new CScStem(bar);
                    chord->SetTimePosition(960 * c);
                    chord->SetNoteDuration(2, 0);
                    bar->AddSubObject(chord);
                    chord->SetObjectID(static_cast<short>(c + 1));
                    auto* head = new CScNoteHead(chord);
                    head->SetDiat(30);
                    chord->InsertNoteHead(head);
                }
            }
        }
    }
}

inline void LayOut(CScScore* score, int systems)
{
    CScPage* page = nullptr;
    for (int i = 0; i < systems; ++i) {
        if (i % kSystemsPerPage == 0) {
            page = new CScPage(score->GetPageList());
            score->GetPageList()->AddSubObject(page);
        }
        auto* system = new CScSystem(page);
        page->AddSubObject(system);
        page->PlaceSystem(system);
        system->InitBars(kBarsPerSystem);
    }
}

// The main score of the given parts and the part score of its first part.
inline CScPartScore* BuildLargeScore(CScScore* score, int parts, int bars)
{
    BuildParts(score, parts, bars);
    LayOut(score, bars / kBarsPerSystem);
    auto* part = new CScPartScore(score->GetDefPartScoreList());
    score->GetDefPartScoreList()->AddSubObject(part);
    BuildParts(part, 1, bars);
    auto* page = new CScPage(part->GetPageList());
    part->GetPageList()->AddSubObject(page);
    for (int i = 0; i < bars / kBarsPerSystem; ++i) {
        auto* system = new CScSystem(page);
        page->AddSubObject(system);
        system->InitBars(kBarsPerSystem);
    }
    return part;
}

} // namespace bench
