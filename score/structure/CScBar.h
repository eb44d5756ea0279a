#pragma once

#include "score/core/CScObjectList.h"
#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScSystemStaff.h"

// One bar of one staff (kind "BAR "). It belongs to a column (the same bar number across all staves) and is
// shown by a system staff. The share the object core needs; notes, attributes and drawing are completed with
// the bars.
class CScBar : public CScObjectList
{
    Q_OBJECT

public:
    // Flag bits of a bar.
    static constexpr unsigned int kFlagAuxiliaryBar = 1u << 8; // insertion order kept, page-anchored contents
    static constexpr unsigned int kFlagRedraw = 1u << 9;

    Q_INVOKABLE explicit CScBar(CScObject* superObject);

    CScGuideBar* GetSuperGuideBar() const { return m_pGuideBar.data(); }
    void SetGuideBar(CScGuideBar* column) { m_pGuideBar = column; }
    CScSystemStaff* GetSuperSystemStaff() const { return m_pSystemStaff.data(); }
    void SetSystemStaff(CScSystemStaff* systemStaff) { m_pSystemStaff = systemStaff; }

    // A bar lives in its staff's bar list but is shown in a system: "GBAR" answers its column, "BLST" its
    // system staff, "NSYS" and "PAGE" that system staff's system and page (null when no system shows it).
    CScObject* GetSuperObjectOfKind(int kind) override;

private:
    QPointer<CScGuideBar> m_pGuideBar;
    QPointer<CScSystemStaff> m_pSystemStaff;
};
