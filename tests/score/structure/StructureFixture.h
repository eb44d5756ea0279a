#pragma once

#include "kit/score/ScoreBuilder.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScBarList.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameList.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"

#include <QBuffer>
#include <QVector>
#include <gtest/gtest.h>

// Tests of the score structure start from the standard registry and the start-up state of the process-wide
// switches, and leave nothing behind.
class StructureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VRObjectClassTable::FreeTable();
        VRObjectClassTable::InitTable();
        CScObjectIDManager::Reset();
        CScActionProcess::Reset();
    }
    void TearDown() override
    {
        CScActionProcess::Reset();
        CScObjectIDManager::Reset();
        VRObjectClassTable::FreeTable();
    }
};

using kit::AllStaves;
using kit::AppendPage;
using kit::AppendSystem;
using kit::BuildParts;

// Stream contexts: the plain form, and the compact form whose kinds are one-byte indexes of the registry.
struct StreamForm
{
    bool bCompact;
    const char* pName;
};

class StreamContextHolder
{
public:
    explicit StreamContextHolder(bool compact)
    {
        for (int i = 0; i < VRObjectClassTable::GetCount(); ++i)
            m_kinds.append(VRObjectClassTable::GetKindAt(i));
        if (compact) {
            m_context.nFlags = CScStreamContext::kCompactKinds;
            m_context.pClassTable = m_kinds.constData();
            m_context.nClassTableCount = static_cast<unsigned short>(m_kinds.size());
        }
    }
    void* Get() { return &m_context; }

private:
    QVector<int> m_kinds;
    CScStreamContext m_context;
};

inline QByteArray WriteObjectBytes(CScObject* object, void* context)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(object->WriteObject(&buffer, context));
    return bytes;
}

// Reads one object as a list reads a sub-object (kind, int32 length, object) under super; null on failure.
inline CScObject* ReadObjectBytes(const QByteArray& bytes, CScObject* super, void* context)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const int kind = ReadObjectKind(&buffer, context);
    qint32 length = 0;
    if (!ScStreamReadValue<qint32>(&buffer, &length))
        return nullptr;
    CScObject* object = VRObjectClassTable::CreateObject(kind, super);
    if (!object)
        return nullptr;
    if (!object->ReadObject(&buffer, length, context) || buffer.pos() != copy.size()) {
        delete object;
        return nullptr;
    }
    return object;
}

inline QByteArray OwnProperties(CScObject* object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    object->WriteProperties(&buffer, nullptr);
    return bytes;
}

// Walks two trees side by side: kinds, the tagged properties of every node, the sub-object chains and the
// members that live outside the chains (a staff's bar list, names and percussion map; a page's auxiliary
// system; an ossia system's part list).
inline void ExpectSameTree(CScObject* a, CScObject* b, const QString& path = QStringLiteral("/"))
{
    ASSERT_TRUE(a && b) << path.toStdString();
    const QString here = path + KindCodeText(a->GetObjectKind());
    ASSERT_EQ(KindCodeText(a->GetObjectKind()), KindCodeText(b->GetObjectKind())) << here.toStdString();
    EXPECT_EQ(OwnProperties(a).toHex(), OwnProperties(b).toHex()) << here.toStdString();
    if (auto* staff = qobject_cast<CScStaff*>(a)) {
        auto* other = qobject_cast<CScStaff*>(b);
        ExpectSameTree(staff->GetBarList(), other->GetBarList(), here + "/");
        ExpectSameTree(staff->GetStaffNameList(), other->GetStaffNameList(), here + "/");
        ExpectSameTree(staff->GetPercInfoList(), other->GetPercInfoList(), here + "/");
    }
    if (auto* page = qobject_cast<CScPage*>(a)) {
        auto* other = qobject_cast<CScPage*>(b);
        ASSERT_EQ(page->GetAuxiSystem() != nullptr, other->GetAuxiSystem() != nullptr) << here.toStdString();
        if (page->GetAuxiSystem())
            ExpectSameTree(page->GetAuxiSystem(), other->GetAuxiSystem(), here + "/aux:");
    }
    if (auto* ossia = qobject_cast<CScOssiaSystem*>(a))
        ExpectSameTree(ossia->GetPartList(), qobject_cast<CScOssiaSystem*>(b)->GetPartList(), here + "/");
    auto* listA = qobject_cast<CScObjectList*>(a);
    auto* listB = qobject_cast<CScObjectList*>(b);
    if (!listA || !listB)
        return;
    CScObject* subA = listA->GetFirstSubObject();
    CScObject* subB = listB->GetFirstSubObject();
    int index = 0;
    for (; subA && subB; subA = subA->GetNextObject(), subB = subB->GetNextObject(), ++index)
        ExpectSameTree(subA, subB, here + "/" + QString::number(index) + ":");
    EXPECT_EQ(subA == nullptr, subB == nullptr) << "chain lengths differ under " << here.toStdString();
}

inline std::string FormName(const ::testing::TestParamInfo<StreamForm>& info)
{
    return info.param.pName;
}
