#pragma once

#include "foundation/core/CMString.h"
#include "score/core/ObjectStream.h"

#include <QIODevice>

// Small helpers shared by the structure classes' tagged properties: one tag byte, then the value.
namespace ScTagged {

template <typename T> bool Write(QIODevice* device, int tag, T value)
{
    return device->putChar(static_cast<char>(tag)) && ScStreamWriteValue<T>(device, value);
}

inline bool WriteString(QIODevice* device, int tag, const CMString& text)
{
    return device->putChar(static_cast<char>(tag)) && text.Write(device);
}

// The string encoding kind of a stream (the second header byte; 3 = 8-bit strings).
inline int StringKind(void* context)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    return streamContext ? streamContext->nHeaderBytes[1] : 0;
}

// Skips length bytes, failing when the device does not hold them.
inline bool Skip(QIODevice* device, qint64 length)
{
    if (length < 0 || length > ScStreamBytesLeft(device))
        return false;
    if (device->isSequential())
        return device->skip(length) == length;
    return device->seek(device->pos() + length);
}

} // namespace ScTagged
