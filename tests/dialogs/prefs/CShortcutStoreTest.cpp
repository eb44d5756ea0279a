/*
 * Follows the shortcuts of actions into the settings and back. SetActions comes first: it notes a
 * key for each action, runs the one-time fixes whose markers are missing, writes the defaults and
 * applies the user's entries. SetUserShortcuts and SaveShortcuts then write the user's group, and
 * ApplyUserShortcuts puts it back on actions that were reset. A restart is played by a second
 * store over the same settings. Tests that write settings first create a private store for them.
 */
#include "dialogs/prefs/CShortcutStore.h"

#include "foundation/util/SettingsValue.h"
#include "kit/PrivateSettingsStore.h"

#include <QAction>
#include <QSettings>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Opens the settings anew, which works because QSettings objects of one process see each other's
// changes at once. A key counts as stored only if it has a value itself; a group of that name with
// entries in it is not enough.
bool Stored(const char* key)
{
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    return settings.contains(QLatin1String(key));
}

// The what's-this text is the part the store makes its key from. The action belongs to the parent,
// so the tests need not delete it.
QAction* MakeAction(QObject* pParent, const char* whatsThis, const QKeySequence& shortcut)
{
    auto* pAction = new QAction(pParent);
    pAction->setWhatsThis(QString::fromUtf8(whatsThis));
    pAction->setShortcut(shortcut);
    return pAction;
}

TEST(CShortcutStoreTest, KeysAndValues)
{
    // QSettings reads a slash as the border between group and key, so a text with one would end up
    // in a subgroup. Replacing it by @ keeps the entry directly in its group.
    EXPECT_EQ(CShortcutStore::KeyOf(QStringLiteral("Play Score/Stop Score")),
              QStringLiteral("Play Score@Stop Score"));
    EXPECT_EQ(CShortcutStore::KeyOf(QStringLiteral("Insert Whole Note/Change to Whole Note")),
              QStringLiteral("Insert Whole Note@Change to Whole Note"));
    EXPECT_TRUE(CShortcutStore::KeyOf(QString()).isEmpty());

    // Each shortcut is stored by its first key combination only.
    EXPECT_EQ(CShortcutStore::ValueOf({QKeySequence(Qt::CTRL | Qt::Key_Z)}), QStringLiteral("67108954"));
    // The codes are Qt's own numbers: Backspace is 16777219 and F2 is 16777265. Delete, the second
    // combination of the first sequence, is left out, while the second shortcut follows after a
    // comma.
    EXPECT_EQ(
        CShortcutStore::ValueOf({QKeySequence(Qt::Key_Backspace, Qt::Key_Delete), QKeySequence(Qt::Key_F2)}),
        QStringLiteral("16777219, 16777265"));
    EXPECT_TRUE(CShortcutStore::ValueOf({}).isEmpty());

    struct Case
    {
        // A QVariant and not a string, because QSettings can return an entry with commas as a
        // string list. Both forms must give the same shortcuts.
        QVariant value;
        QList<QKeySequence> shortcuts;
    };
    // In the mixed entry just 49 survives, the code of the key 1. 67108864 is Ctrl alone; with Z,
    // which is 90, it would be the 67108954 of the first case.
    const Case cases[] = {
        {QStringLiteral("67108954"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {QStringLiteral("16777219, 16777265"), {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_F2)}},
        {QStringList({"16777219", "16777265"}), {QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_F2)}},
        // Entries that are no key code are left out: words, zero, negative numbers, modifiers without a key.
        {QStringLiteral("Ctrl+Z, 49, 0, -5, 67108864"), {QKeySequence(Qt::Key_1)}},
        {QStringLiteral(""), {}},
        {QVariant(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CShortcutStore::ShortcutsOf(c.value), c.shortcuts) << qPrintable(c.value.toString());
}

TEST(CShortcutStoreTest, TakesTheActionsWritesDefaultsAndAppliesTheUsersShortcuts)
{
    kit::PrivateSettingsStore privateStore;
    // Fatal, so that nothing below writes to the user's real settings if the private store could
    // not be set up.
    ASSERT_TRUE(privateStore.IsValid());
    {
        // An installation that has run before: its one-time fixes are done.
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        // A missing marker would start a one-time fix, which may replace the user's entries
        // written below before they are ever applied.
        for (const char* marker : {CShortcutStore::kFixLanguageMarker, CShortcutStore::kFixVoiceMarker,
                                   CShortcutStore::kFixUpDownMarker})
            settings.setValue(QLatin1String(marker), 1);
        settings.setValue(QStringLiteral("TemporaryShortcuts/Zoom In"), QStringLiteral("1"));
        // No action has this key. The entry must be gone afterwards, which shows that the defaults
        // are written as a new group and not added to the old one.
        settings.setValue(QStringLiteral("DefaultShortcuts/Gone"), QStringLiteral("2"));
        settings.setValue(QStringLiteral("UserShortcuts/Zoom In"), QStringLiteral("16777268")); // F5
        settings.setValue(QStringLiteral("UserShortcuts/Play Score@Stop Score"), QString());    // removed
        settings.setValue(QStringLiteral("UserShortcuts/Dotted Note"), QStringLiteral("nonsense"));
    }
    QObject owner;
    QAction* pZoom = MakeAction(&owner, "Zoom In", QKeySequence(Qt::CTRL | Qt::Key_Equal));
    QAction* pPlay = MakeAction(&owner, "Play Score/Stop Score", QKeySequence(Qt::Key_Space));
    QAction* pDot = MakeAction(&owner, "Dotted Note", QKeySequence(Qt::Key_5));
    QAction* pNoKey = MakeAction(&owner, "", QKeySequence(Qt::Key_F7));
    CShortcutStore store;
    // One action is handed over twice and one entry is null. The list keeps the first mention of
    // each action, in the order given, and drops the rest.
    store.SetActions({pZoom, pPlay, pDot, pNoKey, pZoom, nullptr});

    EXPECT_EQ(store.GetActions(), QList<QAction*>({pZoom, pPlay, pDot, pNoKey}));
    EXPECT_EQ(pZoom->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(pPlay->shortcuts().isEmpty());
    EXPECT_EQ(pDot->shortcut(), QKeySequence(Qt::Key_5)); // a choice without any key code is ignored
    // There is no user entry for this action, so it keeps the shortcut it came with.
    EXPECT_EQ(pNoKey->shortcut(), QKeySequence(Qt::Key_F7));

    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    EXPECT_FALSE(Stored("TemporaryShortcuts/Zoom In"));
    EXPECT_FALSE(Stored("DefaultShortcuts/Gone"));
    // The default is what the action carried when it was handed over, although F5 from the user's
    // entry has replaced it on the action by now.
    EXPECT_EQ(settings.value(QStringLiteral("DefaultShortcuts/Zoom In")).toString(),
              QString::number(Qt::CTRL | Qt::Key_Equal));
    EXPECT_EQ(settings.value(QStringLiteral("DefaultShortcuts/Play Score@Stop Score")).toString(),
              QString::number(Qt::Key_Space));
    EXPECT_EQ(store.GetDefaultShortcuts(pZoom),
              QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
    // The action without what's-this text has the empty key: its entry is named like the group.
    EXPECT_EQ(settings.childKeys(), QStringList({QStringLiteral("DefaultShortcuts")}));
    EXPECT_EQ(settings.value(QStringLiteral("DefaultShortcuts")).toString(), QString::number(Qt::Key_F7));
    // A second object, because beginGroup changes its state and the first one is const. The three
    // keys are Zoom In, Play Score@Stop Score and Dotted Note; the fourth action's entry lies
    // outside the group.
    QSettings groups(gSettingsOrganization, gSettingsApplication);
    groups.beginGroup(QStringLiteral("DefaultShortcuts"));
    EXPECT_EQ(groups.childKeys().size(), 3);
}

TEST(CShortcutStoreTest, TheActionWithoutWhatsThisTextKeepsTheUsersShortcutOverARestart)
{
    kit::PrivateSettingsStore privateStore;
    ASSERT_TRUE(privateStore.IsValid());
    QObject owner;
    QAction* pInsertBars = MakeAction(&owner, "", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    QAction* pZoom = MakeAction(&owner, "Zoom In", QKeySequence(Qt::CTRL | Qt::Key_Equal));
    {
        CShortcutStore store;
        // No marker exists yet, so this counts as a first start and stores the defaults as the
        // user's shortcuts. It also sets the markers, without which the second start would discard
        // F9.
        store.SetActions({pInsertBars, pZoom});
        // The shortcut editor's OK: the user's group written again in full.
        pInsertBars->setShortcut(QKeySequence(Qt::Key_F9));
        CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kUserGroup));
        store.SaveShortcuts(CShortcutStore::kUserGroup);
        // The defaults were taken in SetActions, so a shortcut set on the action later does not
        // alter them.
        EXPECT_EQ(store.GetDefaultShortcuts(pInsertBars),
                  QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)}));
    }
    // The next start builds the form's actions again and hands them over.
    pInsertBars->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    {
        CShortcutStore store;
        store.SetActions({pInsertBars, pZoom});
        // The action was put back to its form shortcut above, so F9 can only come from the
        // settings.
        EXPECT_EQ(pInsertBars->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_F9)}));
        EXPECT_EQ(pZoom->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    }
    // Removing the group takes the entry named like it too.
    CShortcutStore::RemoveShortcutEntry(QLatin1String(CShortcutStore::kUserGroup));
    EXPECT_FALSE(Stored("UserShortcuts"));
    EXPECT_FALSE(Stored("UserShortcuts/Zoom In"));
    EXPECT_TRUE(Stored("DefaultShortcuts"));
}

TEST(CShortcutStoreTest, StoresTheUsersChoiceAndAppliesItAgainAfterTheActionWasReset)
{
    kit::PrivateSettingsStore privateStore;
    ASSERT_TRUE(privateStore.IsValid());
    QObject owner;
    // One sequence of two key presses, Backspace and then Delete, and not two alternatives. The
    // store turns it into alternatives, as the check of the defaults shows further down.
    QAction* pDelete = MakeAction(&owner, "Delete", QKeySequence(Qt::Key_Backspace, Qt::Key_Delete));
    QAction* pOther = MakeAction(&owner, "Other", QKeySequence());
    CShortcutStore store;
    store.SetActions({pDelete});

    // An action that was never handed over has no key in the store, so the call reports false and
    // must write nothing.
    EXPECT_FALSE(store.SetUserShortcuts(pOther, {QKeySequence(Qt::Key_F8)})); // not in the list
    EXPECT_FALSE(Stored("UserShortcuts/Other"));
    // X followed by Y is shortened to X. The action receives the shortened form as well, so it
    // behaves now as it will after a restart.
    ASSERT_TRUE(
        store.SetUserShortcuts(pDelete, {QKeySequence(Qt::Key_X, Qt::Key_Y), QKeySequence(Qt::Key_F8)}));
    // What the action gets is what the store keeps.
    EXPECT_EQ(pDelete->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_X), QKeySequence(Qt::Key_F8)}));

    pDelete->setShortcut(
        QKeySequence(Qt::Key_Backspace, Qt::Key_Delete)); // as applying the form's texts does
    store.ApplyUserShortcuts();
    EXPECT_EQ(pDelete->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_X), QKeySequence(Qt::Key_F8)}));
    // The default stays the form's, its two keys made alternatives at the start.
    EXPECT_EQ(store.GetDefaultShortcuts(pDelete),
              QList<QKeySequence>({QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Delete)}));

    // An action deleted meanwhile is passed over.
    delete pDelete;
    store.ApplyUserShortcuts();
    EXPECT_TRUE(store.GetActions().isEmpty());
}

// A missing key gives an empty string here, so this cannot tell it from an entry stored empty;
// Stored can.
QString StoredValue(const QString& key)
{
    const QSettings settings(gSettingsOrganization, gSettingsApplication);
    return settings.value(key).toString();
}

TEST(CShortcutStoreTest, TheFirstStartStoresTheDefaultsAsTheUsersShortcutsAndSetsTheMarkers)
{
    kit::PrivateSettingsStore privateStore;
    ASSERT_TRUE(privateStore.IsValid());
    QObject owner;
    QAction* pDelete = MakeAction(&owner, "Delete", QKeySequence(Qt::Key_Backspace, Qt::Key_Delete));
    // F3 is not meant to survive: the first start gives this action Ctrl+Shift+1 in its place, on
    // the action and in both groups.
    QAction* pVoice = MakeAction(&owner, "To Voice1", QKeySequence(Qt::Key_F3));
    QAction* pUp = MakeAction(&owner, "Move selected notes up", QKeySequence(Qt::CTRL | Qt::Key_Up));
    QAction* pZoom = MakeAction(&owner, "Zoom In", QKeySequence(Qt::CTRL | Qt::Key_Equal));
    CShortcutStore store;
    store.SetActions({pDelete, pVoice, pUp, pZoom});

    EXPECT_EQ(pDelete->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Delete)}));
    EXPECT_EQ(pVoice->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
    struct Case
    {
        const char* key;
        const char* value;
    };
    // The numbers are sums of modifier and key. Ctrl 67108864, Shift 33554432 and the key 1, 49,
    // make 100663345; Ctrl and the equals sign, 61, make 67108925.
    const Case cases[] = {
        {"Delete", "16777219, 16777223"},
        {"To Voice1", "100663345"},
        {"Move selected notes up", "16777235"}, // the bare arrow, whatever the form gave
        {"Zoom In", "67108925"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(StoredValue(QStringLiteral("DefaultShortcuts/") + key), QLatin1String(c.value));
        // On a first start both groups hold the same values, as the user has chosen nothing yet.
        EXPECT_EQ(StoredValue(QStringLiteral("UserShortcuts/") + key), QLatin1String(c.value));
    }
    // The user's shortcuts are what the actions now carry.
    EXPECT_EQ(pUp->shortcut(), QKeySequence(Qt::Key_Up));
    // The markers are set by the same start, so the next one leaves the user's entries alone.
    for (const char* marker : {CShortcutStore::kFixLanguageMarker, CShortcutStore::kFixVoiceMarker,
                               CShortcutStore::kFixUpDownMarker})
        EXPECT_EQ(StoredValue(QLatin1String(marker)), QStringLiteral("1")) << marker;
}

TEST(CShortcutStoreTest, AMissingStartMarkerSetsTheUsersShortcutsBackOnce)
{
    kit::PrivateSettingsStore privateStore;
    ASSERT_TRUE(privateStore.IsValid());
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        // One marker is there and the one for the voices is not. That alone is enough to set the
        // user's shortcuts back, even for an action that has nothing to do with voices.
        settings.setValue(QLatin1String(CShortcutStore::kFixLanguageMarker), 1);
        settings.setValue(QStringLiteral("UserShortcuts/Zoom In"), QStringLiteral("16777268")); // F5
    }
    QObject owner;
    QAction* pZoom = MakeAction(&owner, "Zoom In", QKeySequence(Qt::CTRL | Qt::Key_Equal));
    {
        CShortcutStore store;
        store.SetActions({pZoom});
    }
    EXPECT_EQ(pZoom->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
    // F5 is replaced in the settings as well as on the action, so it cannot return at the next
    // start.
    EXPECT_EQ(StoredValue(QStringLiteral("UserShortcuts/Zoom In")), QStringLiteral("67108925"));

    // With both markers in place a later start keeps the user's choice.
    {
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        settings.setValue(QStringLiteral("UserShortcuts/Zoom In"), QStringLiteral("16777268"));
    }
    // Back to the form's shortcut, so that F5 below must have been read from the settings.
    pZoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    CShortcutStore store;
    store.SetActions({pZoom});
    EXPECT_EQ(pZoom->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST(CShortcutStoreTest, TheArrowRuleReachesTheUsersShortcutsOnTheirFirstWriteOnly)
{
    kit::PrivateSettingsStore privateStore;
    ASSERT_TRUE(privateStore.IsValid());
    {
        // The two start markers keep the user's entry from being set back. The marker of the arrow
        // rule is left out, so that rule is still to come.
        QSettings settings(gSettingsOrganization, gSettingsApplication);
        settings.setValue(QLatin1String(CShortcutStore::kFixLanguageMarker), 1);
        settings.setValue(QLatin1String(CShortcutStore::kFixVoiceMarker), 1);
        settings.setValue(QStringLiteral("UserShortcuts/Move selected notes down"),
                          QString::number(Qt::CTRL | Qt::Key_Down));
    }
    QObject owner;
    QAction* pDown = MakeAction(&owner, "Move selected notes down", QKeySequence(Qt::Key_Down));
    CShortcutStore store;
    store.SetActions({pDown});
    EXPECT_EQ(pDown->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Down)) << "the stored value is applied as it is";
    // SetActions has already written the defaults, and that must not use up the rule: it acts now,
    // on the first write of the user's group. Ctrl+Down becomes the bare arrow, 16777237, and the
    // marker is set.
    store.SaveShortcuts(CShortcutStore::kUserGroup);
    EXPECT_EQ(StoredValue(QStringLiteral("UserShortcuts/Move selected notes down")), QStringLiteral("16777237"));
    EXPECT_EQ(StoredValue(QLatin1String(CShortcutStore::kFixUpDownMarker)), QStringLiteral("1"));
    // With the marker set the rule is over, and a later choice such as Alt+Down is stored as it
    // is.
    pDown->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    store.SaveShortcuts(CShortcutStore::kUserGroup);
    EXPECT_EQ(StoredValue(QStringLiteral("UserShortcuts/Move selected notes down")),
              QString::number(Qt::ALT | Qt::Key_Down));
}

TEST(CShortcutStoreTest, TheKeyIsTheWhatsThisTextTheActionHadWhenHandedOver)
{
    kit::PrivateSettingsStore privateStore;
    ASSERT_TRUE(privateStore.IsValid());
    QObject owner;
    QAction* pRest = MakeAction(&owner, "Whole Note-Rest", QKeySequence(Qt::SHIFT | Qt::Key_1));
    CShortcutStore store;
    // The key is noted here, from the text the action has at this moment.
    store.SetActions({pRest});
    ASSERT_TRUE(store.SetUserShortcuts(pRest, {QKeySequence(Qt::Key_F9)}));
    // Another language gives the action another what's-this text and its default shortcut back.
    pRest->setWhatsThis(QStringLiteral("Ganze Pause"));
    pRest->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_1));
    // A key made from the present text would find no entry and leave the default in place. The
    // store uses the noted one, so the user's F9 survives the change of language.
    store.ApplyUserShortcuts();
    EXPECT_EQ(pRest->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(store.GetKey(pRest), QStringLiteral("Whole Note-Rest"));
    // No second entry may appear under the translated text, or the same action would have one
    // entry per language.
    EXPECT_FALSE(Stored("UserShortcuts/Ganze Pause"));
}

} // namespace
