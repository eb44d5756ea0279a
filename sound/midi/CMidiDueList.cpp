/*
 * Decides what becomes of each message as it falls due: handled at once through the player,
 * dropped, or stored with its time. Notes are transposed on the way in, so GetMsg returns them
 * with the key to send. The list holds bare pointers and deletes no message.
 */
#include "sound/midi/CMidiDueList.h"

#include "sound/midi/CMidiChannelMsg.h"
#include "sound/midi/CMidiTempoMsg.h"
#include "sound/midi/CMidiTrack.h"
#include "sound/midi/CMidiUserDataMsg.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CMusicDevice.h"

#include <algorithm>

bool CMidiDueList::Add(CMidiBaseMsg* msg, double timeMs)
{
    CMidiPlayer* player = CMidiPlayer::GetMusicPlayer();
    if (!player || !msg)
        return true;
    switch (msg->GetKind()) {
    case CMidiBaseMsg::kTempo:
        player->SetTempo(static_cast<int>(static_cast<CMidiTempoMsg*>(msg)->GetTempo()), timeMs);
        return true;
    case CMidiBaseMsg::kUserData: {
        const auto* marker = static_cast<CMidiUserDataMsg*>(msg);
        player->PostPlayPosition(marker->GetBarNo(), marker->GetTimeInBar(),
                                 static_cast<int>(player->GetCurrentTick()));
        return true;
    }
    default:
        break;
    }
    // Tested before a note is altered, so a refused message can be added again without being
    // transposed twice. Tempo messages and bar markers were handled above and need no room.
    if (IsFull())
        return false;
    if (msg->GetKind() == CMidiBaseMsg::kChannel) {
        auto* note = static_cast<CMidiChannelMsg*>(msg);
        const unsigned char type = note->GetStatus() & 0xF0;
        if (type == 0x90 || type == 0x80) {
            const CMidiTrack* track = msg->GetParentTrack();
            if (track && !track->GetStatePlay() && !note->EndsNote())
                return true;
            const int channel = note->GetChannel();
            const int key = note->GetData1();
            if (note->IsTransposable() && m_pDevice && channel >= 0 && channel < 128 && key >= 0 &&
                key < 128) {
                int transposed = key;
                if (note->EndsNote()) {
                    // Looked up by the untransposed key. If key 60 went out as 62, its note-off
                    // also becomes 62 even when the device's transposition has changed since.
                    transposed += m_pDevice->GetTransposeInForce(channel, key);
                } else {
                    const short transpose = m_pDevice->GetTranspose();
                    m_pDevice->SetTransposeInForce(channel, key, static_cast<signed char>(transpose));
                    transposed += transpose;
                }
                // Changes the message itself, not a copy. The recorded shift is the unclamped one,
                // so note-on and note-off clamp to the same key: 120 + 12 gives 127 for both.
                note->SetData1(static_cast<short>(std::clamp(transposed, 0, 127)));
            }
        }
    }
    m_apMsgs[m_nCount] = msg;
    m_adTimes[m_nCount] = timeMs;
    ++m_nCount;
    return true;
}

CMidiBaseMsg* CMidiDueList::GetMsg(int index) const
{
    // Checked against the count, not the capacity, because Clear leaves old pointers in the array.
    return index >= 0 && index < m_nCount ? m_apMsgs[index] : nullptr;
}

double CMidiDueList::GetTime(int index) const
{
    return index >= 0 && index < m_nCount ? m_adTimes[index] : 0.0;
}
