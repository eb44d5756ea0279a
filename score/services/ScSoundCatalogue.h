#pragma once

#include "foundation/core/CMString.h"

// What a part asks of the sound dictionary and the instrument catalogue: sound-ID and instrument-ID texts,
// the instrument definitions, the 128 MIDI preset instruments (and the percussion preset 128), and the nine
// bracket groups. The dictionary itself belongs to the sound library, a higher layer; it registers itself
// at start-up. A tool or a test without the sound library registers the small built-in catalogue
// (HeadlessScSoundCatalogue), so that parts stream and name themselves the same way with or without the
// sound library. The form is that of every library's upward services (see CMAppServices).

// One instrument definition as a part takes it over.
struct ScInstrumentDef
{
    short nId = -1;             // index in the instrument-ID list
    CMString strStaffName;      // staff name (also the text instrument matching compares)
    CMString strShortName;      // abbreviation
    CMString strLongName;       // long name (old streams name the instrument by it)
    int nPatchId = -1;          // index of the instrument's sound in the sound-ID list; -1 a percussion kit
    signed char nPartChrom = 0; // part transposition, semitones
    signed char nPartDiat = 0;  // part transposition, steps
    signed char nScoreChrom = 0;
    signed char nScoreDiat = 0;
    unsigned char nLowestKey = 0;
    unsigned char nHighestKey = 127;
    CMString strBracketGroup; // one of the nine bracket group names
    int nStaves = 1;          // staves the instrument is written on
    bool bNativeStave = false; // written on its own kind of stave (the staff grouping keeps these apart)
};

class ScSoundCatalogue
{
public:
    virtual ~ScSoundCatalogue();

    // The registered catalogue; never null (see CMAppServices for the unregistered case).
    static ScSoundCatalogue* Get();
    // Not owned; null unregisters.
    static void Register(ScSoundCatalogue* catalogue);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true when it
    // was.
    static bool Unregister(const ScSoundCatalogue* p);
    static void Reset();

    // Sound-ID text at an index; empty out of range (-1 included).
    virtual CMString GetSoundID(int index) const = 0;
    // Index of a sound-ID text; -1 when absent.
    virtual int GetSoundIDIndex(const QString& text) const = 0;
    // Instrument-ID text at an index; empty out of range.
    virtual CMString GetInstrumentIDText(int index) const = 0;
    virtual int FindInstrumentIDIndex(const QString& text) const = 0;
    virtual int GetInstrumentCount() const = 0;
    // Null out of range.
    virtual const ScInstrumentDef* GetInstrument(int index) const = 0;
    // The definition of MIDI preset n (0 to 127; 128 the percussion preset); null when there is none.
    virtual const ScInstrumentDef* GetPresetInstrument(int preset) const = 0;
    // The patch id of an instrument catalogue name (the sound of its General MIDI program); -1 when the name is
    // no catalogue row or its program has no sound.
    virtual int GetCataloguePatchID(const QString& name) const = 0;

    // The percussion-kit program of a part. It has no sound of its own, so its sound-ID text is a reserved
    // text outside the dictionary's list: written for a kit part so that the part reads back as a kit.
    static constexpr int kPercussionProgram = -1;
    static const char* const kPercussionKitSoundID;
    // The program a sound-ID text that the dictionary lacks reads as: the piano of preset 0.
    static constexpr int kFallbackProgram = 202;
    static constexpr int kPercussionPreset = 128;

    // Sound-ID text of a program: the reserved kit text for -1, else the dictionary's text (empty when out
    // of range).
    static CMString GetSoundIDOfProgram(int program);
    // Program of a sound-ID text: -1 for the reserved kit text, the dictionary index when listed, else the
    // fallback program.
    static int GetProgramOfSoundID(const QString& text);
    // Patch id of preset n; the fallback program when the preset is missing.
    static int GetPresetPatchID(int preset);
    // Index of the first preset (0 to 127) whose patch id equals the value; -1 when none.
    static int FindPresetInstrumentByPatchID(int patchId);
    // Index of the first instrument whose long name equals the text; -1 when none.
    static int FindInstrumentByLongName(const QString& text);

    // Bracket groups: 0 "WoodwindBracket" ... 8 "NoBracket"; any other text is group 0, any other index the
    // empty text.
    static constexpr int kBracketGroupCount = 9;
    static int GetBracketGroupIndex(const QString& name);
    static CMString GetBracketGroupName(int index);

    // A translated instrument name of the string tables becomes its English name; other texts stay.
    static CMString GetStandardInstrumentName(const QString& text);
};

// The small built-in catalogue: its sound-ID list keeps "keyboard.piano.grand" at index 202 like the shipped
// list, and preset 0 is that piano.
class HeadlessScSoundCatalogue : public ScSoundCatalogue
{
public:
    CMString GetSoundID(int index) const override;
    int GetSoundIDIndex(const QString& text) const override;
    CMString GetInstrumentIDText(int index) const override;
    int FindInstrumentIDIndex(const QString& text) const override;
    int GetInstrumentCount() const override;
    const ScInstrumentDef* GetInstrument(int index) const override;
    const ScInstrumentDef* GetPresetInstrument(int preset) const override;
    // Without the sound library there is no catalogue: -1 for every name.
    int GetCataloguePatchID(const QString& name) const override;
};

// Steps of a chromatic interval as the instrument catalogue counts them: n = semitones + 60, then
// table[n mod 12] + (n div 12) x 7 - 35. Defined from -60 up; smaller values are taken as -60.
int DiatonicFromChromatic(int semitones);
