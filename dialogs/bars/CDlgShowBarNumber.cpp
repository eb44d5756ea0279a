/*
 * Builds a form for the bar-number settings kept in the score's head view and writes them back on
 * OK. The constructor creates and connects the widgets, then loads the stored values into them.
 * Until OnCmd_OkClicked runs, the score is only read; that slot then stores the whole form between
 * StartAction and EndAction. The smaller slots keep the spin box and the border list enabled in
 * step with the choice each depends on. The border travels as one byte, 0 for none and otherwise
 * the list index plus one.
 */
#include "dialogs/bars/CDlgShowBarNumber.h"

#include "foundation/strings/CMStringList.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <utility>

namespace {
// The undo name of the bar-number settings (entry of the action-name table).
constexpr int kNameBarNumbers = 91;

// A bar number in the border of the value (1 rectangle, 2 ellipse, 3 rounded rectangle, 4 triangle), in the
// colour of the list's text, greyed as the list is when off.
QIcon BorderIcon(int border, const QSize& size, const QPalette& palette)
{
    // The icon gets one picture per mode, so Qt picks the greyed one by itself when the list is
    // disabled, without a new painting.
    QIcon icon;
    for (const auto& [mode, group] :
         {std::pair{QIcon::Normal, QPalette::Active}, std::pair{QIcon::Disabled, QPalette::Disabled}}) {
        QPixmap pixmap(size);
        // A new pixmap has undefined content, so it is cleared before the shape is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette.color(group, QPalette::ButtonText);
        painter.setPen(QPen(ink, 1.2));
        // At the icon size of 28 by 18 the frame is 23 by 15, starting at (2.5, 1.5); the inset
        // keeps the 1.2 wide pen inside the pixmap.
        const QRectF frame = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2.5, 1.5, -2.5, -1.5);
        switch (border) {
        case 1:
            painter.drawRect(frame);
            break;
        case 2:
            painter.drawEllipse(frame);
            break;
        case 3:
            painter.drawRoundedRect(frame, 4, 4);
            break;
        // The triangle is drawn for 4, and for whatever else is not 1 to 3: tip in the middle of
        // the top edge, base along the bottom.
        default:
            painter.drawPolygon(QPolygonF(
                {QPointF(frame.center().x(), frame.top()), frame.bottomRight(), frame.bottomLeft()}));
            break;
        }
        QFont font = painter.font();
        // Half the height, 9 pixels for a height of 18, but at least 6.
        font.setPixelSize(std::max(6, size.height() / 2));
        painter.setFont(font);
        // The triangle's number sits low, where the shape is wide enough for it.
        const QRectF text = border == 4 ? frame.adjusted(0, frame.height() / 3, 0, 0) : frame;
        // For the triangle in a frame 15 high, the text area starts 5 lower and is 10 high; the
        // other shapes centre the digit in the whole frame.
        painter.drawText(text, Qt::AlignCenter, QStringLiteral("1"));
        // Painting ends before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}
} // namespace

CDlgShowBarNumber::CDlgShowBarNumber(QWidget* parent, CScScore* score) : QDialog(parent), m_pScore(score)
{
    setObjectName(QStringLiteral("CDlgShowBarNumber"));
    setWindowTitle(tr("Show Bar Number"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    radioButton_OneForEvery = new QRadioButton(tr("Show one for every"), this);
    radioButton_OneForEvery->setObjectName(QStringLiteral("radioButton_OneForEvery"));
    spinBox_Bars = new QSpinBox(this);
    spinBox_Bars->setObjectName(QStringLiteral("spinBox_Bars"));
    spinBox_Bars->setFixedWidth(60);
    radioButton_EverySystem = new QRadioButton(tr("Show one for every system"), this);
    radioButton_EverySystem->setObjectName(QStringLiteral("radioButton_EverySystem"));
    checkBox_FirstBar = MakeCheck(this, "checkBox_FirstBar", tr("Except the first bar"));
    checkBox_HideFirstBar = MakeCheck(this, "checkBox_HideFirstBar", tr("Hide number of first bar"));
    checkBox_from0 = MakeCheck(this, "checkBox_from0", tr("Count from 0"));
    checkBox_Frame = MakeCheck(this, "checkBox_Frame", tr("Border of number"));
    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setFixedWidth(60);
    comboBox->setIconSize(QSize(28, 18));
    // In the order of the stored border values 1 to 4: pictures of the borders, their names as tool tips.
    const QString names[] = {tr("Rectangle"), tr("Ellipse"), tr("Rounded rectangle"), tr("Triangle")};
    // Polishing can change the palette, so it is done before the icons take their colours from it.
    comboBox->ensurePolished();
    for (int border = 1; border <= 4; ++border) {
        comboBox->addItem(BorderIcon(border, comboBox->iconSize(), comboBox->palette()), QString());
        comboBox->setItemData(border - 1, names[border - 1], Qt::ToolTipRole);
    }
    // Matches the unchecked border box. A stored border of 0 causes no toggled signal, so this
    // state then stands.
    comboBox->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgShowBarNumber::OnCmd_OkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgShowBarNumber::reject);
    // The radio buttons use clicked, which setChecked does not emit, so the loading code below
    // enables the spin box itself. The border box uses toggled, which setChecked does emit on a
    // change.
    connect(radioButton_EverySystem, &QRadioButton::clicked, this, &CDlgShowBarNumber::OnCmd_EverySystemClicked);
    connect(radioButton_OneForEvery, &QRadioButton::clicked, this, &CDlgShowBarNumber::OnCmd_OneForEveryClicked);
    connect(checkBox_Frame, &QCheckBox::toggled, this, &CDlgShowBarNumber::OnCmd_BorderClicked);
    auto* grid = new QGridLayout(this);
    grid->addWidget(radioButton_OneForEvery, 0, 0);
    grid->addWidget(spinBox_Bars, 0, 1);
    grid->addWidget(radioButton_EverySystem, 1, 0, 1, 2);
    grid->addWidget(checkBox_FirstBar, 2, 0, 1, 2);
    grid->addWidget(checkBox_HideFirstBar, 3, 0, 1, 2);
    grid->addWidget(checkBox_from0, 4, 0, 1, 2);
    grid->addWidget(checkBox_Frame, 5, 0);
    grid->addWidget(comboBox, 5, 1);
    grid->addWidget(buttons, 6, 0, 1, 2);
    // A little wider than the form needs; the window cannot be resized.
    adjustSize();
    setFixedSize(width() + 20, height());

    CScScoreHeadView* view = m_pScore ? m_pScore->GetHeadView() : nullptr;
    // Without a head view these defaults are what the form shows.
    radioButton_EverySystem->setChecked(true);
    spinBox_Bars->setEnabled(false);
    if (!view)
        return;
    // The range is set before the value because a spin box clamps: a stored 150 would be cut to 99
    // under Qt's default maximum. A score without bars gets the range 1 to 1.
    spinBox_Bars->setRange(1, std::max(m_pScore->GetBarCount(), 1));
    checkBox_FirstBar->setChecked(view->IsViewFlag1());
    checkBox_from0->setChecked(view->IsViewFlag3());
    checkBox_HideFirstBar->setChecked(view->IsViewFlag2());
    if (view->GetViewByte() != 0) {
        checkBox_Frame->setChecked(true);
        // A stored 3 selects index 2, the rounded rectangle.
        comboBox->setCurrentIndex(view->GetViewByte() - 1);
    }
    // The dialog opens on the stored mode, hidden numbers included, so that OK alone keeps it.
    spinBox_Bars->setValue(view->GetViewValue());
    // Flag 4 stands for once per system, which is already checked above. The radio buttons share a
    // parent, so checking the other one clears it.
    if (!view->IsViewFlag4()) {
        radioButton_OneForEvery->setChecked(true);
        spinBox_Bars->setEnabled(true);
    }
}

void CDlgShowBarNumber::OnCmd_EverySystemClicked()
{
    // The value stays in the disabled spin box, so going back to the interval finds it again.
    spinBox_Bars->setEnabled(false);
}

void CDlgShowBarNumber::OnCmd_OneForEveryClicked()
{
    spinBox_Bars->setEnabled(true);
}

void CDlgShowBarNumber::OnCmd_BorderClicked(bool checked)
{
    comboBox->setEnabled(checked);
}

void CDlgShowBarNumber::OnCmd_OkClicked()
{
    CScScoreHeadView* view = m_pScore ? m_pScore->GetHeadView() : nullptr;
    if (!view)
        return;
    // Each setter records only a value that changes, so one use of the dialog is one undo step.
    CMString name = LoadTableString(4, kNameBarNumbers);
    m_pScore->GetActionManager()->StartAction(name, true);
    view->SetViewFlag0(true);
    // Indexes 0 to 3 become 1 to 4; an unchecked box stores 0 whatever shape the list shows.
    view->SetViewByte(checkBox_Frame->isChecked() ? static_cast<unsigned char>(comboBox->currentIndex() + 1)
                                                  : 0);
    view->SetViewFlag4(radioButton_EverySystem->isChecked());
    view->SetViewFlag1(checkBox_FirstBar->isChecked());
    // In the once-per-system mode the stored interval is left as it was.
    if (radioButton_OneForEvery->isChecked())
        view->SetViewValue(static_cast<short>(spinBox_Bars->value()));
    view->SetViewFlag3(checkBox_from0->isChecked());
    view->SetViewFlag2(checkBox_HideFirstBar->isChecked());
    // Runs after the last setter, so it works from the complete settings, and before EndAction, so
    // it falls within the same action.
    m_pScore->UpdateBarNumberMsgs();
    m_pScore->GetActionManager()->EndAction();
    m_pScore->Invalidate();
    QDialog::accept();
}
