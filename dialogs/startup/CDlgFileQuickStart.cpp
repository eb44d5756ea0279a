/*
 * Builds the quick start dialog, fills it from the stored recent projects, and turns the checked
 * radio button into a result code for the caller. The constructor creates the widgets and then
 * calls InitDialog, which may move the initial choice and fixes the final size. On OK the recent
 * list is read again and the chosen path goes into the caller's string before the dialog ends; the
 * caller then acts on the code returned by exec or finished.
 */
#include "dialogs/startup/CDlgFileQuickStart.h"

#include "dialogs/services/DialogsHost.h"
#include "foundation/services/ApplicationMode.h"
#include "foundation/util/SettingsValue.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QRadioButton>
#include <QSettings>

#include <algorithm>

namespace {

// Reads the settings anew on each call, and a missing entry gives an empty list. The entries are
// paths, of which the combo box shows only the file names.
QStringList RecentProjects()
{
    return QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication))
        .value(QStringLiteral("recentScoreProjectList"))
        .toStringList();
}

} // namespace

// The result string stays the caller's and must live until the dialog has ended. It may be null,
// in which case only the result code is reported.
CDlgFileQuickStart::CDlgFileQuickStart(QWidget* parent, QString* resultPath)
    : QDialog(parent), m_pResultPath(resultPath)
{
    setObjectName(QStringLiteral("CDlgFileQuickStart"));
    setWindowTitle(tr("Quick Start"));
    resize(400, 147);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(400, 100);
    setMaximumSize(400, 147);
    setSizeGripEnabled(false);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto radio = [this](const char* name, const QString& text) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    auto combo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumSize(180, 23);
        return box;
    };
    radioButtonRecentFile = radio("radioButtonRecentFile", tr("Open a recent file"));
    // Radio buttons with the same parent exclude each other, so this is a default that InitDialog
    // can replace by checking another one.
    radioButtonRecentFile->setChecked(true);
    comboBox_RecentFiles = combo("comboBox_RecentFiles");
    radioButton_template = radio("radioButton_template", tr("Open a template"));
    comboBox_Templates = combo("comboBox_Templates");
    radioButton_Open = radio("radioButton_Open", tr("Open"));
    radioButton_CreateNewScore = radio("radioButton_CreateNewScore", tr("Create a new score"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(radioButtonRecentFile, 0, 0);
    grid->addWidget(comboBox_RecentFiles, 0, 1);
    grid->addWidget(radioButton_template, 1, 0);
    grid->addWidget(comboBox_Templates, 1, 1);
    grid->addWidget(radioButton_Open, 2, 0);
    grid->addWidget(radioButton_CreateNewScore, 3, 0);
    grid->addWidget(buttonBox, 4, 0, 1, 2);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Hidden but still created and filled: OnCmd_PushButton_Ok queries these widgets too.
    radioButton_template->hide();
    comboBox_Templates->hide();
    // The notation layout also offers a new score from a template; the scan layout starts from pages.
    radioButton_CreateNewScore->setVisible(ApplicationMode::Get() == ApplicationMode::kNotation);
    // The dialog is not shown yet, so isVisible would be false for each child; isVisibleTo tells
    // whether the button will appear along with the dialog. The extra row raises the limit from
    // 100 to 125.
    setMaximumSize(400, radioButton_CreateNewScore->isVisibleTo(this) ? 125 : 100);
    setStyleSheet(QStringLiteral("QDialog {background-color: #383838;} "
                                 "QRadioButton, QCheckBox {color: rgb(0, 153, 204);} "
                                 "QComboBox {background-color: #4F4F4F;}"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CDlgFileQuickStart::OnCmd_PushButton_Ok);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CDlgFileQuickStart::OnCmd_PushButton_Cancel);
    // Has to come last, as it uses the widgets and the maximum height set above.
    InitDialog();
}

CDlgFileQuickStart::~CDlgFileQuickStart() = default;

void CDlgFileQuickStart::InitDialog()
{
    SetOwner(this);
    const QStringList recent = RecentProjects();
    // With nothing to reopen, the choice moves to the open command, which also unchecks the
    // disabled recent button.
    if (recent.isEmpty()) {
        comboBox_RecentFiles->setEnabled(false);
        radioButtonRecentFile->setEnabled(false);
        radioButton_Open->setChecked(true);
    } else {
        // Items go in with the list's order, so a combo index is also an index into the list. OK
        // relies on this, because the bare file name does not identify a path.
        for (const QString& path : recent)
            comboBox_RecentFiles->addItem(QFileInfo(path).fileName());
    }
    const QDir templates(DialogsHost::Get()->GetTemplatesPath());
    comboBox_Templates->addItems(
        templates.entryList({QStringLiteral("*.cttf")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted));
    resize(width(), std::min(height(), maximumHeight()));
    // Replaces the earlier minimum and maximum, so the dialog may now exceed 400 in width: 400 x
    // 125 becomes 450 x 145.
    setFixedSize(width() + 50, height() + 20);
}

void CDlgFileQuickStart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
}

void CDlgFileQuickStart::OnCmd_PushButton_Ok()
{
    // Stays the result when the recent choice no longer leads to a path.
    int code = kCancelled;
    if (radioButtonRecentFile->isChecked()) {
        const QStringList recent = RecentProjects();
        const int index = comboBox_RecentFiles->currentIndex();
        // The stored list may have shrunk while the dialog was open: with index 2 selected and
        // only two entries left, the dialog ends as cancelled and the caller's string is
        // untouched.
        if (!recent.isEmpty() && index >= 0 && index < recent.size()) {
            if (m_pResultPath)
                *m_pResultPath = recent.at(index);
            code = kOpenPath;
        }
    } else if (radioButton_template->isChecked()) {
        if (m_pResultPath)
            *m_pResultPath = DialogsHost::Get()->GetTemplatesPath() + comboBox_Templates->currentText();
        code = kOpenPath;
    } else if (radioButton_Open->isChecked()) {
        code = kOpenCommand;
    } else if (radioButton_CreateNewScore->isChecked()) {
        code = kNewScore;
    }
    done(code);
}

void CDlgFileQuickStart::OnCmd_PushButton_Cancel()
{
    // Ends with QDialog::Rejected, which is 0 and so equals kCancelled.
    reject();
}
