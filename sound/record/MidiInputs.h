#pragma once

// The MIDI inputs a recording listens to. The player opens them before a recording and closes them when no
// input device answers. This build connects no input device of its own: until a real input layer registers
// itself, no device is counted and nothing is recorded.
class MidiInputs
{
public:
    virtual ~MidiInputs();

    // The inputs in force: the registered ones, else the neutral ones (no device). Never null.
    static MidiInputs* Get();
    // Registers inputs (null: back to the neutral ones). The caller keeps ownership.
    static void Register(MidiInputs* inputs);

    virtual void Open() {}
    virtual void Close() {}
    // Devices connected since the last Open.
    virtual int GetDeviceCount() const { return 0; }
};
