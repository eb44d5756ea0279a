#pragma once

// The MIDI inputs a recording listens to. The player opens them before a recording and closes them when no
// input device answers. The neutral inputs count no device; the program registers the ALSA sequencer's
// (AlsaMidiInputs) at start-up. Whatever the inputs, what they receive goes through Receive.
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

    // One message as received (the bytes of a channel message), on any thread: handed to the recorder in
    // force with the player's position, its played bar and the ticks into it (bar -1 without a player).
    static void Receive(const unsigned char* data, int length);
};
