/*
 * Passes its own translation context, heading and chromatic button text to the trill page
 * constructor; all behaviour is inherited.
 */
#include "dialogs/properties/CProperty_NoteMordentView.h"

#include <QtGlobal>

CProperty_NoteMordentView::CProperty_NoteMordentView(QWidget* pParent)
    : CProperty_NoteTrillView(pParent, "CProperty_NoteMordentView", QT_TRANSLATE_NOOP("CProperty_NoteMordentView", "Mordent Symbol"),
                              QT_TRANSLATE_NOOP("CProperty_NoteMordentView", "Press half note"))
{
}
