#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

class QAction;

// The shortcuts of the main window's actions that the user may change, kept in the settings store in three
// groups: "DefaultShortcuts" (the form's own shortcut of each action), "UserShortcuts" (the user's choice)
// and "TemporaryShortcuts" (the shortcut editor's unsaved state). Within a group an action is keyed by its
// what's-this text with every "/" replaced by "@" (so "Play Score/Stop Score" is "Play Score@Stop Score");
// an action without a what's-this text has no key and is left alone. A value lists the action's shortcuts,
// each as the decimal value of its first key combination, joined by ", ".
//
// The key is the what's-this text the form declares, never a translation of it: the form translates the
// what's-this texts of some actions (the rests, the accidentals), and a key that followed the language would
// lose the user's shortcut under the other one. So the store takes each action's key when it is handed the
// actions, which must happen while the form still carries its untranslated texts (right after setupUi, before
// a catalogue is installed and the texts applied again), and keeps that key for the action from then on.
//
// Applying the form's texts again (retranslateUi) also sets every form shortcut back to its default; the
// owner calls ApplyUserShortcuts after each time, so the user's shortcuts survive a change of language.
//
// Three one-time markers in the group "_Fix of UserShortcuts" record fixes made once per installation: a
// store that lacks "RegistryKeyLanguageFix" or "VoiceShortcutsMacOS" has its user shortcuts set back to the
// defaults once (their keys or the voice keys of older versions no longer fit), and until "FixUpDownKeys" is
// set the next write of the user's shortcuts stores the bare Up and Down keys for moving notes.
class CShortcutStore
{
public:
    static const char* const kDefaultGroup;
    static const char* const kUserGroup;
    static const char* const kTemporaryGroup;
    static const char* const kFixLanguageMarker;
    static const char* const kFixVoiceMarker;
    static const char* const kFixUpDownMarker;

    // The key of a what's-this text; empty for an empty text.
    static QString KeyOf(const QString& whatsThis);
    // The stored value of a list of shortcuts ("67108954" for Ctrl+Z alone), and the shortcuts a stored value
    // names: a number list as text or as a list of texts; entries that are no key code are skipped.
    static QString ValueOf(const QList<QKeySequence>& shortcuts);
    static QList<QKeySequence> ShortcutsOf(const QVariant& value);

    // An action's one shortcut of several key combinations ("Backspace, Del") becomes one alternative
    // shortcut per combination, the first the primary one; an action with alternatives already is kept.
    static void SplitMultiKeyShortcut(QAction* pAction);
    // SplitMultiKeyShortcut on every action of the list.
    static void SplitMultiKeyShortcuts(const QList<QAction*>& actions);
    // The voice actions ("To Voice1" .. "To Voice8") on Ctrl+Shift+digit.
    static void SetVoiceShortcuts(const QList<QAction*>& actions);
    // Removes one entry of a group of the store, or the whole group when the entry is empty; nothing without
    // a group.
    static void RemoveShortcutEntry(const QString& group, const QString& entry = QString());

    // The start: takes the actions offered for shortcut editing with their keys, splits their multi-key
    // shortcuts, sets the voice keys, clears the temporary group, stores the present shortcuts as the
    // defaults, runs the one-time fixes (the user's shortcuts start as the defaults when none are stored)
    // and applies the user's shortcuts. An action that appears twice in the list is taken once.
    void SetActions(const QList<QAction*>& actions);
    // The start's load, after the split and the voice keys: the temporary snapshot goes, the defaults are
    // stored afresh from what the actions carry now, the one-time fixes run, and the user's shortcuts start as
    // the defaults when none are stored.
    void LoadShortcuts();
    // After the form's texts were applied again: splits the form's shortcuts as at the start and gives every
    // action the user's shortcuts stored under its key (ApplyShortcuts of the user group).
    void ApplyUserShortcuts();
    // Gives every action the shortcuts stored for it in the group; actions without an entry keep what they
    // have. An entry with no valid key code at all is ignored, an empty one removes the action's shortcuts.
    // Actions deleted since SetActions are skipped.
    void ApplyShortcuts(const char* group);
    // Writes every keyed action's present shortcuts into the group. The defaults always, and the user's
    // shortcuts the first time only, store the bare Up and Down keys for the two note-moving actions.
    void SaveShortcuts(const char* group) const;
    // Stores the user's shortcuts for an action of the list and gives the stored form to it (the first key
    // combination of each); false (nothing stored) for an action that is not in the list or has no key.
    bool SetUserShortcuts(QAction* pAction, const QList<QKeySequence>& shortcuts);
    // The defaults stored for an action; empty for an action without key or default.
    QList<QKeySequence> GetDefaultShortcuts(const QAction* pAction) const;

    // The key the action was taken with; empty when it is not in the list or has none.
    QString GetKey(const QAction* pAction) const { return m_keys.value(pAction); }
    // The actions of the list that still exist, in list order.
    QList<QAction*> GetActions() const;

private:
    QList<QPointer<QAction>> m_actions;
    QHash<const QAction*, QString> m_keys;
};
