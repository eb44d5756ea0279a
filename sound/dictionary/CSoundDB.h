#pragma once

#include "sound/dictionary/CSDSynthesizer.h"

class CSDInstrument;
class CSDClefStyle;
class CSDEnsemble;

// The process-wide sound database: every dictionary and device definition, read once from the application's
// resources, then only queried. Start-up loads it on the GUI thread before any worker exists (GetInstance);
// a first call from another thread meanwhile waits for the load to finish instead of seeing a partly filled
// database. Pointers to records are valid until ReleaseInstance.
class CSoundDB : public CSDSynthesizer
{
public:
    // The folder of the dictionary resources.
    static const char* const kResourceFolder; // ":/Dictionary/Resources/dictionary/"

    static CSoundDB* GetInstance();
    // Frees the database with every record; a later GetInstance reads it again.
    static void ReleaseInstance();

    CMString GetInstrumentIDText(int index) const { return GetInstrumentID(index); }
    int GetSoundIDIndex(const QString& text) const;
    int GetInstrumentIDIndex(const QString& text) const;

    // The instrument definition at a list position; a negative position reads position 0, one past the list null.
    const CSDInstrument* GetInstrument(int index) const;
    int GetInstrumentCount() const;
    // The first definition whose id equals the id; null for -1 and when none has it.
    const CSDInstrument* GetInstrumentByID(int id) const;
    // The definition of a MIDI preset (0 to 127 the General MIDI programs, 128 the drum set); null outside the
    // preset table.
    const CSDInstrument* GetPresetInstrument(int preset) const;
    // Position of the first definition whose long name equals the text; -1.
    int FindInstrumentByLongName(const QString& text) const;
    // The first preset instrument 0 to 127 (never the drum set) with the sound; null.
    const CSDInstrument* FindPresetInstrumentByPatchID(int patchID) const;
    // The number of the first preset whose instrument has the sound; 0 when none has it, as for preset 0.
    quint8 GetPresetByPatchID(int patchID) const;
    // The sound of a catalogue instrument name through its General MIDI program; -1. The last row of the
    // name decides.
    int GetCataloguePatchID(const QString& name) const;
    // Among the definitions of a sound, the one with the stave type and clef of the definition with the id,
    // else the first of them; without any, the definition with the id.
    const CSDInstrument* FindInstrumentByPatch(int patchID, int instrumentID) const;

    int GetEnsembleCount() const;
    const CSDEnsemble* GetEnsemble(int index) const;

    const CSDStaveType* FindStaveType(const QString& id) const;
    CMString GetStaveTypeID(int index) const;

    int GetClefStyleIndex(const QString& id) const;
    const CSDClefStyle* FindClefStyle(const QString& id) const;
    CMString GetClefStyleID(int index) const;
    // The score's clef type of the clef style at a position; 1 (treble) for anything it does not know.
    quint8 GetClefType(int index) const;
    // The first head code of the note style at a position (low eight bits); 1 when there is no style.
    quint8 GetNoteHead(int index) const;
    CMString GetLanguageWordID(int index) const;

    static constexpr int GetBracketGroupCount() { return 9; }
    static CMString GetBracketGroupName(int index);
    // 0 ("WoodwindBracket") for a name that is none of the nine.
    static int GetBracketGroupIndex(const QString& name);

    // A drum sound of one of the styled kits becomes the General MIDI drum it stands for: its drum name, a space
    // and the General MIDI kit's sound ID ("Sticks unpitched.wood.medium.drum sticks"). Other texts stay.
    static void GetDrumKitAlias(CMString& soundID);

private:
    CSoundDB() = default;
    static CSoundDB* CreateInstance();
};
