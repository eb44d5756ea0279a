#include "sound/record/CScRealTimeRecord.h"

#include "score/root/CScScore.h"

#include <memory>

namespace {

std::unique_ptr<CScRealTimeRecord> gRecorder;

} // namespace

CScRealTimeRecord* CScRealTimeRecord::Get()
{
    return gRecorder.get();
}

CScRealTimeRecord* CScRealTimeRecord::Create(CScScore* score)
{
    if (!gRecorder)
        gRecorder = std::make_unique<CScRealTimeRecord>(score);
    return gRecorder.get();
}

void CScRealTimeRecord::Release()
{
    gRecorder.reset();
}
