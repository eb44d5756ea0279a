/*
 * Edits the credits of one score in seven fields next to a picture of its first page. SetScore
 * binds the dialog: it takes the score's head information, fills the fields from it and draws the
 * picture. After that m_bWriteAtOnce decides the way back: once HideButtons has set it, the change
 * signals go through WriteField one field at a time; otherwise the slots write nothing, and
 * On_ClickedOK or On_ClickedCancel compare the fields and call SaveInformation. The score and its
 * head information are borrowed pointers, so another SetScore, with null if need be, must come
 * before a bound score is deleted.
 */
#include "dialogs/newscore/CDlgScoreInformation.h"

#include "dialogs/newscore/ScorePreview.h"
#include "editor/services/FrameCommandHost.h"
#include "foundation/core/CMString.h"
#include "score/core/CScActionManager.h"
#include "score/root/CScScore.h"
#include "score/settings/CScScoreHeadInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

namespace {
// Together with the two field columns of 90 and 254 the picture takes 344 + 366 = 710 of the fixed
// dialog width of 750, which leaves 40 for margins and gaps.
const QSize kPreviewSize(366, 430);
}

CDlgScoreInformation::CDlgScoreInformation(QWidget* pParent, CScScore* pScore) : QDialog(pParent)
{
    setObjectName(QStringLiteral("CDlgScoreInformation"));
    setWindowTitle(tr("Score Information"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    setFixedSize(750, 450);

    auto* pFields = new QGridLayout;
    pFields->setHorizontalSpacing(0);
    pFields->setSizeConstraint(QLayout::SetFixedSize);
    pFields->setColumnMinimumWidth(0, 90);
    pFields->setColumnMinimumWidth(1, 254);
    // Only row 6, the description, is taller than its label, so that label is held at the top
    // left; the other rows pass an empty alignment and fill their cells.
    auto addRow = [&](int nRow, const QString& label, const char* pszLabelName, QWidget* pField,
                      const char* pszFieldName) {
        auto* pLabel = new QLabel(label, this);
        pLabel->setObjectName(QLatin1String(pszLabelName));
        pField->setObjectName(QLatin1String(pszFieldName));
        pFields->addWidget(pLabel, nRow, 0, nRow == 6 ? Qt::AlignLeft | Qt::AlignTop : Qt::Alignment());
        pFields->addWidget(pField, nRow, 1);
    };
    lineEdit_Title = new QLineEdit(this);
    lineEdit_Lyricist = new QLineEdit(this);
    lineEdit_Composer = new QLineEdit(this);
    lineEdit_Arranger = new QLineEdit(this);
    lineEdit_Copyright = new QLineEdit(this);
    lineEdit_Date = new QLineEdit(this);
    textEdit_Description = new QTextEdit(this);
    // The description is stored through toPlainText, so pasted formatting would be lost on saving;
    // the field takes none from the start.
    textEdit_Description->setAcceptRichText(false);
    // White text wants the dark ground of the other fields; on the light default it could not be read.
    textEdit_Description->setStyleSheet(QStringLiteral("QTextEdit{color:#ffffff; background-color:#4F4F4F;}"));
    addRow(0, tr("Title: "), "label", lineEdit_Title, "lineEdit_Title");
    addRow(1, tr("Lyricist: "), "label_2", lineEdit_Lyricist, "lineEdit_Lyricist");
    addRow(2, tr("Composer: "), "label_3", lineEdit_Composer, "lineEdit_Composer");
    addRow(3, tr("Arranger: "), "label_4", lineEdit_Arranger, "lineEdit_Arranger");
    addRow(4, tr("Copyright: "), "label_5", lineEdit_Copyright, "lineEdit_Copyright");
    addRow(5, tr("Date created: "), "label_6", lineEdit_Date, "lineEdit_Date");
    addRow(6, tr("Description: "), "label_7", textEdit_Description, "textEdit_Description");

    label_8 = new QLabel(this);
    label_8->setObjectName(QStringLiteral("label_8"));
    label_8->setFixedSize(kPreviewSize);
    label_8->setAlignment(Qt::AlignCenter);

    pushButto_OK = new QPushButton(tr("OK"), this);
    pushButto_OK->setObjectName(QStringLiteral("pushButto_OK"));
    pushButton_Cancel = new QPushButton(tr("Cancel"), this);
    pushButton_Cancel->setObjectName(QStringLiteral("pushButton_Cancel"));
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pushButto_OK);
    pButtons->addWidget(pushButton_Cancel);

    auto* pGrid = new QGridLayout(this);
    pGrid->addLayout(pFields, 0, 0);
    pGrid->addLayout(pButtons, 1, 0);
    // The picture spans both rows, which keeps the buttons under the fields.
    pGrid->addWidget(label_8, 0, 1, 2, 1);

    connect(pushButto_OK, &QPushButton::clicked, this, &CDlgScoreInformation::On_ClickedOK);
    connect(pushButton_Cancel, &QPushButton::clicked, this, &CDlgScoreInformation::On_ClickedCancel);
    connect(lineEdit_Title, &QLineEdit::editingFinished, this, &CDlgScoreInformation::On_TitleEditingFinished);
    connect(lineEdit_Lyricist, &QLineEdit::editingFinished, this,
            &CDlgScoreInformation::On_LyricistEditingFinished);
    connect(lineEdit_Composer, &QLineEdit::editingFinished, this,
            &CDlgScoreInformation::On_ComposerEditingFinished);
    connect(lineEdit_Arranger, &QLineEdit::editingFinished, this,
            &CDlgScoreInformation::On_ArrangerEditingFinished);
    connect(lineEdit_Date, &QLineEdit::editingFinished, this, &CDlgScoreInformation::On_DateEditingFinished);
    connect(lineEdit_Copyright, &QLineEdit::editingFinished, this,
            &CDlgScoreInformation::On_CopyrightEditingFinished);
    // QTextEdit has no editingFinished signal, so the description reports each change of its text,
    // while the line edits report on Return or when they lose the focus. On the wizard page each
    // keystroke here therefore redraws the picture.
    connect(textEdit_Description, &QTextEdit::textChanged, this,
            &CDlgScoreInformation::On_DescriptionTextChanged);

    // Comes last because it fills and enables the widgets made above. Null stands for the preview
    // score only here; SetScore itself takes null as no score.
    SetScore(pScore ? pScore : g_pPreviewScore);
}

CDlgScoreInformation::~CDlgScoreInformation() = default;

// Belongs before the first edit: WriteField ignores edits until the flag is set, and with the
// buttons hidden no other path writes the fields.
void CDlgScoreInformation::HideButtons()
{
    pushButton_Cancel->hide();
    pushButto_OK->hide();
    m_bWriteAtOnce = true;
}

// Both pointers are replaced together, so a head information that is not null implies a score.
// WriteField relies on this when it tests m_pHeadInfo alone and then uses m_pScore.
void CDlgScoreInformation::SetScore(CScScore* pScore)
{
    m_pScore = pScore;
    m_pHeadInfo = pScore ? pScore->GetHeadInfo() : nullptr;
    // Without credits to edit there is nothing the fields could be written to.
    for (QWidget* pField : std::initializer_list<QWidget*>{lineEdit_Title, lineEdit_Lyricist, lineEdit_Composer,
                                                           lineEdit_Arranger, lineEdit_Date, lineEdit_Copyright,
                                                           textEdit_Description, pushButto_OK})
        pField->setEnabled(m_pHeadInfo != nullptr);
    ReadFields();
    if (m_pScore)
        m_pScore->Invalidate();
    UpdatePreview();
}

void CDlgScoreInformation::ReadFields()
{
    // Filling the fields fires their change signals; nothing of that is an edit.
    m_bReading = true;
    lineEdit_Title->setText(m_pHeadInfo ? QString(m_pHeadInfo->GetTitle()) : QString());
    // The lyricist is kept in the head information's part score name. FieldsDiffer,
    // SaveInformation and On_LyricistEditingFinished use the same pair and have to change together
    // with this line.
    lineEdit_Lyricist->setText(m_pHeadInfo ? QString(m_pHeadInfo->GetPartScoreName()) : QString());
    lineEdit_Composer->setText(m_pHeadInfo ? QString(m_pHeadInfo->GetComposer()) : QString());
    lineEdit_Arranger->setText(m_pHeadInfo ? QString(m_pHeadInfo->GetArranger()) : QString());
    lineEdit_Date->setText(m_pHeadInfo ? QString(m_pHeadInfo->GetMadeYear()) : QString());
    lineEdit_Copyright->setText(m_pHeadInfo ? QString(m_pHeadInfo->GetCopyright()) : QString());
    // This call emits textChanged, which m_bReading has to hold back; setText on a line edit does
    // not emit editingFinished.
    textEdit_Description->setPlainText(m_pHeadInfo ? QString(m_pHeadInfo->GetComment()) : QString());
    m_bReading = false;
}

// Compares with the head information as it is now, not with what was read at SetScore. Without
// head information the answer is false, so closing neither asks nor saves.
bool CDlgScoreInformation::FieldsDiffer() const
{
    if (!m_pHeadInfo)
        return false;
    return lineEdit_Title->text() != m_pHeadInfo->GetTitle() ||
           lineEdit_Arranger->text() != m_pHeadInfo->GetArranger() ||
           lineEdit_Composer->text() != m_pHeadInfo->GetComposer() ||
           lineEdit_Copyright->text() != m_pHeadInfo->GetCopyright() ||
           lineEdit_Date->text() != m_pHeadInfo->GetMadeYear() ||
           lineEdit_Lyricist->text() != m_pHeadInfo->GetPartScoreName() ||
           textEdit_Description->toPlainText() != m_pHeadInfo->GetComment();
}

// Writes all seven fields, changed or not. The callers ask FieldsDiffer first, so OK without an
// edit leaves neither an undo step nor a changed mark.
void CDlgScoreInformation::SaveInformation()
{
    if (!m_pHeadInfo || !m_pScore)
        return;
    CScActionManager* pActions = m_pScore->GetActionManager();
    // The action opens before the first setter and closes after the last, which holds the seven
    // writes together. A score without an action manager is still written, only without the undo
    // step.
    if (pActions)
        pActions->StartAction(CMString(tr("Score Information")), true);
    m_pHeadInfo->SetTitle(CMString(lineEdit_Title->text()));
    m_pHeadInfo->SetArranger(CMString(lineEdit_Arranger->text()));
    m_pHeadInfo->SetComposer(CMString(lineEdit_Composer->text()));
    m_pHeadInfo->SetCopyright(CMString(lineEdit_Copyright->text()));
    m_pHeadInfo->SetMadeYear(CMString(lineEdit_Date->text()));
    m_pHeadInfo->SetPartScoreName(CMString(lineEdit_Lyricist->text()));
    m_pHeadInfo->SetComment(CMString(textEdit_Description->toPlainText()));
    if (pActions)
        pActions->EndAction();
    FrameCommandHost::Get()->SetChanged();
    m_pScore->Invalidate();
}

void CDlgScoreInformation::On_ClickedOK()
{
    if (FieldsDiffer())
        SaveInformation();
    accept();
}

void CDlgScoreInformation::On_ClickedCancel()
{
    // The left side is tested first, so the question appears only when a field differs. Yes is the
    // default button.
    if (FieldsDiffer() &&
        QMessageBox::question(this, QStringLiteral("Close"), tr("Do you want to save information?"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Yes) == QMessageBox::Yes)
        SaveInformation();
    reject();
}

// Getter and setter must belong to the same field, since the getter decides whether the setter
// runs. Leaving a line edit without typing also emits editingFinished; the comparison stops that
// case before it costs a redraw. With "Song" stored, the text "Song" ends here, while "Song 2"
// goes to the setter and then to the picture.
void CDlgScoreInformation::WriteField(const QString& text, CMString (CScScoreHeadInfo::*getter)() const,
                                      void (CScScoreHeadInfo::*setter)(const CMString&))
{
    // Over an open score the fields wait for OK, which writes them as one undo step.
    if (m_bReading || !m_bWriteAtOnce || !m_pHeadInfo || text == (m_pHeadInfo->*getter)())
        return;
    (m_pHeadInfo->*setter)(CMString(text));
    m_pScore->Invalidate();
    UpdatePreview();
}

void CDlgScoreInformation::On_TitleEditingFinished()
{
    WriteField(lineEdit_Title->text(), &CScScoreHeadInfo::GetTitle, &CScScoreHeadInfo::SetTitle);
}

void CDlgScoreInformation::On_LyricistEditingFinished()
{
    WriteField(lineEdit_Lyricist->text(), &CScScoreHeadInfo::GetPartScoreName, &CScScoreHeadInfo::SetPartScoreName);
}

void CDlgScoreInformation::On_ComposerEditingFinished()
{
    WriteField(lineEdit_Composer->text(), &CScScoreHeadInfo::GetComposer, &CScScoreHeadInfo::SetComposer);
}

void CDlgScoreInformation::On_ArrangerEditingFinished()
{
    WriteField(lineEdit_Arranger->text(), &CScScoreHeadInfo::GetArranger, &CScScoreHeadInfo::SetArranger);
}

void CDlgScoreInformation::On_DateEditingFinished()
{
    WriteField(lineEdit_Date->text(), &CScScoreHeadInfo::GetMadeYear, &CScScoreHeadInfo::SetMadeYear);
}

void CDlgScoreInformation::On_CopyrightEditingFinished()
{
    WriteField(lineEdit_Copyright->text(), &CScScoreHeadInfo::GetCopyright, &CScScoreHeadInfo::SetCopyright);
}

void CDlgScoreInformation::On_DescriptionTextChanged()
{
    WriteField(textEdit_Description->toPlainText(), &CScScoreHeadInfo::GetComment, &CScScoreHeadInfo::SetComment);
}

// Other wizard pages may have changed the score while this one was hidden, so the picture is made
// afresh each time the page is shown.
void CDlgScoreInformation::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible && m_pScore) {
        m_pScore->Invalidate();
        UpdatePreview();
    }
}

void CDlgScoreInformation::UpdatePreview()
{
    // The label's size is fixed, so its maximum size is the picture's 366 x 430.
    label_8->setPixmap(DrawFirstPagePreview(m_pScore, label_8->maximumSize()));
}
