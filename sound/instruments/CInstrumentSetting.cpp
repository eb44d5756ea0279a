/*
 * Holds the settings of one instrument and moves them between the sound database, the instrument
 * catalogue and a score part. SetInstrument, SetCatalogueRow and ReadFromPart fill a setting;
 * ApplyToPart and ApplyToStaff write it to the score. Transpositions are kept as a spelled note
 * and octave: TransposeToNote makes that form from chromatic and diatonic steps, and
 * NoteToChromatic and NoteToDiatonic turn it back. Staff names of up to four lines travel as one
 * text, joined and split at a fixed separator. The SetPercInfo functions rebuild drum lists from
 * nothing.
 */
#include "sound/instruments/CInstrumentSetting.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPart.h"
#include "score/services/ScSoundCatalogue.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScBar.h"
#include "sound/devices/CSDSynthDev.h"
#include "sound/dictionary/CSDInstrument.h"
#include "sound/dictionary/CSDStaveType.h"
#include "sound/dictionary/CSoundDB.h"
#include "sound/instruments/InstrumentCatalogue.h"
#include "sound/instruments/InstrumentGroups.h"
#include "sound/instruments/InstrumentList.h"
#include "sound/instruments/NoteNames.h"

#include <algorithm>

namespace {

// Semitone and step of each spelled note, read at the same index. Two notes can share a semitone
// and differ in step: notes 16 and 17 both have semitone 10, with steps 5 and 6. Semitones may
// leave the octave: note 19 has 12 on step 6, and note 20 has -1 on step 0.
const signed char kSemitone[kSpelledNoteCount] = {0, 1, 1, 2, 3, 3, 4, 5, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11, 12, -1};
const signed char kStep[kSpelledNoteCount] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 0};
// One spelling for each semitone, as an index into the tables above: semitone 6 takes note 10,
// though note 11 has the same pitch.
const int kSemitoneNote[12] = {0, 1, 3, 4, 6, 9, 10, 12, 13, 15, 16, 18};
// Three characters in the stored text: a backslash, the letter n and a backslash, not a line feed.
const char kLineSeparator[] = "\\n\\";

// The bracket group of a catalogue group: the same names, with "Timpani" between brass and percussion among
// the brackets and "Other" bracketed by none.
int BracketOfInstrumentGroup(int group)
{
    const CMString name = group == 7 ? CMString("None") : GetInstrumentGroupName(group);
    for (int i = 0; i < GetBracketGroupCount(); ++i) {
        if (GetBracketGroupName(i) == name)
            return i;
    }
    return 0;
}

bool IsNote(int note)
{
    return note >= 0 && note < kSpelledNoteCount;
}

// The General MIDI drum key of a sound; -1 when the drum map of the General MIDI device lacks it.
int GeneralMidiDrumKey(const CSoundDB* db, int soundIndex)
{
    const CSDSynthDev* device = db->GetDevice(0);
    if (!device)
        return -1;
    const CSDRecordList<CSDSynthDrumDef>& maps = device->GetDrumMapList();
    for (int i = 0; i < maps.GetSize(); ++i) {
        if (const CSDSynthDrumDef* map = maps.GetAt(i)) {
            const int key = map->FindPitchOfSound(soundIndex);
            if (key >= 0)
                return key;
        }
    }
    return -1;
}

// The drum table of the instrument list's entry of a drum-kit name; without a list (a tool, a test), the
// catalogue's own default drums for it.
CInstrumentInfo::DrumTable CatalogueDrumTable(const CMString& name, int staffType)
{
    // Returns a copy, so changing the result leaves the shared entry alone. An entry with the
    // right name but no drum table is passed over and the search goes on.
    if (CMPtrArray* list = GetInstrumentList()) {
        for (int i = 0; i < list->GetSize(); ++i) {
            auto* entry = static_cast<const CInstrumentInfo*>(list->GetAt(i));
            if (entry && entry->m_strName == name && entry->IsDrumKit() && entry->HasDrumTable())
                return *entry->GetDrumTable();
        }
    }
    CInstrumentInfo entry(name);
    entry.m_nStaffType = staffType;
    InitInstrumentDrumTable(&entry);
    return entry.HasDrumTable() ? *entry.GetDrumTable() : CInstrumentInfo::DrumTable();
}

} // namespace

// The list is emptied before the lookup, so a null instrument or one without a drum kit ends with
// no drums rather than those of the instrument before it.
void SetPercInfoFromInstrument(CScPercInfoList* list, const CSDInstrument* instrument)
{
    if (!list)
        return;
    list->DeleteAllSubObjects();
    CSoundDB* db = CSoundDB::GetInstance();
    const CSDStaveType* stave = db && instrument ? db->GetStaveType(instrument->GetStaveTypeId()) : nullptr;
    const CSDStaveType::DrumKit* kit = stave ? stave->GetDrumKit() : nullptr;
    if (!kit)
        return;
    const int kind = instrument->GetStaffKind();
    // Kit position 0 gets staff position 2, or -2 on a one-line stave, and each further one lies
    // one lower: position 3 gives -1, or -5 on one line. Sounds in the same kit position share the
    // staff position.
    const int base = stave->GetStaveLines() == 1 ? -2 : 2;
    for (int position = 0; position < kit->GetSize(); ++position) {
        const CSDStaveType::KitPosition* sounds = kit->GetAt(position);
        for (int i = 0; sounds && i < sounds->GetSize(); ++i) {
            const CSDDrumKitSound* sound = sounds->GetAt(i);
            if (!sound)
                continue;
            // The definition's own input pitch is the default. For staff kinds 1 and 2 the General
            // MIDI key of the sound replaces it when there is one.
            int key = sound->GetMIDIInputPitch();
            if (kind == 1 || kind == 2) {
                const int drumKey = GeneralMidiDrumKey(db, sound->GetPatchID());
                if (drumKey >= 0)
                    key = drumKey;
            }
            // Clamping before the cast matters: a pitch of -1 becomes key 0, where a bare cast
            // would give 255.
            list->AddPercInfo(static_cast<unsigned char>(std::clamp(key, 0, 127)),
                              db->GetNoteHead(sound->GetNoteHead()), static_cast<short>(base - position),
                              sound->IsMouseUsed());
        }
    }
}

void SetPercInfoFromDrumTable(CScPercInfoList* list, const CInstrumentInfo::DrumTable& table)
{
    if (!list)
        return;
    list->DeleteAllSubObjects();
    for (int key = 0; key < CInstrumentInfo::kKeyCount; ++key) {
        const CDrumInfo& drum = table[static_cast<size_t>(key)];
        if (drum.m_bUsed)
            list->AddPercInfo(static_cast<unsigned char>(key), static_cast<unsigned char>(drum.m_nHead),
                              static_cast<short>(drum.m_nPos), drum.m_bMouse);
    }
}

void SetPercInfoFromCatalogueRow(CScPercInfoList* list, const CDefaultInstrument_Info& row)
{
    if (!list)
        return;
    // Staff types 1 and 2 carry drums. Any other row must still clear the list, or the drums of an
    // earlier choice would stay.
    if (row.m_nStaffType == 1 || row.m_nStaffType == 2)
        SetPercInfoFromDrumTable(list, CatalogueDrumTable(row.m_strName, row.m_nStaffType));
    else
        list->DeleteAllSubObjects();
}

int GetSpelledNoteCount()
{
    return kSpelledNoteCount;
}

signed char GetSpelledNoteSemitone(int note)
{
    return IsNote(note) ? kSemitone[note] : 0;
}

signed char GetSpelledNoteStep(int note)
{
    return IsNote(note) ? kStep[note] : 0;
}

CMString GetSpelledNoteName(int note)
{
    return GetNoteIndexName(note);
}

// Note 0 in octave 5 is the zero point. Note 17 in octave 4 gives 10 + 48 = 58, less 60 is -2.
signed char NoteToChromatic(int note, int octave)
{
    // The sum is kept to a byte before the octave 5 origin is taken off, as the stored values are bytes.
    const auto sum = static_cast<signed char>(GetSpelledNoteSemitone(note) + 12 * octave);
    return static_cast<signed char>(sum - 60);
}

// The same note 17 in octave 4 gives 6 + 28 = 34, less 35 is -1. Both numbers are needed to
// recover the spelling in TransposeToNote.
signed char NoteToDiatonic(int note, int octave)
{
    const auto sum = static_cast<signed char>(GetSpelledNoteStep(note) + 7 * octave);
    return static_cast<signed char>(sum - 35);
}

// Finds the note and octave that lie the given distances from note 0 in octave 5. For chromatic -2
// and diatonic -1 the octave is 34 / 7 = 4, the step 34 - 28 = 6 and the semitone 58 - 48 = 10,
// which is note 17. The diatonic value must be at least -35, as the division rounds toward zero.
// Either output may be null.
void TransposeToNote(int* pNote, int* pOctave, int chromatic, int diatonic)
{
    // The octave comes from the diatonic value, not the chromatic one: for chromatic -1 and
    // diatonic 0 it stays 5 with semitone -1, which finds note 20.
    const int octave = (diatonic + 35) / 7;
    const int step = diatonic + 35 - 7 * octave;
    const int semitone = chromatic + 60 - 12 * octave;
    // A pair that fits no spelling, such as chromatic 3 with diatonic 0, keeps note 0 in the
    // computed octave.
    int found = 0;
    for (int i = 0; i < kSpelledNoteCount; ++i) {
        if (kSemitone[i] == semitone && kStep[i] == step) {
            found = i;
            break;
        }
    }
    if (pNote)
        *pNote = found;
    if (pOctave)
        *pOctave = octave;
}

int GetSemitoneCount()
{
    return 12;
}

CMString GetSemitoneName(int semitone)
{
    return semitone >= 0 && semitone < 12 ? GetNoteIndexName(kSemitoneNote[semitone]) : CMString();
}

int GetSemitoneNoteIndex(int semitone)
{
    return semitone >= 0 && semitone < 12 ? kSemitoneNote[semitone] : 0;
}

CMString JoinStaffNameLines(const CMString& line1, const CMString& line2, const CMString& line3,
                            const CMString& line4)
{
    const QString separator = QString::fromLatin1(kLineSeparator);
    QString text;
    if (!line4.isEmpty())
        text = separator + line4;
    if (!text.isEmpty() || !line3.isEmpty())
        text = separator + line3 + text;
    if (!text.isEmpty() || !line2.isEmpty())
        text = separator + line2 + text;
    return CMString(line1 + text);
}

// Lines count from 1. A number past the last line gives an empty string, as does 0.
CMString GetStaffNameLine(const CMString& text, int n)
{
    const QString separator = QString::fromLatin1(kLineSeparator);
    // The added separator ends the last line too, so the loop can cut each line the same way.
    QString rest = text + separator;
    QString line;
    for (int i = 0; i < n; ++i) {
        line.clear();
        const int at = rest.indexOf(separator, 0, Qt::CaseInsensitive);
        if (at < 0)
            break;
        line = rest.left(at);
        rest = rest.mid(at + separator.size());
    }
    return CMString(line);
}

CInstrumentSetting::CInstrumentSetting() = default;

CInstrumentSetting::CInstrumentSetting(const CInstrumentSetting& other)
{
    *this = other;
}

// The copy constructor also comes through here, so a new member must be added to this list or
// copies lose its value.
CInstrumentSetting& CInstrumentSetting::operator=(const CInstrumentSetting& other)
{
    if (this == &other)
        return *this;
    m_nInstrumentID = other.m_nInstrumentID;
    m_strName = other.m_strName;
    m_strStaffName = other.m_strStaffName;
    m_strShortName = other.m_strShortName;
    m_nStaffNameAlign = other.m_nStaffNameAlign;
    m_nStaffNameLineGap = other.m_nStaffNameLineGap;
    m_nShortNameAlign = other.m_nShortNameAlign;
    m_nShortNameLineGap = other.m_nShortNameLineGap;
    m_nStaffCount = other.m_nStaffCount;
    m_nStaffType = other.m_nStaffType;
    m_nClef = other.m_nClef;
    m_nClef2 = other.m_nClef2;
    m_nBracketGroup = other.m_nBracketGroup;
    m_nProgram = other.m_nProgram;
    m_nScoreNote = other.m_nScoreNote;
    m_nScoreOctave = other.m_nScoreOctave;
    m_nPartNote = other.m_nPartNote;
    m_nPartOctave = other.m_nPartOctave;
    m_nLowestKey = other.m_nLowestKey;
    m_nHighestKey = other.m_nHighestKey;
    m_nVolume = other.m_nVolume;
    m_nPan = other.m_nPan;
    m_bNoKeySign = other.m_bNoKeySign;
    m_PercInfoList.CopyFrom(const_cast<CScPercInfoList*>(&other.m_PercInfoList));
    m_bNativeDrum = other.m_bNativeDrum;
    return *this;
}

// An id that is negative or unknown leaves the setting untouched; ReadFromPart, which stores the
// part's id beforehand, then keeps that id.
void CInstrumentSetting::SetInstrument(int id)
{
    CSoundDB* db = id >= 0 ? CSoundDB::GetInstance() : nullptr;
    const CSDInstrument* instrument = db ? db->GetInstrumentByID(id) : nullptr;
    if (!instrument)
        return;
    m_nInstrumentID = id;
    m_strName = db->GetLocalizedStaffName(instrument, 0);
    m_strStaffName = m_strName;
    m_strShortName = db->GetLocalizedShortName(instrument, 0);
    m_nStaffNameAlign = m_nStaffNameLineGap = m_nShortNameAlign = m_nShortNameLineGap = 0;
    m_nStaffCount = instrument->GetNumStaves();
    m_nStaffType = instrument->GetStaffKind();
    // The definition refers to clefs by position in the clef style list; the setting holds the
    // score's clef types.
    m_nClef = db->GetClefType(instrument->GetClef());
    m_nClef2 = db->GetClefType(instrument->GetOtherClef());
    m_nBracketGroup = std::max(0, CSoundDB::GetBracketGroupIndex(instrument->GetBracketGroup()));
    m_nProgram = instrument->GetPatchID();
    TransposeToNote(&m_nScoreNote, &m_nScoreOctave, instrument->GetScoreChrom2(), instrument->GetScoreDiat());
    TransposeToNote(&m_nPartNote, &m_nPartOctave, instrument->GetPartChrom2(), instrument->GetPartDiat());
    m_nLowestKey = instrument->GetLowestMidiKey();
    m_nHighestKey = instrument->GetHighestMidiKey();
    m_nVolume = instrument->GetVolume();
    m_nPan = instrument->GetPan();
    m_bNoKeySign = instrument->HasNoKeySignatures();
    SetPercInfoFromInstrument(&m_PercInfoList, instrument);
    m_bNativeDrum = instrument->IsNativeStave() && m_nStaffType == 7;
}

void CInstrumentSetting::SetCatalogueRow(const CDefaultInstrument_Info& row)
{
    m_nInstrumentID = -1;
    m_strName = row.m_strName;
    m_strStaffName = row.m_strStaffName;
    m_strShortName = row.m_strShortName;
    m_nStaffNameAlign = m_nStaffNameLineGap = m_nShortNameAlign = m_nShortNameLineGap = 0;
    m_nStaffCount = row.m_nStaffCount;
    m_nStaffType = row.m_nStaffType;
    m_nClef = row.m_nClef;
    m_nClef2 = row.m_nClef2;
    m_nBracketGroup = BracketOfInstrumentGroup(FindInstrumentGroup(row.m_strGroup));
    // The row's sound; a drum kit's sound is its channel, not a program.
    m_nProgram = row.m_nStaffType == 0 ? ScSoundCatalogue::Get()->GetCataloguePatchID(row.m_strName)
                                       : ScSoundCatalogue::kPercussionProgram;
    // The catalogue writes the sounding pitch of a written C5; the score shows the instrument as written.
    m_nScoreNote = 0;
    m_nScoreOctave = 5;
    int note = 0;
    int octave = 5;
    // A failed parse may have changed the outputs, so both go back to note 0 in octave 5, which is
    // no transposition.
    if (!ParseNoteName(row.m_strTranspose, &note, &octave) || octave < 0)
        note = 0, octave = 5;
    m_nPartNote = note;
    m_nPartOctave = octave;
    m_nLowestKey = NoteNameToKey(row.m_strLowest);
    m_nHighestKey = NoteNameToKey(row.m_strHighest);
    m_bNoKeySign = row.m_bNoKeySign;
    SetPercInfoFromCatalogueRow(&m_PercInfoList, row);
    m_bNativeDrum = false;
}

void CInstrumentSetting::ReadFromPart(CScPart* part)
{
    if (!part)
        return;
    m_nInstrumentID = part->GetInstrumentID();
    // The definition goes in first so that the values of the part and its staves below can
    // override it. What they do not supply, such as the volume for a part without staves, keeps
    // the definition's value.
    SetInstrument(m_nInstrumentID);
    m_strName = part->GetPartName();
    m_strStaffName = part->GetPartName();
    m_nStaffNameAlign = m_nStaffNameLineGap = m_nShortNameAlign = m_nShortNameLineGap = 0;
    m_strShortName = part->GetAbbrevName();
    m_nBracketGroup = part->GetBracketGroupID();
    m_nProgram = part->GetProgramNo();
    TransposeToNote(&m_nScoreNote, &m_nScoreOctave, part->GetScoreTranspose(), part->GetScoreDiat());
    TransposeToNote(&m_nPartNote, &m_nPartOctave, part->GetPartTranspose(), part->GetPartDiat());
    m_nLowestKey = part->GetLowestMidiKey();
    m_nHighestKey = part->GetHighestMidiKey();
    m_bNoKeySign = part->IsNoneKeySignPart();
    if (CScStaff* staff = part->GetStaffAt(0)) {
        m_nStaffType = staff->GetStaffType();
        m_nVolume = static_cast<unsigned char>(staff->GetVolume());
        m_nPan = static_cast<signed char>(staff->GetPan());
        if (CScBar* bar = staff->GetBarAt(0))
            m_nClef = bar->GetClefType();
        m_PercInfoList.CopyFrom(staff->GetPercInfoList());
        // Name 0 is the full name and name 1 the short one. An empty message keeps the name taken
        // from the part, but its alignment and line gap are still used.
        if (CScStaffNameMsg* name = staff->GetStaffNameAt(0)) {
            if (!name->GetFullName(0).isEmpty())
                m_strStaffName = JoinStaffNameLines(name->GetStringLine1(), name->GetStringLine2(),
                                                    name->GetStringLine3(), name->GetStringLine4());
            m_nStaffNameAlign = name->GetAlignType();
            m_nStaffNameLineGap = name->GetLineGap();
        }
        if (CScStaffNameMsg* name = staff->GetStaffNameAt(1)) {
            if (!name->GetFullName(0).isEmpty())
                m_strShortName = JoinStaffNameLines(name->GetStringLine1(), name->GetStringLine2(),
                                                    name->GetStringLine3(), name->GetStringLine4());
            m_nShortNameAlign = name->GetAlignType();
            m_nShortNameLineGap = name->GetLineGap();
        }
        // The flag is set for staff types other than 0 and 4, whatever the part said.
        if (m_nStaffType != 0 && m_nStaffType != 4)
            m_bNoKeySign = true;
    }
    if (part->GetStaffCount() >= 2) {
        m_nStaffCount = 2;
        if (CScBar* bar = part->GetStaffAt(1)->GetBarAt(0))
            m_nClef2 = bar->GetClefType();
    }
    // Comes last, when the staff has had its chance to supply a staff name: a name found there is
    // kept, and what is missing is filled from the definition or else from the string table.
    if (m_strName.isEmpty()) {
        CSoundDB* db = CSoundDB::GetInstance();
        const CSDInstrument* instrument = db ? db->GetInstrumentByID(m_nInstrumentID) : nullptr;
        if (instrument) {
            m_strName = db->GetLocalizedStaffName(instrument, 0);
            if (m_strStaffName.isEmpty())
                m_strStaffName = m_strName;
        } else {
            m_strName = LoadTableString(3, 18);
            if (m_strStaffName.isEmpty())
                m_strStaffName = LoadTableString(3, 19);
        }
    }
}

// Writes the part's own fields. Staff type, clefs, volume, pan, drums and the staff name lines go
// through ApplyToStaff, which handles one staff at a time.
void CInstrumentSetting::ApplyToPart(CScPart* part) const
{
    if (!part)
        return;
    part->SetPartName(m_strName);
    part->SetAbbrevName(m_strShortName);
    part->SetPartTranspose(static_cast<char>(GetPartTranspose()));
    part->SetProgramNo(static_cast<short>(m_nProgram));
    part->SetInstrumentID(static_cast<short>(m_nInstrumentID));
    part->SetMidiKeyRange(static_cast<unsigned char>(m_nLowestKey), static_cast<unsigned char>(m_nHighestKey));
    part->SetBracketGroupID(static_cast<unsigned char>(m_nBracketGroup));
    part->SetNoneKeySignPart(m_bNoKeySign);
    part->SetScoreTranspose(static_cast<char>(GetScoreTranspose()));
    part->SetScoreDiat(static_cast<char>(GetScoreDiat()));
    part->SetPartDiat(static_cast<char>(GetPartDiat()));
}

void CInstrumentSetting::ApplyToStaff(CScStaff* staff) const
{
    if (!staff)
        return;
    const auto type = static_cast<unsigned char>(m_nStaffType);
    staff->ChangeStaffType(type, true);
    staff->SetStaffType(type, true);
    staff->SetPan(static_cast<signed char>(m_nPan));
    staff->SetVolume(static_cast<unsigned char>(m_nVolume));
    // A missing name is added when no staff comes before this one; later staves just update names
    // they already hold.
    const bool first = staff->GetPrevObjectOfKind(ScKind::kStaff) == nullptr;
    const struct
    {
        int index;
        const CMString& text;
        int align;
        int gap;
    } names[] = {{0, m_strStaffName, m_nStaffNameAlign, m_nStaffNameLineGap},
                 {1, m_strShortName, m_nShortNameAlign, m_nShortNameLineGap}};
    for (const auto& name : names) {
        if (CScStaffNameMsg* held = staff->GetStaffNameAt(name.index)) {
            // SetStringLine counts from 0 and GetStaffNameLine from 1. All four lines are written
            // so that a shorter name leaves no old lines behind.
            for (int n = 0; n < 4; ++n)
                held->SetStringLine(n, GetStaffNameLine(name.text, n + 1));
            held->SetAlignType(static_cast<short>(name.align));
            held->SetLineGap(static_cast<short>(name.gap));
        } else if (first) {
            staff->AddStaffName(GetStaffNameLine(name.text, 1), GetStaffNameLine(name.text, 2),
                                GetStaffNameLine(name.text, 3), GetStaffNameLine(name.text, 4),
                                static_cast<short>(name.align), static_cast<short>(name.gap), CMString(), 0);
        }
    }
    staff->GetPercInfoList()->CopyFrom(const_cast<CScPercInfoList*>(&m_PercInfoList));
    // The staff with index 1 in its part takes the second clef; the others take the first.
    staff->SetClefTypeNewScore(static_cast<unsigned char>(staff->GetStaffIndexInPart() == 1 ? m_nClef2 : m_nClef));
    staff->ResetClefs();
}

// Joins the score note, a text from the string table and the part note, each note with its octave.
// Staff types other than 0 give an empty string.
CMString CInstrumentSetting::GetTransposeText() const
{
    if (m_nStaffType != 0)
        return CMString();
    return CMString(GetSpelledNoteName(m_nScoreNote) + QString::number(m_nScoreOctave) + LoadTableString(11, 116) +
                    GetSpelledNoteName(m_nPartNote) + QString::number(m_nPartOctave));
}

// The string numbers do not follow the type numbers: type 3 uses 525 and type 7 uses 524. A type
// without a case, such as 4, gives an empty string.
CMString CInstrumentSetting::GetStaffTypeText() const
{
    switch (m_nStaffType) {
    case 0:
        return LoadTableString(7, 521);
    case 1:
        return LoadTableString(7, 522);
    case 2:
        return LoadTableString(7, 523);
    case 3:
        return LoadTableString(7, 525);
    case 7:
        return LoadTableString(7, 524);
    default:
        return CMString();
    }
}
