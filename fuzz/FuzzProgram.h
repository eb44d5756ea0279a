#pragma once

// What the program has set up before any of its readers runs, for the targets whose readers sit on the score
// model: an application object on the offscreen platform (reading a score measures its texts, and Qt's font
// database exists only under one), the headless host of every upward service as the command-line tools
// register them, the object class table and the string tables. Done on the first call and kept until the
// process exits, so that an input tests the reader and not the target's own set-up.
void SetUpFuzzProgram();
