#pragma once

#include <QString>

// Where the classifier finds and keeps its files. The environment root is the application-data location
// followed by "/AEnvironment"; the model folder ("MLFiles") lies among the application's resources, which
// sit in share/cantivo beside bin/ in the build tree and in an installed tree alike. Tests point both at a
// private folder with SetClassifierFolders and go back to the defaults with ResetClassifierFolders; both
// are called only while no recognition runs.
QString ClassifierEnvironmentRoot();
// The classifier once kept its files in the program's environment folder ("EnvInfo"). Its own entries there
// (the pre-classifier's data and trained model, the bench's sample folders, the fallback model folder) move
// into root, each unless root already holds one of that name; returns how many moved. The first default
// ClassifierEnvironmentRoot of a process does this with the old environment folder.
int MoveOldClassifierEntries(const QString& oldRoot, const QString& root);
QString ClassifierResourceFolder();
QString ClassifierModelFolder();
void SetClassifierFolders(const QString& environmentRoot, const QString& resourceFolder);
void ResetClassifierFolders();
