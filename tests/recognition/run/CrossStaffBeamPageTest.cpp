// A piano's beam that crosses between its two staves: the group's first notes stand in the bass staff with
// their stems up, its last ones in the treble staff with their stems down, the beam between the staves.
// Recognised, the notes are one beamed group of the upper staff's bar with the value the beams give, each
// head pitched by the staff it is printed in, and both bars fill their meter.

#include "RealModelRun.h"

#include "kit/TempFolder.h"
#include "score/connectors/CScBeam.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr ushort kGClef = 0xF026;
constexpr ushort kFClef = 0xF024;
constexpr ushort kDigitFour = 0xF034;
constexpr ushort kBlackHead = 0xF0D9;

constexpr int kWidth = 2000;
constexpr int kHeight = 1100;
// A staff of 7 mm at 300 dpi.
constexpr double kSpace = 300 * 7 / 25.4 / 4;
constexpr double kLeft = 330;
constexpr double kRight = 1850;
// The top lines of the treble and the bass staff.
constexpr double kUpperTop = 300;
constexpr double kLowerTop = kUpperTop + 12 * kSpace;
// The beam's middle, half way between the staves.
constexpr double kBeamY = kUpperTop + 8 * kSpace;

// A note by the staff it is printed in (0 treble, 1 bass) and its step up from that staff's bottom line.
struct PrintedNote
{
    int staff;
    int step;
};

// The page: the two staves under a brace, both clefs and 4/4 in each staff, one bar. The crossing group of
// groupNotes notes with beams beams starts the bar; quarters fill the rest of it on both staves, one
// chord a column.
void DrawCrossingPage(const QString& path, const std::vector<PrintedNote>& group, int beams, int quarters)
{
    QFont music(QStringLiteral("NeumalisSc"));
    music.setPixelSize(static_cast<int>(4 * kSpace));
    QPainterPath ink;
    auto glyph = [&](ushort code, double x, double baseline) {
        QPainterPath path;
        path.addText(QPointF(x, baseline), music, QString(QChar(code)));
        ink.addPath(path);
        return path.boundingRect();
    };
    const double tops[] = {kUpperTop, kLowerTop};
    auto bottom = [&](int staff) { return tops[staff] + 4 * kSpace; };
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 5; ++k)
            ink.addRect(QRectF(kLeft, tops[s] + k * kSpace - 1.2, kRight - kLeft, 2.4));
        // The clef's origin on the bottom line.
        glyph(s == 0 ? kGClef : kFClef, kLeft + 0.6 * kSpace, bottom(s));
        glyph(kDigitFour, kLeft + 4.2 * kSpace, tops[s] + kSpace);
        glyph(kDigitFour, kLeft + 4.2 * kSpace, tops[s] + 3 * kSpace);
    }
    // The system's opening line and its closing one run through both staves.
    for (double x : {kLeft, kRight - 3})
        ink.addRect(QRectF(x, kUpperTop - 1.2, 3, bottom(1) - kUpperTop + 2.4));

    // The group: a stem rises from a bass head to the beam's top edge and falls from a treble head to the
    // lowest beam's bottom edge; further beams lie under the first.
    const double beamHeight = 0.5 * kSpace;
    const double beamPitch = 0.8 * kSpace;
    const double lowestEdge = kBeamY + beamHeight / 2 + (beams - 1) * beamPitch;
    const double groupStep = 4.6 * kSpace;
    double x = 560;
    double firstStem = 0, lastStem = 0;
    for (size_t n = 0; n < group.size(); ++n, x += groupStep) {
        const PrintedNote& note = group[n];
        const double y = bottom(note.staff) - note.step * kSpace / 2;
        const QRectF head = glyph(kBlackHead, x, y);
        double stem = 0;
        if (note.staff == 1) {
            stem = head.right() - 2.4;
            ink.addRect(QRectF(stem, kBeamY - beamHeight / 2, 2.4, y - (kBeamY - beamHeight / 2)));
        } else {
            stem = head.left();
            ink.addRect(QRectF(stem, y, 2.4, lowestEdge - y));
        }
        (n == 0 ? firstStem : lastStem) = stem;
        // A head below a staff's bottom line stands on or through a ledger line.
        for (int ledger = -2; ledger >= note.step; ledger -= 2) {
            const double row = bottom(note.staff) - ledger * kSpace / 2;
            ink.addRect(QRectF(head.left() - 0.3 * kSpace, row - 1.2, head.width() + 0.6 * kSpace, 2.4));
        }
    }
    for (int b = 0; b < beams; ++b) {
        const double top = kBeamY - beamHeight / 2 + b * beamPitch;
        ink.addRect(QRectF(firstStem, top, lastStem + 2.4 - firstStem, beamHeight));
    }

    // The quarters: a chord in each staff per column, stems up.
    x += 2 * kSpace;
    const double quarterStep = (kRight - 3 * kSpace - x) / quarters;
    for (int q = 0; q < quarters; ++q, x += quarterStep) {
        for (int s = 0; s < 2; ++s) {
            const double y = bottom(s) - (2 + q % 3) * kSpace / 2;
            const QRectF head = glyph(kBlackHead, x, y);
            ink.addRect(QRectF(head.right() - 2.4, y - 3.5 * kSpace, 2.4, 3.5 * kSpace));
        }
    }

    // The brace left of the staves.
    const double y0 = kUpperTop;
    const double y1 = bottom(1);
    const double ym = (y0 + y1) / 2;
    const double h = y1 - y0;
    const double bx = kLeft - 1.5 * kSpace;
    const double w = kSpace;
    QPainterPath brace;
    brace.moveTo(bx + w, y0);
    brace.cubicTo(bx - 0.2 * w, y0 + 0.15 * h, bx + 0.9 * w, ym - 0.15 * h, bx, ym);
    brace.cubicTo(bx + 0.9 * w, ym + 0.15 * h, bx - 0.2 * w, y1 - 0.15 * h, bx + w, y1);
    brace.cubicTo(bx + 0.35 * w, y1 - 0.15 * h, bx + 1.4 * w, ym + 0.15 * h, bx, ym);
    brace.cubicTo(bx + 1.4 * w, ym - 0.15 * h, bx + 0.35 * w, y0 + 0.15 * h, bx + w, y0);
    ink.addPath(brace);

    QImage image(kWidth, kHeight, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ink.setFillRule(Qt::WindingFill);
    painter.fillPath(ink, Qt::black);
    painter.end();
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    ASSERT_TRUE(image.save(path));
}

using CrossStaffBeamPageTest = RealModelRunTest;

TEST_F(CrossStaffBeamPageTest, ABeamBetweenThePianosStavesJoinsOneGroupOfTheValueItsBeamsGive)
{
    struct Case
    {
        const char* name;
        std::vector<PrintedNote> group;
        int beams;
        int quarters; // after the group, to fill the bar
        std::vector<int> keys;
    };
    const Case cases[] = {
        // G3 and B3 in the bass staff's top space and above it, then D4 under the treble staff and G4.
        {"eighths rising from the bass staff", {{1, 7}, {1, 9}, {0, -1}, {0, 2}}, 1, 2, {55, 59, 62, 67}},
        {"sixteenths rising from the bass staff", {{1, 7}, {1, 9}, {0, -1}, {0, 2}}, 2, 3, {55, 59, 62, 67}},
        // From the treble staff's C4 on a ledger line down to E3 and C3 in the bass staff.
        {"eighths falling into the bass staff", {{0, -2}, {0, 1}, {1, 5}, {1, 3}}, 1, 2, {60, 65, 52, 48}},
    };
    kit::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = folder.file(QStringLiteral("crossing.png"));
        DrawCrossingPage(page, c.group, c.beams, c.quarters);
        CScScore* score = Recognise(page);
        ASSERT_NE(score, nullptr);
        ASSERT_EQ(score->GetStaffCount(), 2);
        CScBar* upper = score->GetStaffAt(0)->GetBarAt(0);
        CScBar* lower = score->GetStaffAt(1)->GetBarAt(0);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        const int wholeTicks = score->GetWholeNoteTicks();
        std::vector<CScBaseNote*> notes;
        for (CScObject* sub = upper->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* note = qobject_cast<CScBaseNote*>(sub))
                notes.push_back(note);
        }
        ASSERT_EQ(notes.size(), c.group.size() + c.quarters);
        CScBeam* beam = notes.front()->GetBeam();
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(beam->GetFirstNoteInBeam(), notes.front());
        EXPECT_EQ(beam->GetLastNoteInBeam(), notes[c.group.size() - 1]);
        double quarters = 0;
        for (size_t n = 0; n < notes.size(); ++n) {
            SCOPED_TRACE(n);
            const bool inGroup = n < c.group.size();
            EXPECT_EQ(notes[n]->GetNoteType(), inGroup ? 3 + c.beams : 3);
            EXPECT_EQ(notes[n]->GetBeam() == beam, inGroup);
            quarters += notes[n]->GetDurationExact(true) * 4 / wholeTicks;
            if (!inGroup)
                continue;
            auto* stem = qobject_cast<CScStem*>(notes[n]);
            ASSERT_NE(stem, nullptr);
            ASSERT_EQ(stem->GetNoteHeadCount(), 1);
            CScNoteHead* head = stem->GetNoteHead(0);
            EXPECT_EQ(head->GetMIDIKey(), c.keys[n]);
            EXPECT_EQ(head->GetViewBar(), c.group[n].staff == 0 ? upper : lower);
        }
        EXPECT_NEAR(quarters, 4.0, 1e-6);
        // The bass staff prints no rest under the group: its quarters sound after the group, in their
        // columns, as they do in the treble staff.
        double time = 0;
        std::vector<double> onsets;
        for (CScObject* sub = lower->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (!note)
                continue;
            if (note->IsVisible())
                onsets.push_back(time);
            time += note->GetDurationExact(true) * 4 / wholeTicks;
        }
        std::vector<double> expected;
        for (int q = 0; q < c.quarters; ++q)
            expected.push_back(4 - c.quarters + q);
        EXPECT_EQ(onsets, expected);
        EXPECT_NEAR(time, 4.0, 1e-6);
    }
}

} // namespace
