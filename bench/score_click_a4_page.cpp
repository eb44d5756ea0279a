// A click on a full A4 page: four staves (four one-staff parts), 40 bars of beamed eighths laid out in five
// systems of eight bars, with a clef change in bar 21 of the third staff. The score's press goes through the
// paste states, the caret, the in-place editors and the selection to the bar under the pointer, whose objects
// are tested from the last to the first until one takes it; the release ends the gesture and the selection is
// emptied again.
//   ClickNoteHead_A4_4Staves_40Bars: a click on a note head in the middle of the page (the chord's own test
//   and the selection of the head). Target: under 2 ms.
//   ClickClef_A4_4Staves_40Bars: a click on the clef change, which the pixel test of the hit-test surface
//   decides (every chord of its bar is asked first). Target: under 2 ms.

#include "QuietLogging.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kStaves = 4;
constexpr int kBars = 40;
constexpr int kBarsPerSystem = 8;
constexpr int kEighthsPerBar = 8;
// A 6 mm staff with three line spaces between staves: five systems of four staves fill the page.
constexpr unsigned char kStaffSizeMm = 6;
constexpr int kAboveSpaceLines = 3;

class FullPage
{
public:
    FullPage()
    {
        score.GetHeadSize()->SetStaffSize(kStaffSizeMm);
        CScPartList* partList = score.GetPartList();
        partList->GetGuideStaff()->AddGuideBars(kBars);
        for (int p = 0; p < kStaves; ++p) {
            auto* part = new CScPart(partList);
            part->SetPartID(static_cast<short>(p + 1));
            partList->AddSubObject(part);
            auto* staff = new CScStaff(part);
            part->AddSubObject(staff);
            staff->AddBars(kBars);
            staves.push_back(staff);
        }
        page = new CScPage(score.GetPageList());
        score.GetPageList()->AddSubObject(page);
        for (int s = 0; s < kBars / kBarsPerSystem; ++s) {
            auto* system = new CScSystem(page);
            page->AddSubObject(system);
            page->PlaceSystem(system);
            system->InitBars(kBarsPerSystem);
            system->SetWidth(page->GetPrintWidth() - 100);
            for (int i = 1; i < system->GetSystemStaffCount(); ++i) {
                CScSystemStaff* above = system->GetSystemStaffAt(i - 1);
                CScSystemStaff* systemStaff = system->GetSystemStaffAt(i);
                systemStaff->SetAboveSpaceDeltaY(kAboveSpaceLines * score.GetHeadSize()->GetStaffHeightPt());
                systemStaff->SetBasePosY(above->GetPosY() + above->GetStaffHeight() +
                                         systemStaff->GetAboveSpace());
            }
            systems.push_back(system);
        }
        page->ArrangeSystemsVertically();
        score.GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
        const int eighth = score.GetNoteTicks(4, 0);
        for (int p = 0; p < kStaves; ++p) {
            for (int b = 0; b < kBars; ++b) {
                CScBar* bar = staves[p]->GetBarAt(b);
                bar->SetClefType(p < 2 ? 1 : 2);
                for (int e = 0; e < kEighthsPerBar; ++e) {
                    auto* chord = new CScStem(bar);
                    chord->SetVoice(1);
                    chord->SetTimePosition(e * eighth);
                    chord->SetNoteDuration(4, 0);
                    bar->AddSubObject(chord);
                    auto* head = new CScNoteHead(chord);
                    const int step = (p < 2 ? 35 : 23) + (e * 3 + b) % 7;
                    head->SetDiat(static_cast<unsigned char>(step));
                    head->SetMIDIKey(
                        static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
                    head->UpdatePosY(false, false, false);
                    chord->InsertNoteHead(head);
                }
            }
        }
        // A clef change half-way through bar 21 of the third staff.
        clef = new CScClefMsg(staves[2]->GetBarAt(20));
        clef->SetClefType(1);
        clef->SetTimePosition(4 * eighth);
        staves[2]->GetBarAt(20)->AddSubObject(clef);

        for (CScStaff* staff : staves)
            for (int b = 0; b < kBars; ++b) {
                staff->GetBarAt(b)->UpdateBeamGroups(1);
                staff->GetBarAt(b)->UpdateLayout(0, false);
            }
        CScGuideStaff* guide = partList->GetGuideStaff();
        for (int i = 0; i < kBars; ++i) {
            guide->GetGuideBarAt(i)->ClearSpringArray();
            guide->GetGuideBarAt(i)->SetResetSpaceState(true);
        }
        for (CScSystem* system : systems) {
            system->AutoLayout(false, true, system->GetFirstBarNo());
            system->UpdateBarPositions();
        }
        for (CScStaff* staff : staves)
            for (int b = 0; b < kBars; ++b)
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub;
                     sub = sub->GetNextObject())
                    if (auto* chord = qobject_cast<CScStem*>(sub))
                        chord->UpdateStemLayout();
    }

    // The centre of a note head of the middle of the page: bar 21 of the second staff, its fifth eighth.
    QPoint NoteHeadPoint()
    {
        CScBar* bar = staves[1]->GetBarAt(20);
        auto* chord = qobject_cast<CScStem*>(bar->FindNoteAt(4 * score.GetNoteTicks(4, 0), 1));
        CScNoteHead* head = chord->GetFirstNoteHead();
        target = head;
        const CMPoint at = bar->GetPositionOnPages() + chord->GetOffsetPoint() + head->GetOffsetPoint();
        return QPoint(at.x() + head->CalcHeadSize() / 2, at.y());
    }
    // A drawn pixel of the clef change, found by drawing it alone.
    QPoint ClefPoint()
    {
        target = clef;
        const CMRect box = clef->GetBoundRect();
        QImage image(box.Width() / 4 + 2, box.Height() / 4 + 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        dc.SetWindowOrg(-box.left(), -box.top());
        clef->Draw(&dc, &score);
        dc.EndPaint();
        const CMPoint origin = clef->GetSuperObject()->IsKindOf(ScKind::kBar)
                                   ? static_cast<CScBar*>(clef->GetSuperObject())->GetPositionOnPages()
                                   : CMPoint();
        for (int y = image.height() / 2; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return QPoint(origin.x() + clef->GetPosX() + box.left() + 4 * x + 2,
                                  origin.y() + clef->GetPosY() + box.top() + 4 * y + 2);
        return QPoint();
    }

    CScScore score;
    CScPage* page = nullptr;
    CScClefMsg* clef = nullptr;
    CScObject* target = nullptr;
    std::vector<CScStaff*> staves;
    std::vector<CScSystem*> systems;
};

void RunClicks(benchmark::State& state, bool onClef)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    RegisterMusicFonts();
    CreateStringTableRegistry();
    CMDCUtils::CreateCMDCUtils();
    CScObject::InitHitTestDC();
    {
        FullPage page;
        QPoint point = onClef ? page.ClefPoint() : page.NoteHeadPoint();
        QImage view(600, 850, QImage::Format_RGB32);
        CMDC dc;
        dc.BeginPaint(&view, CMRect(0, 0, view.width(), view.height()));
        qint64 hits = 0;
        for (auto _ : state) {
            QPoint press = point;
            page.score.MouseDown(&dc, &press, 0);
            hits += CScObject::GetCurrentEditObject() == page.target ? 1 : 0;
            page.score.MouseUp(&dc, &press, 0);
            page.score.GetSelect()->ClearSelection(false);
        }
        dc.EndPaint();
        state.counters["hit_target"] =
            benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
        state.counters["page_height_used"] =
            static_cast<double>(page.systems.back()->GetPosY() + page.systems.back()->GetHeight()) /
            page.page->GetHeight();
    }
    CScObject::FreeHitTestDC();
    CMDCUtils::DeleteCMDCUtils();
    ApplicationMode::Reset();
    VRObjectClassTable::FreeTable();
}

void BM_ClickNoteHead_A4_4Staves_40Bars(benchmark::State& state)
{
    RunClicks(state, false);
}

void BM_ClickClef_A4_4Staves_40Bars(benchmark::State& state)
{
    RunClicks(state, true);
}

} // namespace

BENCHMARK(BM_ClickNoteHead_A4_4Staves_40Bars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickClef_A4_4Staves_40Bars)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Glyphs are drawn with the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
