#pragma once

#include <cstdint>

// One connection of a form object's signal to a slot of the main window, by signature. An empty signal is the
// object's "triggered()" for an action and "clicked()" for a button.
struct DirectConnection
{
    const char* pszObject;
    const char* pszSignal;
    const char* pszSlot;
};

// A palette member and the command id its mapper delivers.
struct MapperMember
{
    const char* pszObject;
    int nId;
};

// A signal mapper: its members' triggered() all reach one slot of the window, each with its own id.
struct MapperGroup
{
    const char* pszSlot;
    const MapperMember* pMembers;
    int nCount;
};

// The 32-bit command id of four characters, the first one in the most significant byte ('ARP1').
constexpr int FourCharCode(const char (&code)[5])
{
    return int((uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
               (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3])));
}

// In the order the window makes them.
const DirectConnection* GetDirectConnections(int* pCount);
const MapperGroup* GetMapperGroups(int* pCount);
