/*
 * Finds the counterparts of a score object in the main score and its part scores, and repeats
 * caret, voice, selection and bar upkeep across them. CollectRelatedScores yields the scores,
 * FindSameObjectInScore follows an object's path of kinds and ids down another score's part list,
 * and the collecting and syncing functions combine the two. Symbols of unlinked kinds in a bar are
 * paired by their stream or their place instead. Locators remember an object by super object, kind
 * and id in one shared list; an index from AddObjectLocator serves FindLocatedObject until
 * ClearObjectLocators empties that list.
 */
#include "score/core/RelatedScores.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/core/CScObject.h"
#include "score/core/CScObjectList.h"
#include "score/core/KindCode.h"
#include "score/core/ScEditThread.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPartList.h"
#include "score/staves/CScBarList.h"
#include "score/staves/CScStaff.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"

#include "foundation/containers/CMPtrArray.h"

#include <QBuffer>
#include <QPointer>
#include <QVector>

namespace {

// IsPartScoreLinkedKind scans this table. kText is absent because a text's own kind or its super
// object decides for it. Adding a kind here also takes it away from CollectPlainCopies and
// GoesWithItsPlainCopies, which both leave linked kinds alone.
constexpr int kLinkedKinds[] = {
    ScKind::kTie,          ScKind::kBar,           ScKind::kHalfPedal1,
    ScKind::kHalfPedal2,   ScKind::kMultiBar,      ScKind::kCoda,
    ScKind::kDynamic,      ScKind::kGuideStaff,    ScKind::k8VAB,
    ScKind::kScore,        ScKind::kNoteHead,      ScKind::kMultiNodeList,
    ScKind::kArpeggio,     ScKind::kStaff,         ScKind::kEnding,
    ScKind::kOtherLine,    ScKind::kLyric,         ScKind::kStaffGraphicLine,
    ScKind::kTrill,        ScKind::kTuplet,        ScKind::kPartList,
    ScKind::kObjectList,   ScKind::kBeam,          ScKind::kStem,
    ScKind::kSerialTempo,  ScKind::kRehearsalMark, ScKind::kTremolo,
    ScKind::kMeasReprize,  ScKind::kTempo,         ScKind::kGuideBar,
    ScKind::kMultiFermata, ScKind::kSlur,          ScKind::kCrescendo,
    ScKind::kGlissando,    ScKind::kBarList,       ScKind::kBaseTieSlur,
    ScKind::kHighlight,    ScKind::kRest,          ScKind::kPart,
    ScKind::kMIDIEvent,    ScKind::kNoteMark,      ScKind::kGuideMsg,
    ScKind::kPartScore,
    // A user symbol is placed in every score that shows its bar, and taken apart there again.
    ScKind::kCustomSymbol,
};

struct ObjectLocator
{
    // Becomes null by itself when the super object is destroyed, so a stale locator finds nothing
    // instead of following a dangling pointer.
    QPointer<CScObject> pSuper;
    int nKind;
    unsigned short nObjectID;
};

// Process-wide, owned by the score edit thread; emptied at the start and end of every transaction.
QVector<ObjectLocator>& Locators()
{
    static QVector<ObjectLocator> gObjectLocators;
    return gObjectLocators;
}

CScObject* FindInChain(CScObject* first, int kind, unsigned short id)
{
    for (CScObject* sub = first; sub; sub = sub->GetNextObject()) {
        // Kind and id must both match; with duplicates, the first in chain order wins.
        if (sub->GetObjectKind() == kind && sub->GetObjectID() == id)
            return sub;
    }
    return nullptr;
}

// The child of current with that kind and id. The part list also owns its guide staff beside its parts.
// (A part's multi-node list leads its owner's sub-object chain, so the plain chain
// search covers it.)
CScObject* FindChild(CScObject* current, int kind, unsigned short id)
{
    // An object that is no list has no children to descend into, which ends the path walk with
    // null.
    auto* list = qobject_cast<CScObjectList*>(current);
    if (!list)
        return nullptr;
    if (CScObject* found = FindInChain(list->GetFirstSubObject(), kind, id))
        return found;
    // A staff built by the staff itself keeps its bar list beside its chain.
    if (auto* staff = qobject_cast<CScStaff*>(current)) {
        CScObject* bars = staff->GetBarList();
        if (bars && bars->GetObjectKind() == kind && bars->GetObjectID() == id)
            return bars;
    }
    if (auto* partList = qobject_cast<CScPartList*>(current)) {
        CScObject* guideStaff = partList->GetGuideStaff();
        if (guideStaff && guideStaff->GetObjectKind() == kind && guideStaff->GetObjectID() == id)
            return guideStaff;
    }
    return nullptr;
}

// Maps the alias's symbol and its bar separately through FindSameObjectInScore, then asks the
// mapped symbol for its alias in the mapped bar. The object must not be null, which
// FindSameObjectInScore has checked before calling. An alias without a symbol, outside a bar, or
// with either half unmapped gives null.
CScObject* MapGuideMsgAlias(CScObject* score, CScObject* object)
{
    auto* alias = qobject_cast<CScGuideMsgAlias*>(object);
    CScObject* symbol = alias ? alias->GetOriginalMsg() : nullptr;
    CScObject* bar = object->GetSuperObjectOfKind(ScKind::kBar);
    if (!symbol || !bar)
        return nullptr;
    auto* mappedSymbol = qobject_cast<CScGuideMsg*>(FindSameObjectInScore(score, symbol));
    CScObject* mappedBar = FindSameObjectInScore(score, bar);
    if (!mappedSymbol || !mappedBar)
        return nullptr;
    return mappedSymbol->FindAliasIn(mappedBar);
}

void CollectRelatedScoresInto(CScScore* score, QVector<CScScore*>* scores)
{
    CMPtrArray list;
    CollectRelatedScores(score, &list);
    // The array is untyped, so this cast relies on CollectRelatedScores adding CScScore pointers
    // and nothing else.
    for (int i = 0; i < list.GetSize(); ++i)
        scores->append(static_cast<CScScore*>(list.GetAt(i)));
}

void AppendPartScores(CScPartScoreList* list, CScScore* except, CMPtrArray* out)
{
    if (!list)
        return;
    const int count = list->GetPartScoreCount();
    for (int i = 0; i < count; ++i) {
        // Entries that are not a CScScore, and the score that asked, are passed over.
        auto* partScore = qobject_cast<CScScore*>(list->GetPartScoreAt(i));
        if (partScore && partScore != except)
            out->Add(partScore);
    }
}

} // namespace

bool IsPartScoreLinkedKind(CScObject* object)
{
    if (!object)
        return false;
    const int kind = object->GetObjectKind();
    // Texts are settled here, before the table. A text in a bar whose text kind is not the
    // mirrored one is therefore unlinked, and CollectPlainCopies deals with it.
    if (kind == ScKind::kText) {
        auto* text = qobject_cast<CScTextMsg*>(object);
        if (text && text->GetKind() == CScTextMsg::kMirroredKind)
            return true;
        CScObject* super = object->GetSuperObject();
        return super && super->GetObjectKind() == ScKind::kGuideBar;
    }
    for (int linked : kLinkedKinds) {
        if (linked == kind)
            return true;
    }
    return false;
}

void CollectRelatedScores(CScScore* score, CMPtrArray* list)
{
    if (!score || !list)
        return;
    // The lists are read from the main score, so a part score goes through its parent first. With
    // main score M, default parts P1 and P2 and user part U1, asking for P1 appends M, P2, U1, and
    // asking for M appends P1, P2, U1. A part score without a parent appends nothing.
    CScScore* main = score->IsPartScore() ? score->GetParentScore() : score;
    if (!main)
        return;
    if (main != score)
        list->Add(main);
    AppendPartScores(main->GetDefPartScoreList(), score, list);
    AppendPartScores(main->GetUsrPartScoreList(), score, list);
}

CScObject* FindSameObjectInScore(CScObject* scoreObject, CScObject* object)
{
    auto* score = qobject_cast<CScScore*>(scoreObject);
    if (!score || !object)
        return nullptr;
    // Tested before the kinds, so an alias inside an ossia system is turned away as well.
    if (object->GetSuperObjectOfKind(ScKind::kOssiaSystem))
        return nullptr;
    const int kind = object->GetObjectKind();
    // A bar's alias of a bar-level symbol is found through its symbol and its bar, which both map.
    if (kind == CScGuideMsgAlias::kKind)
        return MapGuideMsgAlias(score, object);
    if (!IsPartScoreLinkedKind(object))
        return nullptr;
    if (kind == ScKind::kObjectList)
        return score->GetSelect();
    // A score would leave the path below empty, and the walk would then return the part list
    // instead of the score.
    if (kind == ScKind::kScore || kind == ScKind::kPartScore)
        return score;

    // The path is gathered from the object upwards and used from its end. For C in B in A under
    // the part list it holds C, B, A, and takeLast gives A, B, C, so the descent starts at the
    // outermost step. The part list itself leaves the path empty and maps straight to the other
    // score's part list.
    QVector<CScObject*> path;
    for (CScObject* step = object; step; step = step->GetSuperObject()) {
        const int stepKind = step->GetObjectKind();
        if (stepKind == ScKind::kScore || stepKind == ScKind::kPartScore || stepKind == ScKind::kPartList)
            break;
        path.append(step);
    }
    CScObject* current = score->GetPartList();
    // A step without a counterpart makes current null and stops the descent, so a partial match is
    // never returned.
    while (!path.isEmpty() && current) {
        CScObject* step = path.takeLast();
        current = FindChild(current, step->GetObjectKind(), step->GetObjectID());
    }
    return path.isEmpty() ? current : nullptr;
}

void CollectSameObjects(CScObject* object, CMPtrArray* list)
{
    if (!object || !list)
        return;
    CScScore* score = object->GetScore();
    if (!score)
        return;
    QVector<CScScore*> related;
    CollectRelatedScoresInto(score, &related);
    // Going backwards puts the main score's counterpart last when the object lies in a part score,
    // because CollectRelatedScores lists the main score first.
    for (int i = related.size() - 1; i >= 0; --i) {
        if (CScObject* same = FindSameObjectInScore(related[i], object))
            list->Add(same);
    }
}

namespace {

// Writes the object into memory so that CollectPlainCopies can compare two symbols by content. A
// failed open or write gives an empty array.
QByteArray StreamOf(CScObject* object)
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly) || !object->WriteObject(&buffer, nullptr))
        return QByteArray();
    return buffer.data();
}

// The live symbols of the object's class at its time in the bar, in chain order.
QVector<CScObject*> SymbolsAtSameTime(CScObjectList* bar, CScObject* object)
{
    QVector<CScObject*> symbols;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        // Comparing meta-objects demands the very same class. Letting subclasses in would shift
        // the places that CollectPlainCopies counts on.
        if (!sub->IsDeleted() && sub->metaObject() == object->metaObject() &&
            sub->GetTimePosition() == object->GetTimePosition())
            symbols.append(sub);
    }
    return symbols;
}

} // namespace

bool GoesWithItsPlainCopies(CScObject* object)
{
    static const int kinds[] = {ScKind::kText,   ScKind::kChordSymbol, ScKind::kExpression, ScKind::kGuitar,
                                ScKind::kSingleMark, ScKind::kRhythm, MakeKindCode("MDLM")};
    // Linked kinds drop out first, so a mirrored text returns false although kText is in the list
    // above.
    if (!object || IsPartScoreLinkedKind(object))
        return false;
    for (int kind : kinds) {
        if (object->IsKindOf(kind))
            return true;
    }
    return false;
}

void CollectPlainCopies(CScObject* object, CMPtrArray* list)
{
    // The bar must be the direct super object; a symbol nested deeper collects nothing.
    auto* bar = object ? qobject_cast<CScBar*>(object->GetSuperObject()) : nullptr;
    CScScore* score = object ? object->GetScore() : nullptr;
    if (!bar || !score || !list || IsPartScoreLinkedKind(object))
        return;
    const QVector<CScObject*> own = SymbolsAtSameTime(bar, object);
    // The fallback when no stream matches. If the object is second of three symbols, its place is
    // 1, and the second of three candidates is taken; with only two candidates nothing is, since
    // places no longer correspond. A deleted object is not among its own symbols, so its place is
    // -1 and only the stream can match.
    const int place = own.indexOf(object);
    const QByteArray stream = StreamOf(object);
    QVector<CScScore*> related;
    CollectRelatedScoresInto(score, &related);
    for (int i = related.size() - 1; i >= 0; --i) {
        // The bar is of a linked kind and can be mapped by its path, which narrows the search to
        // one bar in each related score.
        auto* mapped = qobject_cast<CScObjectList*>(FindSameObjectInScore(related[i], bar));
        if (!mapped)
            continue;
        const QVector<CScObject*> candidates = SymbolsAtSameTime(mapped, object);
        CScObject* copy = nullptr;
        for (CScObject* candidate : candidates) {
            // Among several equal streams the first in chain order is taken.
            if (StreamOf(candidate) == stream) {
                copy = candidate;
                break;
            }
        }
        // A part score lays its bars out anew, so a copy may stand elsewhere in its bar than the original.
        if (!copy && place >= 0 && place < candidates.size() && candidates.size() == own.size())
            copy = candidates.at(place);
        if (copy)
            list->Add(copy);
    }
}

int AddObjectLocator(CScObject* object)
{
    // An id of 0 counts as having none. Off the score edit thread the list is left alone and the
    // answer is -1.
    if (!object || object->GetObjectID() == 0 || !object->GetSuperObject() || !IsScoreEditThread())
        return -1;
    // Entries are appended without a search for duplicates, so adding an object twice gives two
    // valid indexes. Nothing removes single entries, which keeps earlier indexes steady until the
    // list is cleared.
    Locators().append({object->GetSuperObject(), object->GetObjectKind(), object->GetObjectID()});
    return Locators().size() - 1;
}

CScObject* FindLocatedObject(int index, CScObject* score)
{
    if (!score || !IsScoreEditThread() || index < 0 || index >= Locators().size())
        return nullptr;
    const ObjectLocator& locator = Locators().at(index);
    // Only the super object is mapped by path. The located object is then looked up by kind and
    // id, so it may have been destroyed and created again since the locator was added.
    auto* super = qobject_cast<CScObjectList*>(FindSameObjectInScore(score, locator.pSuper.data()));
    return super ? FindInChain(super->GetFirstSubObject(), locator.nKind, locator.nObjectID) : nullptr;
}

void ClearObjectLocators()
{
    if (IsScoreEditThread())
        Locators().clear();
}

int GetObjectLocatorCount()
{
    return IsScoreEditThread() ? Locators().size() : 0;
}

void SyncCaretToRelatedScores(CScScore* score)
{
    if (!score)
        return;
    QVector<CScScore*> related;
    CollectRelatedScoresInto(score, &related);
    if (related.isEmpty())
        return;
    CScBar* currentBar = score->GetCurrentBar(false);
    const short time = score->GetCaretTime();
    // A missing current bar, or one without a counterpart, is passed on as a null bar together
    // with the time.
    for (CScScore* other : related)
        other->SetCaretBarAndTime(qobject_cast<CScBar*>(FindSameObjectInScore(other, currentBar)), time);
}

void SyncVoiceToRelatedScores(CScScore* score)
{
    // Without a head voice there is no voice to pass on, and the related scores keep theirs.
    if (!score || !score->GetHeadVoice())
        return;
    const unsigned char voice = score->GetHeadVoice()->GetCurrentVoice();
    QVector<CScScore*> related;
    CollectRelatedScoresInto(score, &related);
    for (CScScore* other : related) {
        if (CScScoreHeadVoice* headVoice = other->GetHeadVoice())
            headVoice->SetCurrentVoice(voice);
    }
}

void ClearEditTargetOfRelatedScores(CScScore* score)
{
    if (!score)
        return;
    QVector<CScScore*> related;
    CollectRelatedScoresInto(score, &related);
    // The given score keeps its own edit target.
    for (CScScore* other : related)
        other->SetEditTarget(nullptr, false);
}

void CopySelectionToScore(CScScore* target, CScSelect* source)
{
    CScSelect* dest = target ? target->GetSelect() : nullptr;
    // Copying a selection onto itself is skipped, so source is never read while it is being
    // overwritten.
    if (!dest || !source || dest == source)
        return;
    dest->CopySelectionFrom(source);
}

void CopySelectionToRelatedScores(CScScore* score)
{
    CScSelect* source = score ? score->GetSelect() : nullptr;
    if (!source)
        return;
    QVector<CScScore*> related;
    CollectRelatedScoresInto(score, &related);
    for (int i = related.size() - 1; i >= 0; --i)
        CopySelectionToScore(related[i], source);
}

void RebuildBarArraysOfRelatedScores(CScScore* score)
{
    if (!score)
        return;
    // The given score is rebuilt too, unlike in the syncing functions above. For a part score, the
    // main score comes last.
    score->RebuildBarArrays();
    QVector<CScScore*> related;
    CollectRelatedScoresInto(score, &related);
    for (int i = related.size() - 1; i >= 0; --i)
        related[i]->RebuildBarArrays();
}

void RenumberBarsOfRelatedScores(CScScore* score)
{
    if (!score)
        return;
    score->RenumberBars();
    QVector<CScScore*> related;
    CollectRelatedScoresInto(score, &related);
    for (int i = related.size() - 1; i >= 0; --i)
        related[i]->RenumberBars();
}
