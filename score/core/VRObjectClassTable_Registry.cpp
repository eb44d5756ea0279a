#include "score/barattributes/CScKeySignMsg.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/barsymbols/CScSerialTempoMsg.h"
#include "score/barsymbols/CScTempoMsg.h"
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
#include "score/headers/CScHeaderFooter.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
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
#include "score/spacing/CScTimeSlice.h"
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
#include "score/texts/CScTextMsg.h"

namespace {

template <class T, int KIND> void RegisterClass()
{
    CScObjectRegister<T, KIND>::RegisterObject();
}

// A kind whose class this build does not have yet keeps its index; creating it answers null.
void ReserveKind(int kind)
{
    VRObjectClassTable::Register(kind, nullptr);
}

} // namespace

// The order is the compact kind index of every stream written by this program: never reorder, only give
// reserved kinds their class as the classes arrive.
void VRObjectClassTable::RegisterAll()
{
    RegisterClass<CScObjectList, MakeKindCode("ObjL")>();       // 0
    RegisterClass<CScObjectAlias, MakeKindCode("ObjA")>();      // 1
    RegisterClass<CScBook, MakeKindCode("SBOK")>();             // 2
    RegisterClass<CScScore, MakeKindCode("SDOC")>();            // 3
    RegisterClass<CScHeaderFooter, MakeKindCode("HdFt")>();     // 4
    RegisterClass<CScScoreHeadInfo, MakeKindCode("SHDI")>();    // 5
    RegisterClass<CScScoreHeadView, MakeKindCode("SHDD")>();    // 6
    RegisterClass<CScScoreHeadVoice, MakeKindCode("SHDV")>();   // 7
    RegisterClass<CScScoreHeadFont, MakeKindCode("SHDF")>();    // 8
    RegisterClass<CScScoreHeadSize, MakeKindCode("SHDR")>();    // 9
    RegisterClass<CScScoreHeadSpacing, MakeKindCode("SHDS")>(); // 10
    RegisterClass<CScScoreHeadPlay, MakeKindCode("SHDP")>();    // 11
    RegisterClass<CScScoreDefNoteSpace, MakeKindCode("SHNS")>(); // 12
    RegisterClass<CScDefPartScoreList, MakeKindCode("PSCD")>(); // 13
    RegisterClass<CScUsrPartScoreList, MakeKindCode("PSCU")>(); // 14
    RegisterClass<CScPartScore, MakeKindCode("PSdo")>();        // 15
    RegisterClass<CScGuideStaff, MakeKindCode("GSTA")>();       // 16
    RegisterClass<CScGuideBar, MakeKindCode("GBAR")>();         // 17
    RegisterClass<CScTimeSlice, MakeKindCode("TiSl")>();        // 18
    RegisterClass<CScLayoutMarkMsg, MakeKindCode("LyMk")>();    // 19
    RegisterClass<CScPartList, MakeKindCode("INSL")>();         // 20
    RegisterClass<CScPart, MakeKindCode("INST")>();             // 21
    RegisterClass<CScStaff, MakeKindCode("STAI")>();            // 22
    RegisterClass<CScBarList, MakeKindCode("BARS")>();          // 23
    RegisterClass<CScDrumTable, MakeKindCode("Drum")>();        // 24
    RegisterClass<CScStaffNameMsg, MakeKindCode("STNM")>();     // 25
    RegisterClass<CScStaffNameList, MakeKindCode("STNS")>();    // 26
    RegisterClass<CScStaffNameAliasMsg, MakeKindCode("STNA")>(); // 27
    RegisterClass<CScPercInfo, MakeKindCode("PERC")>();         // 28
    RegisterClass<CScPercInfoList, MakeKindCode("PERL")>();     // 29
    RegisterClass<CScPageList, MakeKindCode("PAGL")>();         // 30
    RegisterClass<CScPage, MakeKindCode("PAGE")>();             // 31
    RegisterClass<CScSystem, MakeKindCode("NSYS")>();           // 32
    RegisterClass<CScOssiaSystem, MakeKindCode("OSYS")>();      // 33
    RegisterClass<CScSystemStaff, MakeKindCode("BLST")>();      // 34
    RegisterClass<CScBar, MakeKindCode("BAR ")>();              // 35
    ReserveKind(MakeKindCode("BARL"));                          // 36 CScBarLine
    ReserveKind(MakeKindCode("CLEF"));                          // 37 CScClefMsg
    RegisterClass<CScKeySignMsg, MakeKindCode("KEYS")>();       // 38
    ReserveKind(MakeKindCode("SLKC"));                          // 39 CScStaffLineKind
    ReserveKind(MakeKindCode("TIME"));                          // 40 CScTimeSignMsg
    RegisterClass<CScBaseNote, MakeKindCode("BNOT")>();         // 41
    RegisterClass<CScStem, MakeKindCode("STEM")>();             // 42
    RegisterClass<CScNoteHead, MakeKindCode("NHED")>();         // 43
    ReserveKind(MakeKindCode("RecN"));                          // 44 CScRecordNoteMsg
    RegisterClass<CScRest, MakeKindCode("REST")>();             // 45
    RegisterClass<CScTuplet, MakeKindCode("TUPL")>();           // 46
    RegisterClass<CScBeam, MakeKindCode("BEAM")>();             // 47
    RegisterClass<CScTremolo, MakeKindCode("TRMO")>();          // 48
    RegisterClass<CScBaseTieSlur, MakeKindCode("BATS")>();      // 49
    RegisterClass<CScTie, MakeKindCode("TIE ")>();              // 50
    RegisterClass<CScSlur, MakeKindCode("SLUR")>();             // 51
    ReserveKind(MakeKindCode("VARI"));                          // 52 CScVarietyMsg
    RegisterClass<CScMultiFermata, MakeKindCode("MFER")>();     // 53
    RegisterClass<CScMultiNodeList, MakeKindCode("MUND")>();    // 54
    RegisterClass<CScAutoBeamData, MakeKindCode("ABDA")>();     // 55
    ReserveKind(MakeKindCode("MSPT"));                          // 56 CScMeasSplitMsg
    ReserveKind(MakeKindCode("ARPE"));                          // 57 CScArpeggioMsg
    ReserveKind(MakeKindCode("BEBR"));                          // 58 CScBezierBraceMsg
    ReserveKind(MakeKindCode("RUBR"));                          // 59 CScRoundBraceMsg
    ReserveKind(MakeKindCode("BEZI"));                          // 60 CScBezierMsg
    ReserveKind(MakeKindCode("BRAC"));                          // 61 CScBraceMsg
    ReserveKind(MakeKindCode("CuSy"));                          // 62 CScCustomSymbolMsg
    ReserveKind(MakeKindCode("MUSY"));                          // 63 CScMusicSymbolMsg
    ReserveKind(MakeKindCode("ELLI"));                          // 64 CScEllipseMsg
    ReserveKind(MakeKindCode("IMAG"));                          // 65 CScImageMsg
    ReserveKind(MakeKindCode("LINE"));                          // 66 CScLineMsg
    ReserveKind(MakeKindCode("MULT"));                          // 67 CScMultiLineMsg
    ReserveKind(MakeKindCode("POLY"));                          // 68 CScPolygonMsg
    ReserveKind(MakeKindCode("RECT"));                          // 69 CScRectMsg
    ReserveKind(MakeKindCode("ROUN"));                          // 70 CScRoundRectMsg
    RegisterClass<CScTextMsg, MakeKindCode("TEXT")>();          // 71
    ReserveKind(MakeKindCode("ROTE"));                          // 72 CScRotatedTextMsg
    ReserveKind(MakeKindCode("LYRI"));                          // 73 CScLyricMsg
    ReserveKind(MakeKindCode("MLBA"));                          // 74 CScMultiBarMsg
    ReserveKind(MakeKindCode("MBAL"));                          // 75 CScMultiBarMsgAlias
    ReserveKind(MakeKindCode("TRIL"));                          // 76 CScTrillMsg
    ReserveKind(MakeKindCode("CRES"));                          // 77 CScCrescendoMsg
    ReserveKind(MakeKindCode("8VAB"));                          // 78 CSc8VABMsg
    ReserveKind(MakeKindCode("HPE1"));                          // 79 CScHalfPedal1Msg
    ReserveKind(MakeKindCode("HPE2"));                          // 80 CScHalfPedal2Msg
    ReserveKind(MakeKindCode("STGL"));                          // 81 CScStaffGraphicLineMsg
    ReserveKind(MakeKindCode("OTLI"));                          // 82 CScOtherLineMsg
    ReserveKind(MakeKindCode("HILT"));                          // 83 CScHighlightMsg
    ReserveKind(MakeKindCode("GLIS"));                          // 84 CScGlissandoMsg
    ReserveKind(MakeKindCode("ENDI"));                          // 85 CScEndingMsg
    ReserveKind(MakeKindCode("RONG"));                          // 86 CScRongumMsg
    ReserveKind(MakeKindCode("ChoS"));                          // 87 CScChordSymbolMsg
    ReserveKind(MakeKindCode("Rhyt"));                          // 88 CScRhythmMsg
    ReserveKind(MakeKindCode("DYNA"));                          // 89 CScDynamicMsg
    ReserveKind(MakeKindCode("Expr"));                          // 90 CScExpressionMsg
    ReserveKind(MakeKindCode("Atic"));                          // 91 CScNoteMarkMsg
    ReserveKind(MakeKindCode("GUIT"));                          // 92 CScGuitarMsg
    ReserveKind(MakeKindCode("SING"));                          // 93 CScSingleMarkMsg
    ReserveKind(MakeKindCode("BREP"));                          // 94 CScMeasReprizeMsg
    ReserveKind(MakeKindCode("MDEV"));                          // 95 CScMIDIEventMsg
    RegisterClass<CScGuideMsg, MakeKindCode("GMsg")>();         // 96
    RegisterClass<CScGuideMsgAlias, MakeKindCode("GMAs")>();    // 97
    ReserveKind(MakeKindCode("CODA"));                          // 98 CScCodaMsg
    ReserveKind(MakeKindCode("BNum"));                          // 99 CScBarNumberMsg
    RegisterClass<CScLongRest, MakeKindCode("LRST")>();         // 100
    ReserveKind(MakeKindCode("REPT"));                          // 101 CScRepeatMsg
    ReserveKind(MakeKindCode("GPLR"));                          // 102 CScGraphicLongRest
    ReserveKind(MakeKindCode("RhsM"));                          // 103 CScRehearsalMark
    RegisterClass<CScTempoMsg, MakeKindCode("TEMP")>();         // 104
    RegisterClass<CScSerialTempoMsg, MakeKindCode("SRTM")>();   // 105
    ReserveKind(MakeKindCode("SELO"));                          // 106 CScSelectObjectItem
    ReserveKind(MakeKindCode("SELR"));                          // 107 CScSelectRangeItem
    ReserveKind(MakeKindCode("SERE"));                          // 108 CScSelectRectItem
    ReserveKind(MakeKindCode("SELA"));                          // 109 CScSelectAllItem
    ReserveKind(MakeKindCode("SELP"));                          // 110 CScSelectPageItem
}
