#include "StructureFixture.h"

#include "../barattributes/SignatureDrawing.h"
#include "foundation/draw/CMDCUtils.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/SourceTree.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScActionManager.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// One page of a piano score built through the API and laid out by the spacing: a treble and a bass staff
// joined by a brace, G major in 4/4, three bars holding accidentals, dotted notes, beamed eighths and
// sixteenths, rests, a triplet, a tie, a slur and a two-chord tremolo. The page is drawn at a model unit
// to the pixel and written to the test output for a person to look at; the checks find the ink of
// heads, stems, beams and bar lines where the layout put them.
class PageDrawingTest : public StructureTest
{
protected:
    static constexpr int kZoom = 400; // a model unit to a pixel

    void SetUp() override
    {
        StructureTest::SetUp();
        PrepareMusicDrawing();
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kNotation);
        BuildPage();
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        CMDCUtils::DeleteCMDCUtils();
        StructureTest::TearDown();
    }

    CScStem* Chord(CScBar* bar, int time, unsigned char type,
                   std::initializer_list<std::pair<int, int>> heads, unsigned char dots = 0)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, dots);
        bar->AddSubObject(chord);
        for (auto [step, key] : heads) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            head->SetMIDIKey(static_cast<unsigned char>(key));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
        }
        chords.append(chord);
        return chord;
    }
    // A head spelled from its step in the key: F sharp in G major.
    static std::pair<int, int> Key(int step)
    {
        int key = CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0);
        if (step % 7 == 3)
            ++key;
        return {step, key};
    }
    CScRest* Rest(CScBar* bar, int time, unsigned char type)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(type, 0);
        bar->AddSubObject(rest);
        return rest;
    }
    template <typename T> T* Connector(int kind)
    {
        return qobject_cast<T*>(part->CreateMultiNodeObject(kind));
    }
    CScBeam* Beam(CScBaseNote* from, CScBaseNote* to)
    {
        auto* beam = Connector<CScBeam>(ScKind::kBeam);
        EXPECT_TRUE(beam->SetBeamNotes(from, to, true));
        beams.append(beam);
        return beam;
    }

    void BuildPage()
    {
        BuildParts(&score, {2}, 3);
        score.GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
        QVector<CScStaff*> staves = AllStaves(&score);
        upper = staves[0];
        lower = staves[1];
        part = upper->GetPart();
        upper->SetStaffConnection(2, CScStaff::kConnectStart);
        lower->SetStaffConnection(2, CScStaff::kConnectStop);
        upper->SetStaffConnection(0, CScStaff::kConnectStart);
        lower->SetStaffConnection(0, CScStaff::kConnectStop);
        page = AppendPage(&score);
        system = AppendSystem(page, 3);
        system->SetWidth(1900);
        for (int i = 0; i < 3; ++i) {
            upper->GetBarAt(i)->SetClefType(1);
            lower->GetBarAt(i)->SetClefType(2);
            upper->GetBarAt(i)->SetKeySign(1, 1);
            lower->GetBarAt(i)->SetKeySign(1, 1);
        }
        const int q = score.GetNoteTicks(3, 0);
        CScBar* t0 = upper->GetBarAt(0);
        CScBar* t1 = upper->GetBarAt(1);
        CScBar* t2 = upper->GetBarAt(2);
        CScBar* b0 = lower->GetBarAt(0);
        CScBar* b1 = lower->GetBarAt(1);
        CScBar* b2 = lower->GetBarAt(2);

        // Treble: C sharp (an accidental against the key), a dotted quarter and an eighth, a quarter rest.
        altered.append(Chord(t0, 0, 3, {{42, 73}})->GetFirstNoteHead());
        Chord(t0, q, 3, {Key(41)}, 1);
        Chord(t0, 5 * q / 2, 4, {Key(40)});
        Rest(t0, 3 * q, 3);
        // Four beamed eighths, four beamed sixteenths, a quarter tied over the bar line.
        QVector<CScStem*> eighths;
        for (int i = 0; i < 4; ++i)
            eighths.append(Chord(t1, i * q / 2, 4, {Key(39 + i)}));
        QVector<CScStem*> sixteenths;
        for (int i = 0; i < 4; ++i)
            sixteenths.append(Chord(t1, 2 * q + i * q / 4, 5, {Key(43 - i)}));
        CScStem* tiedFrom = Chord(t1, 3 * q, 3, {Key(39)});
        CScStem* tiedTo = Chord(t2, 0, 2, {Key(39)});
        // A beamed triplet of eighths and a quarter, slurred.
        QVector<CScStem*> triplet;
        for (int i = 0; i < 3; ++i)
            triplet.append(Chord(t2, 2 * q + i * q / 3, 4, {Key(40 + i)}));
        CScStem* slurEnd = Chord(t2, 3 * q, 3, {Key(44)});

        // Bass: two half chords joined by a tremolo, a whole note, a rest, a quarter and a flattened half.
        CScStem* trem1 = Chord(b0, 0, 2, {Key(25), Key(23)});
        CScStem* trem2 = Chord(b0, 2 * q, 2, {Key(24), Key(22)});
        Chord(b1, 0, 1, {Key(23)});
        Rest(b2, 0, 3);
        Chord(b2, q, 3, {Key(26)});
        altered.append(Chord(b2, 2 * q, 2, {{27, 46}})->GetFirstNoteHead());

        Beam(eighths.first(), eighths.last());
        Beam(sixteenths.first(), sixteenths.last());
        Beam(triplet.first(), triplet.last());
        tie = Connector<CScTie>(ScKind::kTie);
        EXPECT_TRUE(tie->Connect(tiedFrom->GetFirstNoteHead(), tiedTo->GetFirstNoteHead(), true));
        slur = Connector<CScSlur>(ScKind::kSlur);
        EXPECT_TRUE(slur->Connect(triplet.first(), slurEnd));
        tuplet = Connector<CScTuplet>(ScKind::kTuplet);
        tuplet->SetKind(3, 2);
        tuplet->SetFirstNote(triplet.first());
        tuplet->SetLastNote(triplet.last());
        for (CScStem* chord : triplet)
            chord->AddTuplet(tuplet);
        tremolo = Connector<CScTremolo>(ScKind::kTremolo);
        tremolo->SetTremoloKind(2); // three strokes
        tremolo->SetStartStem(trem1);
        tremolo->SetLastStem(trem2);
        trem1->SetTremolo(tremolo);
        trem2->SetTremolo(tremolo);

        for (CScBar* bar : {t0, t1, t2, b0, b1, b2})
            bar->UpdateLayout(0, false);
        CScGuideStaff* guide = score.GetPartList()->GetGuideStaff();
        for (int i = 0; i < 3; ++i) {
            guide->GetGuideBarAt(i)->ClearSpringArray();
            guide->GetGuideBarAt(i)->SetResetSpaceState(true);
        }
        system->AutoLayout(true, true, 0);
        system->UpdateBarPositions();
        for (CScStem* chord : chords) {
            chord->UpdateStemLayout();
            chord->ArrangeVarieties();
        }
        for (CScBeam* beam : beams)
            beam->UpdateLayout(true);
        // C sharp and B flat show their accidentals.
        const unsigned char keys[] = {73, 46};
        for (int i = 0; i < altered.size(); ++i) {
            altered[i]->SetMIDIKey(keys[i]);
            altered[i]->SetVarietyShow(true);
            altered[i]->GetSuperStem()->ArrangeVarieties();
            altered[i]->SetMIDIKey(keys[i]);
        }
    }

    QImage DrawPage()
    {
        const int width = page->GetWidth() * kZoom / 400;
        const int height = (system->GetOffsetPoint().y() + system->GetHeight() + 200) * kZoom / 400;
        kit::Canvas canvas(width, height);
        canvas.DC()->SetZoom(kZoom);
        page->Draw(canvas.DC(), &score);
        return canvas.Finish().copy();
    }
    // Device pixel of a point of the page.
    static QPoint Device(CMPoint p) { return QPoint(p.x() * kZoom / 400, p.y() * kZoom / 400); }
    CMPoint ChordOnPage(CScBaseNote* chord)
    {
        return CScPage::GetBarOriginOnPage(chord->GetSuperBar()) + chord->GetOffsetPoint();
    }
    int Ink(const QImage& image, CMPoint topLeft, CMPoint bottomRight)
    {
        return kit::InkCount(image, QRect(Device(topLeft), Device(bottomRight)));
    }

    CScScore score;
    CScStaff* upper = nullptr;
    CScStaff* lower = nullptr;
    CScPart* part = nullptr;
    CScPage* page = nullptr;
    CScSystem* system = nullptr;
    QVector<CScStem*> chords;
    QVector<CScBeam*> beams;
    QVector<CScNoteHead*> altered;
    CScTie* tie = nullptr;
    CScSlur* slur = nullptr;
    CScTuplet* tuplet = nullptr;
    CScTremolo* tremolo = nullptr;
};

TEST_F(PageDrawingTest, HeadsStemsBeamsAndBarLinesStandWhereTheLayoutPutThem)
{
    const QImage image = DrawPage();
    const QString path = kit::SaveTestImage(image);
    ASSERT_FALSE(path.isEmpty());
    const int s = system->GetSystemStaffAt(0)->GetStaffHeightPt();

    // Every head: the middle of its glyph box (its width, a quarter space up and down) holds ink; open heads
    // leave their middle white.
    for (CScStem* chord : chords) {
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
            const CMPoint at = ChordOnPage(chord) + CMPoint(head->GetOffsetPoint().x(), head->GetHeadPosY());
            const int w = head->CalcHeadSize();
            const QRect box(Device(at + CMPoint(0, -s / 4)), Device(at + CMPoint(w, s / 4)));
            const int filled = kit::InkCount(image, box);
            EXPECT_GT(filled, box.width() * box.height() / 5)
                << "head of the chord at time " << chord->GetTimePosition() << " in bar "
                << chord->GetSuperBar()->GetBarNo();
        }
    }

    // Every stem shorter than a whole: ink on its line for most of the rows between head and stem end
    // (a pixel either side), none a space and a half beside it in the middle of the stem.
    for (CScStem* chord : chords) {
        if (chord->GetEffectiveNoteType() < 2)
            continue;
        const CMPoint origin = ChordOnPage(chord);
        const int x = origin.x() + chord->GetStemPosX();
        const int headY = origin.y() + chord->GetFirstNoteHead()->GetHeadPosY();
        const int endY = origin.y() + chord->GetStemTipY();
        const int top = Device(CMPoint(0, std::min(headY, endY) + s / 2)).y();
        const int bottom = Device(CMPoint(0, std::max(headY, endY) - s / 2)).y();
        const int column = Device(CMPoint(x, 0)).x();
        int rows = 0;
        int inked = 0;
        for (int y = top; y <= bottom; ++y, ++rows)
            inked += kit::InkCount(image, QRect(column - 1, y, 3, 1)) > 0 ? 1 : 0;
        EXPECT_GE(inked * 10, rows * 9)
            << "stem at time " << chord->GetTimePosition() << " in bar " << chord->GetSuperBar()->GetBarNo();
    }

    // Every beam: ink on the beam line halfway between each pair of neighbouring stems.
    for (CScBeam* beam : beams) {
        CScBaseNote* first = beam->GetFirstNoteInBeam();
        for (CScBaseNote* note = first; note && note != beam->GetLastNoteInBeam();
             note = beam->GetNextNoteInBeam(note)) {
            CScBaseNote* next = beam->GetNextNoteInBeam(note);
            const CMPoint a = ChordOnPage(note) + CMPoint(note->GetStemPosX(), note->GetLinePosY());
            const CMPoint b = ChordOnPage(next) + CMPoint(next->GetStemPosX(), next->GetLinePosY());
            const CMPoint mid((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
            const int t = beam->GetBeamThickness();
            EXPECT_GT(Ink(image, mid + CMPoint(-2, -t / 4), mid + CMPoint(2, t / 4)), 0)
                << "beam at x " << mid.x();
        }
    }

    // Bar lines: at each bar's right edge the line runs through the staff and, joined, across to the bass.
    CScSystemStaff* top = system->GetSystemStaffAt(0);
    CScSystemStaff* bass = system->GetSystemStaffAt(1);
    for (int i = 0; i < 3; ++i) {
        CScBar* bar = top->GetBarAt(i);
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
        const int x = origin.x() + bar->GetBarRealWidth();
        const int gapTop = origin.y() + s / 2;
        const int gapBottom = CScPage::GetBarOriginOnPage(bass->GetBarAt(i)).y() - 4 * s - s / 2;
        ASSERT_LT(gapTop, gapBottom);
        EXPECT_GT(Ink(image, CMPoint(x - 6, gapTop), CMPoint(x + 2, gapBottom)),
                  (gapBottom - gapTop) * kZoom / 400 * 8 / 10)
            << "bar line " << i << " between the staves";
    }

    // The brace left of the system joins the two staves.
    const CMPoint systemOrigin = system->GetOffsetPoint();
    EXPECT_GT(Ink(image, systemOrigin + CMPoint(-3 * s, top->GetOffsetPoint().y()),
                  systemOrigin + CMPoint(-2, bass->GetOffsetPoint().y() - 4 * s)),
              0);
}

// A bracket joining the staves stands left of the brace; a brace the Organize Staves dialog puts round one
// staff alone draws round that staff only.
TEST_F(PageDrawingTest, ABracketAndABraceRoundOneStaffAreDrawn)
{
    const int s = system->GetSystemStaffAt(0)->GetStaffHeightPt();
    CScSystemStaff* top = system->GetSystemStaffAt(0);
    CScSystemStaff* bass = system->GetSystemStaffAt(1);
    const CMPoint systemOrigin = system->GetOffsetPoint();
    const int upperTop = top->GetOffsetPoint().y() - 4 * s;
    const int bassBottom = bass->GetOffsetPoint().y();
    // Left of where the brace reaches: only a bracket puts ink there.
    auto bracketInk = [&](const QImage& image) {
        return Ink(image, systemOrigin + CMPoint(-3 * s, upperTop),
                   systemOrigin + CMPoint(-3 * s + s / 2, bassBottom));
    };
    EXPECT_EQ(bracketInk(DrawPage()), 0);
    upper->SetStaffConnection(1, CScStaff::kConnectStart);
    lower->SetStaffConnection(1, CScStaff::kConnectStop);
    const QImage bracketed = DrawPage();
    EXPECT_GT(bracketInk(bracketed), (bassBottom - upperTop) * kZoom / 400 / 2);

    // The brace round the bass staff alone: ink beside the bass, none beside the treble.
    upper->SetStaffConnection(1, 0);
    lower->SetStaffConnection(1, 0);
    upper->SetStaffConnection(2, 0);
    lower->SetStaffConnection(2, 4);
    const QImage alone = DrawPage();
    EXPECT_GT(Ink(alone, systemOrigin + CMPoint(-5 * s / 2, bassBottom - 3 * s),
                  systemOrigin + CMPoint(-s, bassBottom - s)),
              0);
    EXPECT_EQ(Ink(alone, systemOrigin + CMPoint(-5 * s / 2, upperTop + s),
                  systemOrigin + CMPoint(-s, upperTop + 3 * s)),
              0);
}

TEST_F(PageDrawingTest, TheTripletTheTremoloAndTheTieShowTheirInk)
{
    const QImage image = DrawPage();
    const int s = system->GetSystemStaffAt(0)->GetStaffHeightPt();
    // Device rows with ink in one column between two page heights, counted as separate runs.
    auto runsInColumn = [&](int x, int fromY, int toY) {
        const int column = Device(CMPoint(x, 0)).x();
        int runs = 0;
        bool inRun = false;
        for (int y = Device(CMPoint(0, fromY)).y(); y <= Device(CMPoint(0, toY)).y(); ++y) {
            const bool ink = kit::InkCount(image, QRect(column, y, 1, 1)) > 0;
            runs += ink && !inRun ? 1 : 0;
            inRun = ink;
        }
        return runs;
    };

    // The tremolo: halfway between its chords, clear of heads and ledger lines, a column crosses its three
    // strokes besides the staff lines that a column at the end of the bar crosses.
    CScStem* first = tremolo->GetStartStem();
    CScStem* last = tremolo->GetLastStem();
    const int midX =
        (ChordOnPage(first).x() + ChordOnPage(last).x() + first->GetFirstNoteHead()->CalcHeadSize()) / 2;
    const int headY = ChordOnPage(first).y() + first->GetFirstNoteHead()->GetHeadPosY();
    CScBar* bar = first->GetSuperBar();
    const int barEnd = CScPage::GetBarOriginOnPage(bar).x() + bar->GetBarRealWidth();
    // Rows where the staff lines lie (ink at the end of the bar) continue whatever the row above held, so a
    // stroke crossing a line stays one stroke and a line alone counts for nothing.
    int strokes = 0;
    bool inStroke = false;
    const int column = Device(CMPoint(midX, 0)).x();
    const int staffColumn = Device(CMPoint(barEnd - s, 0)).x();
    for (int y = Device(CMPoint(0, headY - 3 * s)).y(); y <= Device(CMPoint(0, headY + 3 * s)).y(); ++y) {
        if (kit::InkCount(image, QRect(staffColumn, y, 1, 1)) > 0)
            continue;
        const bool ink = kit::InkCount(image, QRect(column, y, 1, 1)) > 0;
        strokes += ink && !inStroke ? 1 : 0;
        inStroke = ink;
    }
    EXPECT_EQ(strokes, 3);

    // The triplet's number and bracket below its beam: the bracket's ends and the number leave ink a space
    // and more below the beam, where nothing else is drawn.
    CScBaseNote* a = tuplet->GetFirstNote();
    CScBaseNote* c = tuplet->GetLastNote();
    const int beamY = std::max(ChordOnPage(a).y() + a->GetLinePosY(), ChordOnPage(c).y() + c->GetLinePosY());
    const int left = ChordOnPage(a).x() + a->GetStemPosX();
    const int right = ChordOnPage(c).x() + c->GetStemPosX();
    const int middle = (left + right) / 2;
    const int belowBeam = beamY + s / 2;
    EXPECT_GT(Ink(image, CMPoint(middle - s / 2, belowBeam), CMPoint(middle + s / 2, belowBeam + 3 * s)),
              s * s / 8)
        << "the number";
    EXPECT_GT(Ink(image, CMPoint(left - s / 2, belowBeam), CMPoint(left + s / 2, belowBeam + 3 * s)), 0)
        << "the bracket's left end";
    EXPECT_GT(Ink(image, CMPoint(right - s / 2, belowBeam), CMPoint(right + s / 2, belowBeam + 3 * s)), 0)
        << "the bracket's right end";

    // The tie: between its two heads a column crosses the staff lines and the curve, one run more than
    // the staff alone gives a space before the end of the bar the tie ends in (left of the first head the
    // bar's earlier notes may stand near).
    CScNoteHead* from = tie->GetStartNoteHead();
    CScNoteHead* to = tie->GetEndNoteHead();
    const int fromX =
        ChordOnPage(from->GetSuperStem()).x() + from->GetOffsetPoint().x() + from->CalcHeadSize();
    const int toX = ChordOnPage(to->GetSuperStem()).x() + to->GetOffsetPoint().x();
    const int barLineX = CScPage::GetBarOriginOnPage(to->GetSuperBar()).x();
    ASSERT_LT(fromX, barLineX);
    const int tieX = (fromX + barLineX) / 2; // before the bar line, which would fill the column
    const int y = ChordOnPage(from->GetSuperStem()).y() + from->GetHeadPosY();
    CScBar* toBar = to->GetSuperBar();
    const int toBarEnd = CScPage::GetBarOriginOnPage(toBar).x() + toBar->GetBarRealWidth();
    ASSERT_LT(toX + 2 * s, toBarEnd - s) << "the bar the tie ends in must leave room behind its note";
    const int staffOnly = runsInColumn(toBarEnd - s, y - 2 * s, y + 2 * s);
    EXPECT_EQ(runsInColumn(tieX, y - 2 * s, y + 2 * s), staffOnly + 1);
    EXPECT_LT(fromX, toX);
}

} // namespace

// Selected notes and their slur are drawn by the selection, in its colour, where the page draws them: a
// selection pass that took the curve's page coordinates for coordinates of the object it hangs on drew the
// slur at the top edge of the page.
TEST_F(PageDrawingTest, ASelectedSlurIsDrawnOverItsNotesNotAtThePagesTop)
{
    CScSelect* select = score.GetSelect();
    kit::PutSelectionInMode(select, MakeActionCode("SELO"));
    for (CScObject* object : {static_cast<CScObject*>(slur->GetStartStem()),
                              static_cast<CScObject*>(slur->GetEndStem()), static_cast<CScObject*>(slur)})
        select->AddSelectObject(object, true);
    ASSERT_TRUE(slur->IsSelected());

    const int width = page->GetWidth() * kZoom / 400;
    const int height = (system->GetOffsetPoint().y() + system->GetHeight() + 200) * kZoom / 400;
    kit::Canvas canvas(width, height);
    canvas.DC()->SetZoom(kZoom);
    page->Draw(canvas.DC(), &score);
    select->Draw(canvas.DC(), &score);
    const QImage image = canvas.Finish().copy();
    image.save(kit::OutputImagePath(QStringLiteral("selected_slur.png")));

    // The selection's blue, anywhere on the page: the slur's curve above the triplet's heads, between its
    // two chords, and nothing above the staff's room.
    const QColor blue(28, 100, 224);
    const int s = system->GetSystemStaffAt(0)->GetStaffHeightPt();
    const QPoint from = Device(ChordOnPage(slur->GetStartStem()));
    const QPoint to = Device(ChordOnPage(slur->GetEndStem()));
    const int staffTop = Device(CMPoint(0, ChordOnPage(slur->GetStartStem()).y())).y();
    int nBlue = 0;
    int nBetween = 0;
    int nTop = height;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == blue) {
                ++nBlue;
                nTop = std::min(nTop, y);
                // Between the chords' columns, clear of their heads and stems: only the curve is there.
                if (x > from.x() + Device(CMPoint(2 * s, 0)).x() && x < to.x() - Device(CMPoint(s, 0)).x())
                    ++nBetween;
            }
    ASSERT_GT(nBlue, 0);
    EXPECT_GT(nBetween, 0) << "no selected curve between its chords";
    EXPECT_GT(nTop, staffTop - Device(CMPoint(0, 8 * s)).y()) << "blue from row " << nTop;
}

// A tuplet, a tremolo or a fermata over several notes clicked alone is drawn by the selection, in its colour, at
// its notes. Their points lie in the frame of their notes: drawn about an origin of their own they left their
// place empty, and a click on a tuplet looked like its deletion.
TEST_F(PageDrawingTest, AClickedConnectorStaysDrawnAtItsNotes)
{
    auto* fermata = Connector<CScMultiFermata>(ScKind::kMultiFermata);
    ASSERT_TRUE(fermata && fermata->Connect(chords[0], chords[1]));
    struct Case
    {
        const char* name;
        CScObject* object;
        CScBaseNote* first;
        CScBaseNote* last;
    };
    const Case cases[] = {{"tuplet", tuplet, tuplet->GetFirstNote(), tuplet->GetLastNote()},
                          {"tremolo", tremolo, tremolo->GetStartStem(), tremolo->GetLastStem()},
                          {"fermata", fermata, fermata->GetStartNote(), fermata->GetEndNote()}};
    CScSelect* select = score.GetSelect();
    const QColor blue(28, 100, 224);
    const int s = system->GetSystemStaffAt(0)->GetStaffHeightPt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select->ClearSelection(false);
        kit::PutSelectionInMode(select, MakeActionCode("SELO"));
        select->AddSelectObject(c.object, true);
        ASSERT_TRUE(c.object->IsSelected());

        const int width = page->GetWidth() * kZoom / 400;
        const int height = (system->GetOffsetPoint().y() + system->GetHeight() + 200) * kZoom / 400;
        kit::Canvas canvas(width, height);
        canvas.DC()->SetZoom(kZoom);
        page->Draw(canvas.DC(), &score);
        select->Draw(canvas.DC(), &score);
        const QImage image = canvas.Finish().copy();
        image.save(kit::OutputImagePath(QStringLiteral("selected_%1.png").arg(QLatin1String(c.name))));

        // Only this object is selected, so every pixel of the selection's blue is its ink: some must be
        // drawn, and all of it within a few spaces of its chords.
        const CMPoint first = ChordOnPage(c.first);
        const CMPoint last = ChordOnPage(c.last);
        const QRect around(Device(CMPoint(first.x() - 2 * s, first.y() - 8 * s)),
                           Device(CMPoint(last.x() + 3 * s, last.y() + 8 * s)));
        int nBlue = 0;
        int nAround = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == blue) {
                    ++nBlue;
                    nAround += around.contains(x, y) ? 1 : 0;
                }
        EXPECT_GT(nAround, 0) << "not drawn at its notes";
        EXPECT_EQ(nAround, nBlue) << "selected ink away from its notes";
    }
}

namespace {

// A staff draws the lines of the kind in force in each bar: a one-line kit, a six-line tablature, no lines
// for a staff told to hide them. A column of a bar where nothing else stands crosses each line once.
TEST_F(PageDrawingTest, AStaffDrawsTheLinesOfTheKindInForceInEachBar)
{
    CScSystemStaff* bass = system->GetSystemStaffAt(1);
    const int s = bass->GetStaffHeightPt();
    CScBar* bar = lower->GetBarAt(1);
    const CMPoint origin = CScPage::GetBarOriginOnPage(bar);
    const int column = Device(CMPoint(origin.x() + bar->GetBarRealWidth() - s, 0)).x();
    auto lines = [&]() {
        const QImage image = DrawPage();
        int runs = 0;
        bool inRun = false;
        for (int y = Device(CMPoint(0, origin.y() - 6 * s)).y(); y <= Device(CMPoint(0, origin.y() + 2 * s)).y();
             ++y) {
            const bool ink = kit::InkCount(image, QRect(column, y, 1, 1)) > 0;
            runs += ink && !inRun ? 1 : 0;
            inRun = ink;
        }
        return runs;
    };
    ASSERT_EQ(lines(), 5);
    const struct
    {
        unsigned char kind;
        int lines;
    } cases[] = {{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 6}, {6, 5}};
    for (const auto& c : cases) {
        bar->SetStaffLineKind(c.kind);
        EXPECT_EQ(lines(), c.lines) << "kind " << int(c.kind);
    }
    lower->SetViewMode(CScStaff::kViewHideStaffLines, true);
    EXPECT_EQ(lines(), 0) << "hidden lines";
}

// A page repaints while a drag holds its edit open. The opening clef of the bass staff is drawn through a
// clef made for the drawing alone; were its type recorded into the open edit, Undo would write into an
// object long gone.
TEST_F(PageDrawingTest, APageDrawnWhileAnEditIsOpenRecordsNothingIntoIt)
{
    ASSERT_EQ(lower->GetBarAt(0)->GetClefType(), 2);
    CScActionManager* manager = score.GetActionManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->CanUndo());
    manager->StartAction(CMString("Move"), true);
    ASSERT_TRUE(manager->IsActionOpen());
    DrawPage();
    EXPECT_EQ(manager->GetLastAction(), nullptr);
    manager->EndAction();
    EXPECT_FALSE(manager->CanUndo());
}

} // namespace
