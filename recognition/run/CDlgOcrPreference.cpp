/*
 * Keeps the recognition options and the paper choice in file-local atomics that static functions
 * read and write. Each load and store stands alone, so a reader that takes kind, width and height
 * one after the other gets a matching set only while no writer runs in between. Setters store the
 * value as given, with no range check. ResetStates assigns the same values as the initialisers at
 * the top, so a changed default has to be changed in both places.
 */
#include "recognition/run/CDlgOcrPreference.h"

#include <atomic>

namespace {
std::atomic<bool> gbUnrecogWithImage{true};
std::atomic<bool> gbUnrecogExpressions{true};
std::atomic<bool> gbTextRecog{true};
std::atomic<int> gnPaperKind{1};
std::atomic<int> gnPaperSizeCX{0};
std::atomic<int> gnPaperSizeCY{0};
} // namespace

bool CDlgOcrPreference::GetState_UnrecogWithImage()
{
    return gbUnrecogWithImage.load();
}
void CDlgOcrPreference::SetState_UnrecogWithImage(bool on)
{
    gbUnrecogWithImage.store(on);
}
bool CDlgOcrPreference::GetState_UnrecogExpressions()
{
    return gbUnrecogExpressions.load();
}
void CDlgOcrPreference::SetState_UnrecogExpressions(bool on)
{
    gbUnrecogExpressions.store(on);
}
bool CDlgOcrPreference::GetState_TextRecog()
{
    return gbTextRecog.load();
}
void CDlgOcrPreference::SetState_TextRecog(bool on)
{
    gbTextRecog.store(on);
}
int CDlgOcrPreference::GetState_PaperKind()
{
    return gnPaperKind.load();
}
void CDlgOcrPreference::SetState_PaperKind(int kind)
{
    gnPaperKind.store(kind);
}
int CDlgOcrPreference::GetState_PaperSizeCX()
{
    return gnPaperSizeCX.load();
}
void CDlgOcrPreference::SetState_PaperSizeCX(int widthMM)
{
    gnPaperSizeCX.store(widthMM);
}
int CDlgOcrPreference::GetState_PaperSizeCY()
{
    return gnPaperSizeCY.load();
}
void CDlgOcrPreference::SetState_PaperSizeCY(int heightMM)
{
    gnPaperSizeCY.store(heightMM);
}

void CDlgOcrPreference::ResetStates()
{
    gbUnrecogWithImage = true;
    gbUnrecogExpressions = true;
    gbTextRecog = true;
    gnPaperKind = 1;
    gnPaperSizeCX = 0;
    gnPaperSizeCY = 0;
}
