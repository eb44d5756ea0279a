// Slurs through MusicXML: every slur of a score is written as a numbered start and stop and reads back between
// the same chords; slurs open at the same time hold different numbers.

#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/connectors/CScSlur.h"
#include "score/core/KindCode.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using MusicXmlSlurs = kit::ScoreTest;

QString SuiteFile(const char* name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + QLatin1String(name));
}

QString Place(CScScore* score, CScStem* chord)
{
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            if (chord->GetSuperBar() == staff->GetBarAt(b))
                return QStringLiteral("%1.%2@%3").arg(s).arg(b).arg(chord->GetTimePosition());
        }
    }
    return QStringLiteral("?");
}

// Each slur once, as "from-to" by staff, bar and time of its chords, sorted.
QStringList SlursOf(CScScore* score)
{
    std::set<const CScSlur*> seen;
    QStringList found;
    for (int s = 0; s < score->GetStaffCount(); ++s) {
        CScStaff* staff = score->GetStaffAt(s);
        for (int b = 0; b < staff->GetBarCount(); ++b) {
            for (CScObject* sub = staff->GetBarAt(b)->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScStem*>(sub);
                for (int i = 0; chord && i < chord->GetSlurCount(); ++i) {
                    CScSlur* slur = chord->GetSlur(static_cast<short>(i));
                    if (!slur || !seen.insert(slur).second || !slur->GetStartStem() || !slur->GetEndStem())
                        continue;
                    found << Place(score, slur->GetStartStem()) + QLatin1Char('-') + Place(score, slur->GetEndStem());
                }
            }
        }
    }
    found.sort();
    return found;
}

TEST_F(MusicXmlSlurs, SuiteFilesKeepTheirSlursThroughAWriteAndARead)
{
    for (const char* file : {"33c-Spanners-Slurs.xml", "33a-Spanners.xml", "33g-Slur-ChordedNotes.xml"}) {
        SCOPED_TRACE(file);
        auto score = std::make_unique<CScScore>();
        CMusicXML3 reader(score.get());
        ASSERT_TRUE(reader.ReadFile(SuiteFile(file))) << reader.GetErrorText().toStdString();
        const QStringList slurs = SlursOf(score.get());
        ASSERT_FALSE(slurs.isEmpty());

        CMusicXML3 writer(score.get());
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(mxtest::IsSchemaValid(bytes));
        EXPECT_EQ(bytes.count("<slur type=\"start\""), slurs.size());
        EXPECT_EQ(bytes.count("<slur type=\"stop\""), slurs.size());
        CScScore again;
        CMusicXML3 rereader(&again);
        ASSERT_TRUE(rereader.ReadBytes(bytes, QString::fromLatin1(file))) << rereader.GetErrorText().toStdString();
        EXPECT_EQ(SlursOf(&again).join(", ").toStdString(), slurs.join(", ").toStdString());
    }
}

TEST_F(MusicXmlSlurs, SlursOpenAtOnceHoldDifferentNumbers)
{
    // An outer slur over bars 1-3 and an inner one from bar 2 to bar 3.
    auto score = kit::MakeNewScore({QStringLiteral("Flute")}, 3);
    CScStaff* staff = score->GetStaffAt(0);
    QVector<CScStem*> chords;
    for (int b = 0; b < 3; ++b) {
        for (int t = 0; t < 2; ++t) {
            auto* chord = new CScStem(staff->GetBarAt(b));
            chord->SetTimePosition(t * 960);
            chord->SetNoteDuration(2, 0);
            staff->GetBarAt(b)->AddSubObject(chord);
            auto* head = new CScNoteHead(chord);
            head->SetDiat(30);
            chord->AddSubObject(head);
            chords << chord;
        }
    }
    CScPart* part = staff->GetPart();
    auto connect = [&](CScStem* from, CScStem* to) {
        auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
        ASSERT_NE(slur, nullptr);
        ASSERT_TRUE(slur->Connect(from, to));
    };
    connect(chords[0], chords[5]);
    connect(chords[2], chords[4]);

    CMusicXML3 writer(score.get());
    const QString xml = QString::fromUtf8(MxWriter::ToBytes(*writer.BuildScorePartwise()));
    const QRegularExpression mark(QStringLiteral("<slur type=\"(start|stop)\" number=\"(\\d+)\""));
    QStringList marks;
    for (auto it = mark.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        marks << m.captured(1) + m.captured(2);
    }
    EXPECT_EQ(marks.join(QLatin1Char(' ')), QStringLiteral("start1 start2 stop2 stop1"));
    CScScore again;
    CMusicXML3 rereader(&again);
    ASSERT_TRUE(rereader.ReadBytes(xml.toUtf8(), QStringLiteral("nested")));
    EXPECT_EQ(SlursOf(&again).join(", ").toStdString(), SlursOf(score.get()).join(", ").toStdString());
}

} // namespace
