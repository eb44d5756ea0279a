#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>
#include <QUrl>

class QCheckBox;
class QCommandLinkButton;
class QLabel;

// "Need help?": links to the introductory video and to the support page, and a box that keeps the window
// from coming back (the setting "ShowIntroductoryWindow"). The video addresses and the maker's web site are
// the settings "IntroVideoUrl", "IntroVideoUrlGerman" and "SupportSiteUrl" (no defaults); "Language" 1 picks
// the German pages. Shown without a parent and not modal.
class CIntroductoryWindow : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    CIntroductoryWindow();
    ~CIntroductoryWindow() override;

    void RetranslateUi();
    // The addresses the two links open.
    static QUrl VideoUrl();
    static QUrl SupportUrl();

public slots:
    void OnCmd_VideoLink();
    void OnCmd_SupportPage();
    void OnCmd_DontShowAgain();

protected:
    void showEvent(QShowEvent* event) override;
    virtual void OpenUrl(const QUrl& url);

private:
    QLabel* label = nullptr;
    QCommandLinkButton* command_VideoLink = nullptr;
    QLabel* label_2 = nullptr;
    QCommandLinkButton* command_LinkSupportPage = nullptr;
    QCheckBox* checkBox_DontShowAgain = nullptr;
};
