/*
 * Edits the fractions, display boxes and bracket kind of a compound time on a private copy of a
 * time signature, and writes the copy back on OK. Values move in two steps: Load and Save go
 * between the copy and the fields, the data exchange between the fields and the widgets. Text
 * edits and box clicks end in OnCmd_EditChange, which reads the widgets, cuts large numbers, saves
 * into the copy and asks for a repaint, so the preview follows the typing. SetTimeSign has to run
 * first: it makes the copy, and its first fill clears m_bFilling, which until then blocks the
 * change handlers.
 */
#include "dialogs/symbols/CDlgTimeSign_Composite.h"

#include "dialogs/symbols/CDlgTimeSign_Preview.h"
#include "score/barattributes/CScTimeSignMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A part's numbers are bytes of the packed compound time.
constexpr int kMaxPartNumber = 255;

QFrame* MakeLine(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CDlgTimeSign_Composite::CDlgTimeSign_Composite(QWidget* parent) : QDialog(parent)
{
    SetOwner(this);
    setObjectName(QStringLiteral("CDlgTimeSign_Composite"));
    setWindowTitle(tr("Compound Time"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(462, 264);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto makeEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    lineEdit_UP1 = makeEdit("lineEdit_UP1");
    lineEdit_UP2 = makeEdit("lineEdit_UP2");
    lineEdit_UP3 = makeEdit("lineEdit_UP3");
    lineEdit_DOWN1 = makeEdit("lineEdit_DOWN1");
    lineEdit_DOWN2 = makeEdit("lineEdit_DOWN2");
    lineEdit_DOWN3 = makeEdit("lineEdit_DOWN3");
    auto* plus1 = new QLabel(QStringLiteral("+"), this);
    plus1->setObjectName(QStringLiteral("label"));
    auto* plus2 = new QLabel(QStringLiteral("+"), this);
    plus2->setObjectName(QStringLiteral("label_2"));
    // Row 0 holds the numerators, row 1 the fraction strokes and row 2 the denominators. Each plus
    // sign spans rows 0 and 1 in the narrow column between two fractions.
    grid->addWidget(lineEdit_UP1, 0, 0);
    grid->addWidget(plus1, 0, 1, 2, 1);
    grid->addWidget(lineEdit_UP2, 0, 2);
    grid->addWidget(plus2, 0, 3, 2, 1);
    grid->addWidget(lineEdit_UP3, 0, 4);
    grid->addWidget(MakeLine(this, "line_4", QFrame::VLine), 0, 5, 8, 1);
    grid->addWidget(MakeLine(this, "line", QFrame::HLine), 1, 0);
    grid->addWidget(MakeLine(this, "line_2", QFrame::HLine), 1, 2);
    grid->addWidget(MakeLine(this, "line_3", QFrame::HLine), 1, 4);
    grid->addWidget(lineEdit_DOWN1, 2, 0);
    grid->addWidget(lineEdit_DOWN2, 2, 2);
    grid->addWidget(lineEdit_DOWN3, 2, 4);

    auto makeBox = [this](const char* name, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    checkBox_SHOW = makeBox("checkBox_SHOW", tr("Show time"));
    checkBox_SYMBOL = makeBox("checkBox_SYMBOL", tr("Show as symbol"));
    checkBox_PLUSKIHO = makeBox("checkBox_PLUSKIHO", tr("Show \"+\""));
    checkBox_PARENTH = makeBox("checkBox_PARENTH", tr("Show bracket"));
    checkBox_PRECHANGE = makeBox("checkBox_PRECHANGE", tr("Show time change"));
    comboBox_PARENTHKIND = new QComboBox(this);
    comboBox_PARENTHKIND->setObjectName(QStringLiteral("comboBox_PARENTHKIND"));
    comboBox_PARENTHKIND->addItem(QStringLiteral("(   )"));
    comboBox_PARENTHKIND->addItem(QStringLiteral(" [...]"));
    comboBox_PARENTHKIND->setMinimumHeight(25);
    grid->addWidget(checkBox_SHOW, 3, 0, 1, 5);
    grid->addWidget(checkBox_SYMBOL, 4, 0, 1, 5);
    grid->addWidget(checkBox_PLUSKIHO, 5, 0, 1, 5);
    grid->addWidget(checkBox_PARENTH, 6, 0, 1, 3);
    grid->addWidget(comboBox_PARENTHKIND, 6, 3, 1, 2);
    grid->addWidget(checkBox_PRECHANGE, 7, 0, 1, 5);

    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    group->setMinimumSize(211, 141);
    group->setMaximumSize(250, 250);
    auto* picture = new QGraphicsView(group);
    picture->setObjectName(QStringLiteral("graphicsView"));
    picture->setGeometry(5, 10, 210, 135);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    CDlgTimeSign_Preview::FillStaffPicture(picture);
    // Made after the picture and with the same parent, so Qt stacks it above the staff. Both are
    // placed by geometry because the group box has no layout.
    widget_PREVIEW = new CDlgTimeSign_Preview(group);
    widget_PREVIEW->setObjectName(QStringLiteral("widget_PREVIEW"));
    widget_PREVIEW->setGeometry(5, 10, 191, 111);
    // The parts being typed are shown even before "Show time" is ticked, and never run into the main time.
    widget_PREVIEW->SetCompoundAlone(true);
    column->addWidget(group);
    auto* spacer = new QVBoxLayout;
    spacer->setObjectName(QStringLiteral("verticalLayout"));
    spacer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    column->addLayout(spacer);
    grid->addLayout(column, 0, 6, 8, 1);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(buttonBox, 8, 0, 1, 7);

    // Digits only; numbers above a byte are cut down as they are typed.
    auto* validator = new QIntValidator(1, 9999, this);
    // The validator lets 300 through, and OnCmd_EditChange then cuts it to 255. An empty entry is
    // only "intermediate" to the validator, so a part can still be cleared.
    for (int part = 0; part < 3; ++part) {
        UpEdit(part)->setValidator(validator);
        DownEdit(part)->setValidator(validator);
    }
    for (QWidget* child : findChildren<QWidget*>())
        child->setFont(font());
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgTimeSign_Composite::on_pushButton_OK_clicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgTimeSign_Composite::on_pushButton_Cancel_clicked);
    // Connects the on_<object name>_<signal> slots, so it must come after the widgets exist and
    // have their names. Renaming a widget or its slot alone silently breaks the link.
    QMetaObject::connectSlotsByName(this);
}

// Defined here, where CScTimeSignMsg is a complete type, because the unique_ptr member has to
// delete it and the header only forward-declares it.
CDlgTimeSign_Composite::~CDlgTimeSign_Composite() = default;

// The part must be 0, 1 or 2, counted from the left; the index is not checked.
QLineEdit* CDlgTimeSign_Composite::UpEdit(int part) const
{
    QLineEdit* const edits[] = {lineEdit_UP1, lineEdit_UP2, lineEdit_UP3};
    return edits[part];
}

QLineEdit* CDlgTimeSign_Composite::DownEdit(int part) const
{
    QLineEdit* const edits[] = {lineEdit_DOWN1, lineEdit_DOWN2, lineEdit_DOWN3};
    return edits[part];
}

// The copy gets the same super object as the original, through which the preview can reach the
// score it needs for drawing. The original is kept as a plain pointer and has to outlive the
// dialog's OK. A null signature leaves the dialog unchanged.
void CDlgTimeSign_Composite::SetTimeSign(CScTimeSignMsg* timeSign, bool preChange)
{
    if (!timeSign)
        return;
    m_pTimeSign = std::make_unique<CScTimeSignMsg>(timeSign->GetSuperObject());
    m_pTimeSign->CopyFrom(timeSign);
    m_pTarget = timeSign;
    m_bPreChange = preChange;
    InitDialog();
}

// Load has to come before the exchange, which shows whatever the fields hold. The pre-change flag
// is not part of Load, since SetTimeSign receives it separately.
void CDlgTimeSign_Composite::InitDialog()
{
    widget_PREVIEW->SetTimeSign(m_pTimeSign.get());
    Load();
    UpdateData(false);
    comboBox_PARENTHKIND->setEnabled(m_bBracket);
}

void CDlgTimeSign_Composite::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        for (int part = 0; part < 3; ++part) {
            // An empty entry converts to 0, which is how clearing both numbers of a fraction
            // removes that part.
            m_nUp[part] = UpEdit(part)->text().toInt();
            m_nDown[part] = DownEdit(part)->text().toInt();
        }
        m_bShowTime = GetCheck(checkBox_SHOW);
        m_bSymbol = GetCheck(checkBox_SYMBOL);
        m_bPlus = GetCheck(checkBox_PLUSKIHO);
        m_bBracket = GetCheck(checkBox_PARENTH);
        m_bPreChange = GetCheck(checkBox_PRECHANGE);
        m_nBracketKind = GetCurSel(comboBox_PARENTHKIND);
        return;
    }
    // A part that is 0 is not drawn and keeps its entry empty.
    m_bFilling = true;
    for (int part = 0; part < 3; ++part) {
        if (m_nUp[part] != 0)
            UpEdit(part)->setText(QString::number(m_nUp[part]));
        if (m_nDown[part] != 0)
            DownEdit(part)->setText(QString::number(m_nDown[part]));
    }
    m_bFilling = false;
    SetCheck(checkBox_SHOW, m_bShowTime);
    SetCheck(checkBox_SYMBOL, m_bSymbol);
    SetCheck(checkBox_PLUSKIHO, m_bPlus);
    SetCheck(checkBox_PARENTH, m_bBracket);
    SetCheck(checkBox_PRECHANGE, m_bPreChange);
    // Last on purpose: m_bFilling is already off, so a changed index can run the list's handler,
    // which reads all widgets back into the fields. By now the check boxes show the new values;
    // set earlier, the list would bring their old states back over the fields.
    SetCurSel(comboBox_PARENTHKIND, m_nBracketKind);
}

// For 3/8 + 2/8 the fields become up {3, 2, 0} and down {8, 8, 0}. The bracket kind becomes the
// row of the list: 0 for round, 1 for square.
void CDlgTimeSign_Composite::Load()
{
    if (!m_pTimeSign)
        return;
    m_bShowTime = m_pTimeSign->IsStyleFlag3();
    m_bSymbol = m_pTimeSign->IsStyleFlag4();
    m_bPlus = m_pTimeSign->IsStyleFlag5();
    m_bBracket = m_pTimeSign->IsStyleFlag6();
    for (int part = 0; part < 3; ++part) {
        m_nUp[part] = m_pTimeSign->GetMixedTimeUpAt(part);
        m_nDown[part] = m_pTimeSign->GetMixedTimeDnAt(part);
    }
    m_nBracketKind = m_pTimeSign->IsSetMixedTimeBracket() ? 1 : 0;
}

// Stores the fields in the working copy only; the caller's signature is written in the OK handler.
// Without a copy there is nothing to store, and that counts as success.
bool CDlgTimeSign_Composite::Save()
{
    if (!m_pTimeSign)
        return true;
    // Keeps the bracket-kind list in step with "Show bracket" while any box is on.
    if (m_bBracket || m_bPlus || m_bPreChange || m_bShowTime || m_bSymbol)
        OnCmd_Option();
    m_pTimeSign->SetStyleFlag3(m_bShowTime);
    m_pTimeSign->SetStyleFlag4(m_bSymbol);
    m_pTimeSign->SetStyleFlag5(m_bPlus);
    m_pTimeSign->SetStyleFlag6(m_bBracket);
    m_pTimeSign->SetMixedTimeBracket(m_nBracketKind != 0);
    for (int part = 0; part < 3; ++part) {
        // Cut once more at the point of storing, so that a field of 300 is stored as 255 whichever
        // way it got here.
        m_pTimeSign->SetMixedTimeUpAt(part, std::min(m_nUp[part], kMaxPartNumber));
        m_pTimeSign->SetMixedTimeDnAt(part, std::min(m_nDown[part], kMaxPartNumber));
    }
    return true;
}

bool CDlgTimeSign_Composite::CheckValues()
{
    // The validators keep the entries to digits and an empty entry is a part that is not drawn.
    return true;
}

// Reads all widgets again, so it need not know which one changed. While the dialog itself is
// writing entries it returns at once.
void CDlgTimeSign_Composite::OnCmd_EditChange()
{
    if (m_bFilling)
        return;
    UpdateData(true);
    // The cut number has to go into the entry as well as the field, because Save can read the
    // widgets again through OnCmd_Option. With 300 typed, the entry becomes 255 and the second
    // reading finds 255. The flag stops the textChanged raised by setText from entering this
    // method again.
    m_bFilling = true;
    for (int part = 0; part < 3; ++part) {
        if (m_nUp[part] > kMaxPartNumber) {
            m_nUp[part] = kMaxPartNumber;
            UpEdit(part)->setText(QString::number(kMaxPartNumber));
        }
        if (m_nDown[part] > kMaxPartNumber) {
            m_nDown[part] = kMaxPartNumber;
            DownEdit(part)->setText(QString::number(kMaxPartNumber));
        }
    }
    m_bFilling = false;
    Save();
    DoPreview();
}

// Takes over the widgets and lets the bracket kind be chosen only while the bracket is shown. It
// does not store anything in the copy; Save calls it before doing that.
void CDlgTimeSign_Composite::OnCmd_Option()
{
    UpdateData(true);
    comboBox_PARENTHKIND->setEnabled(m_bBracket);
    DoPreview();
}

// Stores just the bracket kind, without a full Save. The guard covers the time before the first
// fill, when there may be no copy to write to.
void CDlgTimeSign_Composite::on_comboBox_PARENTHKIND_currentIndexChanged(int)
{
    if (m_bFilling || !m_pTimeSign)
        return;
    UpdateData(true);
    m_pTimeSign->SetMixedTimeBracket(m_nBracketKind != 0);
    DoPreview();
}

// update() only schedules a paint, so the repeated requests of one edit merge, and the drawing
// happens after Save has finished with the copy.
void CDlgTimeSign_Composite::DoPreview()
{
    if (widget_PREVIEW)
        widget_PREVIEW->update();
}

// The original is written before accept(), so the caller finds it complete when the dialog
// returns. The exchange has also brought m_bPreChange up to date for the caller to read.
void CDlgTimeSign_Composite::on_pushButton_OK_clicked()
{
    UpdateData(true);
    CheckValues();
    Save();
    if (m_pTarget && m_pTimeSign)
        m_pTarget->CopyFrom(m_pTimeSign.get());
    accept();
}

// Edits so far exist only in the copy, which goes away with the dialog, so the original needs no
// restoring.
void CDlgTimeSign_Composite::on_pushButton_Cancel_clicked()
{
    reject();
}

// textChanged also fires when the program sets the text, which is why these slots depend on the
// m_bFilling guard.
void CDlgTimeSign_Composite::on_lineEdit_UP1_textChanged(const QString&) { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_lineEdit_UP2_textChanged(const QString&) { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_lineEdit_UP3_textChanged(const QString&) { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_lineEdit_DOWN1_textChanged(const QString&) { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_lineEdit_DOWN2_textChanged(const QString&) { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_lineEdit_DOWN3_textChanged(const QString&) { OnCmd_EditChange(); }
// clicked comes from the user and not from setChecked, so filling the boxes does not lead here.
void CDlgTimeSign_Composite::on_checkBox_SHOW_clicked() { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_checkBox_SYMBOL_clicked() { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_checkBox_PLUSKIHO_clicked() { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_checkBox_PARENTH_clicked() { OnCmd_EditChange(); }
void CDlgTimeSign_Composite::on_checkBox_PRECHANGE_clicked() { OnCmd_EditChange(); }
