/*
 * Fills two spin boxes from a rest that the caller hands in and writes them back into that same
 * rest on OK. SetLongRest must run before the dialog is shown, since without a rest OK merely
 * closes it. OnAccept stores the values first and then calls ConfirmCoveredBars, which reads the
 * bar count from the rest and not from the spin box. The rest is held by plain pointer and never
 * deleted here, so it has to live until the dialog has closed.
 */
#include "dialogs/symbols/CDlgLongRest.h"

#include "foundation/services/ApplicationMode.h"
#include "foundation/services/CMAppServices.h"
#include "score/barsymbols/CScLongRest.h"
#include "score/core/KindCode.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QSpinBox>

CDlgLongRest::CDlgLongRest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgLongRest"));
    resize(251, 108);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowTitle(tr("Show Multirest"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* label = new QLabel(tr("Merged bars:"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setWordWrap(true);
    grid->addWidget(label, 0, 0);
    m_pMergedBars = new QSpinBox(this);
    m_pMergedBars->setObjectName(QStringLiteral("spinBox_MergedBars"));
    // A spin box pulls a value outside its range to the nearer end, so a rest of 120 bars would
    // show 100 here.
    m_pMergedBars->setRange(1, 100);
    grid->addWidget(m_pMergedBars, 0, 1);
    auto* label2 = new QLabel(tr("Show rest length as"), this);
    label2->setObjectName(QStringLiteral("label_2"));
    label2->setWordWrap(true);
    grid->addWidget(label2, 1, 0);
    m_pRestLength = new QSpinBox(this);
    m_pRestLength->setObjectName(QStringLiteral("spinBox_RestLength"));
    m_pRestLength->setRange(1, 100);
    // Shown until SetLongRest replaces it; GetRestLengthAtStart still gives 0 until then.
    m_pRestLength->setValue(80);
    grid->addWidget(m_pRestLength, 1, 1);
    auto* label3 = new QLabel(tr("% of bar"), this);
    label3->setObjectName(QStringLiteral("label_3"));
    grid->addWidget(label3, 1, 2);
    grid->addItem(new QSpacerItem(0, 5, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtons->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(m_pButtons, 3, 0, 1, 3);

    // The program's dark theme is the main window's style sheet.
    if (QWidget* window = CMAppServices::Get()->GetMainWindow())
        setStyleSheet(window->styleSheet());
    // OK goes through OnAccept rather than straight to accept(), so that the rest is written and
    // the question asked before the dialog closes.
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CDlgLongRest::OnAccept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CDlgLongRest::OnReject);
}

// A null rest changes nothing. The start values kept here are not updated by OK, so a caller can
// compare them with the rest afterwards.
void CDlgLongRest::SetLongRest(CScLongRest* working)
{
    if (!working)
        return;
    m_nBarCount = working->GetBarCount();
    m_nRestLength = working->GetBarWidthPercent();
    // The bar count in every layout: a scan rest reopened shows its one column, not what it merged.
    m_pMergedBars->setValue(m_nBarCount);
    m_pRestLength->setValue(m_nRestLength);
    m_pLongRest = working;
}

// Needs m_pLongRest set and its bar count already written. A rest that hangs under no guide bar,
// or belongs to no score, is let through without a question.
bool CDlgLongRest::ConfirmCoveredBars()
{
    auto* column = qobject_cast<CScGuideBar*>(m_pLongRest->GetSuperObjectOfKind(ScKind::kGuideBar));
    CScScore* score = m_pLongRest->GetScore();
    if (!column || !score)
        return true;
    // The bars as they stand before any is added: in the notation layout only the column's own bar has
    // content to lose, elsewhere the rest covers existing bars whole.
    const short count = m_pLongRest->GetBarCount();
    if (column->GetBarIndex() + count >= score->GetBarCount() || column->IsLongRestRangeEmpty(count))
        return true;
    QMessageBox box(QMessageBox::Warning, QString(), tr("confirmElementsDelMessageBoxText"),
                    QMessageBox::Ok | QMessageBox::Cancel, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Closing the box with Escape counts as Cancel and so returns false.
    return box.exec() == QMessageBox::Ok;
}

// The working rest is changed before the question is asked, so after a rejected run it may already
// hold the new numbers.
void CDlgLongRest::OnAccept()
{
    if (!m_pLongRest) {
        accept();
        return;
    }
    const auto bars = static_cast<short>(m_pMergedBars->value());
    // With 12 entered, the scan layout stores a bar count of 1 and a merged count of 12, so
    // ConfirmCoveredBars looks at one bar; otherwise the bar count itself becomes 12.
    if (ApplicationMode::Get() == ApplicationMode::kScan) {
        m_pLongRest->SetBarCount(1);
        m_pLongRest->SetMergedBarCount(bars);
    } else {
        m_pLongRest->SetBarCount(bars);
    }
    m_pLongRest->SetBarWidthPercent(static_cast<short>(m_pRestLength->value()));
    // Declining the loss of the covered notes declines the rest: the caller must not place it.
    if (!ConfirmCoveredBars()) {
        reject();
        return;
    }
    accept();
}

void CDlgLongRest::OnReject()
{
    reject();
}
