#include "score/root/CScScore.h"

#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/staves/CScStaff.h"

#include <vector>

namespace {

// A part without a MIDI program plays on the drum channel.
bool IsDrumPart(CScPart* part)
{
    return part->GetProgramNo() == -1;
}

// Channels in blocks of 16, one block per MIDI port: channel 9 of a block is the drums', the other fifteen
// are handed to the other parts in order.
constexpr int kChannelsPerPort = 16;
constexpr int kDrumChannel = 9;
constexpr int kMelodicChannelsPerPort = 15;

int MelodicChannelOf(int number)
{
    return number + number / kMelodicChannelsPerPort + (number % kMelodicChannelsPerPort > 8 ? 1 : 0);
}

} // namespace

unsigned char CScScore::SetAutoChannels(unsigned char portCount)
{
    if (portCount == 0)
        return 0;
    std::vector<CScPart*> parts;
    for (int i = 0; i < m_pPartList->GetPartCount(); ++i) {
        if (CScPart* part = m_pPartList->GetPartAt(i))
            parts.push_back(part);
    }
    const int count = static_cast<int>(parts.size());

    // Number the melodic parts in order; the last of them decides whether the channels suffice.
    std::vector<int> numbers(count, 255);
    int last = -1;
    int running = 0;
    for (int i = 0; i < count; ++i) {
        if (IsDrumPart(parts[i]))
            continue;
        numbers[i] = running++;
        last = i;
    }

    const int available = kMelodicChannelsPerPort * portCount;
    auto isShortOfChannels = [&] { return last >= 0 && numbers[last] >= available; };
    // Too many parts: parts of the same program share the first one's channel, the numbers after the sharing
    // part closing up, until the parts fit.
    for (int a = 0; a < count && isShortOfChannels(); ++a) {
        if (IsDrumPart(parts[a]))
            continue;
        for (int b = a + 1; b < count && isShortOfChannels(); ++b) {
            if (IsDrumPart(parts[b]) || parts[b]->GetProgramNo() != parts[a]->GetProgramNo() ||
                numbers[b] == numbers[a])
                continue;
            numbers[b] = numbers[a];
            for (int later = b + 1; later < count; ++later) {
                if (!IsDrumPart(parts[later]) && numbers[later] > numbers[b])
                    --numbers[later];
            }
        }
    }
    // Still too many: the rest share the last channel.
    if (isShortOfChannels()) {
        for (int i = 0; i < count; ++i) {
            if (!IsDrumPart(parts[i]) && numbers[i] >= available)
                numbers[i] = available - 1;
        }
    }

    int drums = 0;
    for (int i = 0; i < count; ++i) {
        int channel = 0;
        if (IsDrumPart(parts[i])) {
            const int port = drums < portCount - 1 ? drums : portCount - 1;
            channel = port * kChannelsPerPort + kDrumChannel;
            ++drums;
        } else {
            channel = MelodicChannelOf(numbers[i]);
        }
        parts[i]->SetAutoChannelNo(static_cast<unsigned char>(channel));
    }

    if (portCount == 1) {
        for (CScPart* part : parts) {
            for (int s = 0; s < part->GetStaffCount(); ++s) {
                if (CScStaff* staff = part->GetStaffAt(s))
                    staff->SetStaffChannelNo(part->GetAutoChannelNo(), true);
            }
        }
    }
    return portCount;
}

void CScScore::ResetAutoChannels()
{
    for (int i = 0; i < m_pPartList->GetPartCount(); ++i) {
        if (CScPart* part = m_pPartList->GetPartAt(i))
            part->SetAutoChannelNo(CScPart::kNoAutoChannel);
    }
}
