#pragma once

class CScPlayEvents;

// The pitch-bend and expression curves of vibratos and bends. For one note (time and duration in ticks) it
// appends: the pitch-bend range (controllers 101, 100, 6, 38) at the note start, one bend per tick of the
// curve (in the vibrato modes each followed by an expression value), and at the note's last tick the bend
// centred, the expression back and the range back to two semitones. Rate in cycles a second, delay and
// length in milliseconds at the tempo, depth in hundredths of a semitone; the instrument kind (0..6) picks
// the family's natural vibrato. Modes 0..17 (see CScNoteRongumEffect::GetCurveMode); anything else, a kind
// outside 0..6, a vibrato whose period is under one tick or a curve that would start after the note adds
// nothing.
void GenerateModulation(CScPlayEvents* out, int tempo, int time, int duration, int channel, int key, float rate,
                        int delay, int depth, int length, int instrumentKind, int mode, int expValue);

// One period of the vibrato wave: kind 0 sine, 1 triangle, 2 power; the asymmetry squeezes the rising and
// falling quarters into that share of the period. A value in -1..1.
float ModulationWave(int waveKind, int phase, int period, float asymmetry, float power);
