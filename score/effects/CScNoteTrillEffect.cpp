/*
 * Breaks each note-on into notes that alternate between its key and a second one. Apply works out
 * the note length and the interval, AppendTrill lays the notes out in a series, and the series
 * replaces the originals at the end. For trans kind 0 the division duration must be set before
 * Apply, since it is not streamed; kinds 1 to 4 compute it from each note.
 */
#include "score/effects/CScNoteTrillEffect.h"

#include "score/core/ObjectStream.h"
#include "score/effects/RepeatedNotes.h"

#include <QIODevice>
#include <algorithm>

void RepeatedNotes::AppendTrill(const CScPlayEvent& note, int division, int interval, CScPlayEvents* series)
{
    // Without this check the position would never advance. Apply recognises the case by the series
    // not having grown.
    if (division <= 0)
        return;
    const long long total = std::max(note.m_nDuration, 0);
    const bool alternate = !CannotAlternate(note);
    int key = note.m_nData1;
    long long pos = 0;
    for (int count = 0;; ++count) {
        // Odd counts are the second note, and one that would reach the end is not played, so the
        // run closes on the written key. 480 ticks in steps of 120 stop after three notes. The
        // rule also absorbs rounding: 100 ticks in thirds of 33 give three notes, not a fourth for
        // the tick left over.
        if (pos + division >= total && (count % 2) == 1)
            break;
        CScPlayEvent* event = RepeatOf(note);
        event->m_nTime = static_cast<int32_t>(note.m_nTime + pos);
        event->m_nDuration = division;
        // Only the stored key is limited, not the running one, so the way back stays exact: 126
        // with interval 3 plays 126, 127, 126.
        event->m_nData1 = static_cast<uint8_t>(std::clamp(key, 0, 127));
        series->Add(event);
        pos += division;
        if (alternate)
            key += interval;
        // Flipping the sign makes the key swing instead of climb: 60 with interval 2 gives 60, 62,
        // 60.
        interval = -interval;
        if (pos >= total)
            break;
    }
}

bool CScNoteTrillEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    switch (tag) {
    case kTagDeltaTranspose:
        return ReadValue<qint16>(device, &m_nDeltaTranspose);
    case kTagTransKind:
        return ReadValue<quint8>(device, &m_nTransKind);
    case kTagPressMode:
        return ReadValue<quint8>(device, &m_nPressMode);
    case kTagStep:
        return ReadValue<qint16>(device, &m_nStep);
    default:
        return CScBaseEffect::ReadTag(device, tag, context);
    }
}

bool CScNoteTrillEffect::WriteTags(QIODevice* device, void* context)
{
    auto put = [device](unsigned char tag) { return device->putChar(static_cast<char>(tag)); };
    if (m_nDeltaTranspose != 0 && !(put(kTagDeltaTranspose) && ScStreamWriteValue<qint16>(device, m_nDeltaTranspose)))
        return false;
    if (m_nTransKind != 0 && !(put(kTagTransKind) && ScStreamWriteValue<quint8>(device, m_nTransKind)))
        return false;
    if (m_nPressMode != 0 && !(put(kTagPressMode) && ScStreamWriteValue<quint8>(device, m_nPressMode)))
        return false;
    // The step starts at 1, so a step of 0 has to be written to survive reading.
    if (m_nStep != 1 && !(put(kTagStep) && ScStreamWriteValue<qint16>(device, m_nStep)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

void CScNoteTrillEffect::Apply(CScPlayEvents* events)
{
    if (!events || (m_nTransKind == 0 && m_nDivDuration == 0))
        return;
    const int direction = (m_nTransKind == 2 || m_nTransKind == 4) ? -1 : 1;
    CScPlayEvents series;
    for (int e = 0; e < events->GetSize(); ++e) {
        const CScPlayEvent* note = events->GetAt(e);
        if (!note || note->m_nStatus != 0x90)
            continue;
        const unsigned total = static_cast<unsigned>(std::max(note->m_nDuration, 0));
        // Recomputed for each note, overwriting the member: 480 ticks give 160 for three notes or
        // 96 for five.
        if (m_nTransKind == 1 || m_nTransKind == 2)
            m_nDivDuration = static_cast<int>(total / 3);
        else if (m_nTransKind == 3 || m_nTransKind == 4)
            m_nDivDuration = static_cast<int>(total / 5);
        // A press mode ignores the direction, so the step's own sign decides up or down. Otherwise
        // key 64 with neighbour 65 and delta 1 gives 65 + 1 - 64 = 2.
        const int interval = m_nPressMode != 0
                                 ? m_nStep
                                 : m_nDeltaTranspose + RepeatedNotes::NeighbourKey(*note, direction) - note->m_nData1;
        // The series already holds the earlier notes' output, so only growth since here tells
        // whether this note was divided.
        const int before = series.GetSize();
        RepeatedNotes::AppendTrill(*note, m_nDivDuration, interval, &series);
        // A note too short to divide (or an ornament kind without a length) keeps sounding as written
        // rather than looping without end.
        if (series.GetSize() == before) {
            CScPlayEvent* same = RepeatedNotes::RepeatOf(*note);
            same->m_nTime = note->m_nTime;
            same->m_nDuration = note->m_nDuration;
            same->m_nData1 = note->m_nData1;
            series.Add(same);
        }
    }
    RepeatedNotes::ReplaceNotes(events, &series);
}
