/*
 * Imports chord symbols from MusicXML suite files, writes the score out again and checks that
 * nothing about the chords changed on the way. ChordsOf turns the chords of a score into lines of
 * text, so two scores can be compared as strings, and KindsOf does the same for the harmony kinds
 * in raw file bytes. The tests read into one score, write it to bytes in memory and, where they
 * check the return trip, read those bytes into a second score.
 */
#include "SchemaCheck.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystemStaff.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString SuiteFile(const char* name)
{
    // An unset variable and an empty one both give an empty array, so either falls back to the
    // corpus beside the source tree.
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

// Every chord symbol of the score as "staff.bar@time name keys view diagram".
QStringList ChordsOf(CScScore* score)
{
    // Staves and bars count from 0 and the lines follow the object order within a bar. The chord
    // added in the last test reads back with "C|7~(9,#11,13)|" as its name and " 6x4+0:1 5 4 5 5 2
    // " as its diagram.
    QStringList found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScChordSymbolMsg*>(sub);
                // Deleted symbols can still stand in the bar's chain, so they are passed over
                // here.
                if (!chord || chord->IsDeleted())
                    continue;
                QString diagram;
                if (chord->GetFlag9()) {
                    // The colon marks a line that has a diagram; the suite test counts diagrams by
                    // searching for it.
                    diagram = QStringLiteral(" %1x%2+%3:").arg(chord->GetStringOfFrets()).arg(chord->GetNumOfFrets()).arg(chord->GetFretBaseLineNo());
                    for (int i = 0; i < chord->GetFingerPosCount(); ++i)
                        diagram += QString::number(chord->GetFingerPos()[i]) + QLatin1Char(' ');
                }
                // Both upright bars are written even when the suffix or base text is empty, so a
                // search for "C|It+6|" finds that exact suffix with no base after it.
                found << QStringLiteral("%1.%2@%3 %4 [%5]%6%7")
                             .arg(s)
                             .arg(b)
                             .arg(chord->GetTimePosition())
                             .arg(QString(chord->GetRootText()) + QLatin1Char('|') + QString(chord->GetSuffixString()) +
                                  QLatin1Char('|') + (chord->GetBaseKeyChar() ? QString(chord->GetBaseText()) : QString()))
                             .arg(QString::fromLatin1(chord->GetKeyNumbers()->toHex()))
                             .arg(chord->GetFlag8() ? QString() : QStringLiteral(" nameless"))
                             .arg(diagram);
            }
        }
    }
    return found;
}

TEST(ChordSymbolSuiteTest, SuiteChordFilesKeepTheirChordsThroughAWriteAndARead)
{
    const struct
    {
        const char* file;
        // 0 means the count is not checked, and the file must merely yield some chord. The diagram
        // count is compared for each file, 0 included.
        int chords;
        int diagrams;
    } files[] = {{"71a-Chordnames.xml", 8, 0},          {"71c-ChordsFrets.xml", 0, 8},
                 {"71d-ChordsFrets-Multistaff.xml", 0, 4}, {"71f-AllChordTypes.xml", 0, 0},
                 {"71g-MultipleChordnames.xml", 0, 0},      {"46g-PickupMeasure-Chordnames-FiguredBass.xml", 0, 0}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        auto score = std::make_unique<CScScore>();
        CMusicXML3 reader(score.get());
        ASSERT_TRUE(reader.ReadFile(SuiteFile(f.file))) << reader.GetErrorText().toStdString();
        const QStringList chords = ChordsOf(score.get());
        ASSERT_FALSE(chords.isEmpty());
        if (f.chords > 0) {
            EXPECT_EQ(chords.size(), f.chords);
        }
        EXPECT_EQ(chords.filter(QStringLiteral(":")).size(), f.diagrams);
        // Setting this variable, to whatever value, prints the chord lines, which helps when a
        // count has to be looked into.
        if (qEnvironmentVariableIsSet("CHORD_DUMP"))
            qDebug().noquote() << chords.join(QLatin1Char('\n'));
        // Every imported chord plays from key numbers, not as the default major triad.
        for (const QString& chord : chords)
            EXPECT_FALSE(chord.contains(QLatin1String("[]"))) << chord.toStdString();

        CMusicXML3 writer(score.get());
        // The tree returned by BuildScorePartwise is a temporary that lives until the end of this
        // statement, long enough for ToBytes to read it.
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        CScScore again;
        CMusicXML3 rereader(&again);
        ASSERT_TRUE(rereader.ReadBytes(bytes, QString::fromLatin1(f.file))) << rereader.GetErrorText().toStdString();
        // Each line holds position, name, key numbers, name visibility and diagram, so a change in
        // one of them on the return trip fails here.
        EXPECT_EQ(ChordsOf(&again).join(QLatin1Char('\n')).toStdString(), chords.join(QLatin1Char('\n')).toStdString());
    }
}

// The kinds of the file's harmonies, in their order.
QStringList KindsOf(const QByteArray& bytes)
{
    QStringList kinds;
    // Attributes inside the opening tag are skipped and the text is taken untrimmed. An element
    // that closes itself has no text and is not listed.
    const QRegularExpression kind(QStringLiteral("<kind[^>]*>([^<]*)</kind>"));
    for (auto it = kind.globalMatch(QString::fromUtf8(bytes)); it.hasNext();)
        kinds << it.next().captured(1);
    return kinds;
}

TEST(ChordSymbolSuiteTest, EveryNamedHarmonyKindWritesBackAsItself)
{
    QFile file(SuiteFile("71f-AllChordTypes.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are read once and serve both the importer and KindsOf, so the expected kinds come
    // from the same input as the score.
    const QByteArray source = file.readAll();
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadBytes(source, QStringLiteral("71f-AllChordTypes.xml")))
        << reader.GetErrorText().toStdString();
    CMusicXML3 writer(score.get());
    const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
    QStringList expected = KindsOf(source);
    // "other" with no text of its own names nothing to show, so it reads as the plain chord of its root.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^other$")), QStringLiteral("major"));
    // Without a fixed count, a pattern that matched nothing would leave two empty lists, which
    // compare equal.
    ASSERT_EQ(expected.size(), 38);
    EXPECT_EQ(KindsOf(bytes).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
    const QStringList chords = ChordsOf(score.get());
    EXPECT_EQ(chords.filter(QStringLiteral("C|It+6|")).size(), 1)
        << chords.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chords.filter(QStringLiteral("C|Tristan| [060405]")).size(), 1)
        << chords.join(QLatin1Char('\n')).toStdString();
}

TEST(ChordSymbolSuiteTest, AnAlteredDominantKeepsItsDegreesAndADiagramGoesOutAsAFrame)
{
    auto score = std::make_unique<CScScore>();
    CMusicXML3 reader(score.get());
    ASSERT_TRUE(reader.ReadFile(SuiteFile("71f-AllChordTypes.xml"))) << reader.GetErrorText().toStdString();
    const QStringList chords = ChordsOf(score.get());
    // A dominant with a raised fifth keeps it as an alteration instead of a vague "altered" mark.
    EXPECT_FALSE(chords.filter(QStringLiteral("&7")).size() > 0) << chords.join(QLatin1Char('\n')).toStdString();

    CScStaff* staff = score->GetStaffAt(0);
    ASSERT_NE(staff, nullptr);
    CScBar* bar = staff->GetBarAt(0);
    // The chord is put into a bar of the imported score, so it goes out among the file's own
    // harmonies.
    auto* chord = new CScChordSymbolMsg(bar);
    bar->AddSubObject(chord);
    chord->SetChordText(CMString(QStringLiteral("C7~(9,#11,13)")));
    // ChordsOf prints a chord without flag 8 as nameless and adds the diagram when flag 9 is set;
    // with both set, the writer has a name and a frame to put out.
    chord->SetFlag8(true);
    chord->SetFlag9(true);
    const unsigned char fingers[] = {1, 5, 4, 5, 5, 2};
    chord->SetFingerPos(fingers, 6);
    EXPECT_EQ(chord->GetKeyNumbers()->toHex(), QByteArray("040303040403"));

    CMusicXML3 writer(score.get());
    const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
    EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
    const int at = bytes.indexOf("<degree-value>13</degree-value>");
    EXPECT_GE(at, 0);
    EXPECT_GE(bytes.indexOf("<frame>"), 0);
    // Spaces and line ends are dropped from a copy so that the search does not depend on
    // indentation. The bytes themselves stay as they are for the second read.
    const QByteArray compact = QByteArray(bytes).replace(' ', "").replace('\n', "");
    EXPECT_GE(compact.indexOf("<frame-note><string>1</string><fret>0</fret></frame-note>"), 0)
        << "the highest string is open";
    // This searches the whole file, which works because the suite file brings no diagrams of its
    // own: the frame of the added chord is the one that could name a string.
    EXPECT_LT(compact.indexOf("<string>6</string>"), 0) << "the muted lowest string is left out";
    CScScore again;
    CMusicXML3 rereader(&again);
    ASSERT_TRUE(rereader.ReadBytes(bytes, QStringLiteral("again.xml")));
    const QStringList back = ChordsOf(&again);
    // Exactly one match shows that the added chord came back once and was not merged with a chord
    // of the file or doubled.
    EXPECT_EQ(back.filter(QStringLiteral("C|7~(9,#11,13)|")).size(), 1) << back.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(back.filter(QStringLiteral("6x4+0:1 5 4 5 5 2")).size(), 1) << back.join(QLatin1Char('\n')).toStdString();
    // The frame read back is shown below its name, both above the staff.
    CScBar* backBar = again.GetStaffAt(0)->GetBarAt(0);
    CScSystemStaff* systemStaff = backBar->GetSuperSystemStaff();
    ASSERT_NE(systemStaff, nullptr);
    int framed = 0;
    for (int i = 0; i < backBar->GetSubObjectCount(); ++i) {
        auto* symbol = qobject_cast<CScChordSymbolMsg*>(backBar->GetSubObjectAt(i));
        if (!symbol || !symbol->GetFlag9())
            continue;
        ++framed;
        EXPECT_GT(symbol->GetDiagramDepth(), 100);
        // Heights grow downward and the staff's top line lies at minus its height. The diagram's
        // lower edge must not pass that line: with a staff height of 400 and a depth of 300, the
        // symbol has to stand at -700 or higher up.
        EXPECT_LE(symbol->GetPosY() + symbol->GetDiagramDepth(), -systemStaff->GetStaffHeight());
    }
    // Guards the loop above, whose checks would pass unseen if no symbol had a diagram.
    EXPECT_EQ(framed, 1);
}

} // namespace
