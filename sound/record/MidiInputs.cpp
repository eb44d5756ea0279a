#include "sound/record/MidiInputs.h"

#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/CSoundDB.h"

#include <QDebug>

#include <atomic>

namespace {

MidiInputs gNeutralInputs;
MidiInputs* gInputs = nullptr;
MidiInputs::ErrorBox gErrorBox = nullptr;

// Written by the GUI thread only, read by the input thread.
std::atomic<int> gEchoChannel{-1};
std::atomic<int> gEchoProgram{0};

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

void MidiInputs::RegisterErrorBox(ErrorBox box)
{
    gErrorBox = box;
}

void MidiInputs::ShowErrors(const QString& text)
{
    if (gErrorBox)
        gErrorBox(text);
    else
        qWarning().noquote() << text;
}

void MidiInputs::PublishEchoTarget(int channel, int program)
{
    // The program is a sound of the dictionary, which the port maps to its own program; one beyond 127 is
    // as valid as any.
    if (program < 0) {
        const CSoundDB* db = CSoundDB::GetInstance();
        const CSDInstrument* first = db ? db->GetPresetInstrument(0) : nullptr;
        program = first && first->GetPatchID() >= 0 ? first->GetPatchID() : 0;
    }
    gEchoProgram.store(program);
    gEchoChannel.store(channel < 0 ? 0 : channel);
}

void MidiInputs::ClearEchoTarget()
{
    gEchoChannel.store(-1);
}

int MidiInputs::GetEchoChannel()
{
    return gEchoChannel.load();
}

int MidiInputs::GetEchoProgram()
{
    return gEchoProgram.load();
}
