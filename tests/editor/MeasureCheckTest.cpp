#include "EditorFixture.h"

#include "editor/services/EditorHost.h"
#include "foundation/core/CMFraction.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/spacing/CScGuideBar.h"

using namespace editortest;

namespace {

class ListingHost : public HeadlessEditorHost
{
public:
    bool AskContinueCorrection(const QString&, const QString& bars, const QString&) override
    {
        asked = true;
        list = bars;
        return true;
    }
    bool asked = false;
    QString list;
};

struct Meter
{
    int up;
    int down;
};

void SetMeter(CScBar* bar, Meter meter)
{
    auto* sign = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
    ASSERT_NE(sign, nullptr);
    sign->SetTimeUp(meter.up);
    sign->SetTimeDn(meter.down);
}

void AddWholeRest(CScBar* bar)
{
    auto* rest = new CScRest(bar);
    rest->SetTimePosition(0);
    rest->SetNoteDuration(1, 0);
    rest->SetVoice(1);
    bar->AddSubObject(rest);
}

// count chords of one value in voice 1, one after the other from the bar's start.
void FillBar(CScScore* score, CScBar* bar, int count, unsigned char type, unsigned char dots)
{
    const int ticks = score->GetNoteTicks(type, static_cast<char>(dots));
    for (int i = 0; i < count; ++i) {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(i * ticks);
        chord->SetNoteDuration(type, dots);
        chord->SetVoice(1);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(35);
        head->SetMIDIKey(static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(35, 0)));
        chord->InsertNoteHead(head);
    }
}

class MeasureCheckTest : public EditorTest
{
};

// A voice in 3/2 over a piano in 9/4 with shared bar lines: three halves fill the voice's bar as three dotted
// halves fill the piano's, whichever of the two meters the column counts in. Each staff is judged by its own
// meter, so full bars are not named and a short bar of either staff still is. A whole rest alone rests
// through its bar in either meter.
TEST_F(MeasureCheckTest, EachStaffIsJudgedByItsOwnMeter)
{
    const Meter threeHalves{3, 2};
    const Meter nineQuarters{9, 4};
    struct Case
    {
        const char* name;
        Meter column;
        int shortStaff; // staff (0 voice, 1 and 2 piano) whose third bar lacks a note, -1 for none
        int restStaff;  // staff whose third bar holds a whole rest alone, -1 for none
        QString listed;
    };
    const Case cases[] = {
        {"column in 9/4, all full", nineQuarters, -1, -1, QString()},
        {"column in 3/2, all full", threeHalves, -1, -1, QString()},
        {"column in 9/4, voice short", nineQuarters, 0, -1, QStringLiteral("\n3.\n\n\n")},
        {"column in 3/2, voice short", threeHalves, 0, -1, QStringLiteral("\n3.\n\n\n")},
        {"column in 9/4, left hand short", nineQuarters, 2, -1, QStringLiteral("\n3.\n\n\n")},
        {"column in 3/2, right hand short", threeHalves, 1, -1, QStringLiteral("\n3.\n\n\n")},
        {"column in 9/4, voice rests", nineQuarters, -1, 0, QString()},
        {"column in 3/2, voice rests", threeHalves, -1, 0, QString()},
        {"column in 3/2, left hand rests", threeHalves, -1, 2, QString()},
    };
    for (const Case& c : cases) {
        ListingHost host;
        EditorHost::Register(&host);
        auto score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), {1, 2}, 4);
        kit::AppendSystem(kit::AppendPage(score.get()), 4);
        for (int b = 0; b < 4; ++b)
            score->GetPartList()->GetGuideBarAt(b)->SetBarTime(CMFraction(c.column.up, c.column.down), false);
        const QVector<CScStaff*> staves = kit::AllStaves(score.get());
        ASSERT_EQ(staves.size(), 3);
        for (int s = 0; s < 3; ++s) {
            for (int b = 0; b < 4; ++b) {
                CScBar* bar = staves[s]->GetBarAt(b);
                const int count = s == c.shortStaff && b == 2 ? 2 : 3;
                SetMeter(bar, s == 0 ? threeHalves : nineQuarters);
                if (s == c.restStaff && b == 2)
                    AddWholeRest(bar);
                else if (s == 0)
                    FillBar(score.get(), bar, count, 2, 0);
                else
                    FillBar(score.get(), bar, count, 2, 1);
            }
        }
        score->UpdateVoiceInfo();
        EXPECT_EQ(CFrameView::CheckIncompleteMeasures(nullptr, score.get()), c.shortStaff >= 0) << c.name;
        EXPECT_EQ(host.asked, c.shortStaff >= 0) << c.name;
        EXPECT_EQ(host.list.toStdString(), c.listed.toStdString()) << c.name;
        EditorHost::Register(nullptr);
    }
}

} // namespace
