// Durations through a read and a write: whole-bar rests in every meter and in pickups, tuplets whose
// values no fixed number of divisions holds, and the corpus scores, compared event by event in exact
// fractions of a quarter, and every written measure held to its meter.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxReader.h"
#include "musicxml/tree/MxWriter.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using MusicXmlExactTimes = kit::ScoreTest;

// A time in quarters, exact.
struct Time
{
    // Both fields hold a fraction in lowest terms with a positive denominator, and the default is
    // zero as 0/1. Comparison and text both depend on that form, so build values through Of rather
    // than by setting the fields.
    long long num = 0;
    long long den = 1;
    // Expects a positive d, since the sign of a negative one would stay in the denominator and
    // turn comparisons round. n may be negative: Of(-1260, 2520) gives -1/2.
    static Time Of(long long n, long long d)
    {
        // The gcd is taken without sign, so dividing keeps the sign of n. For n = 0 the gcd is d
        // itself, which makes each zero 0/1 whatever the divisions. The lower limit of 1 matters
        // just for 0/0, where the gcd is 0.
        const long long g = std::max<long long>(1, std::gcd(n, d));
        return {n / g, d / g};
    }
    // The sum is reduced at once, for example 1/3 + 1/5 = 8/15, which keeps the products small
    // over a long measure and leaves equal times with equal fields.
    Time operator+(const Time& o) const { return Of(num * o.den + o.num * den, den * o.den); }
    Time operator-(const Time& o) const { return Of(num * o.den - o.num * den, den * o.den); }
    // Cross-multiplying avoids any rounding, but it orders correctly only while both denominators
    // are positive.
    bool operator<(const Time& o) const { return num * o.den < o.num * den; }
    // Because values are reduced, equal times give equal strings: 840 of 2520 divisions and 3 of 9
    // both read 1/3. The tests can therefore compare events as text although the two documents
    // count in different divisions.
    QString Text() const { return QStringLiteral("%1/%2").arg(num).arg(den); }
};

// What a reader that sums durations makes of a document: per part and staff the events in time order
// ("measure onset kind pitch duration"), and per part and measure the longest voice and the meter.
struct Reading
{
    // Keyed by part index and staff number, while the other maps are keyed by part index and
    // measure index. Both indexes count from 0 in document order.
    std::map<std::pair<int, int>, QStringList> events;
    std::map<std::pair<int, int>, Time> lengths;
    std::map<std::pair<int, int>, Time> meters;
    // Measures whose notes the document itself places before the measure's start.
    std::map<std::pair<int, int>, bool> before;
};

// Walks each part with a cursor in quarters that notes and forwards move on and backups move back.
// With withMeasureFlag a rest marked as filling the measure reads "rest bar", so a lost or added
// mark shows up as a different event.
Reading Read(const MxElement& root, bool withMeasureFlag)
{
    Reading reading;
    int partIndex = 0;
    for (const auto& part : root.GetChildren()) {
        if (part->GetKind() != MxKind::kPart)
            continue;
        // Divisions and meter are declared outside the measure loop because they stay in force
        // until a later attributes element changes them. Each part starts afresh.
        long long divisions = 1;
        Time meter = Time::Of(4, 1);
        int measureIndex = 0;
        for (const auto& measure : part->GetChildren()) {
            if (measure->GetKind() != MxKind::kMeasure)
                continue;
            // The cursor, the onset of the latest note that was not a chord tone, and the furthest
            // point reached. All three start at zero in every measure, so an error in one measure
            // does not shift the next.
            Time time;
            Time last;
            Time longest;
            std::vector<std::pair<std::pair<Time, QString>, int>> found; // (onset, text), staff
            for (const auto& item : measure->GetChildren()) {
                const long long duration = item->FindInt(MxKind::kDuration, 0);
                if (item->GetKind() == MxKind::kAttributes) {
                    // The lower limit of 1 keeps the denominator of every later duration positive.
                    if (const MxElement* d = item->GetChild(MxKind::kDivisions))
                        divisions = std::max<long long>(1, d->GetTextLong());
                    // The meter becomes a length in quarters: 6/8 gives 24/8 = 3/1 and 5/8 gives
                    // 20/8 = 5/2. A missing beat count or beat type counts as 4.
                    if (const MxElement* t = item->GetChild(MxKind::kTime))
                        meter = Time::Of(4LL * t->FindInt(MxKind::kBeats, 4), t->FindInt(MxKind::kBeatType, 4));
                } else if (item->GetKind() == MxKind::kBackup) {
                    // A backup longer than what came before it takes the cursor below zero. That
                    // is kept as it is, and notes placed there are marked further down.
                    time = time - Time::Of(duration, divisions);
                } else if (item->GetKind() == MxKind::kForward) {
                    time = time + Time::Of(duration, divisions);
                } else if (item->GetKind() == MxKind::kNote && !item->HasChild(MxKind::kGrace)) {
                    // Grace notes never get here: they take no time and are left out of the
                    // comparison altogether.
                    const bool chord = item->HasChild(MxKind::kChord);
                    // The cursor has already passed the chord's first note, so a further chord
                    // tone takes that note's onset. After a quarter at 0/1 the cursor is at 1/1,
                    // but the chord tone still starts at 0/1.
                    const Time onset = chord ? last : time;
                    const Time value = Time::Of(duration, divisions);
                    QString what;
                    if (const MxElement* rest = item->GetChild(MxKind::kRest)) {
                        what = QStringLiteral("rest");
                        if (withMeasureFlag && rest->GetAttribute("measure") == QLatin1String("yes"))
                            what += QStringLiteral(" bar");
                    } else if (const MxElement* pitch = item->GetChild(MxKind::kPitch)) {
                        // Step, alter and octave are joined without separators, so F sharp in
                        // octave 4 reads "F14" and F natural "F4". The result has no spaces, which
                        // the splitting of events by space in the corpus test needs.
                        what = pitch->FindText(MxKind::kStep, QString()) + pitch->FindText(MxKind::kAlter, QString()) +
                               pitch->FindText(MxKind::kOctave, QString());
                    } else {
                        what = QStringLiteral("unpitched");
                    }
                    // The whole measure of the part is marked, not just this note or its staff.
                    if (onset < Time())
                        reading.before[{partIndex, measureIndex}] = true;
                    // An event reads like "1 1/2 E4 1/3": measure index, onset, kind or pitch,
                    // duration. The corpus test picks out fields by their position, so their order
                    // must not change. A note without a staff element belongs to staff 1.
                    found.push_back({{onset, QStringLiteral("%1 %2 %3 %4").arg(measureIndex).arg(onset.Text(), what, value.Text())},
                                     static_cast<int>(item->FindInt(MxKind::kStaff, 1))});
                    // Chord tones leave the cursor alone, or a triad of quarters would fill three
                    // beats.
                    if (!chord) {
                        last = time;
                        time = time + value;
                    }
                }
                // Measured after every item, as the cursor may end short: four quarters, a backup
                // of four and a second voice of two quarters leave it at 2/1, while the measure is
                // 4/1 long.
                if (longest < time)
                    longest = time;
            }
            // Ordering by onset and then by text removes the order in which voices and chord tones
            // were written, so two documents that differ only in that compare equal.
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                return a.first.first < b.first.first || (!(b.first.first < a.first.first) && a.first.second < b.first.second);
            });
            for (const auto& event : found)
                reading.events[{partIndex, event.second}] << event.first.second;
            // Length and meter are stored together for every measure, even an empty one, so a key
            // found in one map is also in the other.
            reading.lengths[{partIndex, measureIndex}] = longest;
            reading.meters[{partIndex, measureIndex}] = meter;
            // Measures are matched by position, not by their number attribute, so a pickup
            // numbered 0 and a first bar numbered 1 both have index 0.
            ++measureIndex;
        }
        ++partIndex;
    }
    return reading;
}

// Imports the bytes into a fresh score, exports that score and parses the result. A failed import
// is only recorded, since a fatal assertion cannot be used in a function that returns a value; the
// caller has to test the pointer before using it.
std::unique_ptr<MxElement> RoundTrip(const QByteArray& xml, const QString& name)
{
    CScScore score;
    CMusicXML3 reader(&score);
    EXPECT_TRUE(reader.ReadBytes(xml, name)) << reader.GetErrorText().toStdString();
    // The writer is a separate object that is handed just the score, so the durations have to
    // survive in the score itself.
    CMusicXML3 writer(&score);
    std::unique_ptr<MxElement> written = writer.BuildScorePartwise();
    // Through the bytes, as another program would read the file.
    QString reason;
    return MxReader::ParseBytes(MxWriter::ToBytes(*written), &reason);
}

// Every written measure within its meter, unless the source's own measure was as long.
void ExpectNoMeasureLongerThanItsMeter(const Reading& source, const Reading& written, const QString& name)
{
    for (const auto& measure : written.lengths) {
        // The lookup cannot miss, because Read fills both maps for each measure.
        const Time meter = written.meters.at(measure.first);
        auto original = source.lengths.find(measure.first);
        // The limit is the longer of the meter and the source's measure. Five quarters in a 4/4
        // source allow 5/1, while a one-quarter pickup in 3/4 still allows 3/1. A measure the
        // source does not have gets the meter alone.
        const Time allowed = original != source.lengths.end() && meter < original->second ? original->second : meter;
        EXPECT_FALSE(allowed < measure.second) << name.toStdString() << ": part " << measure.first.first << " measure "
                                               << measure.first.second << " holds " << measure.second.Text().toStdString()
                                               << " in a meter of " << meter.Text().toStdString();
    }
}

// Each entry is the finished measures of one part. List and body are built in the same pass so
// that the ids P1, P2 and so on agree between them.
QByteArray Document(const QList<QByteArray>& parts)
{
    QByteArray list = "<part-list>";
    QByteArray body;
    for (int p = 0; p < parts.size(); ++p) {
        const QByteArray id = "P" + QByteArray::number(p + 1);
        list += "<score-part id=\"" + id + "\"><part-name>" + id + "</part-name></score-part>";
        body += "<part id=\"" + id + "\">" + parts[p] + "</part>";
    }
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\">" + list + "</part-list>" + body + "</score-partwise>";
}

QByteArray Attributes(int divisions, int beats, int beatType)
{
    return "<attributes><divisions>" + QByteArray::number(divisions) + "</divisions><time><beats>" +
           QByteArray::number(beats) + "</beats><beat-type>" + QByteArray::number(beatType) +
           "</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
}

// Carries no type element, so the length of the rest is given by its duration and the measure mark
// alone.
QByteArray BarRest(int duration)
{
    return "<note><rest measure=\"yes\"/><duration>" + QByteArray::number(duration) + "</duration><voice>1</voice></note>";
}

// The duration is the time really taken, in divisions, while type names the written value: a
// triplet eighth at 2520 divisions is 1260 * 2 / 3 = 840. With actual left at 0 no time
// modification is written.
QByteArray Note(const char* step, int duration, const char* type, int actual = 0, int normal = 0)
{
    QByteArray note = "<note><pitch><step>" + QByteArray(step) + "</step><octave>4</octave></pitch><duration>" +
                      QByteArray::number(duration) + "</duration><voice>1</voice><type>" + type + "</type>";
    if (actual > 0)
        note += "<time-modification><actual-notes>" + QByteArray::number(actual) + "</actual-notes><normal-notes>" +
                QByteArray::number(normal) + "</normal-notes></time-modification>";
    return note + "</note>";
}

// A run of tuplet notes filling the value normal notes of the type would: count notes of the type in the
// time of normal, each duration long.
QByteArray Tuplet(int count, int normal, const char* type, int duration)
{
    // The steps change from note to note, so a dropped or swapped tuplet note shows in the pitches
    // as well as in the times. Nine notes wrap round to C and D.
    static const char* const kSteps[] = {"C", "D", "E", "F", "G", "A", "B"};
    QByteArray notes;
    for (int i = 0; i < count; ++i)
        notes += Note(kSteps[i % 7], duration, type, count, normal);
    return notes;
}

TEST_F(MusicXmlExactTimes, WholeBarRestsAndTupletsComeBackEventByEvent)
{
    struct Case
    {
        const char* name;
        QList<QByteArray> parts;
    };
    // 2520 divisions hold every value below; the export must find its own that do.
    const int q = 2520;
    // The integer divisions below leave no remainder: 2520 gives 840, 504 and 360 for the triplet,
    // quintuplet and septuplet notes, 2 * 2520 / 9 = 560 for the nonuplet, and 5 * 2520 / 2 = 6300
    // for the 5/8 bar. A new case needs the same, or its source would already be inexact.
    const Case cases[] = {
        {"2/4", {"<measure number=\"1\">" + Attributes(q, 2, 4) + BarRest(2 * q) + "</measure><measure number=\"2\">" +
                 Note("C", 2 * q, "half") + "</measure>"}},
        {"3/4", {"<measure number=\"1\">" + Attributes(q, 3, 4) + BarRest(3 * q) + "</measure><measure number=\"2\">" +
                 BarRest(3 * q) + "</measure>"}},
        {"6/8", {"<measure number=\"1\">" + Attributes(q, 6, 8) + BarRest(3 * q) + "</measure>"}},
        {"9/4", {"<measure number=\"1\">" + Attributes(q, 9, 4) + BarRest(9 * q) + "</measure>"}},
        {"5/8", {"<measure number=\"1\">" + Attributes(q, 5, 8) + BarRest(5 * q / 2) + "</measure>"}},
        // A quarter's pickup: the second part rests through it, then a full bar each.
        {"pickup",
         {"<measure number=\"0\" implicit=\"yes\">" + Attributes(q, 3, 4) + Note("G", q, "quarter") +
              "</measure><measure number=\"1\">" + Note("C", 2 * q, "half") + Note("D", q, "quarter") + "</measure>",
          "<measure number=\"0\" implicit=\"yes\">" + Attributes(q, 3, 4) + BarRest(q) + "</measure><measure number=\"1\">" +
              BarRest(3 * q) + "</measure>"}},
        {"triplets", {"<measure number=\"1\">" + Attributes(q, 2, 4) + Tuplet(3, 2, "eighth", q / 3) + Tuplet(3, 2, "eighth", q / 3) + "</measure>"}},
        {"quintuplets", {"<measure number=\"1\">" + Attributes(q, 2, 4) + Tuplet(5, 4, "16th", q / 5) + Note("C", q, "quarter") + "</measure>"}},
        {"septuplets", {"<measure number=\"1\">" + Attributes(q, 2, 4) + Tuplet(7, 4, "16th", q / 7) + Note("C", q, "quarter") + "</measure>"}},
        {"nonuplets", {"<measure number=\"1\">" + Attributes(q, 2, 4) + Tuplet(9, 8, "16th", 2 * q / 9) + "</measure>"}},
        // All three odd tuplets in one score: one number of divisions must hold them all.
        {"five, seven and nine",
         {"<measure number=\"1\">" + Attributes(q, 2, 4) + Tuplet(5, 4, "16th", q / 5) + Tuplet(7, 4, "16th", q / 7) +
          "</measure><measure number=\"2\">" + Tuplet(9, 8, "16th", 2 * q / 9) + "</measure>"}},
        // A file in few divisions that a tuplet's ticks do not divide: read without drift.
        {"nonuplet in nine divisions",
         {"<measure number=\"1\">" + Attributes(9, 2, 4) + Tuplet(9, 8, "16th", 2) + "</measure><measure number=\"2\">" +
          Note("C", 18, "half") + "</measure>"}},
    };
    for (const Case& c : cases) {
        const QByteArray xml = Document(c.parts);
        QString reason;
        // The source is parsed straight into a tree, without passing through a score, so the
        // expected events do not depend on the importer under test.
        std::unique_ptr<MxElement> source = MxReader::ParseBytes(xml, &reason);
        ASSERT_TRUE(source) << c.name << ": " << reason.toStdString();
        std::unique_ptr<MxElement> written = RoundTrip(xml, QString::fromLatin1(c.name));
        ASSERT_TRUE(written) << c.name;
        const Reading before = Read(*source, true);
        const Reading after = Read(*written, true);
        // Without this an empty reading would pass, as the loop below would have nothing to
        // compare.
        ASSERT_FALSE(before.events.empty()) << c.name;
        for (const auto& staff : before.events) {
            auto found = after.events.find(staff.first);
            ASSERT_NE(found, after.events.end()) << c.name;
            // Comparing the joined text catches missing and extra events along with changed ones,
            // and a failure prints the whole staff.
            EXPECT_EQ(found->second.join(QStringLiteral("; ")).toStdString(), staff.second.join(QStringLiteral("; ")).toStdString())
                << c.name;
        }
        ExpectNoMeasureLongerThanItsMeter(before, after, QString::fromLatin1(c.name));
    }
}

TEST_F(MusicXmlExactTimes, CorpusScoresKeepEveryEventAndNoMeasureOutgrowsItsMeter)
{
    // The environment variable replaces the corpus directory; otherwise the one beside the source
    // tree is used.
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    QDir dir(QDir(root).filePath(QStringLiteral("scores")));
    const QStringList files = dir.entryList({"*.musicxml"}, QDir::Files, QDir::Name);
    // The exact count makes a missing or wrong directory fail, where an empty list would skip the
    // loop and pass. It has to be changed whenever a score is added or removed.
    ASSERT_EQ(files.size(), 21);
    for (const QString& file : files) {
        QString reason;
        std::unique_ptr<MxElement> source = MxReader::ReadFile(dir.filePath(file), &reason);
        ASSERT_TRUE(source) << file.toStdString() << ": " << reason.toStdString();
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(dir.filePath(file))) << reader.GetErrorText().toStdString();
        CMusicXML3 writer(&score);
        std::unique_ptr<MxElement> written = MxReader::ParseBytes(MxWriter::ToBytes(*writer.BuildScorePartwise()), &reason);
        ASSERT_TRUE(written) << file.toStdString();
        // The measure mark on rests is left out here, so a rest is compared by onset and duration
        // only.
        const Reading before = Read(*source, false);
        const Reading after = Read(*written, false);
        ExpectNoMeasureLongerThanItsMeter(before, after, file);
        // A measure whose notes the file itself places before its start cannot be written as it is.
        for (const auto& staff : before.events) {
            auto found = after.events.find(staff.first);
            ASSERT_NE(found, after.events.end()) << file.toStdString();
            QStringList expected;
            QStringList actual;
            // Drops events of measures marked in the source reading from both lists, so the two
            // stay aligned. The first field of an event is its measure index.
            auto keep = [&](const QStringList& events, QStringList& into) {
                for (const QString& event : events) {
                    if (!before.before.count({staff.first.first, event.section(' ', 0, 0).toInt()}))
                        into << event;
                }
            };
            keep(staff.second, expected);
            keep(found->second, actual);
            // A measure the file leaves empty on the staff is written resting through its bar, one rest from
            // its start: that rest is the only event the written file may add.
            QSet<QString> filled;
            for (const QString& event : expected)
                filled.insert(event.section(' ', 0, 0));
            // Only a rest at the very start of a measure without expected events is dropped: "3
            // 0/1 rest 4/1" goes if the source has nothing in measure 3, but "3 2/1 rest 2/1"
            // stays and makes the sizes differ.
            actual.erase(std::remove_if(actual.begin(), actual.end(),
                                        [&](const QString& event) {
                                            return !filled.contains(event.section(' ', 0, 0)) &&
                                                   event.section(' ', 1, 2) == QLatin1String("0/1 rest");
                                        }),
                         actual.end());
            // Must stop the test on a difference, since the loop below indexes both lists by the
            // size of one.
            ASSERT_EQ(actual.size(), expected.size()) << file.toStdString() << " part " << staff.first.first << " staff "
                                                     << staff.first.second;
            for (int i = 0; i < expected.size(); ++i)
                ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << file.toStdString();
        }
    }
}

// A divisions element that holds no positive number keeps the unit in force: the notes after it last what
// they did before it.
TEST_F(MusicXmlExactTimes, ADivisionsOfNoPositiveNumberKeepsTheUnitInForce)
{
    for (const char* divisions : {"0", "-1", ""}) {
        SCOPED_TRACE(divisions);
        // The second measure repeats neither the meter nor a usable unit, so its durations of 2, 2
        // and 4 can be read only with the 2 divisions set in the first.
        const QByteArray second = "<measure number=\"2\"><attributes><divisions>" + QByteArray(divisions) +
                                  "</divisions></attributes>" + Note("C", 2, "quarter") + Note("D", 2, "quarter") +
                                  Note("E", 4, "half") + "</measure>";
        auto score = mxtest::ImportedXml(Document({"<measure number=\"1\">" + Attributes(2, 4, 4) +
                                                   Note("C", 8, "whole") + "</measure>" + second}));
        ASSERT_TRUE(score);
        QStringList times;
        // The bar's objects are of several kinds; the cast picks out the notes and passes over the
        // rest.
        for (CScObject* sub = score->GetStaffAt(0)->GetBarAt(1)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub))
                times << QStringLiteral("%1+%2").arg(chord->GetTimePosition()).arg(chord->GetDuration(true));
        }
        // In ticks of 480 to a quarter: 2 divisions at 2 per quarter last 480, and 4 last 960. Had
        // the unit fallen back to 1, the first note would last 960.
        EXPECT_EQ(times.join(' ').toStdString(), "0+480 480+480 960+960");
    }
}

// A measure whose notes run past its meter lasts what they fill, so its last note sounds its full value; a
// measure its notes fill exactly keeps counting in its meter.
TEST_F(MusicXmlExactTimes, AMeasureLongerThanItsMeterLastsWhatItsNotesFill)
{
    // Four quarters fill the 4/4 bar exactly and five run one past it, so both sides of the limit
    // are tried.
    for (int quarters : {4, 5}) {
        SCOPED_TRACE(quarters);
        static const char* const kSteps[] = {"C", "D", "E", "F", "G"};
        QByteArray first;
        for (int k = 0; k < quarters; ++k)
            first += Note(kSteps[k], 1, "quarter");
        auto score = mxtest::ImportedXml(Document({"<measure number=\"1\">" + Attributes(1, 4, 4) + first +
                                                   "</measure><measure number=\"2\">" + Note("C", 4, "whole") +
                                                   "</measure>"}));
        ASSERT_TRUE(score);
        CScBar* bar = score->GetStaffAt(0)->GetBarAt(0);
        CScStem* last = nullptr;
        // Ends on the last note in the bar's order.
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (auto* chord = qobject_cast<CScStem*>(sub))
                last = chord;
        }
        ASSERT_TRUE(last);
        // With five quarters the last note starts at 1920, exactly where a 4/4 bar ends, so a bar
        // held to its meter would leave it no time to sound.
        EXPECT_EQ(last->GetTimePosition(), 480 * (quarters - 1));
        EXPECT_EQ(last->GetSoundingDuration(), 480);
        // The bar gives up counting in its meter only when the notes overrun it. The next bar,
        // filled by a whole note, must be back in the meter in both cases.
        EXPECT_EQ(bar->GetSuperGuideBar()->IsFreeTimeBar(), quarters > 4);
        EXPECT_FALSE(score->GetStaffAt(0)->GetBarAt(1)->GetSuperGuideBar()->IsFreeTimeBar());
    }
}

} // namespace
