#include "sound/record/MidiInputs.h"

namespace {

MidiInputs gNeutralInputs;
MidiInputs* gInputs = nullptr;

} // namespace

MidiInputs::~MidiInputs() = default;

MidiInputs* MidiInputs::Get()
{
    return gInputs ? gInputs : &gNeutralInputs;
}

void MidiInputs::Register(MidiInputs* inputs)
{
    gInputs = inputs;
}
