#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// The steps of the scan assistant, in the order a recognised score is best corrected: structure first
// (systems, instruments, staff names and links, brackets, key and time signatures), then the tool bars and
// the details. A step's id is its place in the list; the assistant tells the main window which step it
// enters, leaves or asks the tool of.
enum AssistantStepId : int
{
    StepWelcome = 0,
    StepSystems = 1,
    StepInstruments = 2,
    StepStaffNames = 3,
    StepLinkStaves = 4,
    StepStaffBrackets = 5,
    StepKeySignatures = 6,
    StepTimeSignatures = 7,
    StepToolbars = 8,
    StepBarlines = 9,
    StepClefs = 10,
    StepNoteToolbar = 11,
    StepErrorMarkings = 12,
    StepVoices = 13,
    StepShortcuts = 14,
    StepScanIssues = 15,
    StepNoteCorrections = 16,
    StepLyricsChords = 17,
    StepLyricAnchors = 18,
    StepTitleInfo = 19,
};

Q_DECLARE_METATYPE(AssistantStepId)

constexpr int kAssistantStepCount = 20;

struct AssistantStep
{
    AssistantStepId id = StepWelcome;
    QString title;
    QString description; // rich text
    QString imagePath;   // a resource path; empty for a step without a picture
    bool hasToolAction = false;
    bool imageAsPreview = false; // shown in the pop-up of the title row's "i" button, not inline
};

// The twenty steps, their texts passed through the assistant's translation.
QList<AssistantStep> BuildAssistantSteps();
