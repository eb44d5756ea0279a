// The text figures of a corpus run: lyric syllables read exactly, titles and part names, measured against
// the corpus's scores.

#include "recognition/corpus/CorpusCheck.h"

#include "recognition/builder/CLoadSem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Result of ReadScoreTexts for one score. The lists may be partly filled when parsing breaks off,
// so bRead has to be checked before they are used.
struct ScoreTexts
{
    QStringList titles; // movement and work title
    QStringList partNames;
    QStringList lyrics; // in document order
    bool bRead = false;
};

// One forward pass over the XML, with bInLyric marking that the reader is inside a lyric element.
// readElementText() also consumes the element's end tag, so of the elements handled here only the
// end of a lyric reaches the branch below. A nested element inside a title, part name or syllable
// text raises a parse error and so leaves bRead false.
ScoreTexts ReadScoreTexts(const QString& path)
{
    ScoreTexts texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    bool bInLyric = false;
    QString lyric;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("movement-title") || name == QLatin1String("work-title")) {
                texts.titles.append(xml.readElementText().trimmed());
            } else if (name == QLatin1String("part-name")) {
                // The attribute has to be read before readElementText() moves the reader on.
                // Without a print-object attribute the value is empty, which differs from "no", so
                // the name counts as printed.
                const bool bPrinted =
                    xml.attributes().value(QLatin1String("print-object")) != QLatin1String("no");
                const QString text = xml.readElementText().trimmed();
                if (bPrinted && !text.isEmpty())
                    texts.partNames.append(text);
            } else if (name == QLatin1String("lyric")) {
                bInLyric = true;
                lyric.clear();
            } else if (bInLyric && name == QLatin1String("text")) {
                // A lyric with several text elements becomes one string without a separator: "a"
                // and "e" give "ae".
                lyric += xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("lyric")) {
            // Each lyric element adds one entry, even an empty one, because the entries are later
            // paired with the truth boxes by position alone.
            bInLyric = false;
            // Blanks around a syllable are not printed: a reading can never show them.
            texts.lyrics.append(lyric.trimmed());
        }
    }
    texts.bRead = !xml.hasError();
    return texts;
}

// Corners in the order of the JSON "box" array: x1 - x0 is the width and y1 - y0 the height.
struct Box
{
    double x0, y0, x1, y1;
};

// The truth's lyric boxes of one page in document order; empty when the file cannot be read.
QVector<Box> ReadLyricBoxes(const QString& path)
{
    QVector<Box> boxes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return boxes;
    // Malformed JSON or a missing "symbols" array turns into an empty array here, so it ends like
    // an unreadable file, with no boxes.
    const QJsonArray symbols = QJsonDocument::fromJson(file.readAll()).object().value("symbols").toArray();
    for (const QJsonValue& value : symbols) {
        const QJsonObject object = value.toObject();
        const QJsonArray box = object.value("box").toArray();
        if (object.value("class").toString() == QLatin1String("Lyrics") && box.size() == 4)
            boxes.append({box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble()});
    }
    return boxes;
}

// Form in which titles and part names are compared: "Sonata No. 1" becomes "sonatano.1". Both
// sides of a comparison have to pass through it.
QString Squeezed(const QString& text)
{
    QString result = text.toLower();
    result.remove(QRegularExpression(QStringLiteral("\\s")));
    return result;
}

// NAME and page number of a clean page name (NAME-P); false for a degraded copy.
bool SplitCleanPage(const QString& page, QString* pScore, int* pNumber)
{
    // The first group is greedy, so the last hyphen splits: "Air-2-3" gives score "Air-2" and page
    // 3. Text after the digits prevents a match, and then the outputs stay untouched.
    static const QRegularExpression pattern(QStringLiteral("^(.+)-(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(page);
    if (!match.hasMatch())
        return false;
    *pScore = match.captured(1);
    *pNumber = match.captured(2).toInt();
    return true;
}

// Pearson correlation, from -1 to 1. Widths 10, 20, 30 against lengths 1, 2, 3 give sab 20, saa
// 200, sbb 2 and so 20 / sqrt(400) = 1. Fewer than three pairs or lists of unequal length give 0.
double Correlation(const QVector<double>& a, const QVector<double>& b)
{
    const int n = a.size();
    if (n < 3 || b.size() != n)
        return 0;
    double ma = 0, mb = 0;
    for (int i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (int i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // A list of equal values has no spread and would divide by zero; it counts as uncorrelated.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

} // namespace

// Pages are first grouped by score, since titles belong to page 1 and the lyric texts run through
// the whole score. A score whose MusicXML cannot be read adds to no figure.
CorpusTextFigures CorpusCheck::MeasureTextFigures(const QString& folder,
                                                  const QVector<CorpusPageResult>& results)
{
    CorpusTextFigures figures;
    // The pointers lead into the caller's results, which stay unchanged during the call. The map's
    // key order also makes skippedScores come out sorted by name.
    QMap<QString, QMap<int, const CorpusPageResult*>> pagesByScore;
    for (const CorpusPageResult& result : results) {
        QString score;
        int number = 0;
        if (result.bSymbolsMeasured && SplitCleanPage(result.page, &score, &number))
            pagesByScore[score].insert(number, &result);
    }
    for (auto it = pagesByScore.constBegin(); it != pagesByScore.constEnd(); ++it) {
        const ScoreTexts texts =
            ReadScoreTexts(QDir(folder).filePath(QStringLiteral("scores/%1.musicxml").arg(it.key())));
        if (!texts.bRead)
            continue;
        // Titles and part names on the score's first page.
        if (const CorpusPageResult* first = it.value().value(1, nullptr)) {
            QStringList titles, parts;
            for (const BuiltSymbol& symbol : first->texts) {
                if (symbol.cls == QLatin1String("title"))
                    titles.append(Squeezed(symbol.text));
                else if (symbol.cls == QLatin1String("part_name"))
                    parts.append(Squeezed(CLoadSem::CleanInstrumentText(symbol.text)));
            }
            QStringList wanted;
            for (const QString& title : texts.titles) {
                if (!title.isEmpty())
                    wanted.append(Squeezed(title));
            }
            // The page is counted once however many titles the score has, and one scanned title
            // equal to one of them is enough for a hit.
            if (!wanted.isEmpty()) {
                ++figures.nTitlePages;
                bool bEqual = false;
                for (const QString& title : titles)
                    bEqual = bEqual || wanted.contains(title);
                figures.nTitlesEqual += bEqual;
            }
            for (const QString& printed : texts.partNames) {
                // The same cleaning and squeezing was applied to the scanned names above. A name
                // that is reduced to nothing is left out of the total as well.
                const QString reduced = Squeezed(CLoadSem::CleanInstrumentText(printed));
                if (reduced.isEmpty())
                    continue;
                ++figures.nPartNames;
                figures.nPartNamesFound += parts.contains(reduced);
            }
        }
        // Lyrics: every page's boxes in order, the whole score's, paired with the lyric texts in order.
        QVector<QVector<Box>> pageBoxes;
        // Truth pages are probed from 1 up to the first gap, including pages without a measured
        // result, because their syllables take up places in the score's lyric list.
        for (int number = 1;; ++number) {
            const QString truthPath =
                QDir(folder).filePath(QStringLiteral("truth/%1-%2.json").arg(it.key()).arg(number));
            if (!QFileInfo::exists(truthPath))
                break;
            pageBoxes.append(ReadLyricBoxes(truthPath));
        }
        QVector<double> widths, lengths;
        int index = 0;
        for (const QVector<Box>& boxes : pageBoxes) {
            for (const Box& box : boxes) {
                // The index runs on past the last lyric text, so that it ends as the total number
                // of boxes and can be compared with the number of texts.
                if (index < texts.lyrics.size()) {
                    widths.append(box.x1 - box.x0);
                    lengths.append(texts.lyrics[index].size());
                }
                ++index;
            }
        }
        if (index == 0)
            continue;
        // Equal counts keep texts.lyrics[index++] below in range. The correlation catches lists of
        // equal length whose order differs, as longer syllables should have wider boxes. Scores
        // with one or two syllables correlate as 0 and are therefore skipped too.
        if (index != texts.lyrics.size() || Correlation(widths, lengths) < 0.5) {
            figures.skippedScores.append(it.key());
            continue;
        }
        index = 0;
        for (int p = 0; p < pageBoxes.size(); ++p) {
            const CorpusPageResult* result = it.value().value(p + 1, nullptr);
            for (const Box& box : pageBoxes[p]) {
                // The index has to advance before the check for a result; otherwise a page that
                // was not measured would shift the texts of all later pages.
                const QString& truthText = texts.lyrics[index++];
                if (!result)
                    continue;
                ++figures.nLyricsPaired;
                // Half the box height is the tolerance on all four sides: a box from y 100 to 120
                // accepts symbols from y 90 to 130, and x gets the same 10 on either side.
                const double reach = (box.y1 - box.y0) / 2;
                for (const BuiltSymbol& symbol : result->texts) {
                    // The text has to match character for character, case included; Squeezed is
                    // not applied to lyrics.
                    if (symbol.cls == QLatin1String("lyrics") && symbol.text == truthText &&
                        symbol.x >= box.x0 - reach && symbol.x <= box.x1 + reach &&
                        symbol.y >= box.y0 - reach && symbol.y <= box.y1 + reach) {
                        ++figures.nLyricsExact;
                        // One matching symbol settles the syllable; without the break, a second
                        // one nearby would count it twice.
                        break;
                    }
                }
            }
        }
    }
    return figures;
}

QStringList CorpusCheck::TextFigureLines(const CorpusTextFigures& figures)
{
    // A total of zero gives 0.0 instead of a division by zero; 3 of 8 gives 37.5.
    auto percent = [](int a, int b) { return b > 0 ? 100.0 * a / b : 0.0; };
    QStringList lines;
    lines << QStringLiteral("lyric syllables read exactly: %1 of %2 (%3 %)")
                 .arg(figures.nLyricsExact)
                 .arg(figures.nLyricsPaired)
                 .arg(percent(figures.nLyricsExact, figures.nLyricsPaired), 0, 'f', 1);
    if (!figures.skippedScores.isEmpty())
        lines << QStringLiteral("  scores left out (box widths do not follow the lyric texts): %1")
                     .arg(figures.skippedScores.join(QStringLiteral(", ")));
    lines << QStringLiteral("titles equal to the movement or work title: %1 of %2 first pages")
                 .arg(figures.nTitlesEqual)
                 .arg(figures.nTitlePages);
    lines << QStringLiteral("printed part names found as scanned names: %1 of %2 (%3 %)")
                 .arg(figures.nPartNamesFound)
                 .arg(figures.nPartNames)
                 .arg(percent(figures.nPartNamesFound, figures.nPartNames), 0, 'f', 1);
    return lines;
}
