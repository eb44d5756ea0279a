#pragma once

class CMPtrArray;
class CScObject;
class CScScore;
class CScSelect;

// Related scores: a main score and the part scores extracted from it (its default and user part-score lists).
// They hold copies of the same musical objects, paired not by pointer but by their place in the tree: the
// chain of (kind code, object id) pairs from the score's part list down to the object. An edit made in one of
// them is repeated in the others by the edit transaction.

// True for objects of the kinds that part scores mirror. Texts count when their text kind is the mirrored one
// or when they hang directly under a column.
bool IsPartScoreLinkedKind(CScObject* object);

// Appends the related scores of the score: for a part score its main score first; then the part scores of the
// main score's default list and of its user list, in list order. Never the score itself.
void CollectRelatedScores(CScScore* score, CMPtrArray* list);

// The object of score that stands for object (object may lie in any related score), or null: for unlinked
// kinds, for objects in an ossia system, and when some step of the object's path has no counterpart. A score
// maps to score itself, a plain object list (the selection) to score's selection.
CScObject* FindSameObjectInScore(CScObject* score, CScObject* object);

// Appends the same object of every related score of the object's score (from the last related score to the
// first), leaving out scores without a counterpart.
void CollectSameObjects(CScObject* object, CMPtrArray* list);

// A symbol of an unlinked kind in a bar (a bar's text, a chord symbol, a guitar symbol and the like) came into
// the related scores as a plain copy when it was placed, with no id to find it by. Appends, for every related
// score whose bar maps, the copy there: among the symbols of the same class at the same time in that bar the
// one whose stream is the symbol's, else the one that stands in the same place among them. Nothing for an
// object of a linked kind or outside a bar.
void CollectPlainCopies(CScObject* object, CMPtrArray* list);
// True for the placed symbols whose plain copies go when the full score's symbol is deleted: bar texts,
// chord symbols, technique words, guitar, single and rhythm symbols, system-exclusive symbols. Not for bar
// attributes (a clef's deletion re-places the notes behind it, which a plain deletion of the copy would not).
bool GoesWithItsPlainCopies(CScObject* object);

// Object locators: an object referred to by (super object, kind, object id), by its index in a process-wide
// list that the edit transaction empties at its start and end. -1 for a null object, one without id or
// without super object.
int AddObjectLocator(CScObject* object);
// The located object in score: the locator's super object mapped into score, then its first sub-object of the
// locator's kind and id. Null for an index outside the list or a null score.
CScObject* FindLocatedObject(int index, CScObject* score);
void ClearObjectLocators();
int GetObjectLocatorCount();

// Every related score gets the score's caret: the same bar and the score's caret time.
void SyncCaretToRelatedScores(CScScore* score);
// Every related score gets the score's current input voice.
void SyncVoiceToRelatedScores(CScScore* score);
// SetEditTarget(null, false) on every related score.
void ClearEditTargetOfRelatedScores(CScScore* score);
// Every related score's selection becomes a copy of the score's (CScSelect::CopySelectionFrom), from the last
// related score to the first.
void CopySelectionToRelatedScores(CScScore* score);
// The target score's selection becomes a copy of source; nothing when the target has no selection or source
// is that selection.
void CopySelectionToScore(CScScore* target, CScSelect* source);
// The score first, then its related scores from the last to the first.
void RebuildBarArraysOfRelatedScores(CScScore* score);
void RenumberBarsOfRelatedScores(CScScore* score);
