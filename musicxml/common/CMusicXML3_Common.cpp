// What reading and writing share: the harmony kind table.

#include "musicxml/CMusicXML3.h"

CMusicXML3::CMusicXML3(CScScore* score) : m_pScore(score)
{
    // Several spellings may share one kind: "m" and "min" both give "minor". The empty suffix is a
    // real entry, so a bare root reads as "major".
    static const char* const kKinds[][2] = {
        {"", "major"},
        {"m", "minor"},
        {"min", "minor"},
        {"aug", "augmented"},
        {"dim", "diminished"},
        {"7", "dominant"},
        {"maj7", "major-seventh"},
        {"m7", "minor-seventh"},
        {"min7", "minor-seventh"},
        {"dim7", "diminished-seventh"},
        {"mM7", "major-minor"},
        {"6", "major-sixth"},
        {"m6", "minor-sixth"},
        {"9", "dominant-ninth"},
        {"maj9", "major-ninth"},
        {"m9", "minor-ninth"},
        {"11", "dominant-11th"},
        {"maj11", "major-11th"},
        {"m11", "minor-11th"},
        {"13", "dominant-13th"},
        {"maj13", "major-13th"},
        {"m13", "minor-13th"},
        {"sus2", "suspended-second"},
        {"sus4", "suspended-fourth"},
        {"ped", "pedal"},
        {"5", "power"},
    };
    for (const auto& entry : kKinds)
        m_mapChordKinds.emplace(QString::fromLatin1(entry[0]), entry[1]);
}

CMusicXML3::~CMusicXML3() = default;

// Looks up the whole suffix without splitting off alterations: "m7" gives "minor-seventh", but
// "7~(9)" has no entry, although "9" gives "dominant-ninth".
std::string CMusicXML3::GetChordKind(const QString& suffix) const
{
    const auto it = m_mapChordKinds.find(suffix);
    // An empty result means the suffix is unknown; it can't be confused with a plain major chord,
    // which returns "major".
    return it == m_mapChordKinds.end() ? std::string() : it->second;
}
