#pragma once

#include "recognition/diag/InstrumentDefinition.h"

#include <QVector>

// The instrument catalogue that recognised staff names are matched against: records of a name (strTitle)
// and a 1-based MIDI program (nTimbre; 0 or less for none). The full catalogue belongs to the sound library,
// a higher layer, which registers it at start-up; until then the recognition matches against the small
// built-in table of common instruments that InitBuiltInInstrumentTable fills. The form is that of every
// library's upward services (see CMAppServices).
class InstrumentCatalogue
{
public:
    virtual ~InstrumentCatalogue();

    // The registered catalogue, or the built-in one; never null.
    static InstrumentCatalogue* Get();
    // Not owned; null returns to the built-in catalogue.
    static void Register(InstrumentCatalogue* catalogue);
    static void Reset();

    virtual int GetCount() const;
    // Null out of range.
    virtual const InstrumentDefinition* GetAt(int index) const;
};

// Fills the built-in table (once; later calls keep it).
void InitBuiltInInstrumentTable();
