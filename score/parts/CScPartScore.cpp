#include "score/parts/CScPartScore.h"
#include "score/core/ScoreLog.h"

#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"

#include <QDebug>
#include <QVector>
#include <memory>

CScPartScore::CScPartScore(CScObject* superObject) : CScScore(superObject)
{
    SetObjectKind(ScKind::kPartScore);
}

CScObject* CScPartScore::GetSuperObjectOfKind(int kind)
{
    if (kind == ScKind::kScore)
        return this;
    return CScScore::GetSuperObjectOfKind(kind);
}

bool CScPartScore::IsSavable()
{
    CScObject* list = GetSuperObject();
    if (list && list->IsKindOf(ScKind::kUsrPartScoreList))
        return true;
    return !IsGenerated() || IsEdited();
}

bool CScPartScore::WriteObject(QIODevice* device, void* context)
{
    return WriteScoreChunk(device, context);
}

bool CScPartScore::ReadObject(QIODevice* device, int length, void* context)
{
    return ReadScoreChunk(device, length, context);
}

bool CScPartScore::WriteScoreChunk(QIODevice* device, void* context)
{
    if (!IsSavable()) {
        qCDebug(lcScore) << "Score can not be saved (IsSavable return false).";
        return false;
    }
    CScPartList* partList = GetPartList();
    for (int i = 0; i < partList->GetPartCount(); ++i)
        partList->GetPartAt(i)->CleanUpMultiNodes();
    if (!WriteObjectKind(device, context, GetObjectKind()))
        return false;
    // The settings objects in the order of the chunk, then headers and footers, part list and page list.
    const QVector<CScObject*> objects = {GetHeadInfo(), GetHeadView(),    GetHeadVoice(), GetHeadFont(),
                                         GetHeadSize(), GetHeadSpacing(), GetHeadPlay(),  GetNoteSpaceInfo(),
                                         GetHeader1(),  GetHeader2(),     GetFooter1(),   GetFooter2(),
                                         partList,      GetPageList()};
    return ScStreamWriteLengthPrefixed(device, [&] {
        for (CScObject* object : objects) {
            if (object && !object->WriteObject(device, context))
                return false;
        }
        return true;
    });
}

bool CScPartScore::ReadScoreChunk(QIODevice* device, int length, void* context)
{
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    // The objects inside find the part score as their score: heads and rests shown in another staff keep
    // their staff numbers in its lists until every staff is read (the post-load step frees them).
    if (!GetTempRestArray())
        CreateTempArrays();
    const CMReadResult walk = ScWalkStreamRecords(
        device, device->pos() + length, context, ScRecordEnd::kExact, [&](const ScStreamRecord& record) {
            if (CScObject* target = GetChunkObjectOfKind(record.nKind))
                return target->ReadObject(device, record.nLength, context);
            if (record.nKind == ScKind::kHeaderFooter) {
                // Read into a stand-alone object first: its identity, which comes with it, says which of the
                // four it replaces. An identity outside 1 to 4 is dropped.
                auto temporary = std::make_unique<CScHeaderFooter>(nullptr);
                if (!temporary->ReadObject(device, record.nLength, context))
                    return false;
                if (CScHeaderFooter* headerFooter = GetHeaderFooter(temporary->GetIdentity()))
                    headerFooter->AssignFrom(temporary.get());
                return true;
            }
            // A kind this reader does not take is skipped by its length.
            return ScStreamSkipTo(device, record.GetBodyEnd());
        });
    if (!walk.IsOk()) {
        DeleteTempArrays();
        return false;
    }
    PostLoad(context);
    return true;
}
