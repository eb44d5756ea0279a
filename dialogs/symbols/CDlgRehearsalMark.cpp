/*
 * Edits one rehearsal mark while the score shows it, recording each finished change as an undoable
 * step. Handlers read the controls into the fields through UpdateData and hand over to
 * ApplyChanges, which compares the fields with the mark and writes them. While a slider or the
 * padding box moves, BeginPreview keeps the starting values and the mark is changed without a
 * record; EndPreview puts those values back and applies the final ones as one step. Handlers that
 * record a change call EndPreview first, and m_bUpdating silences signals that come from filling
 * the controls.
 */
#include "dialogs/symbols/CDlgRehearsalMark.h"

#include "dialogs/common/UndoRedoKeys.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScRehearsalMark.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Every rehearsal mark of the score, in column order.
void ForEachMark(CScScore* score, const std::function<void(CScRehearsalMark*)>& visit)
{
    // A null score, part list or guide staff means no visits at all.
    CScPartList* partList = score ? score->GetPartList() : nullptr;
    CScGuideStaff* guide = partList ? partList->GetGuideStaff() : nullptr;
    for (int i = 0; guide && i < guide->GetGuideBarCount(); ++i) {
        CScGuideBar* column = guide->GetGuideBarAt(i);
        // A column can hold several marks. The next one is looked up from the current one after
        // the visit, so visit must not take a mark out of its column.
        for (CScObject* sub = column ? column->FindSubObject(ScKind::kRehearsalMark) : nullptr; sub;
             sub = sub->GetNextObjectOfKind(ScKind::kRehearsalMark)) {
            if (auto* mark = qobject_cast<CScRehearsalMark*>(sub))
                visit(mark);
        }
    }
}

// The value a control stands for, unless it still shows the reference value: an untouched control keeps what
// the mark has, which its steps may not reach.
int TakeControl(int position, int reference, int (*toControl)(int), int (*fromControl)(int))
{
    // A thickness of 75 shows as slider position 1, which stands for 90. Left at 1 it stays 75;
    // moved to 2 it becomes 110.
    return position == toControl(reference) ? reference : fromControl(position);
}

} // namespace

// The start values are set before the signals are connected, so no handler runs while the controls
// are being built.
CDlgRehearsalMark::CDlgRehearsalMark(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgRehearsalMark"));
    setWindowTitle(tr("Rehearsal Mark"));
    resize(420, 280);
    setMinimumWidth(420);
    setMaximumWidth(420);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* textBox = new QGroupBox(tr("Text"), this);
    textBox->setObjectName(QStringLiteral("groupBox_Text"));
    auto* textGrid = new QGridLayout(textBox);
    textGrid->setObjectName(QStringLiteral("gridLayout_Text"));
    m_pAutoSequence = new QCheckBox(tr("Auto sequence"), textBox);
    m_pAutoSequence->setObjectName(QStringLiteral("checkBox_AutoSequence"));
    textGrid->addWidget(m_pAutoSequence, 0, 0, 1, 2);
    auto* textLabel = new QLabel(tr("Text:"), textBox);
    textLabel->setObjectName(QStringLiteral("label_Text"));
    textGrid->addWidget(textLabel, 1, 0);
    m_pText = new QLineEdit(textBox);
    m_pText->setObjectName(QStringLiteral("lineEdit_Text"));
    textGrid->addWidget(m_pText, 1, 1);
    layout->addWidget(textBox);

    auto* frameBox = new QGroupBox(tr("Frame"), this);
    frameBox->setObjectName(QStringLiteral("groupBox_Frame"));
    auto* frameGrid = new QGridLayout(frameBox);
    frameGrid->setObjectName(QStringLiteral("gridLayout_Frame"));
    auto* shapeLabel = new QLabel(tr("Frame shape:"), frameBox);
    shapeLabel->setObjectName(QStringLiteral("label_FrameShape"));
    frameGrid->addWidget(shapeLabel, 0, 0);
    m_pShape = new QComboBox(frameBox);
    m_pShape->setObjectName(QStringLiteral("comboBox_FrameShape"));
    frameGrid->addWidget(m_pShape, 0, 1);
    auto* thicknessLabel = new QLabel(tr("Line weight:"), frameBox);
    thicknessLabel->setObjectName(QStringLiteral("label_FrameThickness"));
    frameGrid->addWidget(thicknessLabel, 1, 0);
    m_pThickness = new QSlider(Qt::Horizontal, frameBox);
    m_pThickness->setObjectName(QStringLiteral("horizontalSlider_FrameThickness"));
    m_pThickness->setRange(1, 30);
    m_pThickness->setValue(5);
    m_pThickness->setTickPosition(QSlider::TicksBelow);
    m_pThickness->setTickInterval(5);
    frameGrid->addWidget(m_pThickness, 1, 1);
    m_pRadiusLabel = new QLabel(tr("Corner rounding:"), frameBox);
    m_pRadiusLabel->setObjectName(QStringLiteral("label_CornerRadius"));
    frameGrid->addWidget(m_pRadiusLabel, 2, 0);
    m_pRadius = new QSlider(Qt::Horizontal, frameBox);
    m_pRadius->setObjectName(QStringLiteral("horizontalSlider_CornerRadius"));
    m_pRadius->setRange(1, 100);
    m_pRadius->setValue(4);
    m_pRadius->setTickPosition(QSlider::TicksBelow);
    m_pRadius->setTickInterval(10);
    frameGrid->addWidget(m_pRadius, 2, 1);
    auto* paddingLabel = new QLabel(tr("Frame padding:"), frameBox);
    paddingLabel->setObjectName(QStringLiteral("label_FramePadding"));
    frameGrid->addWidget(paddingLabel, 3, 0);
    m_pPadding = new QSpinBox(frameBox);
    m_pPadding->setObjectName(QStringLiteral("spinBox_FramePadding"));
    m_pPadding->setRange(1, 10);
    m_pPadding->setValue(2);
    frameGrid->addWidget(m_pPadding, 3, 1);
    layout->addWidget(frameBox);
    m_pApplyToAll = new QPushButton(tr("Apply to all marks"), this);
    m_pApplyToAll->setObjectName(QStringLiteral("pushButton_ApplyFrameToAll"));
    layout->addWidget(m_pApplyToAll);

    // Unlike toggled, clicked is not sent by setChecked, so UpdateData can set the box without
    // starting this handler.
    connect(m_pAutoSequence, &QCheckBox::clicked, this, &CDlgRehearsalMark::on_checkBox_AutoSequence_clicked);
    connect(m_pText, &QLineEdit::editingFinished, this, &CDlgRehearsalMark::on_lineEdit_Text_editingFinished);
    for (QSlider* slider : {m_pThickness, m_pRadius}) {
        connect(slider, &QSlider::sliderPressed, this, &CDlgRehearsalMark::on_horizontalSlider_sliderPressed);
        connect(slider, &QSlider::sliderReleased, this, &CDlgRehearsalMark::on_horizontalSlider_sliderReleased);
        // Moves by keyboard or wheel give valueChanged without a press or release; PreviewFrame
        // then begins the preview itself.
        connect(slider, &QSlider::valueChanged, this, &CDlgRehearsalMark::PreviewFrame);
    }
    connect(m_pPadding, qOverload<int>(&QSpinBox::valueChanged), this, &CDlgRehearsalMark::PreviewFrame);
    connect(m_pPadding, &QSpinBox::editingFinished, this,
            &CDlgRehearsalMark::on_spinBox_FramePadding_editingFinished);
    connect(m_pShape, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CDlgRehearsalMark::on_comboBox_FrameShape_currentIndexChanged);
    connect(m_pApplyToAll, &QPushButton::clicked, this, &CDlgRehearsalMark::on_pushButton_ApplyFrameToAll_clicked);
    // Every change here is already a step of the score: Undo pressed in this window takes it back there.
    PassUndoRedoKeysToMainWindow(this);
}

CDlgRehearsalMark::~CDlgRehearsalMark()
{
    // A drag still running when the window goes is kept as one step.
    EndPreview();
    // Done after EndPreview, which still needs the mark to record its step.
    if (CScRehearsalMark* mark = GetMark())
        mark->ForgetDialog(this);
}

CScRehearsalMark* CDlgRehearsalMark::GetMark() const
{
    return qobject_cast<CScRehearsalMark*>(m_pMark.data());
}

// Lets go of the mark only if it is the one shown, so a call for a mark replaced earlier leaves
// the present one alone.
void CDlgRehearsalMark::DetachMark(CScRehearsalMark* mark)
{
    if (GetMark() == mark)
        m_pMark.clear();
}

// Positions 1 to 30 stand for 90 to 670 in steps of 20, so 5 gives 170.
int CDlgRehearsalMark::ThicknessFromSlider(int position)
{
    return std::clamp(position, 1, 30) * 20 + 70;
}

// Rounds to the nearest position: 179 gives 5 and 180 gives 6. A value of 0 or less shows position
// 5, and values beyond the slider's reach show its nearest end.
int CDlgRehearsalMark::SliderFromThickness(int value)
{
    return value <= 0 ? 5 : std::clamp((value - 60) / 20, 1, 30);
}

// Positions 1 to 100 stand for 50 to 2525 in steps of 25, so 4 gives 125.
int CDlgRehearsalMark::RadiusFromSlider(int position)
{
    return std::clamp(position, 1, 100) * 25 + 25;
}

// Taking off 13 rather than 25 rounds to the nearest position: 137 gives 4 and 138 gives 5. A
// value of 0 or less shows 4.
int CDlgRehearsalMark::SliderFromRadius(int value)
{
    return value <= 0 ? 4 : std::clamp((value - 13) / 25, 1, 100);
}

int CDlgRehearsalMark::PaddingFromSpin(int number)
{
    return std::clamp(number, 1, 10) * 50;
}

// Half a step is added before the division to round: 124 gives 2 and 125 gives 3. A value of 0 or
// less shows 3.
int CDlgRehearsalMark::SpinFromPadding(int value)
{
    return value <= 0 ? 3 : std::clamp((value + 25) / 50, 1, 10);
}

// The previous mark is released before the new one is taken. With null the controls show the
// fields as they were, and later applies do nothing because GetMark returns null.
void CDlgRehearsalMark::SetRehearsalMark(CScRehearsalMark* mark)
{
    if (CScRehearsalMark* old = GetMark())
        old->ForgetDialog(this);
    m_pMark = mark;
    if (mark) {
        mark->SetDialog(this);
        ReadMarkValues(mark);
        m_pScore = mark->GetScore();
    }
    InitControls();
}

void CDlgRehearsalMark::ReadMarkValues(const CScRehearsalMark* mark)
{
    m_bAutoSequence = mark->GetFlag(CScRehearsalMark::kFlagAutoSequence);
    m_strText = mark->GetText();
    m_nFrameThickness = mark->GetFrameThickness();
    m_nCornerRadius = mark->GetCornerRadius();
    m_nFramePadding = mark->GetFramePadding();
    m_nFrameShape = mark->GetFrameShape();
}

// Reloads the window from the mark. A running preview is dropped without a step, and a deleted
// mark closes the window.
void CDlgRehearsalMark::ShowMarkValues()
{
    m_bPreviewActive = false;
    if (DropDeletedMark(true))
        return;
    const CScRehearsalMark* mark = GetMark();
    if (!mark)
        return;
    ReadMarkValues(mark);
    UpdateData(false);
    EnableControls();
}

void CDlgRehearsalMark::InitControls()
{
    m_bUpdating = true;
    m_pThickness->setRange(1, 30);
    m_pRadius->setRange(1, 100);
    m_pPadding->setRange(1, 10);
    m_pPadding->setSingleStep(1);
    // Clearing and refilling the box changes its current index, which would run the shape handler
    // if m_bUpdating were not set. The item data is the shape value that UpdateData looks up.
    m_pShape->clear();
    m_pShape->addItem(tr("Square"), 0);
    m_pShape->addItem(tr("Circle"), 1);
    m_pShape->addItem(tr("Triangle"), 2);
    m_bUpdating = false;
    UpdateData(false);
    EnableControls();
}

void CDlgRehearsalMark::UpdateData(bool fromControls)
{
    if (!fromControls) {
        m_bUpdating = true;
        m_pAutoSequence->setChecked(m_bAutoSequence);
        m_pText->setText(m_strText);
        m_pThickness->setValue(SliderFromThickness(m_nFrameThickness));
        m_pRadius->setValue(SliderFromRadius(m_nCornerRadius));
        m_pPadding->setValue(SpinFromPadding(m_nFramePadding));
        const int index = m_pShape->findData(int(m_nFrameShape));
        m_pShape->setCurrentIndex(index < 0 ? 0 : index);
        m_bUpdating = false;
        return;
    }
    m_bAutoSequence = m_pAutoSequence->isChecked();
    m_strText = m_pText->text();
    // What a control still shows unchanged stays as it was: the mark's value, or during a drag the value the
    // drag began from.
    const CScRehearsalMark* mark = GetMark();
    // During a preview the mark already carries previewed values. Used as the reference, they
    // would turn a slider moved back to its start into the rounded step instead of the exact
    // starting value.
    const int thickness = m_bPreviewActive ? m_nOrgFrameThickness : mark ? mark->GetFrameThickness() : m_nFrameThickness;
    const int radius = m_bPreviewActive ? m_nOrgCornerRadius : mark ? mark->GetCornerRadius() : m_nCornerRadius;
    const int padding = m_bPreviewActive ? m_nOrgFramePadding : mark ? mark->GetFramePadding() : m_nFramePadding;
    m_nFrameThickness = TakeControl(m_pThickness->value(), thickness, SliderFromThickness, ThicknessFromSlider);
    m_nCornerRadius = TakeControl(m_pRadius->value(), radius, SliderFromRadius, RadiusFromSlider);
    m_nFramePadding = TakeControl(m_pPadding->value(), padding, SpinFromPadding, PaddingFromSpin);
    // The shape needs no reference, as each entry carries its exact value.
    m_nFrameShape = static_cast<short>(m_pShape->currentData().toInt());
}

void CDlgRehearsalMark::EnableControls()
{
    // The text is locked while the sequence supplies it, and the corner rounding is open only for
    // shape 0, the square.
    m_pText->setEnabled(!m_bAutoSequence);
    m_pRadiusLabel->setEnabled(m_nFrameShape == 0);
    m_pRadius->setEnabled(m_nFrameShape == 0);
}

bool CDlgRehearsalMark::DropDeletedMark(bool closeWindow)
{
    CScRehearsalMark* mark = GetMark();
    if (!mark || !mark->IsDeleted())
        return false;
    // The mark is released before closing, so the destructor finds none and records nothing.
    // WA_DeleteOnClose deletes the window later from the event loop, so callers can still return
    // through this object.
    mark->ForgetDialog(this);
    m_pMark.clear();
    if (closeWindow)
        close();
    return true;
}

bool CDlgRehearsalMark::IsChanged(bool toAllMarks) const
{
    CScRehearsalMark* mark = GetMark();
    if (!mark)
        return false;
    // Flag and text are compared with the shown mark alone, even when the frame goes to all marks.
    if (mark->GetFlag(CScRehearsalMark::kFlagAutoSequence) != m_bAutoSequence || QString(mark->GetText()) != m_strText)
        return true;
    auto differs = [this](const CScRehearsalMark* other) {
        return other->GetFrameThickness() != m_nFrameThickness || other->GetCornerRadius() != m_nCornerRadius ||
               other->GetFramePadding() != m_nFramePadding || other->GetFrameShape() != m_nFrameShape;
    };
    if (!toAllMarks)
        return differs(mark);
    // A missing sequence flag on another mark counts only while the box is checked. This matches
    // ApplyChanges, which sets that flag on the other marks but does not clear it.
    bool changed = false;
    ForEachMark(m_pScore, [&](CScRehearsalMark* other) {
        changed = changed || differs(other) ||
                  (m_bAutoSequence && !other->GetFlag(CScRehearsalMark::kFlagAutoSequence));
    });
    return changed;
}

void CDlgRehearsalMark::SetFrameValues(CScRehearsalMark* mark, bool undoable) const
{
    // The values come from the fields, so callers put the wanted ones there first.
    mark->SetFrameThickness(m_nFrameThickness, undoable);
    mark->SetCornerRadius(m_nCornerRadius, undoable);
    mark->SetFramePadding(m_nFramePadding, undoable);
    mark->SetFrameShape(m_nFrameShape, undoable);
}

bool CDlgRehearsalMark::ApplyChanges(bool toAllMarks, bool undoable)
{
    if (!GetMark() || DropDeletedMark(true) || !m_pScore)
        return false;
    CScRehearsalMark* mark = GetMark();
    UpdateData(true);
    // Without a change no step is opened, so leaving the text box untouched adds nothing to undo.
    // A preview skips this test as well as the flag and the text, and writes just the frame
    // values.
    if (undoable) {
        if (!IsChanged(toAllMarks))
            return false;
        CMString name = LoadTableString(4, 174);
        CScActionProcess::StartProcess(MakeActionCode("ChGM"), m_pScore, &name, true);
        mark->Invalidate();
        mark->SetFlag(CScRehearsalMark::kFlagAutoSequence, m_bAutoSequence, true);
        mark->SetText(m_strText, true);
    }
    if (toAllMarks) {
        ForEachMark(m_pScore, [this, undoable](CScRehearsalMark* other) {
            SetFrameValues(other, undoable);
            other->Invalidate();
        });
        // With the sequence box checked, applying to all puts every mark into the sequence;
        // unchecked, the other marks keep their own flags.
        if (undoable && m_bAutoSequence) {
            ForEachMark(m_pScore, [](CScRehearsalMark* other) {
                other->SetFlag(CScRehearsalMark::kFlagAutoSequence, true, true);
            });
        }
    } else {
        SetFrameValues(mark, undoable);
    }
    // Runs before EndProcess, so that texts it changes fall within the open step, and before the
    // mark's text is read back below.
    if (undoable) {
        if (auto* guide = qobject_cast<CScGuideStaff*>(mark->GetSuperObjectOfKind(ScKind::kGuideStaff)))
            guide->UpdateRehearsalMarks();
    }
    mark->Invalidate();
    m_pScore->Invalidate();
    if (undoable) {
        CScActionProcess::EndProcess(true, mark, mark, true);
        // The sequence may have given the mark another text.
        m_strText = mark->GetText();
        const QSignalBlocker quiet(m_pText);
        m_pText->setText(m_strText);
    }
    // Sent after previews too, so it can come many times during one drag.
    emit applied();
    return true;
}

void CDlgRehearsalMark::BeginPreview()
{
    // A press and the first value change both call this; the second call must not replace the
    // starting values with previewed ones.
    if (m_bPreviewActive || DropDeletedMark(true))
        return;
    CScRehearsalMark* mark = GetMark();
    if (!mark)
        return;
    m_nOrgFrameThickness = mark->GetFrameThickness();
    m_nOrgCornerRadius = mark->GetCornerRadius();
    m_nOrgFramePadding = mark->GetFramePadding();
    m_nOrgFrameShape = mark->GetFrameShape();
    m_bPreviewActive = true;
}

void CDlgRehearsalMark::EndPreview()
{
    if (!m_bPreviewActive || !GetMark())
        return;
    // The window is not closed here, because this also runs from the destructor.
    if (DropDeletedMark(false)) {
        m_bPreviewActive = false;
        return;
    }
    // Read while the preview is still flagged, so that the controls are measured against the
    // starting values.
    UpdateData(true);
    m_bPreviewActive = false;
    if (m_nFrameThickness == m_nOrgFrameThickness && m_nCornerRadius == m_nOrgCornerRadius &&
        m_nFramePadding == m_nOrgFramePadding && m_nFrameShape == m_nOrgFrameShape) {
        // Back where the drag began: the mark shows its own values again, nothing is recorded.
        SetFrameValues(GetMark(), false);
        GetMark()->Invalidate();
        return;
    }
    // The step runs from the values the drag began with to the final ones.
    const int thickness = m_nFrameThickness;
    const int radius = m_nCornerRadius;
    const int padding = m_nFramePadding;
    const short shape = m_nFrameShape;
    // SetFrameValues writes from the fields, so they carry the starting values for a moment. The
    // mark has to be put back because ApplyChanges compares against it: after a preview from 170
    // to 270, IsChanged would otherwise see 270 on both sides and nothing would be recorded.
    m_nFrameThickness = m_nOrgFrameThickness;
    m_nCornerRadius = m_nOrgCornerRadius;
    m_nFramePadding = m_nOrgFramePadding;
    m_nFrameShape = m_nOrgFrameShape;
    SetFrameValues(GetMark(), false);
    m_nFrameThickness = thickness;
    m_nCornerRadius = radius;
    m_nFramePadding = padding;
    m_nFrameShape = shape;
    ApplyChanges(false, true);
}

void CDlgRehearsalMark::on_checkBox_AutoSequence_clicked()
{
    // Settles a running preview first, so that its step starts from the values before the drag.
    EndPreview();
    UpdateData(true);
    EnableControls();
    ApplyChanges(false, true);
}

void CDlgRehearsalMark::on_lineEdit_Text_editingFinished()
{
    // The text box can report this when it merely loses focus; ApplyChanges then finds no change.
    EndPreview();
    ApplyChanges(false, true);
}

void CDlgRehearsalMark::on_horizontalSlider_sliderPressed()
{
    BeginPreview();
}

void CDlgRehearsalMark::on_horizontalSlider_sliderReleased()
{
    EndPreview();
}

void CDlgRehearsalMark::PreviewFrame()
{
    // UpdateData also moves the sliders and the padding box, and those signals must not become a
    // preview.
    if (m_bUpdating)
        return;
    // Does nothing if a press has already begun the preview. One begun here by keyboard or wheel
    // runs on until EndPreview is called by another handler or the destructor.
    BeginPreview();
    ApplyChanges(false, false);
}

void CDlgRehearsalMark::on_spinBox_FramePadding_editingFinished()
{
    // Arrow steps and typed digits were shown as previews; finishing the entry makes them one
    // step.
    EndPreview();
}

void CDlgRehearsalMark::on_comboBox_FrameShape_currentIndexChanged(int)
{
    if (m_bUpdating)
        return;
    EndPreview();
    UpdateData(true);
    // Whether the rounding slider is enabled depends on the shape just read, so UpdateData comes
    // first.
    EnableControls();
    ApplyChanges(false, true);
}

void CDlgRehearsalMark::on_pushButton_ApplyFrameToAll_clicked()
{
    // A running preview becomes a step of its own for this mark before the frame goes to all marks
    // in another.
    EndPreview();
    m_bApplyToAll = true;
    ApplyChanges(true, true);
}
