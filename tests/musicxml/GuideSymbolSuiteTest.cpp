// Suite files with tempo, jump and rehearsal marks and multi-bar rests keep those column symbols through a
// write and a read: the same kinds in the same columns, with their values.
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using GuideSymbolSuiteTest = kit::ScoreTest;

QString SuiteFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root =
        env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

// One line per column symbol, in column order: its kind and the values the file gave it.
QStringList ColumnSymbolsOf(CScScore* score)
{
    QStringList lines;
    CScGuideStaff* guide = score->GetPartList() ? score->GetPartList()->GetGuideStaff() : nullptr;
    for (int c = 0; guide && c < guide->GetGuideBarCount(); ++c) {
        CScGuideBar* column = guide->GetGuideBarAt(c);
        for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            const QString at = QStringLiteral("col %1 at %2 ").arg(c).arg(sub->GetTimePosition());
            if (auto* tempo = qobject_cast<CScTempoMsg*>(sub)) {
                lines << at + QStringLiteral("tempo %1 per %2 label '%3'")
                                  .arg(tempo->GetPlayTempo())
                                  .arg(tempo->GetPlayNoteType())
                                  .arg(QString(tempo->GetLabel()));
            } else if (auto* coda = qobject_cast<CScCodaMsg*>(sub)) {
                // A sign met within a bar stands where the layout puts it, near the bar's end, so its time
                // follows the column's width, which the two reads need not share.
                lines << QStringLiteral("col %1 jump kind %2").arg(c).arg(coda->GetCodaKind());
            } else if (auto* mark = qobject_cast<CScRehearsalMark*>(sub)) {
                lines << at + QStringLiteral("rehearsal '%1' frame %2").arg(QString(mark->GetText())).arg(mark->GetFrameShape());
            } else if (auto* rest = qobject_cast<CScLongRest*>(sub)) {
                lines << at + QStringLiteral("rest of %1").arg(rest->GetBarCount());
            }
        }
    }
    return lines;
}

int CountOf(const QStringList& lines, const char* word)
{
    int n = 0;
    for (const QString& line : lines)
        n += line.contains(QLatin1String(word)) ? 1 : 0;
    return n;
}

TEST_F(GuideSymbolSuiteTest, TempoJumpRehearsalAndRestSymbolsSurviveAWriteAndARead)
{
    const struct
    {
        const char* file;
        int tempi;
        int jumps;
        int rehearsals;
        int rests;
    } files[] = {
        {"31a-Directions.xml", 1, 2, 4, 0},
        // Three of its six marks equate two note values and name no tempo to play.
        {"31c-MetronomeMarks.xml", 3, 0, 0, 0},
        {"02c-Rests-MultiMeasureRests.xml", 0, 0, 0, 3},
        {"02d-Rests-Multimeasure-TimeSignatures.xml", 0, 0, 0, 4},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        CScScore score;
        CMusicXML3 reader(&score);
        ASSERT_TRUE(reader.ReadFile(SuiteFile(f.file))) << reader.GetErrorText().toStdString();
        const QStringList symbols = ColumnSymbolsOf(&score);
        EXPECT_EQ(CountOf(symbols, " tempo "), f.tempi) << symbols.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(CountOf(symbols, " jump "), f.jumps) << symbols.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(CountOf(symbols, " rehearsal "), f.rehearsals) << symbols.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(CountOf(symbols, " rest of "), f.rests) << symbols.join(QLatin1Char('\n')).toStdString();

        CMusicXML3 writer(&score);
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        CScScore again;
        CMusicXML3 rereader(&again);
        ASSERT_TRUE(rereader.ReadBytes(bytes, QString::fromLatin1(f.file))) << rereader.GetErrorText().toStdString();
        EXPECT_EQ(ColumnSymbolsOf(&again).join(QLatin1Char('\n')).toStdString(),
                  symbols.join(QLatin1Char('\n')).toStdString());
    }
}

} // namespace
