#pragma once

#include "ScoreFixture.h"
#include "foundation/services/ApplicationMode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>

// Scores of the notation layout built bar by bar, with chords and rests placed as note input leaves them.
class ScoreWalksTest : public ScoreTest
{
protected:
    void SetUp() override
    {
        ScoreTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
    }

    // A quarter chord (voice 1 unless given) of one head per step at a time of the bar.
    static CScStem* AddChord(CScBar* bar, int time, const QVector<int>& steps = {4}, unsigned char voice = 1)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(3, 0);
        chord->SetVoice(voice);
        bar->AddSubObject(chord);
        for (int step : steps) {
            auto* head = new CScNoteHead(chord);
            head->SetDiat(static_cast<unsigned char>(step));
            head->SetMIDIKey(
                static_cast<unsigned char>(CScNoteHead::CalcMIDIKeyOf(static_cast<short>(step), 0)));
            head->UpdatePosY(false, false, false);
            chord->InsertNoteHead(head);
        }
        chord->UpdateStemLayout();
        return chord;
    }

    static CScRest* AddRest(CScBar* bar, int time, unsigned char code = 3, unsigned char voice = 1)
    {
        auto* rest = new CScRest(bar);
        rest->SetTimePosition(time);
        rest->SetNoteDuration(code, 0);
        rest->SetVoice(voice);
        bar->AddSubObject(rest);
        return rest;
    }

    // A voice of a bar in child order, each chord or rest as its letter (n a chord, r a rest, h a rest not
    // shown), time, "/" and value code, a dot for each dot: "n0/3 r480/2.".
    static std::string VoiceLine(CScBar* bar, unsigned char voice)
    {
        QStringList line;
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (!note || note->IsDeleted() || std::max<int>(note->GetVoice(), 1) != voice)
                continue;
            const char* letter = qobject_cast<CScStem*>(sub) ? "n" : sub->IsVisible() ? "r" : "h";
            line.append(QString("%1%2/%3%4")
                            .arg(QLatin1String(letter))
                            .arg(note->GetTimePosition())
                            .arg(note->GetNoteType())
                            .arg(QString(note->GetDotCount(), QLatin1Char('.'))));
        }
        return line.join(QLatin1Char(' ')).toStdString();
    }
};
