#include "score/core/ObjectKindName.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/KindCode.h"

namespace {

constexpr int kKindNameTable = 3;
constexpr int kUnknownKindName = 86;

struct KindName
{
    int nKind;
    int nEntry;
};

// Kinds with a name of their own and the entry of table 3 that names them. Entry 89 names no kind.
constexpr KindName kKindNames[] = {
    {MakeKindCode("ObjL"), 0},  {MakeKindCode("SELO"), 1},  {MakeKindCode("SELR"), 2},
    {MakeKindCode("SERE"), 3},  {MakeKindCode("SELA"), 4},  {MakeKindCode("SELP"), 5},
    {MakeKindCode("SBOK"), 6},  {MakeKindCode("SDOC"), 7},  {MakeKindCode("GSTA"), 8},
    {MakeKindCode("INSL"), 9},  {MakeKindCode("GBAR"), 10}, {MakeKindCode("GMsg"), 11},
    {MakeKindCode("GMAs"), 12}, {MakeKindCode("MLBA"), 13}, {MakeKindCode("MBAL"), 14},
    {MakeKindCode("HdFt"), 15}, {MakeKindCode("TiSl"), 16}, {MakeKindCode("LyMk"), 17},
    {MakeKindCode("INST"), 18}, {MakeKindCode("STAI"), 19}, {MakeKindCode("Drum"), 20},
    {MakeKindCode("PAGE"), 21}, {MakeKindCode("NSYS"), 22}, {MakeKindCode("OSYS"), 23},
    {MakeKindCode("BLST"), 24}, {MakeKindCode("BAR "), 25}, {MakeKindCode("BARL"), 26},
    {MakeKindCode("CLEF"), 27}, {MakeKindCode("KEYS"), 28}, {MakeKindCode("SLKC"), 29},
    {MakeKindCode("TIME"), 30}, {MakeKindCode("BNOT"), 31}, {MakeKindCode("STEM"), 32},
    {MakeKindCode("NHED"), 33}, {MakeKindCode("TUPL"), 34}, {MakeKindCode("BEAM"), 35},
    {MakeKindCode("TRMO"), 36}, {MakeKindCode("BATS"), 37}, {MakeKindCode("TIE "), 38},
    {MakeKindCode("SLUR"), 39}, {MakeKindCode("REST"), 40}, {MakeKindCode("BEZI"), 41},
    {MakeKindCode("ELLI"), 42}, {MakeKindCode("LINE"), 43}, {MakeKindCode("MULT"), 44},
    {MakeKindCode("POLY"), 45}, {MakeKindCode("RECT"), 46}, {MakeKindCode("BRAC"), 47},
    {MakeKindCode("ROUN"), 48}, {MakeKindCode("BEBR"), 49}, {MakeKindCode("RUBR"), 50},
    {MakeKindCode("ARPE"), 51}, {MakeKindCode("TRIL"), 52}, {MakeKindCode("CRES"), 53},
    {MakeKindCode("8VAB"), 54}, {MakeKindCode("TEXT"), 55}, {MakeKindCode("ROTE"), 56},
    {MakeKindCode("STNM"), 57}, {MakeKindCode("STNA"), 58}, {MakeKindCode("LYRI"), 59},
    {MakeKindCode("IMAG"), 60}, {MakeKindCode("STGL"), 61}, {MakeKindCode("MUSY"), 62},
    {MakeKindCode("CuSy"), 63}, {MakeKindCode("HPE1"), 64}, {MakeKindCode("HPE2"), 65},
    {MakeKindCode("OTLI"), 66}, {MakeKindCode("HILT"), 67}, {MakeKindCode("GLIS"), 68},
    {MakeKindCode("DYNA"), 69}, {MakeKindCode("ChoS"), 70}, {MakeKindCode("Expr"), 71},
    {MakeKindCode("Rhyt"), 72}, {MakeKindCode("Atic"), 73}, {MakeKindCode("GUIT"), 74},
    {MakeKindCode("SING"), 75}, {MakeKindCode("ENDI"), 76}, {MakeKindCode("CODA"), 77},
    {MakeKindCode("BREP"), 78}, {MakeKindCode("MDEV"), 79}, {MakeKindCode("BNum"), 80},
    {MakeKindCode("LRST"), 81}, {MakeKindCode("GPLR"), 82}, {MakeKindCode("RhsM"), 83},
    {MakeKindCode("TEMP"), 84}, {MakeKindCode("SRTM"), 85}, {MakeKindCode("MFER"), 87},
    {MakeKindCode("RONG"), 88}, {MakeKindCode("REPT"), 90},
};

} // namespace

CMString GetObjectKindName(int kind)
{
    if (kind == MakeKindCode("ObjA") || kind == MakeKindCode("MUND"))
        return CMString();
    for (const KindName& entry : kKindNames) {
        if (entry.nKind == kind)
            return LoadTableString(kKindNameTable, entry.nEntry);
    }
    return LoadTableString(kKindNameTable, kUnknownKindName);
}
