#include "dialogs/setup/CDlgEditHeaderFooter.h"

#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/headers/CScHeaderFooter.h"
#include "score/root/CScScore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kEditHeaderFooterCode = MakeActionCode("HdFt");
} // namespace

CDlgEditHeaderFooter::CDlgEditHeaderFooter(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Header and Footer"));
    setModal(true);

    m_pText = new QLineEdit(this);
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setToolTip(tr("#P page number, #D date, #T time"));
    m_pFontFamily = new QFontComboBox(this);
    m_pFontFamily->setObjectName(QStringLiteral("fontFamily"));
    m_pFontSize = new QSpinBox(this);
    m_pFontSize->setObjectName(QStringLiteral("fontSize"));
    m_pFontSize->setRange(1, 500);
    m_pAlign = new QComboBox(this);
    m_pAlign->setObjectName(QStringLiteral("align"));
    m_pAlign->addItems({tr("Left"), tr("Centre"), tr("Right")});
    m_pFlipOddEven = new QCheckBox(tr("Swap left and right on odd pages"), this);
    m_pFlipOddEven->setObjectName(QStringLiteral("flipOddEven"));
    m_pTitlePageCount = new QSpinBox(this);
    m_pTitlePageCount->setObjectName(QStringLiteral("titlePageCount"));
    m_pTitlePageCount->setRange(0, 0xFFFF);
    m_pStartPageNo = new QSpinBox(this);
    m_pStartPageNo->setObjectName(QStringLiteral("startPageNo"));
    m_pStartPageNo->setRange(0, 0xFFFF);

    auto* form = new QFormLayout;
    form->addRow(tr("Text:"), m_pText);
    form->addRow(tr("Font:"), m_pFontFamily);
    form->addRow(tr("Size:"), m_pFontSize);
    form->addRow(tr("Alignment:"), m_pAlign);
    form->addRow(QString(), m_pFlipOddEven);
    form->addRow(tr("Title pages without it:"), m_pTitlePageCount);
    form->addRow(tr("First page number:"), m_pStartPageNo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgEditHeaderFooter::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgEditHeaderFooter::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDlgEditHeaderFooter::SetHeaderFooter(CScScore* score, int identity)
{
    m_pScore = score;
    m_nIdentity = identity;
    CScHeaderFooter* text = score ? score->GetHeaderFooter(identity) : nullptr;
    setEnabled(text != nullptr);
    if (!text)
        return;
    m_pText->setText(text->GetText());
    m_pFontFamily->setCurrentFont(text->GetFontText());
    m_pFontSize->setValue(text->GetFontSize());
    // An alignment the dialog does not offer shows as left; it is kept unless the user picks another.
    m_nShownAlignIndex = text->GetAlign() <= CScHeaderFooter::kAlignRight ? text->GetAlign() : 0;
    m_pAlign->setCurrentIndex(m_nShownAlignIndex);
    m_pFlipOddEven->setChecked(text->GetFlipOddEven() != 0);
    m_pTitlePageCount->setValue(text->GetTitlePageCount());
    m_pStartPageNo->setValue(text->GetStartPageNo());
}

void CDlgEditHeaderFooter::accept()
{
    CScHeaderFooter* text = m_pScore ? m_pScore->GetHeaderFooter(m_nIdentity) : nullptr;
    if (text) {
        CMString name(windowTitle());
        CScActionProcess::StartProcess(kEditHeaderFooterCode, m_pScore, &name, true);
        ApplyTo(text);
        CScActionProcess::EndProcess(true, m_pScore, nullptr, false);
    }
    QDialog::accept();
}

void CDlgEditHeaderFooter::ApplyTo(CScHeaderFooter* text)
{
    // Each setter records only a value that changed, so an untouched field leaves no trace in the history.
    QFont font = text->GetFontText();
    if (font.family() != m_pFontFamily->currentFont().family()) {
        font.setFamily(m_pFontFamily->currentFont().family());
        text->SetFont(font);
    }
    text->SetText(CMString(m_pText->text()));
    text->SetFontSize(static_cast<unsigned short>(m_pFontSize->value()));
    if (m_pAlign->currentIndex() != m_nShownAlignIndex)
        text->SetAlign(static_cast<unsigned char>(m_pAlign->currentIndex()));
    text->SetFlipOddEven(m_pFlipOddEven->isChecked() ? 1 : 0);
    text->SetTitlePageCount(static_cast<unsigned short>(m_pTitlePageCount->value()));
    text->SetStartPageNo(static_cast<unsigned short>(m_pStartPageNo->value()));
    text->Invalidate();
}
