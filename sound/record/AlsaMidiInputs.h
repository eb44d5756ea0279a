#pragma once

#include "platform/sound/AlsaMidiInput.h"
#include "sound/record/MidiInputs.h"

#include <QVector>

#include <atomic>

// The MIDI inputs of the ALSA sequencer. A source is known by its client and port numbers, packed as
// (client << 16 | port) + 1 so that no source is 0. The sources are those the client saw when they were
// last counted.
class AlsaMidiInputs : public MidiInputs
{
public:
    ~AlsaMidiInputs() override;

    int CreateClient(const QString& name) override;
    int CreateInputPort(const QString& name, ReadProc proc, void* readContext) override;
    int GetNumberOfSources() override;
    unsigned GetSource(int index) override;
    bool ConnectSource(unsigned source, void* sourceContext) override;
    void DisconnectSource(unsigned source) override;
    void DisposeInputPort() override;
    void DisposeClient() override;

private:
    AlsaMidiInput m_input;
    QVector<AlsaSource> m_sources;
    // The sequencer's thread reads these while the port lives; the procedure and its context change only
    // while it does not, the source context (set as sources connect) is atomic.
    ReadProc m_pReadProc = nullptr;
    void* m_pReadContext = nullptr;
    std::atomic<void*> m_pSourceContext{nullptr};
};
