#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace kit {

// A small reader of Standard MIDI Files for tests: it takes a file apart chunk by chunk and event by event,
// checking every length against the bytes there are, so that a test can compare what a writer wrote with what
// it meant, event for event. Running status is understood.
struct SmfEvent
{
    unsigned nTick = 0;  // absolute, the sum of the deltas
    unsigned nDelta = 0; // as written
    // The event without its delta: status and data of a channel message (the status repeated when the file
    // used running status); FF, type, data of a meta event (no length); F0 or F7 and data of a system
    // message.
    std::vector<unsigned char> bytes;
};

struct SmfTrack
{
    unsigned nLength = 0; // the chunk length as written
    std::vector<SmfEvent> events;
};

struct SmfFile
{
    int nFormat = -1;
    int nTrackCount = -1; // as the header says
    int nDivision = -1;
    std::vector<SmfTrack> tracks;
};

// False with a reason when the bytes are no well-formed file (short chunks, lengths past the end, a track
// that does not end with the end-of-track event, a header count different from the chunks that follow).
bool ReadSmf(const QByteArray& bytes, SmfFile* file, QString* error);

} // namespace kit
