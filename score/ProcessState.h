#pragma once

// Returns every process-wide value of the score model, and of settings and foundation below it, to its state
// before start-up: the standard class registry, no transaction open, the object-id manager and the current
// edit object cleared, no object locators, no hit-test surface, the layout force at 400, no spacing blocks
// cached, and every service of the layers above unregistered (editor, header and footer, preference states, sound catalogue, synthesizer devices). Tests
// run it after every test.
void ResetScoreProcessState();
