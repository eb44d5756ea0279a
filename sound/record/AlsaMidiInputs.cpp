/*
 * Presents ALSA sequencer sources as single numbers and passes incoming packets to a plain
 * callback. GetNumberOfSources refreshes the list that GetSource indexes, so it has to run first,
 * and the number from GetSource is what connecting and disconnecting take.
 */
#include "sound/record/AlsaMidiInputs.h"

namespace {

AlsaSource Unpack(unsigned source)
{
    // Undoes the packing of GetSource: client 20, port 1 is known as 1310722, and taking 1 off
    // leaves 20 in the high half and 1 in the low.
    const unsigned packed = source - 1;
    return {static_cast<int>(packed >> 16), static_cast<int>(packed & 0xFFFF)};
}

} // namespace

AlsaMidiInputs::~AlsaMidiInputs()
{
    DisposeClient();
}

int AlsaMidiInputs::CreateClient(const QString& name)
{
    return m_input.CreateClient(name);
}

int AlsaMidiInputs::CreateInputPort(const QString& name, ReadProc proc, void* readContext)
{
    // A second port is refused before the callback is touched, since the sequencer's thread may be
    // reading it.
    if (m_input.HasInputPort())
        return 0;
    m_pReadProc = proc;
    m_pReadContext = readContext;
    return m_input.CreateInputPort(name, [this](const MIDIPacketList& packets) {
        if (m_pReadProc)
            m_pReadProc(&packets, m_pReadContext, m_pSourceContext.load());
    });
}

int AlsaMidiInputs::GetNumberOfSources()
{
    m_sources = m_input.ListSources();
    return m_sources.size();
}

unsigned AlsaMidiInputs::GetSource(int index)
{
    if (index < 0 || index >= m_sources.size())
        return 0;
    const AlsaSource& source = m_sources[index];
    return ((static_cast<unsigned>(source.nClient) << 16) | static_cast<unsigned>(source.nPort & 0xFFFF)) + 1;
}

bool AlsaMidiInputs::ConnectSource(unsigned source, void* sourceContext)
{
    if (source == 0 || !m_input.ConnectSource(Unpack(source)))
        return false;
    // The sequencer merges every source into the one port: they all share the context.
    m_pSourceContext.store(sourceContext);
    return true;
}

void AlsaMidiInputs::DisconnectSource(unsigned source)
{
    if (source != 0)
        m_input.DisconnectSource(Unpack(source));
}

void AlsaMidiInputs::DisposeInputPort()
{
    // The port goes first: its handler reads the procedure, which may change only once no port
    // lives.
    m_input.DisposeInputPort();
    m_pReadProc = nullptr;
}

void AlsaMidiInputs::DisposeClient()
{
    DisposeInputPort();
    m_input.DisposeClient();
    m_sources.clear();
}
