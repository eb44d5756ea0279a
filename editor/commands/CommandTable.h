#pragma once

// The editor's built-in commands with their default keys. A command is known by its code: a four-character
// code with its first character in the most significant byte ("undo"), or a plain number (57055). Two lists,
// the commands of the menus and the keys of the view, are searched in that order; a code may stand in both or
// twice in one, and the first row counts. While the shortcut-set preference names a set of the user's
// (CDlgPreference_General::GetState_EditShortKeyIndex() not 0), the built-in lists count as empty.
struct CCommandInfo
{
    // A key of 255 with no modifier: the command has no default key.
    static constexpr int kNoKey = 255;

    unsigned int nCode;
    // A Qt key code in full (the arrows, Enter and the other special keys lie above 16 bits), and the Qt
    // keyboard-modifier flags that go with it.
    int nKey;
    unsigned int nModifiers;

    bool HasKey() const { return nKey != kNoKey || nModifiers != 0; }

    // Whether the command now running was started by a shortcut key press rather than a click: a note value
    // typed again does not end note input, and the dot key steps the dot count. False at start-up.
    static void SetOnCmdByShortKey(bool bByShortKey);
    static bool IsOnCmdByShortKey();

    // The first row with the code, the command list before the key list; null when none has it or while the
    // built-in lists are not in force.
    static const CCommandInfo* GetCommandInfo(unsigned int nCode);
    // The first row of each list and its row count; null and 0 while the built-in lists are not in force.
    static const CCommandInfo* GetCommandList();
    static int GetCommandCount();
    static const CCommandInfo* GetKeyList();
    static int GetKeyCount();
};

// Marks the commands run while it lives as started by a shortcut key.
class CShortKeyPress
{
public:
    CShortKeyPress() { CCommandInfo::SetOnCmdByShortKey(true); }
    virtual ~CShortKeyPress() { CCommandInfo::SetOnCmdByShortKey(false); }
    CShortKeyPress(const CShortKeyPress&) = delete;
    CShortKeyPress& operator=(const CShortKeyPress&) = delete;
};
