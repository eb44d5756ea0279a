#pragma once

// Returns every process-wide value of the MusicXML library, and of the score model, settings and foundation
// below it, to its state before start-up: the export-target preference back to no priority. Tests run it
// after every test.
void ResetMusicXmlProcessState();
