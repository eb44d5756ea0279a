#pragma once

#include "foundation/ui/CMUserInterface.h"

#include <QDialog>

#include <functional>

class QLabel;

// The about box: a fixed 467 x 356 black window with the logo, the name, the version and the maker's notice.
// At start it serves as the splash (shown without modality, closed after kSplashMs); from the Help menu it
// runs modally. Only the splash offers the auto-saved work: its creator sets the close handler, which the
// first close runs once, however the splash was closed.
class CAboutCantivo : public QDialog, public CMUserInterface
{
    Q_OBJECT

public:
    CAboutCantivo();
    ~CAboutCantivo() override;

    static constexpr int kSplashMs = 3000;

    void UpdateTexts();
    // Run on the first close only; none by default (the Help menu's box).
    void SetCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }
    // The picture of the box, drawn by us: logo and name on black, a thin grey line above the notice.
    static QPixmap SplashPicture();

    QLabel* labelSplash = nullptr;
    QLabel* labelVersion = nullptr;
    QLabel* labelEdition = nullptr;
    QLabel* label = nullptr;

public slots:
    void reject() override;

private:
    std::function<void()> m_closeHandler;
};
