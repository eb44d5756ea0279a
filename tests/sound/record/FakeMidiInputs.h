#pragma once

#include "platform/sound/MidiPacketList.h"
#include "sound/record/MidiInputs.h"

#include <QString>

#include <utility>
#include <vector>

// A MIDI input layer of the test's own in place of the sequencer: as many sources as the test says, steps
// that fail with the codes it gives, and a keyboard that delivers bytes through the read procedure the port
// was made with, on the caller's thread, as the sequencer's thread would. It keeps what the player asked of
// it.
class FakeMidiInputs : public MidiInputs
{
public:
    int CreateClient(const QString& name) override
    {
        clientName = name;
        ++clientsCreated;
        hasClient = clientError == 0;
        return clientError;
    }
    int CreateInputPort(const QString& name, ReadProc proc, void* readContext) override
    {
        portName = name;
        if (portError != 0)
            return portError;
        readProc = proc;
        this->readContext = readContext;
        return 0;
    }
    int GetNumberOfSources() override { return sources; }
    unsigned GetSource(int index) override { return index >= 0 && index < sources ? 100u + index : 0u; }
    bool ConnectSource(unsigned source, void* context) override
    {
        if (source == refusedSource)
            return false;
        connected.push_back(source);
        sourceContext = context;
        return true;
    }
    void DisconnectSource(unsigned source) override { disconnected.push_back(source); }
    void DisposeInputPort() override
    {
        readProc = nullptr;
        ++portsDisposed;
    }
    void DisposeClient() override
    {
        hasClient = false;
        ++clientsDisposed;
    }

    bool IsListening() const { return readProc != nullptr && !connected.empty(); }
    // One packet list of the given packets, handed to the read procedure while a source is connected.
    void Deliver(const std::vector<std::vector<unsigned char>>& packets)
    {
        MIDIPacketList list;
        for (const std::vector<unsigned char>& bytes : packets)
            list.Add(0, bytes.data(), static_cast<int>(bytes.size()));
        if (IsListening())
            readProc(&list, readContext, sourceContext);
    }
    void Press(std::vector<unsigned char> bytes) { Deliver({std::move(bytes)}); }

    int sources = 1;
    int clientError = 0;
    int portError = 0;
    unsigned refusedSource = 0;

    QString clientName;
    QString portName;
    bool hasClient = false;
    int clientsCreated = 0;
    int clientsDisposed = 0;
    int portsDisposed = 0;
    std::vector<unsigned> connected;
    std::vector<unsigned> disconnected;
    ReadProc readProc = nullptr;
    void* readContext = nullptr;
    void* sourceContext = nullptr;
};
