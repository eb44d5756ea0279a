#include "settings/drums/InstrumentDrumFile.h"

#include "foundation/containers/CMPtrArray.h"
#include "settings/env/CIniFile_Drum.h"

CMString GetInstrumentDrumFilePath()
{
    return CMString(CIniFile::GetEnvRoot() + QStringLiteral("/KelEnv/Library/InstrumentDrum.ini"));
}

void SaveInstrumentDrumTable(const CMString& name, const CInstrumentInfo::DrumTable* table)
{
    if (!table)
        return;
    CIniFile_Drum drums(GetInstrumentDrumFilePath(), name);
    drums.SaveDrumTable(name, *table);
    drums.SaveIfModified();
}

void SaveInstrumentDrumTables(CMPtrArray* list)
{
    if (!list)
        return;
    CIniFile_Drum drums(GetInstrumentDrumFilePath(), CMString());
    drums.RemoveAll();
    for (int i = 0; i < list->GetSize(); ++i) {
        auto* entry = static_cast<CInstrumentInfo*>(list->GetAt(i));
        if (entry && entry->IsDrumKit())
            drums.SaveDrumTable(entry);
    }
    // Written even when nothing changed in memory: the file must hold exactly the list's kits.
    drums.Save();
}

void LoadInstrumentDrumTables(CMPtrArray* list)
{
    if (!list)
        return;
    CIniFile_Drum drums(GetInstrumentDrumFilePath(), CMString());
    for (int i = 0; i < list->GetSize(); ++i) {
        auto* entry = static_cast<CInstrumentInfo*>(list->GetAt(i));
        if (entry && entry->IsDrumKit())
            drums.LoadDrumTable(entry);
    }
}
