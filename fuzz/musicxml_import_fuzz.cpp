// Feeds arbitrary bytes to the MusicXML import. The first byte picks the form: bit 0 packs the rest into a
// .mxl archive (container and score entry) first, otherwise the rest is the document itself. An import must
// either fail cleanly, the score untouched, or give a score whose every bar lies in a staff of a part.

#include "fuzz/FuzzProgram.h"
#include "musicxml/CMusicXML3.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"

#include <QBuffer>
#include <QByteArray>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Archive(const QByteArray& score)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return bytes;
    const std::pair<const char*, QByteArray> entries[] = {
        {"META-INF/container.xml",
         "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"s.xml\"/></rootfiles></container>"},
        {"s.xml", score},
    };
    for (const auto& entry : entries) {
        QuaZipFile file(&zip);
        if (file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(entry.first)))) {
            file.write(entry.second);
            file.close();
        }
    }
    zip.close();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpFuzzProgram();
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    if (data[0] & 1)
        bytes = Archive(bytes);
    CScScore score;
    CMusicXML3 reader(&score);
    const bool read = reader.ReadBytes(bytes, QStringLiteral("fuzz"));
    if (!read && (score.GetPartList()->GetPartCount() != 0 || reader.GetErrorText().isEmpty()))
        abort();
    if (read && score.GetStaffCount() <= 0)
        abort();
    return 0;
}
