/*
 * Rebuilds a shortcut text piece by piece, translating the known key names and copying what lies
 * between them.
 */
#include "dialogs/prefs/ShortcutText.h"

#include <QCoreApplication>
#include <QRegularExpression>

QString LocalizeKeyNames(const QString& portableText)
{
    static const char* const kNames[] = {
        QT_TRANSLATE_NOOP("CDlgEditShortcuts", "Ctrl"),
        QT_TRANSLATE_NOOP("CDlgEditShortcuts", "Backspace"),
        QT_TRANSLATE_NOOP("CDlgEditShortcuts", "Del"),
        QT_TRANSLATE_NOOP("CDlgEditShortcuts", "Return"),
    };
    // Whole key names only: the "Del" of a shortcut is no part of another name.
    static const QRegularExpression kToken(QStringLiteral("[^+,\\s]+"));
    QString result;
    int nFrom = 0;
    auto it = kToken.globalMatch(portableText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Copies the separators since the previous name: in "Ctrl+Del" the second match starts at
        // 5 and nFrom is 4, which gives "+".
        result += portableText.midRef(nFrom, match.capturedStart() - nFrom);
        QString token = match.captured();
        for (const char* pszName : kNames) {
            if (token == QLatin1String(pszName))
                token = QCoreApplication::translate("CDlgEditShortcuts", pszName);
        }
        result += token;
        nFrom = match.capturedEnd();
    }
    // The rest after the last name; a text without any name is returned whole, as nFrom is still
    // 0.
    result += portableText.midRef(nFrom);
    return result;
}
