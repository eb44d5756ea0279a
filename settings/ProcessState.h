#pragma once

// Returns every process-wide value of settings, and of foundation below it, to its state before start-up: no
// environment services registered, the general preferences, default tie and slur widths and default drum
// table at their built-in values, no view-file override. The string tables keep their texts but are no
// longer registered (CreateStringTableRegistry registers them again). Tests run it after every test.
void ResetSettingsProcessState();
