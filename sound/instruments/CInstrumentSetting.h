#pragma once

#include "foundation/core/CMString.h"
#include "score/staves/CScPercInfoList.h"

#include "settings/drums/CInstrumentInfo.h"

struct CDefaultInstrument_Info;
class CSDInstrument;
class CScPart;
class CScStaff;

// Transpositions outside the score objects are a spelled note (0..20, "C" to "Cb") and an octave: the note that
// sounds for a written C, C in octave 5 meaning none.
constexpr int kSpelledNoteCount = 21;
int GetSpelledNoteCount();
signed char GetSpelledNoteSemitone(int note);
signed char GetSpelledNoteStep(int note);
CMString GetSpelledNoteName(int note);
signed char NoteToChromatic(int note, int octave);
signed char NoteToDiatonic(int note, int octave);
// The first spelled note that fits both values; C with the computed octave when none does (the semitones are
// then lost). Null outputs are skipped.
void TransposeToNote(int* pNote, int* pOctave, int chromatic, int diatonic);
// The diatonic steps of a chromatic interval are DiatonicFromChromatic's (ScSoundCatalogue.h): semitones spelled
// with flats, so 6 is Gb, 4 steps.
int GetSemitoneCount();
CMString GetSemitoneName(int semitone);
int GetSemitoneNoteIndex(int semitone);

// A staff name's four lines in one text, joined by the three characters backslash, n, backslash (not a line
// break); trailing empty lines are dropped.
CMString JoinStaffNameLines(const CMString& line1, const CMString& line2, const CMString& line3,
                            const CMString& line4);
// Line n (from 1) of a joined text; empty past its lines and for n below 1.
CMString GetStaffNameLine(const CMString& text, int n);

// The percussion map of a dictionary instrument: one entry per drum sound of its stave type's kit, position
// by position, at staff step base - position (base -2 on a one-line stave, else 2). A drum staff (kinds 1
// and 2) plays each sound on the General MIDI drum key of that sound, a native stave (kind 7) on the
// sound's own input key; a sound the drum map lacks keeps its input key. Empty for a pitched instrument.
// (A free function of the sound library: the score's list knows nothing of the dictionaries.)
void SetPercInfoFromInstrument(CScPercInfoList* list, const CSDInstrument* instrument);
// The percussion map of a drum table: one entry per used key, in key order.
void SetPercInfoFromDrumTable(CScPercInfoList* list, const CInstrumentInfo::DrumTable& table);
// The percussion map of a catalogue row: a drum kit's the drums of the instrument list's entry of its name
// (the drum-set file's, once the list is loaded; the catalogue's defaults without a list), any other row's
// empty.
void SetPercInfoFromCatalogueRow(CScPercInfoList* list, const CDefaultInstrument_Info& row);

// The whole instrument set-up of one part as one value: read from a dictionary instrument, a catalogue row or a
// part, and written into a part and each of its staves. It opens no edit action: the setters it calls are
// recorded in the caller's.
class CInstrumentSetting
{
public:
    CInstrumentSetting();
    CInstrumentSetting(const CInstrumentSetting& other);
    CInstrumentSetting& operator=(const CInstrumentSetting& other);

    // From a dictionary instrument; nothing for a negative id or one the dictionary lacks.
    void SetInstrument(int id);
    // From a row of the instrument catalogue: its names, staves, clefs, sound, transposition, range and key
    // signature flag; the bracket group of the row's group. A drum kit takes the drums of the instrument
    // list's entry of its name (the drum-set file's, once the list is loaded), any other row no drums.
    void SetCatalogueRow(const CDefaultInstrument_Info& row);
    // The dictionary instrument of the part, overridden by what the part and its first two staves hold.
    void ReadFromPart(CScPart* part);
    void ApplyToPart(CScPart* part) const;
    void ApplyToStaff(CScStaff* staff) const;

    signed char GetScoreTranspose() const { return NoteToChromatic(m_nScoreNote, m_nScoreOctave); }
    signed char GetScoreDiat() const { return NoteToDiatonic(m_nScoreNote, m_nScoreOctave); }
    signed char GetPartTranspose() const { return NoteToChromatic(m_nPartNote, m_nPartOctave); }
    signed char GetPartDiat() const { return NoteToDiatonic(m_nPartNote, m_nPartOctave); }
    // "C5-Bb4" for a normal staff (score, then part transposition); empty for other staff types.
    CMString GetTransposeText() const;
    CMString GetStaffTypeText() const;

    int m_nInstrumentID = 0;
    CMString m_strName;
    CMString m_strStaffName;
    CMString m_strShortName;
    int m_nStaffNameAlign = 0;
    int m_nStaffNameLineGap = 0;
    int m_nShortNameAlign = 0;
    int m_nShortNameLineGap = 0;
    int m_nStaffCount = 1;
    int m_nStaffType = 0;
    int m_nClef = 1;
    int m_nClef2 = 0;
    int m_nBracketGroup = 0;
    int m_nProgram = -1;
    int m_nScoreNote = 0;
    int m_nScoreOctave = 5;
    int m_nPartNote = 0;
    int m_nPartOctave = 5;
    int m_nLowestKey = 0;
    int m_nHighestKey = 127;
    int m_nVolume = 127;
    int m_nPan = 0;
    bool m_bNoKeySign = false;
    CScPercInfoList m_PercInfoList;
    bool m_bNativeDrum = false;
};
