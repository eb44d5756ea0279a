/*
 * Turns a set's options into a list of page plans, then composes, renders and writes each one as
 * an image with its truth. Plan makes all random choices in a single thread before any page is
 * drawn, so a plan holds everything that Make needs besides the glyphs and the label filter. Write
 * lets several workers take plans from the shared list by index, and each calls Make and stores
 * the files. The workers share the next index, the failure flag and the running totals; the flag
 * and totals are touched under one mutex while they run.
 */
#include "SampleSet.h"

#include "RunOnThreads.h"
#include "SampleRandom.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// Indexed by random draws, so adding, removing or reordering an entry changes the pages that a
// given seed yields.
const int kResolutions[] = {200, 240, 300, 360, 400, 500, 600};

// A4, in pixels at nDpi.
int A4Width(int nDpi)
{
    // For example 8.27 * 300 = 2481 pixels.
    return static_cast<int>(std::lround(8.27 * nDpi));
}
int A4Height(int nDpi)
{
    return static_cast<int>(std::lround(11.69 * nDpi));
}

// The range of staff spaces printed music has (1.2 to 2.2 mm) at nDpi, kept within 10 to 40 pixels.
void SpaceRange(int nDpi, double* pLow, double* pHigh)
{
    *pLow = std::max(10.0, 1.2 * nDpi / 25.4);
    *pHigh = std::min(40.0, 2.2 * nDpi / 25.4);
}

// The plus is written out because QString::number gives none, and fabs keeps a minus from
// appearing twice: 0.8 gives "+0.8", -1.2 gives "-1.2".
QString Signed(double d)
{
    return (d >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(std::fabs(d), 'f', 1);
}

// QSaveFile writes to a temporary file and puts it in place at commit, so an early return leaves
// whatever stood at the path as it was.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace

QVector<SamplePagePlan> SampleSet::Plan(const SampleSetOptions& options)
{
    QVector<SamplePagePlan> plans;
    for (int n = 0; n < options.nPages; ++n) {
        // Seeding by index keeps composition n the same however many pages the set has.
        SampleRandom random(SampleRandom::Derive(options.nSeed, static_cast<uint64_t>(n)));
        SamplePagePlan base;
        base.nComposition = n;
        // Shared by all copies of the composition, so they print the same music and differ only in
        // their variant. The order of the draws from here on matters: one inserted in between
        // shifts every number after it.
        base.nSeed = random.Next();
        base.nDpi = kResolutions[random.Int(0, static_cast<int>(std::size(kResolutions)) - 1)];
        // The resolution is drawn even when it is overridden, so the generator has advanced
        // equally far with and without metered music.
        if (options.bMusic)
            base.nDpi = 300;
        base.nWidth = A4Width(base.nDpi);
        base.nHeight = A4Height(base.nDpi);
        double dLow, dHigh;
        // Needs the final resolution: 300 dpi gives about 14.17 to 25.98 pixels, while at 200 dpi
        // the lower end of 9.4 is raised to 10.
        SpaceRange(base.nDpi, &dLow, &dHigh);
        base.dSpace = std::round(random.Uniform(dLow, dHigh) * 100.0) / 100.0;
        base.name = QStringLiteral("s%1").arg(n, 4, 10, QLatin1Char('0'));
        const QString score = QStringLiteral("m%1").arg(n, 4, 10, QLatin1Char('0'));

        // Every copy's numbers are drawn whether or not the copy is written, so leaving a copy out changes
        // none of the others.
        double dRotation = random.Uniform(0.3, 1.5) * (random.Chance(0.5) ? 1 : -1);
        double dNoisyRotation = random.Uniform(0.3, 1.5) * (random.Chance(0.5) ? 1 : -1);
        double dNoise = random.Uniform(0.0005, 0.003);
        uint64_t nNoiseSeed = random.Next();
        int nOtherResolution = random.Int(0, static_cast<int>(std::size(kResolutions)) - 1);
        bool bThick = random.Chance(0.5);
        double dInk = random.Uniform(0.3, 0.9);
        double dTilt = random.Uniform(1.6, 3.0) * (random.Chance(0.5) ? 1 : -1);
        double dLight = random.Uniform(0.2, 0.4);
        double dLightAngle = random.Uniform(0.0, 360.0);

        for (SampleCopy copy : options.copies) {
            SamplePagePlan plan = base;
            plan.bEngraved = options.bEngraved;
            SampleVariant& variant = plan.variant;
            switch (copy) {
            case SampleCopy::Clean:
                break;
            case SampleCopy::Rotated:
                variant.dAngle = std::round(dRotation * 10.0) / 10.0;
                variant.suffix = QStringLiteral("-rot") + Signed(variant.dAngle);
                break;
            case SampleCopy::Noisy:
                variant.dAngle = std::round(dNoisyRotation * 10.0) / 10.0;
                variant.bBlur = true;
                variant.dNoise = dNoise;
                variant.nNoiseSeed = nNoiseSeed;
                variant.suffix = QStringLiteral("-rot") + Signed(variant.dAngle) + QStringLiteral("-noise");
                break;
            case SampleCopy::Resolution: {
                // Another resolution at which the staff space stays within 10 to 40 pixels, and at most a
                // quarter lower, so that the thinnest lines (two pixels) keep a pixel and a half.
                int nDpi = 0;
                // Goes round the table from the drawn index and takes the first entry that fits.
                // With 300 dpi, a space of 25 and index 5, 500 and 600 give 41.7 and 50 pixels,
                // too large; 200 is more than a quarter lower; 240 gives 20 and is taken.
                for (int i = 0; i < static_cast<int>(std::size(kResolutions)) && nDpi == 0; ++i) {
                    int nCandidate = kResolutions[(nOtherResolution + i) % std::size(kResolutions)];
                    double dScaled = base.dSpace * nCandidate / base.nDpi;
                    if (nCandidate != base.nDpi && nCandidate * 4 >= base.nDpi * 3 && dScaled >= 10.0 &&
                        dScaled <= 40.0)
                        nDpi = nCandidate;
                }
                // Continues the loop over the copies, so this copy is left out and no plan is
                // added for it.
                if (nDpi == 0)
                    continue;
                variant.nDpi = nDpi;
                variant.suffix = QStringLiteral("-%1dpi").arg(nDpi);
                break;
            }
            // The amount applies to each side of a stroke and grows with the staff space. With
            // dInk 0.6 and a space of 20 it is +0.6 when thick and -0.2 when thin; with 0.9 and 30
            // the thin value of 0.45 is capped at 0.35.
            case SampleCopy::Ink:
                // Thinner strokes stop short of erasing the thinnest lines (a stem of one pixel at the
                // least).
                variant.dStrokePixels =
                    bThick ? dInk * base.dSpace / 20.0 : -std::min(0.35, dInk * base.dSpace / 60.0);
                variant.suffix = bThick ? QStringLiteral("-thick") : QStringLiteral("-thin");
                break;
            // Shares its suffix pattern with Rotated, but the names cannot clash: those angles
            // round to at most 1.5 degrees, these to at least 1.6.
            case SampleCopy::Tilted:
                variant.dAngle = std::round(dTilt * 10.0) / 10.0;
                variant.suffix = QStringLiteral("-rot") + Signed(variant.dAngle);
                break;
            case SampleCopy::Light:
                variant.dLight = dLight;
                variant.dLightAngle = dLightAngle;
                variant.suffix = QStringLiteral("-light");
                break;
            case SampleCopy::Low:
                // As scanned, whatever that leaves of the thinnest lines.
                variant.nDpi = 150;
                variant.suffix = QStringLiteral("-150dpi");
                break;
            }
            plan.name = base.name + variant.suffix;
            if (options.bMusic) {
                // A score's first page, and its copies by the names the copies have on the command line.
                static const char* const kCopyNames[] = {"clean", "rot",  "noise", "dpi",
                                                         "ink",   "tilt", "light", "150dpi"};
                plan.bMusic = true;
                plan.bLines = options.bLines;
                plan.layout = options.layout;
                plan.extras = options.extras;
                plan.name = score + QStringLiteral("-1");
                // kCopyNames is indexed by the enum's value, so its order must follow SampleCopy.
                if (copy != SampleCopy::Clean)
                    plan.name += QLatin1Char('-') + QLatin1String(kCopyNames[static_cast<int>(copy)]);
                // Only the first plan added for a composition carries the score name, whichever
                // copy kind that is, so one worker alone writes the MusicXML file.
                if (plans.isEmpty() || plans.last().nComposition != n)
                    plan.score = score;
            }
            plans << plan;
        }
    }
    return plans;
}

RenderedPage SampleSet::Make(const SampleGlyphs& glyphs, const SamplePagePlan& plan,
                             const QStringList& labelPrefixes)
{
    ComposedPage page;
    QByteArray musicXml;
    if (plan.bMusic) {
        ComposedMusic music =
            SamplePageComposer::ComposeMusic(glyphs, plan.nSeed, plan.nDpi, plan.nWidth, plan.nHeight,
                                             plan.dSpace, plan.bLines, plan.layout, plan.extras);
        page = music.page;
        if (!plan.score.isEmpty())
            musicXml = SampleMusic::ToMusicXml(music.score, plan.score);
    } else {
        page = SamplePageComposer::Compose(glyphs, plan.nSeed, plan.nDpi, plan.nWidth, plan.nHeight,
                                           plan.dSpace, SampleHandChoice::BySeed, plan.bEngraved);
    }
    // Filtering comes after composing, so the kept elements stay where the full page has them.
    // page.marks is left whole because elements refer to it by index, and the MusicXML still holds
    // the unfiltered score.
    if (!labelPrefixes.isEmpty()) {
        QVector<SampleElement> kept;
        for (const SampleElement& element : page.elements) {
            bool bKeep = element.label.isEmpty();
            for (const QString& prefix : labelPrefixes)
                bKeep = bKeep || element.label.startsWith(prefix);
            if (bKeep)
                kept << element;
        }
        page.elements = kept;
    }
    RenderedPage rendered = SamplePageRenderer::Render(page, plan.variant);
    rendered.musicXml = musicXml;
    return rendered;
}

SampleSetResult SampleSet::Write(const SampleGlyphs& glyphs, const SampleSetOptions& options,
                                 const QString& folder)
{
    SampleSetResult result;
    QDir root(folder);
    if (!root.mkpath(QStringLiteral("pages")) || !root.mkpath(QStringLiteral("truth")) ||
        (options.bMusic && !root.mkpath(QStringLiteral("scores-pages")))) {
        result.message = QStringLiteral("cannot create %1/pages and %1/truth").arg(folder);
        return result;
    }
    const QVector<SamplePagePlan> plans = Plan(options);
    std::atomic<int> nNext{0};
    std::mutex lock;
    bool bFailed = false;
    auto work = [&]() {
        while (true) {
            // Each index is handed out once; a worker stops when it draws one past the end.
            int i = nNext.fetch_add(1);
            if (i >= plans.size())
                return;
            {
                // The lock is held for this check alone, so that pages render in parallel.
                std::lock_guard<std::mutex> guard(lock);
                if (bFailed)
                    return;
            }
            const SamplePagePlan& plan = plans[i];
            RenderedPage page = Make(glyphs, plan, options.labelPrefixes);
            QByteArray png;
            {
                QBuffer device(&png);
                device.open(QIODevice::WriteOnly);
                page.image.save(&device, "PNG");
            }
            QByteArray json = page.truth.ToJson();
            // An empty buffer counts as a failed encoding. The chain stops at the first failure,
            // so a truth file is not written without its image.
            bool bWritten =
                !png.isEmpty() &&
                WriteFile(root.filePath(QStringLiteral("pages/%1.png").arg(plan.name)), png) &&
                WriteFile(root.filePath(QStringLiteral("truth/%1.json").arg(plan.name)), json) &&
                (plan.score.isEmpty() ||
                 WriteFile(root.filePath(QStringLiteral("scores-pages/%1.musicxml").arg(plan.score)),
                           page.musicXml));
            std::lock_guard<std::mutex> guard(lock);
            if (!bWritten) {
                // The first failure's message is kept. Other workers finish the page they are on
                // and stop at their next check.
                if (!bFailed)
                    result.message = QStringLiteral("cannot write page %1 into %2").arg(plan.name, folder);
                bFailed = true;
                return;
            }
            ++result.nPages;
            result.nSymbols += page.truth.symbols.size();
            result.nBytes += png.size() + json.size();
            result.nDropped += page.nDropped;
        }
    };
    // A job count of zero or less still runs one worker. bFailed is read below without the lock,
    // which relies on all workers having ended when this call returns.
    RunOnThreads(std::max(1, options.nJobs), work);
    result.bOk = !bFailed;
    return result;
}
