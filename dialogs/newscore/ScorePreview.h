#pragma once

#include <QPixmap>
#include <QSize>

class CScScore;

// The score the new-score wizard builds: read from the chosen template, changed in place by the wizard's
// pages, handed to the editor by Create. Null while no wizard runs. The wizard owns the score it points to.
extern CScScore* g_pPreviewScore;

// The first page of the score drawn at 72 device units per inch on a grey ground, scaled to fit maxSize with
// its aspect ratio kept. A null pixmap when the score has no page or the page has no size.
QPixmap DrawFirstPagePreview(CScScore* pScore, const QSize& maxSize);
