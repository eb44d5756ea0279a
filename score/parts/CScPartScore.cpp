#include "score/parts/CScPartScore.h"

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

#include <QBuffer>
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
        qDebug() << "Score can not be saved (IsSavable return false).";
        return false;
    }
    CScPartList* partList = GetPartList();
    for (int i = 0; i < partList->GetPartCount(); ++i)
        partList->GetPartAt(i)->CleanUpMultiNodes();
    if (!WriteObjectKind(device, context, GetObjectKind()))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadWrite)) {
        qDebug() << "Unable to create buffer for chunk";
        return false;
    }
    // The settings objects in the order of the chunk, then headers and footers, part list and page list.
    const QVector<CScObject*> objects = {GetHeadInfo(),  GetHeadView(),     GetHeadVoice(), GetHeadFont(),
                                         GetHeadSize(),  GetHeadSpacing(),  GetHeadPlay(),  GetNoteSpaceInfo(),
                                         GetHeader1(),   GetHeader2(),      GetFooter1(),   GetFooter2(),
                                         partList,       GetPageList()};
    for (CScObject* object : objects) {
        if (object && !object->WriteObject(&buffer, context))
            return false;
    }
    if (bytes.size() > 0x7FFFFFFF)
        return false;
    return ScStreamWriteValue<qint32>(device, static_cast<qint32>(bytes.size())) &&
           device->write(bytes) == bytes.size();
}

bool CScPartScore::ReadScoreChunk(QIODevice* device, int length, void* context)
{
    if (!device || length < 0 || length > ScStreamBytesLeft(device))
        return false;
    const qint64 end = device->pos() + length;
    while (device->pos() < end) {
        const int kind = ReadObjectKind(device, context);
        qint32 subLength = 0;
        if (!ScStreamReadValue<qint32>(device, &subLength))
            return false;
        if (subLength < 0 || subLength > end - device->pos())
            return false;
        CScObject* target = nullptr;
        if (kind == MakeKindCode("SHDI"))
            target = GetHeadInfo();
        else if (kind == MakeKindCode("SHDD"))
            target = GetHeadView();
        else if (kind == MakeKindCode("SHDF"))
            target = GetHeadFont();
        else if (kind == MakeKindCode("SHDS"))
            target = GetHeadSpacing();
        else if (kind == MakeKindCode("SHNS"))
            target = GetNoteSpaceInfo();
        else if (kind == MakeKindCode("SHDV"))
            target = GetHeadVoice();
        else if (kind == MakeKindCode("SHDR"))
            target = GetHeadSize();
        else if (kind == MakeKindCode("SHDP"))
            target = GetHeadPlay();
        else if (kind == ScKind::kPartList)
            target = GetPartList();
        else if (kind == MakeKindCode("PAGL"))
            target = GetPageList();
        if (target) {
            if (!target->ReadObject(device, subLength, context))
                return false;
            continue;
        }
        if (kind == MakeKindCode("HdFt")) {
            // Read into a stand-alone object first: its identity, which comes with it, says which of the four
            // it replaces. An identity outside 1 to 4 is dropped.
            auto temporary = std::make_unique<CScHeaderFooter>(nullptr);
            if (!temporary->ReadObject(device, subLength, context))
                return false;
            if (CScHeaderFooter* headerFooter = GetHeaderFooter(temporary->GetIdentity()))
                headerFooter->CopyData(temporary.get());
            continue;
        }
        // A kind this reader does not take is skipped by its length.
        if (!device->seek(device->pos() + subLength))
            return false;
    }
    if (device->pos() != end)
        return false;
    auto* streamContext = static_cast<CScStreamContext*>(context);
    const int version = streamContext ? streamContext->nVersion : CScStreamContext::kWriteVersion;
    CScPartList* partList = GetPartList();
    for (int i = 0; i < partList->GetPartCount(); ++i)
        partList->GetPartAt(i)->ApplyPostLoadFixups(version);
    partList->RegisterObjectID();
    return true;
}
