#include "dialogs/bars/CDlgChangeKey.h"

#include "score/barattributes/CScKeySignMsg.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {
constexpr unsigned char kSharps = 1;
constexpr unsigned char kFlats = 2;
} // namespace

CDlgChangeKey::CDlgChangeKey(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgChangeKey"));
    setWindowTitle(tr("Change Key"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    comboBox_Key = new QComboBox(this);
    comboBox_Key->setObjectName(QStringLiteral("comboBox_Key"));
    for (int value = -7; value <= 7; ++value) {
        if (value < 0)
            comboBox_Key->addItem(tr("%n flat(s)", nullptr, -value), value);
        else if (value > 0)
            comboBox_Key->addItem(tr("%n sharp(s)", nullptr, value), value);
        else
            comboBox_Key->addItem(tr("No accidentals"), value);
    }
    CScBar* bar = score ? score->GetCurrentBar(false) : nullptr;
    int current = 0;
    if (bar)
        current = bar->GetKeyAcciKind() == kFlats ? -bar->GetKeyAcciCount() : bar->GetKeyAcciCount();
    SetKeyValue(current);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgChangeKey::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgChangeKey::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Key:"), comboBox_Key);
    layout->addRow(buttons);
}

int CDlgChangeKey::GetKeyValue() const
{
    return comboBox_Key->currentData().toInt();
}

void CDlgChangeKey::SetKeyValue(int value)
{
    const int index = comboBox_Key->findData(value);
    if (index >= 0)
        comboBox_Key->setCurrentIndex(index);
}

void CDlgChangeKey::accept()
{
    CScBar* bar = m_pScore ? m_pScore->GetCurrentBar(false) : nullptr;
    if (bar) {
        const int value = GetKeyValue();
        CScKeySignMsg key;
        key.SetKey(value < 0 ? kFlats : kSharps, static_cast<unsigned char>(std::abs(value)));
        // To the end of the score: the score clips the run at its last bar.
        m_pScore->ApplyKeySignChange(bar, &key, m_pScore->GetBarCount(), true, false, 0, false, false, 0);
    }
    QDialog::accept();
}
