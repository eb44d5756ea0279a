// Feeds arbitrary bytes to the score chunk reader as the body of an "SDOC" chunk (what follows its kind and
// length). A read must either fail cleanly or give a score whose chunk reads back; after one such trip (text
// fonts without a family settle on their default) writing and reading again must give the very same bytes.
// The preview reader runs over the same bytes and must agree with the score on the page count.
// Seeds: fuzz/seeds/score_chunk (graphics.chunk holds every graphic symbol in a bar and on a page; the score
// chunk test writes it again when CANTIVO_FUZZ_SEED_DIR names a folder), e.g.
//   build-fuzz/fuzz/score_chunk_fuzz -max_total_time=300 fuzz/seeds/score_chunk

#include "fuzz/FuzzProgram.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/ObjectStream.h"
#include "score/root/CScScore.h"
#include "score/root/ScoreChunk.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

bool ReadBody(const QByteArray& body, CScScore* score)
{
    QBuffer device;
    device.setData(body);
    device.open(QIODevice::ReadOnly);
    return score->ReadObject(&device, body.size(), nullptr);
}

// The chunk without its kind and length, as the reader takes it.
QByteArray WriteBody(CScScore* score)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    if (!score->WriteObject(&device, nullptr))
        std::abort();
    return bytes.mid(8);
}

bool Preview(const QByteArray& body, short* pages)
{
    QBuffer device;
    device.setData(body);
    device.open(QIODevice::ReadOnly);
    CMString title, credits, year;
    return ReadScoreChunkPreview(&device, body.size(), pages, &title, &credits, &year);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpFuzzProgram();
    CScActionProcess::Reset();
    CScObjectIDManager::Reset();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    short pages = 0;
    Preview(input, &pages);

    auto first = std::make_unique<CScScore>();
    if (!ReadBody(input, first.get()))
        return 0;
    const QByteArray written = WriteBody(first.get());
    auto second = std::make_unique<CScScore>();
    if (!ReadBody(written, second.get()))
        std::abort();
    const QByteArray settled = WriteBody(second.get());
    auto third = std::make_unique<CScScore>();
    if (!ReadBody(settled, third.get()) || WriteBody(third.get()) != settled)
        std::abort();
    int pagesOfScore = 0;
    for (int i = 0; i < third->GetPageCount(); ++i)
        pagesOfScore += third->GetPage(i) ? 1 : 0;
    if (!Preview(settled, &pages) || pages != pagesOfScore)
        std::abort();
    return 0;
}
