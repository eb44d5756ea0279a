#include "dialogs/bars/CDlgChangeTempo.h"

#include "dialogs/bars/CDlgDetermineTempo.h"
#include "dialogs/symbols/TempoNoteValues.h"

#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScTempoMsg.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/structure/CScBar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {
// The undo name of a tempo change (entry of the action-name table).
constexpr int kNameChangeTempo = 168;
constexpr int kSlowestTempo = 20;
constexpr int kFastestTempo = 350;
constexpr int kDefaultTempo = 120;
// The length of each note value of the note box in thirty-second notes, in the order of the tempo marks'
// note types.
constexpr int kNoteLengths[] = {32, 16, 8, 4, 2, 24, 12, 6, 3};

QSpinBox* MakeSpin(QWidget* parent, const char* name, int low, int high)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    return spin;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& text, QButtonGroup* group)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    group->addButton(radio);
    return radio;
}
} // namespace

CDlgChangeTempo::CDlgChangeTempo(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgChangeTempo"));
    setWindowTitle(QStringLiteral("Tempo"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    // The note values as small pictures of the notes, their names as tool tips.
    comboBox->setIconSize(QSize(20, 17));
    TempoNoteValues::FillCombo(comboBox, TempoNoteValues::Pictures::kPage);
    comboBox->setCurrentIndex(m_nNoteType);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(tr("Basic Note:"), this));
    noteRow->addWidget(comboBox);
    noteRow->addStretch();
    auto* measure = new QPushButton(tr("Measure Tempo..."), this);
    measure->setObjectName(QStringLiteral("pushButton"));
    noteRow->addWidget(measure);
    connect(measure, &QPushButton::pressed, this, &CDlgChangeTempo::OnCmd_MeasureTempo);

    auto* tempoBox = new QGroupBox(tr("Tempo"), this);
    auto* tempoGroup = new QButtonGroup(this);
    radioButton_AllValues = MakeRadio(tempoBox, "radioButton_AllValues", tr("Set All Values As"), tempoGroup);
    radioButton_AllValues->setChecked(true);
    spinBox_Tempo = MakeSpin(tempoBox, "spinBox_Tempo", kSlowestTempo, kFastestTempo);
    radioButton_AllValuesFromTo =
        MakeRadio(tempoBox, "radioButton_AllValuesFromTo", tr("Set All Values As from"), tempoGroup);
    spinBox_TempoFrom = MakeSpin(tempoBox, "spinBox_TempoFrom", kSlowestTempo, kFastestTempo);
    spinBox_TempoTo = MakeSpin(tempoBox, "spinBox_TempoTo", kSlowestTempo, kFastestTempo);
    auto* tempoGrid = new QGridLayout(tempoBox);
    tempoGrid->addWidget(radioButton_AllValues, 0, 0);
    tempoGrid->addWidget(spinBox_Tempo, 0, 1);
    tempoGrid->addWidget(radioButton_AllValuesFromTo, 1, 0);
    tempoGrid->addWidget(spinBox_TempoFrom, 1, 1);
    tempoGrid->addWidget(new QLabel(tr("to"), tempoBox), 1, 2);
    tempoGrid->addWidget(spinBox_TempoTo, 1, 3);

    const int bars = m_pScore ? std::max(m_pScore->GetBarCount(), 1) : 1;
    auto* barBox = new QGroupBox(tr("Bar Range"), this);
    auto* barGroup = new QButtonGroup(this);
    radioButton_BarsFromTo = MakeRadio(barBox, "radioButton_BarsFromTo", tr("From"), barGroup);
    radioButton_BarsFromTo->setChecked(true);
    spinBox_BarFrom = MakeSpin(barBox, "spinBox_BarFrom", 1, bars);
    spinBox_BarTo = MakeSpin(barBox, "spinBox_BarTo", 1, bars);
    radioButton_FromToLast = MakeRadio(barBox, "radioButton_FromToLast", tr("From"), barGroup);
    spinBox_FromBar = MakeSpin(barBox, "spinBox_FromBar", 1, bars);
    radioButton_AllBars = MakeRadio(barBox, "radioButton_AllBars", tr("All bars"), barGroup);
    auto* barGrid = new QGridLayout(barBox);
    barGrid->addWidget(radioButton_BarsFromTo, 0, 0);
    barGrid->addWidget(spinBox_BarFrom, 0, 1);
    barGrid->addWidget(new QLabel(tr("to"), barBox), 0, 2);
    barGrid->addWidget(spinBox_BarTo, 0, 3);
    barGrid->addWidget(radioButton_FromToLast, 1, 0);
    barGrid->addWidget(spinBox_FromBar, 1, 1);
    barGrid->addWidget(new QLabel(tr("to last bar"), barBox), 1, 2, 1, 2);
    barGrid->addWidget(radioButton_AllBars, 2, 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgChangeTempo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgChangeTempo::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(noteRow);
    layout->addWidget(tempoBox);
    layout->addWidget(barBox);
    layout->addWidget(buttons);
    // The form's size at least; the window cannot be resized.
    adjustSize();
    setFixedSize(sizeHint().expandedTo(QSize(380, 340)));
    connect(tempoGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CDlgChangeTempo::OnCmd_TempoRadioButtonPressed);
    connect(barGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CDlgChangeTempo::OnCmd_BarRadioButtonPressed);
    for (QRadioButton* radio : {radioButton_AllValues, radioButton_AllValuesFromTo})
        connect(radio, &QRadioButton::toggled, this, [this, radio] { OnCmd_TempoRadioButtonPressed(radio); });
    for (QRadioButton* radio : {radioButton_BarsFromTo, radioButton_FromToLast, radioButton_AllBars})
        connect(radio, &QRadioButton::toggled, this, [this, radio] { OnCmd_BarRadioButtonPressed(radio); });

    // The dialog starts from the tempo and the bar where the user stands: selected bars are the range, and
    // otherwise the change holds from the bar of the selection or of the caret to the end, as a tempo marked
    // in a piece does, rather than for one bar after which the old tempo comes back.
    CScBar* bar = m_pScore ? m_pScore->GetCurrentBar(false) : nullptr;
    int barIndex = bar ? bar->GetBarNo() : 0;
    int lastIndex = barIndex;
    bool selectedBars = false;
    if (CScSelect* select = m_pScore ? m_pScore->GetSelect() : nullptr; select && select->IsAnySelected()) {
        int first = -1;
        int last = -1;
        select->GetSelectRange(&first, &last, nullptr, nullptr, nullptr);
        // A range may hold its bars last one first: the same bars.
        if (first > last)
            std::swap(first, last);
        if (first >= 0) {
            barIndex = first;
            lastIndex = last;
            selectedBars = select->IsRangeSelectMode();
        }
    }
    const int found = m_pScore ? m_pScore->GetTempoAt(barIndex, 0) : 0;
    const int tempo = found > 0 ? found : kDefaultTempo;
    if (auto* mark = m_pScore ? qobject_cast<CScTempoMsg*>(m_pScore->GetTempoMarkAt(barIndex, 0)) : nullptr) {
        const int type = mark->GetPlayNoteType();
        if (type >= 0 && type < comboBox->count()) {
            m_nNoteType = m_nOrgNoteType = type;
            comboBox->setCurrentIndex(type);
        }
    }
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CDlgChangeTempo::OnCmd_KihoLeftHeadType);
    for (QSpinBox* spin : {spinBox_Tempo, spinBox_TempoFrom, spinBox_TempoTo})
        spin->setValue(tempo);
    for (QSpinBox* spin : {spinBox_BarFrom, spinBox_BarTo, spinBox_FromBar})
        spin->setValue(barIndex + 1);
    spinBox_BarTo->setValue(lastIndex + 1);
    (selectedBars ? radioButton_BarsFromTo : radioButton_FromToLast)->setChecked(true);
    OnCmd_TempoRadioButtonPressed(radioButton_AllValues);
    OnCmd_BarRadioButtonPressed(radioButton_FromToLast);
}

void CDlgChangeTempo::OnCmd_TempoRadioButtonPressed(QAbstractButton*)
{
    const bool single = radioButton_AllValues->isChecked();
    spinBox_Tempo->setEnabled(single);
    spinBox_TempoFrom->setEnabled(!single);
    spinBox_TempoTo->setEnabled(!single);
}

void CDlgChangeTempo::OnCmd_BarRadioButtonPressed(QAbstractButton*)
{
    spinBox_BarFrom->setEnabled(radioButton_BarsFromTo->isChecked());
    spinBox_BarTo->setEnabled(radioButton_BarsFromTo->isChecked());
    spinBox_FromBar->setEnabled(radioButton_FromToLast->isChecked());
}

void CDlgChangeTempo::OnCmd_KihoLeftHeadType(int index)
{
    if (index < 0)
        return;
    // The same speed counted in the new note value. A ramp's ends are converted each on its own: the single
    // value must not overwrite the from and to the user set.
    const int from = m_nNoteType;
    auto convert = [from, index](int tempo) {
        return std::clamp(tempo * kNoteLengths[from] / kNoteLengths[index], kSlowestTempo, kFastestTempo);
    };
    m_nNoteType = index;
    const int tempo = convert(spinBox_Tempo->value());
    if (radioButton_AllValuesFromTo->isChecked()) {
        spinBox_TempoFrom->setValue(convert(spinBox_TempoFrom->value()));
        spinBox_TempoTo->setValue(convert(spinBox_TempoTo->value()));
    } else {
        spinBox_TempoFrom->setValue(tempo);
        spinBox_TempoTo->setValue(tempo);
    }
    spinBox_Tempo->setValue(tempo);
}

void CDlgChangeTempo::OnCmd_MeasureTempo()
{
    // A measuring aid: the user copies what it shows.
    CDlgDetermineTempo measure(this);
    measure.exec();
}

void CDlgChangeTempo::accept()
{
    // The dialog's values start from the current bar; without one they are not the user's.
    if (!m_pScore || m_pScore->GetBarCount() < 1 || !m_pScore->GetCurrentBar(false)) {
        QDialog::accept();
        return;
    }
    const bool single = radioButton_AllValues->isChecked();
    const int startTempo = single ? spinBox_Tempo->value() : spinBox_TempoFrom->value();
    const int endTempo = single ? startTempo : spinBox_TempoTo->value();
    const int lastBar = m_pScore->GetBarCount() - 1;
    int first = spinBox_BarFrom->value() - 1;
    int last = spinBox_BarTo->value() - 1;
    if (radioButton_FromToLast->isChecked()) {
        first = spinBox_FromBar->value() - 1;
        last = lastBar;
    } else if (radioButton_AllBars->isChecked()) {
        first = 0;
        last = lastBar;
    }
    CMString name = LoadTableString(4, kNameChangeTempo);
    m_pScore->GetActionManager()->StartAction(name, true);
    // Equal tempi are one tempo, not a ramp that does not move.
    m_pScore->SetTempoOverBars(first, last, startTempo, endTempo, startTempo == endTempo ? 0 : 1);
    // A ramp counts no note value: only a mark takes the new one.
    if (m_nNoteType != m_nOrgNoteType) {
        if (auto* mark = qobject_cast<CScTempoMsg*>(m_pScore->GetTempoMarkAt(std::min(first, last), 0)))
            mark->SetPlayNoteType(static_cast<short>(m_nNoteType));
    }
    m_pScore->GetActionManager()->EndAction();
    // The window's tempo box shows the first bar's tempo.
    if (std::min(first, last) == 0)
        emit m_pScore->firstTempoBarChanged(startTempo);
    m_pScore->Invalidate();
    QDialog::accept();
}
