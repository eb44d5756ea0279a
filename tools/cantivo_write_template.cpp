// Writes the empty notation project that a MusicXML import starts from: one part with one staff and one bar,
// through the program's own project writer, so that the file always matches the reader of this build.
// Run by the build; the argument is the file to write.

#include "recognition/services/HeadlessServices.h"
#include "foundation/core/CMString.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "settings/strings/StringTables.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A tool has no window: every question takes its default answer.
    const HeadlessServices headless;
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        err << "usage: cantivo_write_template OUT.ctnf\n";
        return 2;
    }
    VRObjectClassTable::InitTable();
    CreateStringTableRegistry();

    CScScore prepared;
    CScPart* pPart = prepared.GetPartList()->AddPart();
    pPart->SetPartName(QStringLiteral("Piano"));
    pPart->SetAbbrevName(QStringLiteral("Pno."));
    CScScoreHeadInfo info(nullptr);
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto* pScore = new CScScore;
    pScore->InitializeScore(prepared.GetPartList(), &info, &size, false, 1);

    const QString out = QFileInfo(args.first()).absoluteFilePath();
    QDir().mkpath(QFileInfo(out).absolutePath());
    COCRMusic project;
    project.SetScore(pScore, true);
    if (!project.SaveProjectArchive(CMString(out))) {
        err << "cantivo_write_template: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
