#pragma once

#include "kit/score/ScoreBuilder.h"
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

// Tests of whole scores start from the standard registry and the string tables; the process reset after every
// test leaves nothing behind.
using ScoreTest = kit::ScoreTest;
using kit::MakeNewScore;
