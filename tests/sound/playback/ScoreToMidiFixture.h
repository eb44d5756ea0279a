/*
 * Builds small scores from the model's own classes, has the renderer write them as a MIDI file in
 * memory, and parses that file back into events a test can compare. MakeScore comes first, since
 * the note, time signature and export helpers all work on the score and staves it leaves behind.
 * NoteOns and MetaAt then pick the events of interest from one parsed track.
 */
#pragma once

#include "kit/SmfReader.h"
#include "kit/score/ScoreBuilder.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/midi/VelocityVariation.h"
#include "sound/playback/CScScoreToMidi.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Small scores built through the model's own calls, rendered by the renderer and read back.
class ScoreToMidiTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ResetVelocityVariation();
        CDlgPreference_General::SetState_Play_PlayMetronome(false);
    }
    void TearDown() override
    {
        // The metronome setting is static and would reach the next test, so it is switched off
        // here as well as in SetUp.
        CDlgPreference_General::SetState_Play_PlayMetronome(false);
        score.reset();
        kit::ScoreTest::TearDown();
    }

    // staffCounts parts (one entry a part) of bars bars, all shown in one system.
    void MakeScore(const QVector<int>& staffCounts, int bars)
    {
        // A second call in the same test destroys the previous score, so staff and bar pointers
        // taken from it must not be used afterwards.
        score = std::make_unique<CScScore>();
        kit::BuildParts(score.get(), staffCounts, bars);
        kit::AppendSystem(kit::AppendPage(score.get()), bars);
        staves = kit::AllStaves(score.get());
        for (CScStaff* staff : staves)
            for (int i = 0; i < bars; ++i)
                staff->GetBarAt(i)->SetClefType(1);
    }
    CScGuideBar* Column(int index) { return score->GetPartList()->GetGuideStaff()->GetGuideBarAt(index); }
    void SetTime(int column, int up, int down)
    {
        for (CScStaff* staff : staves) {
            auto* time = qobject_cast<CScTimeSignMsg*>(staff->GetBarAt(column)->GetTimeSign());
            ASSERT_NE(time, nullptr);
            time->SetTimeUp(static_cast<unsigned char>(up));
            time->SetTimeDn(static_cast<unsigned char>(down));
        }
        // The time is set twice, in the signs of every staff's bar and in the guide bar of the
        // column; a change to one alone would leave the two disagreeing.
        Column(column)->SetBarTime(CMFraction(up, down), false);
    }
    // A chord of one head of the key, type 3 a quarter, 4 an eighth.
    CScStem* AddNote(CScBar* bar, int time, unsigned char type, int key, int velocity = 100)
    {
        auto* chord = new CScStem(bar);
        chord->SetTimePosition(time);
        chord->SetNoteDuration(type, 0);
        bar->AddSubObject(chord);
        auto* head = new CScNoteHead(chord);
        head->SetDiat(30);
        // Key and velocity are narrowed to a byte, so a value above 255 wraps instead of failing:
        // 316 would become key 60.
        head->SetMIDIKey(static_cast<unsigned char>(key));
        head->SetVelocity(static_cast<unsigned char>(velocity));
        chord->InsertNoteHead(head);
        return chord;
    }
    // Quarters of the keys one after the other, four to a 4/4 bar, from the staff's first bar on.
    void AddQuarters(CScStaff* staff, const std::vector<int>& keys)
    {
        // Index 5 gives bar 5 / 4 = 1 and beat 5 % 4 = 1, so the sixth key sits at tick 480 of the
        // second bar. The staff needs a bar for every four keys begun.
        for (size_t i = 0; i < keys.size(); ++i)
            AddNote(staff->GetBarAt(static_cast<int>(i / 4)), static_cast<int>(i % 4) * 480, 3, keys[i]);
    }
    kit::SmfFile Export()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        renderer.ExportMidiFile(&buffer, score->GetPartList());
        kit::SmfFile file;
        QString error;
        // This has to be EXPECT, as ASSERT cannot return from a function with a result. After a
        // parse error the test goes on with whatever the reader left in the file.
        EXPECT_TRUE(kit::ReadSmf(bytes, &file, &error)) << error.toStdString();
        return file;
    }
    struct Note
    {
        unsigned tick;
        int channel;
        int key;
        int velocity;
    };
    static std::vector<Note> NoteOns(const kit::SmfTrack& track)
    {
        std::vector<Note> notes;
        // A note-on with velocity 0 means note-off in MIDI, so it is left out. The low four bits
        // of the status are the channel, 0 to 15.
        for (const kit::SmfEvent& e : track.events)
            if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0)
                notes.push_back({e.nTick, e.bytes[0] & 0x0F, e.bytes[1], e.bytes[2]});
        return notes;
    }
    static std::vector<std::vector<unsigned char>> MetaAt(const kit::SmfTrack& track, unsigned char type)
    {
        std::vector<std::vector<unsigned char>> found;
        for (const kit::SmfEvent& e : track.events)
            if (e.bytes.size() >= 2 && e.bytes[0] == 0xFF && e.bytes[1] == type) {
                std::vector<unsigned char> data(e.bytes.begin() + 2, e.bytes.end());
                // The first byte of each result is the event's tick cut to its low eight bits,
                // with the event's own bytes after it. Tick 0 stays 0, but 480 (0x1E0) shows as
                // 224, and 256 cannot be told from 0.
                data.insert(data.begin(), static_cast<unsigned char>(e.nTick));
                found.push_back(data);
            }
        return found;
    }

    std::unique_ptr<CScScore> score;
    // Plain pointers into the score; they dangle once it is reset or rebuilt.
    QVector<CScStaff*> staves;
    CScScoreToMidi renderer;
};
