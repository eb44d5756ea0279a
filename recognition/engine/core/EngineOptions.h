#pragma once

// The engine's option flags, set before every page. Five switch optional behaviour of other engine
// code and are always on; two carry the user's text-recognition preference into the text-area
// stage.

// The preference as the recognition run hands it over before the run starts; the worker never
// reads the preferences dialog itself. Safe to call from any thread.
void SetTextRecogPreference(bool bRecognizeTexts);

// Sets the seven flags for the next page; the options text is not used. Returns 0.
int SetEngineOptions(const char* pszOptions);

int GetEngineOption1();
int GetEngineOption2();
int GetEngineOption3();
int GetEngineOption4();
int GetEngineOption5();
int GetTextRecogFlag1();
int GetTextRecogFlag2();
