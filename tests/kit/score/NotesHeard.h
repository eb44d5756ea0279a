#pragma once

#include "score/services/ScNotePreview.h"
#include "score/services/ScPreferenceStates.h"

#include <QVector>

namespace kit {

// Keeps the keys of every chord the editor asks to sound.
class KeysHeard : public HeadlessScNotePreview
{
public:
    bool HasPlayer() const override { return true; }
    void PlayNotes(short, const unsigned char* keys, const unsigned char*, int count, int, unsigned char,
                   QVector<void*>*) override
    {
        heard.append(QVector<int>(keys, keys + count));
    }
    QVector<QVector<int>> heard;
};

// The user's choice whether notes play while they are edited.
class NotePlayChoice : public HeadlessScPreferenceStates
{
public:
    explicit NotePlayChoice(bool on) : m_bOn(on) {}
    bool GetState_EditingNotePlay() const override { return m_bOn; }

private:
    bool m_bOn;
};

} // namespace kit
