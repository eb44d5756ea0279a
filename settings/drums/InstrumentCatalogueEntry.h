#pragma once

#include "settings/drums/CDrumInfo.h"

#include <array>
#include <memory>

// An instrument of the catalogue as the drum mapping file sees it: its name and the drum table it may own
// (none for instruments that are not drum kits).
class InstrumentCatalogueEntry
{
public:
    static constexpr int kKeyCount = 128;

    InstrumentCatalogueEntry();
    explicit InstrumentCatalogueEntry(const CMString& name);
    virtual ~InstrumentCatalogueEntry();

    CMString GetName() const { return m_strName; }
    void SetName(const CMString& name) { m_strName = name; }

    bool HasDrumTable() const { return m_pDrumTable != nullptr; }
    // A new table holding the default entry of every key; replaces a table the instrument had.
    void CreateDrumTable();
    // A default entry when there is no table or the key lies outside 0..127.
    CDrumInfo GetDrumInfo(int key) const;
    // Ignored when there is no table or the key lies outside 0..127.
    virtual void SetDrumInfo(int key, const CDrumInfo& entry);

private:
    CMString m_strName;
    std::unique_ptr<std::array<CDrumInfo, kKeyCount>> m_pDrumTable;
};
