/*
 * Owns the ports that playback sends through and exchanges them as a set. Opening by name or by
 * default leads to CreatePort, unless the named sequencer port is already held. CreatePort builds
 * and opens the new ports before it lets DropPorts stop the worker and destroy the old ones.
 */
#include "sound/player/CMidiOutputDevice.h"

#include "platform/sound/SynthEngine.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "sound/player/CAlsaSeqPort.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSynthPort.h"

CMidiOutputDevice::~CMidiOutputDevice()
{
    // The thread must end while this class's ThreadProc and ports still exist; the base destructor
    // would be too late.
    StopThread();
    DropPorts();
}

void CMidiOutputDevice::ThreadProc()
{
    RunPlayPeriods();
}

void CMidiOutputDevice::DropPorts()
{
    // Ports are replaced only while no worker reads them.
    if (!IsStopped())
        StopPlaying();
    m_apPorts.clear();
    m_nChoice = -1;
    m_strPortName.clear();
}

void CMidiOutputDevice::OpenDefault()
{
    if (GetDeviceCount() == 0)
        return;
    CreatePort(0);
    CDlgPreference_General::SetState_MIDIDeviceName(CMString());
}

void CMidiOutputDevice::Reopen()
{
    OpenByName(CDlgPreference_General::GetState_MIDIDeviceName());
}

void CMidiOutputDevice::OpenByName(const QString& name)
{
    // The built-in synthesizer, choice 0, never counts as already open here: it is dropped and
    // built again.
    if (!m_apPorts.empty() && !(m_nChoice > 0 && m_strPortName == name))
        DropPorts();
    if (m_apPorts.empty()) {
        const int count = GetDeviceCount();
        // Choice 0 has no name to match, so the search starts at 1, and the first of several equal
        // names wins.
        for (int i = 1; i < count; ++i) {
            if (GetDeviceName(i) == name) {
                CreatePort(i);
                break;
            }
        }
    }
    if (m_apPorts.empty())
        OpenDefault();
}

bool CMidiOutputDevice::CreatePort(int choice)
{
    std::vector<std::unique_ptr<CMusicPort>> ports;
    const QString name = GetDeviceName(choice);
    if (choice == 0) {
        // The ports share ownership of the engine, which lives until the last of them is gone.
        std::shared_ptr<SynthEngine> engine = CSynthPort::CreateEngine();
        for (int i = 0; i < kSynthPorts; ++i) {
            auto port = std::make_unique<CSynthPort>(engine, i);
            port->Open(0);
            ports.push_back(std::move(port));
        }
    } else {
        auto port = std::make_unique<CAlsaSeqPort>();
        port->SetName(name);
        port->Open(choice - 1);
        ports.push_back(std::move(port));
    }
    for (auto& port : ports)
        port->SetUseSoundFont(m_bUseSoundFont);
    DropPorts();
    m_apPorts = std::move(ports);
    // Choice and name are set after DropPorts, which resets both.
    m_nChoice = choice;
    m_strPortName = name;
    return true;
}

bool CMidiOutputDevice::IsHeard()
{
    if (m_nChoice != 0)
        return true;
    auto* pSynth = m_apPorts.empty() ? nullptr : dynamic_cast<CSynthPort*>(m_apPorts.front().get());
    return pSynth && pSynth->GetEngine() && pSynth->GetEngine()->HasLiveOutput();
}

CMusicPort* CMidiOutputDevice::GetPort(int index)
{
    return index >= 0 && index < GetPortCount() ? m_apPorts[static_cast<size_t>(index)].get() : nullptr;
}

CMusicPort* CMidiOutputDevice::GetPortForChannel(int channel)
{
    // Channel 35 belongs to port 2. The sign is tested first because -5 / 16 is 0 and would pick
    // the first port.
    return channel >= 0 ? GetPort(channel / 16) : nullptr;
}

int CMidiOutputDevice::GetDeviceCount()
{
    return CMidiPlayer::GetOutputDeviceCount();
}

CMString CMidiOutputDevice::GetDeviceName(int index)
{
    return CMidiPlayer::GetOutputDeviceName(index);
}

void CMidiOutputDevice::SetUseSoundFont(bool on)
{
    m_bUseSoundFont = on;
    for (auto& port : m_apPorts)
        port->SetUseSoundFont(on);
}
