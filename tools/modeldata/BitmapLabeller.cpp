/*
 * Runs recognition over a set of pages and sorts the bitmap pieces it cuts out into sample
 * folders, using each page's truth boxes to decide what a piece shows. LabelPieces drives the
 * work: for each page of its shard it reads the boxes, recognizes the image, matches every piece
 * to at most one box, turns that box's label into a folder name and saves the piece there. Pieces
 * without a match are not saved but still get a row in the shard's index. The engine model must be
 * in place before the first page is recognized, and the index is written last, so a run that stops
 * early writes none.
 */
#include "BitmapLabeller.h"

#include "platform/imaging/CxImage.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/COCRMusic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kBmpFormat = 1;

// One row of the label table, which CascadeKeyForLabel searches from top to bottom.
struct LabelKey
{
    // Compared whole and case-sensitively, so "orn.trill" does not catch "orn.trill.flat".
    const char* pszLabel;
    // Also becomes the folder name of the samples in LabelPieces, so changing a key moves later
    // samples to another folder.
    const char* pszKey;
};

// The sample labels whose pieces train a class of the cascade. Slurs and ties have no class of their own;
// a piece of one is what the classifier must call unknown.
const LabelKey kLabelKeys[] = {
    {"fermata.up", "OutsideStavesSymbol_fermata_up"},
    {"fermata.down", "OutsideStavesSymbol_fermata_down"},
    {"octave.8va", "OutsideStavesSymbol_8va"},
    {"pedal.ped", "Pedal_Pedal"},
    {"pedal.star", "Pedal_Star"},
    {"pedal.ped.star", "Pedal_with_Star"},
    {"octave.15ma", "OutsideStavesSymbol_15ma"},
    {"volta", "OutsideStavesSymbol_Volta"},
    {"orn.trill", "Trill"},
    {"orn.trill.flat", "Trill_Flat"},
    {"orn.trill.sharp", "Trill_Sharp"},
    {"orn.turn", "Turn"},
    {"orn.turn.flat", "Turn_Flat"},
    {"orn.turn.sharp", "Turn_Sharp"},
    {"orn.turn.natural", "Turn_Natural"},
    {"orn.mordent", "Mordent"},
    {"orn.mordent.double", "Mordent_double"},
    {"orn.mordent.lower", "Mordent_inverted"},
    {"sign.coda", "MusicSymbol_coda"},
    {"sign.segno", "OutsideStavesSymbol_ReprizeStart"}, // the segno is where a repeat starts again
    {"rest.8th", "InsideStavesSymbol_Rest_a_eighth_rest"},
    {"rest.quarter", "InsideStavesSymbol_Rest_point_a_quater_rest"},
    {"rest.quarter.dotted", "InsideStavesSymbol_Rest_point_quater_rest"},
    {"text", "TypeLyric"}, // a letter of a word; the builder leaves it to the text reader
    {"tuplet.bracket.start.up", "Plet_UpStart"},
    {"tuplet.bracket.end.up", "Plet_UpEnd"},
    {"tuplet.bracket.start.down", "Plet_DownStart"},
    {"tuplet.bracket.end.down", "Plet_DownEnd"},
    {"tuplet.2", "2Duplet_Digit"},
    {"tuplet.3", "3triplet_Digit"},
    {"tuplet.4", "4Quadruplet_Digit"},
    {"tuplet.5", "5Quintuplet_Digit"},
    {"tuplet.6", "6Sixtuplet_Digit"},
    {"tuplet.7", "7Septuplet_Digit"},
    {"tuplet.8", "8Octuplet_Digit"},
    {"tuplet.9", "9Nontuplet_Digit"},
    {"slur", "e_Unknown_zUnknown"},
    {"tie", "e_Unknown_zUnknown"},
};

// Area that counts as zero for empty or inverted rectangles. Two rectangles that do not meet
// intersect in an empty one, so MatchPieceToBox can use this for overlaps without a separate test.
double Area(const QRectF& r)
{
    return r.isValid() ? r.width() * r.height() : 0.0;
}

// Keeps a value in one column of the index: the rows are joined with plain commas and no quoting,
// so a comma inside a name or label would shift every column after it.
QString CsvField(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('_'));
    return text;
}

// The composition a generated page shows: the number in "s0012" of "s0012-rot+0.8"; 0 for other names.
int CompositionNumber(const QString& name)
{
    // The first character is skipped whatever it is, and counting stops at the first character
    // that is not a digit: "s0012-rot+0.8" gives 12, while "page12" stops at the "a" and gives 0.
    int n = 0;
    for (int i = 1; i < name.size() && name[i].isDigit(); ++i)
        n = n * 10 + name[i].digitValue();
    return n;
}

} // namespace

// The first matching row wins. Labels may share a key, as slur and tie do, and their samples then
// land in one folder.
QString CascadeKeyForLabel(const QString& label)
{
    for (const LabelKey& entry : kLabelKeys) {
        if (label == QLatin1String(entry.pszLabel))
            return QString::fromLatin1(entry.pszKey);
    }
    return QString();
}

// One malformed symbol fails the whole file, but a box without area is only skipped. On failure
// the list may already hold the boxes read up to that point, so callers must check the result
// before using it.
bool ReadLabelledBoxes(const QString& path, QVector<LabelledBox>* pBoxes, QString* pError)
{
    pBoxes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *pError = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *pError = QStringLiteral("%1 is not a truth file: %2").arg(path, parseError.errorString());
        return false;
    }
    const QJsonValue symbols = document.object().value(QStringLiteral("symbols"));
    if (!symbols.isArray()) {
        *pError = QStringLiteral("%1 has no symbol list").arg(path);
        return false;
    }
    for (const QJsonValue& value : symbols.toArray()) {
        const QJsonObject symbol = value.toObject();
        // A mark boxed whole (a dynamic of several letters) labels its pieces glyph by glyph: a piece is one
        // letter, and the models learn the letters.
        const QJsonArray parts = symbol.value(QStringLiteral("parts")).toArray();
        // Once a symbol has parts, its own box and label are not read at all; otherwise a piece
        // could match both the whole mark and one of its letters.
        if (!parts.isEmpty()) {
            for (const QJsonValue& partValue : parts) {
                const QJsonObject part = partValue.toObject();
                const QJsonArray box = part.value(QStringLiteral("box")).toArray();
                const QString label = part.value(QStringLiteral("label")).toString();
                if (box.size() != 4 || label.isEmpty()) {
                    *pError = QStringLiteral("%1 holds a part without a label or without a box of four numbers")
                                  .arg(path);
                    return false;
                }
                // A box holds two opposite corners, left, top, right, bottom, not a corner and a
                // size: 10, 20, 30, 50 is 20 wide and 30 high.
                const QRectF rect(QPointF(box[0].toDouble(), box[1].toDouble()),
                                  QPointF(box[2].toDouble(), box[3].toDouble()));
                // Parts have no hand flag of their own here; they take it from the symbol around
                // them.
                if (rect.width() > 0 && rect.height() > 0)
                    pBoxes->append(LabelledBox{label, rect, symbol.value(QStringLiteral("hand")).toBool()});
            }
            continue;
        }
        const QJsonArray box = symbol.value(QStringLiteral("box")).toArray();
        // Truth of rendered pages made elsewhere has the role ("class") only; its pieces are labelled by it.
        QString label = symbol.value(QStringLiteral("label")).toString();
        if (label.isEmpty() && !symbol.value(QStringLiteral("class")).toString().isEmpty())
            label = QStringLiteral("class.") + symbol.value(QStringLiteral("class")).toString();
        if (box.size() != 4 || label.isEmpty()) {
            *pError =
                QStringLiteral("%1 holds a symbol without a label or class, or without a box of four numbers")
                    .arg(path);
            return false;
        }
        const double x0 = box[0].toDouble(), y0 = box[1].toDouble(), x1 = box[2].toDouble(),
                     y1 = box[3].toDouble();
        if (!(x1 > x0) || !(y1 > y0))
            continue; // a box without area (a symbol drawn as a line) labels no piece
        pBoxes->append(LabelledBox{label, QRectF(QPointF(x0, y0), QPointF(x1, y1)),
                                   symbol.value(QStringLiteral("hand")).toBool()});
    }
    return true;
}

// Returns the least part of a box that a piece must cover. For a box of 200 square pixels that is
// 120 by default, 180 for a symbol of separate parts and 0 for a word.
double BoxShareOf(const QString& label)
{
    // A word is cut letter by letter: a letter is labelled by lying in its word.
    if (label == QLatin1String("text"))
        return 0.0;
    // A symbol of separate parts (a trill and its accidental, a volta and its number, a rest and its dot)
    // only when one piece holds nearly all of it: a part alone is not the symbol.
    static const char* const kComposite[] = {"orn.trill.flat", "orn.trill.sharp",    "orn.turn.flat",
                                             "orn.turn.sharp", "orn.turn.natural",   "pedal.ped.star",
                                             "volta",          "rest.quarter.dotted"};
    for (const char* pszComposite : kComposite)
        if (label == QLatin1String(pszComposite))
            return kWholeShare;
    return kBoxShare;
}

// Both shares must hold. A 10 by 10 piece inside a 12 by 12 box overlaps it by 100: that passes
// the piece's limit of 80 and the usual box limit of 86.4, but not the 129.6 a volta would need.
int MatchPieceToBox(const QRectF& piece, const QVector<LabelledBox>& boxes)
{
    const double dPieceArea = Area(piece);
    // An empty piece would have a limit of zero, which every box would meet.
    if (dPieceArea <= 0)
        return -1;
    int nBest = -1;
    double dBest = 0;
    for (int i = 0; i < boxes.size(); ++i) {
        const double dOverlap = Area(piece.intersected(boxes[i].box));
        const double dBoxArea = Area(boxes[i].box);
        // For a word the box limit is zero, but the piece limit stays above zero, so a letter
        // outside the word is still refused.
        if (dBoxArea <= 0 || dOverlap < kPieceShare * dPieceArea ||
            dOverlap < BoxShareOf(boxes[i].label) * dBoxArea)
            continue;
        // Strictly greater, so of two boxes with equal overlap the earlier one in the truth file
        // wins.
        if (dOverlap > dBest) {
            dBest = dOverlap;
            nBest = i;
        }
    }
    return nBest;
}

// Creates the class folder on first use, so folders exist only for labels that occurred. An
// invalid image returns false, which LabelPieces treats as a failed write and ends the run.
bool WritePieceSample(const CxImage& piece, const QString& path)
{
    if (!piece.IsValid())
        return false;
    // The sample is the piece itself: the bench decodes it to the same image and computes its features the
    // way recognition does (GetPieceFeatureVector flips a copy, so neither side may flip before).
    QDir().mkpath(QFileInfo(path).absolutePath());
    return piece.Save(QFile::encodeName(path).constData(), kBmpFormat);
}

PieceLabelResult LabelPieces(const QString& samples, const QString& output, const PieceLabelOptions& options)
{
    PieceLabelResult result;
    // Checked before any slow work; it also keeps the modulo in the page loop from dividing by
    // zero.
    if (options.nShards < 1 || options.nShard < 0 || options.nShard >= options.nShards) {
        result.message =
            QStringLiteral("shard %1 of %2 does not exist").arg(options.nShard).arg(options.nShards);
        return result;
    }
    if (!options.modelPath.isEmpty()) {
        if (!LoadOcrModelFile(QFile::encodeName(options.modelPath).constData())) {
            result.message = QStringLiteral("cannot load the engine model %1").arg(options.modelPath);
            return result;
        }
    } else if (!CorpusCheck::EnsureEngineModel()) {
        result.message = QStringLiteral("cannot build an engine model");
        return result;
    }
    const QStringList pages = CorpusCheck::ListPages(samples, options.patterns);
    if (pages.isEmpty()) {
        result.message = QStringLiteral("no pages in %1/pages").arg(samples);
        return result;
    }
    if (!QDir().mkpath(output)) {
        result.message = QStringLiteral("cannot make %1").arg(output);
        return result;
    }

    COCRMusic loader;
    for (int p = 0; p < pages.size(); ++p) {
        // Deals pages out in turn: with three shards, shard 1 takes pages 1, 4 and 7, counted from
        // 0. Shards cover each page exactly once only if all of them see the same list in the same
        // order. A shard left without pages still succeeds and writes an index with just its
        // header.
        if (p % options.nShards != options.nShard)
            continue;
        const QString& imagePath = pages[p];
        const QString name = QFileInfo(imagePath).completeBaseName();
        QVector<LabelledBox> boxes;
        QString error;
        if (!ReadLabelledBoxes(CorpusCheck::TruthPathFor(samples, imagePath), &boxes, &error)) {
            result.message = error;
            return result;
        }
        std::unique_ptr<CxImage> page = loader.LoadPageImage(CMString(imagePath));
        if (!page) {
            result.message = QStringLiteral("cannot load %1").arg(imagePath);
            return result;
        }
        ++result.nPages;
        RecognizePageRequest request;
        // The matching below needs the cut pieces themselves, so the request asks for them to be
        // kept.
        request.bKeepBitmapPieces = true;
        const RecognizePageResult recognized = RecognizePage(std::move(page), request);
        if (!recognized.bitmapPieces.empty())
            ++result.nPagesWithPieces;
        // Held-out pages are whole compositions with all their copies, so that no copy of a test page trains.
        const int nComposition = CompositionNumber(name);
        // With a value of 5, composition 14 goes to test (14 % 5 is 4) and 12 to train. The choice
        // depends on the page name alone, so all shards agree on it. Names without a number count
        // as 0 and go to train unless the value is 1.
        const QString set =
            options.nTestEvery > 0 && nComposition % options.nTestEvery == options.nTestEvery - 1
                ? QStringLiteral("test")
                : QStringLiteral("train");
        int nIndex = 0;
        // Labelled or not, each piece takes a number and a row, so the numbers of the saved files
        // can have gaps. In a row with an empty folder the file column names a file that was not
        // written.
        for (const RecognizedBitmapPiece& piece : recognized.bitmapPieces) {
            ++result.nPieces;
            const int w = static_cast<int>(piece.image->GetWidth());
            const int h = static_cast<int>(piece.image->GetHeight());
            const int nBox = MatchPieceToBox(QRectF(piece.x, piece.y, w, h), boxes);
            const QString label = nBox >= 0 ? boxes[nBox].label : QString();
            QString folder;
            if (!label.isEmpty()) {
                const QString key = CascadeKeyForLabel(label);
                // A label unknown to the table keeps its samples apart: "class.clef" would go to
                // "label.class.clef".
                folder = key.isEmpty() ? QStringLiteral("label.") + label : key;
            }
            const QString file = QStringLiteral("%1_%2.bmp").arg(name).arg(nIndex++, 4, 10, QLatin1Char('0'));
            if (!folder.isEmpty()) {
                const QString path =
                    QDir(output).filePath(set + QLatin1Char('/') + folder + QLatin1Char('/') + file);
                if (!WritePieceSample(*piece.image, path)) {
                    result.message = QStringLiteral("cannot write %1").arg(path);
                    return result;
                }
                ++result.nLabelled;
            }
            result.rows.append(QStringList{set, folder, CsvField(label), CsvField(name),
                                           QString::number(piece.x), QString::number(piece.y),
                                           QString::number(w), QString::number(h), file}
                                   .join(QLatin1Char(',')));
        }
    }
    // The shard number in the name keeps parallel processes from overwriting each other's index.
    // QSaveFile replaces an existing file only on commit, so a failed write leaves the earlier
    // index as it was.
    QSaveFile index(QDir(output).filePath(QStringLiteral("pieces-%1.csv").arg(options.nShard)));
    if (!index.open(QIODevice::WriteOnly)) {
        result.message = QStringLiteral("cannot write the piece index into %1").arg(output);
        return result;
    }
    index.write("set,folder,label,page,x,y,width,height,file\n");
    for (const QString& row : result.rows)
        index.write(row.toUtf8() + '\n');
    if (!index.commit()) {
        result.message = QStringLiteral("cannot write the piece index into %1").arg(output);
        return result;
    }
    // Set only once the index is committed. On earlier returns the counts and the samples already
    // saved remain, so callers must go by this flag and not by the counts.
    result.bOk = true;
    return result;
}
