/*
 * Derives the resource folder from the executable's: /opt/app/bin gives /opt/app/share/cantivo,
 * without checking that it exists.
 */
#include "foundation/util/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>

QString GetResourceFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/cantivo"));
}
