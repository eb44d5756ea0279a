#pragma once

// Returns every process-wide value of recognition, and of the score model, settings and foundation below it,
// to its state before start-up: the engine's page, tables and buffers released, no model loaded, no
// allocation failure armed, the diagnostic log closed with its clock unpinned. Tests run it after every test.
void ResetRecognitionProcessState();
