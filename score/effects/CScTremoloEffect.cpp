/*
 * Rewrites each note of a two-chord tremolo as a run of short repeats with gaps of the same
 * length, which the other chord's repeats fill. Apply builds the new notes in a list of its own
 * and has ReplaceNotes put them in place of the old ones. The flag for the second chord has to be
 * set before Apply.
 */
#include "score/effects/CScTremoloEffect.h"

#include "score/effects/RepeatedNotes.h"

#include <QIODevice>
#include <algorithm>

bool CScTremoloEffect::ReadTag(QIODevice* device, unsigned char tag, void* context)
{
    if (tag != kTagTremoloKind)
        return CScBaseEffect::ReadTag(device, tag, context);
    char value = 0;
    if (!device->getChar(&value))
        return false;
    m_nTremoloKind = static_cast<unsigned char>(value);
    return true;
}

bool CScTremoloEffect::WriteTags(QIODevice* device, void* context)
{
    if (m_nTremoloKind != 0 &&
        !(device->putChar(static_cast<char>(kTagTremoloKind)) && device->putChar(static_cast<char>(m_nTremoloKind))))
        return false;
    return CScBaseEffect::WriteTags(device, context);
}

void CScTremoloEffect::Apply(CScPlayEvents* events)
{
    if (!events || m_nTremoloKind >= 4)
        return;
    CScPlayEvents series;
    for (int e = 0; e < events->GetSize(); ++e) {
        const CScPlayEvent* note = events->GetAt(e);
        if (!note || note->m_nStatus != 0x90)
            continue;
        // The clamp keeps the shift below within the range of an int and the count at 1 or more
        // before dots.
        const int exponent = std::clamp(m_nTremoloKind + 1 + 3 - RepeatedNotes::NoteType(*note), 0, 16);
        const int count = RepeatedNotes::WithDots(1 << exponent, RepeatedNotes::NoteDots(*note));
        const int step = static_cast<int>(static_cast<unsigned>(std::max(note->m_nDuration, 0)) / static_cast<unsigned>(count));
        // With a duration of 480 and a count of 4 the step is 120: the first chord sounds at 0,
        // 240, 480 and 720, and the second, written at 480, starts at 480 - 480 + 120 = 120.
        const int start = m_bTremoloEnd ? note->m_nTime - note->m_nDuration + step : note->m_nTime;
        const bool fade = RepeatedNotes::FadesRepetitions(*note);
        for (int i = 0; i < count; ++i) {
            CScPlayEvent* repeat = RepeatedNotes::RepeatOf(*note);
            repeat->m_nTime = start + 2 * step * i;
            repeat->m_nDuration = step;
            repeat->m_nData1 = note->m_nData1;
            // Four repeats of velocity 100 sound at 100, 75, 50 and 25.
            if (fade)
                repeat->m_nData2 = static_cast<uint8_t>((count - i) * note->m_nData2 / count);
            series.Add(repeat);
        }
    }
    RepeatedNotes::ReplaceNotes(events, &series);
}
