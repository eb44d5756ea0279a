#pragma once

#include <QString>

// The start log: a small text file in the user's data folder that every start, the single-instance exchange
// and the update check append to, so that a start that failed or hung can be traced afterwards. It is written
// before the application object exists, so it finds its folder without the application's identity.

// The folder, created with its parents on every call.
QString GetStartLogFolder();
QString GetStartLogPath();
// A file larger than this is deleted before the next line, which then opens a new file.
constexpr qint64 kStartLogMaxBytes = 0x20000;
// One line: local date and time, two blanks, the text. Opens and closes the file each time; a line that
// cannot be written is lost without a word.
void AppendStartLog(const QString& text);
// "--- start, version 3.5.1, elevated no" ("yes" when the effective user is root).
void LogProgramStart();
// The "Language" setting: 0 English (also when absent), 1 German.
int GetInterfaceLanguage();
