#pragma once

#include "score/staves/CInstrumentRange.h"

#include <QList>
#include <QStringList>

// The instrument ranges of one staff, in range order after every add or removal. Adding refuses a range that
// shares a bar with one held, so a list built by adding never overlaps; a loaded list keeps the stored order
// and is checked for neither overlap nor bounds. Queries scan from the front and answer copies.
class CInstrumentRangeList
{
public:
    static constexpr char kBlockMarker = 0x0A;

    CInstrumentRangeList() = default;
    virtual ~CInstrumentRangeList() = default;
    CInstrumentRangeList(const CInstrumentRangeList&) = default;
    CInstrumentRangeList& operator=(const CInstrumentRangeList&) = default;

    bool operator==(const CInstrumentRangeList& other) const { return m_ranges == other.m_ranges; }
    bool operator!=(const CInstrumentRangeList& other) const { return !(*this == other); }

    // False, list unchanged, when the new bars share a bar with a held range; the name and bars are not checked.
    bool AddRange(const QString& name, int startBar, int endBar);
    // Removes the first range equal in name and both bars; false when there is none.
    bool RemoveRange(const QString& name, int startBar, int endBar);
    // Every range sharing at least one bar with fromBar..toBar.
    QList<CInstrumentRange> GetRangesInBars(int fromBar, int toBar) const;
    // The first range holding the bar; the empty range when none does.
    CInstrumentRange GetRangeAtBar(int bar) const;
    QList<CInstrumentRange> GetRangesOfInstrument(const QString& name) const;
    // Each name once, in no defined order.
    QStringList GetInstrumentNames() const;
    QList<CInstrumentRange> GetRanges() const { return m_ranges; }
    int GetCount() const { return m_ranges.size(); }
    bool SetRangeFlag(const QString& name, int startBar, int endBar, bool flag);
    bool GetRangeFlagAtBar(const QString& name, int bar) const;

    // One block: the marker 0x0A, the count, then the records. False for a null device or a failed write.
    bool Save(QIODevice* device, void* context) const;
    // Replaces the content by one block. At the end of the device, or when the next byte is no block marker,
    // the list stays empty, the byte is left unread and the answer is true. A record may lack any of its tags as
    // long as the present ones keep their order; a missing field keeps its empty-range value. Only one block is
    // read: the staff writes its base properties right after it, and the staff-step tag is the marker's byte.
    bool Load(QIODevice* device, void* context);

private:
    void Sort();

    QList<CInstrumentRange> m_ranges;
};
