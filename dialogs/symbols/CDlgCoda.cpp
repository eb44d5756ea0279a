/*
 * Edits a jump mark through a set of members that stand between the mark and the controls.
 * SetCodaMsg loads the mark into the members and shows them; the handlers read the controls back
 * with UpdateData(true), derive the text or the enabled state, and most of them show the result
 * with UpdateData(false). OK reads the controls once more, checks the members and only then writes
 * them into the mark. The font is the exception: it has no control to be read from and lives in
 * the members alone. Without a mark the form still works, but OK has nothing to write to.
 */
#include "dialogs/symbols/CDlgCoda.h"

#include "dialogs/symbols/CDlgFontStyle.h"
#include "editor/CScoreView.h"
#include "foundation/draw/CMFont.h"
#include "foundation/draw/MusicFonts.h"
#include "foundation/services/CMAppServices.h"
#include "foundation/strings/CMStringList.h"
#include "score/barsymbols/CScCodaMsg.h"
#include "score/core/KindCode.h"
#include "score/fonts/CScKayFontCode.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One row of the kind table. The row number is the kind's code, the id of its radio button and the
// value written into the mark, so inserting or moving a row changes what existing codes mean.
struct KindEntry
{
    const char* object;
    // Only marked for translation here; tr() translates it when a button or a label text is made.
    const char* name;
    // Index in the sign list: 0 is "None", 1 to 3 are the pictures.
    int symbol;
};

// The kinds in the order of their codes, with the sign each proposes; every kind but "Segno" and "Jump To"
// prints its own name.
const KindEntry kKinds[] = {
    {"radioButton_DCalCoda", QT_TRANSLATE_NOOP("CDlgCoda", "D.C. al Coda"), 0},
    {"radioButton_DSalCoda", QT_TRANSLATE_NOOP("CDlgCoda", "D.S. al Coda"), 0},
    {"radioButton_DCalFine", QT_TRANSLATE_NOOP("CDlgCoda", "D.C. al Fine"), 0},
    {"radioButton_DSalFine", QT_TRANSLATE_NOOP("CDlgCoda", "D.S. al Fine"), 0},
    {"radioButton_Fine", QT_TRANSLATE_NOOP("CDlgCoda", "Fine"), 0},
    {"radioButton_DC", QT_TRANSLATE_NOOP("CDlgCoda", "D.C."), 0},
    {"radioButton_DS", QT_TRANSLATE_NOOP("CDlgCoda", "D.S."), 0},
    {"radioButton_Coda", QT_TRANSLATE_NOOP("CDlgCoda", "Coda"), 1},
    {"radioButton_ToCoda", QT_TRANSLATE_NOOP("CDlgCoda", "To Coda"), 1},
    {"radioButton_Segno", QT_TRANSLATE_NOOP("CDlgCoda", "Segno"), 3},
    {"radioButton_JmupTo", QT_TRANSLATE_NOOP("CDlgCoda", "Jump To"), 0},
};
// The count follows the table, but kJumpTo (10) and the 9 tested in MakeLabelText are fixed
// numbers that must keep matching its last two rows.
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

// The sign as the score draws it: signs 1 to 3 are the music font's jump signs 0 to 2. The glyphs stand small
// in their em, and the window's lists are dark: drawn at a plain font size they showed as a few dark pixels
// on dark grey. So the ink is measured and fitted to the picture, black on a white tile as on the page.
QIcon SignIcon(int sign, const QSize& size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    const CScKayFontCode* table = CScKayFontCode::GetInstance();
    // The sign must be 1 to 3 here; 0, "None", has no glyph and gets a text item instead.
    const QString glyph(table->GetJumpSign(sign - 1));
    QFont font(QString(table->GetMusicFontName()));
    font.setPixelSize(100);
    const QRectF ink = RegisterMusicFonts() ? QFontMetricsF(font).tightBoundingRect(glyph) : QRectF();
    // A font that could not be registered, or a glyph without ink, gives a plain white tile. The
    // test also keeps the divisions below from dividing by zero.
    if (ink.isEmpty())
        return QIcon(picture);
    // The 4 leaves two pixels free on each side, and the tighter direction decides. In a 22 by 22
    // picture, ink measured at 36 high and 24 wide gives min(18/36, 18/24) = 0.5, so the glyph is
    // drawn at 50 pixels.
    const qreal scale = std::min((size.height() - 4) / ink.height(), (size.width() - 4) / ink.width());
    font.setPixelSize(std::max(1, static_cast<int>(100 * scale)));
    // Measured again because the size was cut to a whole number and ink need not scale exactly
    // with it.
    const QRectF fitted = QFontMetricsF(font).tightBoundingRect(glyph);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the start of the baseline, not a corner, so the ink's own offset is
    // subtracted. With a height of 22, ink 18 high and a top of -15, the baseline lands at 2 + 15
    // = 17.
    painter.drawText(QPointF((size.width() - fitted.width()) / 2 - fitted.left(),
                             (size.height() - fitted.height()) / 2 - fitted.top()),
                     glyph);
    painter.end();
    return QIcon(picture);
}

// A line edit that holds no number reads as 0.
int NumberIn(const QLineEdit* edit)
{
    bool ok = false;
    // " 3 " reads as 3; "3x", an empty field or a number too large for an int reads as 0, which
    // CheckInput refuses as count or target.
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// barCount is the highest target bar that CheckInput accepts.
CDlgCoda::CDlgCoda(QWidget* parent, int barCount) : QDialog(parent), m_nBarCount(barCount)
{
    setObjectName(QStringLiteral("CDlgCoda"));
    setFixedSize(528, 425);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setWindowTitle(tr("Text Repeat Sign"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_strFontName = LoadTableString(2, 1);
    m_strLabel = MakeLabelText();

    auto* function = new QGroupBox(tr("Function"), this);
    function->setObjectName(QStringLiteral("groupBox"));
    auto* kinds = new QVBoxLayout(function);
    m_pKinds = new QButtonGroup(this);
    for (int kind = 0; kind < kKindCount; ++kind) {
        auto* button = new QRadioButton(tr(kKinds[kind].name), function);
        button->setObjectName(QLatin1String(kKinds[kind].object));
        kinds->addWidget(button);
        // The id is the kind's code, so checkedId() yields the code directly, or -1 while no kind
        // is checked.
        m_pKinds->addButton(button, kind);
        // clicked comes from the user only. With toggled, UpdateData(false) checking a button
        // would run the handler and replace a placed mark's own text.
        connect(button, &QRadioButton::clicked, this, &CDlgCoda::OnCmd_RepeatType);
    }

    auto* text = new QGroupBox(tr("Text"), this);
    text->setObjectName(QStringLiteral("groupBox_2"));
    auto* textGrid = new QGridLayout(text);
    m_pRepeat = new QLineEdit(text);
    m_pRepeat->setObjectName(QStringLiteral("lineEdit_Repeat"));
    textGrid->addWidget(m_pRepeat, 0, 0, 1, 2);
    m_pStyle = new QLabel(QStringLiteral("Arial, 16, Bold"), text);
    m_pStyle->setObjectName(QStringLiteral("label_Style"));
    textGrid->addWidget(m_pStyle, 1, 0);
    m_pFont = new QPushButton(tr("Text Properties..."), text);
    m_pFont->setObjectName(QStringLiteral("pushButton_Font"));
    textGrid->addWidget(m_pFont, 1, 1);

    auto* sign = new QGroupBox(tr("Sign"), this);
    sign->setObjectName(QStringLiteral("groupBox_3"));
    auto* signGrid = new QGridLayout(sign);
    m_pSign = new QComboBox(sign);
    m_pSign->setObjectName(QStringLiteral("comboBox_Sign"));
    m_pSign->addItem(tr("None"));
    m_pSign->setIconSize(QSize(22, 22));
    // The items are added in the order of the sign codes, so the list's index is the symbol kind.
    for (int kind = 1; kind <= 3; ++kind)
        m_pSign->addItem(SignIcon(kind, m_pSign->iconSize()), QString());
    signGrid->addWidget(m_pSign, 0, 0, 1, 2);
    m_pBefore = new QRadioButton(tr("Show before text"), sign);
    m_pBefore->setObjectName(QStringLiteral("radioButton_BeforeText"));
    m_pAfter = new QRadioButton(tr("Show after text"), sign);
    m_pAfter->setObjectName(QStringLiteral("radioButton_AfterText"));
    m_pPositions = new QButtonGroup(this);
    m_pPositions->addButton(m_pBefore, 0);
    m_pPositions->addButton(m_pAfter, 1);
    m_pBefore->setChecked(true);
    signGrid->addWidget(m_pBefore, 1, 0);
    signGrid->addWidget(m_pAfter, 1, 1);

    auto* move = new QGroupBox(tr("Move"), this);
    move->setObjectName(QStringLiteral("groupBox_5"));
    auto* moveLayout = new QVBoxLayout(move);
    m_pJumpType = new QComboBox(move);
    m_pJumpType->setObjectName(QStringLiteral("comboBox_JumpType"));
    m_pJumpType->addItems({tr("Go at specified number of times"), tr("Stop at specified number of times"),
                           tr("Go to next bar")});
    moveLayout->addWidget(m_pJumpType);
    // Count, target and the relative box share this widget so that they can be locked together
    // when the jump type needs no numbers.
    m_pJumpWidget = new QWidget(move);
    m_pJumpWidget->setObjectName(QStringLiteral("widget_JumpType"));
    auto* jumpGrid = new QGridLayout(m_pJumpWidget);
    jumpGrid->setContentsMargins(0, 0, 0, 0);
    auto* countLabel = new QLabel(tr("Repeated times:"), m_pJumpWidget);
    countLabel->setObjectName(QStringLiteral("label_2"));
    jumpGrid->addWidget(countLabel, 0, 0);
    m_pCount = new QLineEdit(QStringLiteral("1"), m_pJumpWidget);
    m_pCount->setObjectName(QStringLiteral("lineEdit_Count"));
    jumpGrid->addWidget(m_pCount, 0, 1);
    auto* targetLabel = new QLabel(tr("Bar number:"), m_pJumpWidget);
    targetLabel->setObjectName(QStringLiteral("label_3"));
    jumpGrid->addWidget(targetLabel, 1, 0);
    m_pTarget = new QLineEdit(QStringLiteral("1"), m_pJumpWidget);
    m_pTarget->setObjectName(QStringLiteral("lineEdit_TargetMeas"));
    jumpGrid->addWidget(m_pTarget, 1, 1);
    m_pRelative = new QCheckBox(tr("Relative value from current bar"), m_pJumpWidget);
    m_pRelative->setObjectName(QStringLiteral("checkBox_Relative"));
    jumpGrid->addWidget(m_pRelative, 2, 0, 1, 2);
    moveLayout->addWidget(m_pJumpWidget);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->setObjectName(QStringLiteral("buttonBox"));

    auto* right = new QVBoxLayout;
    right->addWidget(text);
    right->addWidget(sign);
    right->addWidget(move);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(function);
    columns->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addWidget(m_pButtons);

    if (QWidget* window = CMAppServices::Get()->GetMainWindow())
        setStyleSheet(window->styleSheet());
    // The lists are connected after they are filled: adding the first item changes the current
    // index and would otherwise run the handlers on a half-built form.
    connect(m_pSign, qOverload<int>(&QComboBox::currentIndexChanged), this, &CDlgCoda::on_comboBox_Sign_triggered);
    connect(m_pJumpType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CDlgCoda::on_comboBox_JumpType_clicked);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CDlgCoda::on_pushButton_SET_clicked);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CDlgCoda::on_pushButton_CANCEL_clicked);
    connect(m_pRelative, &QCheckBox::clicked, this, &CDlgCoda::on_checkBox_Relative_clicked);
    connect(m_pFont, &QPushButton::clicked, this, &CDlgCoda::on_pushButton_Font_clicked);
    // textEdited reports typing only, so the texts set by UpdateData do not come back to this
    // handler.
    connect(m_pCount, &QLineEdit::textEdited, this, &CDlgCoda::OnJumpNumberEdited);
    connect(m_pTarget, &QLineEdit::textEdited, this, &CDlgCoda::OnJumpNumberEdited);
}

CDlgCoda::~CDlgCoda()
{
    // The dialog is answered inside the tool's own press; the tool ends once that press has returned.
    if (CScoreView* view = CScoreView::GetWorkingScoreView())
        view->EscapeToolAfterPress(&CScCodaMsg::staticMetaObject);
}

// Gives null for a code that no button carries.
QRadioButton* CDlgCoda::GetKindButton(int kind) const
{
    return qobject_cast<QRadioButton*>(m_pKinds->button(kind));
}

QString CDlgCoda::FormatFontDescription(const QString& family, int size, int style)
{
    QString text = family + QStringLiteral(", ") + QString::number(size);
    bool bold = false;
    bool italic = false;
    bool underline = false;
    CMFont::SplitStyle(style, &bold, &italic, &underline);
    QStringList words;
    if (bold)
        words << tr("Bold");
    if (italic)
        words << tr("Italic");
    if (underline)
        words << tr("Underline");
    // The style words are joined by a bare comma: bold and italic give "Arial, 16, Bold,Italic". A
    // plain style ends after the size.
    if (!words.isEmpty())
        text += QStringLiteral(", ") + words.join(QLatin1Char(','));
    return text;
}

// Works from the members alone, so a handler has to call UpdateData(true) first or the text
// follows old values.
QString CDlgCoda::MakeLabelText() const
{
    // This includes the -1 that is read while no kind is checked.
    if (m_nCodaKind < 0 || m_nCodaKind > kJumpTo)
        return QString();
    // "Segno" prints no text; its sign stands alone.
    if (m_nCodaKind == 9)
        return QString();
    if (m_nCodaKind != kJumpTo)
        return tr(kKinds[m_nCodaKind].name);
    switch (m_nJumpType) {
    case 0: {
        // Count 2 and target 3 end the text in "(2, +3)" when relative and in "(2, 3)" when not. A
        // relative target of 0 is shown without the plus.
        const QString target = m_bRelative && m_nTargetMeas != 0 ? QStringLiteral("+%1").arg(m_nTargetMeas)
                                                                 : QString::number(m_nTargetMeas);
        return tr("Go at specified number of times") + QStringLiteral("(%1, %2)").arg(m_nCount).arg(target);
    }
    case 1:
        return tr("Stop at specified number of times") + QStringLiteral("(%1)").arg(m_nCount);
    case 2:
        return tr("Go to next bar");
    default:
        return tr("Jump To");
    }
}

void CDlgCoda::UpdateData(bool fromControls)
{
    if (fromControls) {
        // The ids and indexes taken here are the codes stored in the mark; nothing is checked at
        // this point.
        m_nCodaKind = m_pKinds->checkedId();
        m_strLabel = m_pRepeat->text();
        m_nSymbolKind = m_pSign->currentIndex();
        m_nSignPosition = m_pPositions->checkedId();
        m_nJumpType = m_pJumpType->currentIndex();
        m_nCount = NumberIn(m_pCount);
        m_nTargetMeas = NumberIn(m_pTarget);
        m_bRelative = m_pRelative->isChecked();
        return;
    }
    // A handler running halfway through would read the controls not yet filled and write them back over the
    // mark's values.
    const bool wasFilling = m_bFilling;
    // The former state is restored at the end instead of plain false, so a fill started within
    // another one does not lift the guard too early.
    m_bFilling = true;
    if (QAbstractButton* kind = m_pKinds->button(m_nCodaKind))
        kind->setChecked(true);
    m_pRepeat->setText(m_strLabel);
    // A sign code outside the list shows as "None", and the next read from the controls puts that
    // 0 into the member.
    m_pSign->setCurrentIndex(m_nSymbolKind >= 0 && m_nSymbolKind < m_pSign->count() ? m_nSymbolKind : 0);
    (m_nSignPosition == 0 ? m_pBefore : m_pAfter)->setChecked(true);
    m_pJumpType->setCurrentIndex(m_nJumpType >= 0 && m_nJumpType < m_pJumpType->count() ? m_nJumpType : 0);
    m_pCount->setText(QString::number(m_nCount));
    m_pTarget->setText(QString::number(m_nTargetMeas));
    m_pRelative->setChecked(m_bRelative);
    m_bFilling = wasFilling;
}

void CDlgCoda::SetCodaMsg(CScCodaMsg* working)
{
    // Without a mark the form keeps its starting values.
    if (!working)
        return;
    // The flag has to be settled before InitDialog, which treats new and placed marks differently.
    // Nothing sets it back to true, so a dialog that has once taken a placed mark treats later
    // ones as placed too.
    CScObject* super = working->GetSuperObject();
    if (super && super->IsKindOf(ScKind::kGuideBar))
        m_bNewMark = false;
    m_pCodaMsg = working;
    InitDialog();
}

void CDlgCoda::LoadFromCodaMsg()
{
    m_nCodaKind = m_pCodaMsg->GetCodaKind();
    m_strLabel = m_pCodaMsg->GetLabelStr();
    m_nSymbolKind = m_pCodaMsg->GetSymbolKind();
    m_strFontName = m_pCodaMsg->GetFontName();
    // A larger size comes in as 127 and is stored as 127 on OK, even if the font was not touched.
    m_nFontSize = std::min(m_pCodaMsg->GetFontSize(), 127);
    m_nFontStyle = m_pCodaMsg->GetFontStyle();
    m_nJumpType = m_pCodaMsg->GetJumpType();
    m_nCount = m_pCodaMsg->GetCount();
    m_nTargetMeas = m_pCodaMsg->GetTargetMeas();
    m_bRelative = m_pCodaMsg->IsRelatived();
    m_nSignPosition = m_pCodaMsg->IsSymbolBased() ? 0 : 1;
    // A mark just placed has no jump rule yet (count and target 0), which OK would refuse for every kind:
    // it starts from the first pass and the first bar, as the empty form does.
    if (m_bNewMark) {
        m_nCount = std::max(m_nCount, 1);
        m_nTargetMeas = std::max(m_nTargetMeas, 1);
    }
}

// The order matters: for a new mark OnCmd_RepeatType starts by reading the controls, so they must
// already show the loaded values. A placed mark skips that step and keeps its own text and sign.
void CDlgCoda::InitDialog()
{
    LoadFromCodaMsg();
    UpdateData(false);
    UpdateStyleLabel();
    EnableJumpControls(m_nCodaKind == kJumpTo);
    if (m_bNewMark)
        OnCmd_RepeatType();
}

// The jump rule and the sign exclude each other: "Jump To" opens the first and locks the second.
// The members must be current, since the jump type and the sign decide the finer locks.
void CDlgCoda::EnableJumpControls(bool jumpActive)
{
    m_pJumpType->setEnabled(jumpActive);
    // Jump type 2, "Go to next bar", takes neither a count nor a target.
    m_pJumpWidget->setEnabled(jumpActive && m_nJumpType != 2);
    m_pSign->setEnabled(!jumpActive);
    const bool position = m_nSymbolKind != 0 && !jumpActive;
    m_pBefore->setEnabled(position);
    m_pAfter->setEnabled(position);
}

void CDlgCoda::UpdateStyleLabel()
{
    // A mark without a family of its own is drawn in Verdana; the label names what the user sees.
    const QString family = m_strFontName.isEmpty() ? QStringLiteral("Verdana") : QString(m_strFontName);
    m_pStyle->setText(FormatFontDescription(family, m_nFontSize, m_nFontStyle));
}

void CDlgCoda::OnCmd_RepeatType()
{
    // Everything is read first, so that typed numbers survive the fill further down. The text does
    // not: it is replaced by the kind's own. Clicking "Coda" sets sign 1 and the text "Coda".
    UpdateData(true);
    if (m_nCodaKind >= 0 && m_nCodaKind <= kJumpTo)
        m_nSymbolKind = kKinds[m_nCodaKind].symbol;
    m_strLabel = MakeLabelText();
    EnableJumpControls(m_nCodaKind == kJumpTo);
    UpdateData(false);
    // Filling the list runs no handler because of the guard, so it is called here by hand, once
    // the controls show the new kind it will read.
    if (m_nCodaKind == kJumpTo)
        on_comboBox_JumpType_clicked(m_pJumpType->currentIndex());
}

void CDlgCoda::on_comboBox_Sign_triggered(int)
{
    if (m_bFilling)
        return;
    UpdateData(true);
    // A sign picked by hand leaves the printed text alone; only the before and after buttons
    // depend on it.
    const bool position = m_nSymbolKind != 0 && m_nCodaKind != kJumpTo;
    m_pBefore->setEnabled(position);
    m_pAfter->setEnabled(position);
}

void CDlgCoda::on_comboBox_JumpType_clicked(int)
{
    if (m_bFilling)
        return;
    UpdateData(true);
    if (m_nJumpType == 0 || m_nJumpType == 1)
        m_pJumpWidget->setEnabled(true);
    else if (m_nJumpType == 2)
        m_pJumpWidget->setEnabled(false);
    // The rule is spelled out anew, so a text typed by hand is lost when the jump type changes.
    m_strLabel = MakeLabelText();
    UpdateData(false);
}

void CDlgCoda::on_checkBox_Relative_clicked()
{
    UpdateData(true);
    m_strLabel = MakeLabelText();
    UpdateData(false);
}

void CDlgCoda::OnJumpNumberEdited()
{
    UpdateData(true);
    // The text of the other kinds does not depend on the numbers and may have been typed by the
    // user.
    if (m_nCodaKind != kJumpTo)
        return;
    m_strLabel = MakeLabelText();
    const QSignalBlocker quiet(m_pRepeat);
    // Only the text is set. A full UpdateData(false) would rewrite the field being typed in: an
    // emptied count would turn into "0" under the cursor.
    m_pRepeat->setText(m_strLabel);
}

void CDlgCoda::on_pushButton_Font_clicked()
{
    // The mark is drawn in the score's colours: the font style dialog asks for no colour here.
    CDlgFontStyle dialog(this);
    const QString drawn = m_strFontName.isEmpty() ? QStringLiteral("Verdana") : m_strFontName;
    dialog.SetFontStyle(CMString(drawn), m_nFontSize, m_nFontStyle, false, CMColorRef(0, 0, 0));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The family handed in comes back untouched: a mark that names none keeps naming none.
    if (dialog.GetFontName() != drawn)
        m_strFontName = dialog.GetFontName();
    // The new values wait in the members, which UpdateData leaves alone, until OK stores them.
    m_nFontSize = dialog.GetFontSize();
    m_nFontStyle = static_cast<unsigned char>(dialog.GetFontStyle());
    UpdateStyleLabel();
}

void CDlgCoda::Refuse(const QString& message)
{
    // Stored before the box opens, so GetRefusal can already be asked while the message is on
    // screen.
    m_refusal = message;
    QMessageBox::information(this, windowTitle(), message);
}

// Tests the members, so the controls must have been read before. The first rule broken is reported
// and ends the check.
bool CDlgCoda::CheckInput()
{
    m_refusal.clear();
    // Blanks alone count as no text; a sign without a text is enough.
    if (m_strLabel.trimmed().isEmpty() && m_nSymbolKind == 0) {
        Refuse(LoadTableString(5, 36));
        m_pRepeat->selectAll();
        m_pRepeat->setFocus();
        return false;
    }
    // Count and target are tested for every kind, also while their fields are locked.
    if (m_nCount < 1 || m_nCount > 99) {
        Refuse(LoadTableString(5, 37));
        return false;
    }
    // A relative target is held to the same range as a bar number.
    if (m_nTargetMeas < 1 || m_nTargetMeas > m_nBarCount) {
        QString message = LoadTableString(5, 38);
        // The message must hold two "%d". The first is replaced by 1, so the second search finds
        // the other: with 40 bars "%d - %d" becomes "1 - 40".
        message.replace(message.indexOf(QLatin1String("%d")), 2, QStringLiteral("1"));
        message.replace(message.indexOf(QLatin1String("%d")), 2, QString::number(m_nBarCount));
        Refuse(message);
        return false;
    }
    return true;
}

// Every value is written, the jump rule also for kinds that do not jump. The narrowing casts of
// count and sign rely on the checks and lists before them.
void CDlgCoda::StoreToCodaMsg()
{
    if (!m_pCodaMsg)
        return;
    m_pCodaMsg->SetCodaKind(static_cast<unsigned char>(m_nCodaKind));
    m_pCodaMsg->SetLabelStr(CMString(m_strLabel));
    m_pCodaMsg->SetSymbolKind(static_cast<short>(m_nSymbolKind));
    m_pCodaMsg->SetFontName(CMString(m_strFontName));
    m_pCodaMsg->SetFontSize(m_nFontSize);
    m_pCodaMsg->SetFontStyle(m_nFontStyle);
    m_pCodaMsg->SetJumpType(static_cast<short>(m_nJumpType));
    m_pCodaMsg->SetCount(static_cast<short>(m_nCount));
    m_pCodaMsg->SetTargetMeas(static_cast<short>(m_nTargetMeas));
    m_pCodaMsg->SetRelatived(m_bRelative);
    m_pCodaMsg->SetSymbolBased(m_nSignPosition == 0);
}

void CDlgCoda::on_pushButton_SET_clicked()
{
    UpdateData(true);
    // After a refusal the dialog stays open with the input as it was, and the mark is unchanged.
    if (!CheckInput())
        return;
    StoreToCodaMsg();
    accept();
}

void CDlgCoda::on_pushButton_CANCEL_clicked()
{
    // The handlers changed only the members, so the working mark needs no restoring.
    reject();
}
