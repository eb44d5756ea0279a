// Drawing one laid-out page: a piano system of three bars (treble and bass joined by a brace, G major in
// 4/4) with accidentals, dotted notes, beamed eighths and sixteenths, rests, a triplet, a tie, a slur and a
// two-chord tremolo, painted into an A4 image as the page view repaints it.
//   DrawPage_Piano3Bars_A4/zoom: clearing the image and drawing the page with its systems, staves, bars and
//   notes at 100 % (the screen, 595 x 842 pixels) and 400 % (a model unit to the pixel); the layout is done
//   once before.

#include "QuietLogging.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "settings/strings/StringTables.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the repainting of a small piano page at two zoom levels. The page object builds part,
// staves, page and system by hand, fills the bars with notes, joins these with beams, tie, slur,
// tuplet and tremolo, and runs the layout, all in its constructor. The benchmark sets up the
// shared tables, fonts and drawing helpers before making that object, then only clears, paints and
// repaints. After the timed loop it samples the last image, to report how much was drawn.
constexpr int kBars = 3;

class PianoPage
{
public:
    PianoPage()
    {
        CScPartList* partList = score.GetPartList();
        partList->GetGuideStaff()->AddGuideBars(kBars);
        part = new CScPart(partList);
        part->SetPartID(1);
        partList->AddSubObject(part);
        for (int s = 0; s < 2; ++s) {
            auto* staff = new CScStaff(part);
            part->AddSubObject(staff);
            staff->AddBars(kBars);
        }
        upper = part->GetStaffAt(0);
        lower = part->GetStaffAt(1);
        // Each connection is a pair of the same kind number, started on the upper staff and
        // stopped on the lower one.
        upper->SetStaffConnection(2, CScStaff::kConnectStart);
        lower->SetStaffConnection(2, CScStaff::kConnectStop);
        upper->SetStaffConnection(0, CScStaff::kConnectStart);
        lower->SetStaffConnection(0, CScStaff::kConnectStop);
        page = new CScPage(score.GetPageList());
        score.GetPageList()->AddSubObject(page);
        system = new CScSystem(page);
        page->AddSubObject(system);
        page->PlaceSystem(system);
        system->InitBars(kBars);
        // In model units, four to a pixel at 100 %: 475 of the page's 595 pixels.
        system->SetWidth(1900);
        score.GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
        for (int i = 0; i < kBars; ++i) {
            upper->GetBarAt(i)->SetClefType(1);
            lower->GetBarAt(i)->SetClefType(2);
            // The second argument is the number of sharps, here one for G major. Clefs and keys
            // are in place before Fill puts any head into the bars.
            upper->GetBarAt(i)->SetKeySign(1, 1);
            lower->GetBarAt(i)->SetKeySign(1, 1);
        }
        Fill();
    }

    // Owns the model; the pointers below, and those in chords and beams, lead into it and are
    // valid only as long as it lives.
    CScScore score;
    CScPart* part = nullptr;
    CScStaff* upper = nullptr;
    CScStaff* lower = nullptr;
    CScPage* page = nullptr;
    CScSystem* system = nullptr;

private:
    // The type counts halvings of a whole note: 1 whole, 2 half, 3 quarter, 4 eighth, 5 sixteenth.
    // Each chord is also kept in chords, for the stem pass at the end of Fill.
    CScStem* Chord(CScBar* bar, int time, unsigned char type, std::initializer_list<int> steps,
                   unsigned char dots = 0)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, dots);
        bar->AddSubObject(chord);
        for (int step : steps) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            int key = CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0);
            // Steps count scale degrees, seven to the octave with C at remainder 0, so remainder 3
            // is F. Of the steps used here only 24, in the tremolo's second chord, is raised by
            // this.
            if (step % 7 == 3)
                ++key; // F sharp in G major
            head->SetMIDIKey(static_cast<unsigned char>(key));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
        }
        chords.push_back(chord);
        return chord;
    }
    void Rest(CScBar* bar, int time, unsigned char type)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(type, 0);
        bar->AddSubObject(rest);
    }
    // The kind and T must name the same class: qobject_cast gives null for a wrong pairing, and
    // the callers use the result at once.
    template <typename T> T* Connector(int kind)
    {
        return qobject_cast<T*>(part->CreateMultiNodeObject(kind));
    }
    // Takes only the two end notes of the group; the beam is remembered so that Fill can lay it
    // out after the stems.
    void Beam(CScBaseNote* from, CScBaseNote* to)
    {
        auto* beam = Connector<CScBeam>(ScKind::kBeam);
        beam->SetBeamNotes(from, to, true);
        beams.push_back(beam);
    }

    void Fill()
    {
        // Ticks of an undotted quarter; every time below is a multiple or fraction of it, and a
        // 4/4 bar is 4 * q long.
        const int q = score.GetNoteTicks(3, 0);
        CScBar* t0 = upper->GetBarAt(0);
        CScBar* t1 = upper->GetBarAt(1);
        CScBar* t2 = upper->GetBarAt(2);
        CScBar* b0 = lower->GetBarAt(0);
        CScBar* b1 = lower->GetBarAt(1);
        CScBar* b2 = lower->GetBarAt(2);
        CScNoteHead* sharp = Chord(t0, 0, 3, {42})->GetFirstNoteHead();
        // The dot makes this last 3 * q / 2, from q to 5 * q / 2, where the eighth follows; that
        // ends at 3 * q and the rest fills the bar. With q = 480 the starts are 0, 480, 1200 and
        // 1440.
        Chord(t0, q, 3, {41}, 1);
        Chord(t0, 5 * q / 2, 4, {40});
        Rest(t0, 3 * q, 3);
        std::vector<CScStem*> eighths;
        std::vector<CScStem*> sixteenths;
        std::vector<CScStem*> triplet;
        for (int i = 0; i < 4; ++i)
            eighths.push_back(Chord(t1, i * q / 2, 4, {39 + i}));
        // Multiplying before dividing keeps the integer times exact: with q = 480 they are 960,
        // 1080, 1200 and 1320.
        for (int i = 0; i < 4; ++i)
            sixteenths.push_back(Chord(t1, 2 * q + i * q / 4, 5, {43 - i}));
        CScStem* tiedFrom = Chord(t1, 3 * q, 3, {39});
        CScStem* tiedTo = Chord(t2, 0, 2, {39});
        // Three written eighths share one quarter, starting q / 3 apart; the tuplet below gives
        // them their ratio of three in the time of two.
        for (int i = 0; i < 3; ++i)
            triplet.push_back(Chord(t2, 2 * q + i * q / 3, 4, {40 + i}));
        CScStem* slurEnd = Chord(t2, 3 * q, 3, {44});
        CScStem* trem1 = Chord(b0, 0, 2, {25, 23});
        CScStem* trem2 = Chord(b0, 2 * q, 2, {24, 22});
        Chord(b1, 0, 1, {23});
        Rest(b2, 0, 3);
        Chord(b2, q, 3, {26});
        CScNoteHead* flat = Chord(b2, 2 * q, 2, {27})->GetFirstNoteHead();

        // Connectors come after all the notes, since each is given pointers to its end notes, and
        // the tie and slur take notes made at different points above.
        Beam(eighths.front(), eighths.back());
        Beam(sixteenths.front(), sixteenths.back());
        Beam(triplet.front(), triplet.back());
        // A tie joins two heads, not chords: both are step 39, on either side of the bar line. The
        // slur below takes the chords themselves.
        Connector<CScTie>(ScKind::kTie)
            ->Connect(tiedFrom->GetFirstNoteHead(), tiedTo->GetFirstNoteHead(), true);
        Connector<CScSlur>(ScKind::kSlur)->Connect(triplet.front(), slurEnd);
        auto* tuplet = Connector<CScTuplet>(ScKind::kTuplet);
        tuplet->SetKind(3, 2);
        tuplet->SetFirstNote(triplet.front());
        tuplet->SetLastNote(triplet.back());
        // The link runs both ways: the tuplet knows its first and last note, and each chord, the
        // middle one included, is told its tuplet. The tremolo and its two stems are linked
        // likewise.
        for (CScStem* chord : triplet)
            chord->AddTuplet(tuplet);
        auto* tremolo = Connector<CScTremolo>(ScKind::kTremolo);
        tremolo->SetStartStem(trem1);
        tremolo->SetLastStem(trem2);
        trem1->SetTremolo(tremolo);
        trem2->SetTremolo(tremolo);

        for (CScBar* bar : {t0, t1, t2, b0, b1, b2})
            bar->UpdateLayout(0, false);
        CScGuideStaff* guide = score.GetPartList()->GetGuideStaff();
        // The guide bars drop their springs and are marked for new spacing before AutoLayout runs,
        // now that the bars hold their notes.
        for (int i = 0; i < kBars; ++i) {
            guide->GetGuideBarAt(i)->ClearSpringArray();
            guide->GetGuideBarAt(i)->SetResetSpaceState(true);
        }
        system->AutoLayout(true, true, 0);
        system->UpdateBarPositions();
        for (CScStem* chord : chords) {
            chord->UpdateStemLayout();
            chord->ArrangeVarieties();
        }
        // Beams follow once every chord has had its stem laid out.
        for (CScBeam* beam : beams)
            beam->UpdateLayout(true);
        // Step 42 is a C, and key 73 is C sharp; step 27 is a B, and key 46 is B flat. The steps
        // stay as they are, so each key lies a semitone off its written note.
        const std::pair<CScNoteHead*, unsigned char> altered[] = {{sharp, 73}, {flat, 46}};
        for (auto [head, key] : altered) {
            head->SetMIDIKey(key);
            head->SetVarietyShow(true);
            head->GetSuperStem()->ArrangeVarieties();
            // Set again so that the head ends with the altered key whatever the arranging does to
            // it. The system was spaced earlier, with both heads still unaltered.
            head->SetMIDIKey(key);
        }
    }

    std::vector<CScStem*> chords;
    std::vector<CScBeam*> beams;
};

void BM_DrawPage_Piano3Bars_A4(benchmark::State& state)
{
    VRObjectClassTable::InitTable();
    ApplicationMode::Set(ApplicationMode::kNotation);
    RegisterMusicFonts();
    CreateStringTableRegistry();
    CMDCUtils::CreateCMDCUtils();
    auto page = std::make_unique<PianoPage>();
    const int zoom = static_cast<int>(state.range(0));
    // Multiplied before the division, so zoom 100 gives a quarter of the model size and 400 the
    // full size, sixteen times as many pixels.
    QImage image(page->page->GetWidth() * zoom / 400, page->page->GetHeight() * zoom / 400,
                 QImage::Format_RGB32);
    qint64 inked = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        CMDC dc;
        dc.BeginPaint(&image, CMRect(0, 0, image.width(), image.height()));
        // The device context is new in each pass, so the zoom has to be set each time before
        // drawing.
        dc.SetZoom(zoom);
        page->page->Draw(&dc, &page->score);
        dc.EndPaint();
        benchmark::DoNotOptimize(image.constBits());
    }
    // Looks at every seventh pixel both ways, outside the timing; at 100 % that is 85 x 121 =
    // 10,285 samples. The mask drops the alpha byte, and a count of 0 would point to a blank page.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            inked += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    state.counters["sampled_ink"] = static_cast<double>(inked);
    // The score goes before the drawing helpers and the mode it was built under.
    page.reset();
    CMDCUtils::DeleteCMDCUtils();
    ApplicationMode::Reset();
}

} // namespace

// Each argument is a case of its own, read through state.range(0) as the zoom in percent.
BENCHMARK(BM_DrawPage_Piano3Bars_A4)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Glyphs are drawn with the fonts of a GUI application (offscreen).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Stays alive until main returns, so fonts and images are used only while it exists.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
