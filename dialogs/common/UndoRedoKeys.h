#pragma once

class QWidget;

// The undo and redo keys of a tool window's number and text boxes: a value typed into a box is already a step
// of the score once it is applied, so Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y and whatever keys the main window's
// "actionUndo" and "actionRedo" carry trigger those actions, as they do over the window's lists and buttons,
// instead of undoing the box's own text. Covers the line edits and spin boxes the window holds when called, and
// every other control of the window whose keys go unused.
void PassUndoRedoKeysToMainWindow(QWidget* pWindow);
