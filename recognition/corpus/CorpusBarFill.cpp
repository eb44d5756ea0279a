// How many bars of a recognised page, and of the truth's scores, have voices that each fill their meter. A
// voice read with a beam level, a flag, a dot or a tuplet number too many or too few no longer fills its
// bar, so the share tells how far the durations of a page hang together, before any note is compared.

#include "recognition/corpus/CorpusCheck.h"

#include "score/spacing/CScGuideBar.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>

namespace {

// One measure of one part as the MusicXML file gives it: the time of each voice, and of it on each staff. A
// piano voice may reach into the other hand's staff for some notes; it belongs to the staff that holds most
// of its time.
struct VoiceTime
{
    long long nTotal = 0;
    std::map<int, long long> byStaff;
    int HomeStaff() const
    {
        int nHome = 1;
        long long nMost = -1;
        for (const auto& staff : byStaff) {
            if (staff.second > nMost) {
                nMost = staff.second;
                nHome = staff.first;
            }
        }
        return nHome;
    }
};

struct MeasureVoices
{
    std::map<int, VoiceTime> voices;
};

// Each staff that is some voice's home counts as a bar; it fills where each of its voices lasts the meter.
void CountMeasure(const MeasureVoices& measure, long long nMeterDivisions, BarFillCount* pCount)
{
    std::map<int, bool> staffFills;
    for (const auto& entry : measure.voices) {
        if (entry.second.nTotal <= 0)
            continue;
        auto it = staffFills.emplace(entry.second.HomeStaff(), true).first;
        it->second = it->second && entry.second.nTotal == nMeterDivisions;
    }
    for (const auto& staff : staffFills) {
        ++pCount->nBars;
        if (staff.second && nMeterDivisions > 0)
            ++pCount->nFilled;
    }
}

// A time signature's beats: "3", or an added meter such as "3+2".
int SumOfBeats(const QString& text)
{
    int nSum = 0;
    for (const QString& part : text.split(QLatin1Char('+'))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n <= 0)
            return 0;
        nSum += n;
    }
    return nSum;
}

} // namespace

BarFillCount CorpusCheck::CountBarFill(CScPage* page)
{
    BarFillCount count;
    for (int s = 0; page && s < page->GetSystemCount(); ++s) {
        CScSystem* system = page->GetSystemAt(s);
        for (int k = 0; system && k < system->GetSystemStaffCount(); ++k) {
            CScSystemStaff* systemStaff = system->GetSystemStaffAt(k);
            if (!systemStaff || !systemStaff->IsVisible())
                continue;
            for (int b = 0; b < systemStaff->GetBarCount(); ++b) {
                CScBar* bar = systemStaff->GetBarAt(b);
                CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
                if (!column)
                    continue;
                const int nMeterTicks = column->GetBarDuration();
                bool bHeld = false;
                bool bFills = nMeterTicks > 0;
                for (unsigned char voice = 1; voice <= CScBar::kVoiceCount; ++voice) {
                    const int nTicks = bar->GetVoiceDuration(voice, true);
                    if (nTicks <= 0)
                        continue;
                    bHeld = true;
                    bFills = bFills && nTicks == nMeterTicks;
                }
                if (!bHeld)
                    continue;
                ++count.nBars;
                if (bFills)
                    ++count.nFilled;
            }
        }
    }
    return count;
}

bool CorpusCheck::CountScoreBarFill(const QString& path, BarFillCount* pCount, QString* pError)
{
    *pCount = BarFillCount();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *pError = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    QXmlStreamReader xml(&file);
    bool bScore = false;
    BarFillCount count;
    // The part's attributes hold from the measure that sets them on.
    long long nDivisions = 0;
    int nBeats = 0;
    int nBeatType = 0;
    MeasureVoices measure;
    bool bInMeasure = false;
    // Inside a note or a forward: what its children say.
    bool bInNote = false;
    bool bInForward = false;
    bool bChord = false;
    bool bGrace = false;
    long long nDuration = 0;
    int nVoice = 1;
    int nStaff = 1;
    auto meterDivisions = [&]() -> long long {
        return nBeatType > 0 && nDivisions > 0 ? nDivisions * 4 * nBeats / nBeatType : 0;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("score-partwise")) {
                bScore = true;
            } else if (name == QLatin1String("part")) {
                nDivisions = 0;
                nBeats = 0;
                nBeatType = 0;
            } else if (name == QLatin1String("measure")) {
                measure = MeasureVoices();
                bInMeasure = true;
            } else if (!bInMeasure) {
                continue;
            } else if (name == QLatin1String("note") || name == QLatin1String("forward")) {
                bInNote = name == QLatin1String("note");
                bInForward = !bInNote;
                bChord = false;
                bGrace = false;
                nDuration = 0;
                // A forward without a voice only moves the writing position: it belongs to no voice.
                nVoice = bInNote ? 1 : 0;
                nStaff = 1;
            } else if (name == QLatin1String("chord") && bInNote) {
                bChord = true;
            } else if (name == QLatin1String("grace") && bInNote) {
                bGrace = true;
            } else if (name == QLatin1String("duration") && (bInNote || bInForward)) {
                nDuration = xml.readElementText().trimmed().toLongLong();
            } else if (name == QLatin1String("voice") && (bInNote || bInForward)) {
                nVoice = xml.readElementText().trimmed().toInt();
            } else if (name == QLatin1String("staff") && (bInNote || bInForward)) {
                nStaff = xml.readElementText().trimmed().toInt();
            } else if (name == QLatin1String("divisions")) {
                nDivisions = xml.readElementText().trimmed().toLongLong();
            } else if (name == QLatin1String("beats")) {
                nBeats = SumOfBeats(xml.readElementText());
            } else if (name == QLatin1String("beat-type")) {
                nBeatType = xml.readElementText().trimmed().toInt();
            }
        } else if (xml.isEndElement()) {
            const QStringRef name = xml.name();
            if ((name == QLatin1String("note") && bInNote) ||
                (name == QLatin1String("forward") && bInForward)) {
                if (!bChord && !bGrace && nVoice > 0 && nDuration > 0) {
                    VoiceTime& time = measure.voices[nVoice];
                    time.nTotal += nDuration;
                    time.byStaff[nStaff] += nDuration;
                }
                bInNote = false;
                bInForward = false;
            } else if (name == QLatin1String("measure") && bInMeasure) {
                CountMeasure(measure, meterDivisions(), &count);
                bInMeasure = false;
            }
        }
    }
    if (xml.hasError()) {
        *pError = QStringLiteral("%1: %2").arg(path, xml.errorString());
        return false;
    }
    if (!bScore) {
        *pError = QStringLiteral("%1 is no partwise MusicXML score").arg(path);
        return false;
    }
    *pCount = count;
    return true;
}

QString CorpusCheck::ScoreOfPage(const QString& page)
{
    // The page number is the first group of digits standing alone between hyphens or at the end; a variant's
    // name ("rot-1.2-noise", "200dpi") follows it.
    static const QRegularExpression pattern(QStringLiteral("^(.+?)-\\d+(?:-.+)?$"));
    const QRegularExpressionMatch match = pattern.match(page);
    return match.hasMatch() ? match.captured(1) : page;
}

QStringList CorpusCheck::BarFillLines(const QString& folder, const QVector<CorpusPageResult>& results)
{
    auto share = [](const BarFillCount& count) {
        return count.nBars > 0 ? QString::number(static_cast<double>(count.nFilled) / count.nBars, 'f', 3)
                               : QStringLiteral("-");
    };
    QStringList lines;
    QStringList scores;
    QMap<QString, BarFillCount> byVariant;
    QMap<QString, int> pagesByVariant;
    for (const CorpusPageResult& result : results) {
        if (!result.bSymbolsMeasured)
            continue;
        const QString score = ScoreOfPage(result.page);
        if (!scores.contains(score))
            scores.append(score);
        const QString variant = VariantOfPage(result.page);
        byVariant[variant] += result.barFill;
        ++pagesByVariant[variant];
    }
    if (scores.isEmpty())
        return lines;
    BarFillCount truth;
    QStringList unread;
    for (const QString& score : scores) {
        BarFillCount one;
        QString error;
        if (CountScoreBarFill(QDir(folder).filePath(QStringLiteral("scores-pages/%1.musicxml").arg(score)),
                              &one, &error))
            truth += one;
        else
            unread.append(score);
    }
    lines << QStringLiteral("bars whose voices each fill their meter:");
    lines << QStringLiteral("  truth (the measures the clean pages hold): %1 (%2 of %3 bars)")
                 .arg(share(truth))
                 .arg(truth.nFilled)
                 .arg(truth.nBars);
    if (!unread.isEmpty())
        lines << QStringLiteral("  truth not read for: %1").arg(unread.join(QStringLiteral(", ")));
    for (auto it = byVariant.constBegin(); it != byVariant.constEnd(); ++it) {
        lines << QStringLiteral("  recognised, %1 (%2 pages): %3 (%4 of %5 bars)")
                     .arg(it.key())
                     .arg(pagesByVariant.value(it.key()))
                     .arg(share(it.value()))
                     .arg(it.value().nFilled)
                     .arg(it.value().nBars);
    }
    return lines;
}

QStringList CorpusCheck::ScoreBarFillLines(const QString& folder, const QString& recognisedFolder)
{
    BarFillCount recognised;
    BarFillCount truth;
    QStringList scores;
    QStringList unread;
    const QDir dir(recognisedFolder);
    for (const QString& file : dir.entryList({QStringLiteral("*.musicxml")}, QDir::Files, QDir::Name)) {
        const QString score = QFileInfo(file).completeBaseName();
        const QString truthPath = QDir(folder).filePath(QStringLiteral("scores-pages/%1.musicxml").arg(score));
        if (!QFileInfo::exists(truthPath))
            continue;
        BarFillCount read;
        BarFillCount printed;
        QString error;
        // A score is counted on both sides or on neither, so the two shares cover the same measures.
        if (!CountScoreBarFill(dir.filePath(file), &read, &error) ||
            !CountScoreBarFill(truthPath, &printed, &error)) {
            unread.append(score);
            continue;
        }
        recognised += read;
        truth += printed;
        scores.append(score);
    }
    QStringList lines;
    if (scores.isEmpty() && unread.isEmpty())
        return lines;
    auto share = [](const BarFillCount& count) {
        return count.nBars > 0 ? QString::number(static_cast<double>(count.nFilled) / count.nBars, 'f', 3)
                               : QStringLiteral("-");
    };
    lines << QStringLiteral("bars whose voices each fill their meter, whole scores (%1 scores in %2):")
                 .arg(scores.size())
                 .arg(recognisedFolder);
    lines << QStringLiteral("  truth: %1 (%2 of %3 bars)").arg(share(truth)).arg(truth.nFilled).arg(truth.nBars);
    lines << QStringLiteral("  recognised: %1 (%2 of %3 bars)")
                 .arg(share(recognised))
                 .arg(recognised.nFilled)
                 .arg(recognised.nBars);
    if (!unread.isEmpty())
        lines << QStringLiteral("  not read: %1").arg(unread.join(QStringLiteral(", ")));
    return lines;
}
