#pragma once

#include "foundation/core/CMString.h"

class CInstrumentInfo;
class CMPtrArray;

// What is built from the instrument catalogue: one instrument list entry per row, the default drum mappings
// of the percussion rows, and the grouped instrument tree of three levels ("1:" headings, "2:" groups,
// "3:" instruments).

// One default drum mapping: a catalogue name and how one General MIDI percussion key is notated for it.
struct DRUM_MAP_INFO
{
    CMString m_strInstrument;
    unsigned char m_nKey;
    bool m_bMouse;
    unsigned char m_nHead;
    int m_nPos;
};

constexpr int kDefaultDrumMapCount = 35;
constexpr int kInstrumentTreeCount = 301;

// The 35 mappings in order; four of them are named from string table 11. Built with the catalogue.
const DRUM_MAP_INFO& GetDefaultDrumMap(int index);

// Appends a new entry per catalogue row, in row order; the caller owns them. Nothing for a null list.
void BuildInstrumentList(CMPtrArray* list);
// A percussion entry (staff type 1 or 2) gets a drum table of its own: the General MIDI kit with no key used,
// then the keys its mappings name; a name without mappings keeps the whole General MIDI kit.
void InitInstrumentDrumTable(CInstrumentInfo* entry);

int GetInstrumentTreeCount();
// 0, 1 or 2; -1 for an entry without a level prefix or an index outside the tree.
int GetInstrumentTreeLevel(int index);
// The entry without its two prefix characters; empty outside the tree.
CMString GetInstrumentTreeText(int index);

// The process-wide instrument list, built at start-up with its drum tables loaded from the drum-set file;
// rebuilt by a second call (tests), released at exit.
void InitInstrumentList();
void ReleaseInstrumentList();
CMPtrArray* GetInstrumentList();
