#pragma once

#include "dialogs/symbols/fretboard/CFretboardSettings.h"

#include <QMap>
#include <QString>
#include <QVector>

class CScChordSymbolMsg;

// The fret diagrams stored for one chord while the program runs, in the chooser's list order.
// m_bDefaultReplaced: the user changed or deleted the chooser's first row; until then a chord without bass
// note takes the library's diagram as its default.
class CChordSettings
{
public:
    QVector<CFretboardSettings> m_vecFretboards;
    bool m_bDefaultReplaced = false;

    // The first stored record equal to the given one, -1 when there is none.
    int FindFretboard(const CFretboardSettings& record) const;
};

// The stored diagrams of the run by chord key; held in memory only, so that every start begins empty. Used
// on the GUI thread only; tests clear it between cases.
extern QMap<QString, CChordSettings> g_mapChordSettings;

// The key of a chord: root letter, root accidental code, bass letter and bass accidental code, each one
// character and left out when 0, then the suffix as stored ("~" marks kept). C#7 and Db7 differ.
QString GetChordSettingsKey(const CScChordSymbolMsg& symbol);
