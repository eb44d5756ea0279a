#pragma once

#include "score/services/InstrumentCatalogue.h"

#include <QVector>

// Recognised staff names are matched against the sound library's instrument catalogue: every row's name with
// its General MIDI program (a named percussion row holds its percussion key there). The rows are copied once
// when the catalogue is made and never change, so the recognition worker reads them while the GUI does.
class SoundInstrumentCatalogue : public InstrumentCatalogue
{
public:
    SoundInstrumentCatalogue();

    int GetCount() const override { return m_definitions.size(); }
    const InstrumentDefinition* GetAt(int index) const override;

private:
    QVector<InstrumentDefinition> m_definitions;
};
