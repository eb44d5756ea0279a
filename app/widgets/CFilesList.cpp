#include "app/widgets/CFilesList.h"

CFilesList::CFilesList(QWidget* pParent) : QListWidget(pParent) {}
