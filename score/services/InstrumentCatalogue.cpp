/*
 * Provides the list of instruments through one replaceable catalogue. Get returns the registered
 * catalogue or a built-in fallback, which serves names and programs from a table filled on first
 * use.
 */
#include "score/services/InstrumentCatalogue.h"

#include "foundation/services/UnregisteredService.h"

namespace {

// Not owned: nothing here deletes it, so a catalogue has to be unregistered before it is
// destroyed.
InstrumentCatalogue* gpCatalogue = nullptr;

// A local static is built on first call, so it does not depend on the initialization order of
// other files.
QVector<InstrumentDefinition>& Table()
{
    static QVector<InstrumentDefinition> table;
    return table;
}

} // namespace

InstrumentCatalogue::~InstrumentCatalogue() = default;

// Never returns null. Without a registered catalogue each call reports that before handing out the
// shared fallback.
InstrumentCatalogue* InstrumentCatalogue::Get()
{
    if (gpCatalogue)
        return gpCatalogue;
    ReportUnregisteredService("InstrumentCatalogue");
    static HeadlessInstrumentCatalogue fallback;
    return &fallback;
}

void InstrumentCatalogue::Register(InstrumentCatalogue* catalogue)
{
    gpCatalogue = catalogue;
}

// Clears the pointer only if p is still the current one, so an older catalogue leaving late cannot
// remove its successor.
bool InstrumentCatalogue::Unregister(const InstrumentCatalogue* p)
{
    if (gpCatalogue != p)
        return false;
    gpCatalogue = nullptr;
    return true;
}

void InstrumentCatalogue::Reset()
{
    gpCatalogue = nullptr;
}

int HeadlessInstrumentCatalogue::GetCount() const
{
    InitBuiltInInstrumentTable();
    return Table().size();
}

// Indexes follow the record order, so 0 is Piano. Out of range gives null. The pointer stays valid
// because the table is not appended to after filling.
const InstrumentDefinition* HeadlessInstrumentCatalogue::GetAt(int index) const
{
    InitBuiltInInstrumentTable();
    return index >= 0 && index < Table().size() ? &Table()[index] : nullptr;
}

void InitBuiltInInstrumentTable()
{
    // Names as scores print them, with their General MIDI programs (1-based). The table never changes once
    // filled, so the worker may read it while the GUI does.
    static const struct
    {
        const char* name;
        int program;
    } kRecords[] = {
        {"Piano", 1},
        {"Pianoforte", 1},
        {"Klavier", 1},
        {"Harpsichord", 7},
        {"Celesta", 9},
        {"Glockenspiel", 10},
        {"Vibraphone", 12},
        {"Marimba", 13},
        {"Xylophone", 14},
        {"Organ", 20},
        {"Accordion", 22},
        {"Harmonica", 23},
        {"Guitar", 25},
        {"Bass", 33},
        {"Violin", 41},
        {"Viola", 42},
        {"Violoncello", 43},
        {"Cello", 43},
        {"Contrabass", 44},
        {"Harp", 47},
        {"Timpani", 48},
        {"Soprano", 53},
        {"Alto", 53},
        {"Tenor", 53},
        {"Baritone", 53},
        {"Voice", 53},
        // The singer's staff of a song, as German, French and Italian songs name it.
        {"Gesang", 53},
        {"Singstimme", 53},
        {"Stimme", 53},
        {"Chant", 53},
        {"Voix", 53},
        {"Canto", 53},
        {"Voce", 53},
        {"Sopran", 53},
        {"Bariton", 53},
        {"Trumpet", 57},
        {"Trombone", 58},
        {"Tuba", 59},
        {"Horn", 61},
        {"Soprano Saxophone", 65},
        {"Alto Saxophone", 66},
        {"Tenor Saxophone", 67},
        {"Baritone Saxophone", 68},
        {"Oboe", 69},
        {"English Horn", 70},
        {"Bassoon", 71},
        {"Clarinet", 72},
        {"Piccolo", 73},
        {"Flute", 74},
        {"Recorder", 75},
    };
    // The initializer of a local static runs once, and other threads calling at that time wait for
    // it. Later calls therefore add no duplicates.
    static const bool filled = [] {
        for (const auto& record : kRecords) {
            InstrumentDefinition definition;
            definition.strTitle = QString::fromLatin1(record.name);
            definition.nTimbre = record.program;
            Table().append(definition);
        }
        return true;
    }();
    (void)filled;
}
