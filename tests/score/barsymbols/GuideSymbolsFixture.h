#pragma once

#include "../structure/StructureFixture.h"

#include "foundation/services/ApplicationMode.h"
#include "kit/Bytes.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <QBuffer>

// Three staves of one bar column symbol each, fourteen bars in one system: the first staff shows bar-level
// symbols as every first staff does, the third is marked to show them too, the second is not.
class GuideSymbolsTest : public StructureTest
{
protected:
    void SetUp() override
    {
        StructureTest::SetUp();
        ApplicationMode::Set(ApplicationMode::kNotation);
        BuildParts(&score, {1, 1, 1}, 14);
        system = AppendSystem(AppendPage(&score), 14);
        staves = AllStaves(&score);
        staves[2]->SetGuideMsgShow(true);
    }
    void TearDown() override
    {
        ApplicationMode::Reset();
        StructureTest::TearDown();
    }

    CScGuideBar* Column(int index) { return score.GetPartList()->GetGuideStaff()->GetGuideBarAt(index); }
    CScBar* Bar(int staff, int index) { return staves[staff]->GetBarAt(index); }

    // A symbol of the class appended to the column, with its aliases.
    template <typename Symbol> Symbol* Add(int column)
    {
        auto* symbol = new Symbol(Column(column));
        Column(column)->AddSubObject(symbol);
        symbol->CreateAliases();
        return symbol;
    }

    // The staves (0-based) whose bar at the column holds an alias of the symbol.
    QVector<int> AliasStaves(CScGuideMsg* symbol, int column)
    {
        QVector<int> found;
        for (int s = 0; s < staves.size(); ++s) {
            if (symbol->FindAliasIn(Bar(s, column)))
                found.append(s);
        }
        return found;
    }

    // The part list written and read back into a fresh score, in the stream form of that version.
    void RoundTrip(CScScore* into, unsigned short version = CScStreamContext::kWriteVersion)
    {
        CScStreamContext context;
        context.nVersion = version;
        bool ok = false;
        const QByteArray bytes =
            kit::Written([&](QIODevice* device) { return score.GetPartList()->WriteObject(device, &context); }, &ok);
        ASSERT_TRUE(ok);
        kit::ReadDevice device(bytes);
        ASSERT_EQ(ReadObjectKind(device.get(), &context), ScKind::kPartList);
        qint32 length = 0;
        ASSERT_TRUE(ScStreamReadValue<qint32>(device.get(), &length));
        ASSERT_TRUE(into->GetPartList()->ReadObject(device.get(), length, &context));
    }

    CScScore score;
    CScSystem* system = nullptr;
    QVector<CScStaff*> staves;
};
