/*
 * Replaces each note-on by a run of repeats. The repeats are collected in a separate series and
 * swapped in after the loop, so the list stays unchanged while it is read. The run's step comes
 * from the strokes and the written note value, or from the tick count when milliseconds are set;
 * that tick count is not streamed and must be set before Apply.
 */
#include "score/effects/CScNoteTremoloEffect.h"

#include "score/core/ObjectStream.h"
#include "score/effects/RepeatedNotes.h"

#include <QIODevice>
#include <algorithm>

bool CScNoteTremoloEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag == kTagTailCount)
        return ReadValue<quint8>(device, &m_nTailCount);
    if (tag == kTagDivMS)
        return ReadValue<quint16>(device, &m_nDivMS);
    return CScBaseEffect::ReadTag(device, tag, context);
}

bool CScNoteTremoloEffect::WriteTags(QIODevice* device, void* context)
{
    auto put = [device](unsigned char tag) { return device->putChar(static_cast<char>(tag)); };
    if (m_nTailCount != 1 && !(put(kTagTailCount) && ScStreamWriteValue<quint8>(device, m_nTailCount)))
        return false;
    if (m_nDivMS != 0 && !(put(kTagDivMS) && ScStreamWriteValue<quint16>(device, m_nDivMS)))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

void CScNoteTremoloEffect::Apply(CScPlayEvents* events)
{
    if (!events || m_nDivMS == kDivMSOff)
        return;
    CScPlayEvents series;
    for (int e = 0; e < events->GetSize(); ++e) {
        const CScPlayEvent* note = events->GetAt(e);
        if (!note || note->m_nStatus != 0x90)
            continue;
        const unsigned duration = static_cast<unsigned>(std::max(note->m_nDuration, 0));
        unsigned step = 0;
        int count = 0;
        if (m_nDivMS == 0) {
            // Each stroke halves the repetition: a quarter or shorter shows its own value, a half or whole
            // note draws its strokes as if it were a quarter.
            const int type = RepeatedNotes::NoteType(*note);
            // Type 3 with one stroke gives 0 + 1 + 3 - 3 = 1, so 2 repeats before dots; type 1
            // with one stroke gives 3, so 8. The upper limit keeps the shift within an int.
            const int exponent = std::clamp(std::max(type - 3, 0) + m_nTailCount + 3 - type, 0, 16);
            count = RepeatedNotes::WithDots(1 << exponent, RepeatedNotes::NoteDots(*note));
            step = duration / static_cast<unsigned>(count);
        } else {
            // At least one tick, because the ticks are 0 until set and the next line divides by
            // them.
            step = std::max<unsigned>(m_nDivTick, 1);
            count = static_cast<int>(duration / step);
        }
        const bool fade = RepeatedNotes::FadesRepetitions(*note);
        for (int i = 0; i < count; ++i) {
            CScPlayEvent* repeat = RepeatedNotes::RepeatOf(*note);
            repeat->m_nTime = note->m_nTime + static_cast<int>(step) * i;
            // The last repeat takes what the division left over, so the run ends where the note
            // did: 100 ticks in 8 repeats give seven of 12 and a last one of 16.
            repeat->m_nDuration = i + 1 < count ? static_cast<int>(step) : note->m_nTime + note->m_nDuration - repeat->m_nTime;
            repeat->m_nData1 = note->m_nData1;
            // Velocity falls in even steps from the written one: 80 over four repeats gives 80,
            // 60, 40, 20.
            if (fade)
                repeat->m_nData2 = static_cast<uint8_t>((count - i) * note->m_nData2 / count);
            series.Add(repeat);
        }
    }
    RepeatedNotes::ReplaceNotes(events, &series);
}
