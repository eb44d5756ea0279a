/*
 * Hands a layout mark to the score, answering false without a score.
 */
#include "score/structure/LayoutBreaks.h"

#include "score/root/CScScore.h"

bool SetScoreLayoutBreak(CScScore* score, int columnIndex, unsigned char kind, bool reflow)
{
    return score && score->SetLayoutMarkAtBar(columnIndex, kind, reflow);
}
