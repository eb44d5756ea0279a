#pragma once

#include "score/core/CScObject.h"

#include <QPointer>
#include <memory>

class CScActionManager;
class CScBar;
class CScDefPartScoreList;
class CScPage;
class CScPartList;
class CScScoreHeadSize;
class CScScoreHeadVoice;
class CScSelect;
class CScUsrPartScoreList;

// The root of one score (kind "SDOC"). It owns the score's undo manager, selection, settings objects, part
// list and the two lists of its part scores, and keeps the caret and the note-input target. A part score
// (CScPartScore, "PSdo") is a score too; it records its edits in its main score's undo manager.
//
// This is the share of the score root that the object core, the undo manager and the edit transaction need:
// the caret is kept by bar and time without note search, there is no in-place editor yet (the input target is
// stored directly), and the completion of edit actions knows the codes whose work the core can do itself.
// Chunk, pages, drawing and the score-wide edit operations are completed with the score root.
class CScScore : public CScObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit CScScore(CScObject* superObject = nullptr);
    ~CScScore() override;

    // A part score answers its main score's manager; a score without one (a part score outside a main score)
    // its own.
    CScActionManager* GetActionManager() override;
    CScSelect* GetSelect() override;
    CScScoreHeadSize* GetHeadSize() const { return m_pHeadSize; }
    CScScoreHeadVoice* GetHeadVoice() const { return m_pHeadVoice; }
    CScPartList* GetPartList() const { return m_pPartList; }
    CScDefPartScoreList* GetDefPartScoreList() const { return m_pDefPartScoreList; }
    CScUsrPartScoreList* GetUsrPartScoreList() const { return m_pUsrPartScoreList; }
    // "INSL" answers the score's own part list; other kinds as for any object.
    CScObject* GetSuperObjectOfKind(int kind) override;

    // True exactly for kind "PSdo".
    bool IsPartScore() const;
    // The main score of a part score (the score that holds the list it lies in); null for a main score.
    CScScore* GetParentScore();

    // Application mode 2: the scan layout, in which objects keep their stored x.
    bool IsScanAppMode() const;
    bool IsScoreLocked() const { return false; }

    // Drawing support for object lists. The score keeps no clip rectangles and no refresh area yet, so there
    // is nothing to move and every object lies in the area to draw.
    void OffsetClipRects(int dx, int dy);
    bool IsInRefreshRect(CScObject* object);

    // Caret: a bar and a place in it. x is in model units from the column's left edge, time in ticks.
    void SetCaretBar(CScBar* bar);
    CScBar* GetSettedCaretBar() const;
    // The current bar: the caret bar (range selections do not decide it yet).
    CScBar* GetCurrentBar(bool caretOnly);
    // The page that holds the current bar, else the stored current page.
    CScPage* GetCurrentPage(bool caretOnly);
    void SetCurrentPage(CScPage* page);
    // Stores x and derives the caret time and offset from the caret bar's column; nothing without a caret bar
    // or column.
    void SetCaretPos(int x);
    // The caret x recomputed from the caret time, so the caret follows re-spacing; 0 when the current bar is
    // not the caret bar or has no column.
    int GetCaretTimeSlice(bool caretOnly);
    short GetCaretTime();
    void SetCaretTime(int ticks);
    // Caret bar without the signal, the time set, the bar's page made current.
    void SetCaretBarAndTime(CScBar* bar, int ticks);

    // Note-input target. With refresh the object also becomes the last edit target (kept in the main score)
    // and the related scores lose their targets.
    void SetEditTarget(CScObject* object, bool refresh);
    CScObject* GetEditTarget() const;
    // SetEditTarget(object, true) on the object's own score; null clears this score's target.
    void SetEditTargetOf(CScObject* object);
    void SetLastEditTarget(CScObject* object);
    CScObject* GetLastEditTarget();

    // Completion of edit actions in this score when a transaction on a related score ends.
    void* PrepareActionData(int code, void* data) override;
    void CompleteAction(int code, void* data) override;
    void FreeActionData(int code, void* data) override;

signals:
    void caretBarChanged(int nIndex);

private:
    CScScore* GetMainScore();

    std::unique_ptr<CScActionManager> m_pActionManager;
    CScSelect* m_pSelect = nullptr;
    CScScoreHeadSize* m_pHeadSize = nullptr;
    CScScoreHeadVoice* m_pHeadVoice = nullptr;
    CScPartList* m_pPartList = nullptr;
    CScDefPartScoreList* m_pDefPartScoreList = nullptr;
    CScUsrPartScoreList* m_pUsrPartScoreList = nullptr;
    QPointer<CScPage> m_pCurrentPage;
    QPointer<CScBar> m_pCaretBar;
    short m_nCaretX = 0;
    short m_nCaretTime = 0;
    int m_nCaretOffset = 0;
    QPointer<CScObject> m_pEditTarget;
    QPointer<CScObject> m_pLastEditTarget;
};
