#include "app/startup/LogRules.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

QString LogFilterRules(const QString& debugCategories)
{
    // A plain qDebug() speaks in Qt's "default" category: the program's own, quiet as the others are.
    QStringList rules{QStringLiteral("cantivo.*.debug=false"), QStringLiteral("cantivo.*.info=false"),
                      QStringLiteral("default.debug=false"), QStringLiteral("default.info=false")};
    const QStringList names =
        debugCategories.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name == QLatin1String("1") || name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 ||
            name == QLatin1String("*")) {
            rules << QStringLiteral("cantivo.*.debug=true") << QStringLiteral("cantivo.*.info=true")
                  << QStringLiteral("default.debug=true") << QStringLiteral("default.info=true");
            continue;
        }
        // A rule line holds no "=" of its own: such a name is no category and switches nothing on.
        if (name.contains(QLatin1Char('=')))
            continue;
        rules << name + QStringLiteral(".debug=true") << name + QStringLiteral(".info=true");
    }
    return rules.join(QLatin1Char('\n'));
}

void InstallLogFilterRules()
{
    QLoggingCategory::setFilterRules(LogFilterRules(qEnvironmentVariable(kDebugCategoriesVariable)));
}
