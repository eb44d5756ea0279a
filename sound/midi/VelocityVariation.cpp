/*
 * Draws repeatable random values from one locked generator and turns them into small shifts of a
 * velocity.
 */
#include "sound/midi/VelocityVariation.h"

#include <mutex>
#include <random>

namespace {

std::mutex gVariationLock;
std::minstd_rand gVariationSource(1);

} // namespace

float NextVelocityVariation()
{
    std::lock_guard<std::mutex> lock(gVariationLock);
    // 31 bits of the generator, divided as the platform's rand() would be.
    const unsigned value = static_cast<unsigned>(gVariationSource() - std::minstd_rand::min()) & 0x7FFFFFFFu;
    return static_cast<float>(static_cast<double>(value) / 2147483648.0);
}

void SeedVelocityVariation(unsigned seed)
{
    std::lock_guard<std::mutex> lock(gVariationLock);
    // A multiplicative generator cannot leave state 0, so 0 gives the same run as 1.
    gVariationSource.seed(seed == 0 ? 1 : seed);
}

void ResetVelocityVariation()
{
    SeedVelocityVariation(1);
}

unsigned char VaryVelocity(unsigned char velocity, float r)
{
    const float offset = (r - 0.5f) * 8.0f;
    int varied = static_cast<int>(offset + velocity);
    // Velocity 126 with r = 0.9 has the offset 3.2; 129 is too high, so 126 - 3.2 gives 122.
    if (varied > 127 || varied < 1)
        varied = static_cast<int>(velocity - offset);
    if (varied > 127)
        varied = 127;
    if (varied < 1)
        varied = 1;
    return static_cast<unsigned char>(varied);
}
