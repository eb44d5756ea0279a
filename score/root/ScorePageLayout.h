#pragma once

class CScPage;
class CScSystem;

// The page layout steps that the score's page operations run: setting up a page, flowing bars into the
// systems of a page, and fitting systems onto pages.
//
// Bars are measured without their notes: every shown column needs kMinimumColumnLines line spaces, so a
// system takes as many bars as fit its width at that size, up to the next system or page break. Systems keep
// their own order across pages; a page takes systems until they overflow its height.

// Empty bars are this many line spaces wide when a system's bar count is chosen.
constexpr int kMinimumColumnLines = 10;

// Size from the score's paper settings, margins from the previous page (from the paper settings for the
// first page); unless emptyPage, and when barCount is not 0, one system of barCount bars placed at the top.
// The part list gets the columns and bars the system needs when it has fewer.
void InitPage(CScPage* page, bool emptyPage, int barCount);

// Lays out the systems of a page from system S on (null: the page's first): each takes the bars that follow
// the previous system. blockChoice: a system takes as many bars as fit (true) or keeps its bar count (false,
// still limited by breaks and the bars left); -1 takes the note-space setting. toLast: flow to the last bar
// (false: up to the next page break). Systems are added after the last one (newBarCount bars, -1 for 4)
// while bars are left, and systems beyond the last bar are deleted. With repaginate the pages are re-fitted:
// from S's page on while the note-space setting lets the systems per page change, and from the page where
// the flow from S ends in any case.
void ReflowSystems(CScPage* page, CScSystem* S, int blockChoice, int widthChoice, bool toLast,
                   int newBarCount, bool repaginate);

// Moves systems off the page while they overflow it (or while there are more than systemsPerPage; -1 as many
// as fit) to the top of the next page (a new page of the same size and margins when there is none), or
// else pulls following systems up while they fit; then stacks the systems. Answers the next page when
// systems moved, else null. start, place, space and replace only matter for an explicit placement of the
// systems, which this layout does not make.
CScPage* FitSystems(CScPage* page, CScSystem* start, int place, int space, int replace, int systemsPerPage);
