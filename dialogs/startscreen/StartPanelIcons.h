#pragma once

#include <QIcon>

// The 80 x 80 pictures of the start panel's buttons, drawn as light grey line art (the normal image) and in
// blue (the on state).
enum class StartPanelPicture
{
    kScanner,
    kAddFiles,
    kPhoneApp,
    kOpenProject
};
QPixmap DrawStartPanelPicture(StartPanelPicture picture, bool bActive);
// Normal mode: the grey picture for off, the blue one for on (the open button has no on image).
QIcon StartPanelIcon(StartPanelPicture picture);
