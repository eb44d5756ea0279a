/*
 * Passes a host's calls on to the text view it owns and adds a thin layer of its own: it strips
 * end markers from text going in and out, switches undo off while the whole text is replaced, and
 * reports certain changes through the virtual OnTextChanged. The edited text lives in the view;
 * the controller holds no copy. InitEdit gives the view the minimal document that text is then put
 * into. The static services hand stored blocks to static functions of the view, except
 * GetPlainText, which loads the block into a temporary controller.
 */
#include "score/texts/CMTextEditor.h"

#include "score/texts/CTextEditView.h"

CMTextEditor::CMTextEditor() : m_pView(std::make_unique<CTextEditView>())
{
    // The view keeps a way back to this controller, which is why the class can be neither copied
    // nor assigned.
    m_pView->SetController(this);
}

// Defined here because the header only declares CTextEditView, and unique_ptr needs the complete
// type to delete it.
CMTextEditor::~CMTextEditor() = default;

bool CMTextEditor::OnKeyDown(int, int)
{
    return false;
}

bool CMTextEditor::OnContextMenu(const QPoint&, int)
{
    return false;
}

void CMTextEditor::InitEdit()
{
    m_pView->ClearDocument();
    m_pView->InitText();
}

bool CMTextEditor::SetData(const QByteArray& block)
{
    const bool read = m_pView->LoadRichText(block);
    // A block that fails to load is not reported as a change; the caller learns of it from the
    // result.
    if (read)
        OnTextChanged();
    return read;
}

bool CMTextEditor::GetData(QByteArray* block) const
{
    return m_pView->SaveRichText(block);
}

CMString CMTextEditor::GetText() const
{
    QString text = m_pView->GetText();
    // The last unit decides whether anything is stripped, but then every end marker in the text
    // goes, not just the last.
    if (!text.isEmpty() && text.at(text.size() - 1).unicode() == CTextEditView::kEndMarker)
        text.remove(QChar(CTextEditView::kEndMarker));
    return CMString(text);
}

void CMTextEditor::InsertText(const QString& text)
{
    QString inserted = text;
    // Text taken from another view may carry its closing end marker; one is dropped so that it
    // does not land in the middle of this document.
    if (!inserted.isEmpty() && inserted.at(inserted.size() - 1).unicode() == CTextEditView::kEndMarker)
        inserted.chop(1);
    m_pView->InsertString(inserted);
    OnTextChanged();
}

void CMTextEditor::InsertReturn()
{
    m_pView->InsertParagraphBreakAndRefresh();
}

void CMTextEditor::SelectAll()
{
    m_pView->SelectAll();
}

void CMTextEditor::Clear()
{
    m_pView->ClearDocument();
    m_pView->InitText();
}

void CMTextEditor::ClearText()
{
    // The caller's undo setting is saved and put back, so clearing works the same whether undo was
    // on or off. OnTextChanged is not called from here.
    const bool undo = m_pView->GetUndoEnable();
    m_pView->SetUndoEnable(false);
    SelectAll();
    Clear();
    m_pView->SetUndoEnable(undo);
}

void CMTextEditor::ReplaceText(const QString& text)
{
    const bool undo = m_pView->GetUndoEnable();
    m_pView->SetUndoEnable(false);
    SelectAll();
    Clear();
    // InsertText calls OnTextChanged while undo is still off, so a handler that edits the text
    // does so under that setting.
    InsertText(text);
    m_pView->SetUndoEnable(undo);
}

bool CMTextEditor::IsEmpty() const
{
    return GetTextLength() == 0;
}

int CMTextEditor::GetTextLength() const
{
    // The closing end marker counts as a unit but not as text: 6 units give a length of 5. A view
    // without units gives 0, not -1.
    return std::max(0, m_pView->GetUnitCount() - 1);
}

bool CMTextEditor::IsChanged() const
{
    return m_pView->IsChanged();
}

void CMTextEditor::SetChanged(bool changed)
{
    m_pView->SetChanged(changed);
}

int CMTextEditor::GetLimitLength() const
{
    return m_pView->GetLimitLength();
}

void CMTextEditor::SetLimitLength(int limit)
{
    m_pView->SetLimitLength(limit);
}

void CMTextEditor::SetBankakOnlyInput(bool only)
{
    m_pView->SetBankakOnlyInput(only);
}

void CMTextEditor::SetIgnoreSpaceKey(bool ignore)
{
    m_pView->SetIgnoreSpaceKey(ignore);
}

void CMTextEditor::SetOneStyleMode(bool one)
{
    m_pView->SetOneStyleMode(one);
}

void CMTextEditor::SetEnableContextmenuItems(int mask)
{
    m_pView->SetEnableContextmenuItems(mask);
}

void CMTextEditor::SetZoom(int percent)
{
    m_pView->SetViewZoom(percent);
}

int CMTextEditor::GetTextHeight(int first, int last) const
{
    return m_pView->GetLinesHeight(first, last);
}

CMString CMTextEditor::GetFontName() const
{
    return m_pView->GetFontName();
}

void CMTextEditor::SetFontName(const CMString& name)
{
    m_pView->SetFontName(name);
}

int CMTextEditor::GetFontSize() const
{
    return m_pView->GetFontSize();
}

void CMTextEditor::SetFontSize(int size)
{
    m_pView->SetFontSize(size);
    OnTextChanged();
}

int CMTextEditor::GetFontStyle() const
{
    return m_pView->GetFontStyle();
}

void CMTextEditor::SetFontStyle(int style)
{
    m_pView->SetFontStyle(style);
}

CMColorRef CMTextEditor::GetColor() const
{
    return m_pView->GetColor();
}

void CMTextEditor::SetColor(const CMColorRef& color)
{
    m_pView->SetColor(color);
}

int CMTextEditor::GetHSpace() const
{
    return m_pView->GetHSpace();
}

void CMTextEditor::SetHSpace(int space)
{
    m_pView->SetHSpace(space);
    OnTextChanged();
}

bool CMTextEditor::GetVSpaceMode() const
{
    return m_pView->GetVSpaceMode();
}

void CMTextEditor::SetVSpaceMode(bool automatic)
{
    m_pView->SetVSpaceMode(automatic);
}

int CMTextEditor::GetVSpaceValue() const
{
    return m_pView->GetVSpaceValue();
}

void CMTextEditor::SetVSpaceValue(int value)
{
    m_pView->SetVSpaceValue(value);
}

int CMTextEditor::GetLineAdjust() const
{
    return m_pView->GetLineAdjust();
}

void CMTextEditor::SetLineAdjust(int adjust)
{
    m_pView->SetLineAdjust(adjust);
}

void CMTextEditor::GetCurFontInfo(CMTE_FontInfo* info) const
{
    if (!info)
        return;
    // The record's fields are narrower than the view's values: the size is cut to a short and the
    // style to its low 8 bits.
    info->faceName = GetFontName();
    info->nSize = static_cast<short>(GetFontSize());
    info->nStyle = static_cast<unsigned char>(GetFontStyle());
    info->color = GetColor();
}

void CMTextEditor::SetFontInfo(const CMTE_FontInfo& info, int mask)
{
    // The bits match CMTE_Property's kFontName, kFontSize, kFontStyle and kColor. Of the four
    // setters only SetFontSize calls OnTextChanged itself.
    if (mask & 0x01)
        SetFontName(info.faceName);
    if (mask & 0x04)
        SetFontSize(info.nSize);
    if (mask & 0x02)
        SetFontStyle(info.nStyle);
    if (mask & 0x08)
        SetColor(info.color);
}

CMString CMTextEditor::GetPlainText(const QByteArray& block)
{
    CMTextEditor editor;
    // The document is set up before the block is loaded. The result of SetData is not looked at,
    // so after a failed load the text returned is whatever the view holds then.
    editor.InitEdit();
    editor.SetData(block);
    return editor.GetText();
}

void CMTextEditor::GetDataProperty(const QByteArray& block, CMTE_Property* property, QByteArray* summary)
{
    CTextEditView::GetTextProperty(block, property, summary);
}

bool CMTextEditor::SetDataProperty(QByteArray* block, const CMTE_Property& property, int mask)
{
    return CTextEditView::SetTextProperty(block, property, mask);
}

int CMTextEditor::DrawData(CMDC* dc, const QByteArray& block, CMString* text, QByteArray* summary,
                           const CMRect& rect, int zoom, const CMColorRef* color)
{
    return CTextEditView::DrawTextBlock(dc, block, text, summary, rect, zoom, color);
}

CMRect CMTextEditor::GetDataExtent(CMDC* dc, const QByteArray& block, CMString* text, QByteArray* summary, int zoom)
{
    return CTextEditView::MeasureTextBlock(dc, block, text, summary, zoom);
}

void CMTextEditor::DrawDataAt(CMDC* dc, const QByteArray& block, CMPoint from, CMPoint to, int width, int zoom,
                              const CMColorRef* color)
{
    CTextEditView::DrawTextBlockRotated(dc, block, from, to, width, zoom, color);
}
