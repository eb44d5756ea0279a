#include "score/fonts/CScScoreFontCode.h"

CScScoreFontCode::~CScScoreFontCode() = default;
