// Feeds arbitrary bytes to the project reader. The first byte chooses the form: 0 takes the rest as a whole
// archive file; anything else takes the rest as the "project" entry of an archive that also holds two page
// images, so the header and score parsers are reached without the fuzzer having to build a zip. A read must
// either be refused (leaving the open project as it was) or give pages whose images lie inside the
// project's own folder, and such a project must save and read back with the same pages.

#include "fuzz/FuzzProgram.h"
#include "recognition/run/COCRMusic.h"
#include "score/root/CScScore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct FuzzSetUp
{
    FuzzSetUp()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
        SetUpFuzzProgram();
    }
    QTemporaryDir folder;
};

void WriteArchive(const QString& path, const QByteArray& project)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        std::abort();
    const std::pair<const char*, QByteArray> entries[] = {
        {"project", project}, {"1.png", QByteArray("page one")}, {"2.png", QByteArray("page two")}};
    for (const auto& entry : entries) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(entry.first))))
            std::abort();
        file.write(entry.second);
        file.close();
    }
    zip.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static FuzzSetUp setUp;
    if (nSize < 1)
        return 0;
    const QString path = setUp.folder.filePath(QStringLiteral("input.ctvo"));
    QFile::remove(path);
    QByteArray rest(reinterpret_cast<const char*>(pData + 1), static_cast<int>(nSize - 1));
    if (pData[0] == 0) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(rest) != rest.size())
            std::abort();
    } else {
        WriteArchive(path, rest);
    }

    COCRMusic ocr;
    ocr.AddPage(CMString(QStringLiteral("/nowhere/kept.png")), CMString(QStringLiteral("kept.png")));
    if (!ocr.ReadProjectArchive(CMString(path))) {
        // Refused: the open project is untouched.
        if (ocr.GetPageCount() != 1 || ocr.GetPagePath(0) != QStringLiteral("/nowhere/kept.png") ||
            ocr.GetScore())
            std::abort();
        return 0;
    }
    if (!ocr.GetScore())
        std::abort();
    const QString folder = ocr.GetPageCount() > 0 ? QFileInfo(ocr.GetPagePath(0)).path() : QString();
    for (int i = 0; i < ocr.GetPageCount(); ++i) {
        QFileInfo image(ocr.GetPagePath(i));
        if (image.path() != folder || !image.exists() || image.isSymLink())
            std::abort();
    }
    const QString again = setUp.folder.filePath(QStringLiteral("again.ctvo"));
    QFile::remove(again);
    if (ocr.SaveProjectArchive(CMString(again))) {
        COCRMusic reread;
        if (!reread.ReadProjectArchive(CMString(again)) || reread.GetPageCount() != ocr.GetPageCount())
            std::abort();
        reread.DeleteScore();
    }
    ocr.DeleteScore();
    return 0;
}
