#pragma once

// A service asked before anything registered it means that the program's start-up, a tool or a test forgot
// its host, and that whatever answer follows is one nobody chose. A debug build stops there with the
// service's name. A release build names it once on the terminal and the caller answers with its headless
// host, so that a user's session goes on; the count lets a test of the running program fail on it.
void ReportUnregisteredService(const char* serviceName);
// The reports since the last reset (every report counts, also those a release build prints only once).
int UnregisteredServiceReportCount();
void ResetUnregisteredServiceReports();
