// A page's repeat signs reach the recognised score: the bars they close are marked as the page prints them,
// the MusicXML export writes them, and playback plays the repeated bars twice.
#include "RealModelRun.h"

#include "kit/MusicXmlSchema.h"
#include "kit/TempFolder.h"
#include "musicxml/CMusicXML3.h"
#include "score/parts/CScPartList.h"
#include "score/playback/CScPlayOrder.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

class RecognisedRepeatsTest : public RealModelRunTest
{
};

// The repeats of the file's first part, as "NUMBER forward" or "NUMBER backward" in the order of its
// measures.
QStringList FirstPartRepeats(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable")};
    QXmlStreamReader xml(&file);
    QStringList repeats;
    QString measure;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("part"))
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("measure"))
            measure = xml.attributes().value(QLatin1String("number")).toString();
        else if (xml.name() == QLatin1String("repeat"))
            repeats << measure + QLatin1Char(' ') +
                           xml.attributes().value(QLatin1String("direction")).toString();
    }
    return repeats;
}

TEST_F(RecognisedRepeatsTest, ThePagesRepeatSignsAreWrittenAndPlayed)
{
    const QString corpus = kit::CorpusFolder();
    if (!QDir(corpus).exists(QStringLiteral("pages")))
        GTEST_SKIP() << "no corpus";
    const struct
    {
        const char* page;
        const char* repeats; // the first part's, as FirstPartRepeats gives them
    } cases[] = {
        // A start repeat after a pick-up, and an end repeat whose thin line the bar search misses, drawn
        // close to the thick one at the end of a system.
        {"Unclaimed_Gift-1.png", "1 forward|8 backward"},
        // A start repeat after a pick-up among three staves, and one right after the clef and key that opens
        // the system's first bar (the page read alone counts its bars from 1).
        {"Satie__Erik_5_Chanson_du_chat-1.png", "1 forward"},
        {"Davies__Walford_7_An_old_Cradle_Song-2.png", "1 forward"},
        {"Brassed_Up-1.png", ""},
    };
    const kit::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CScScore* score = Recognise(corpus + QStringLiteral("/pages/") + QLatin1String(c.page));
        ASSERT_NE(score, nullptr);
        const QString path = folder.file(QStringLiteral("page.musicxml"));
        CMusicXML3 writer(score);
        ASSERT_TRUE(writer.WriteFile(path, 7)) << writer.GetErrorText().toStdString();
        EXPECT_EQ(kit::MusicXmlSchemaProblems(path), QString());
        const QString expected = QLatin1String(c.repeats);
        EXPECT_EQ(FirstPartRepeats(path).join(QLatin1Char('|')).toStdString(), expected.toStdString());
        if (!expected.contains(QLatin1String("backward")))
            continue;
        // The bars from the start repeat to the end repeat play twice, the others once.
        CScGuideStaff* columns = score->GetPartList()->GetGuideStaff();
        ASSERT_NE(columns, nullptr);
        int first = -1, last = -1;
        for (int k = 0; k < columns->GetGuideBarCount(); ++k) {
            const int bits = columns->GetGuideBarAt(k)->GetRepeatBarLine();
            if ((bits & 1) && first < 0)
                first = k;
            if ((bits & 2) && last < 0)
                last = k;
        }
        ASSERT_GE(first, 0);
        ASSERT_GT(last, first);
        std::vector<int> heard;
        for (int k = 0; k <= last; ++k)
            heard.push_back(k);
        for (int k = first; k < columns->GetGuideBarCount(); ++k)
            heard.push_back(k);
        CScPlayOrder* order = score->GetPlayOrderArray();
        order->BuildPlayOrder(columns, false);
        EXPECT_EQ(std::vector<int>(order->GetEntries().begin(), order->GetEntries().end()), heard);
    }
}

} // namespace
