// Writes the empty notation project that a MusicXML import starts from (one part with one staff and one bar)
// and, beside it, the score templates the new-score wizard offers (piano, voice and piano, string quartet),
// through the program's own project writer, so that the files always match the reader of this build.
// Run by the build; the argument is the empty project's file, the templates go into its folder.

#include "foundation/core/CMString.h"
#include "recognition/run/COCRMusic.h"
#include "recognition/services/HeadlessServices.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/staves/CScStaff.h"
#include "settings/strings/StringTables.h"
#include "sound/dictionary/CSoundDBCatalogue.h"
#include "sound/instruments/CInstrumentSetting.h"
#include "sound/instruments/InstrumentCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <vector>

namespace {

// Clefs by the numbers a staff's new-score clef takes.
constexpr unsigned char kTreble = 1;
constexpr unsigned char kBass = 2;
constexpr unsigned char kAlto = 5;
// A template starts with four systems of four bars on A4.
constexpr int kTemplateBarCount = 16;

struct TemplatePart
{
    const char* pszName;
    const char* pszAbbrev;
    std::vector<unsigned char> clefs;
    // The instrument catalogue's row; the part name may differ ("Violin I").
    const char* pszInstrument = nullptr;
};

struct TemplateFile
{
    const char* pszFile;
    std::vector<TemplatePart> parts;
};

bool WriteProject(const QString& path, const std::vector<TemplatePart>& parts, int nBarCount)
{
    CScScore prepared;
    for (const TemplatePart& wanted : parts) {
        CScPart* pPart = prepared.GetPartList()->AddPart();
        pPart->SetPartName(QString::fromUtf8(wanted.pszName));
        pPart->SetAbbrevName(QString::fromUtf8(wanted.pszAbbrev));
        if (wanted.pszInstrument)
            pPart->SetInstrumentName(QString::fromUtf8(wanted.pszInstrument));
        while (pPart->GetStaffCount() < static_cast<int>(wanted.clefs.size()))
            pPart->AddStaff();
        for (int i = 0; i < pPart->GetStaffCount() && i < static_cast<int>(wanted.clefs.size()); ++i)
            pPart->GetStaffAt(i)->SetClefTypeNewScore(wanted.clefs[static_cast<size_t>(i)]);
    }
    CScScoreHeadInfo info(nullptr);
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto* pScore = new CScScore;
    pScore->InitializeScore(prepared.GetPartList(), &info, &size, false, nBarCount);
    // Each part plays and transposes as its catalogue row says, under the template's own names ("Violin I").
    for (int i = 0; i < pScore->GetPartList()->GetPartCount() && i < static_cast<int>(parts.size()); ++i) {
        const TemplatePart& wanted = parts[static_cast<size_t>(i)];
        if (!wanted.pszInstrument)
            continue;
        const CDefaultInstrument_Info* pRow =
            FindDefaultInstrument(CMString(QString::fromUtf8(wanted.pszInstrument)));
        if (!pRow)
            return false;
        CScPart* pPart = pScore->GetPartList()->GetPartAt(i);
        CScStaff* pFirst = pPart->GetStaffAt(0);
        CInstrumentSetting setting;
        setting.SetCatalogueRow(*pRow);
        setting.m_strName = setting.m_strStaffName = QString::fromUtf8(wanted.pszName);
        setting.m_strShortName = QString::fromUtf8(wanted.pszAbbrev);
        setting.m_nVolume = pFirst->GetVolume();
        setting.m_nPan = static_cast<signed char>(pFirst->GetPan());
        setting.ApplyToPart(pPart);
        // The first staff carries the part's names, as the mixer and the system starts show them.
        for (int s = 0; s < pPart->GetStaffCount(); ++s)
            setting.ApplyToStaff(pPart->GetStaffAt(s));
    }
    COCRMusic project;
    project.SetScore(pScore, true);
    return project.SaveProjectArchive(CMString(path));
}

} // namespace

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
    CSoundDBCatalogue::RegisterSoundDatabase();
    InitInstrumentCatalogue();

    const QString out = QFileInfo(args.first()).absoluteFilePath();
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!WriteProject(out, {{"Piano", "Pno.", {}}}, 1)) {
        err << "cantivo_write_template: cannot write " << out << "\n";
        return 1;
    }
    const QString folder = QFileInfo(out).absolutePath() + QStringLiteral("/");
    const TemplateFile templates[] = {
        {"Piano.cttf", {{"Piano", "Pno.", {kTreble, kBass}, "Piano"}}},
        {"Voice and Piano.cttf",
         {{"Voice", "Voice", {kTreble}, "Voice"}, {"Piano", "Pno.", {kTreble, kBass}, "Piano"}}},
        {"String Quartet.cttf",
         {{"Violin I", "Vln. I", {kTreble}, "Violin"},
          {"Violin II", "Vln. II", {kTreble}, "Violin"},
          {"Viola", "Vla.", {kAlto}, "Viola"},
          {"Violoncello", "Vc.", {kBass}, "Violoncello"}}},
    };
    for (const TemplateFile& file : templates) {
        const QString path = folder + QLatin1String(file.pszFile);
        if (!WriteProject(path, file.parts, kTemplateBarCount)) {
            err << "cantivo_write_template: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
