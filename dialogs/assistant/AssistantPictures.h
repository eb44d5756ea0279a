#pragma once

#include <QPixmap>
#include <QString>

// The picture of an assistant step: the resource when the program has it, else a drawing of ours in its
// place (the window with the step's tool, or the staff with three notes).
QPixmap LoadAssistantPicture(const QString& imagePath, const QString& title);
