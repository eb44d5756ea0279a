// The whole layout of a fixture score written out as text and compared with a recorded reference: every
// chord's stem direction and end, every head's side, height and accidental column, the dots, the rests and
// clefs, every slice of every column and every system of every page. The layout is made faster step by step;
// this test holds each step to the results the layout gave before.
//
// After a change that is meant to move something, record the reference anew with
//   CANTIVO_RECORD_LAYOUT_REFERENCE=1 build/tests/test_score --gtest_filter='LayoutReference*'
// and read the difference in the reference file before committing it.
#include "kit/SourceTree.h"
#include "kit/HeadlessHost.h"
#include "kit/score/ScoreBuilder.h"

#include "foundation/services/ApplicationMode.h"
#include "score/barattributes/BarAttributeChanges.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/root/ScorePageLayout.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/DeferredRelayout.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kBars = 24;

class BarWidthsChange : public HeadlessScPreferenceStates
{
public:
    bool GetState_ChangeMeasWidth() const override { return true; }
};

// A fixed sequence of small numbers, so that the fixture is the same on every run and every machine.
class Dice
{
public:
    explicit Dice(unsigned int seed) : m_nState(seed * 2654435761u + 1u) {}
    int Roll(int sides)
    {
        m_nState = m_nState * 1103515245u + 12345u;
        return static_cast<int>((m_nState >> 16) % static_cast<unsigned int>(sides));
    }

private:
    unsigned int m_nState;
};

class LayoutReferenceTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
        ScPreferenceStates::Register(&m_widths);
    }
    void TearDown() override
    {
        ResetDeferredRelayout();
        kit::UseHeadless<ScPreferenceStates, HeadlessScPreferenceStates>();
        ApplicationMode::Reset();
    }

    static CScStem* AddChord(CScBar* bar, int time, unsigned char type, unsigned char dots,
                             const QVector<QPair<int, int>>& heads, unsigned char voice,
                             const QVector<int>& shownNatural = {})
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, dots);
        chord->SetVoice(voice);
        bar->AddSubObject(chord);
        for (const auto& [step, alter] : heads) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            head->SetMIDIKey(
                static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0) + alter));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
            // An accidental the writer entered stays shown in the notation layout; 2 is a shown natural.
            if (alter != 0 || shownNatural.contains(step))
                head->SetVarietyShow(true);
        }
        return chord;
    }
    static void AddRest(CScBar* bar, int time, unsigned char type, unsigned char voice)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(type, 0);
        rest->SetVoice(voice);
        bar->AddSubObject(rest);
    }

    // Five staves (the second at 75 %, the fourth in the bass clef, the last a horn in F in three flats):
    // chords of one to four heads with seconds and altered heads (so that accidentals stack in several
    // columns), dotted notes, beamed eighths, rests, a second voice in the third staff and clef changes
    // inside bars.
    void BuildScore()
    {
        m_score = kit::MakeNewScore({"Flute", "Oboe", "Viola", "Cello", "Horn"}, kBars);
        m_score->GetNoteSpaceInfo()->SetNoteSpaceSetDefVal(true);
        const QVector<CScStaff*> staves = kit::AllStaves(m_score.get());
        ASSERT_EQ(staves.size(), 5);
        staves[1]->SetStaffValue61(75);
        // The horn sounds a fifth below its written notes.
        CScPart* horn = staves[4]->GetPart();
        horn->SetPartTranspose(-7);
        horn->SetPartDiat(-4);
        horn->SetScoreTranspose(-7);
        horn->SetScoreDiat(-4);
        CScPart* part = staves[0]->GetPart();
        for (int s = 0; s < staves.size(); ++s) {
            Dice dice(static_cast<unsigned int>(s + 1));
            const int base = s == 3 ? 21 : 33;
            for (int b = 0; b < kBars; ++b) {
                CScBar* bar = staves[s]->GetBarAt(b);
                bar->SetClefType(s == 3 ? 2 : 1);
                if (s == 4)
                    bar->SetKeySign(2, 3);
                int time = 0;
                QVector<CScStem*> eighths;
                while (time < 1920) {
                    const int pick = dice.Roll(8);
                    if (pick == 0 && time % 480 == 0) {
                        AddRest(bar, time, 3, 1);
                        time += 480;
                        continue;
                    }
                    const bool eighth = pick >= 5 && time % 480 == 0 && time <= 1440;
                    const bool dotted = pick == 4 && time <= 960 && time % 480 == 0;
                    QVector<QPair<int, int>> heads;
                    QVector<int> naturals;
                    int step = base + dice.Roll(11);
                    const int count = 1 + dice.Roll(4);
                    for (int h = 0; h < count; ++h) {
                        const int roll = dice.Roll(5);
                        heads.append({step, roll == 0 ? -1 : (roll == 1 ? 1 : 0)});
                        if (roll == 2)
                            naturals.append(step);
                        step += 1 + dice.Roll(3);
                    }
                    if (eighth) {
                        eighths.append(AddChord(bar, time, 4, 0, heads, 1, naturals));
                        eighths.append(AddChord(bar, time + 240, 4, 0, {{heads[0].first + 1, 0}}, 1));
                        time += 480;
                    } else if (dotted) {
                        AddChord(bar, time, 3, 1, heads, 1, naturals);
                        AddChord(bar, time + 720, 4, 0, {{heads[0].first - 1, 0}}, 1);
                        time += 960;
                    } else {
                        AddChord(bar, time, 3, 0, heads, 1, naturals);
                        time += 480;
                    }
                }
                for (int i = 0; i + 1 < eighths.size(); i += 2) {
                    auto* beam = qobject_cast<CScBeam*>(part->CreateMultiNodeObject(ScKind::kBeam));
                    ASSERT_TRUE(beam);
                    ASSERT_TRUE(beam->SetBeamNotes(eighths[i], eighths[i + 1], true));
                }
                if (s == 2) {
                    AddChord(bar, 0, 2, 0, {{base - 3 + b % 5, 0}}, 2);
                    AddRest(bar, 960, 2, 2);
                }
                if (s == 0 && b % 5 == 2) {
                    auto* clef = new CScClefMsg(bar);
                    clef->SetClefType(2);
                    clef->SetTimePosition(960);
                    bar->AddSubObject(clef);
                    clef->SetPosX(150);
                }
            }
        }
    }

    // Accidentals are placed by the edits that change them, not by the bar layout: every chord places its
    // own, as entering the notes would have done.
    void ArrangeAccidentals()
    {
        for (CScStaff* staff : kit::AllStaves(m_score.get())) {
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub;
                     sub = sub->GetNextObject()) {
                    if (sub->IsKindOf(ScKind::kStem))
                        static_cast<CScStem*>(sub)->ArrangeVarieties();
                }
            }
        }
    }

    // The whole re-layout: every bar, every column, then the systems of every page filled again.
    void LayOutWholeScore()
    {
        for (CScStaff* staff : kit::AllStaves(m_score.get())) {
            for (int b = 0; b < staff->GetBarCount(); ++b)
                staff->GetBarAt(b)->UpdateLayout(0, false);
        }
        ArrangeAccidentals();
        CScPartList* partList = m_score->GetPartList();
        for (int i = 0; i < kBars; ++i)
            partList->GetGuideBarAt(i)->RecalcSpacing();
        CScPage* page = m_score->GetPageList()->GetPageAt(0);
        ReflowSystems(page, page->GetSystemAt(0), 1, 1, true, -1, false);
    }

    // A key change from the first bar on in every staff, as one edit: the bars wait in the deferred
    // re-layout and the flush lays them out, re-spaces the columns and re-flows the pages.
    void ChangeKeyOfWholeScore(unsigned char kind, unsigned char count)
    {
        CScKeySignMsg key(nullptr);
        key.SetKey(kind, count);
        BeginDeferredRelayout();
        for (CScStaff* staff : kit::AllStaves(m_score.get())) {
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                ChangeKeySign(bar, &key, true, 0, false, false);
                bar->UpdateLayout(0, true);
            }
        }
        FlushDeferredRelayout();
        ArrangeAccidentals();
    }

    static void WriteNote(QTextStream& out, CScObject* sub)
    {
        if (sub->IsKindOf(ScKind::kStem)) {
            auto* chord = static_cast<CScStem*>(sub);
            out << "  chord t" << chord->GetTimePosition() << " v" << chord->GetVoice() << " x"
                << chord->GetPosX() << " dir" << chord->GetAutoStemType() << " end" << chord->GetLinePosY()
                << " dots" << chord->GetDotCount() << "@" << chord->GetDotPosX() << '\n';
            for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                out << "    head s" << head->GetDiat() << " k" << head->GetMIDIKey() << " x"
                    << head->GetPosX() << " y" << head->GetHeadPosY() << " acc" << head->CalcVarietyKind(true)
                    << (head->IsShowVariety() ? "+" : "-") << "@" << head->GetVarietyPosX() << '\n';
            }
        } else if (sub->IsKindOf(ScKind::kRest)) {
            out << "  rest t" << sub->GetTimePosition() << " x" << sub->GetPosX() << " y" << sub->GetPosY()
                << '\n';
        } else if (sub->IsKindOf(ScKind::kClef)) {
            out << "  clef t" << sub->GetTimePosition() << " x" << sub->GetPosX() << '\n';
        }
    }

    QString Snapshot()
    {
        QString text;
        QTextStream out(&text);
        CScPageList* pages = m_score->GetPageList();
        for (int p = 0; p < pages->GetPageCount(); ++p) {
            CScPage* page = pages->GetPageAt(p);
            for (int i = 0; page && i < page->GetSystemCount(); ++i) {
                CScSystem* system = page->GetSystemAt(i);
                out << "page " << p << " system " << i << " bars " << system->GetFirstBarNo() << "+"
                    << system->GetBarCount() << " at " << system->GetOffsetPoint().x() << ","
                    << system->GetOffsetPoint().y() << " width " << system->GetWidth() << '\n';
            }
        }
        CScPartList* partList = m_score->GetPartList();
        for (int i = 0; i < kBars; ++i) {
            CScGuideBar* column = partList->GetGuideBarAt(i);
            out << "column " << i << " width " << column->GetViewWidth() << " ideal "
                << column->GetIdealWidth() << " slices";
            for (CScObject* sub = column->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kTimeSlice))
                    out << ' ' << sub->GetTimePosition() << ':' << sub->GetBasePosX() << '>'
                        << column->GetTimeSlicePosX(sub);
            }
            out << '\n';
        }
        const QVector<CScStaff*> staves = kit::AllStaves(m_score.get());
        for (int s = 0; s < staves.size(); ++s) {
            for (int b = 0; b < staves[s]->GetBarCount(); ++b) {
                CScBar* bar = staves[s]->GetBarAt(b);
                out << "staff " << s << " bar " << b << '\n';
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject())
                    WriteNote(out, sub);
            }
        }
        return text;
    }

    BarWidthsChange m_widths;
    std::unique_ptr<CScScore> m_score;
};

QString ReferencePath()
{
    return kit::SourcePath(QStringLiteral("tests/data/whole-score-layout.txt"));
}

TEST_F(LayoutReferenceTest, TheWholeLayoutMatchesItsRecordedReference)
{
    BuildScore();
    LayOutWholeScore();
    QString actual = QStringLiteral("# after the whole re-layout\n") + Snapshot();
    ChangeKeyOfWholeScore(1, 2);
    actual += QStringLiteral("# after a key change to two sharps over the whole score\n") + Snapshot();
    // One edit: a head added to a chord of bar 5, that bar laid out and spaced again alone.
    CScStem* chord = nullptr;
    for (CScObject* sub = m_score->GetStaffAt(0)->GetBarAt(5)->GetFirstSubObject(); sub && !chord;
         sub = sub->GetNextObject())
        chord = qobject_cast<CScStem*>(sub);
    ASSERT_TRUE(chord);
    auto* head = new CScNoteHead(chord);
    head->SetDiat(static_cast<unsigned char>(chord->GetFirstNoteHead()->GetDiat() - 1));
    head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(head->GetDiat(), 0) + 1));
    head->UpdatePosY(false, false, false);
    chord->InsertNoteHead(head);
    m_score->GetStaffAt(0)->GetBarAt(5)->UpdateLayoutAndSpacing(0);
    actual += QStringLiteral("# after a head added in bar 5\n") + Snapshot();

    QFile file(ReferencePath());
    if (qEnvironmentVariableIsSet("CANTIVO_RECORD_LAYOUT_REFERENCE")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write(actual.toUtf8());
        GTEST_SKIP() << "reference recorded in " << ReferencePath().toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << ReferencePath().toStdString();
    const QStringList expected = QString::fromUtf8(file.readAll()).split('\n');
    const QStringList lines = actual.split('\n');
    // The first line that differs says where the layout moved; the section header above it says when.
    QString section;
    for (int i = 0; i < std::min(expected.size(), lines.size()); ++i) {
        if (expected[i].startsWith('#'))
            section = expected[i];
        ASSERT_EQ(lines[i].toStdString(), expected[i].toStdString())
            << "line " << i + 1 << ", " << section.toStdString();
    }
    EXPECT_EQ(lines.size(), expected.size());
}

// The fixture exercises what the comparison is meant to guard: accidentals in more than one column, heads on
// both sides of a stem, stems both ways, and several systems.
TEST_F(LayoutReferenceTest, TheFixtureCoversStackedAccidentalsSecondsAndSeveralSystems)
{
    BuildScore();
    LayOutWholeScore();
    QSet<int> accidentalColumns;
    int headsBesideTheStem = 0;
    QSet<int> directions;
    for (CScStaff* staff : kit::AllStaves(m_score.get())) {
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScStem*>(sub);
                if (!chord)
                    continue;
                directions.insert(chord->GetAutoStemType());
                QSet<int> columns;
                for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                    if (head->IsShowVariety())
                        columns.insert(head->GetVarietyPosX());
                    headsBesideTheStem += head->GetPosX() != 0 ? 1 : 0;
                }
                accidentalColumns.insert(columns.size());
            }
        }
    }
    EXPECT_TRUE(accidentalColumns.contains(2));
    EXPECT_GT(headsBesideTheStem, 20);
    EXPECT_EQ(directions, QSet<int>({1, 2}));
    CScPageList* pages = m_score->GetPageList();
    ASSERT_GE(pages->GetPageCount(), 2);
    EXPECT_GE(pages->GetPageAt(0)->GetSystemCount() + pages->GetPageAt(1)->GetSystemCount(), 3);
}

} // namespace
