// The texts the engine read in boxes beside a staff: each becomes a common text in the bar under the box's
// left edge, its point size estimated from the box height and the shapes of its characters, laid out as rich
// text in the builder's text view.

#include "recognition/builder/CLoadSem.h"

#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"
#include "score/texts/CScTextMsg.h"
#include "score/texts/CTextEditView.h"

#include <cstring>

namespace {

// The logical resolution the text view lays out at (it has no device of its own).
constexpr double kViewDpi = 96.0;

bool IsMark(QChar c)
{
    const ushort u = c.unicode();
    return u == ',' || u == '-' || u == '.' || u == '_' || u == 34 || u == 39 || u == 96 || u == 30;
}

bool IsXHeight(QChar c)
{
    const ushort u = c.unicode();
    static const char kShort[] = "acemnorstuvwxz";
    return u == ',' || u == '-' || u == '.' || u == '_' || u > 'z' ||
           (u < 128 && std::strchr(kShort, u) && u);
}

// Empties the view for the next record: the minimal document of the end marker with a first style and one
// paragraph. The view is never shown; its lines break as an off-screen view's, at 1000 device units.
void ResetView(CTextEditView* view)
{
    view->ClearDocument();
    view->SetFixedDeviceSize(1000, 1000);
    view->InitText();
}

} // namespace

CTextEditView* CLoadSem::GetTextView()
{
    if (m_pTextView)
        return m_pTextView;
    if (!m_ownTextView) {
        m_ownTextView = std::make_shared<CTextEditView>();
        ResetView(m_ownTextView.get());
    }
    return m_ownTextView.get();
}

int CLoadSem::ClassifyTextShape(const QString& text)
{
    if (text.isEmpty())
        return 0;
    bool marks = true;
    bool xHeight = true;
    for (QChar c : text) {
        marks = marks && IsMark(c);
        xHeight = xHeight && IsXHeight(c);
    }
    return marks ? 2 : xHeight ? 1 : 0;
}

int CLoadSem::ShrinkSizeForDescenders(int nSize, const QString& text)
{
    for (QChar c : QStringLiteral(",gjpqy")) {
        if (text.contains(c))
            return static_cast<int>(nSize / 1.1);
    }
    return nSize;
}

void CLoadSem::LoadRecognizedTexts(CScSystem* system, CScStaff* staff, const SEMStaff& record)
{
    if (!record.pRecognizedTexts)
        return;
    CTextEditView* view = GetTextView();
    for (int k = 0; k < record.nRecognizedTextCount; ++k) {
        const SEMRecognizedText& box = record.pRecognizedTexts[k];
        int offset = 0;
        CScBar* bar = FindBarAtX(system, staff, box.nX1, &offset);
        if (!bar) {
            ResetView(view);
            continue;
        }
        int x = offset - 20;
        int y = GetStemEndY(box.nY1) - 20;
        const QString text = box.pText ? QString::fromUtf8(box.pText) : QString();
        const int n = text.size();
        const double scale = kViewDpi * 4.6 / 96.0;
        int size = static_cast<int>(PixelToModel(box.nY2 - box.nY1) / scale);
        switch (ClassifyTextShape(text)) {
        case 1:
            y -= size > 16 ? 34 : 14;
            size = static_cast<int>(size * 1.25);
            break;
        case 2:
            size *= 4;
            if (size < 5)
                size = 8;
            break;
        default:
            size = ShrinkSizeForDescenders(size, text);
        }
        const int frameWidth = static_cast<int>(static_cast<double>(n) * size * kViewDpi * 2 / 96.0);
        const int frameHeight = static_cast<int>(static_cast<double>(size) * 3 * kViewDpi / 96.0);
        // Each character goes in before the end marker with its own copy of the recognised style.
        CTextStyle style = view->GetInsertStyle();
        style.SetHSpace(1);
        style.SetFontSize(size);
        bool laidOut = true;
        for (int i = 0; i < n; ++i) {
            if (!view->GetParagAt(i)) {
                laidOut = false;
                break;
            }
            view->InsertCharAt(i, text.at(i));
            view->InsertStyle(i, text.at(i), &style);
            view->SetCaretPos(i + 1);
        }
        if (!laidOut) {
            // A view without paragraphs cannot lay out this staff's texts; it is left empty for the next.
            ResetView(view);
            return;
        }
        // A line feed the reader returned opens a paragraph of its own.
        view->NormalizeText();
        view->LayoutText();
        QByteArray block;
        view->SaveRichText(&block);
        auto* made = new CScTextMsg(bar);
        made->SetKind(0);
        made->SetWidth(PixelToModel(frameWidth) + 40);
        made->SetHeight(PixelToModel(frameHeight) + 40);
        made->SetText(CMString(text));
        made->SetBuffer(block);
        made->GetFont().setPointSize(qMax(1, size));
        bar->AddSubObject(made);
        made->SetPosX(x);
        made->SetPosY(y);
        made->Invalidate();
        ResetView(view);
    }
}
