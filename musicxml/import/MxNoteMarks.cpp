#include "musicxml/import/MxNoteMarks.h"

#include "musicxml/export/MxExportMarks.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxElementKinds.h"
#include "score/notemarks/CScNoteMarkMsg.h"

#include <QString>
#include <QVector>

#include <algorithm>

namespace MxImport {

namespace {

using namespace MxKind;

// One element of a mark's form: where it stands (0 directly in the notations, else its group), what it is
// and the values that tell kinds apart. The placement is compared apart, because a file may leave it out.
struct Piece
{
    int group = 0;
    int kind = 0;
    QString type;
    QString text;
    QString isLong;
    QVector<int> children;
    QString placement;
    int order = 0;
    // The element the piece stands in: the pieces of one mark always share it.
    int container = 0;

    bool SameMark(const Piece& other) const
    {
        return group == other.group && kind == other.kind && type == other.type && text == other.text &&
               isLong == other.isLong && children == other.children;
    }
};

// The values MusicXML assumes when an attribute or a child is left out, so that a file that writes less
// than the export still reads as the same mark.
Piece PieceOf(int group, const MxElement& element, int order)
{
    Piece piece;
    piece.group = group;
    piece.kind = element.GetKind();
    piece.order = order;
    piece.type = element.GetAttribute("type").trimmed();
    piece.isLong = element.GetAttribute("long").trimmed();
    piece.placement = element.GetAttribute("placement").trimmed();
    for (const auto& child : element.GetChildren())
        piece.children.append(child->GetKind());
    std::sort(piece.children.begin(), piece.children.end());
    switch (piece.kind) {
    case kTremolo:
    case kFingering:
    case kAccidentalMark:
        piece.text = element.GetText().trimmed().toLower();
        break;
    default:
        break;
    }
    if (piece.kind == kFermata && piece.type.isEmpty())
        piece.type = QStringLiteral("upright");
    if (piece.kind == kStrongAccent && piece.type.isEmpty())
        piece.type = QStringLiteral("up");
    if (piece.kind == kTremolo && piece.type.isEmpty())
        piece.type = QStringLiteral("single");
    if (piece.isLong.isEmpty())
        piece.isLong = QStringLiteral("no");
    if (piece.kind == kHarmonic) {
        // Only the kind of harmonic tells two marks apart; the pitches an artificial one names do not.
        const bool artificial = piece.children.contains(kArtificial);
        piece.children = {artificial ? int(kArtificial) : int(kNatural)};
    } else {
        piece.children.clear();
    }
    if (piece.kind != kFermata && piece.kind != kStrongAccent && piece.kind != kTremolo)
        piece.type.clear();
    return piece;
}

// The pieces of a notations element, group by group; containers counts the elements pieces stand in. The
// trill sign that starts a wavy line belongs to the trill line, not to a mark of the note.
void CollectPieces(const MxElement& notations, std::vector<Piece>* pieces, int* containers)
{
    const int direct = ++*containers;
    for (const auto& child : notations.GetChildren()) {
        const int kind = child->GetKind();
        if (kind == kArticulations || kind == kOrnaments || kind == kTechnical) {
            const int container = ++*containers;
            const bool trillLine = child->HasChild(kWavyLine);
            for (const auto& inner : child->GetChildren()) {
                if (trillLine && inner->GetKind() == kTrillMark)
                    continue;
                pieces->push_back(PieceOf(kind, *inner, static_cast<int>(pieces->size())));
                pieces->back().container = container;
            }
        } else {
            pieces->push_back(PieceOf(0, *child, static_cast<int>(pieces->size())));
            pieces->back().container = direct;
        }
    }
}

struct Form
{
    short kind = 0;
    // Whether the file's placement is the layout's side of the mark (else the form fixes it).
    bool sideFromFile = false;
    std::vector<Piece> pieces;
};

// Every kind's form as the export writes it, the forms of two pieces first.
const std::vector<Form>& Forms()
{
    static const std::vector<Form> forms = [] {
        std::vector<Form> made;
        for (short kind = 0; kind <= 68; ++kind) {
            std::vector<Piece> sides[2];
            int containers = 0;
            for (int below = 0; below < 2; ++below) {
                CScNoteMarkMsg mark;
                mark.SetKind(kind);
                mark.SetPlacement(below ? CScNoteMarkMsg::kBelow : CScNoteMarkMsg::kAbove);
                if (std::unique_ptr<MxElement> notations = MxExport::WriteNoteMark(mark))
                    CollectPieces(*notations, &sides[below], &containers);
            }
            if (sides[0].empty())
                continue;
            Form form;
            form.kind = kind;
            form.pieces = sides[0];
            for (size_t i = 0; i < sides[0].size() && i < sides[1].size(); ++i)
                form.sideFromFile |= sides[0][i].placement != sides[1][i].placement;
            if (form.sideFromFile) {
                for (Piece& piece : form.pieces)
                    piece.placement.clear();
            }
            made.push_back(form);
        }
        std::stable_sort(made.begin(), made.end(),
                         [](const Form& a, const Form& b) { return a.pieces.size() > b.pieces.size(); });
        return made;
    }();
    return forms;
}

} // namespace

std::vector<NoteMarkRead> ReadNoteMarks(const MxElement& note)
{
    std::vector<Piece> pieces;
    int containers = 0;
    for (const auto& child : note.GetChildren()) {
        if (child->GetKind() == kNotations)
            CollectPieces(*child, &pieces, &containers);
    }
    std::vector<bool> used(pieces.size(), false);
    struct Found
    {
        NoteMarkRead read;
        int order;
    };
    std::vector<Found> found;
    for (const Form& form : Forms()) {
        // A form matches pieces of the file not taken yet, one for each of its own.
        std::vector<size_t> taken;
        for (const Piece& wanted : form.pieces) {
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (used[i] || std::find(taken.begin(), taken.end(), i) != taken.end())
                    continue;
                const Piece& piece = pieces[i];
                if (!taken.empty() && pieces[taken.front()].container != piece.container)
                    continue;
                if (!piece.SameMark(wanted))
                    continue;
                if (!wanted.placement.isEmpty() && !piece.placement.isEmpty() && wanted.placement != piece.placement)
                    continue;
                taken.push_back(i);
                break;
            }
        }
        if (taken.size() != form.pieces.size())
            continue;
        const bool already = std::any_of(found.begin(), found.end(), [&](const Found& f) { return f.read.kind == form.kind; });
        if (already)
            continue;
        Found mark;
        mark.read.kind = form.kind;
        mark.order = static_cast<int>(pieces.size());
        for (size_t i : taken) {
            used[i] = true;
            mark.order = std::min(mark.order, pieces[i].order);
            if (form.sideFromFile && mark.read.side == 0) {
                if (pieces[i].placement == QLatin1String("above"))
                    mark.read.side = 1;
                else if (pieces[i].placement == QLatin1String("below"))
                    mark.read.side = 2;
            }
        }
        found.push_back(mark);
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.order < b.order; });
    std::vector<NoteMarkRead> marks;
    for (const Found& f : found)
        marks.push_back(f.read);
    return marks;
}

std::vector<short> ReadBreathMarks(const MxElement& note)
{
    std::vector<short> kinds;
    for (const auto& notations : note.GetChildren()) {
        if (notations->GetKind() != kNotations)
            continue;
        for (const auto& group : notations->GetChildren()) {
            if (group->GetKind() != kArticulations)
                continue;
            for (const auto& child : group->GetChildren()) {
                const short kind = child->GetKind() == kBreathMark ? 6 : child->GetKind() == kCaesura ? 0 : -1;
                if (kind >= 0 && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                    kinds.push_back(kind);
            }
        }
    }
    return kinds;
}

} // namespace MxImport
