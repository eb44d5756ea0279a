#include "recognition/engine/linking/SymbolLinking.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/linking/LinkRules.h"
#include "recognition/engine/linking/ObjectLinking.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/registry/SymbolLinkGraph.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/TextLines.h"

#include <cmath>
#include <cstdlib>

thread_local KeyAccidentalList gKeyAccidentals;

namespace {

inline int S(int n)
{
    return ScaleByStaffSpace(n);
}

struct Box
{
    int l, t, r, b, nKind;
    int Row() const { return (t + b) / 2; }
    int Column() const { return (l + r) / 2; }
};

Box SymbolBox(int n)
{
    FoundSymbolRect r = GetFoundSymbolRect(n);
    return Box{static_cast<int>(r.nLeft), static_cast<int>(r.nTop), static_cast<int>(r.nRight),
               static_cast<int>(r.nBottom), GetFoundSymbolKind(n)};
}

// The symbols a predicate accepts, in table order; freed by the caller.
int Collect(FoundSymbolPredicate pfn, int** ppnOut)
{
    *ppnOut = nullptr;
    return CollectFoundSymbols(pfn, ppnOut);
}

void JudgeAndLink(int nKindA, int nA, int nTypeB, int nB, LinkVerdict (*pfnJudge)(int, int))
{
    LinkVerdict v = pfnJudge(nA, nB);
    LinkIfRole(nKindA, nA, nTypeB, nB, v.nRoleA, v.nRoleB, v.nCost);
}

void JudgeKindInRect(int nRegKind, int nLeft, int nTop, int nRight, int nBottom, int nKindA, int nA,
                     LinkVerdict (*pfnJudge)(int, int))
{
    LinkCandidates(nRegKind, nLeft, nTop, nRight, nBottom, pfnJudge, nKindA, nA);
}

int KindOf(int n)
{
    return GetFoundSymbolKind(n);
}

// Key-signature grouping callbacks: records point into gKeyAccidentals.
int RecordSymbol(BLLINK* pNode)
{
    return *static_cast<int*>(pNode->pRecord);
}

CMPoint KeyCentre(BLLINK* pNode)
{
    Box b = SymbolBox(RecordSymbol(pNode));
    return CMPoint(MaxInt(0, b.Row()), MaxInt(0, b.Column()));
}

void KeySearchRect(tagRECT* pRect, BLLINK* pNode)
{
    Box b = SymbolBox(RecordSymbol(pNode->pTail ? pNode->pTail : pNode));
    pRect->left = b.l + S(20);
    pRect->top = b.t - S(500);
    pRect->right = b.r + S(200);
    pRect->bottom = b.b + S(500);
}

// 0 when sign b follows sign a as the next sign of a key signature, else 2.
int KeySignPairDistance(int a, int b)
{
    Box A = SymbolBox(a);
    Box B = SymbolBox(b);
    if (B.l + B.r < A.l + A.r)
        return 2;
    int nGap = B.l - A.r;
    if (nGap < -S(50) || nGap > S(100))
        return 2;
    SymbolStaffPos pa = GetSymbolStaffPos(a);
    SymbolStaffPos pb = GetSymbolStaffPos(b);
    if (pa.nStaff != pb.nStaff || A.nKind != B.nKind)
        return 2;
    int dy = pb.nStep - pa.nStep;
    // Sharps go down three steps, up four; flats mirror them.
    bool bFits = A.nKind == 46 ? (std::abs(dy - 3) < 2 || std::abs(dy + 4) < 2)
                               : (std::abs(dy + 3) < 2 || std::abs(dy - 4) < 2);
    return bFits ? 0 : 2;
}

int KeyDistance(BLLINK* pA, BLLINK* pB)
{
    return KeySignPairDistance(RecordSymbol(pA->pTail ? pA->pTail : pA), RecordSymbol(pB));
}

int KeyMergeNop(BLLINK*, BLLINK*)
{
    return 0;
}

// Copies the plain links of a member to the key signature and removes the member.
void HandOverPlainLinks(int nMember, int nKey, int nKeyKind)
{
    int nKind = KindOf(nMember);
    int nNode = FindDistinctObject(nKind, nMember);
    for (int i = 0; i < GetLinkCount(nNode); ++i) {
        if (GetLinkRole(nNode, i) != -1)
            continue;
        CMPoint partner = GetDistinctKey(GetLinkedObject(nNode, i));
        LinkPlain(nKeyKind, nKey, partner.y(), partner.x());
    }
}

// The signs open their staff as its key: the first stands just after a clef, at the step where that
// clef's keys begin; with no clef read just before it, near the staff's start at a treble key's step.
bool OpensStaffKey(int nFirst, bool bSharps)
{
    SymbolStaffPos pos = GetSymbolStaffPos(nFirst);
    if (pos.nStaff < 0)
        return false;
    Box first = SymbolBox(nFirst);
    int* pnClefs = nullptr;
    EngineBlockGuard<int> clefsGuard(&pnClefs);
    int nClefs = Collect(FoundIsClef, &pnClefs);
    bool bClef = false;
    bool bOpens = false;
    for (int c = 0; c < nClefs; ++c) {
        Box clef = SymbolBox(pnClefs[c]);
        if (GetClefReference(pnClefs[c]).nStaff != pos.nStaff || clef.r < first.l - S(600) ||
            clef.r > first.l + S(100))
            continue;
        bClef = true;
        bOpens = bOpens || SignOpensKeyAfterClef(nFirst, bSharps, pnClefs[c]);
    }
    EngineFree(&pnClefs);
    if (bClef)
        return bOpens;
    // A treble clef is often not among the found symbols yet, and a staff with no clef read at its start
    // is read as treble later on.
    return first.l - GetStaffLeft(pos.nStaff) <= S(1000) && pos.nStep == FirstKeyStep(58, 0, bSharps);
}

// The sign stands as close before the head it reached as a note's own sign does; the first note after a
// key stands further off.
bool HugsItsHead(int nSign)
{
    int nHead = FindBestLinked(KindOf(nSign), nSign, 2, kAnyRole);
    return nHead >= 0 && GetNoteLeft(nHead) - SymbolBox(nSign).r <= S(50);
}

void MakeKeyOfAll(const int* pnMembers, int n, bool bSharps)
{
    int K = MakeKeySignature(pnMembers, n, bSharps);
    int nKeyKind = KindOf(K);
    for (int i = 0; i < n; ++i) {
        HandOverPlainLinks(pnMembers[i], K, nKeyKind);
        DeleteDistinctObject(KindOf(pnMembers[i]), pnMembers[i], true);
    }
}

// A head read inside a sign of a key that opens its staff is that sign's bowl, as round as a hollow head in a
// brush flat: the staff's first note stands after its key, and a note's own sign stands before its head.
void DropHeadsInsideSigns(const int* pnMembers, int n)
{
    for (int i = 0; i < n; ++i) {
        const Box sign = SymbolBox(pnMembers[i]);
        const int nNode = FindDistinctObject(KindOf(pnMembers[i]), pnMembers[i]);
        int anHeads[16];
        int nHeads = 0;
        for (int l = 0; l < GetLinkCount(nNode) && nHeads < 16; ++l) {
            const CMPoint partner = GetDistinctKey(GetLinkedObject(nNode, l));
            if (partner.y() != 2)
                continue;
            const int h = partner.x();
            const int cx = (GetNoteLeft(h) + GetNoteRight(h)) / 2, cy = GetNoteRow(h);
            if (cx > sign.l && cx < sign.r && cy > sign.t && cy < sign.b)
                anHeads[nHeads++] = h;
        }
        for (int k = 0; k < nHeads; ++k)
            DeleteDistinctObject(2, anHeads[k], true);
    }
}

void KeyClusterStep(BLLINK* pNode)
{
    int anMembers[8];
    int n = 0;
    for (BLLINK* p = pNode; p && n < 8; p = p->pNext)
        anMembers[n++] = RecordSymbol(p);
    int z = anMembers[n - 1];
    bool bSharps = KindOf(z) == 46;
    // Signs stacked before a chord step like a key's (a sharp three steps below the one before it), but each
    // goes to a head of its own at its row; in a key only the last can stand before a head.
    if (n > 1) {
        int anHeads[8];
        bool bChord = true;
        for (int i = 0; i < n && bChord; ++i) {
            anHeads[i] = FindBestLinked(KindOf(anMembers[i]), anMembers[i], 2, kAnyRole);
            bChord = anHeads[i] >= 0;
            for (int j = 0; j < i && bChord; ++j)
                bChord = anHeads[j] != anHeads[i];
        }
        if (bChord)
            return;
    }
    // A first note at the step of the key's last sign reaches that sign too, and as a note's sign it would
    // cost the staff its key.
    if (OpensStaffKey(anMembers[0], bSharps) && !HugsItsHead(z)) {
        DropHeadsInsideSigns(anMembers, n);
        MakeKeyOfAll(anMembers, n, bSharps);
        return;
    }
    if (FindBestLinked(KindOf(z), z, 2, kAnyRole) < 0) {
        MakeKeyOfAll(anMembers, n, bSharps);
        return;
    }
    // The last accidental belongs to a note: the signature without it stands beside the one with
    // it, and the two exclude each other.
    int K = MakeKeySignature(anMembers, n, bSharps);
    int nKeyKind = KindOf(K);
    if (n > 1) {
        int K2 = MakeKeySignature(anMembers, n - 1, bSharps);
        int nKind2 = KindOf(K2);
        LinkPlain(nKeyKind, K, nKind2, K2);
        for (int i = 0; i < n - 1; ++i) {
            HandOverPlainLinks(anMembers[i], K, nKeyKind);
            HandOverPlainLinks(anMembers[i], K2, nKind2);
            DeleteDistinctObject(KindOf(anMembers[i]), anMembers[i], true);
        }
    }
    LinkPlain(nKeyKind, K, KindOf(z), z);
}

void TextSymbolConflictsOfTable(TextLineTable* pTable, int nType, const int* pnSymbols, int nSymbols)
{
    for (int i = 0; i < pTable->nLineNum; ++i) {
        const TextLine& line = pTable->pstLines[i];
        for (int j = 0; j < line.nWordNum && j < kTextWordIdBase; ++j) {
            const TextWord& w = line.pstWord[j];
            int64_t At = static_cast<int64_t>(w.nRight - w.nLeft) * (w.nBottom - w.nTop);
            for (int k = 0; k < nSymbols; ++k) {
                Box s = SymbolBox(pnSymbols[k]);
                if (!(s.l < w.nRight && w.nLeft < s.r && s.t < w.nBottom && w.nTop < s.b))
                    continue;
                int64_t ow = MinInt(w.nRight - s.l, s.r - w.nLeft);
                int64_t oh = MinInt(w.nBottom - s.t, s.b - w.nTop);
                int64_t O = ow * oh;
                int64_t As = static_cast<int64_t>(s.r - s.l) * (s.b - s.t);
                int64_t nSmall = As < At ? As : At;
                int64_t nLarge = As < At ? At : As;
                if ((nSmall * 3) / 4 < O || nLarge / 4 < O)
                    LinkPlain(nType, MakeTextWordId(i, j), s.nKind, pnSymbols[k]);
            }
        }
    }
}

int IsSharpOrFlat(int n)
{
    int k = GetFoundSymbolKind(n);
    return k == 45 || k == 46;
}

} // namespace

void LinkDots()
{
    int* pnStaged = nullptr;
    EngineBlockGuard<int> stagedGuard(&pnStaged);
    int nStaged = Collect(FoundIsStagedKind, &pnStaged);
    int* pnDots = nullptr;
    EngineBlockGuard<int> dotsGuard(&pnDots);
    int nDots = Collect(FoundIsDot, &pnDots);
    for (int k = 0; k < nDots; ++k) {
        int d = pnDots[k];
        Box b = SymbolBox(d);
        int r = b.Row(), c = b.Column();
        auto N = [r, c](int v) { return ScaleByNearestStaffSpace(r, c, v); };
        JudgeKindInRect(5, c - N(400), r - N(100), c, r + N(100), 48, d, JudgeDotNote);
        for (int t = 0; t < nStaged; ++t)
            JudgeAndLink(48, d, KindOf(pnStaged[t]), pnStaged[t], JudgeDotSymbol);
    }
    EngineFree(&pnDots);
    EngineFree(&pnStaged);
}

void LinkNoteMarks()
{
    int* pnMarks = nullptr;
    EngineBlockGuard<int> marksGuard(&pnMarks);
    int n = Collect(FoundIsNoteMark, &pnMarks);
    for (int k = 0; k < n; ++k) {
        int m = pnMarks[k];
        Box b = SymbolBox(m);
        int r = b.Row(), c = b.Column();
        auto N = [r, c](int v) { return ScaleByNearestStaffSpace(r, c, v); };
        JudgeKindInRect(4, c - N(200), r - N(600), c + N(200), r + N(600), b.nKind, m, JudgeMarkNote);
        JudgeKindInRect(6, c - N(200), r - N(600), c + N(200), r + N(600), b.nKind, m, JudgeMarkStem);
        JudgeKindInRect(7, c - N(200), r - N(600), c + N(200), r + N(600), b.nKind, m, JudgeMarkStem);
    }
    EngineFree(&pnMarks);
}

namespace {

// The right edge of the column of signs a stacked sign stands behind, for JudgeStackedAccidentalNote.
thread_local int gnStackRight = 0;

LinkVerdict JudgeStackedAccidentalNote(int nAccidental, int nHead)
{
    return JudgeAccidentalNoteFrom(nAccidental, gnStackRight, nHead);
}

// Before a chord with many signs, the signs stand in columns, each a sign's width further left, and a
// sign of the third column stands too far from its head to reach it. Stepping right from the sign through
// the signs that stand close beside it within the chord's height, the right edge of the last one is where
// the column of signs ends; -1 when no sign stands beside it.
int StackRight(const int* pnList, int n, int a)
{
    Box b = SymbolBox(a);
    auto N = [&b](int v) { return ScaleByNearestStaffSpace(b.Row(), b.Column(), v); };
    int nRight = b.r;
    bool bStacked = false;
    for (bool bMoved = true; bMoved;) {
        bMoved = false;
        for (int k = 0; k < n; ++k) {
            Box o = SymbolBox(pnList[k]);
            if (pnList[k] == a || o.r <= nRight || o.l < nRight - N(25) || o.l > nRight + N(50) ||
                std::abs(o.Row() - b.Row()) > N(300))
                continue;
            // Sharps or flats stepping like a key's are left to the key signature search, which tells a
            // key from a chord's signs by whether each sign reaches a head of its own.
            if (!bStacked && (b.nKind == 45 || b.nKind == 46) && KeySignPairDistance(a, pnList[k]) == 0)
                return -1;
            nRight = o.r;
            bStacked = bMoved = true;
        }
    }
    return bStacked ? nRight : -1;
}

} // namespace

void LinkAccidentals()
{
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    int n = Collect(FoundIsAccidental, &pnList);
    for (int k = 0; k < n; ++k) {
        int a = pnList[k];
        Box b = SymbolBox(a);
        int r = b.Row(), c = b.Column();
        auto N = [r, c](int v) { return ScaleByNearestStaffSpace(r, c, v); };
        JudgeKindInRect(4, c, r - N(100), c + N(400), r + N(100), b.nKind, a, JudgeAccidentalNote);
    }
    // A sign that reached no head may stand behind other signs of its chord: its distance counts from
    // where their column ends.
    for (int k = 0; k < n; ++k) {
        int a = pnList[k];
        Box b = SymbolBox(a);
        if (FindBestLinked(b.nKind, a, 2, kAnyRole) >= 0)
            continue;
        gnStackRight = StackRight(pnList, n, a);
        if (gnStackRight < 0)
            continue;
        int r = b.Row();
        auto N = [r, c = b.Column()](int v) { return ScaleByNearestStaffSpace(r, c, v); };
        JudgeKindInRect(4, gnStackRight - N(25), r - N(100), gnStackRight + N(300), r + N(100), b.nKind, a,
                        JudgeStackedAccidentalNote);
    }
    EngineFree(&pnList);
}

void LinkRepeatDots()
{
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    int n = Collect(FoundIsRepeatDots, &pnList);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j)
            JudgeAndLink(118, pnList[i], 118, pnList[j], JudgeRepeatDotPair);
        Box b = SymbolBox(pnList[i]);
        int r = b.Row(), c = b.Column();
        auto N = [r, c](int v) { return ScaleByNearestStaffSpace(r, c, v); };
        JudgeKindInRect(8, c - N(200), r - N(400), c + N(200), r, 118, pnList[i], JudgeRepeatDotBar);
    }
    EngineFree(&pnList);
}

void LinkFlags()
{
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    int n = Collect(FoundIsShortStemMark, &pnList);
    for (int k = 0; k < n; ++k) {
        int f = pnList[k];
        Box b = SymbolBox(f);
        if (IsFlagUp(b.nKind))
            JudgeKindInRect(6, b.l - S(100), b.t - S(200), b.l + S(100), b.t + S(200), b.nKind, f,
                            JudgeFlagStem);
        else
            JudgeKindInRect(7, b.l - S(100), b.b - S(200), b.l + S(100), b.b + S(200), b.nKind, f,
                            JudgeFlagStem);
    }
    EngineFree(&pnList);
}

void LinkLineBoundSymbols()
{
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    int n = Collect(FoundIsLineBound, &pnList);
    for (int k = 0; k < n; ++k) {
        Box b = SymbolBox(pnList[k]);
        LinkCrossingLines(b.nKind, pnList[k], (b.t + b.b) / 2, b.l - S(60), b.r + S(60), false);
    }
    EngineFree(&pnList);
}

void LinkTextSymbolConflicts()
{
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    int n = Collect(FoundIsAttachable, &pnList);
    TextSymbolConflictsOfTable(&gSecondTextLines, 30, pnList, n);
    TextSymbolConflictsOfTable(&gTextLines, 29, pnList, n);
    EngineFree(&pnList);
}

void LinkFoundSymbolsToObjects()
{
    LinkDots();
    LinkNoteMarks();
    LinkAccidentals();
    LinkRepeatDots();
    LinkFlags();
    LinkLineBoundSymbols();
    LinkTextSymbolConflicts();
}

int MakeKeySignature(const int* pnMembers, int n, bool bSharps)
{
    OcrAssert(n >= 1 && n <= 8);
    Box box = SymbolBox(pnMembers[0]);
    double dSum = 0;
    int anColumns[8];
    for (int i = 0; i < n; ++i) {
        Box b = SymbolBox(pnMembers[i]);
        box.l = MinInt(box.l, b.l);
        box.t = MinInt(box.t, b.t);
        box.r = MaxInt(box.r, b.r);
        box.b = MaxInt(box.b, b.b);
        dSum += GetFoundSymbolCost(pnMembers[i]);
        anColumns[i] = b.Column();
    }
    double m = dSum / n;
    if (n == 2) {
        double e = bSharps ? S(120) : S(100);
        int g = anColumns[1] - anColumns[0];
        OcrAssert(g >= 0);
        // Members spaced as engravers space them cost less.
        m = (0.3 * std::fabs(g - e) / e + 0.7) * m;
    } else if (n > 2) {
        double q = static_cast<double>(anColumns[n - 1] - anColumns[0]) / (n - 1);
        double D = 0;
        for (int i = 1; i < n; ++i)
            D += std::fabs(anColumns[i] - anColumns[i - 1] - q);
        m = (D / (static_cast<double>(S(100)) * (n - 1)) + 1.0 / std::sqrt(static_cast<double>(n))) * m;
    }
    int nKind = (bSharps ? 500 : 510) + n;
    int nSymbol = AddFoundSymbol(box.l, box.t, box.r, box.b, nKind, static_cast<int>(std::trunc(m)),
                                 GetFoundSymbolAnchorRow(pnMembers[0]));
    AddDistinctObject(nKind, nSymbol);
    return nSymbol;
}

void LinkKeySignatures()
{
    int* pnKeys = nullptr;
    EngineBlockGuard<int> keysGuard(&pnKeys);
    int nKeys = Collect(FoundIsKeySig, &pnKeys);
    int* pnClefs = nullptr;
    EngineBlockGuard<int> clefsGuard(&pnClefs);
    int nClefs = Collect(FoundIsClef, &pnClefs);
    for (int i = 0; i < nKeys; ++i) {
        int a = pnKeys[i];
        for (int j = 0; j < i; ++j)
            JudgeAndLink(KindOf(a), a, KindOf(pnKeys[j]), pnKeys[j], JudgeKeySigPair);
        for (int c = 0; c < nClefs; ++c)
            JudgeAndLink(KindOf(a), a, KindOf(pnClefs[c]), pnClefs[c], JudgeKeySigClef);
    }
    EngineFree(&pnClefs);
    EngineFree(&pnKeys);
}

void GroupKeySignatures()
{
    FreeKeyAccidentals();
    int* pnList = nullptr;
    EngineBlockGuard<int> listGuard(&pnList);
    int n = Collect(IsSharpOrFlat, &pnList);
    if (n > 0) {
        EngineAllocOrThrowRaw(reinterpret_cast<void**>(&gKeyAccidentals.pnKeyAccidentals),
                              n * static_cast<int>(sizeof(int)));
    }
    for (int k = 0; k < n; ++k) {
        SymbolStaffPos pos = GetSymbolStaffPos(pnList[k]);
        if (pos.nStep >= -5 && pos.nStep <= 5)
            gKeyAccidentals.pnKeyAccidentals[gKeyAccidentals.nKeyAccidentalNum++] = pnList[k];
    }
    EngineFree(&pnList);
    if (gKeyAccidentals.nKeyAccidentalNum > 0) {
        InitBLLinks();
        for (int k = 0; k < gKeyAccidentals.nKeyAccidentalNum; ++k)
            AddBLLink(&gKeyAccidentals.pnKeyAccidentals[k]);
        MergeBLLinks(KeyDistance, KeyMergeNop, KeyCentre, KeySearchRect, nullptr, 32, 32, 1);
        ForEachBLLink(KeyClusterStep);
        FreeBLLinks();
    }
    LinkKeySignatures();
}

void FreeKeyAccidentals()
{
    EngineFree(&gKeyAccidentals.pnKeyAccidentals);
    gKeyAccidentals.nKeyAccidentalNum = 0;
}
