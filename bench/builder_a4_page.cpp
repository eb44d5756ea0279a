// Building the score of one recognised page: a synthetic A4 page at 300 dpi of 8 systems of 2 staves, 6 bars
// a staff and 8 eighths a bar (beamed in pairs), with its page bitmap for the stems' ink fitting. Each run
// builds into a fresh score from a fresh copy of the result tree, as a recognition run does per page.

#include "QuietLogging.h"
#include "foundation/services/ApplicationMode.h"
#include "recognition/builder/CLoadSem.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/strings/StringTables.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Builds a small recognition result by hand and times how long CLoadSem takes to turn it into a
// score. SyntheticPage makes the messages, the page bitmap and the staff table once, from the same
// geometry constants, so that the three agree. Before each timed build it hands out a fresh tree
// of records that point into its own vectors. Creating the score, counting its chords and freeing
// it happen while the clock is paused.
constexpr int kSystems = 8;
constexpr int kStaves = 2;
constexpr int kBars = 6;
constexpr int kChords = 8;
constexpr int kImageWidth = 2480;
constexpr int kImageHeight = 3508;
constexpr int kSpace = 20; // staff space, pixels
constexpr int kLeft = 200; // staff start, pixels
constexpr int kStaffWidth = 2000;
constexpr int kBarWidth = kStaffWidth / kBars;

// Pixels to result units: sixteenths of the staff space.
int Units(int pixels)
{
    // Integer division drops the remainder: a bar of 333 pixels gives 5328 / 20 = 266 units.
    return pixels * 16 / kSpace;
}

int StaffTop(int system, int staff)
{
    // The last staff starts at 250 + 2800 + 160 = 3210 and its bottom line lies at 3290, still on
    // the page.
    return 250 + system * 400 + staff * 160;
}

// Keeps the messages as an untouched template in m_bars and a working copy in m_work. The tree's
// pointers lead into the members of this object, so a tree is usable until the next FreshTree call
// or the end of the object.
class SyntheticPage
{
public:
    SyntheticPage()
    {
        for (int s = 0; s < kSystems; ++s) {
            for (int k = 0; k < kStaves; ++k) {
                for (int b = 0; b < kBars; ++b) {
                    std::vector<SEMMsg> msgs;
                    if (b == 0) {
                        msgs.push_back(Clef(k == 0 ? 0 : 1));
                        // The clef stands in the first bar of every staff, the time signature only
                        // in the first system.
                        if (s == 0)
                            msgs.push_back(Time());
                    }
                    // The step runs from -3 to 3: chord 5 of bar 2 on the lower staff gives 8 % 7
                    // - 3 = -2. DrawBitmap repeats the formula, and the two must stay the same for
                    // the heads to lie under their chords.
                    for (int c = 0; c < kChords; ++c)
                        msgs.push_back(Chord(b, c, (c + b + k) % 7 - 3));
                    // Positions count from the staff's left edge. Converting the whole distance
                    // keeps rounding from adding up: bar 1 ends at Units(666) = 532, bar 5 at
                    // 1598.
                    msgs.push_back(Barline(Units((b + 1) * kBarWidth)));
                    // The flat order is system, staff, bar; FreshTree computes its indices from
                    // it.
                    m_bars.push_back(msgs);
                }
            }
        }
        DrawBitmap();
        MakeStaffTable();
    }

    // A fresh tree over fresh copies of the messages (the builder rewrites voices and x in place).
    SEMMusicData* FreshTree()
    {
        m_work = m_bars;
        // The record vectors get their full size before any address is taken, because a later
        // reallocation would leave the tree's pointers dangling.
        m_barRecords.assign(m_work.size(), SEMBar{});
        m_staffRecords.assign(kSystems * kStaves, SEMStaff{});
        m_systemRecords.assign(kSystems, SEMSystem{});
        for (size_t i = 0; i < m_work.size(); ++i) {
            m_barRecords[i].nMsgCount = static_cast<int32_t>(m_work[i].size());
            m_barRecords[i].nMsgArraySize = static_cast<uint32_t>(m_work[i].size());
            m_barRecords[i].pMsgs = m_work[i].data();
        }
        for (int s = 0; s < kSystems; ++s) {
            for (int k = 0; k < kStaves; ++k) {
                SEMStaff& staff = m_staffRecords[static_cast<size_t>(s * kStaves + k)];
                staff.nTop = Units(StaffTop(s, k));
                staff.nLeft = Units(kLeft);
                staff.nWidth = Units(kStaffWidth);
                staff.nStaffSize = 64;
                staff.nStaveLink = -1;
                staff.nBarCount = kBars;
                staff.nBarArraySize = kBars;
                // The staff's first bar in the flat order: system 1, staff 1 gives (2 + 1) * 6 =
                // 18.
                staff.pBars = &m_barRecords[static_cast<size_t>((s * kStaves + k) * kBars)];
            }
            SEMSystem& system = m_systemRecords[static_cast<size_t>(s)];
            system.nTop = Units(StaffTop(s, 0));
            system.nLeft = Units(kLeft);
            system.nWidth = Units(kStaffWidth);
            // From the top line of the upper staff to the bottom line of the lower one: 240
            // pixels, or 192 units.
            system.nHeight = Units(160 + 4 * kSpace);
            system.nStaffCount = kStaves;
            system.pStaves = &m_staffRecords[static_cast<size_t>(s * kStaves)];
        }
        // Clearing comes before the fields are filled, so whatever is not set below stays zero,
        // also on repeated calls.
        std::memset(&m_page, 0, sizeof m_page);
        m_page.nWidth = Units(kImageWidth);
        m_page.nHeight = Units(kImageHeight);
        m_page.nOrigWidth = kImageWidth;
        m_page.nOrigHeight = kImageHeight;
        // Spacings and line positions are passed as pixels times 1024, here 20480; MakeStaffTable
        // uses the same scale.
        m_page.nSpacing = kSpace * 1024;
        m_page.nSystemCount = kSystems;
        m_page.pSystems = m_systemRecords.data();
        std::memset(&m_data, 0, sizeof m_data);
        m_data.m_nPageCount = 1;
        m_data.pPages = &m_page;
        return &m_data;
    }

    const SemPageServices& Services() const { return m_services; }

private:
    // Starts from a zeroed message, so the makers below set only the fields that differ from zero.
    static SEMMsg Empty(int type)
    {
        SEMMsg msg;
        std::memset(&msg, 0, sizeof msg);
        msg.nType = type;
        return msg;
    }
    static SEMMsg Clef(int shape)
    {
        SEMMsg msg = Empty(kMsgClef);
        msg.payload.clef.nShape = shape;
        msg.payload.clef.posCentre.x = Units(30);
        return msg;
    }
    static SEMMsg Time()
    {
        SEMMsg msg = Empty(kMsgTimeSign);
        msg.payload.timeSign.nTopNumber = 4;
        msg.payload.timeSign.nBottomNumber = 4;
        return msg;
    }
    static SEMMsg Barline(int right)
    {
        SEMMsg msg = Empty(kMsgBarline);
        msg.payload.barline.nRightPos = right;
        msg.payload.barline.nLeftPos = right - 2;
        return msg;
    }
    // Pixels from the staff's left edge. The last chord of a bar starts at 80 + 7 * 26 = 262,
    // before the barline at 333.
    static int ChordX(int bar, int chord) { return bar * kBarWidth + 80 + chord * 26; }
    static SEMMsg Chord(int bar, int chord, int step)
    {
        SEMMsg msg = Empty(kMsgChord);
        SEMChord& c = msg.payload.chord;
        c.nTupleID = -1;
        c.nNoteCount = 1;
        c.notes[0].nPitchPos = step;
        c.notes[0].nShape = 3;
        // Positive steps lie below the middle line, as in DrawBitmap, so low notes get stems up; a
        // note on the middle line gets its stem down.
        c.bStemUp = step > 0 ? 1 : 0;
        c.FlagPos.x = Units(ChordX(bar, chord));
        // The head lies at 32 + 8 * step, with 32 for the middle line and 8 for half a space, and
        // the stem is 56 long. Step 3 ends at 56 - 56 = 0, the top line; step -3 ends at 8 + 56 =
        // 64, the bottom line.
        c.FlagPos.y = c.bStemUp ? 32 + 8 * step - 56 : 32 + 8 * step + 56;
        // Chords 0 and 1 share beam 0, chords 6 and 7 beam 3; the numbers start again in each bar.
        // The first chord of a pair has one neighbour to its right, the second one to its left.
        c.beam.nID = chord / 2;
        c.beam.nNodeCount = 2;
        c.beam.nCountOfLeft = chord % 2;
        c.beam.nCountOfRight = 1 - chord % 2;
        return msg;
    }

    void DrawBitmap()
    {
        QImage& image = m_services.pageBitmap;
        // The image must get its size and background before the painter opens on it.
        image = QImage(kImageWidth, kImageHeight, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::black);
        for (int s = 0; s < kSystems; ++s) {
            for (int k = 0; k < kStaves; ++k) {
                const int top = StaffTop(s, k);
                for (int line = 0; line < 5; ++line)
                    painter.drawLine(kLeft, top + line * kSpace, kLeft + kStaffWidth, top + line * kSpace);
                for (int b = 0; b < kBars; ++b) {
                    const int x = kLeft + (b + 1) * kBarWidth;
                    painter.drawLine(x, top, x, top + 4 * kSpace);
                    for (int c = 0; c < kChords; ++c) {
                        const int step = (c + b + k) % 7 - 3;
                        // A step is 10 pixels from the middle line: step -3 gives top + 40 - 30 =
                        // top + 10.
                        const int y = top + 2 * kSpace + step * kSpace / 2;
                        // The centre is 10 pixels right of ChordX, so the head's left edge falls
                        // about where the chord message puts its x.
                        painter.drawEllipse(QPoint(kLeft + ChordX(b, c) + 10, y), 11, 8);
                    }
                }
            }
        }
    }

    void MakeStaffTable()
    {
        for (int s = 0; s < kSystems; ++s) {
            for (int k = 0; k < kStaves; ++k) {
                RecognizedStaff staff;
                staff.nLeft = kLeft;
                staff.nRight = kLeft + kStaffWidth;
                staff.nSystem = s;
                staff.nSpacing = kSpace * 1024;
                // One entry per pixel column of the staff. The lines are level, so a row holds one
                // value throughout: 250 * 1024 = 256000 for the page's first line.
                for (int line = 0; line < 5; ++line)
                    staff.lineY[line].assign(kStaffWidth, (StaffTop(s, k) + line * kSpace) * 1024);
                m_services.staffData.staves.push_back(staff);
            }
        }
        m_services.staffData.nPageStaffSpacing = kSpace * 1024;
    }

    std::vector<std::vector<SEMMsg>> m_bars;
    std::vector<std::vector<SEMMsg>> m_work;
    std::vector<SEMBar> m_barRecords;
    std::vector<SEMStaff> m_staffRecords;
    std::vector<SEMSystem> m_systemRecords;
    SEMPage m_page;
    SEMMusicData m_data;
    SemPageServices m_services;
};

void BM_BuildA4Page_8Systems2Staves6Bars8Chords(benchmark::State& state)
{
    (void)benchlog::kQuiet;
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();
    ApplicationMode::Set(ApplicationMode::kScan);
    SyntheticPage page;
    int chords = 0;
    int beamed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SEMMusicData* data = page.FreshTree();
        auto score = std::make_unique<CScScore>();
        // A4 in millimetres, the same sheet as 2480 x 3508 pixels at 300 dpi.
        score->GetHeadSize()->SetPrintPaperWidth(210);
        score->GetHeadSize()->SetPrintPaperHeight(297);
        state.ResumeTiming();
        // The size arrays and the builder are made after the clock resumes, so their construction
        // is part of the measured time.
        CMDWordArray widths;
        CMDWordArray heights;
        CLoadSem builder(score.get(), 300, 300);
        builder.ApplySettings(0, true, true);
        builder.Load(data, &widths, &heights, &page.Services());
        state.PauseTiming();
        // Reset in each run, so the counters describe one page and not a sum. The tree offers 8 *
        // 2 * 6 * 8 = 768 chords, all in beamed pairs, to compare them with.
        chords = 0;
        beamed = 0;
        for (int i = 0; i < score->GetStaffCount(); ++i) {
            CScStaff* staff = score->GetStaffAt(i);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                // A bar's objects form a linked list of mixed kinds; the cast gives null for those
                // that are not notes.
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub;
                     sub = sub->GetNextObject()) {
                    if (auto* note = qobject_cast<CScBaseNote*>(sub)) {
                        ++chords;
                        beamed += note->GetBeam() ? 1 : 0;
                    }
                }
            }
        }
        // The score is freed before the clock resumes, which keeps its destruction out of the
        // result.
        score.reset();
        state.ResumeTiming();
    }
    state.counters["chords"] = chords;
    state.counters["beamed"] = beamed;
}

} // namespace

BENCHMARK(BM_BuildA4Page_8Systems2Staves6Bars8Chords)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
