// The verse lines of a system staff: where the lyrics of each verse stand under its staff.
#include "score/structure/CScSystemStaff.h"

#include "foundation/containers/CMWordArray.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScLyricMsg.h"

namespace {

// The live syllables of the bars a system staff shows, bar by bar and in child order within a bar.
template <typename Visit> void ForEachShownLyric(CScSystemStaff* systemStaff, Visit visit)
{
    const int count = systemStaff->GetBarCount();
    for (int i = 0; i < count; ++i) {
        CScBar* bar = systemStaff->GetBarAt(i);
        // The next sibling is read only after the visit, so a visitor must not delete the syllable
        // or unlink it from its bar. A null bar counts as one without children.
        for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* lyric = qobject_cast<CScLyricMsg*>(sub);
            // A deleted syllable stays in its bar only for an undo: it holds no line.
            if (lyric && !lyric->IsDeleted())
                visit(lyric);
        }
    }
}

} // namespace

// Fills one entry per verse with the y of the first live syllable found for it; later syllables of
// that verse don't change it. Verses without one hold kNoVerseLine.
void CScSystemStaff::GetLyricVersePositions(CMWordArray* positions, int openVerse)
{
    if (!positions)
        return;
    positions->SetSize(kVerseCount);
    for (int v = 0; v < kVerseCount; ++v)
        positions->SetAt(v, kNoVerseLine);
    ForEachShownLyric(this, [positions](CScLyricMsg* lyric) {
        const int verse = lyric->GetVerse();
        // The qualified call reads the y that CScObject itself keeps, bypassing any override in a
        // derived class.
        if (verse >= 0 && verse < kVerseCount && positions->GetAt(verse) == kNoVerseLine)
            positions->SetAt(verse, static_cast<short>(lyric->CScObject::GetPosY()));
    });
    // The backup position serves only an open verse that has no live syllable, and only once:
    // using it clears it, so the call can change the staff's state.
    if (openVerse >= 0 && openVerse < kVerseCount && positions->GetAt(openVerse) == kNoVerseLine &&
        m_nBackupVersePos != kNoVerseLine) {
        positions->SetAt(openVerse, m_nBackupVersePos);
        m_nBackupVersePos = kNoVerseLine;
    }
    for (int v = 0; v < kVerseCount; ++v) {
        if (positions->GetAt(v) != kNoVerseLine)
            return;
    }
    positions->SetAt(0, kFirstVerseLineY);
}

// Answers a verse index, not a distance: the lowest verse without a live syllable, or the highest
// if last is set. With verses 0 and 2 taken, the lowest is 1. When all are taken the answer is 0,
// the same as when verse 0 is free.
int CScSystemStaff::GetLyricAreaExtent(bool last)
{
    bool taken[kVerseCount] = {};
    ForEachShownLyric(this, [&taken](CScLyricMsg* lyric) {
        if (lyric->GetVerse() >= 0 && lyric->GetVerse() < kVerseCount)
            taken[lyric->GetVerse()] = true;
    });
    if (last) {
        for (int v = kVerseCount - 1; v >= 0; --v) {
            if (!taken[v])
                return v;
        }
        return 0;
    }
    for (int v = 0; v < kVerseCount; ++v) {
        if (!taken[v])
            return v;
    }
    return 0;
}

void CScSystemStaff::SetLyricVersePos(int verse, int y)
{
    ForEachShownLyric(this, [verse, y](CScLyricMsg* lyric) {
        if (lyric->GetVerse() != verse)
            return;
        // Invalidated on both sides of the move, so that the old place is repainted as well as the
        // new one.
        lyric->Invalidate();
        lyric->SetPosY(y);
        lyric->Invalidate();
    });
}

void CScSystemStaff::SetVerseFont(int verse, const QString& face, int size, int style, const CMColorRef& color)
{
    ForEachShownLyric(this, [&](CScLyricMsg* lyric) {
        if (lyric->GetVerse() == verse)
            lyric->SetRunsFont(face, static_cast<short>(size), static_cast<unsigned char>(style), color);
    });
}
