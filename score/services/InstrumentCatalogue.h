#pragma once

#include "score/services/InstrumentDefinition.h"

#include <QVector>

// The instrument catalogue that recognised staff names are matched against: records of a name (strTitle)
// and a 1-based MIDI program (nTimbre; 0 or less for none). The full catalogue belongs to the sound library,
// beside recognition, which registers it at start-up; a tool or a test without the sound library registers
// the small built-in table of common instruments (HeadlessInstrumentCatalogue). The form is that of every
// library's upward services (see CMAppServices).
class InstrumentCatalogue
{
public:
    virtual ~InstrumentCatalogue();

    // The registered catalogue; never null (see CMAppServices for the unregistered case).
    static InstrumentCatalogue* Get();
    // Not owned; null unregisters.
    static void Register(InstrumentCatalogue* catalogue);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true
    // when it was.
    static bool Unregister(const InstrumentCatalogue* p);
    static void Reset();

    virtual int GetCount() const = 0;
    // Null out of range.
    virtual const InstrumentDefinition* GetAt(int index) const = 0;
};

// The built-in table of common instruments, as scores print their names, with their General MIDI programs.
class HeadlessInstrumentCatalogue : public InstrumentCatalogue
{
public:
    int GetCount() const override;
    const InstrumentDefinition* GetAt(int index) const override;
};

// Fills the built-in table (once; later calls keep it).
void InitBuiltInInstrumentTable();
