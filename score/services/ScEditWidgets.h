#pragma once

#include "foundation/core/CMPoint.h"

#include <QRect>

class CMDC;
class CScObject;
class CScScore;
class QWidget;

// One in-place editor widget of the editor (text, lyric, chord symbol, expression, dynamic, staff name, or
// the lyrics strip), as the score's edit controller sees it. The editor library makes them; the score only
// asks them to commit, move and go.
class ScInPlaceEditor
{
public:
    virtual ~ScInPlaceEditor();

    // Writes what the user typed into the score (in an edit transaction of the editor's own).
    virtual void CloseEdit() {}
    virtual void SetZoom(int percent) { (void)percent; }
    virtual void SetEditFocus() {}
    virtual void MoveBy(int dx, int dy) { (void)dx, (void)dy; }
    // The lyrics strip places itself again instead of moving.
    virtual void UpdatePosition() {}
    virtual void Repaint() {}
};

// What an editor is opened for. Points and rectangles are in score coordinates unless named device ones.
struct ScEditorRequest
{
    enum Kind
    {
        kText,
        kLyric,
        kChordSymbol,
        kExpression,
        kDynamic,
        kStaffName,
        kLyricStrip,
    };

    Kind nKind = kText;
    QWidget* pView = nullptr;
    CMDC* pViewDC = nullptr;
    CScScore* pScore = nullptr;
    // The object edited (null for a new one) and, for a new dynamic, the object it will hang under.
    CScObject* pObject = nullptr;
    CScObject* pOwner = nullptr;
    // Lyrics and chord symbols: the bar, the time in it (ticks) and the verse.
    CScObject* pBar = nullptr;
    int nTime = 0;
    int nVerse = 0;
    QRect rect;
    CMPoint ptDevice;
    bool bFlag = false;
    // Loaded without focus (a re-format of a text or lyric), not opened for typing.
    bool bLoadOnly = false;
};

// The editor's widgets, registered by the editor library at start-up. Until then nothing opens: every
// request answers null and the score goes on without an editor.
class ScEditWidgets
{
public:
    virtual ~ScEditWidgets();

    static ScEditWidgets* Get();
    static void Register(ScEditWidgets* widgets);
    static void Reset();

    // A new editor of the request's kind, shown in the view; null when none can be made.
    virtual ScInPlaceEditor* OpenEditor(const ScEditorRequest& request)
    {
        (void)request;
        return nullptr;
    }
    // Hides the working view's caret while an editor that binds to a place is open, and refreshes the views.
    virtual void HideCaretAndRefreshViews() {}
};
