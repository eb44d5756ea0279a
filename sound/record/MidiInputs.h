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

    // The channel and program the received keys sound with, published by the GUI thread (the working view's
    // staff, or the recorded staff while recording) so that the input thread never reads a score. A channel
    // below 0 means no working view: received bytes are then dropped. The program is the sound (patch id) the
    // staff plays with; below 0 (no staff, or a part without a sound) the sound of the first preset, the piano.
    static void PublishEchoTarget(int channel, int program);
    static void ClearEchoTarget();
    static int GetEchoChannel();
    static int GetEchoProgram();

    // Bytes as received, on any thread. Every three-byte channel message (note-off, note-on, key pressure,
    // controller, pitch bend) is echoed on the published channel (one program change before the first of the
    // bytes) through the current output device, when there is one, and stored in the player's recorder with
    // the play position; program changes, channel pressure, system bytes and running-status data are skipped.
    static void Receive(const unsigned char* data, int length);
};
