// The corpus files import without error, and for the scores the notes come in exactly as the file has them.
// The notes of the file are read here by a reader of its own, straight off the XML, so a fault of the
// importer's tree or visitors cannot hide in both.

#include "HeardNotes.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using namespace mxtest;
using MusicXmlCorpus = kit::ScoreTest;

// The corpus beside the source tree, or where CANTIVO_CORPUS names it.
QString CorpusFolder(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QString::fromLatin1(name));
}

// Gives bare file names in name order, not paths, so callers join them to the folder again. A
// folder that does not exist gives an empty list, which the file counts asserted in the tests turn
// into a failure.
QStringList FilesOf(const char* folder)
{
    QDir dir(CorpusFolder(folder));
    return dir.entryList({"*.xml", "*.musicxml", "*.mxl"}, QDir::Files, QDir::Name);
}

// The file's pitched notes, grace notes left out.
QVector<HeardNote> NotesOfFile(const QString& path)
{
    // One pass over the XML: start tags open a fresh record, end tags fill it in, and the end of
    // the note places it in time. A file that cannot be opened gives an empty list, and an XML
    // error ends the loop with the notes found so far.
    QVector<HeardNote> notes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return notes;
    QXmlStreamReader xml(&file);
    // Both counters start one below zero because the start tag raises them before any note is
    // read; they count elements in file order and ignore the number attributes.
    int part = -1;
    int measure = -1;
    int divisions = 1;
    int chromatic = 0;
    int octaveChange = 0;
    int time = 0;
    int lastOnset = 0;
    // The names of the open elements, innermost last. An element's own name is already on it when
    // its start tag is handled, so its parent is the last but one.
    QStringList path_;
    struct Pending
    {
        // These defaults stand for a note that names no staff or voice: staff 1, voice "1".
        bool chord = false, grace = false, rest = false, pitched = false;
        QString step;
        double alter = 0;
        int octave = 0, duration = 0, staff = 1;
        QString voice = QStringLiteral("1");
    } note;
    QString text;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            path_ << name;
            text.clear();
            if (name == QLatin1String("part")) {
                // Transposition is cleared here since a part without a transpose element would
                // otherwise sound shifted by the one before it.
                ++part;
                measure = -1;
                chromatic = 0;
                octaveChange = 0;
            } else if (name == QLatin1String("measure")) {
                ++measure;
                time = 0;
            } else if (name == QLatin1String("note")) {
                note = Pending();
            } else if (name == QLatin1String("chord") && path_.size() >= 2 && path_[path_.size() - 2] == "note") {
                note.chord = true;
            } else if (name == QLatin1String("grace")) {
                note.grace = true;
            } else if (name == QLatin1String("rest") && path_.size() >= 2 && path_[path_.size() - 2] == "note") {
                note.rest = true;
            } else if (name == QLatin1String("pitch")) {
                note.pitched = true;
            }
        } else if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            // Taking the name off first leaves the parent as the last entry. The text was cleared
            // at the latest tag, so a leaf element sees its own characters alone.
            const QString name = path_.isEmpty() ? QString() : path_.takeLast();
            const QString parent = path_.isEmpty() ? QString() : path_.last();
            const QString value = text.trimmed();
            text.clear();
            if (name == QLatin1String("divisions")) {
                // Kept at 1 or more, as a zero or unreadable value would divide by zero below.
                divisions = std::max(1, value.toInt());
            } else if (name == QLatin1String("chromatic") && parent == QLatin1String("transpose")) {
                chromatic = value.toInt();
            } else if (name == QLatin1String("octave-change") && parent == QLatin1String("transpose")) {
                octaveChange = value.toInt();
            } else if (parent == QLatin1String("pitch")) {
                if (name == QLatin1String("step"))
                    note.step = value;
                else if (name == QLatin1String("alter"))
                    note.alter = value.toDouble();
                else if (name == QLatin1String("octave"))
                    note.octave = value.toInt();
            } else if (parent == QLatin1String("note")) {
                // Durations become ticks, 480 to a quarter. Multiplying first keeps triplets
                // exact: duration 1 with divisions 3 gives 480 / 3 = 160, where 1 / 3 would
                // already be 0.
                if (name == QLatin1String("duration"))
                    note.duration = value.toInt() * 480 / divisions;
                else if (name == QLatin1String("staff"))
                    note.staff = value.toInt();
                else if (name == QLatin1String("voice"))
                    note.voice = value;
            } else if (parent == QLatin1String("backup") && name == QLatin1String("duration")) {
                time = std::max(0, time - value.toInt() * 480 / divisions);
            } else if (parent == QLatin1String("forward") && name == QLatin1String("duration")) {
                time += value.toInt() * 480 / divisions;
            } else if (name == QLatin1String("note")) {
                // A chord note starts with the note before it, but time has already moved past
                // that one: after a quarter at 0 time is 480, and lastOnset still holds 0.
                const int onset = note.chord ? lastOnset : time;
                if (!note.grace && !note.rest && note.pitched) {
                    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
                    // The sounding MIDI key. C4 is letter 2, semitone 0, so 12 * 5 + 0 = 60; B
                    // flat 3 is 12 * 4 + 11 - 1 = 59 - 1 = 58. With a chromatic of -2 a written C5
                    // (72) is listed as 70. A missing step counts as C.
                    const int letter = note.step.isEmpty() ? 2 : note.step.at(0).unicode() - 'A';
                    const int key = 12 * (note.octave + 1) + kSemitones[std::clamp(letter, 0, 6)] +
                                    static_cast<int>(std::lround(note.alter)) + chromatic + 12 * octaveChange;
                    notes.append({part, note.staff - 1, measure, onset, note.duration, key, note.voice});
                }
                // Rests and unpitched notes are not listed but still move time on. Chord and grace
                // notes must not, or everything after them in the measure would be late.
                if (!note.chord && !note.grace) {
                    lastOnset = time;
                    time += note.duration;
                }
            }
        }
    }
    return notes;
}

TEST_F(MusicXmlCorpus, EverySuiteFileImports)
{
    const QStringList files = FilesOf("musicxml-suite");
    // A fixed count makes a missing or incomplete corpus fail here instead of passing with fewer
    // files looped over.
    ASSERT_EQ(files.size(), 150);
    // This file of the suite is not well-formed (a measure is never closed): it is refused like any such file.
    const QString damaged = QStringLiteral("32ad-Notations5.musicxml");
    ASSERT_TRUE(files.contains(damaged));
    for (const QString& name : files) {
        CScScore score;
        CMusicXML3 reader(&score);
        const bool read = reader.ReadFile(QDir(CorpusFolder("musicxml-suite")).filePath(name));
        if (name == damaged) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(reader.GetErrorText().contains(QStringLiteral("line 141"))) << reader.GetErrorText().toStdString();
            continue;
        }
        // A failed expectation lets the loop go on, so one run reports every file that does not
        // import.
        EXPECT_TRUE(read) << reader.GetErrorText().toStdString();
        EXPECT_GT(score.GetStaffCount(), 0) << name.toStdString();
    }
}

TEST_F(MusicXmlCorpus, ScoresImportWithTheirNotesExact)
{
    const QStringList files = FilesOf("scores");
    ASSERT_EQ(files.size(), 21);
    for (const QString& name : files) {
        const QString path = QDir(CorpusFolder("scores")).filePath(name);
        CScScore score;
        CMusicXML3 reader(&score);
        // Stops the test at a file that cannot be read, since there would be no imported notes to
        // compare.
        ASSERT_TRUE(reader.ReadFile(path)) << reader.GetErrorText().toStdString();
        const QVector<HeardNote> fromFile = NotesOfFile(path);
        // Guards against a comparison with nothing in it. NotesOfFile reads plain XML only, so a
        // compressed .mxl in this folder would yield no notes and fail here.
        EXPECT_GT(fromFile.size(), 0) << name.toStdString();
        EXPECT_TRUE(SameNotes(fromFile, NotesOfScore(&score))) << name.toStdString();
    }
}

} // namespace
