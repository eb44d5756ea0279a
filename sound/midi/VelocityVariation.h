#pragma once

// The random source of the velocity variation of rendered note-ons: process-wide, used by the rendering
// thread, seedable so that a rendering can be repeated exactly. Starts with seed 1 at every process start and
// after ResetVelocityVariation.

// The next value, 0 <= r < 1.
float NextVelocityVariation();
void SeedVelocityVariation(unsigned seed);
void ResetVelocityVariation();

// A note-on's velocity after the variation of up to four either way: the offset (r - 0.5) x 8 is added, and
// mirrored when the sum would leave 1 to 127.
unsigned char VaryVelocity(unsigned char velocity, float r);
