/*
 * Lets the user tick recognition languages and keeps the choice in QSettings, with no result field
 * in the dialog. The constructor builds the boxes, connects them and then loads the stored values;
 * OK writes both settings and accepts. Callers read the settings afterwards, not the dialog.
 * Leaving without OK stores nothing, apart from the default that LoadSettings may have written
 * already.
 */
#include "dialogs/recognition/CDlgOcrTextLanguage.h"

#include "foundation/util/SettingsValue.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// QSettings cannot be copied, so returning it by value relies on the guaranteed elision of C++17.
// Objects opened with the same two names share their data within the process, so a value set
// through one is seen by the next.
QSettings Settings()
{
    return QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication));
}

const QString kLanguageKey = QStringLiteral("RecognitionLanguage");
const QString kAskKey = QStringLiteral("ShowRecognitionLanguageDialog");

} // namespace

CDlgOcrTextLanguage::CDlgOcrTextLanguage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgOcrTextLanguage"));
    setWindowTitle(tr("Text Language Recognition"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(300, 200);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto make = [this](QCheckBox** box, const char* name, const QString& text) {
        *box = new QCheckBox(text, this);
        (*box)->setObjectName(QString::fromLatin1(name));
    };
    make(&checkBoxGerman, "checkBoxGerman", tr("Deutsch"));
    make(&checkBox_English, "checkBox_English", tr("English"));
    make(&checkBox_French, "checkBox_French", tr("French"));
    make(&checkBox_Italian, "checkBox_Italian", tr("Italian"));
    make(&checkBox_AlwaysAsk, "checkBox_AlwaysAsk", tr("Always ask before scanning"));
    checkBox_AlwaysAsk->setFixedHeight(20);
    pushButtonOk = new QPushButton(tr("OK"), this);
    pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));

    auto* groupBox = new QGroupBox(tr("Languages"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
    groupBox->setMinimumWidth(260);
    groupBox->setMaximumSize(260, 90);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(checkBoxGerman);
    left->addStretch();
    left->addWidget(checkBox_English);
    auto* right = new QVBoxLayout;
    right->addWidget(checkBox_French);
    right->addStretch();
    right->addWidget(checkBox_Italian);
    columns->addLayout(left);
    columns->addLayout(right);
    auto* groupLayout = new QVBoxLayout(groupBox);
    groupLayout->addLayout(columns);

    auto* outer = new QGridLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(groupBox, 0, 0, 1, 3);
    grid->addWidget(checkBox_AlwaysAsk, 1, 0, 1, 3);
    grid->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 2);
    grid->addWidget(pushButtonOk, 3, 1);
    outer->addLayout(grid, 0, 0);

    connect(pushButtonOk, &QPushButton::clicked, this, &CDlgOcrTextLanguage::on_Btn_OK_clicked);
    // clicked is emitted for the user's action but not for setChecked(). With toggled, clearing
    // the boxes in LoadSettings would call checkSelection and tick English in the middle of
    // loading.
    for (QCheckBox* box : {checkBoxGerman, checkBox_English, checkBox_French, checkBox_Italian})
        connect(box, &QCheckBox::clicked, this, &CDlgOcrTextLanguage::checkSelection);
    LoadSettings();
}

void CDlgOcrTextLanguage::LoadSettings()
{
    // The branch for an empty setting touches just German and English, so French and Italian have
    // to be cleared here in case the settings are loaded again.
    for (QCheckBox* box : {checkBoxGerman, checkBox_English, checkBox_French, checkBox_Italian})
        box->setChecked(false);
    QSettings settings = Settings();
    const QString languages = settings.value(kLanguageKey).toString();
    // A missing key reads as an empty text too. The default is stored at once, so code that reads
    // the setting finds it even if the user closes the dialog without OK.
    if (languages.isEmpty()) {
        settings.setValue(kLanguageKey, QStringLiteral("eng+deu"));
        checkBoxGerman->setChecked(true);
        checkBox_English->setChecked(true);
    } else {
        // Substrings, not a parse: the list is written by this dialog and the main window's language actions.
        checkBox_English->setChecked(languages.contains(QLatin1String("eng")));
        // A stored "deu+fra" ticks German and French. A code outside the four has no box and is
        // dropped when OK writes the list anew.
        checkBoxGerman->setChecked(languages.contains(QLatin1String("deu")));
        checkBox_French->setChecked(languages.contains(QLatin1String("fra")));
        checkBox_Italian->setChecked(languages.contains(QLatin1String("ita")));
    }
    // Asking is the default as long as the key does not exist.
    checkBox_AlwaysAsk->setChecked(ReadSettingsBool(settings, kAskKey, true));
}

void CDlgOcrTextLanguage::checkSelection()
{
    // Runs after the click has changed the box, so unticking English as the last language ticks it
    // again straight away. The setChecked() call emits no clicked and does not lead back here.
    if (!checkBoxGerman->isChecked() && !checkBox_English->isChecked() && !checkBox_French->isChecked() &&
        !checkBox_Italian->isChecked())
        checkBox_English->setChecked(true);
}

void CDlgOcrTextLanguage::on_Btn_OK_clicked()
{
    QStringList codes;
    if (checkBoxGerman->isChecked())
        codes << QStringLiteral("deu");
    if (checkBox_English->isChecked())
        codes << QStringLiteral("eng");
    if (checkBox_French->isChecked())
        codes << QStringLiteral("fra");
    if (checkBox_Italian->isChecked())
        codes << QStringLiteral("ita");
    QSettings settings = Settings();
    // German and French give "deu+fra". The default "eng+deu" comes back as "deu+eng" after OK, so
    // the setting should be searched for codes and not compared as a whole.
    settings.setValue(kLanguageKey, codes.join(QLatin1Char('+')));
    settings.setValue(kAskKey, checkBox_AlwaysAsk->isChecked());
    accept();
}

void CDlgOcrTextLanguage::on_Btn_Cancel_clicked()
{
    reject();
}
