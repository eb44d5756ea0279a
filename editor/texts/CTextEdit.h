#pragma once

#include "editor/texts/CMTextEdit.h"
#include "score/texts/CMTE_FontInfo.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QSize>

class CScPage;
class CScScore;
class CScTextMsg;

// The in-place editor of a text on the page (a title, a composer line, a free text): the text's own block
// in a box over its frame at the view's zoom times the text's size, the text itself hidden meanwhile; or,
// opened by a text tool, an empty box in the kind's default font for a new text.
// Closing writes what was typed back as one undoable step ("MOFS"), each character keeping the font, size,
// style and colour the user gave it, and a second one ("MgMv") when the frame grew or the box was moved or
// sized by its handles (a bar's text moved to another bar goes to that bar; off every page the text is
// deleted instead); an emptied text is deleted in one step ("TxDl"); an unchanged one records nothing. A new
// text is made in one step ("GuTx") under the page where the box stands (an expression or lyric text under
// the bar there), nothing for a blank one; so are the words typed over a text that went while its box was
// open.
class CTextEdit : public CMTextEdit
{
    Q_OBJECT

public:
    explicit CTextEdit(const ScEditorRequest& request);
    ~CTextEdit() override;

    // The factory's maker of the text slot: the box over the request's rectangle (device units of the view).
    static ScInPlaceEditor* Make(const ScEditorRequest& request);

    void CloseEdit() override;
    // Escape ends the editing as a click elsewhere does, keeping what was typed (Return starts a new line).
    bool OnKeyDown(int key, int modifiers) override;
    bool ClosesOnEscape() const override { return true; }

    // The kind of the text a tool is placing, 0 when the score's edit object is no text.
    int GetEditTextKind() const;
    // Fills a font record with the score's font and colour for texts of the kind being placed; the record
    // stays as it was for another kind or without the score's head fonts.
    void GetDefaultFontInfo(CMTE_FontInfo* info) const;

    // Dragging the frame's border moves the box, dragging a handle sizes it (screen pixels). The box stays on
    // the pages: its top-left is kept inside the nearest page, its size within the page and never below what
    // one line needs.
    void OnFrameMove(int dx, int dy, bool body) override;
    void OnFrameResize(int dw, int dh) override;

private:
    // The view's context that maps its pixels to the drawing plane; null without one.
    CMDC* ViewDC() const;
    void ResizeBox(QSize change);
    void ShowTextAgain();
    // Where the box stands on the drawing plane (model units); false without the view's context.
    bool GetBoxOrigin(CMPoint* origin) const;
    void DeleteText(CScScore* score, CScTextMsg* text);
    // The frame after the content: grown to what was typed, moved with the box; inside the step of the words
    // when they changed.
    // Where the box was moved since it opened, and the page and place under it there (none for a column's
    // text, which keeps its place across the page).
    struct FrameMove
    {
        bool bMoved = false;
        CMPoint now;
        CScPage* pPage = nullptr;
        QPoint inPage;
    };
    FrameMove FindFrameMove(CScScore* score, CScTextMsg* text) const;
    void WriteFrame(CScScore* score, CScTextMsg* text, bool typed, const FrameMove& move);
    void CreateText(CScScore* score, const QByteArray& block);
    // A text loaded only to be laid out again (PassTextThroughEditor): its frame fitted to it.
    void RefitFrame(CScScore* score, CScTextMsg* text);

    QPointer<CScScore> m_pScore;
    QPointer<CScTextMsg> m_pText;
    QByteArray m_original;
    // The box's origin on the drawing plane when it opened: a box that stands elsewhere at closing moved.
    CMPoint m_ptOpenedAt;
    bool m_bHasOpenedAt = false;
    // Opened by a text tool for a new text of this kind.
    bool m_bNewText = false;
    QPointer<CScTextMsg> m_pTool;
    unsigned char m_nNewKind = 0;
    bool m_bLoadOnly = false;
    // The handles sized the box: its size at closing is the text's frame.
    bool m_bResized = false;
    // The frame of the text the box opened over (model units at size percent 100).
    QSize m_openedFrame{0, 0};
    bool m_bConverted = false;
    bool m_bClosed = false;
};
