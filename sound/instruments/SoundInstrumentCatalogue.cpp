#include "sound/instruments/SoundInstrumentCatalogue.h"

#include "sound/instruments/InstrumentCatalogue.h"

SoundInstrumentCatalogue::SoundInstrumentCatalogue()
{
    InitInstrumentCatalogue();
    for (const CDefaultInstrument_Info& row : GetDefaultInstruments()) {
        // Rows without a name of their own stand for a program only; a staff name can never match them.
        if (row.m_strName.isEmpty())
            continue;
        InstrumentDefinition definition;
        definition.strTitle = row.m_strName;
        definition.strShortName = row.m_strShortName;
        definition.nStaffCount = row.m_nStaffCount;
        definition.nStaffKind = row.m_nStaffType;
        definition.nClef1 = row.m_nClef;
        definition.nClef2 = row.m_nClef2;
        definition.nTimbre = row.m_nProgram;
        m_definitions.append(definition);
    }
}

const InstrumentDefinition* SoundInstrumentCatalogue::GetAt(int index) const
{
    return index >= 0 && index < m_definitions.size() ? &m_definitions[index] : nullptr;
}
