/*
 * Takes rendered events and either passes them to the output port or wraps them in messages linked
 * into the track's own time-ordered list. Tempo and channel-message lookups walk backwards from
 * the newest message, through the port's queue and under its lock when there is one. Program
 * changes are also indexed in a sorted vector, filled by InsertMsg alone, which the sound lookups
 * search. WriteChunk reads only the track's own list, so messages for a file must be collected
 * without a port.
 */
#include "sound/midi/CMidiTrack.h"

#include "score/services/ScSoundCatalogue.h"
#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiMetaEvent.h"
#include "sound/midi/CMidiTempoMsg.h"
#include "sound/midi/CMidiUserDataMsg.h"
#include "sound/midi/VelocityVariation.h"
#include "sound/player/CMusicPort.h"
#include "sound/player/CMusicPortTrack.h"

#include <QBuffer>
#include <QIODevice>
#include <QString>
#include <algorithm>

namespace {

bool WriteBigEndian32(QIODevice* out, unsigned value)
{
    // Shifting puts the high byte first whatever the host's byte order: 300 goes out as 00 00 01
    // 2C.
    const char bytes[4] = {static_cast<char>((value >> 24) & 0xFF), static_cast<char>((value >> 16) & 0xFF),
                           static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
    return out->write(bytes, 4) == 4;
}

// The meta event that names the port of the channels a track plays on (type 0x21, one data byte).
constexpr unsigned char kMetaMidiPort = 0x21;

} // namespace

CMidiTrack::~CMidiTrack()
{
    // The list owns its messages, and each next pointer must be read before its message is
    // deleted. The program-change index only borrows pointers and frees nothing.
    CMidiBaseMsg* msg = m_pFirst;
    while (msg) {
        CMidiBaseMsg* next = msg->m_pNext;
        delete msg;
        msg = next;
    }
}

void CMidiTrack::AddChannelMsg(unsigned time, short channel, unsigned char status, short data1,
                               unsigned char data2)
{
    // A note-on of velocity 0 ends a note; varied, it would start one that nothing ends.
    if (status == 0x90 && data1 > 30 && data2 > 0)
        data2 = VaryVelocity(data2, NextVelocityVariation());
    // The modes part only after the variation, so an eligible note-on draws one random value in
    // either.
    if (m_pPort) {
        m_pPort->AddChannelMsg(this, static_cast<int>(time), channel, status, data1, data2);
        return;
    }
    auto* msg = new CMidiChannelMsg;
    msg->SetMessage(channel, status, data1, data2);
    InsertMsg(time, msg);
}

void CMidiTrack::AddUserDataMsg(unsigned time, short bar, short timeInBar)
{
    if (m_pPort) {
        m_pPort->AddUserDataMsg(this, static_cast<int>(time), bar, timeInBar);
        return;
    }
    InsertMsg(time, new CMidiUserDataMsg(bar, timeInBar));
}

void CMidiTrack::AddMetaEvent(unsigned time, unsigned char type, unsigned length, const void* data)
{
    if (m_pPort) {
        m_pPort->AddMetaEvent(this, static_cast<int>(time), type, static_cast<int>(length), data);
        return;
    }
    InsertMsg(time, new CMidiMetaEvent(type, data, length));
}

void CMidiTrack::AddTempoMsg(unsigned time, double tempo)
{
    if (m_pPort) {
        // The port takes whole numbers: 92.7 is passed as 92, and zero or less as 0, because
        // converting a negative double to unsigned is undefined. The track's own list keeps the
        // fraction.
        m_pPort->AddTempoMsg(this, static_cast<int>(time), tempo <= 0 ? 0u : static_cast<unsigned>(tempo));
        return;
    }
    InsertMsg(time, new CMidiTempoMsg(tempo));
}

void CMidiTrack::InsertMsg(unsigned time, CMidiBaseMsg* msg)
{
    msg->SetTime(time);
    msg->m_pPrev = msg->m_pNext = nullptr;
    // The index relies on the time set above for its order, so a program change already linked in
    // must not have its time altered.
    if (msg->GetKind() == CMidiBaseMsg::kChannel && (static_cast<CMidiChannelMsg*>(msg)->GetStatus() & 0xF0) == 0xC0) {
        // After every change at or before its time, as the message itself goes after every message there.
        const auto at = std::upper_bound(m_programChanges.begin(), m_programChanges.end(), time,
                                         [](unsigned t, const CMidiChannelMsg* m) { return t < m->GetTime(); });
        m_programChanges.insert(at, static_cast<CMidiChannelMsg*>(msg));
    }
    if (!m_pLast) {
        m_pFirst = m_pLast = msg;
        return;
    }
    // Starting at the tail, a message that arrives in time order costs one comparison. In a list
    // with times 0, 480, 480 and 960, a new message at 480 lands just before 960.
    CMidiBaseMsg* at = m_pLast;
    while (at && at->GetTime() > time)
        at = at->m_pPrev;
    // Every message is later than this one, so it becomes the head.
    if (!at) {
        msg->m_pNext = m_pFirst;
        m_pFirst->m_pPrev = msg;
        m_pFirst = msg;
        return;
    }
    msg->m_pPrev = at;
    msg->m_pNext = at->m_pNext;
    if (at->m_pNext)
        at->m_pNext->m_pPrev = msg;
    else
        m_pLast = msg;
    at->m_pNext = msg;
}

CMusicPortTrack* CMidiTrack::GetPortChannelTrack(unsigned char channel) const
{
    return m_pPort && channel < 16 ? m_pPort->GetChannelTrack(channel) : nullptr;
}

double CMidiTrack::GetTempoAt(unsigned tick) const
{
    const CMusicPortTrack* queue = GetPortChannelTrack(0);
    // Declared outside the condition so that the lock lasts for the whole walk; without a queue it
    // stays empty and the own list is read unlocked.
    std::unique_lock<std::recursive_mutex> lock;
    if (queue)
        lock = m_pPort->LockQueues();
    // Going back in time, the first match is the tempo in force: with changes at 0 and 960, tick
    // 700 gives the one at 0.
    for (const CMidiBaseMsg* msg = queue ? queue->GetLastMidiMsg() : m_pLast; msg; msg = msg->m_pPrev) {
        if (msg->GetKind() == CMidiBaseMsg::kTempo && msg->GetTime() <= tick)
            return static_cast<const CMidiTempoMsg*>(msg)->GetTempo();
    }
    return 120.0;
}

CMidiChannelMsg* CMidiTrack::FindLastChannelMsg(unsigned before, short channel, unsigned char status,
                                                short data1, unsigned char data2) const
{
    // The low four bits pick the queue, but the channel is compared in full below: a search for
    // channel 18 reads queue 2 and accepts only messages of channel 18.
    const CMusicPortTrack* queue =
        m_pPort ? m_pPort->GetChannelTrack(static_cast<unsigned char>(channel & 0x0F)) : nullptr;
    std::unique_lock<std::recursive_mutex> lock;
    if (queue)
        lock = m_pPort->LockQueues();
    for (CMidiBaseMsg* msg = queue ? queue->GetLastMidiMsg() : m_pLast; msg; msg = msg->m_pPrev) {
        if (msg->GetKind() != CMidiBaseMsg::kChannel || msg->GetTime() >= before)
            continue;
        auto* channelMsg = static_cast<CMidiChannelMsg*>(msg);
        if (channelMsg->GetChannel() == channel && channelMsg->GetStatus() == status &&
            channelMsg->GetData1() == data1 && (data2 == 0x80 || channelMsg->GetData2() == data2))
            return channelMsg;
    }
    return nullptr;
}

short CMidiTrack::GetProgramAt(unsigned tick) const
{
    const auto after = std::upper_bound(m_programChanges.begin(), m_programChanges.end(), tick,
                                        [](unsigned t, const CMidiChannelMsg* m) { return t < m->GetTime(); });
    // The search gives the first change after the tick, so the one before it is in force. With
    // changes at 0 and 960, tick 960 already gives the second.
    return after == m_programChanges.begin() ? 0 : (*(after - 1))->GetData1();
}

bool CMidiTrack::IsArticulationSound(const QString& soundId)
{
    static const char* const kArticulations[] = {".pizzicato", ".vibrato", ".saltando", ".gulim", ".mute"};
    for (const char* articulation : kArticulations) {
        // The leading dot is part of the match, so the word must begin right after a dot, though
        // it may stand anywhere in the ID.
        if (soundId.contains(QLatin1String(articulation), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

short CMidiTrack::GetPlainProgramAt(unsigned tick) const
{
    auto at = std::upper_bound(m_programChanges.begin(), m_programChanges.end(), tick,
                               [](unsigned t, const CMidiChannelMsg* m) { return t < m->GetTime(); });
    // With a plain sound at 0 and its pizzicato at 960, tick 1000 steps over the pizzicato and
    // gives the sound at 0.
    while (at != m_programChanges.begin()) {
        --at;
        if (!IsArticulationSound(ScSoundCatalogue::Get()->GetSoundID((*at)->GetData1())))
            return (*at)->GetData1();
    }
    return -1;
}

short CMidiTrack::GetChannelProgram(short channel) const
{
    if (m_pPort && channel >= 0 && channel < 16) {
        // The largest possible tick asks for the latest change. A result of 0 counts as no answer,
        // and the search goes on in the track's own changes, newest first.
        const short program =
            m_pPort->GetChannelTrack(static_cast<unsigned char>(channel))->GetProgramAt(~0u);
        if (program != 0)
            return program;
    }
    for (auto at = m_programChanges.rbegin(); at != m_programChanges.rend(); ++at)
        if ((*at)->GetChannel() == channel)
            return (*at)->GetData1();
    return -1;
}

bool CMidiTrack::WriteChunk(QIODevice* out) const
{
    if (!out || out->write("MTrk", 4) != 4)
        return false;
    // The length is known only once the events are written, so zeros hold its place until the end.
    const qint64 lengthAt = out->pos();
    if (!WriteBigEndian32(out, 0))
        return false;
    // Channels from 16 up sound on a further port of the device; a file event has room for sixteen channels
    // only, so the track names its port first and its events keep the low four bits.
    for (const CMidiBaseMsg* msg = m_pFirst; msg; msg = msg->m_pNext) {
        if (msg->GetKind() != CMidiBaseMsg::kChannel)
            continue;
        const short channel = static_cast<const CMidiChannelMsg*>(msg)->GetChannel();
        // The first channel from 16 up names the port for the whole track: channel 35 gives port
        // 2, where its low four bits are channel 3. A track that stays below 16 gets no port
        // event.
        if (channel >= 16) {
            const unsigned char portEvent[5] = {0x00, 0xFF, kMetaMidiPort, 0x01,
                                                static_cast<unsigned char>(channel / 16)};
            if (out->write(reinterpret_cast<const char*>(portEvent), 5) != 5)
                return false;
            break;
        }
    }
    // Time of the last message written, not the last one visited. If a bar marker at 480 writes
    // nothing between notes at 0 and 960, the second note still gets the delta 960.
    unsigned previous = 0;
    for (CMidiBaseMsg* msg = m_pFirst; msg; msg = msg->m_pNext) {
        // The delta goes first, but only a message with bytes of its own may have one: its bytes are written
        // to a scratch buffer, and the delta and the bytes follow when there are any.
        QByteArray bytes;
        {
            QBuffer scratch(&bytes);
            scratch.open(QIODevice::WriteOnly);
            if (!msg->Write(&scratch) || bytes.isEmpty())
                continue;
        }
        if (!CMidiBaseMsg::WriteVarLen(out, static_cast<int>(msg->GetTime() - previous)) ||
            out->write(bytes) != bytes.size())
            return false;
        previous = msg->GetTime();
    }
    // Delta 0 and the end-of-track event, which must close a track chunk and counts towards its
    // length.
    const char end[4] = {0x00, static_cast<char>(0xFF), 0x2F, 0x00};
    if (out->write(end, 4) != 4)
        return false;
    const qint64 endAt = out->pos();
    const bool seeked = out->seek(lengthAt);
    // The length field does not count itself, hence the 4: with the field at 18 and the end at 52
    // the length is 30.
    const bool written = seeked && WriteBigEndian32(out, static_cast<unsigned>(endAt - lengthAt - 4));
    // Goes back to the end even when the length could not be written, since the next chunk is
    // appended at the device's position.
    return out->seek(endAt) && seeked && written;
}
