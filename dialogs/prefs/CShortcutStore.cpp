#include "dialogs/prefs/CShortcutStore.h"

#include "foundation/util/SettingsValue.h"

#include <QAction>
#include <QSettings>
#include <QStringList>
#include <QVariant>

const char* const CShortcutStore::kDefaultGroup = "DefaultShortcuts";
const char* const CShortcutStore::kUserGroup = "UserShortcuts";
const char* const CShortcutStore::kTemporaryGroup = "TemporaryShortcuts";
const char* const CShortcutStore::kFixLanguageMarker = "_Fix of UserShortcuts/RegistryKeyLanguageFix";
const char* const CShortcutStore::kFixVoiceMarker = "_Fix of UserShortcuts/VoiceShortcutsMacOS";
const char* const CShortcutStore::kFixUpDownMarker = "_Fix of UserShortcuts/FixUpDownKeys";

namespace {

// The action without a what's-this text has the empty key: the store keeps its entry under the group's own
// name, which removing the group removes with it.
QString GroupKey(const char* group, const QString& key)
{
    return QLatin1String(group) + QLatin1Char('/') + key;
}

const char kMoveUpKey[] = "Move selected notes up";
const char kMoveDownKey[] = "Move selected notes down";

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

void CShortcutStore::SplitMultiKeyShortcut(QAction* pAction)
{
    if (!pAction || pAction->shortcuts().size() > 1)
        return;
    const QKeySequence shortcut = pAction->shortcut();
    if (shortcut.count() < 2)
        return;
    QList<QKeySequence> split;
    for (int i = 0; i < static_cast<int>(shortcut.count()); ++i)
        split << QKeySequence(shortcut[static_cast<uint>(i)]);
    pAction->setShortcuts(split);
}

void CShortcutStore::SetVoiceShortcuts(const QList<QAction*>& actions)
{
    for (QAction* pAction : actions) {
        if (!pAction)
            continue;
        const QString text = pAction->whatsThis();
        for (int nVoice = 1; nVoice <= 8; ++nVoice) {
            // Control+Shift+digit, the keys the voice moves take where Qt's Meta stands for Control; here
            // Meta is the Super key, which the desktop keeps for itself.
            if (text == QStringLiteral("To Voice%1").arg(nVoice))
                pAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | (Qt::Key_0 + nVoice)));
        }
    }
}

void CShortcutStore::SplitMultiKeyShortcuts(const QList<QAction*>& actions)
{
    for (QAction* pAction : actions)
        SplitMultiKeyShortcut(pAction);
}

void CShortcutStore::RemoveShortcutEntry(const QString& group, const QString& entry)
{
    if (group.isEmpty())
        return;
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    settings.beginGroup(group);
    // An empty key removes every key of the group.
    settings.remove(entry);
    settings.endGroup();
}

void CShortcutStore::SetActions(const QList<QAction*>& actions)
{
    m_actions.clear();
    m_keys.clear();
    for (QAction* pAction : actions) {
        if (!pAction || m_keys.contains(pAction))
            continue;
        m_actions << pAction;
        m_keys.insert(pAction, KeyOf(pAction->whatsThis()));
    }
    SplitMultiKeyShortcuts(actions);
    SetVoiceShortcuts(actions);
    LoadShortcuts();
    ApplyShortcuts(kUserGroup);
}

void CShortcutStore::LoadShortcuts()
{
    // An editor that did not close left its snapshot; the defaults are those of this version's form.
    RemoveShortcutEntry(QLatin1String(kTemporaryGroup));
    RemoveShortcutEntry(QLatin1String(kDefaultGroup));
    SaveShortcuts(kDefaultGroup);

    bool bUserStored = false;
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        settings.beginGroup(QLatin1String(kUserGroup));
        bUserStored = !settings.allKeys().isEmpty();
        settings.endGroup();
        for (const char* marker : {kFixLanguageMarker, kFixVoiceMarker}) {
            if (!settings.value(QLatin1String(marker)).toBool()) {
                settings.setValue(QLatin1String(marker), 1);
                bUserStored = false;
            }
        }
    }
    // The first start, or one of the fixes: the user's shortcuts start as the defaults the actions carry now.
    if (!bUserStored)
        SaveShortcuts(kUserGroup);
}

void CShortcutStore::ApplyUserShortcuts()
{
    for (const QPointer<QAction>& pAction : m_actions)
        SplitMultiKeyShortcut(pAction.data());
    ApplyShortcuts(kUserGroup);
}

void CShortcutStore::ApplyShortcuts(const char* group)
{
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    for (const QPointer<QAction>& pAction : m_actions) {
        if (!pAction)
            continue;
        const QString groupKey = GroupKey(group, m_keys.value(pAction.data()));
        if (!settings.contains(groupKey))
            continue;
        const QVariant value = settings.value(groupKey);
        const bool bCleared = value.type() == QVariant::StringList ? value.toStringList().isEmpty()
                                                                   : value.toString().trimmed().isEmpty();
        const QList<QKeySequence> shortcuts = ShortcutsOf(value);
        if (bCleared)
            pAction->setShortcuts(QList<QKeySequence>());
        else if (!shortcuts.isEmpty())
            pAction->setShortcuts(shortcuts);
    }
}

void CShortcutStore::SaveShortcuts(const char* group) const
{
    QSettings settings(gSettingsOrganization, gSettingsApplication);
    bool bArrowRule = qstrcmp(group, kDefaultGroup) == 0;
    if (qstrcmp(group, kUserGroup) == 0 && !settings.value(QLatin1String(kFixUpDownMarker)).toBool()) {
        settings.setValue(QLatin1String(kFixUpDownMarker), 1);
        bArrowRule = true;
    }
    for (const QPointer<QAction>& pAction : m_actions) {
        if (!pAction)
            continue;
        const QString key = m_keys.value(pAction.data());
        QString value = ValueOf(pAction->shortcuts());
        // The note-moving actions go on the bare arrow keys whatever an older form gave them.
        if (bArrowRule && key == QLatin1String(kMoveUpKey))
            value = QString::number(Qt::Key_Up);
        else if (bArrowRule && key == QLatin1String(kMoveDownKey))
            value = QString::number(Qt::Key_Down);
        settings.setValue(GroupKey(group, key), value);
    }
    settings.sync();
}

bool CShortcutStore::SetUserShortcuts(QAction* pAction, const QList<QKeySequence>& shortcuts)
{
    if (!m_keys.contains(pAction))
        return false;
    const QString key = m_keys.value(pAction);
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
    if (!m_keys.contains(pAction))
        return QList<QKeySequence>();
    const QString key = m_keys.value(pAction);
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
