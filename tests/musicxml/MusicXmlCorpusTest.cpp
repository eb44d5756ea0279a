// The corpus files import without error, and for the scores the notes come in exactly as the file has them.
// The notes of the file are read here by a reader of its own, straight off the XML, so a fault of the
// importer's tree or visitors cannot hide in both.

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

using MusicXmlCorpus = kit::ScoreTest;

// The corpus beside the source tree, or where CANTIVO_CORPUS names it.
QString CorpusFolder(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QString::fromLatin1(name));
}

QStringList FilesOf(const char* folder)
{
    QDir dir(CorpusFolder(folder));
    return dir.entryList({"*.xml", "*.musicxml", "*.mxl"}, QDir::Files, QDir::Name);
}

// One sounding note: part, staff within the part, measure index, onset and duration in ticks of 480 a
// quarter, MIDI key, and the voice as the file or the score names it.
struct HeardNote
{
    int part;
    int staff;
    int measure;
    int onset;
    int duration;
    int key;
    QString voice;
    bool operator<(const HeardNote& o) const
    {
        return std::tie(part, staff, measure, onset, key, duration, voice) <
               std::tie(o.part, o.staff, o.measure, o.onset, o.key, o.duration, o.voice);
    }
};

QString Describe(const HeardNote& n)
{
    return QStringLiteral("part %1 staff %2 measure %3 onset %4 key %5 duration %6 voice %7")
        .arg(n.part)
        .arg(n.staff)
        .arg(n.measure)
        .arg(n.onset)
        .arg(n.key)
        .arg(n.duration)
        .arg(n.voice);
}

// The file's pitched notes, grace notes left out.
QVector<HeardNote> NotesOfFile(const QString& path)
{
    QVector<HeardNote> notes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return notes;
    QXmlStreamReader xml(&file);
    int part = -1;
    int measure = -1;
    int divisions = 1;
    int chromatic = 0;
    int octaveChange = 0;
    int time = 0;
    int lastOnset = 0;
    QStringList path_;
    struct Pending
    {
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
            const QString name = path_.isEmpty() ? QString() : path_.takeLast();
            const QString parent = path_.isEmpty() ? QString() : path_.last();
            const QString value = text.trimmed();
            text.clear();
            if (name == QLatin1String("divisions")) {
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
                const int onset = note.chord ? lastOnset : time;
                if (!note.grace && !note.rest && note.pitched) {
                    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
                    const int letter = note.step.isEmpty() ? 2 : note.step.at(0).unicode() - 'A';
                    const int key = 12 * (note.octave + 1) + kSemitones[std::clamp(letter, 0, 6)] +
                                    static_cast<int>(std::lround(note.alter)) + chromatic + 12 * octaveChange;
                    notes.append({part, note.staff - 1, measure, onset, note.duration, key, note.voice});
                }
                if (!note.chord && !note.grace) {
                    lastOnset = time;
                    time += note.duration;
                }
            }
        }
    }
    return notes;
}

QVector<HeardNote> NotesOfScore(CScScore* score)
{
    QVector<HeardNote> notes;
    CScPartList* parts = score->GetPartList();
    for (int p = 0; p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* chord = qobject_cast<CScStem*>(sub);
                    if (!chord || chord->IsGrace())
                        continue;
                    for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                        notes.append({p, s, b, chord->GetTimePosition(), chord->GetDuration(true),
                                      chord->GetNoteHead(h)->GetMIDIKey(), QString::number(chord->GetVoice())});
                    }
                }
            }
        }
    }
    return notes;
}

// Equal once the voices of each staff are renamed one to one: the file's voice v stands for one voice of
// the score in all its notes on that staff, and no two file voices share one. Notes alike in all but their
// voice (a unison of two voices) are paired once the voices are known from the other notes.
::testing::AssertionResult SameNotes(QVector<HeardNote> file, QVector<HeardNote> score)
{
    using Key = std::tuple<int, int, int, int, int, int>;
    auto keyOf = [](const HeardNote& n) { return Key(n.part, n.staff, n.measure, n.onset, n.key, n.duration); };
    if (file.size() != score.size())
        return ::testing::AssertionFailure() << file.size() << " notes in the file, " << score.size() << " imported";
    QMap<Key, QStringList> fileGroups;
    QMap<Key, QStringList> scoreGroups;
    for (const HeardNote& n : file)
        fileGroups[keyOf(n)] << n.voice;
    for (const HeardNote& n : score)
        scoreGroups[keyOf(n)] << n.voice;
    for (auto it = fileGroups.begin(); it != fileGroups.end(); ++it) {
        if (scoreGroups.value(it.key()).size() != it.value().size()) {
            const HeardNote& n = *std::find_if(file.begin(), file.end(), [&](const HeardNote& f) { return keyOf(f) == it.key(); });
            return ::testing::AssertionFailure() << "the score lacks " << Describe(n).toStdString();
        }
    }
    QMap<QString, QString> fileToScore;
    QMap<QString, QString> scoreToFile;
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = fileGroups.begin(); it != fileGroups.end(); ++it) {
            const Key& key = it.key();
            const QString staff = QStringLiteral("%1/%2/").arg(std::get<0>(key)).arg(std::get<1>(key));
            QStringList fileVoices = it.value();
            QStringList scoreVoices = scoreGroups.value(key);
            if (fileVoices.size() == 1) {
                const QString from = staff + fileVoices[0];
                const QString to = staff + scoreVoices[0];
                if ((fileToScore.contains(from) && fileToScore[from] != to) ||
                    (scoreToFile.contains(to) && scoreToFile[to] != from))
                    return ::testing::AssertionFailure() << "voices split or merged at measure " << std::get<2>(key)
                                                         << " onset " << std::get<3>(key) << " key " << std::get<4>(key);
                fileToScore[from] = to;
                scoreToFile[to] = from;
            } else if (pass == 1) {
                QStringList mapped;
                for (const QString& v : fileVoices)
                    mapped << fileToScore.value(staff + v, QStringLiteral("?"));
                for (QString& v : scoreVoices)
                    v = staff + v;
                mapped.sort();
                scoreVoices.sort();
                if (mapped != scoreVoices)
                    return ::testing::AssertionFailure() << "voices of a unison differ at measure " << std::get<2>(key)
                                                         << " onset " << std::get<3>(key);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(MusicXmlCorpus, EverySuiteFileImports)
{
    const QStringList files = FilesOf("musicxml-suite");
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
        ASSERT_TRUE(reader.ReadFile(path)) << reader.GetErrorText().toStdString();
        const QVector<HeardNote> fromFile = NotesOfFile(path);
        EXPECT_GT(fromFile.size(), 0) << name.toStdString();
        EXPECT_TRUE(SameNotes(fromFile, NotesOfScore(&score))) << name.toStdString();
    }
}

} // namespace
