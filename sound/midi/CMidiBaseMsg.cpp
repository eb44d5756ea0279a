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
    // Seven-bit groups, lowest first; a value past 28 bits loses its top group but keeps the continuation
    // bits it had, so the four bytes still read as one quantity.
    unsigned v = static_cast<unsigned>(value);
    unsigned char groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<unsigned char>(v & 0x7F);
        v >>= 7;
    } while (v != 0 && count < 5);
    const int written = count > 4 ? 4 : count;
    for (int i = 0; i < written; ++i) {
        bytes[i] = groups[written - 1 - i];
        if (i < written - 1)
            bytes[i] |= 0x80;
    }
    count = written;
    return WriteBytes(out, bytes, count);
}

bool CMidiBaseMsg::WriteBytes(QIODevice* out, const unsigned char* bytes, int count)
{
    if (!out)
        return false;
    return count == 0 || out->write(reinterpret_cast<const char*>(bytes), count) == count;
}
