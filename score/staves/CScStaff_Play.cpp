#include "score/parts/CScPart.h"
#include "score/staves/CScStaff.h"

#include "score/core/KindCode.h"
#include "score/effects/CScMarkEffects.h"
#include "score/effects/CScPlayEvent.h"
#include "score/structure/CScBar.h"

#include <algorithm>

int CScStaff::GetPlayChannelNo(bool ownChannels)
{
    CScPart* part = GetPart();
    if (ownChannels || !part || part->GetAutoChannelNo() == CScPart::kNoAutoChannel)
        return GetStaffChannelNo();
    return part->GetAutoChannelNo();
}

int CScStaff::GetPartProgramNo()
{
    const CScPart* part = GetPart();
    return part ? part->GetProgramNo() : 0;
}

void CScStaff::CollectChannelEvents(int barNo, int time, QVector<void*>* list)
{
    CScBar* bar = GetBarAt(barNo);
    if (!list || !bar)
        return;
    const auto channel = static_cast<int16_t>(GetPlayChannelNo(true));
    // The device sends no program change of its own once it is handed messages: the part's program comes first,
    // so that a bar holding only a controller still sounds the staff's instrument.
    const int program = GetPartProgramNo();
    list->append(new CScPlayEvent(0, channel, 0xC0, static_cast<uint8_t>(std::max(program, 0) & 0x7F), 0, 0,
                                  static_cast<int16_t>(program), false, 0x30, 0));
    if (m_nStaffType == kTypeDrum1 || m_nStaffType == kTypeDrum2)
        return;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Playback sends a symbol that shares the chord's time before the chord.
        if (!sub->IsKindOf(ScKind::kMIDIEvent) || sub->IsDeleted() || sub->GetTimePosition() > time)
            continue;
        const auto* effect = dynamic_cast<const CScMIDIEventEffect*>(sub->GetEffect());
        if (!effect)
            continue;
        // The effect fills an event of its own: the symbol's effect is the score's and stays untouched.
        CScMIDIEventEffect message;
        message.SetShortMsg(effect->GetShortMsg());
        CScPlayEvents one;
        auto* event = new CScPlayEvent(0, channel, 0, 0, 0, 0, 0, false, 0x30, 0);
        one.Add(event);
        message.Apply(&one);
        one.RemoveAll();
        if (event->m_nStatus == 0xC0 || event->m_nStatus == 0xB0)
            list->append(event);
        else
            delete event;
    }
}
