#include "app/form/MainWindowForm.h"

#include <QFont>
#include <QStringList>

// The pictures and catalogues are compiled into static libraries; their registration has to be pulled in by
// name, outside any namespace.
static void InitFormResources()
{
    Q_INIT_RESOURCE(cantivo_images);
    Q_INIT_RESOURCE(cantivo_language);
}

void PrepareMainWindowForm()
{
    static bool sPrepared = false;
    if (sPrepared)
        return;
    InitFormResources();
    // The form names the Windows interface font everywhere; DejaVu Sans has the same open, wide letters.
    if (!QFont::substitutes(QStringLiteral("Segoe UI")).contains(QStringLiteral("DejaVu Sans")))
        QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
    sPrepared = true;
}
