#pragma once

#include "sound/dictionary/CSDKelDict.h"

#include <QHash>

// "IDList.pak": the instrument IDs, the sound IDs and the drum set names, each list in index order. Everywhere
// else a sound or an instrument is its position in these lists; the texts are what leaves the process.
class CSDIds : public CSDKelDict
{
public:
    using CSDKelDict::CSDKelDict;

    bool ReadBody(QIODevice* device) override;
    void Clear() override;

    const CMStringArray& GetInstrumentIDList() const { return m_instrumentIDs; }
    const CMStringArray& GetSoundIDList() const { return m_soundIDs; }
    const CMStringArray& GetDrumSetList() const { return m_drumSets; }

    // Empty text for a negative index or one past the list.
    CMString GetSoundID(int index) const { return m_soundIDs.GetAt(index); }
    CMString GetInstrumentID(int index) const { return m_instrumentIDs.GetAt(index); }
    CMString GetDrumSetName(int index) const { return m_drumSets.GetAt(index); }

    // Position of the first equal text (exact comparison); -1 when absent. A text listed twice answers its
    // first position.
    int FindSoundID(const QString& text) const { return m_soundIndex.value(text, -1); }
    int FindInstrumentID(const QString& text) const { return m_instrumentIndex.value(text, -1); }

private:
    static bool ReadList(QIODevice* device, CMStringArray* list, QHash<QString, int>* index);

    CMStringArray m_instrumentIDs;
    CMStringArray m_soundIDs;
    CMStringArray m_drumSets;
    // Text to first position; the lists are searched by text on every part set-up and every playback patch
    // lookup, so the walk over 1,256 texts is replaced by a table built while reading.
    QHash<QString, int> m_soundIndex;
    QHash<QString, int> m_instrumentIndex;
};
