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
    virtual void CloseEdit() = 0;
    virtual void SetZoom(int percent) = 0;
    virtual void SetEditFocus() = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    // The lyrics strip places itself again instead of moving.
    virtual void UpdatePosition() = 0;
    virtual void Repaint() = 0;
    // The area the text is typed into, in the device coordinates of the view the editor lies over (its
    // frame and handle margin left out); the horizontal ruler shows it as its grey zone.
    virtual QRect GetTextRect() const = 0;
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

// The editor's widgets, registered by the main window at start-up from the editor library's factory. Asked
// before anything registered them, a debug build stops at once; a release build warns and answers as the
// headless host. Tools and tests without a window register HeadlessScEditWidgets.
class ScEditWidgets
{
public:
    virtual ~ScEditWidgets();

    static ScEditWidgets* Get();
    // What is registered, null for nothing; for the code that registers, never for callers.
    static ScEditWidgets* GetRegistered();
    static void Register(ScEditWidgets* widgets);
    // Unregisters p only when it is the one registered, so that a later registration stays in force; true
    // when it was.
    static bool Unregister(const ScEditWidgets* p);
    static void Reset();

    // A new editor of the request's kind, shown in the view; null when none can be made.
    virtual ScInPlaceEditor* OpenEditor(const ScEditorRequest& request) = 0;
    // Hides the working view's caret while an editor that binds to a place is open, and refreshes the views.
    virtual void HideCaretAndRefreshViews() = 0;
};

// The answers of a program without editor widgets (batch conversion, tests of the model): nothing opens and
// the score goes on without an editor.
class HeadlessScEditWidgets : public ScEditWidgets
{
public:
    ScInPlaceEditor* OpenEditor(const ScEditorRequest&) override { return nullptr; }
    void HideCaretAndRefreshViews() override {}
};
