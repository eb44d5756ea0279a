#pragma once

#include <QString>

class MIDIPacketList;

// The system's MIDI input as the player connects it, step by step: a client, an input port that hands what
// arrives to a read procedure, the sources, and each source connected to the port. The neutral inputs have
// no sources and no step fails; the program registers the ALSA sequencer's (AlsaMidiInputs) at start-up.
// Steps answer 0 or the layer's error code, which the player reports as it stands.
class MidiInputs
{
public:
    // Runs on the input's own thread with the packets that arrived together, the context given to
    // CreateInputPort and the one given to ConnectSource for the source they came from.
    using ReadProc = void (*)(const MIDIPacketList* packets, void* readContext, void* sourceContext);

    virtual ~MidiInputs();

    // The inputs in force: the registered ones, else the neutral ones. Never null.
    static MidiInputs* Get();
    // Registers inputs (null: back to the neutral ones). The caller keeps ownership.
    static void Register(MidiInputs* inputs);

    virtual int CreateClient(const QString& /*name*/) { return 0; }
    virtual int CreateInputPort(const QString& /*name*/, ReadProc /*proc*/, void* /*readContext*/)
    {
        return 0;
    }
    virtual int GetNumberOfSources() { return 0; }
    // A source by its place among GetNumberOfSources; 0 when there is none there.
    virtual unsigned GetSource(int /*index*/) { return 0; }
    // False when the source refuses.
    virtual bool ConnectSource(unsigned /*source*/, void* /*sourceContext*/) { return false; }
    virtual void DisconnectSource(unsigned /*source*/) {}
    virtual void DisposeInputPort() {}
    virtual void DisposeClient() {}

    // Where the player shows what went wrong while connecting, when it is asked to: the main window
    // registers a message box; without one the text goes to the log.
    using ErrorBox = void (*)(const QString& text);
    static void RegisterErrorBox(ErrorBox box);
    static void ShowErrors(const QString& text);

    // The channel and program the received keys sound with, published by the GUI thread (the working view's
    // staff, or the recorded staff while recording) so that the input thread never reads a score. A channel
    // below 0 means no working view: received packets are then dropped. The program is the sound (patch id)
    // the staff plays with; below 0 (no staff) the sound of the first preset, the piano.
    static void PublishEchoTarget(int channel, int program);
    static void ClearEchoTarget();
    static int GetEchoChannel();
    static int GetEchoProgram();
};
