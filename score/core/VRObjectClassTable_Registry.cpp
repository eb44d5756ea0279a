/*
 * Fills the object class table with the score's kinds, one registration per row of the kind list.
 * RegisterAll defines two row macros and includes the list, so the rows turn into a run of calls:
 * a row with a class goes through RegisterClass, a reserved row through ReserveKind. The calls run
 * in list order, and that order gives a kind its place in the table and in written streams. A
 * class named by an SC_KIND_CLASS row must be declared here, which is what the long list of
 * headers is for.
 */
#include "score/barattributes/CScBarLine.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScStaffLineKind.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScBarNumberMsg.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScMeasReprizeMsg.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/VRObjectClassTable.h"
#include "score/defaults/CScScoreDefNoteSpace.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/graphics/CScCustomSymbolMsg.h"
#include "score/graphics/CScEllipseMsg.h"
#include "score/graphics/CScImageMsg.h"
#include "score/graphics/CScLineMsg.h"
#include "score/graphics/CScPolygonMsg.h"
#include "score/graphics/CScRectMsg.h"
#include "score/graphics/CScRotatedTextMsg.h"
#include "score/graphics/CScRoundRectMsg.h"
#include "score/dynamics/CScDynamicMsg.h"
#include "score/dynamics/CScExpressionMsg.h"
#include "score/dynamics/CScSingleMarkMsg.h"
#include "score/barsymbols/CScRepeatMsg.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/graphics/CScMultiLineMsg.h"
#include "score/graphics/CScMusicSymbolMsg.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScMeasSplitMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRecordNoteMsg.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/notes/CScVarietyMsg.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/root/CScBook.h"
#include "score/root/CScScore.h"
#include "score/settings/CScDrumTable.h"
#include "score/settings/CScScoreHeadFont.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/settings/CScScoreHeadPlay.h"
#include "score/settings/CScScoreHeadSize.h"
#include "score/settings/CScScoreHeadSpacing.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spacing/CScLayoutMarkMsg.h"
#include "score/selection/CScSelectAllItem.h"
#include "score/selection/CScSelectObjectItem.h"
#include "score/selection/CScSelectPageItem.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/selection/CScSelectRectItem.h"
#include "score/spacing/CScTimeSlice.h"
#include "score/spanners/CSc8VABMsg.h"
#include "score/spanners/CScGlissandoMsg.h"
#include "score/spanners/CScHighlightMsg.h"
#include "score/spanners/CScOtherLineMsg.h"
#include "score/spanners/CScTrillMsg.h"
#include "score/spanners/CScCrescendoMsg.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScBarList.h"
#include "score/staves/CScPercInfo.h"
#include "score/staves/CScPercInfoList.h"
#include "score/staves/CScStaff.h"
#include "score/staves/CScStaffNameAliasMsg.h"
#include "score/staves/CScStaffNameList.h"
#include "score/staves/CScStaffNameMsg.h"
#include "score/structure/CScAutoBeamData.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScPageList.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"
#include "score/texts/CScLyricMsg.h"
#include "score/texts/CScTextMsg.h"

namespace {

// The kind is a template argument, not a function parameter, so it has to be a compile-time
// constant, as the ScKind values handed in by the row macro are. Class and kind together select
// one CScObjectRegister instantiation, and a second kind for the same class would get its own.
template <class T, int KIND> void RegisterClass()
{
    // The call goes to a static member, so no score object has to exist when the table is filled.
    CScObjectRegister<T, KIND>::RegisterObject();
}

// A kind whose class this build does not have yet keeps its index; creating it answers null.
void ReserveKind(int kind)
{
    // The null entry still takes a place in the sequence. Without it the kinds registered after
    // this one would move down by one index, and streams would name the wrong kinds.
    VRObjectClassTable::Register(kind, nullptr);
}

} // namespace

// Both counts are compile-time constants, so a change to one without the other stops the build
// instead of leaving a table of the wrong size at run time.
static_assert(ScKind::kRegisteredCount == VRObjectClassTable::kStandardCount,
              "the kind list and the registry's standard count disagree");

// The order is the compact kind index of every stream written by this program; the kind list keeps it.
void VRObjectClassTable::RegisterAll()
{
// The row's code and name entry are dropped here, since the list has more columns than
// registration needs. Both macros end in a semicolon of their own, so a row needs none. Rows must
// keep their order: one inserted before the third would move the third and those after it up by
// one index.
#define SC_KIND_CLASS(constant, code, cls, nameEntry) RegisterClass<cls, ScKind::constant>();
// A reserved row may name a class that is not declared, because the class argument is not used in
// this expansion. When the class arrives, changing the row to SC_KIND_CLASS in the same place
// keeps its index.
#define SC_KIND_RESERVED(constant, code, cls, nameEntry) ReserveKind(ScKind::constant);
#include "score/core/ObjectKinds.inc"
}
