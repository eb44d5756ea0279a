/*
 * Builds scores for tests in two ways. MakeNewScore hands prepared parts, header and paper to
 * InitializeScore and returns the finished score, while the other builders grow the object tree of
 * a score the caller already has. Built by hand, parts and bars come first, then a page, then its
 * systems, because a system shows bars that the staves must already hold. A new object gets its
 * parent in the constructor and is then added to it with AddSubObject.
 */
#include "kit/score/ScoreBuilder.h"

#include "kit/ProcessReset.h"
#include "score/ProcessState.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "settings/strings/StringTables.h"

namespace kit {

void ScoreTest::SetUp()
{
    // The program's own reset: the score's state and the headless hosts its tests start from.
    RegisteredProcessReset()();
    CreateStringTableRegistry();
}

std::unique_ptr<CScScore> MakeNewScore(const QStringList& partNames, int barCount)
{
    // A scratch score that lends its part list to InitializeScore. It is destroyed on return, like
    // info and size, so the returned score must not depend on them.
    CScScore prepared;
    for (const QString& name : partNames) {
        CScPart* part = prepared.GetPartList()->AddPart();
        part->SetPartName(name);
        // "Flute" becomes "Flu."; a name shorter than three letters is kept whole, so "Vc" becomes
        // "Vc.".
        part->SetAbbrevName(name.left(3) + QStringLiteral("."));
    }
    CScScoreHeadInfo info(nullptr);
    info.SetTitle(QStringLiteral("Sonata"));
    info.SetWriter(QStringLiteral("Anon"));
    info.SetComposer(QStringLiteral("J. Doe"));
    info.SetMadeYear(QStringLiteral("1801"));
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), &info, &size, false, barCount);
    return score;
}

void BuildParts(CScScore* score, const QVector<int>& staffCounts, int barCount)
{
    CScPartList* partList = score->GetPartList();
    // The columns must exist before the loop below can fetch them by index to set their widths.
    partList->GetGuideStaff()->AddGuideBars(barCount);
    for (int i = 0; i < barCount; ++i)
        partList->GetGuideStaff()->GetGuideBarAt(i)->SetViewWidth(300);
    // Ids run on over the whole score: staffCounts {1, 2} with 4 bars gives parts 1 and 2, three
    // staves and twelve bars over four columns.
    short id = 1;
    for (int count : staffCounts) {
        auto* part = new CScPart(partList);
        part->SetPartID(id++);
        partList->AddSubObject(part);
        for (int s = 0; s < count; ++s) {
            auto* staff = new CScStaff(part);
            part->AddSubObject(staff);
            staff->AddBars(barCount);
        }
    }
}

CScPage* AppendPage(CScScore* score)
{
    auto* page = new CScPage(score->GetPageList());
    score->GetPageList()->AddSubObject(page);
    return page;
}

CScSystem* AppendSystem(CScPage* page, int count)
{
    auto* system = new CScSystem(page);
    page->AddSubObject(system);
    page->PlaceSystem(system);
    system->InitBars(count);
    return system;
}

void AppendColumns(CScScore* score, int count)
{
    CScPartList* partList = score->GetPartList();
    // Columns and bars grow by the same count, so each staff keeps one bar per column. Unlike
    // BuildParts, no width is set here.
    partList->GetGuideStaff()->AddGuideBars(count);
    for (int s = 0; s < partList->GetStaffCount(); ++s)
        partList->GetStaffAt(s)->AddBars(count);
}

CScPartScore* AddPartScore(CScObjectList* list, const QString& partName, int barCount)
{
    auto* partScore = new CScPartScore(list);
    list->AddSubObject(partScore);
    partScore->GetPartList()->AddBars(barCount, false);
    partScore->GetPartList()->AddPart()->SetPartName(partName);
    return partScore;
}

void PutSelectionInMode(CScSelect* selection, int itemKind)
{
    selection->DeleteAllSubObjects();
    if (itemKind == 0)
        return;
    // When no object is created for the kind, the selection stays empty and nothing reports it.
    if (CScObject* item = VRObjectClassTable::CreateObject(itemKind, selection))
        selection->AddSubObject(item);
}

QVector<CScStaff*> AllStaves(CScScore* score)
{
    QVector<CScStaff*> staves;
    CScPartList* partList = score->GetPartList();
    for (int p = 0; p < partList->GetSubObjectCount(); ++p) {
        auto* part = qobject_cast<CScPart*>(partList->GetSubObjectAt(p));
        // A null part, left by a failed cast, ends this loop before its first turn.
        for (int s = 0; part && s < part->GetStaffCount(); ++s)
            staves.append(part->GetStaffAt(s));
    }
    return staves;
}

void FillWithQuarters(CScScore* score)
{
    // The first staff must already exist with at least four bars, as neither is checked.
    const int nQuarter = score->GetNoteTicks(3, 0);
    for (int nBar = 0; nBar < 4; ++nBar) {
        CScBar* pBar = score->GetStaffAt(0)->GetBarAt(nBar);
        for (int i = 0; i < 4; ++i) {
            auto* pChord = new CScStem(pBar);
            pChord->SetTimePosition(i * nQuarter);
            pChord->SetNoteDuration(3, 0);
            pChord->SetVoice(1);
            pBar->AddSubObject(pChord);
            auto* pHead = new CScNoteHead(pChord);
            // The steps run on across the bar lines: 35 to 38 in the first bar, 47 to 50 in the
            // fourth, sixteen in a row without a repeat.
            const int nStep = 35 + nBar * 4 + i;
            pHead->SetDiat(static_cast<unsigned char>(nStep));
            pHead->SetMIDIKey(
                static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(nStep), 0)));
            pHead->UpdatePosY(false, false, false);
            pChord->InsertNoteHead(pHead);
            // The stem is laid out last, once the chord holds its head.
            pChord->UpdateStemLayout();
        }
    }
}

} // namespace kit
