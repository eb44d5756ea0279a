#include "sound/midi/CMidiBaseMsg.h"

#include <QIODevice>

CMidiBaseMsg::~CMidiBaseMsg() = default;

bool CMidiBaseMsg::Write(QIODevice*)
{
    return false;
}

CMidiBaseMsg* CMidiBaseMsg::Clone() const
{
    return nullptr;
}

bool CMidiBaseMsg::WriteVarLen(QIODevice* out, int value)
{
    unsigned char bytes[4];
    if (value < 0) {
        bytes[0] = static_cast<unsigned char>(value & 0x7F);
        return WriteBytes(out, bytes, 1);
    }
    unsigned v = static_cast<unsigned>(value) & 0x0FFFFFFFu;
    int count = 0;
    unsigned char reversed[4];
    do {
        reversed[count++] = static_cast<unsigned char>(v & 0x7F);
        v >>= 7;
    } while (v != 0 && count < 4);
    for (int i = 0; i < count; ++i) {
        bytes[i] = reversed[count - 1 - i];
        if (i < count - 1)
            bytes[i] |= 0x80;
    }
    return WriteBytes(out, bytes, count);
}

bool CMidiBaseMsg::WriteBytes(QIODevice* out, const unsigned char* bytes, int count)
{
    if (!out)
        return false;
    return count == 0 || out->write(reinterpret_cast<const char*>(bytes), count) == count;
}
