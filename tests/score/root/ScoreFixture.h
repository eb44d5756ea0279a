#pragma once

#include "score/core/CScActionProcess.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/VRObjectClassTable.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadSize.h"
#include "settings/prefs/CDlgPreference_General.h"
#include "settings/strings/StringTables.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Tests of whole scores start from the standard registry, the string tables and the start-up state of the
// process-wide switches, and leave nothing behind.
class ScoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VRObjectClassTable::FreeTable();
        VRObjectClassTable::InitTable();
        CScObjectIDManager::Reset();
        CScActionProcess::Reset();
        CDlgPreference_General::ResetStates();
        CreateStringTableRegistry();
    }
    void TearDown() override
    {
        CScActionProcess::Reset();
        CScObjectIDManager::Reset();
        VRObjectClassTable::FreeTable();
    }
};

// A new score as the document's new-score command makes it: the given parts (one staff each, named after the
// entries), header information with a title and credits, A4 paper and barCount bars.
inline std::unique_ptr<CScScore> MakeNewScore(const QStringList& partNames, int barCount)
{
    CScScore prepared;
    for (const QString& name : partNames) {
        CScPart* part = prepared.GetPartList()->AddPart();
        part->SetPartName(name);
        part->SetAbbrevName(name.left(3) + QStringLiteral("."));
    }
    CScScoreHeadInfo info(nullptr);
    info.SetTitle(QStringLiteral("Sonata"));
    info.SetWriter(QStringLiteral("Anon"));
    info.SetComposer(QStringLiteral("J. Doe"));
    info.SetMadeYear(QStringLiteral("1801"));
    CScScoreHeadSize size(nullptr);
    size.SetPaperKind(CScScoreHeadSize::kPaperKindA4);
    size.UpdatePageSize();
    auto score = std::make_unique<CScScore>();
    score->InitializeScore(prepared.GetPartList(), &info, &size, false, barCount);
    return score;
}
