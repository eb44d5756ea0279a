#include "sound/player/CSynthPort.h"

#include "platform/sound/SynthEngine.h"
#include "sound/midi/CMidiRawMsg.h"
#include "sound/player/CMidiPlayer.h"
#include "sound/player/CSoundFontSynth.h"

#include <mutex>
#include <thread>
#include <vector>

namespace {

// Set at start-up or by a test, read on the GUI thread when a device opens.
bool gbSoundFontChosen = false;
QString gSoundFontForNewEngines;
bool gbLoadInBackground = false;

// The threads reading SoundFonts into new engines. Each holds its engine until the font is in; the list is
// joined before the program ends, so that no thread still reads while the process is taken down.
class SoundFontLoads
{
public:
    ~SoundFontLoads() { WaitForAll(); }

    void Start(std::shared_ptr<SynthEngine> engine, const QString& path)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_threads.emplace_back([engine = std::move(engine), path]() mutable {
            engine->LoadSoundFont(path);
            engine.reset();
        });
    }
    void WaitForAll()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            threads.swap(m_threads);
        }
        for (std::thread& thread : threads)
            thread.join();
    }

private:
    std::mutex m_Lock;
    std::vector<std::thread> m_threads;
};

SoundFontLoads& Loads()
{
    static SoundFontLoads loads;
    return loads;
}

// A longer system-exclusive message would not fit the send buffers of external devices either.
constexpr int kMaxSysExBytes = 255;

} // namespace

CSynthPort::CSynthPort(std::shared_ptr<SynthEngine> engine, int portIndex) : m_pEngine(std::move(engine))
{
    SetPortIndex(portIndex);
}

CSynthPort::~CSynthPort()
{
    Close();
}

int CSynthPort::Open(int)
{
    return m_pEngine ? 0 : -1;
}

void CSynthPort::Close()
{
    std::lock_guard<std::mutex> lock(m_SendLock);
    m_pEngine.reset();
}

void CSynthPort::SendShortMessage(unsigned char status, short data1, unsigned char data2, double)
{
    if ((status & 0xF0) == 0xC0) {
        const int program = MapProgram(status, data1);
        if (program < 0)
            return;
        data1 = static_cast<short>(program);
    }
    std::lock_guard<std::mutex> lock(m_SendLock);
    if (!m_pEngine)
        return;
    const int channelBase = GetPortIndex() * kChannels;
    CSoundFontSynth* synth = GetUseSoundFont() ? CMidiPlayer::GetSoundFontSynth() : nullptr;
    if (synth) {
        synth->Send(static_cast<unsigned>(status) | (static_cast<unsigned>(data1 & 0xFF) << 8) |
                        (static_cast<unsigned>(data2) << 16),
                    channelBase);
        return;
    }
    m_pEngine->SendChannelMessage(channelBase + (status & 0x0F), status,
                                  static_cast<unsigned char>(data1 & 0xFF), data2);
}

void CSynthPort::SendSysEx(const unsigned char* data, int length, double)
{
    if (!data || length <= 0 || length >= kMaxSysExBytes)
        return;
    std::lock_guard<std::mutex> lock(m_SendLock);
    if (!m_pEngine)
        return;
    m_pEngine->SendSysEx(data, length);
    if (GetUseSoundFont()) {
        if (CSoundFontSynth* synth = CMidiPlayer::GetSoundFontSynth())
            synth->HandleSysEx(data, length);
    }
}

void CSynthPort::SendMessage(CMidiBaseMsg* msg, double time)
{
    if (msg && msg->GetKind() == CMidiBaseMsg::kRaw) {
        const auto* raw = static_cast<const CMidiRawMsg*>(msg);
        SendSysEx(raw->GetData(), raw->GetLength(), time);
        return;
    }
    CMusicPort::SendMessage(msg, time);
}

std::shared_ptr<SynthEngine> CSynthPort::CreateEngine()
{
    SynthEngine::Options options;
    options.output = SynthEngine::Output::kLive;
    std::shared_ptr<SynthEngine> engine = SynthEngine::Create(options);
    if (!engine)
        return engine;
    // FluidSynth's calls are serialised inside the engine, so messages sent meanwhile wait or go unheard.
    if (gbLoadInBackground)
        Loads().Start(engine, GetSoundFontForNewEngines());
    else
        engine->LoadSoundFont(GetSoundFontForNewEngines());
    return engine;
}

void CSynthPort::SetLoadSoundFontInBackground(bool on)
{
    gbLoadInBackground = on;
}

void CSynthPort::WaitForSoundFontLoads()
{
    Loads().WaitForAll();
}

void CSynthPort::SetSoundFontForNewEngines(const QString& path)
{
    gbSoundFontChosen = true;
    gSoundFontForNewEngines = path;
}

QString CSynthPort::GetSoundFontForNewEngines()
{
    return gbSoundFontChosen ? gSoundFontForNewEngines : FindDefaultSoundFont();
}

void CSynthPort::ResetSoundFontForNewEngines()
{
    gbSoundFontChosen = false;
    gSoundFontForNewEngines.clear();
}
