#pragma once

// A run with the real engine model, the real classifier and the builder over pages a test draws or takes
// from the corpus, in the scan layout, one run for each page recognised.

#include "foundation/draw/CMDCUtils.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/ApplicationMode.h"
#include "kit/score/ScoreBuilder.h"
#include "recognition/corpus/CorpusCheck.h"
#include "recognition/engine/EngineModel.h"
#include "recognition/run/COCRMusic.h"
#include "score/core/VRObjectClassTable.h"
#include "score/root/CScScore.h"
#include "settings/strings/StringTables.h"

#include <QFileInfo>

#include <memory>

#include <gtest/gtest.h>

class RealModelRunTest : public kit::ScoreTest
{
protected:
    void SetUp() override
    {
        kit::ScoreTest::SetUp();
        ASSERT_TRUE(RegisterMusicFonts());
        ASSERT_TRUE(CorpusCheck::EnsureEngineModel());
        VRObjectClassTable::InitTable();
        CreateStringTableRegistry();
        CMDCUtils::CreateCMDCUtils();
        ApplicationMode::Set(ApplicationMode::kScan);
    }
    void TearDown() override
    {
        if (ocr)
            ocr->DeleteScore();
        ocr.reset();
        CMDCUtils::DeleteCMDCUtils();
        ApplicationMode::Reset();
        kit::ScoreTest::TearDown();
    }
    // The score of a run of its own over the page; null when the run failed. The score lives until the next
    // page is recognised or the test ends.
    CScScore* Recognise(const QString& path)
    {
        if (ocr)
            ocr->DeleteScore();
        ocr = std::make_unique<COCRMusic>();
        ocr->AddPage(CMString(path), CMString(QFileInfo(path).fileName()));
        const int startPage = g_nOcrStartPage.exchange(0);
        const bool done = ocr->RecognizeFiles(nullptr);
        g_nOcrStartPage = startPage;
        return done ? ocr->GetScore() : nullptr;
    }

    std::unique_ptr<COCRMusic> ocr;
};
