/*
 * Passes playback status between threads under one lock: PostStatus queues the kind but overwrites
 * the position, so after posts for bars 3 and 4, TakeStatus yields two kinds while GetPosition
 * gives bar 4.
 */
#include "editor/services/ScorePlayerLink.h"

#include <QMutexLocker>

namespace {
ScorePlayerLink* gPlayer = nullptr;
} // namespace

ScorePlayerLink::~ScorePlayerLink()
{
    // A player already replaced by another leaves the newer registration in force.
    if (gPlayer == this)
        gPlayer = nullptr;
}

ScorePlayerLink* ScorePlayerLink::Get()
{
    return gPlayer;
}

void ScorePlayerLink::Register(ScorePlayerLink* player)
{
    gPlayer = player;
}

void ScorePlayerLink::PostStatus(int kind, int playBar, int ticksInBar)
{
    QMutexLocker locker(&m_lock);
    m_status.append(kind);
    // The end event discards the caller's bar.
    m_nPlayBar = kind == kStatusEnd ? -1 : playBar;
    m_nTicksInBar = ticksInBar;
}

bool ScorePlayerLink::TakeStatus(int* kind)
{
    QMutexLocker locker(&m_lock);
    if (m_status.isEmpty())
        return false;
    if (kind)
        *kind = m_status.front();
    m_status.removeFirst();
    return true;
}

void ScorePlayerLink::GetPosition(int* playBar, int* ticksInBar)
{
    QMutexLocker locker(&m_lock);
    if (playBar)
        *playBar = m_nPlayBar;
    if (ticksInBar)
        *ticksInBar = m_nTicksInBar;
}
