#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"
#include "score/texts/CMTE_FontInfo.h"
#include "score/texts/CMTE_Property.h"

#include <QByteArray>

#include <memory>

class CMDC;
class CTextEditView;
class QPoint;

// The controller of an in-place rich-text editor: it owns the text view and is the one place through which
// hosts read and change the edited text, its properties and the view's settings. It touches no widget, so
// that editors used without a screen (and the recognition worker) can make one; the frame widget of the
// editor library derives from it. The static services work on stored blocks through a view of their own.
class CMTextEditor
{
public:
    CMTextEditor();
    virtual ~CMTextEditor();
    CMTextEditor(const CMTextEditor&) = delete;
    CMTextEditor& operator=(const CMTextEditor&) = delete;

    // After SetData succeeded, InsertText, SetFontSize, SetHSpace and a line-space change.
    virtual void OnTextChanged() {}
    // Asked before the view handles a key (Qt key code and modifiers); true when the host consumed it.
    virtual bool OnKeyDown(int key, int modifiers);
    // Asked before the view's context menu (global point); true when the host handled it.
    virtual bool OnContextMenu(const QPoint& point, int flags);

    CTextEditView* GetTextEditView() const { return m_pView.get(); }
    // The minimal document, to be filled with InsertText.
    void InitEdit();

    bool SetData(const QByteArray& block);
    bool GetData(QByteArray* block) const;
    // The text without end markers.
    CMString GetText() const;
    void InsertText(const QString& text);
    void InsertReturn();
    void SelectAll();
    void Clear();
    void ClearText();
    void ReplaceText(const QString& text);
    bool IsEmpty() const;
    int GetTextLength() const;
    bool IsChanged() const;
    void SetChanged(bool changed);
    int GetLimitLength() const;
    void SetLimitLength(int limit);
    void SetBankakOnlyInput(bool only);
    void SetIgnoreSpaceKey(bool ignore);
    void SetOneStyleMode(bool one);
    void SetEnableContextmenuItems(int mask);
    void SetZoom(int percent);
    int GetTextHeight(int first, int last) const;

    CMString GetFontName() const;
    void SetFontName(const CMString& name);
    int GetFontSize() const;
    void SetFontSize(int size);
    int GetFontStyle() const;
    void SetFontStyle(int style);
    CMColorRef GetColor() const;
    void SetColor(const CMColorRef& color);
    int GetHSpace() const;
    void SetHSpace(int space);
    bool GetVSpaceMode() const;
    void SetVSpaceMode(bool automatic);
    int GetVSpaceValue() const;
    void SetVSpaceValue(int value);
    int GetLineAdjust() const;
    void SetLineAdjust(int adjust);
    void GetCurFontInfo(CMTE_FontInfo* info) const;
    // Mask 0x01 name, 0x04 size, 0x02 style, 0x08 colour, applied in that order.
    virtual void SetFontInfo(const CMTE_FontInfo& info, int mask);

    static CMString GetPlainText(const QByteArray& block);
    static void GetDataProperty(const QByteArray& block, CMTE_Property* property, QByteArray* summary);
    static bool SetDataProperty(QByteArray* block, const CMTE_Property& property, int mask);
    static int DrawData(CMDC* dc, const QByteArray& block, CMString* text, QByteArray* summary, const CMRect& rect,
                        int zoom, const CMColorRef* color);
    static CMRect GetDataExtent(CMDC* dc, const QByteArray& block, CMString* text, QByteArray* summary, int zoom);
    static void DrawDataAt(CMDC* dc, const QByteArray& block, CMPoint from, CMPoint to, int width, int zoom,
                           const CMColorRef* color);

private:
    std::unique_ptr<CTextEditView> m_pView;
};
