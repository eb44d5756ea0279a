#pragma once

// Small helpers the recognition run, the builder and the main window share: the recognition's
// private temporary folders, page-file extensions and image types, the tempo words a recognised
// tempo text is matched against, and the program's millisecond clock.

#include "foundation/core/CMString.h"
#include "recognition/builder/TextPassWords.h"

#include <QLoggingCategory>

#include <cstdint>
#include <map>

Q_DECLARE_LOGGING_CATEGORY(lcOcrRun)

// ---- Temporary folders ----------------------------------------------------------------------------
// Every temporary folder of the recognition lies inside one folder of the user (the system's temporary
// location + "/cantivo-" + user id, mode 0700, refused when it is a link or owned by someone else), and
// each is made afresh with a random name the first time it is asked for in a run, so no other user can
// plant files in it or guess its name.

// The folder that holds all of the user's temporary folders; empty when it cannot be made private.
CMString GetUserTempRoot();
// A new private folder inside GetUserTempRoot whose name starts with prefix; empty on failure.
CMString CreatePrivateTempFolder(const QString& prefix);
// The run's folder for turned page images and other recognition files; made on first use.
CMString GetOcrTempFolder();
// The run's folder for the pages of the image editor; made on first use.
CMString GetImageEditorResultFolder();
// Deletes both folders with their contents (never following links); the next use makes new ones.
void ClearRecognitionTempFolders();
// Deletes a folder with its contents; links inside are removed, never followed.
bool DeleteFolderTree(const CMString& path);

// ---- File names and image types -------------------------------------------------------------------

// What follows the last "." among the last five characters of the path (extensions of up to four
// characters), else empty.
CMString GetFileExtension(const CMString& path);
// "bmp" 1, "gif" 2, "jpg"/"jpeg" 3, "png" 4, "ico" 5, "tif"/"tiff" 6, "tga" 7, "pcx" 8, "wbmp" 9,
// "wmf"/"emf" 10, else 0. Exact and case-sensitive; callers lower the case first.
int GetImageTypeFromExtension(const CMString& extension);

// ---- Tempo words ----------------------------------------------------------------------------------

// The tempo word tables live with the text passes that read tempo marks (TextPassWords.h).

// ---- Messages ----------------------------------------------------------------------------------------

// A message of the recognition by its translation id (context "VorlisScanClass"): the translation of the
// current language, else the English text, so an id never reaches the user.
QString OcrMessageText(const char* pszId);

// ---- Clock ----------------------------------------------------------------------------------------

// Milliseconds of the system's monotonic clock; only differences mean anything.
uint64_t GetRecognitionTickCount();
