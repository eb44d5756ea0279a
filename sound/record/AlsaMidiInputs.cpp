#include "sound/record/AlsaMidiInputs.h"

AlsaMidiInputs::~AlsaMidiInputs()
{
    Close();
}

void AlsaMidiInputs::Open()
{
    m_input.Open(QStringLiteral("Cantivo"), QStringLiteral("Record"),
                 [](const unsigned char* data, int length) { MidiInputs::Receive(data, length); });
}

void AlsaMidiInputs::Close()
{
    m_input.Close();
}

int AlsaMidiInputs::GetDeviceCount() const
{
    return m_input.IsOpen() ? m_input.GetSourceCount() : 0;
}
