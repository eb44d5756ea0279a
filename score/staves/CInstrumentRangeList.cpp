/*
 * Keeps records of name, first bar, last bar and flag in a flat list, and stores them as one
 * block. The overlap query doubles as the guard for adding, while removal and flag changes need an
 * exact match of name and both bars. Saving and loading mirror each other: marker, count, then
 * records, which loading probes tag by tag, putting back each byte that does not fit.
 */
#include "score/staves/CInstrumentRangeList.h"

#include "score/core/ObjectStream.h"

#include <QIODevice>
#include <QSet>

#include <algorithm>

namespace {

// Puts a byte back for the reader that comes next.
bool StepBack(QIODevice* device)
{
    // getChar has moved one past the byte, so the position less one points at it again. This needs
    // a device that can seek.
    return device->seek(device->pos() - 1);
}

} // namespace

bool CInstrumentRangeList::AddRange(const QString& name, int startBar, int endBar)
{
    // Both ends count as inside: beside a held 1..4, the bars 5..8 are accepted, while 4..8 is
    // refused because of bar 4.
    if (!GetRangesInBars(startBar, endBar).isEmpty())
        return false;
    m_ranges.append(CInstrumentRange(name, startBar, endBar));
    Sort();
    return true;
}

bool CInstrumentRangeList::RemoveRange(const QString& name, int startBar, int endBar)
{
    for (int i = 0; i < m_ranges.size(); ++i) {
        // This reference points into the list and is dead once removeAt has run, so nothing after
        // that call may read it.
        const CInstrumentRange& range = m_ranges[i];
        if (range.m_strName == name && range.m_nStartBar == startBar && range.m_nEndBar == endBar) {
            m_ranges.removeAt(i);
            Sort();
            return true;
        }
    }
    return false;
}

QList<CInstrumentRange> CInstrumentRangeList::GetRangesInBars(int fromBar, int toBar) const
{
    QList<CInstrumentRange> found;
    for (const CInstrumentRange& range : m_ranges) {
        // Two spans meet when each starts no later than the other ends: 3..6 meets 6..9, but not
        // 7..9, since 6 < 7.
        if (range.m_nStartBar <= toBar && range.m_nEndBar >= fromBar)
            found.append(range);
    }
    return found;
}

CInstrumentRange CInstrumentRangeList::GetRangeAtBar(int bar) const
{
    for (const CInstrumentRange& range : m_ranges) {
        if (range.Contains(bar))
            return range;
    }
    return CInstrumentRange();
}

QList<CInstrumentRange> CInstrumentRangeList::GetRangesOfInstrument(const QString& name) const
{
    QList<CInstrumentRange> found;
    for (const CInstrumentRange& range : m_ranges) {
        if (range.m_strName == name)
            found.append(range);
    }
    return found;
}

QStringList CInstrumentRangeList::GetInstrumentNames() const
{
    QSet<QString> names;
    for (const CInstrumentRange& range : m_ranges)
        names.insert(range.m_strName);
    return names.values();
}

bool CInstrumentRangeList::SetRangeFlag(const QString& name, int startBar, int endBar, bool flag)
{
    for (CInstrumentRange& range : m_ranges) {
        if (range.m_strName == name && range.m_nStartBar == startBar && range.m_nEndBar == endBar) {
            range.m_bFlag = flag;
            return true;
        }
    }
    return false;
}

bool CInstrumentRangeList::GetRangeFlagAtBar(const QString& name, int bar) const
{
    for (const CInstrumentRange& range : m_ranges) {
        if (range.m_strName == name && range.Contains(bar))
            return range.m_bFlag;
    }
    // False also stands for no matching range, so a caller cannot tell it from a cleared flag.
    return false;
}

bool CInstrumentRangeList::Save(QIODevice* device, void* context) const
{
    if (!device || !device->putChar(kBlockMarker) || !ScStreamWriteValue<qint32>(device, m_ranges.size()))
        return false;
    for (const CInstrumentRange& range : m_ranges) {
        if (!range.WriteTags(device, context))
            return false;
    }
    return true;
}

bool CInstrumentRangeList::Load(QIODevice* device, void* context)
{
    if (!device)
        return false;
    // Clearing comes before the first read, so the old ranges are gone even when loading fails.
    m_ranges.clear();
    if (device->atEnd())
        return true;
    char marker = 0;
    if (!device->getChar(&marker))
        return true;
    if (marker != kBlockMarker)
        return StepBack(device);
    qint32 count = 0;
    if (!ScStreamReadValue<qint32>(device, &count))
        return false;
    // Each record takes at least its missing-tag probes; a count beyond the bytes left is a damaged block.
    if (count > ScStreamBytesLeft(device))
        return false;
    const char tags[] = {CInstrumentRange::kTagName, CInstrumentRange::kTagStartBar, CInstrumentRange::kTagEndBar,
                         CInstrumentRange::kTagFlag};
    for (qint32 i = 0; i < count; ++i) {
        CInstrumentRange range;
        for (char expected : tags) {
            char tag = 0;
            if (!device->getChar(&tag))
                return false;
            // The byte belongs to a later field or record. With no start bar stored, its probe
            // puts the end-bar tag back and the next pass takes it.
            if (tag != expected) {
                if (!StepBack(device))
                    return false;
                continue;
            }
            if (!range.ReadTag(device, tag, context))
                return false;
        }
        m_ranges.append(range);
    }
    return true;
}

void CInstrumentRangeList::Sort()
{
    std::sort(m_ranges.begin(), m_ranges.end());
}
