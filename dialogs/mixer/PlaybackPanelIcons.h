#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the playback panel's buttons, drawn by our own code in the palette's button text colour;
// the active form (a switch that is on) is drawn in blue.
enum class PlaybackPicture
{
    kPlayFromStart,
    kPlay,
    kPause,
    kRecord,
    kRegardlessRepeat,
    kClickWhenPlaying,
    kClickWhenRecording,
    kResetTempo
};
QPixmap DrawPlaybackPicture(PlaybackPicture picture, bool active);
// The normal picture, with the active one for the on state of a checkable button.
QIcon PlaybackIcon(PlaybackPicture picture);
// A quarter note of the music font, as tall as the height asks.
QPixmap DrawQuarterNotePicture(int height);
