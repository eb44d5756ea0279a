#pragma once

class QWidget;

// The recognition options a run asks for before any of it is done (before its pages are listed): the scan
// preferences, then the text languages when the user wants to be asked. OK stores the choices; false when
// the user cancelled either, and the run is then not started at all.
bool AskRecognitionOptions(QWidget* pParent);
// The text-language question alone, when the user wants to be asked; false when it was cancelled.
bool AskRecognitionLanguages(QWidget* pParent);
