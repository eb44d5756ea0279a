#include "dialogs/prefs/CShortcutStore.h"

#include "foundation/util/SettingsValue.h"

#include <QAction>
#include <QSettings>
#include <QStringList>
#include <QVariant>

const char* const CShortcutStore::kDefaultGroup = "DefaultShortcuts";
const char* const CShortcutStore::kUserGroup = "UserShortcuts";
const char* const CShortcutStore::kTemporaryGroup = "TemporaryShortcuts";

namespace {

QString GroupKey(const char* group, const QString& key)
{
    return QLatin1String(group) + QLatin1Char('/') + key;
}

} // namespace

QString CShortcutStore::KeyOf(const QString& whatsThis)
{
    // A "/" would open a sub-group of the settings store.
    QString key = whatsThis;
    return key.replace(QLatin1Char('/'), QLatin1Char('@'));
}

QString CShortcutStore::ValueOf(const QList<QKeySequence>& shortcuts)
{
    QStringList codes;
    for (const QKeySequence& shortcut : shortcuts) {
        if (!shortcut.isEmpty())
            codes << QString::number(shortcut[0]);
    }
    return codes.join(QStringLiteral(", "));
}

QList<QKeySequence> CShortcutStore::ShortcutsOf(const QVariant& value)
{
    // The store gives a text back as a list when it holds commas unquoted (a list written by another
    // program), and as one text otherwise.
    const QStringList entries = value.type() == QVariant::StringList
                                    ? value.toStringList()
                                    : value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<QKeySequence> shortcuts;
    for (const QString& entry : entries) {
        bool bNumber = false;
        const int nCode = entry.trimmed().toInt(&bNumber, 10);
        // A key code carries a key in its low bits; 0 or a negative number is no key.
        if (bNumber && nCode > 0 && (nCode & ~Qt::KeyboardModifierMask) != 0)
            shortcuts << QKeySequence(nCode);
    }
    return shortcuts;
}

void CShortcutStore::SetActions(const QList<QAction*>& actions)
{
    m_actions.clear();
    m_keys.clear();
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.remove(QLatin1String(kTemporaryGroup));
    settings.remove(QLatin1String(kDefaultGroup));
    for (QAction* pAction : actions) {
        if (!pAction || m_keys.contains(pAction))
            continue;
        const QString key = KeyOf(pAction->whatsThis());
        m_actions << pAction;
        m_keys.insert(pAction, key);
        if (!key.isEmpty())
            settings.setValue(GroupKey(kDefaultGroup, key), ValueOf(pAction->shortcuts()));
    }
    settings.sync();
    ApplyUserShortcuts();
}

void CShortcutStore::ApplyUserShortcuts()
{
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    for (const QPointer<QAction>& pAction : m_actions) {
        if (!pAction)
            continue;
        const QString key = m_keys.value(pAction.data());
        const QString userKey = GroupKey(kUserGroup, key);
        if (key.isEmpty() || !settings.contains(userKey))
            continue;
        const QVariant value = settings.value(userKey);
        const bool bCleared = value.type() == QVariant::StringList ? value.toStringList().isEmpty()
                                                                   : value.toString().trimmed().isEmpty();
        const QList<QKeySequence> shortcuts = ShortcutsOf(value);
        if (bCleared)
            pAction->setShortcuts(QList<QKeySequence>());
        else if (!shortcuts.isEmpty())
            pAction->setShortcuts(shortcuts);
    }
}

bool CShortcutStore::SetUserShortcuts(QAction* pAction, const QList<QKeySequence>& shortcuts)
{
    const QString key = m_keys.value(pAction);
    if (key.isEmpty())
        return false;
    // The action gets what the store keeps (the first key combination of each shortcut), so it behaves the
    // same now and after the next start.
    const QString value = ValueOf(shortcuts);
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.setValue(GroupKey(kUserGroup, key), value);
    settings.sync();
    pAction->setShortcuts(ShortcutsOf(value));
    return true;
}

QList<QKeySequence> CShortcutStore::GetDefaultShortcuts(const QAction* pAction) const
{
    const QString key = m_keys.value(pAction);
    if (key.isEmpty())
        return QList<QKeySequence>();
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    return ShortcutsOf(settings.value(GroupKey(kDefaultGroup, key)));
}

QList<QAction*> CShortcutStore::GetActions() const
{
    QList<QAction*> actions;
    for (const QPointer<QAction>& pAction : m_actions) {
        if (pAction)
            actions << pAction.data();
    }
    return actions;
}
