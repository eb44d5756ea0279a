#pragma once

// One factory per page of the property window, in the window's top-to-bottom order. A page whose class is
// written returns `new CProperty_<Kind>View(pParent)` (and includes its header here); until then the factory
// gives a plain frame holding the slot, so that the window lays out, shows and hides all of its pages the same
// way whichever are built. The window names each page after its slot (m_p<Kind>View).

#include "dialogs/properties/CProperty_AlignView.h"
#include "dialogs/properties/CProperty_ArpeggioView.h"
#include "dialogs/properties/CProperty_CodaView.h"
#include "dialogs/properties/CProperty_CommonView.h"
#include "dialogs/properties/CProperty_CrescendoView.h"
#include "dialogs/properties/CProperty_DynamicView.h"
#include "dialogs/properties/CProperty_EndingView.h"
#include "dialogs/properties/CProperty_FermataView.h"
#include "dialogs/properties/CProperty_FontView.h"
#include "dialogs/properties/CProperty_LongRestView.h"
#include "dialogs/properties/CProperty_NoteMordentView.h"
#include "dialogs/properties/CProperty_NoteSymView.h"
#include "dialogs/properties/CProperty_NoteTrillView.h"
#include "dialogs/properties/CProperty_NoteView.h"
#include "dialogs/properties/CProperty_OctaveView.h"
#include "dialogs/properties/CProperty_PlayGraphicView.h"
#include "dialogs/properties/CProperty_TempoView.h"
#include "dialogs/properties/CProperty_TextView.h"
#include "dialogs/properties/CProperty_TieSlurView.h"
#include "dialogs/properties/CProperty_TremoloView.h"
#include "dialogs/properties/CProperty_TrillView.h"
#include "dialogs/properties/CProperty_TupletView.h"

#include <QFrame>

namespace PropertyPage {

// A frame standing in the slot of a page that is not written yet.
inline QWidget* CreatePlaceholderPage(QWidget* pParent)
{
    auto* pFrame = new QFrame(pParent);
    return pFrame;
}

inline QWidget* CreateNotePage(QWidget* pParent)
{
    return new CProperty_NoteView(pParent);
}

inline QWidget* CreateTupletPage(QWidget* pParent)
{
    return new CProperty_TupletView(pParent);
}

inline QWidget* CreateTextPage(QWidget* pParent)
{
    return new CProperty_TextView(pParent);
}

inline QWidget* CreateCodaPage(QWidget* pParent)
{
    return new CProperty_CodaView(pParent);
}

inline QWidget* CreateTempoPage(QWidget* pParent)
{
    return new CProperty_TempoView(pParent);
}

inline QWidget* CreateLongRestPage(QWidget* pParent)
{
    return new CProperty_LongRestView(pParent);
}

inline QWidget* CreateNoteSymPage(QWidget* pParent)
{
    return new CProperty_NoteSymView(pParent);
}

inline QWidget* CreateFermataPage(QWidget* pParent)
{
    return new CProperty_FermataView(pParent);
}

inline QWidget* CreateTrillPage(QWidget* pParent)
{
    return new CProperty_TrillView(pParent);
}

inline QWidget* CreateNoteTrillPage(QWidget* pParent)
{
    return new CProperty_NoteTrillView(pParent);
}

inline QWidget* CreateNoteMordentPage(QWidget* pParent)
{
    return new CProperty_NoteMordentView(pParent);
}

inline QWidget* CreateOctavePage(QWidget* pParent)
{
    return new CProperty_OctaveView(pParent);
}

inline QWidget* CreateCrescendoPage(QWidget* pParent)
{
    return new CProperty_CrescendoView(pParent);
}

inline QWidget* CreateArpeggioPage(QWidget* pParent)
{
    return new CProperty_ArpeggioView(pParent);
}

inline QWidget* CreateDynamicPage(QWidget* pParent)
{
    return new CProperty_DynamicView(pParent);
}

inline QWidget* CreateTremoloPage(QWidget* pParent)
{
    return new CProperty_TremoloView(pParent);
}

inline QWidget* CreateFontPage(QWidget* pParent)
{
    return new CProperty_FontView(pParent);
}

inline QWidget* CreatePlayGraphicPage(QWidget* pParent)
{
    return new CProperty_PlayGraphicView(pParent);
}

inline QWidget* CreateAlignPage(QWidget* pParent)
{
    return new CProperty_AlignView(pParent);
}

inline QWidget* CreateEndingPage(QWidget* pParent)
{
    return new CProperty_EndingView(pParent);
}

inline QWidget* CreateTieSlurPage(QWidget* pParent)
{
    return new CProperty_TieSlurView(pParent);
}

inline QWidget* CreateCommonPage(QWidget* pParent)
{
    return new CProperty_CommonView(pParent);
}

} // namespace PropertyPage
