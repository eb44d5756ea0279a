#pragma once

#include <QString>

class QIODevice;

// From a start bar to an end bar, both included and counted from 1, a staff sounds as the named catalogue
// instrument instead of its part's own. A plain value; the flag is stored and loaded and true by default.
class CInstrumentRange
{
public:
    static constexpr char kTagName = 0x65;
    static constexpr char kTagStartBar = 0x66;
    static constexpr char kTagEndBar = 0x67;
    static constexpr char kTagFlag = 0x68;

    // The empty range: no name, bars -1 to -1, so it holds no bar a staff has.
    CInstrumentRange() = default;
    CInstrumentRange(const QString& name, int startBar, int endBar);

    bool operator==(const CInstrumentRange& other) const;
    bool operator!=(const CInstrumentRange& other) const { return !(*this == other); }
    // Range order: start bar, then end bar, then name by code units.
    bool operator<(const CInstrumentRange& other) const;

    bool Contains(int bar) const { return m_nStartBar <= bar && bar <= m_nEndBar; }

    // One record: the name as a length and its UTF-8 bytes, the start and end bars, the flag, each behind its tag.
    bool WriteTags(QIODevice* device, void* context) const;
    // Reads the value of a tag already read; false, reading nothing, for another tag, and false when the value
    // is not all there. A name of length 0 is the empty name.
    bool ReadTag(QIODevice* device, char tag, void* context);

    QString m_strName;
    int m_nStartBar = -1;
    int m_nEndBar = -1;
    bool m_bFlag = true;
};
