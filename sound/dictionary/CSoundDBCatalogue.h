#pragma once

#include "score/services/ScSoundCatalogue.h"

#include <vector>

class CSoundDB;

// The sound database behind the score's sound catalogue: the ID lists, the instrument definitions and the MIDI
// presets of the dictionaries answer what a part asks. Registered at start-up (Register), after the database
// has loaded.
class CSoundDBCatalogue : public ScSoundCatalogue
{
public:
    explicit CSoundDBCatalogue(const CSoundDB* db);

    // Loads the database on the calling thread (the GUI thread, before any worker) and registers the catalogue
    // over it; Unregister returns the score to its built-in catalogue.
    static void RegisterSoundDatabase();
    static void UnregisterSoundDatabase();

    CMString GetSoundID(int index) const override;
    int GetSoundIDIndex(const QString& text) const override;
    CMString GetInstrumentIDText(int index) const override;
    int FindInstrumentIDIndex(const QString& text) const override;
    int GetInstrumentCount() const override;
    const ScInstrumentDef* GetInstrument(int index) const override;
    const ScInstrumentDef* GetPresetInstrument(int preset) const override;
    int GetCataloguePatchID(const QString& name) const override;

private:
    const CSoundDB* m_pDB;
    // The definitions in list order, in the form a part takes them over.
    std::vector<ScInstrumentDef> m_instruments;
};
