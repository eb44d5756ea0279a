// Tuplet numbers printed in a bracket over notes no beam joins (two quarters under a 2, a quarter rest and
// two quarters under a 3). The engine finds such numbers but joins only beamed groups to them, and the
// pre-classifier takes a lone italic digit for text; what the tree does read is the bracket's halves. A
// number with a bracket half beside it, at its height, is a tuplet over the notes the bracket spans.
//
// Numbers and bracket halves come in page-image pixels, like every piece.

#include "recognition/builder/CLoadSem.h"
#include "recognition/builder/VoiceNotes.h"

#include "recognition/diag/RecognitionLog.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <QMap>
#include <QSet>

#include <cstdlib>

namespace {

// The tree's classes of a tuplet bracket's parts: a half with its hook down or up at its start or end, and a
// plain segment of the line.
constexpr int kFirstBracketClass = 208;
constexpr int kLastBracketClass = 213;
// Staff spaces from a bracket to the nearest head of its notes, at most: a stem of three and a half, the
// bracket's clearance and its hook.
constexpr int kBracketReachSpaces = 6;

using VoiceNotes::NextInVoice;
using VoiceNotes::NotePagePos;
using VoiceNotes::PrevInVoice;
using VoiceNotes::WrittenTicks;

// Whether the notes' written length is n of one plain note value, what a number n stands for.
bool SpansTupletUnits(const QList<CScBaseNote*>& notes, int n)
{
    CScScore* score = notes.isEmpty() ? nullptr : notes.first()->GetScore();
    const int whole = score ? score->GetWholeNoteTicks() : 1920;
    int total = 0;
    for (CScBaseNote* note : notes)
        total += WrittenTicks(note);
    if (total <= 0 || total % n != 0 || whole % (total / n) != 0)
        return false;
    const int parts = whole / (total / n);
    return parts <= 64 && (parts & (parts - 1)) == 0;
}

// How far the bracket stands above or below the nearest of the note's heads (a rest: its place), model units;
// 0 where a head lies within the bracket's height.
int GapToBracket(CScBaseNote* note, const CMRect& pageRect)
{
    CScBar* bar = note->GetSuperBar();
    const int originY = bar ? CLoadSem::GetBarOrigin(bar).y() : 0;
    QList<int> ys;
    if (auto* stem = qobject_cast<CScStem*>(note)) {
        for (int h = 0; h < stem->GetNoteHeadCount(); ++h) {
            if (CScNoteHead* head = stem->GetNoteHead(h))
                ys.append(originY + head->GetPosY());
        }
    } else {
        ys.append(originY + note->GetPosY());
    }
    int gap = -1;
    for (int y : ys) {
        const int d = y < pageRect.top()      ? pageRect.top() - y
                      : y > pageRect.bottom() ? y - pageRect.bottom()
                                              : 0;
        gap = gap < 0 ? d : qMin(gap, d);
    }
    return gap;
}

bool OverlapsInHeight(const CMRect& a, const CMRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Whether two pieces are prints of one glyph: a page prints every copy of a figure alike, so their boxes
// agree within a pixel and their ink, laid top-left on top-left, differs in no more than a tenth of the box
// (a scan's grain along the edges). Two digits of one size (a 2 and a 3) differ in a third of it or more.
bool SameGlyph(const CxImage& a, const CxImage& b)
{
    const int width = a.GetWidth();
    const int height = a.GetHeight();
    if (std::abs(width - b.GetWidth()) > 1 || std::abs(height - b.GetHeight()) > 1 || width <= 0 ||
        height <= 0)
        return false;
    int differ = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inkA = a.GetPixelIndex(x, height - 1 - y) == 0;
            const bool inkB =
                b.IsInside(x, b.GetHeight() - 1 - y) && b.GetPixelIndex(x, b.GetHeight() - 1 - y) == 0;
            differ += inkA != inkB ? 1 : 0;
        }
    }
    return 10 * differ <= width * height;
}

} // namespace

bool CLoadSem::IsTupletBracketClass(int nClass)
{
    return nClass >= kFirstBracketClass && nClass <= kLastBracketClass;
}

void CLoadSem::NoteTupletBracketPiece(const SemBitmapPiece& piece)
{
    if (piece.image.IsValid())
        m_tupletBracketPieces.append(CMRect(piece.x, piece.y, piece.x + piece.image.GetWidth() - 1,
                                            piece.y + piece.image.GetHeight() - 1));
}

CMRect CLoadSem::TupletBracketOfNumber(const CMRect& number) const
{
    // A half belongs to the number where it ends within two of the number's widths of it and its line runs
    // beside the number; a half ending far inside the number is some other line.
    const int reach = 2 * qMax(1, number.Width());
    const CMRect* left = nullptr;
    const CMRect* right = nullptr;
    for (const CMRect& half : m_tupletBracketPieces) {
        if (!OverlapsInHeight(half, number) || half.Width() < number.Width())
            continue;
        if (half.right() <= number.left() + 2 && number.left() - half.right() <= reach &&
            (!left || half.right() > left->right()))
            left = &half;
        else if (half.left() >= number.right() - 2 && half.left() - number.right() <= reach &&
                 (!right || half.left() < right->left()))
            right = &half;
    }
    if (!left && !right)
        return CMRect();
    // The number stands in the middle of its bracket: a half the reading lost (its ink run into a mark
    // beside it) mirrors the one it found.
    const int start = left ? left->left() : number.left() - (right->right() - number.right());
    const int end = right ? right->right() : number.right() + (number.left() - left->left());
    int top = number.top();
    int bottom = number.bottom();
    for (const CMRect* half : {left, right}) {
        if (half) {
            top = qMin(top, half->top());
            bottom = qMax(bottom, half->bottom());
        }
    }
    return CMRect(start, top, end, bottom);
}

QList<CScBaseNote*> CLoadSem::NotesUnderTupletBracket(CScBar* bar, const CMRect& pageRect, int n) const
{
    // The notes of one voice whose heads stand between the bracket's hooks, a head's width either side.
    QMap<int, QList<CScBaseNote*>> byVoice;
    int tolerance = 0;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        if (!IsNoteOrRest(sub))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        if (note->IsGrace())
            continue;
        const int head = qMax(1, note->GetStaffSize() * 2 / 3);
        tolerance = qMax(tolerance, head);
        const int x = NotePagePos(note).x();
        if (x >= pageRect.left() - head && x <= pageRect.right() + head)
            byVoice[note->GetVoice()].append(note);
    }
    QList<CScBaseNote*> best;
    int bestDistance = 0;
    for (const QList<CScBaseNote*>& notes : qAsConst(byVoice)) {
        if (notes.size() < 2 || notes.size() > n || !SpansTupletUnits(notes, n))
            continue;
        // One run of the voice, none of it in a tuplet yet, from hook to hook.
        bool run = true;
        int distance = -1;
        for (int i = 0; run && i < notes.size(); ++i) {
            run =
                notes.at(i)->GetTupletCount() == 0 && (i == 0 || NextInVoice(notes.at(i - 1)) == notes.at(i));
            const int gap = GapToBracket(notes.at(i), pageRect);
            if (gap >= 0)
                distance = distance < 0 ? gap : qMin(distance, gap);
        }
        // A bracket stands by its notes' heads or stem ends, a stem's length and a little more from the
        // nearest head: one further off (beyond a line of lyrics) is another staff's.
        const int reach = kBracketReachSpaces * qMax(1, notes.first()->GetLineSpace());
        run = run && distance >= 0 && distance <= reach;
        // A beam that runs on past the bracket is one group to the bar's reading of its triplets, which
        // weighs the whole beam; a number under part of it is left to that reading.
        for (CScBaseNote* outside : {PrevInVoice(notes.first()), NextInVoice(notes.last())}) {
            CScBeam* beam = outside ? outside->GetBeam() : nullptr;
            run = run && (!beam || (beam != notes.first()->GetBeam() && beam != notes.last()->GetBeam()));
        }
        const int firstX = NotePagePos(notes.first()).x();
        const int lastX = NotePagePos(notes.last()).x();
        // The first note's x is its heads' left edge, which the opening hook stands at; the closing hook
        // stands at the last note's stem or its head's right edge, up to a head's width past its x.
        const int headWidth = 3 * notes.first()->GetLineSpace() / 2;
        if (!run || std::abs(firstX - pageRect.left()) > 2 * tolerance ||
            lastX > pageRect.right() + 2 * tolerance || lastX < pageRect.right() - 2 * tolerance - headWidth)
            continue;
        // Of voices that would each fit, the bracket is its nearest one's.
        if (best.isEmpty() || distance < bestDistance) {
            best = notes;
            bestDistance = distance;
        }
    }
    return best;
}

QList<CScBaseNote*> CLoadSem::NotesUnderTupletBracketWithRestsOfOtherVoices(CScBar* bar,
                                                                            const CMRect& pageRect, int n)
{
    if (!bar)
        return {};
    // What stands between the hooks, a head's width either side, by voice.
    QMap<int, QList<CScBaseNote*>> byVoice;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        if (!IsNoteOrRest(sub))
            continue;
        auto* note = static_cast<CScBaseNote*>(sub);
        const int head = qMax(1, note->GetStaffSize() * 2 / 3);
        const int x = NotePagePos(note).x();
        if (!note->IsGrace() && note->GetTupletCount() == 0 && x >= pageRect.left() - head &&
            x <= pageRect.right() + head)
            byVoice[note->GetVoice()].append(note);
    }
    for (auto it = byVoice.constBegin(); it != byVoice.constEnd(); ++it) {
        // The voice's chords under the bracket, and the rests of the other voices there that stand in no
        // column of those chords: the splitting by stem direction gives a rest in the middle of the staff to
        // the upper voice, while a bracket under a lower voice's rest and chord (a quarter rest and an eighth
        // under a 3) groups them in one voice.
        QList<CScBaseNote*> members;
        for (CScBaseNote* note : it.value()) {
            if (!note->IsKindOf(ScKind::kRest))
                members.append(note);
        }
        if (members.isEmpty())
            continue;
        QList<CScBaseNote*> borrowed;
        for (auto other = byVoice.constBegin(); other != byVoice.constEnd(); ++other) {
            if (other.key() == it.key())
                continue;
            for (CScBaseNote* rest : other.value()) {
                if (!rest->IsKindOf(ScKind::kRest))
                    continue;
                const int head = qMax(1, rest->GetStaffSize() * 2 / 3);
                bool free = true;
                for (CScBaseNote* member : qAsConst(members))
                    free = free && std::abs(NotePagePos(member).x() - NotePagePos(rest).x()) > head;
                if (free)
                    borrowed.append(rest);
            }
        }
        if (borrowed.isEmpty() || members.size() + borrowed.size() > n ||
            !SpansTupletUnits(members + borrowed, n))
            continue;
        // The rests join the voice for a trial (a voice's order is its notes' order in the bar, which the
        // trial keeps); they go back where the bracket finds no run of it. The voices they left are laid out
        // again only once they have joined, the one they joined with its tuplet.
        QList<QPair<CScBaseNote*, int>> homes;
        for (CScBaseNote* rest : qAsConst(borrowed)) {
            homes.append(qMakePair(rest, static_cast<int>(rest->GetVoice())));
            rest->SetVoice(static_cast<unsigned char>(it.key()));
        }
        const QList<CScBaseNote*> notes = NotesUnderTupletBracket(bar, pageRect, n);
        if (!notes.isEmpty() && notes.first()->GetVoice() == it.key()) {
            QSet<int> left;
            for (const auto& home : qAsConst(homes))
                left.insert(home.second);
            for (int voice : qAsConst(left))
                bar->UpdateLayout(voice, false);
            return notes;
        }
        for (const auto& home : qAsConst(homes))
            home.first->SetVoice(static_cast<unsigned char>(home.second));
    }
    return {};
}

QVector<CLoadSem::BracketNumber> CLoadSem::BracketNumbersOfPage() const
{
    QVector<BracketNumber> numbers;
    if (!m_pServices)
        return numbers;
    auto pieceAt = [this](int left, int top) -> const SemBitmapPiece* {
        for (const SemBitmapPiece& piece : m_pieces) {
            if (piece.image.IsValid() && std::abs(piece.x - left) <= 2 && std::abs(piece.y - top) <= 2)
                return &piece;
        }
        return nullptr;
    };
    // The numbers the engine's text pass read, with their ink: the page's other prints of the same glyph
    // are the same number.
    QVector<QPair<int, const CxImage*>> read;
    for (const SemTripletCandidate& candidate : m_pServices->tripletCandidates) {
        if (!candidate.bRead)
            continue;
        if (const SemBitmapPiece* piece = pieceAt(candidate.left, candidate.top))
            read.append(qMakePair(candidate.nNumber, &piece->image));
    }
    // Bare digits the classifier and the text reader agreed on, which made a tuplet, are read as well.
    for (const QPair<int, CxImage>& print : m_tupletNumberPrints)
        read.append(qMakePair(print.first, &print.second));
    auto numberOfGlyph = [&read](const SemBitmapPiece& piece) {
        for (const auto& known : read) {
            if (SameGlyph(piece.image, *known.second))
                return known.first;
        }
        return 0;
    };
    for (const SemTripletCandidate& candidate : m_pServices->tripletCandidates) {
        BracketNumber number{candidate.nNumber,
                             CMRect(candidate.left, candidate.top, candidate.right, candidate.bottom)};
        // A piece taken for a 3 by its size alone is the number whose print it repeats.
        if (!candidate.bRead) {
            const SemBitmapPiece* piece = pieceAt(candidate.left, candidate.top);
            const int glyph = piece ? numberOfGlyph(*piece) : 0;
            if (glyph > 0)
                number.n = glyph;
        }
        numbers.append(number);
    }
    // A number the engine's passes missed (the reading of its italic figure failed, and it stands beyond the
    // staves' margins, under a lower voice's stems) is still a print of a number read elsewhere on the page:
    // a piece left to the text reader, with a bracket half beside it.
    if (read.isEmpty())
        return numbers;
    for (int index : m_TextPieces) {
        if (index < 0 || index >= m_pieces.size())
            continue;
        const SemBitmapPiece& piece = m_pieces.at(index);
        if (!piece.image.IsValid())
            continue;
        const CMRect rect(piece.x, piece.y, piece.x + piece.image.GetWidth() - 1,
                          piece.y + piece.image.GetHeight() - 1);
        bool known = false;
        for (const BracketNumber& number : qAsConst(numbers))
            known = known || (std::abs(number.rect.left() - rect.left()) <= 2 &&
                              std::abs(number.rect.top() - rect.top()) <= 2);
        if (known)
            continue;
        const int glyph = numberOfGlyph(piece);
        if (glyph > 0 && !TupletBracketOfNumber(rect).IsRectNull())
            numbers.append(BracketNumber{glyph, rect});
    }
    return numbers;
}

void CLoadSem::PlaceBracketedTupletNumbers()
{
    if (!m_pServices || !m_pPage || m_tupletBracketPieces.isEmpty())
        return;
    for (const BracketNumber& bracketNumber : BracketNumbersOfPage()) {
        if (IsStopRequested())
            return;
        const int n = bracketNumber.n;
        if (n < 2 || n > 9)
            continue;
        const CMRect& number = bracketNumber.rect;
        const CMRect markRect = TupletBracketOfNumber(number);
        if (markRect.IsRectNull())
            continue;
        // A bracket between two staves may be the notes' of either: a lower voice's hanging below its staff
        // stands nearer the staff under it. The nearer staff is asked first.
        bool markAbove = false;
        CScSystemStaff* nearest = GetClosestStaffForTuplet(markRect, &markAbove);
        CScSystemStaff* other = !nearest    ? nullptr
                                : markAbove ? nearest->GetPrevVisibleSystemStaff()
                                            : nearest->GetNextVisibleSystemStaff();
        CScBar* bar = nullptr;
        QList<CScBaseNote*> notes;
        for (CScSystemStaff* systemStaff : {nearest, other}) {
            bool high = false;
            bar = systemStaff ? GetBarByMultiPointVoting(markRect, systemStaff, &high) : nullptr;
            notes = NotesUnderTupletBracket(bar, SemRectToPageRect(markRect), n);
            if (notes.isEmpty())
                notes = NotesUnderTupletBracketWithRestsOfOtherVoices(bar, SemRectToPageRect(markRect), n);
            if (!notes.isEmpty())
                break;
            markAbove = !markAbove;
        }
        // A bracket over one hand's notes that reaches back to a chord of the other's is a figure passing
        // between the two.
        if (notes.isEmpty() && nearest) {
            bool high = false;
            CScBar* own = GetBarByMultiPointVoting(markRect, nearest, &high);
            if (own && MakeCrossStaffBracketTuplet(n, TupletKindB(n), SemRectToPageRect(markRect), own))
                continue;
        }
        CScPart* part = notes.isEmpty() ? nullptr : notes.first()->GetPart();
        auto* tuplet =
            part ? qobject_cast<CScTuplet*>(part->CreateMultiNodeObject(ScKind::kTuplet)) : nullptr;
        if (!tuplet)
            continue;
        tuplet->SetFirstNote(notes.first());
        tuplet->SetLastNote(notes.last());
        for (CScBaseNote* note : notes)
            note->AddTuplet(tuplet);
        // A class of the bracket's, not a bare digit's: the tuplet shows its bracket.
        SetupRecognizedTuplet(QString::number(n), tuplet, markAbove, {kFirstBracketClass, 1.0, -1});
        bar->UpdateLayout(notes.first()->GetVoice(), false);
        qCDebug(lcRecognition) << "PlaceBracketedTupletNumbers: bar" << bar->GetBarNo() << "number" << n
                               << "notes" << notes.size();
        // The number was routed to the text reader as a lone digit; it is the tuplet's now.
        for (int i = m_TextPieces.size() - 1; i >= 0; --i) {
            const int index = m_TextPieces.at(i);
            if (index < 0 || index >= m_pieces.size())
                continue;
            const SemBitmapPiece& piece = m_pieces.at(index);
            if (std::abs(piece.x - number.left()) <= 2 && std::abs(piece.y - number.top()) <= 2)
                m_TextPieces.removeAt(i);
        }
    }
}
