#pragma once

#include <QString>

// Where the classifier finds and keeps its files. The environment root is the application-data location
// followed by "/AEnvironment"; the model folder ("MLFiles") lies among the application's resources, which
// sit in share/cantivo beside bin/ in the build tree and in an installed tree alike. Tests point both at a
// private folder with SetClassifierFolders and go back to the defaults with ResetClassifierFolders; both
// are called only while no recognition runs.
QString ClassifierEnvironmentRoot();
QString ClassifierResourceFolder();
QString ClassifierModelFolder();
void SetClassifierFolders(const QString& environmentRoot, const QString& resourceFolder);
void ResetClassifierFolders();
