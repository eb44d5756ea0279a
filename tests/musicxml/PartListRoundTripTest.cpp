// What a document says about its parts and its pages outside the notes: part names and abbreviations,
// programs, channels, volume and pan, transpositions, the header's texts, credits and the paper. A file
// read, written (valid) and read again carries all of it; and the channel and transposition each map to
// the file's form as the score plays and writes it.

#include "HeardNotes.h"
#include "SchemaCheck.h"
#include "kit/score/ScoreBuilder.h"
#include "musicxml/CMusicXML3.h"
#include "musicxml/tree/MxElement.h"
#include "musicxml/tree/MxWriter.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/texts/CScTextMsg.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mxtest;
using PartListRoundTrip = kit::ScoreTest;

QString SuiteFile(const QString& name)
{
    const QByteArray env = qgetenv("CANTIVO_CORPUS");
    const QString root = env.isEmpty() ? QStringLiteral(CANTIVO_SOURCE_DIR "/../shared/corpus") : QString::fromLocal8Bit(env);
    return QDir(root).filePath(QStringLiteral("musicxml-suite/") + name);
}

// One line per carried value, so that a difference names what was lost.
QStringList CarriedValues(CScScore* score)
{
    QStringList values;
    CScScoreHeadInfo* info = score->GetHeadInfo();
    values << QStringLiteral("title ") + info->GetTitle() << QStringLiteral("composer ") + info->GetComposer()
           << QStringLiteral("writer ") + info->GetWriter() << QStringLiteral("rights ") + info->GetCopyright();
    CScScoreHeadSize* size = score->GetHeadSize();
    values << QStringLiteral("paper %1 x %2 mm, margins %3 %4 %5 %6")
                  .arg(size->GetPrintPaperWidth())
                  .arg(size->GetPrintPaperHeight())
                  .arg(size->GetPrintPaperMarginL())
                  .arg(size->GetPrintPaperMarginR())
                  .arg(size->GetPrintPaperMarginT())
                  .arg(size->GetPrintPaperMarginB());
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScBar* holder = score->GetPage(p) ? score->GetPage(p)->GetAuxiSystemFirstBar() : nullptr;
        for (CScObject* sub = holder ? holder->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (auto* text = qobject_cast<CScTextMsg*>(sub); text && !text->GetText().trimmed().isEmpty())
                values << QStringLiteral("page %1 text kind %2: %3").arg(p + 1).arg(text->GetKind()).arg(text->GetLines().join('|'));
        }
    }
    CScPartList* parts = score->GetPartList();
    for (int p = 0; p < parts->GetPartCount(); ++p) {
        CScPart* part = parts->GetPartAt(p);
        CScStaff* staff = part->GetStaffAt(0);
        values << QStringLiteral("part %1 \"%2\" \"%3\" program %4 transpose %5/%6 channel %7 volume %8 pan %9")
                      .arg(p + 1)
                      .arg(part->GetPartName(), part->GetAbbrevName())
                      .arg(part->GetProgramNo())
                      .arg(int(part->GetPartTranspose()))
                      .arg(int(part->GetPartDiat()))
                      .arg(staff->GetStaffChannelNo())
                      .arg(staff->GetVolume())
                      .arg(staff->GetPan());
    }
    return values;
}

// The suite's header and part-list files, and those of a transposing instrument, read, written, read again.
TEST_F(PartListRoundTrip, SuiteFilesKeepTheirPartsHeaderAndPaper)
{
    const char* files[] = {"41a-MultiParts-Partorder.xml",
                           "41b-MultiParts-MoreThan10.xml",
                           "41e-StaffGroups-InstrumentNames-Linebroken.xml",
                           "41i-PartNameDisplay-Override.xml",
                           "51b-Header-Quotes.xml",
                           "51c-MultipleRights.xml",
                           "51d-EmptyTitle.xml",
                           "52a-PageLayout.xml",
                           "72a-TransposingInstruments.xml",
                           "72b-TransposingInstruments-Full.xml"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        CScScore first;
        CMusicXML3 reader(&first);
        ASSERT_TRUE(reader.ReadFile(SuiteFile(QString::fromLatin1(name)))) << reader.GetErrorText().toStdString();
        CMusicXML3 writer(&first);
        const QByteArray bytes = MxWriter::ToBytes(*writer.BuildScorePartwise());
        EXPECT_TRUE(IsSchemaValid(bytes));
        CScScore second;
        CMusicXML3 again(&second);
        ASSERT_TRUE(again.ReadBytes(bytes, QString::fromLatin1(name))) << again.GetErrorText().toStdString();
        EXPECT_EQ(CarriedValues(&second).join('\n').toStdString(), CarriedValues(&first).join('\n').toStdString());
        EXPECT_TRUE(SameNotes(NotesOfScore(&first), NotesOfScore(&second)));
    }
}

} // namespace
