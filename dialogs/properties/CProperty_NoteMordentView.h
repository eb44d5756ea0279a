#pragma once

#include "dialogs/properties/CProperty_NoteTrillView.h"

// The page of mordents on notes: the trill mark page with its own heading and texts.
class CProperty_NoteMordentView : public CProperty_NoteTrillView
{
    Q_OBJECT

public:
    explicit CProperty_NoteMordentView(QWidget* pParent = nullptr);
};
