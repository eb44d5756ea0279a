#pragma once

// Scores are edited on one thread, the application's (GUI) thread. The process-wide edit state (the open
// transaction, the object-id switches and queues, the object locators, the long-rest queue) belongs to that
// thread alone: a worker that builds a score of its own (recognition) sees it as closed and empty and cannot
// change it, so a transaction the user holds open never leaks ids or queue entries into the worker's score.
// Without an application object (command-line tools) the calling thread is the edit thread.
bool IsScoreEditThread();
