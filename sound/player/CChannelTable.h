#pragma once

#include "foundation/containers/CMWordArray.h"

// Pairs of 16-bit values a channel queue can keep. Nothing in the program fills or reads them yet.
class CChannelTable
{
public:
    virtual ~CChannelTable();

    void Add(short a, short b);
    void RemoveAll();
    short Lookup(short) const { return 0; }
    // The second value of the pair at an index; -1 outside.
    short GetAt(int index) const;

private:
    CMWordArray m_First;
    CMWordArray m_Second;
};
