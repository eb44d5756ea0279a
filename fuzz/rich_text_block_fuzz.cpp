// Feeds arbitrary bytes to the stored rich-text block reader, as blocks arrive from score files and the
// clipboard. A read either fails cleanly, leaving the minimal document, or gives a view whose block, saved
// and loaded again, saves to the very same bytes. The earlier recognition form is converted as the text
// symbol reader converts it, and what it gives must read as a stored block.

#include "fuzz/FuzzProgram.h"
#include "score/texts/CTextEditView.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpFuzzProgram();
    const QByteArray block(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (CTextEditView::IsLegacyBlock(block)) {
        QByteArray converted;
        if (CTextEditView::ConvertLegacyBlock(block, &converted)) {
            CTextEditView view;
            if (!view.LoadRichText(converted))
                std::abort();
        }
        return 0;
    }
    CTextEditView view;
    if (!view.LoadRichText(block)) {
        if (view.GetUnitCount() != 1 || view.GetStyleCount() != 1 || view.GetParagCount() != 1)
            std::abort();
        return 0;
    }
    if (view.GetStyleCount() != view.GetUnitCount())
        std::abort();
    QByteArray first;
    view.SaveRichText(&first);
    CTextEditView again;
    if (!again.LoadRichText(first))
        std::abort();
    QByteArray second;
    again.SaveRichText(&second);
    if (second != first)
        std::abort();
    return 0;
}
