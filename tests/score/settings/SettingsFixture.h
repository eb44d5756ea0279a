#pragma once

#include "foundation/core/CMString.h"
#include "kit/Bytes.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScActionProcess.h"
#include "score/core/CScObject.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Settings tests start from the standard registry with no transaction open, and give each test a score to
// own settings objects, record their changes and undo them.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VRObjectClassTable::FreeTable();
        VRObjectClassTable::InitTable();
        CScObjectIDManager::Reset();
        CScActionProcess::Reset();
        m_score = std::make_unique<CScScore>();
    }
    void TearDown() override
    {
        CScActionProcess::Reset();
        m_score.reset();
        VRObjectClassTable::FreeTable();
        CScObjectIDManager::Reset();
    }

    // A stream context of the given format version, 16-bit strings.
    static CScStreamContext Context(unsigned short version = CScStreamContext::kWriteVersion)
    {
        CScStreamContext context;
        context.nVersion = version;
        return context;
    }

    // The property records an object writes (its body without the length).
    static QByteArray Body(CScObject* object, void* context)
    {
        bool ok = false;
        const QByteArray bytes =
            kit::Written([&](QIODevice* device) { return object->WriteProperties(device, context); }, &ok);
        EXPECT_TRUE(ok);
        return bytes;
    }

    // Reads a body into an object as the tagged stream does; false when the object refused it.
    static bool ReadBody(CScObject* object, const QByteArray& body, void* context)
    {
        kit::ReadDevice device(body);
        return object->ReadObject(device.get(), body.size(), context);
    }

    void BeginEdit()
    {
        CMString name("Edit");
        ASSERT_TRUE(CScActionProcess::StartProcess(MakeActionCode("SetC"), m_score.get(), &name, true));
    }
    void EndEdit() { CScActionProcess::EndProcess(false, m_score.get(), nullptr, false); }
    CScActionManager* Manager() { return m_score->GetActionManager(); }

    std::unique_ptr<CScScore> m_score;
};

// The tags of a body whose records have fixed widths, read by a caller-supplied width function.
template <typename WidthOf> std::vector<int> TagsOf(const QByteArray& body, WidthOf widthOf)
{
    std::vector<int> tags;
    for (int at = 0; at < body.size();) {
        const int tag = static_cast<unsigned char>(body[at]);
        tags.push_back(tag);
        const int width = widthOf(tag, body, at + 1);
        if (width < 0)
            break;
        at += 1 + width;
    }
    return tags;
}
