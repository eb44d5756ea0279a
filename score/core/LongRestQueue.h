#pragma once

class CScBar;
class CScObject;

// Multi-bar rests whose bars an edit changed. An edit of a bar's content under a multi-bar rest queues the
// bar's column; when the edit transaction ends, every queued rest is broken at its changed columns and each
// run of two or more unchanged columns on either side becomes a multi-bar rest again, so that the changed
// bars show and the rest of the silence stays one symbol. The queue belongs to the score edit thread (on any
// other thread every operation does nothing) and lives from the start of a transaction to its end.

// Queues the bar's column once, when a multi-bar rest covers it; nothing for a null bar, a bar without
// column, or a column that no rest covers.
void MarkGuideBarForRespace(CScObject* bar);
void ClearLongRestQueue();
// Breaks and re-makes the multi-bar rests over the queued columns, then empties the queue.
void RemakeQueuedLongRests();
// Re-makes the multi-bar rest that covers the bar's column, without its column.
void RemakeLongRestOfBar(CScBar* bar);
int GetLongRestQueueLength();
