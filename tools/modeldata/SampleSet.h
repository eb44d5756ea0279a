#pragma once

#include "SampleGlyphs.h"
#include "SamplePageComposer.h"
#include "SamplePageRenderer.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// The degraded copies a composed page can get besides its clean print.
enum class SampleCopy
{
    Clean,
    Rotated,
    Noisy,
    Resolution,
    Ink,
    // Copies of pages the models never saw, as scans come: turned further, lit unevenly, at 150 dpi.
    Tilted,
    Light,
    Low
};

struct SampleSetOptions
{
    uint64_t nSeed = 1;
    int nPages = 60; // compositions; each is written once per copy kind
    QVector<SampleCopy> copies = {SampleCopy::Clean, SampleCopy::Rotated, SampleCopy::Noisy,
                                  SampleCopy::Resolution, SampleCopy::Ink};
    // When not empty, only elements whose label starts with one of these stay on the pages (staff lines
    // always do): pages for a few classes.
    QStringList labelPrefixes;
    int nJobs = 1;
    bool bEngraved = false; // music as scores print it (see SamplePageComposer::Compose)
    // Metered music with note truth (see SamplePageComposer::ComposeMusic), at 300 dpi: the pages are named
    // as the corpus names a score's first page, NAME-1 and NAME-1-COPY, and FOLDER/scores-pages/NAME.musicxml
    // holds the notes they print.
    bool bMusic = false;
    // Metered music only: a piano's systems also carry a long hairpin and a pedal line, a quartet's notes
    // marks and its staves hairpins.
    bool bLines = false;
    // Metered music only: the ensemble.
    SampleMusicLayout layout = SampleMusicLayout::MelodyOrPiano;
    // Metered music only: tuplets of 32nds, clef changes within systems.
    SampleMusicExtras extras;
};

// One page of the set as planned: its name, its composition and how it is printed.
struct SamplePagePlan
{
    QString name;
    int nComposition = 0;
    uint64_t nSeed = 0; // of the composition
    int nDpi = 0;
    int nWidth = 0;
    int nHeight = 0;
    double dSpace = 0;
    bool bEngraved = false;
    bool bMusic = false;
    bool bLines = false;
    SampleMusicLayout layout = SampleMusicLayout::MelodyOrPiano;
    SampleMusicExtras extras;
    QString score; // metered music: the score's name, on the first copy of each composition only
    SampleVariant variant;
};

struct SampleSetResult
{
    bool bOk = false;
    QString message;
    int nPages = 0;
    qint64 nSymbols = 0;
    qint64 nBytes = 0;
    int nDropped = 0;
};

// Plans and writes a whole sample set: FOLDER/pages/NAME.png and FOLDER/truth/NAME.json. Composition n gets
// its own seed from the set's seed, a resolution from 200 to 600 dpi, a staff space from 10 to 40 pixels that
// suits that resolution (1.2 to 2.2 mm), an A4 page; its copies are named as the corpus names them (NAME,
// NAME-rot+0.8, NAME-rot-1.2-noise, NAME-300dpi) plus NAME-thick or NAME-thin. Everything follows from the
// options, so the same options write the same bytes, whatever the number of jobs.
class SampleSet
{
public:
    static QVector<SamplePagePlan> Plan(const SampleSetOptions& options);

    // Composes and renders one planned page, keeping only the labels of the options.
    static RenderedPage Make(const SampleGlyphs& glyphs, const SamplePagePlan& plan,
                             const QStringList& labelPrefixes);

    // Writes every planned page into folder (created when missing). Fails when the folder cannot be made or a
    // file cannot be written; pages already written stay.
    static SampleSetResult Write(const SampleGlyphs& glyphs, const SampleSetOptions& options,
                                 const QString& folder);
};
