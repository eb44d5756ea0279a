#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"

#include "foundation/draw/CMDC.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"
#include "score/root/CScScore.h"

#include <QListWidget>
#include <QMouseEvent>

#include <vector>

namespace {

// The click cells of the editable diagram, in widget pixels. They fit the diagram drawn at 300 %: the first
// string 15 pixels from the left, strings about 11 apart, the grid's top line 93 pixels down and fret rows
// about 16 apart (the drawing's 15 plus the line); the string marks stand in the band just above the grid.
constexpr int kCellWidth = 11;
constexpr int kCellHeight = 16;
constexpr int kGridLeft = 15;
constexpr int kGridTop = 93;
constexpr int kMarkLeft = 13;
constexpr int kMarkTop = 72;
constexpr int kMarkBottom = 91;

// Finger bytes: 1 and 2 are the two marks above the grid, 3 + k a dot on fret row k.
constexpr unsigned char kMarkOne = 1;
constexpr unsigned char kMarkTwo = 2;
constexpr unsigned char kFirstDot = 3;

} // namespace

CDlgFret_Preview::CDlgFret_Preview(QWidget* parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("background: transparent;"));
}

void CDlgFret_Preview::SetListItem(QListWidget* list, QListWidgetItem* item)
{
    m_pListWidget = list;
    m_pListItem = item;
}

void CDlgFret_Preview::DrawPreview(CMDC* dc)
{
    CScScore* score = m_pChordSymbol ? m_pChordSymbol->GetScore() : nullptr;
    if (!dc || !score)
        return;
    const CMPoint oldOrigin = dc->GetWindowOrg();
    // The preview shows the diagram where the symbol stands, never where a drag in the score moved it.
    m_pChordSymbol->SetFretLeft(0);
    m_pChordSymbol->SetFretTop(0);
    if (m_bFretboardMode) {
        dc->SetWindowOrg(60, 10);
        m_pChordSymbol->DrawFretDiagram(dc, score);
    } else {
        // Room above the baseline for the name and to its left for the diagram's marks.
        dc->SetWindowOrg(60, 140);
        m_pChordSymbol->Draw(dc, score);
    }
    dc->SetWindowOrg(oldOrigin);
}

void CDlgFret_Preview::paintEvent(QPaintEvent*)
{
    if (!m_pChordSymbol)
        return;
    CMDC dc;
    if (!dc.BeginPaint(this, CMRect(rect())))
        return;
    DrawPreview(&dc);
    dc.EndPaint();
}

void CDlgFret_Preview::mousePressEvent(QMouseEvent* event)
{
    if (m_bEditable) {
        if (m_pChordSymbol)
            EditAt(event->pos().x(), event->pos().y());
        update();
        return;
    }
    if (m_pListWidget && m_pListItem)
        m_pListWidget->setCurrentItem(m_pListItem);
}

bool CDlgFret_Preview::EditAt(int x, int y)
{
    const int frets = m_pChordSymbol->GetNumOfFrets();
    const int strings = m_pChordSymbol->GetStringOfFrets();
    // A diagram whose bytes do not match its strings is damaged; the press leaves it alone.
    if (strings <= 0 || m_pChordSymbol->GetFingerPosCount() < strings)
        return false;
    std::vector<unsigned char> bytes(m_pChordSymbol->GetFingerPos(), m_pChordSymbol->GetFingerPos() + strings);
    if (x >= kMarkLeft && x <= kCellWidth * strings + 5 && y >= kMarkTop && y <= kMarkBottom) {
        int s = x / kCellWidth;
        if (s != 0)
            --s;
        // One mark toggles the other; a dot or an unset string takes the first.
        bytes[size_t(s)] = bytes[size_t(s)] == kMarkOne ? kMarkTwo : kMarkOne;
    } else if (x >= kGridLeft && y >= kGridTop) {
        const int s = (x - kGridLeft) / kCellWidth;
        const int f = (y - kGridTop) / kCellHeight;
        if (f >= frets || s >= strings)
            return false;
        bytes[size_t(s)] = static_cast<unsigned char>(kFirstDot + f);
    } else {
        return false;
    }
    m_pChordSymbol->SetFingerPos(bytes.data(), strings);
    return true;
}
