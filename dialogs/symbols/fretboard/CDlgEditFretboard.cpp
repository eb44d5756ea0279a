/*
 * Edits one fret diagram on a private copy of a chord symbol. The spin boxes and buttons write
 * into that copy through their slots, and clicks in the preview change the same copy, so nothing
 * is left to collect on OK. The slots do nothing until SetChordSymbol has supplied a symbol. A
 * changed string or fret count is stored first, then the byte buffers are fitted to it, then the
 * preview repaints.
 */
#include "dialogs/symbols/fretboard/CDlgEditFretboard.h"

#include "dialogs/symbols/fretboard/CDlgFret_Preview.h"
#include "dialogs/symbols/fretboard/ChordSymbolCopy.h"
#include "score/chordsymbols/CScChordSymbolMsg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMinCount = 3;
constexpr int kMaxCount = 8;
// Only the up button checks this limit: a diagram that arrives at fret 21 keeps it, cannot go
// higher and comes back to 20 with one press down.
constexpr unsigned char kMaxBaseFret = 20;
// The editor draws the diagram three times its size, so that a string and a fret row are easy to hit.
constexpr short kEditorDiagramPercent = 300;

// n bytes: the first of the old ones kept, the rest 0.
std::vector<unsigned char> Resized(const unsigned char* bytes, int count, int n)
{
    // A negative n gives an empty vector here rather than a huge size after the conversion to
    // size_t.
    std::vector<unsigned char> out(size_t(std::max(n, 0)), 0);
    // Stops at the shorter length: 6 bytes cut to 4 lose the last two, 6 grown to 8 end in two
    // zeros.
    for (int i = 0; i < n && i < count; ++i)
        out[size_t(i)] = bytes[i];
    return out;
}

} // namespace

CDlgEditFretboard::CDlgEditFretboard(QWidget* parent)
    : QDialog(parent), m_pPreview(new CDlgFret_Preview(this)), m_pStrings(new QSpinBox(this)),
      m_pFrets(new QSpinBox(this)), m_pUp(new QToolButton(this)), m_pDown(new QToolButton(this)),
      m_pDelete(new QPushButton(tr("Delete"), this)),
      m_pButtons(new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, this))
{
    setObjectName(QStringLiteral("CDlgEditFretboard"));
    setWindowTitle(tr("Edit Fretboard"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(500, 408);

    // The diagram on white; the preview itself is transparent over it.
    auto* ground = new QWidget(this);
    ground->setObjectName(QStringLiteral("groupBox"));
    ground->setFixedSize(221, 361);
    ground->setAutoFillBackground(true);
    QPalette palette = ground->palette();
    palette.setColor(QPalette::Window, Qt::white);
    ground->setPalette(palette);
    // The geometry set below is relative to this white ground. It has room for the largest grid: 8
    // strings reach 15 + 8 * 11 = 103 pixels across, 8 frets 93 + 8 * 16 = 221 down.
    m_pPreview->setParent(ground);
    m_pPreview->setObjectName(QStringLiteral("widget_PREVIEW"));
    m_pPreview->setGeometry(0, 0, 191, 311);

    m_pUp->setObjectName(QStringLiteral("toolButton_Up"));
    m_pDown->setObjectName(QStringLiteral("toolButton_Down"));
    m_pUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_pDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_pUp->setToolTip(tr("Base fret up"));
    m_pDown->setToolTip(tr("Base fret down"));
    for (QToolButton* button : {m_pUp, m_pDown}) {
        button->setFixedSize(28, 56);
        button->setIconSize(QSize(16, 21));
    }
    m_pStrings->setObjectName(QStringLiteral("spinBox_Strings"));
    m_pFrets->setObjectName(QStringLiteral("spinBox_Frets"));
    m_pDelete->setObjectName(QStringLiteral("pushButton_Delete"));
    m_pDelete->setToolTip(tr("Start the diagram at the nut"));
    // Set while nothing is connected yet and while the spin boxes still have Qt's default range of
    // 0 to 99, which lets both values in.
    m_pStrings->setValue(6);
    m_pFrets->setValue(4);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(m_pUp);
    arrows->addWidget(m_pDown);
    arrows->addStretch();
    auto* counts = new QGridLayout;
    counts->addWidget(new QLabel(tr("Number of\nstrings:"), this), 0, 0);
    counts->addWidget(m_pStrings, 0, 1);
    counts->addWidget(new QLabel(tr("Number of\nfrets:"), this), 1, 0);
    counts->addWidget(m_pFrets, 1, 1);
    counts->setRowStretch(2, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(ground);
    top->addLayout(arrows);
    top->addLayout(counts);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pDelete);
    bottom->addStretch();
    bottom->addWidget(m_pButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(m_pStrings, QOverload<int>::of(&QSpinBox::valueChanged), this, &CDlgEditFretboard::OnCmdStringsChanged);
    connect(m_pFrets, QOverload<int>::of(&QSpinBox::valueChanged), this, &CDlgEditFretboard::OnCmdFretsChanged);
    connect(m_pDown, &QToolButton::clicked, this, &CDlgEditFretboard::OnCmd_DownClicked);
    connect(m_pUp, &QToolButton::clicked, this, &CDlgEditFretboard::OnCmd_UpClicked);
    connect(m_pDelete, &QPushButton::clicked, this, &CDlgEditFretboard::OnCmd_DeleteClicked);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_pPreview->SetFretboardMode(true);
    // 6 and 4 lie inside the range, so setting it runs no slot.
    m_pStrings->setRange(kMinCount, kMaxCount);
    m_pFrets->setRange(kMinCount, kMaxCount);
}

// Defined here because the header only forward-declares the chord symbol, and unique_ptr needs the
// complete type to delete it.
CDlgEditFretboard::~CDlgEditFretboard() = default;

void CDlgEditFretboard::SetChordSymbol(CScChordSymbolMsg* symbol)
{
    if (!symbol)
        return;
    m_pChordSymbol = MakeChordSymbolCopy(symbol);
    // The preview's click cells are laid out for this size; at another percentage presses would
    // land on the wrong string or row.
    m_pChordSymbol->SetFretSizePercent(kEditorDiagramPercent);
    m_pPreview->SetEditable(true);
    m_pPreview->SetChordSymbol(m_pChordSymbol.get());
    // A count outside 3 to 8 is clamped by the spin box, whose slot then writes the clamped value back.
    m_pFrets->setValue(m_pChordSymbol->GetNumOfFrets());
    m_pStrings->setValue(m_pChordSymbol->GetStringOfFrets());
    // A spin box signals only a changed value, so a diagram with the 6 strings and 4 frets already
    // shown runs neither slot and needs this repaint.
    UpdatePreview();
}

void CDlgEditFretboard::UpdatePreview()
{
    m_pPreview->update();
}

void CDlgEditFretboard::FitBuffers()
{
    CScChordSymbolMsg* s = m_pChordSymbol.get();
    // Both counts come from the symbol, so a slot has to store the new one before calling this.
    // Resized returns bytes of its own, so the setter is not fed the buffer it replaces. Going
    // from 4 to 5 frets grows the barre bytes from 8 to 10.
    const std::vector<unsigned char> fingers = Resized(s->GetFingerPos(), s->GetFingerPosCount(), s->GetStringOfFrets());
    s->SetFingerPos(fingers.data(), int(fingers.size()));
    const std::vector<unsigned char> arcs = Resized(s->GetArcPos(), s->GetArcPosCount(), 2 * s->GetNumOfFrets());
    s->SetArcPos(arcs.data(), int(arcs.size()));
}

void CDlgEditFretboard::OnCmdStringsChanged(int strings)
{
    if (!m_pChordSymbol)
        return;
    m_pChordSymbol->SetStringOfFrets(static_cast<unsigned char>(strings));
    m_pChordSymbol->SetFretBaseLineNo(m_pChordSymbol->GetFretBaseLineNo());
    // Without this a seventh string would have no finger byte, and the preview refuses clicks on a
    // diagram with fewer bytes than strings.
    FitBuffers();
    UpdatePreview();
}

void CDlgEditFretboard::OnCmdFretsChanged(int frets)
{
    if (!m_pChordSymbol)
        return;
    m_pChordSymbol->SetNumOfFrets(static_cast<unsigned char>(frets));
    m_pChordSymbol->SetFlag9(true);
    m_pChordSymbol->SetFretBaseLineNo(m_pChordSymbol->GetFretBaseLineNo());
    // A dot on a row the grid no longer has stays; it shows below the grid until the user moves it.
    FitBuffers();
    m_pChordSymbol->Invalidate();
    UpdatePreview();
}

void CDlgEditFretboard::OnCmd_UpClicked()
{
    if (!m_pChordSymbol)
        return;
    if (m_pChordSymbol->GetFretBaseLineNo() < kMaxBaseFret)
        m_pChordSymbol->SetFretBaseLineNo(static_cast<unsigned char>(m_pChordSymbol->GetFretBaseLineNo() + 1));
    UpdatePreview();
}

void CDlgEditFretboard::OnCmd_DownClicked()
{
    if (!m_pChordSymbol)
        return;
    // The check keeps 0 from wrapping to 255 in the unsigned char.
    if (m_pChordSymbol->GetFretBaseLineNo() > 0)
        m_pChordSymbol->SetFretBaseLineNo(static_cast<unsigned char>(m_pChordSymbol->GetFretBaseLineNo() - 1));
    UpdatePreview();
}

void CDlgEditFretboard::OnCmd_DeleteClicked()
{
    if (!m_pChordSymbol)
        return;
    // The same value the down button reaches from 1. Strings, frets and fingers stay as they are.
    m_pChordSymbol->SetFretBaseLineNo(0);
    UpdatePreview();
}
