/*
 * Serves the score's sound catalogue from the sound database. The constructor converts the
 * instrument definitions into the score's form once, in list order; later calls return pointers
 * into that vector or pass the question on to the database. The database is held by a plain
 * pointer, so UnregisterSoundDatabase must run before CSoundDB::ReleaseInstance.
 */
#include "sound/dictionary/CSoundDBCatalogue.h"

#include "sound/dictionary/CSDInstrumentList.h"
#include "sound/dictionary/CSoundDB.h"

#include <memory>

namespace {
std::unique_ptr<CSoundDBCatalogue> gpCatalogue;

// Limits the value before narrowing it to a byte: a transposition of 200 becomes 127 instead of
// wrapping to -56.
signed char Clamped(int value, int low, int high)
{
    return static_cast<signed char>(value < low ? low : value > high ? high : value);
}
} // namespace

CSoundDBCatalogue::CSoundDBCatalogue(const CSoundDB* db) : m_pDB(db)
{
    const int count = db->GetInstrumentCount();
    // Sized once here and not changed later, so pointers into it stay valid for the life of the
    // catalogue.
    m_instruments.resize(count);
    for (int i = 0; i < count; ++i) {
        const CSDInstrument* source = db->GetInstrument(i);
        ScInstrumentDef& def = m_instruments[i];
        def.nId = static_cast<short>(source->GetId());
        def.strStaffName = source->GetStaffName();
        def.strShortName = source->GetShortName();
        def.strLongName = source->GetLongName();
        def.nPatchId = source->GetPatchID();
        def.nPartChrom = Clamped(source->GetTranspose(), -127, 127);
        def.nPartDiat = Clamped(source->GetPartDiat(), -127, 127);
        def.nScoreChrom = Clamped(source->GetScoreChrom2(), -127, 127);
        def.nScoreDiat = Clamped(source->GetScoreDiat(), -127, 127);
        def.nLowestKey = static_cast<unsigned char>(Clamped(source->GetLowestMidiKey(), 0, 127));
        def.nHighestKey = static_cast<unsigned char>(Clamped(source->GetHighestMidiKey(), 0, 127));
        def.strBracketGroup = source->GetBracketGroup();
        def.nStaves = source->GetNumStaves();
        def.bNativeStave = source->IsNativeStave();
    }
}

void CSoundDBCatalogue::RegisterSoundDatabase()
{
    // GetInstance loads the database if that has not happened yet, so the constructor sees
    // complete lists.
    gpCatalogue = std::make_unique<CSoundDBCatalogue>(CSoundDB::GetInstance());
    ScSoundCatalogue::Register(gpCatalogue.get());
}

void CSoundDBCatalogue::UnregisterSoundDatabase()
{
    // Unregistering comes before the reset, so the score is not left with a pointer to a deleted
    // catalogue.
    ScSoundCatalogue::Unregister(gpCatalogue.get());
    gpCatalogue.reset();
}

CMString CSoundDBCatalogue::GetSoundID(int index) const
{
    return m_pDB->GetSoundID(index);
}

int CSoundDBCatalogue::GetSoundIDIndex(const QString& text) const
{
    return m_pDB->GetSoundIDIndex(text);
}

CMString CSoundDBCatalogue::GetInstrumentIDText(int index) const
{
    return m_pDB->GetInstrumentIDText(index);
}

int CSoundDBCatalogue::FindInstrumentIDIndex(const QString& text) const
{
    return m_pDB->GetInstrumentIDIndex(text);
}

int CSoundDBCatalogue::GetInstrumentCount() const
{
    return int(m_instruments.size());
}

const ScInstrumentDef* CSoundDBCatalogue::GetInstrument(int index) const
{
    // Unlike CSoundDB::GetInstrument, a negative position gives null here.
    return index >= 0 && index < GetInstrumentCount() ? &m_instruments[index] : nullptr;
}

const ScInstrumentDef* CSoundDBCatalogue::GetPresetInstrument(int preset) const
{
    const CSDInstrument* instrument = m_pDB->GetPresetInstrument(preset);
    if (!instrument)
        return nullptr;
    // The instrument's position in the list is where its converted definition sits.
    for (int i = 0; i < GetInstrumentCount(); ++i) {
        // Compares addresses, not ids, so definitions with the same id are not mixed up.
        if (m_pDB->GetInstrument(i) == instrument)
            return &m_instruments[i];
    }
    return nullptr;
}

int CSoundDBCatalogue::GetCataloguePatchID(const QString& name) const
{
    return m_pDB->GetCataloguePatchID(name);
}
