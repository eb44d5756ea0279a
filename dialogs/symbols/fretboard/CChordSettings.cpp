/*
 * Finds a fretboard record by equality, the first match winning, and builds a chord's text key
 * from its root, base and suffix.
 */
#include "dialogs/symbols/fretboard/CChordSettings.h"

#include "score/chordsymbols/CScChordSymbolMsg.h"

QMap<QString, CChordSettings> g_mapChordSettings;

int CChordSettings::FindFretboard(const CFretboardSettings& record) const
{
    for (int i = 0; i < m_vecFretboards.size(); ++i) {
        if (m_vecFretboards[i] == record)
            return i;
    }
    return -1;
}

QString GetChordSettingsKey(const CScChordSymbolMsg& symbol)
{
    QString key;
    // The accidental codes are small numbers, kept as the character of that code.
    for (char value : {symbol.GetRootKeyChar(), symbol.GetRootAcci(), symbol.GetBaseKeyChar(), symbol.GetBaseAcci()}) {
        // Zero codes add nothing to the key. Going through unsigned char keeps a negative char
        // from widening to a code like 0xFFFF.
        if (value != 0)
            key += QChar(static_cast<ushort>(static_cast<unsigned char>(value)));
    }
    return key + QString(symbol.GetSuffixString());
}
