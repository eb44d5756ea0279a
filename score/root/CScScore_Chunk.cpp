#include "score/root/CScScore.h"

#include "score/root/ScoreChunk.h"

// The score's side of the chunk; the layout and the reading and writing rules live with the chunk functions.

bool CScScore::WriteObject(QIODevice* device, void* context)
{
    return WriteScoreChunk(this, device, context);
}

bool CScScore::ReadObject(QIODevice* device, int length, void* context)
{
    return ReadScoreChunk(this, device, length, context);
}

bool CScScore::WriteAbbreviationNames(QIODevice* device, void* context)
{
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
