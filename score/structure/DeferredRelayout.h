#pragma once

class CScBar;
class CScGuideBar;
class CScObjectList;
class CScPage;
class CScSystem;

// The deferred re-layout of a multi-bar edit. An edit that touches many bars (a note insertion that shortens
// its neighbours across bars, a key or time signature change over a range, the completion of an edit action)
// brackets its work with BeginDeferredRelayout and FlushDeferredRelayout. Inside the bracket a deferrable bar
// re-layout (CScBar::UpdateLayout with deferrable true) only queues its bar; the flush lays out each queued
// bar once, re-spaces each of their columns once and, when bar widths may change, re-flows the pages from the
// system of the lowest queued bar number to the page of the highest.
//
// Brackets nest: a depth counter over one shared queue. Only the outermost flush does the work, so an inner
// bracket neither drops the bars of the outer one nor ends its deferral early. Bars are queued once each, in
// the order of their first arrival; the queue does not own them (a bar deleted before the flush is skipped).
//
// Process-wide state of the GUI thread, cleared by the score library's process reset.
void BeginDeferredRelayout();
bool IsDeferredRelayout();
// Queues the bar while a bracket is open; nothing otherwise.
void AddDeferredRelayoutBar(CScObjectList* bar);
// Closes one bracket level; the outermost does the collected work. A flush without an open bracket does
// nothing.
void FlushDeferredRelayout();
int GetDeferredRelayoutDepth();
// Forgets the queued bars without laying them out; the bracket stays open.
void DiscardDeferredRelayoutBars();
void ResetDeferredRelayout();

// The three steps of a flush. The default lays out, re-spaces and re-flows; a replacement (a measuring
// harness) may watch the steps and pass them on.
class ScRelayoutWork
{
public:
    virtual ~ScRelayoutWork();
    virtual void LayOutBar(CScBar* bar);
    virtual void RespaceColumn(CScGuideBar* column);
    // Re-flows the page's systems from the system on.
    virtual void ReflowPageFrom(CScPage* page, CScSystem* system);
};
// Null returns to the default work.
void SetDeferredRelayoutWork(ScRelayoutWork* work);
