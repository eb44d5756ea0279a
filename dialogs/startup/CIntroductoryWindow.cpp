/*
 * Shows a small help window whose two links open web pages taken from the settings. The
 * constructor creates the widgets, lets RetranslateUi supply the texts, and connects the clicks.
 * Each link click reads its address at that moment and passes it to OpenUrl, so a changed setting
 * or language takes effect without reopening the window. The check box writes its setting at once,
 * with no confirming button.
 */
#include "dialogs/startup/CIntroductoryWindow.h"

#include "foundation/util/SettingsValue.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDesktopServices>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>

namespace {

// QSettings cannot be copied; returning the temporary directly works because C++17 constructs it
// in the caller's place.
QSettings Settings()
{
    return QSettings(QString::fromLatin1(gSettingsOrganization), QString::fromLatin1(gSettingsApplication));
}

bool IsGerman()
{
    return ReadSettingsInt(QStringLiteral("Language"), 0) == 1;
}

} // namespace

// Without a parent no other widget deletes this window, so its creator has to see to that. The
// child widgets belong to the window and go with it.
CIntroductoryWindow::CIntroductoryWindow() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("CIntroductoryWindow"));
    resize(377, 187);
    setSizeGripEnabled(false);
    setModal(false);
    auto* form = new QFormLayout(this);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(QFont(QStringLiteral("Segoe UI"), 12));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    command_VideoLink = new QCommandLinkButton(this);
    command_VideoLink->setObjectName(QStringLiteral("command_VideoLink"));
    command_VideoLink->setLayoutDirection(Qt::LeftToRight);
    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFont(QFont(QStringLiteral("Segoe UI"), 12));
    label_2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_2->setWordWrap(true);
    command_LinkSupportPage = new QCommandLinkButton(this);
    command_LinkSupportPage->setObjectName(QStringLiteral("command_LinkSupportPage"));
    checkBox_DontShowAgain = new QCheckBox(this);
    checkBox_DontShowAgain->setObjectName(QStringLiteral("checkBox_DontShowAgain"));
    checkBox_DontShowAgain->setFont(QFont(QStringLiteral("Segoe UI"), 10));
    form->addRow(label);
    form->addRow(command_VideoLink);
    form->addRow(label_2);
    form->addRow(command_LinkSupportPage);
    form->addRow(checkBox_DontShowAgain);
    // Needs the widgets from above, since it sets a text on each of them.
    RetranslateUi();

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setStyleSheet(QStringLiteral(
        "QDialog {background-color: rgb(25, 25, 25);} "
        "QPushButton {color: white; background-color: rgb(25, 25, 25); border-style: outset; border-width: 0px;} "
        "QPushButton:hover {background-color: rgb(0, 153, 204);} "
        "QLabel, QCheckBox {color: rgb(0, 153, 204);}"));
    connect(command_VideoLink, &QCommandLinkButton::clicked, this, &CIntroductoryWindow::OnCmd_VideoLink);
    connect(command_LinkSupportPage, &QCommandLinkButton::clicked, this, &CIntroductoryWindow::OnCmd_SupportPage);
    // The clicked signal comes from user action only; a setChecked call in code would not write
    // the setting.
    connect(checkBox_DontShowAgain, &QCheckBox::clicked, this, &CIntroductoryWindow::OnCmd_DontShowAgain);
    SetOwner(this);
}

CIntroductoryWindow::~CIntroductoryWindow() = default;

void CIntroductoryWindow::RetranslateUi()
{
    setWindowTitle(tr("Need help?"));
    label->setText(tr("To get started, watch our introductory video here."));
    command_VideoLink->setText(tr("Cantivo Introductory Video"));
    label_2->setText(tr("You can find even more help on our Support page."));
    command_LinkSupportPage->setText(tr("Support page"));
    checkBox_DontShowAgain->setText(tr("Don't show window again."));
    // Texts differ in length between languages, so the size is fitted anew after each change.
    adjustSize();
}

void CIntroductoryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
}

QUrl CIntroductoryWindow::VideoUrl()
{
    // A missing entry yields an empty address, which OpenUrl ignores.
    const QString key = IsGerman() ? QStringLiteral("IntroVideoUrlGerman") : QStringLiteral("IntroVideoUrl");
    return QUrl(Settings().value(key).toString(), QUrl::TolerantMode);
}

QUrl CIntroductoryWindow::SupportUrl()
{
    const QString site = Settings().value(QStringLiteral("SupportSiteUrl")).toString();
    if (site.isEmpty())
        return QUrl();
    QString base = site;
    // The paths appended below begin with a slash, so a site stored with one or more trailing
    // slashes gives the same address as one stored without.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + (IsGerman() ? QStringLiteral("/hilfe") : QStringLiteral("/en/support")), QUrl::TolerantMode);
}

// Both links pass through here, and being virtual it lets a subclass catch the address instead of
// starting the browser.
void CIntroductoryWindow::OpenUrl(const QUrl& url)
{
    // Without a configured address there is nothing to open.
    if (url.isValid() && !url.isEmpty())
        QDesktopServices::openUrl(url);
}

void CIntroductoryWindow::OnCmd_VideoLink()
{
    OpenUrl(VideoUrl());
}

void CIntroductoryWindow::OnCmd_SupportPage()
{
    OpenUrl(SupportUrl());
}

void CIntroductoryWindow::OnCmd_DontShowAgain()
{
    // The value is stored inverted: a ticked box writes false, and removing the tick writes true
    // again. The temporary QSettings object hands the change on when it is destroyed at the end of
    // the statement.
    Settings().setValue(QStringLiteral("ShowIntroductoryWindow"), !checkBox_DontShowAgain->isChecked());
}
