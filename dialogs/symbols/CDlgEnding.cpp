/*
 * Fills a set of controls from a working volta bracket, keeps passes, label and preview in step
 * while the user edits, and writes the result back only on OK. SetEndingMsg hands over the bracket
 * before exec(), and InitDialog loads the controls, the font fields and the enabled states from
 * it. A toggled pass rewrites the label, whose text change redraws the preview; line type and font
 * changes call UpdatePreview themselves. OK passes through CheckInput and then StoreToEndingMsg,
 * while Cancel writes nothing. DrawBracket paints both the preview and the pictures in the line
 * type list.
 */
#include "dialogs/symbols/CDlgEnding.h"

#include "dialogs/symbols/CDlgFontStyle.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMFont.h"
#include "foundation/ui/InteractionHelpers.h"
#include "score/core/KindCode.h"
#include "score/spanners/CScEndingMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <utility>

// A bar count below 1 is raised to 1, so the range named in a refusal is never empty. The button
// box is created last in the body, and EnableTextControls dereferences it, so no pass may be
// toggled before that point.
CDlgEnding::CDlgEnding(QWidget* parent, int barCount)
    : QDialog(parent), m_nBarCount(std::max(1, barCount)), m_pFrom(new QSpinBox(this)),
      m_pTo(new QSpinBox(this)), m_pLabel(new QLineEdit(this)), m_pLineType(new QComboBox(this)),
      m_pTextStyle(new QLabel(this)), m_pTextStyleEdit(new QPushButton(tr("Text Properties..."), this)),
      m_pPreview(new CDlgEnding_Preview(this))
{
    setWindowTitle(tr("Order Mark"));
    setObjectName(QStringLiteral("CDlgEnding"));
    // Checked on OK, so that a wrong number can be shown and said.
    m_pFrom->setRange(0, 32000);
    m_pTo->setRange(0, 32000);
    // Each line type as a picture of its bracket, in the colour of the list's text, its name as the tool tip.
    const QString lineNames[] = {tr("Solid"),
                                 tr("Solid, open end"),
                                 tr("Dashed"),
                                 tr("Dashed, open end"),
                                 tr("Solid, first and last bar"),
                                 tr("Dashed, first and last bar")};
    m_pLineType->setObjectName(QStringLiteral("comboBox_EndingType"));
    m_pLineType->setIconSize(QSize(32, 14));
    // Applies the widget's style now, so that the palette read below already holds the final text
    // colours; the pictures are drawn once and do not follow a later palette change.
    m_pLineType->ensurePolished();
    for (int type = 0; type < 6; ++type) {
        QIcon icon;
        // One picture per icon mode, so the brackets grey out together with a disabled list.
        for (const auto& [mode, group] :
             {std::pair{QIcon::Normal, QPalette::Active}, std::pair{QIcon::Disabled, QPalette::Disabled}}) {
            QPixmap picture(m_pLineType->iconSize());
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            CDlgEnding_Preview::DrawBracket(&painter, QRect(QPoint(1, 2), QPoint(30, 12)), type,
                                            m_pLineType->palette().color(group, QPalette::ButtonText));
            painter.end();
            icon.addPixmap(picture, mode);
        }
        // The item's position is the line type itself: it is loaded, previewed and stored as the
        // current index, so the order must match the types DrawBracket knows.
        m_pLineType->addItem(icon, QString());
        m_pLineType->setItemData(type, lineNames[type], Qt::ToolTipRole);
    }
    static const char* const kBracketTexts[8] = {QT_TR_NOOP("1st\nBracket"), QT_TR_NOOP("2nd\nBracket"),
                                                 QT_TR_NOOP("3rd\nBracket"), QT_TR_NOOP("4th\nBracket"),
                                                 QT_TR_NOOP("5th\nBracket"), QT_TR_NOOP("6th\nBracket"),
                                                 QT_TR_NOOP("7th\nBracket"), QT_TR_NOOP("8th\nBracket")};
    // Two rows of four, as the passes are counted.
    auto* passes = new QGridLayout;
    for (int pass = 0; pass < 8; ++pass) {
        m_aPasses[pass] = new QCheckBox(tr(kBracketTexts[pass]), this);
        m_aPasses[pass]->setObjectName(QStringLiteral("checkBox_Bracket%1").arg(pass + 1));
        // Integer division gives the row and the remainder the column: pass 5, the 6th bracket,
        // lands in row 1, column 1.
        passes->addWidget(m_aPasses[pass], pass / 4, pass % 4);
        // toggled also fires when code changes the box, so SetBracketChecked relabels the bracket
        // just as a click does, unless signals are blocked.
        connect(m_aPasses[pass], &QCheckBox::toggled, this, &CDlgEnding::OnCmd_CheckBracket);
    }
    auto* form = new QFormLayout(this);
    form->addRow(tr("From bar:"), m_pFrom);
    form->addRow(tr("To bar:"), m_pTo);
    form->addRow(tr("Played in pass:"), passes);
    form->addRow(tr("Label:"), m_pLabel);
    form->addRow(tr("Line:"), m_pLineType);
    m_pTextStyle->setObjectName(QStringLiteral("label_Text_Style"));
    m_pTextStyleEdit->setObjectName(QStringLiteral("pushButton_TextStyle_Edit"));
    m_pTextStyleEdit->setMinimumWidth(150);
    // Keeps QDialog from choosing this button as the one Enter presses.
    m_pTextStyleEdit->setAutoDefault(false);
    // The summary has the row to itself and the button stands under it: a long family with three style words
    // is wider than the room beside the button.
    form->addRow(tr("Font:"), m_pTextStyle);
    auto* font = new QHBoxLayout;
    font->addWidget(m_pTextStyleEdit);
    font->addStretch(1);
    form->addRow(QString(), font);
    connect(m_pTextStyleEdit, &QPushButton::clicked, this, &CDlgEnding::on_pushButton_TextStyle_Edit_clicked);
    // Tall enough for the largest size, so the dialog does not jump while the size changes.
    m_pPreview->setMinimumSize(260, 60);
    m_pPreview->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pPreview->setFrameShape(QFrame::StyledPanel);
    form->addRow(tr("Preview:"), m_pPreview);
    connect(m_pLabel, &QLineEdit::textChanged, this, &CDlgEnding::UpdatePreview);
    // Connected after the list is filled, so adding the first item does not trigger a preview
    // update.
    connect(m_pLineType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CDlgEnding::on_comboBox_EndingType_clicked);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->setObjectName(QStringLiteral("buttonBox"));
    form->addRow(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CDlgEnding::on_pushButton_SET_clicked);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CDlgEnding::on_pushButton_CANCEL_clicked);
}

CDlgEnding::~CDlgEnding()
{
    // The dialog is answered inside the tool's own press; the tool ends once that press has returned.
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->EscapeToolAfterPress(&CScEndingMsg::staticMetaObject);
}

// The pointer is kept without taking ownership, so the bracket must stay alive until the dialog
// has been answered: OK writes through it.
void CDlgEnding::SetEndingMsg(CScEndingMsg* working, bool existing, int from, int to)
{
    m_pEndingMsg = working;
    m_bEditExisting = existing;
    m_nStartMeas = from;
    m_nEndMeas = to;
    InitDialog();
}

void CDlgEnding::InitDialog()
{
    // Loading comes first because the steps after it read the passes and the font fields. Setting
    // the label in there may already refresh the preview with the old font, so the preview is
    // refreshed again at the end.
    LoadFromEndingMsg();
    UpdateTextStyleLabel();
    EnableTextControls();
    UpdatePreview();
    // An existing bracket keeps its bars and its passes: the other staves' brackets stand for the same volta.
    m_pFrom->setEnabled(!m_bEditExisting);
    m_pTo->setEnabled(!m_bEditExisting);
    for (QCheckBox* box : m_aPasses)
        box->setEnabled(!m_bEditExisting);
}

void CDlgEnding::LoadFromEndingMsg()
{
    m_pFrom->setValue(m_nStartMeas + 1);
    m_pTo->setValue(m_nEndMeas + 1);
    // Bit 0 stands for the first pass: a mask of 5 ticks the 1st and 3rd boxes.
    const int mask = m_pEndingMsg ? m_pEndingMsg->GetVerses() : 0;
    for (int pass = 0; pass < 8; ++pass) {
        // Without the blocker each box would run OnCmd_CheckBracket and build a label from
        // half-loaded passes. The enabled states it would have set are handled by InitDialog
        // instead.
        const QSignalBlocker quiet(m_aPasses[pass]);
        SetBracketChecked(pass, (mask & (1 << pass)) != 0);
    }
    m_pLabel->setText(m_pEndingMsg ? QString(m_pEndingMsg->GetLabel()) : QString());
    // A stored type outside the list is shown as the nearest one, 9 as 5 for example, and OK then
    // stores that shown type.
    m_pLineType->setCurrentIndex(m_pEndingMsg ? std::clamp<int>(m_pEndingMsg->GetLineType(), 0, 5) : 0);
    if (m_pEndingMsg) {
        m_strFontName = m_pEndingMsg->GetFontName();
        m_nFontSize = m_pEndingMsg->GetFontSize();
        m_nFontStyle = m_pEndingMsg->GetFontStyle();
    }
}

bool CDlgEnding::IsBracketChecked(int pass) const
{
    return pass >= 0 && pass < 8 && m_aPasses[pass]->isChecked();
}

void CDlgEnding::SetBracketChecked(int pass, bool checked)
{
    if (pass >= 0 && pass < 8)
        m_aPasses[pass]->setChecked(checked);
}

void CDlgEnding::EnableTextControls()
{
    // A bracket played in no pass cannot be stored: nothing to label, nothing to confirm.
    const bool any = GetPassMask() != 0;
    for (QWidget* control : std::initializer_list<QWidget*>{m_pLabel, m_pTextStyleEdit, m_pPreview})
        control->setEnabled(any);
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(any);
}

QString CDlgEnding::DrawnFamily() const
{
    // An empty chosen name means the bracket's default, which only the bracket can tell; without a
    // bracket the result stays empty.
    if (!m_strFontName.isEmpty() || !m_pEndingMsg)
        return m_strFontName;
    return QString(m_pEndingMsg->GetDrawnFontName());
}

void CDlgEnding::UpdateTextStyleLabel()
{
    m_pTextStyle->setText(CDlgFontStyle::GetFontDescription(DrawnFamily(), m_nFontSize, m_nFontStyle, 0));
}

void CDlgEnding::on_pushButton_TextStyle_Edit_clicked()
{
    CDlgFontStyle dialog(this);
    const QString drawn = DrawnFamily();
    dialog.SetFontStyle(CMString(drawn), m_nFontSize, m_nFontStyle, false, CMColorRef(0, 0, 0));
    // Cancelling leaves all three font fields as they were, because they are assigned only below.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The family handed in comes back untouched: a bracket that names none keeps naming none.
    const QString chosen = dialog.GetFontName();
    if (chosen != drawn)
        m_strFontName = chosen;
    m_nFontSize = dialog.GetFontSize();
    m_nFontStyle = dialog.GetFontStyle();
    UpdateTextStyleLabel();
    UpdatePreview();
}

void CDlgEnding::UpdatePreview()
{
    QFont font(DrawnFamily());
    // Qt accepts only point sizes above zero, so a size of 0 or less is previewed as 1; the stored
    // size is not altered.
    font.setPointSize(std::max(1, m_nFontSize));
    bool bold = false;
    bool italic = false;
    bool underline = false;
    CMFont::SplitStyle(m_nFontStyle, &bold, &italic, &underline);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    m_pPreview->setFont(font);
    m_pPreview->setText(m_pLabel->text());
    m_pPreview->SetLineType(m_pLineType->currentIndex());
}

// Climbs from the bracket to its bar and from there to the staff. A missing bracket, bar or staff
// counts as not having the bar, so CheckInput refuses a new bracket in that case.
bool CDlgEnding::StaffHasBar(int index) const
{
    auto* bar =
        m_pEndingMsg ? qobject_cast<CScBar*>(m_pEndingMsg->GetSuperObjectOfKind(ScKind::kBar)) : nullptr;
    CScStaff* staff = bar ? bar->GetStaff() : nullptr;
    return staff && staff->GetBarAt(index);
}

int CDlgEnding::GetPassMask() const
{
    int mask = 0;
    // Ticking the 1st and 3rd boxes gives 1 + 4 = 5, the same layout LoadFromEndingMsg reads back.
    for (int pass = 0; pass < 8; ++pass)
        mask |= IsBracketChecked(pass) ? 1 << pass : 0;
    return mask;
}

void CDlgEnding::OnCmd_CheckBracket()
{
    // The passes name themselves: a typed label lasts until the next change of the passes.
    m_pLabel->setText(CScEndingMsg::MakeDefaultLabel(GetPassMask()));
    EnableTextControls();
}

void CDlgEnding::on_comboBox_EndingType_clicked(int)
{
    UpdatePreview();
}

bool CDlgEnding::CheckInput()
{
    // Drops the reason of an earlier attempt, so that GetRefusal speaks only of the latest OK.
    m_refusal.clear();
    if (GetPassMask() == 0)
        return false;
    int from = m_pFrom->value();
    int to = m_pTo->value();
    if (!m_bEditExisting) {
        // Only the first number out of range is reported, "From" before "To". The bars of an
        // existing bracket are locked, so they are not checked.
        for (int bar : {from, to}) {
            if (bar < 1 || bar > m_nBarCount) {
                m_refusal =
                    tr("Bar %1 is not in the score: give a bar from 1 to %2.").arg(bar).arg(m_nBarCount);
                break;
            }
        }
        // The new bracket hangs in its first bar of its own staff; a staff without that bar cannot take it.
        if (m_refusal.isEmpty() && !StaffHasBar(std::min(from, to) - 1))
            m_refusal =
                tr("Bar %1 is not in this staff: the bracket cannot start there.").arg(std::min(from, to));
    }
    if (!m_refusal.isEmpty()) {
        QMessageBox::information(this, windowTitle(), m_refusal);
        return false;
    }
    // Bars typed backwards are accepted: from 8 to 5 becomes 5 to 8, kept as 4 and 7 counted from
    // 0. The spin boxes still show what was typed.
    SortPair(&from, &to);
    if (!m_bEditExisting) {
        m_nStartMeas = from - 1;
        m_nEndMeas = to - 1;
    }
    return true;
}

void CDlgEnding::StoreToEndingMsg()
{
    if (!m_pEndingMsg)
        return;
    m_pEndingMsg->SetLabel(m_pLabel->text());
    m_pEndingMsg->SetLineType(static_cast<unsigned char>(m_pLineType->currentIndex()));
    // Stores the chosen name rather than DrawnFamily(), so a bracket using its default font does
    // not get that family written into it.
    m_pEndingMsg->SetFont(CMString(m_strFontName), m_nFontSize, m_nFontStyle);
    if (!m_bEditExisting)
        m_pEndingMsg->SetVerses(GetPassMask());
}

void CDlgEnding::on_pushButton_SET_clicked()
{
    if (!CheckInput())
        return;
    // The bracket is written before accept() ends exec(), so the caller finds it complete.
    StoreToEndingMsg();
    accept();
}

void CDlgEnding::on_pushButton_CANCEL_clicked()
{
    reject();
}

void CDlgEnding_Preview::SetLineType(int type)
{
    if (type == m_nLineType)
        return;
    m_nLineType = type;
    update();
}

// QLabel's own painting is not called, so DrawEnding alone decides where the text goes. The ink
// turns grey when EnableTextControls disables the preview.
void CDlgEnding_Preview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(contentsRect(), Qt::white);
    DrawEnding(&painter, isEnabled() ? Qt::black : Qt::gray);
}

void CDlgEnding_Preview::DrawEnding(QPainter* painter, const QColor& ink)
{
    const QRect area = contentsRect();
    // The hooks reach from four pixels under the top to five above the bottom, the bracket ten pixels in from
    // either side.
    const QRect bracket(QPoint(area.left() + 10, area.top() + 4),
                        QPoint(area.left() + area.width() - 10, area.bottom() - 5));
    DrawBracket(painter, bracket, m_nLineType, ink);
    painter->setFont(font());
    // The height cancels out, so the top of the text always sits five pixels below the bracket's
    // top line. In an area 60 high starting at 0, the bracket's bottom is 54 and the baseline is
    // 54 + 10 - 60 + 5 + ascent = 9 + ascent, with the line at 4.
    painter->drawText(bracket.bottomLeft() + QPoint(5, 10 - area.height() + 5 + QFontMetrics(font()).ascent()),
                      text());
}

// The path runs up the left hook from a to b, along the top to c and down the right hook to d. The
// pen stays set on the painter afterwards, and DrawEnding relies on that to write the label in the
// same ink.
void CDlgEnding_Preview::DrawBracket(QPainter* painter, const QRect& bracket, int lineType, const QColor& ink)
{
    const QPoint a = bracket.bottomLeft();
    const QPoint b = bracket.topLeft();
    const QPoint c(bracket.right(), bracket.top());
    const QPoint d(c.x(), bracket.bottom());
    const bool dashed = lineType == 2 || lineType == 3 || lineType == 5;
    QPen pen(ink);
    pen.setWidth(1);
    // Dash lengths count in pen widths, so with width 1 this is five pixels drawn and three left
    // out.
    if (dashed)
        pen.setDashPattern({5, 3});
    painter->setPen(pen);
    QPainterPath path(a);
    path.lineTo(b);
    if (lineType == 4 || lineType == 5) {
        // moveTo lifts the pen over the middle third. For a list picture from x 1 to 30 the third
        // is 29 / 3 = 9: the line stops at 10 and resumes at 19, and the last piece takes the
        // rounding remainder.
        const int third = (c.x() - b.x()) / 3;
        path.lineTo(b + QPoint(third, 0));
        path.moveTo(b + QPoint(2 * third, 0));
    }
    path.lineTo(c);
    if (lineType != 1 && lineType != 3)
        path.lineTo(d);
    painter->drawPath(path);
}
