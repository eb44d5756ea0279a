#pragma once

#include <QString>

// The names MIDI output devices are shown by. On ALSA a device is a sequencer client and its outputs are the
// client's ports: a port is named by its client's name and its own, joined by "-".

// "name-model"; empty when either is unknown, since a half name would not tell two devices apart.
QString JoinMidiDisplayName(const QString& name, const QString& model);
// The display name of the port nPort of the sequencer client nClient; empty when the sequencer, the client or
// the port is missing.
QString GetMidiObjectDisplayName(int nClient, int nPort);
