/*
 * Forwards the score's chunk reading and writing to free functions, passing itself as the object
 * to work on, and maps kind codes to the score's settings objects, part list and page list.
 * Reading also leaves its outcome in a member of the score.
 */
#include "score/root/CScScore.h"

#include "score/core/KindCode.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/parts/CScPartList.h"
#include "score/root/ScoreChunk.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScPageList.h"

// The score's side of the chunk; the layout and the reading and writing rules live with the chunk functions.

bool CScScore::WriteObject(QIODevice* device, void* context)
{
    return WriteScoreChunk(this, device, context);
}

bool CScScore::ReadObject(QIODevice* device, int length, void* context)
{
    // The full result is kept before it is reduced to a bool, so it can still be consulted after
    // the call; each read overwrites the previous one.
    m_readResult = ReadScoreChunk(this, device, length, context);
    return m_readResult.IsUsable();
}

bool CScScore::WriteAbbreviationNames(QIODevice* device, void* context)
{
    // The leading :: is required: inside the class the plain name finds this member, which hides
    // the free function and takes no score argument.
    return ::WriteAbbreviationNames(this, device, context);
}

bool CScScore::ReadAbbreviationNames(QIODevice* device, int length)
{
    return ::ReadAbbreviationNames(this, device, length);
}

int CScScore::CountSavablePartScores()
{
    return ::CountSavablePartScores(this);
}

// An unlisted kind gives nullptr, so callers must test the result before using it.
CScObject* CScScore::GetChunkObjectOfKind(int kind)
{
    switch (kind) {
    case ScKind::kScoreHeadInfo:
        return GetHeadInfo();
    case ScKind::kScoreHeadView:
        return GetHeadView();
    case ScKind::kScoreHeadVoice:
        return GetHeadVoice();
    case ScKind::kScoreHeadFont:
        return GetHeadFont();
    case ScKind::kScoreHeadSize:
        return GetHeadSize();
    case ScKind::kScoreHeadSpacing:
        return GetHeadSpacing();
    case ScKind::kScoreHeadPlay:
        return GetHeadPlay();
    case ScKind::kScoreDefNoteSpace:
        return GetNoteSpaceInfo();
    case ScKind::kPartList:
        return GetPartList();
    case ScKind::kPageList:
        return GetPageList();
    default:
        return nullptr;
    }
}
