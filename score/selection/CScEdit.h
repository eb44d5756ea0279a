#pragma once

#include "foundation/core/CMPoint.h"

#include <QPointer>
#include <QRect>
#include <memory>

class CMDC;
class CScObject;
class CScScore;
class ScInPlaceEditor;
class QMetaObject;
class QPoint;
class QWidget;

// The in-place edit controller of one score: the object being placed (a palette symbol or a new chord that
// follows the mouse until a click places it; while there is one the score is in edit status and its mouse
// events come here instead of to the selection), the object suspended when that edit ended, the note-input
// target, and the in-place editor widgets (text, lyric with its strip, chord symbol, expression, dynamic,
// staff name), at most one open at a time. The widgets come from the editor through ScEditWidgets; the
// score links none.
class CScEdit
{
public:
    explicit CScEdit(CScScore* score);
    virtual ~CScEdit();
    CScEdit(const CScEdit&) = delete;
    CScEdit& operator=(const CScEdit&) = delete;

    CScObject* GetEditObject() const { return m_pEditObject.data(); }
    bool IsEditStatus() const { return !m_pEditObject.isNull(); }
    // Makes an object the one being edited as it stands (the note tools that create their own object).
    void SetEditObject(CScObject* object) { m_pEditObject = object; }
    CScObject* GetSuspendedObject() const { return m_pSuspended.data(); }
    CScObject* GetEditTarget() const { return m_pEditTarget.data(); }
    // True while a chord or rest is placed, nothing is selected and a target is set.
    bool IsNoteEditTarget() const;
    // A head or rest, taken only while a chord or rest is being placed; anything else clears the target.
    void SetInputTarget(CScObject* object);

    QWidget* GetEditView() const { return m_pEditView; }
    void SetEditView(QWidget* view) { m_pEditView = view; }
    CMDC* GetEditViewDC() const { return m_pEditViewDC; }
    void SetEditViewDC(CMDC* dc) { m_pEditViewDC = dc; }

    // ---- edit status
    CScObject* BeginCreateObject(const QMetaObject* meta);
    void EndEdit(bool refresh);
    void SuspendEditObject(CScObject* object);
    // The edit-status command: the suspended object again, or a new quarter chord of one head.
    void ResumeEdit();

    // ---- mouse events while in edit status (points in score coordinates)
    bool UpdateCursor(CMDC* dc, QPoint* point, int modifiers);
    bool MouseDown(CMDC* dc, QPoint* point, int modifiers);
    bool MouseUp(CMDC* dc, QPoint* point, int modifiers);
    bool MouseMove(CMDC* dc, QPoint* point, int modifiers);
    bool DoubleClick(CMDC* dc, QPoint* point, int modifiers);
    // Draws the object being placed into the edit view at a point (score coordinates).
    void DrawEditPreview(QPoint* point);

    // ---- in-place editors
    ScInPlaceEditor* GetTextEdit() const { return m_pTextEdit.get(); }
    ScInPlaceEditor* GetLyricEdit() const { return m_pLyricEdit.get(); }
    ScInPlaceEditor* GetChordSymbolEdit() const { return m_pChordSymbolEdit.get(); }
    ScInPlaceEditor* GetExpressionEdit() const { return m_pExpressionEdit.get(); }
    ScInPlaceEditor* GetDynamicEdit() const { return m_pDynamicEdit.get(); }
    ScInPlaceEditor* GetStaffNameEdit() const { return m_pStaffNameEdit.get(); }
    ScInPlaceEditor* GetLyricCtrl() const { return m_pLyricCtrl.get(); }
    // The first open editor (text, lyric, chord symbol, expression, dynamic, staff name); not the strip.
    ScInPlaceEditor* GetActiveEditWidget() const;

    void OpenTextEdit(QRect rect, CScObject* text, int zoom);
    void LoadTextEdit(CScObject* text, QRect rect, int zoom);
    void OpenLyricEdit(CScObject* bar, int time, int verse, int zoom, CScObject* lyric);
    void LoadLyricEdit(CScObject* bar, int time, int verse, CScObject* lyric);
    void RecreateLyricCtrl();
    void OpenChordSymbolEdit(CScObject* bar, CScObject* object, int zoom, bool flag);
    void OpenExpressionEdit(CMPoint point, CScObject* expression, int zoom);
    void OpenDynamicEdit(CMPoint point, CScObject* owner, CScObject* dynamic, int zoom);
    void OpenStaffNameEdit(CMPoint point, CScObject* staffName, int zoom);
    // Commits and closes every open editor, the text editor as the others: what was typed before a click
    // elsewhere, a zoom or a page change is kept.
    void CloseEditWidgets();
    void MoveEditWidgets(int dx, int dy);
    // An editor destroyed from outside (with the view it is a child widget of) is let go without a commit
    // and without being deleted again.
    void ForgetEditWidget(ScInPlaceEditor* editor);

private:
    // Passes one mouse operation to the object being edited (the steps they share).
    template <typename Call> bool PassMouse(CMDC* dc, QPoint* point, int operation, Call call);
    std::unique_ptr<ScInPlaceEditor> Open(int kind, CScObject* object, CScObject* owner, CScObject* bar,
                                          int time, int verse, QRect rect, CMPoint devicePoint, bool flag,
                                          bool loadOnly);
    CMPoint ToDevice(CMPoint point) const;
    void InvalidatePageOf(CScObject* object);

    QPointer<CScObject> m_pEditObject;
    QPointer<CScScore> m_pScore;
    QWidget* m_pEditView = nullptr;
    CMDC* m_pEditViewDC = nullptr;
    std::unique_ptr<ScInPlaceEditor> m_pTextEdit;
    std::unique_ptr<ScInPlaceEditor> m_pLyricEdit;
    std::unique_ptr<ScInPlaceEditor> m_pChordSymbolEdit;
    std::unique_ptr<ScInPlaceEditor> m_pExpressionEdit;
    std::unique_ptr<ScInPlaceEditor> m_pDynamicEdit;
    std::unique_ptr<ScInPlaceEditor> m_pStaffNameEdit;
    std::unique_ptr<ScInPlaceEditor> m_pLyricCtrl;
    QPointer<CScObject> m_pSuspended;
    QPointer<CScObject> m_pEditTarget;
};
