#pragma once

#include "score/core/ObjectStream.h"

#include <QIODevice>

class CScObject;
class CScScore;

// Small helpers shared by the score's settings objects: their tagged records and the stream facts they read
// from the context.
namespace ScSettingsStream {

// The string encoding of counted strings in the stream (3: 8-bit bytes); 16-bit units without a context.
inline int StringKindOf(void* context)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    return streamContext ? streamContext->nHeaderBytes[1] : 0;
}

// The format version of the stream being read; false without a context, and then no version fix-up runs.
inline bool GetStreamVersion(void* context, unsigned short* version)
{
    auto* streamContext = static_cast<CScStreamContext*>(context);
    if (!streamContext)
        return false;
    *version = streamContext->nVersion;
    return true;
}

inline bool PutTag(QIODevice* device, int tag)
{
    return device->putChar(static_cast<char>(tag));
}

template <typename T> bool WriteTagged(QIODevice* device, int tag, T value)
{
    return PutTag(device, tag) && ScStreamWriteValue<T>(device, value);
}

// The nearest score above the object (a part score for the settings of a part score); null for a
// free-standing object.
CScScore* OwningScore(CScObject* object);

// Asks the score that owns the settings object to redraw everything; nothing for a free-standing object.
void InvalidateOwningScore(CScObject* object);

} // namespace ScSettingsStream
