/*
 * Carries rich-text contents between memory buffers and the text editor as opaque bytes. Making or
 * reading plain text runs a temporary editor that lives only for the call.
 */
#include "score/texts/RichTextLine.h"

#include "foundation/draw/CMDC.h"
#include "score/texts/CMTextEditor.h"

#include <QByteArray>

#include <algorithm>

namespace RichTextLine {

namespace {

QByteArray Bytes(const CMMemBuffer& content)
{
    return QByteArray(reinterpret_cast<const char*>(content.GetBuffer()), content.GetBufferSize());
}

} // namespace

bool Load(CMTextEditor* editor, const CMMemBuffer& content)
{
    return editor && editor->SetData(Bytes(content));
}

CMMemBuffer Save(const CMTextEditor& editor)
{
    QByteArray block;
    editor.GetData(&block);
    CMMemBuffer content;
    content.SetBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    return content;
}

int QuarterLineHeight(const CMTextEditor& editor)
{
    // Integer division drops the remainder: a height of 30 gives 7. Heights below 8 give 1, so the
    // result is never 0.
    return std::max(1, editor.GetTextHeight(0, 0) / 4);
}

CMMemBuffer MakeContent(const QString& text)
{
    CMTextEditor editor;
    editor.InitEdit();
    if (!text.isEmpty())
        editor.InsertText(text);
    return Save(editor);
}

bool ReadText(const CMMemBuffer& content, QString* text)
{
    if (!text)
        return false;
    CMTextEditor editor;
    editor.InitEdit();
    // A content that fails to load returns before the assignment, leaving the caller's string as
    // it was.
    if (!Load(&editor, content))
        return false;
    *text = QString(editor.GetText());
    return true;
}

void Draw(CMDC* dc, const CMMemBuffer& content, CMPoint a, CMPoint b, int width, int zoom,
          const CMColorRef* color)
{
    // An empty content and a null or inactive context also draw nothing.
    if (!dc || !dc->isActive() || (a.x() == b.x() && a.y() == b.y()) || content.GetBufferSize() == 0)
        return;
    CMTextEditor::DrawDataAt(dc, Bytes(content), a, b, width, zoom, color);
}

} // namespace RichTextLine
