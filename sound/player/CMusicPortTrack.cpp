/*
 * Keeps one channel's messages in a linked list with a mark on the message played last. The Add
 * methods build a message and give it to InsertMsg, which finds its place by time, by kind and by
 * the mark; the port reads the next message through GetNextToPlay and then moves the mark.
 * ResolveNoteOverlap shifts releases already queued by unlinking and reinserting them, and the
 * program lookups search back from the end. Operations that walk or change the list take the
 * port's recursive lock, so they may call each other.
 */
#include "sound/player/CMusicPortTrack.h"

#include "score/services/ScSoundCatalogue.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiMetaEvent.h"
#include "sound/midi/CMidiRawMsg.h"
#include "sound/midi/CMidiTempoMsg.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/midi/CMidiUserDataMsg.h"

#include <algorithm>

namespace {

// Keys up to this one keep the order of addition for their releases (drum sounds, where a release means
// nothing and the order of strokes matters).
constexpr short kLowestReorderedKey = 30;

bool EndsNoteForOrdering(const CMidiBaseMsg* msg)
{
    // The kind must be checked before the cast, which is valid for channel messages only.
    if (msg->GetKind() != CMidiBaseMsg::kChannel)
        return false;
    const auto* note = static_cast<const CMidiChannelMsg*>(msg);
    const unsigned char type = note->GetStatus() & 0xF0;
    return (type == 0x80 && note->GetData1() > kLowestReorderedKey) ||
           (type == 0x90 && note->GetData2() == 0);
}

// Compares channel and first data byte but not the message type: controller 60 matches key 60 as
// well. Callers must therefore test the status themselves before treating a match as a note.
bool IsNoteOf(const CMidiBaseMsg* msg, unsigned char channel, unsigned char key)
{
    if (msg->GetKind() != CMidiBaseMsg::kChannel)
        return false;
    const auto* note = static_cast<const CMidiChannelMsg*>(msg);
    return note->GetChannel() == channel && note->GetData1() == key;
}

} // namespace

CMusicPortTrack::~CMusicPortTrack()
{
    RemoveAll();
}

// Before SetLock is called this returns an empty lock that guards nothing. The caller must keep
// the result in a variable, since the lock is released when it is destroyed.
std::unique_lock<std::recursive_mutex> CMusicPortTrack::Lock() const
{
    return m_pLock ? std::unique_lock<std::recursive_mutex>(*m_pLock)
                   : std::unique_lock<std::recursive_mutex>();
}

// Takes no lock itself; Collect calls it with the port's lock held. The link is read afresh on
// each call, so a queue that was finished goes on when a message is added behind the played one.
CMidiBaseMsg* CMusicPortTrack::GetNextToPlay() const
{
    return m_pPlayedMidiMsg ? m_pPlayedMidiMsg->m_pNext : m_pFirstMidiMsg;
}

void CMusicPortTrack::RemoveAll()
{
    auto lock = Lock();
    CMidiBaseMsg* msg = m_pFirstMidiMsg;
    while (msg) {
        CMidiBaseMsg* next = msg->m_pNext;
        delete msg;
        msg = next;
    }
    // The played mark must be cleared too, or GetNextToPlay would follow a deleted message.
    m_pFirstMidiMsg = m_pLastMidiMsg = m_pPlayedMidiMsg = nullptr;
}

void CMusicPortTrack::AddChannelMsg(CMidiTrack* track, int time, short channel, unsigned char status,
                                    short data1, unsigned char data2)
{
    auto lock = Lock();
    // Here data1 is a sound index, not a MIDI program. The flag is set before the message is
    // built, so the program change itself already carries the new value.
    if ((status & 0xF0) == 0xC0) {
        const CMString soundId = ScSoundCatalogue::Get()->GetSoundID(data1);
        m_bTransposable = !soundId.contains(QLatin1String("pitched percussion.native."), Qt::CaseInsensitive);
    }
    if (channel < 0 || channel > 127)
        return;
    auto* msg = new CMidiChannelMsg;
    msg->SetParentTrack(track);
    msg->SetMessage(channel, status, data1, data2);
    // The remainder covers the drum channel of every port: channels 9, 25 and 41 all give 9.
    msg->SetTransposable(m_bTransposable && channel % 16 != 9);
    InsertMsg(time, msg);
}

void CMusicPortTrack::AddRawMsg(CMidiTrack* track, int time, int length, const void* data)
{
    // A negative length counts as 0, since converting it to unsigned would give a huge size.
    auto* msg = new CMidiRawMsg(data, length > 0 ? static_cast<unsigned>(length) : 0u, 0xFF);
    msg->SetParentTrack(track);
    InsertMsg(time, msg);
}

void CMusicPortTrack::AddUserDataMsg(CMidiTrack* track, int time, int barNo, short timeInBar)
{
    auto* msg = new CMidiUserDataMsg(static_cast<short>(barNo), timeInBar);
    msg->SetParentTrack(track);
    InsertMsg(time, msg);
}

void CMusicPortTrack::AddMetaEvent(CMidiTrack* track, int time, unsigned char type, int length,
                                   const void* data)
{
    auto* msg = new CMidiMetaEvent(type, data, length > 0 ? static_cast<unsigned>(length) : 0u);
    msg->SetParentTrack(track);
    InsertMsg(time, msg);
}

void CMusicPortTrack::AddTempoMsg(CMidiTrack* track, int time, unsigned bpm)
{
    // A tempo of 0 is raised to 1.
    auto* msg = new CMidiTempoMsg(static_cast<double>(std::max(bpm, 1u)));
    msg->SetParentTrack(track);
    InsertMsg(time, msg);
}

// Takes over a message that is in no queue; from here on the queue owns it. Both new messages and
// those moved by ResolveNoteOverlap come through here.
void CMusicPortTrack::InsertMsg(int time, CMidiBaseMsg* msg)
{
    auto lock = Lock();
    const unsigned at = static_cast<unsigned>(time);
    msg->SetTime(at);
    msg->m_pPrev = msg->m_pNext = nullptr;
    if (!m_pLastMidiMsg) {
        m_pFirstMidiMsg = m_pLastMidiMsg = msg;
        return;
    }
    CMidiBaseMsg* after = m_pLastMidiMsg;
    // Searching from the tail makes adding in time order cheap. It stops at the last message not
    // later than the new one, so equal ticks keep their order of addition.
    while (after && after->GetTime() > at)
        after = after->m_pPrev;
    // With messages at 0, 480 and 480, a release for 480 steps back to the message at 0 and is
    // linked in front of both others.
    if (after && EndsNoteForOrdering(msg)) {
        while (after->GetTime() == at && after->m_pPrev)
            after = after->m_pPrev;
    }
    // A message the renderer adds late, for a place the device has already passed, goes right after the one
    // played last: linked in earlier, the device would never see it.
    if (m_pPlayedMidiMsg && at <= m_pPlayedMidiMsg->GetTime()) {
        bool afterPlayed = false;
        // The loop body runs only when the new tick equals the played one's; the place found is
        // then kept if it is the played message or one behind it. At an earlier tick the loop ends
        // at once. A message for 240 added after 480 was played is linked behind it and keeps its
        // time of 240, so times can step back at this point of the list.
        for (CMidiBaseMsg* m = m_pPlayedMidiMsg; m && m->GetTime() <= at; m = m->m_pNext) {
            if (m == after) {
                afterPlayed = true;
                break;
            }
        }
        if (!afterPlayed)
            after = m_pPlayedMidiMsg;
    }
    // Each message is later than the new one, which becomes the head. This happens only while
    // nothing has been played, because a played message otherwise serves as the place to link
    // after.
    if (!after) {
        msg->m_pNext = m_pFirstMidiMsg;
        m_pFirstMidiMsg->m_pPrev = msg;
        m_pFirstMidiMsg = msg;
        return;
    }
    msg->m_pPrev = after;
    msg->m_pNext = after->m_pNext;
    if (after->m_pNext)
        after->m_pNext->m_pPrev = msg;
    else
        m_pLastMidiMsg = msg;
    after->m_pNext = msg;
}

// Takes the message out without deleting it: the caller then owns it and must insert it again or
// delete it. It must be in this queue, since the ends of this list are adjusted.
void CMusicPortTrack::UnlinkMsg(CMidiBaseMsg* msg)
{
    if (!msg)
        return;
    auto lock = Lock();
    // Moving the mark back keeps the next message to play the same. If the head was the played
    // one, the mark becomes null and GetNextToPlay returns the new head, which is the message that
    // followed.
    if (m_pPlayedMidiMsg == msg)
        m_pPlayedMidiMsg = msg->m_pPrev;
    if (msg->m_pPrev)
        msg->m_pPrev->m_pNext = msg->m_pNext;
    else
        m_pFirstMidiMsg = msg->m_pNext;
    if (msg->m_pNext)
        msg->m_pNext->m_pPrev = msg->m_pPrev;
    else
        m_pLastMidiMsg = msg->m_pPrev;
    msg->m_pPrev = msg->m_pNext = nullptr;
}

// Looks back from the end for the latest strike or release of the key not after endTime, and that
// one message decides the result. The track is ignored, so notes of different tracks on one
// channel affect each other.
unsigned CMusicPortTrack::ResolveNoteOverlap(CMidiTrack*, unsigned startTime, unsigned searchFrom,
                                             unsigned endTime, unsigned char channel, unsigned char key)
{
    auto lock = Lock();
    for (CMidiBaseMsg* msg = m_pLastMidiMsg; msg; msg = msg->m_pPrev) {
        if (msg->GetTime() < searchFrom)
            return endTime;
        if (msg->GetTime() > endTime || !IsNoteOf(msg, channel, key))
            continue;
        const unsigned char type = static_cast<CMidiChannelMsg*>(msg)->GetStatus() & 0xF0;
        // The earlier queued note still sounds at endTime, so the new note takes over its end. For
        // a new note from 0 to 960 and a queued one from 480 to 1200, the release at 1200 is
        // skipped, the strike at 480 is found and 1200 is returned.
        if (type == 0x90) {
            for (CMidiBaseMsg* later = msg->m_pNext; later; later = later->m_pNext) {
                if (IsNoteOf(later, channel, key) &&
                    (static_cast<CMidiChannelMsg*>(later)->GetStatus() & 0xF0) == 0x80)
                    return later->GetTime();
            }
            return endTime;
        }
        // Another message type whose first data byte happens to equal the key, such as a
        // controller, does not end the search.
        if (type != 0x80)
            continue;
        // For a new note from 240 to 960, a release at 480 would cut it and is moved to 960. A
        // release at exactly 240 stays, as the old note ends where the new one starts.
        if (msg->GetTime() > startTime && msg->GetTime() < endTime) {
            // Move this release and the equal releases just before it to the new note's end.
            const unsigned releaseTime = msg->GetTime();
            CMidiBaseMsg* first = msg;
            while (first->m_pPrev && first->m_pPrev->GetTime() == releaseTime &&
                   IsNoteOf(first->m_pPrev, channel, key) &&
                   (static_cast<CMidiChannelMsg*>(first->m_pPrev)->GetStatus() & 0xF0) == 0x80)
                first = first->m_pPrev;
            CMidiBaseMsg* stop = msg->m_pNext;
            for (CMidiBaseMsg* move = first; move != stop;) {
                CMidiBaseMsg* next = move->m_pNext;
                UnlinkMsg(move);
                InsertMsg(static_cast<int>(endTime), move);
                move = next;
            }
        }
        return endTime;
    }
    return endTime;
}

short CMusicPortTrack::GetProgramAt(unsigned time) const
{
    auto lock = Lock();
    // From the end: a queue rendered ahead holds many messages and the change sought is a late one.
    for (const CMidiBaseMsg* msg = m_pLastMidiMsg; msg; msg = msg->m_pPrev) {
        // A change at the asked tick counts: with changes at 0 and 480, time 480 gives the second
        // and 479 the first.
        if (msg->GetTime() <= time && msg->GetKind() == CMidiBaseMsg::kChannel &&
            (static_cast<const CMidiChannelMsg*>(msg)->GetStatus() & 0xF0) == 0xC0)
            return static_cast<const CMidiChannelMsg*>(msg)->GetData1();
    }
    return 0;
}

short CMusicPortTrack::GetPlainProgramAt(unsigned time) const
{
    auto lock = Lock();
    for (const CMidiBaseMsg* msg = m_pLastMidiMsg; msg; msg = msg->m_pPrev) {
        if (msg->GetTime() > time || msg->GetKind() != CMidiBaseMsg::kChannel)
            continue;
        const auto* change = static_cast<const CMidiChannelMsg*>(msg);
        if ((change->GetStatus() & 0xF0) == 0xC0 &&
            !CMidiTrack::IsArticulationSound(ScSoundCatalogue::Get()->GetSoundID(change->GetData1())))
            return change->GetData1();
    }
    // Unlike the 0 of GetProgramAt, this cannot be confused with sound index 0.
    return -1;
}
