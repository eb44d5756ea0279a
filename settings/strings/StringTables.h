#pragma once

// The twelve process-wide string tables (folder and file names, fonts, object kinds, edit actions, messages,
// questions, menu and dialog texts, commands, help codes, instrument names, comparison texts). Their texts
// are built before main runs; this call names them to the registry and creates it, so that LoadTableString
// answers from them. The main window calls it once at start-up; a second call changes nothing.
// CMStringList::DeleteGlobal returns the process to the state before (lookups give empty strings), which
// tests use as their reset.
void CreateStringTableRegistry();
