// Feeds arbitrary bytes to the clipboard reader as the payload of a "Score Doc Ver 3" entry, pasted into a
// small score with a bar selected: once as they are, and once as the score body behind a well-formed header
// (the first byte picks the selection kind), so that the paste of whatever the score reader takes is
// exercised too. Any program can put data of that name on the clipboard, so a payload that the reader
// refuses must leave the score without a new undo step, and one it takes must leave a score whose chunk
// still writes.

#include "fuzz/FuzzProgram.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScClipboard.h"
#include "score/selection/CScSelect.h"
#include "score/staves/CScStaff.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<CScScore> MakeScore()
{
    CScScore prepared;
    prepared.GetPartList()->AddPart();
    prepared.GetPartList()->AddPart();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), nullptr, nullptr, false, 4);
    score->GetSelect()->AddRangeItem(score->GetStaffAt(0), 1, 1, -1);
    return score;
}

void PasteOnce(const QByteArray& payload)
{
    CScActionProcess::Reset();
    std::unique_ptr<CScScore> score = MakeScore();
    const int before = score->GetActionManager()->GetActionCount();
    CScClipboard clipboard(score.get());
    if (!clipboard.PasteBytes(payload, false)) {
        if (score->GetActionManager()->GetActionCount() != before)
            std::abort();
        return;
    }
    QByteArray written;
    QBuffer device(&written);
    device.open(QIODevice::WriteOnly);
    if (!score->WriteObject(&device, nullptr))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpFuzzProgram();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    PasteOnce(bytes);
    if (size < 2)
        return 0;
    static const char* const kKinds[] = {"CAll", "CPag", "CRan", "CIdv"};
    QByteArray framed(kKinds[static_cast<unsigned char>(bytes.at(0)) % 4], 4);
    framed.append(bytes.at(1) & 1);
    framed.append(static_cast<char>(9));
    framed.append("SDOC", 4);
    const QByteArray body = bytes.mid(2);
    const qint32 length = body.size();
    framed.append(reinterpret_cast<const char*>(&length), 4); // little-endian on every machine we build for
    framed.append(body);
    PasteOnce(framed);
    return 0;
}
