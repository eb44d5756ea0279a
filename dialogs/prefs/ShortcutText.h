#pragma once

#include <QString>

// A shortcut as the shortcut editor shows it: Qt's portable text ("Ctrl+Del") with the key names "Ctrl",
// "Backspace", "Del" and "Return" in the interface language (their translations in the context
// "CDlgEditShortcuts"; without a German catalogue in force they stay as they are). Other names and the
// separators are kept.
QString LocalizeKeyNames(const QString& portableText);
