/*
 * Draws the pitch and loudness movement of one note as a stream of controller and bend events, one
 * tick at a time. GenerateModulation converts milliseconds to ticks, settles how many ticks the
 * curve lasts, opens the bend range, walks the ticks and then resets the channel. Each tick takes
 * its bend from ShapeShare for a bend shape or from ModulationWave for a vibrato, scaled by the
 * instrument's profile. Modes 8 to 15 begin as a bend and turn into mode 0 or 1 during the walk.
 */
#include "score/effects/ModulationCurve.h"

#include "score/effects/CScPlayEvent.h"

#include <algorithm>
#include <cmath>

namespace {

struct ModulationProfile
{
    // 0 bends to one side upwards and 1 downwards; 2 swings to both sides starting upwards, other
    // values starting downwards, all for a positive depth.
    unsigned char bendShape;
    unsigned char waveKind;
    float wavePower;
    // Share of the period spent rising. Exactly 0.5 also means that the rate does not change it.
    float asymmetry;
    float swingBase;
    unsigned char expressionCurve;
    float expressionPower;
    // Over this many cycles mode 1 glides from the effect's own rate and depth to the two below,
    // in cycles a second and hundredths of a semitone.
    unsigned char settleCycles;
    float settleRate;
    int settleDepth;
};

// Keyboard and other instruments, then danso, zode, phiri, senab, hegm and ajaeng.
const ModulationProfile ModulationProfiles[7] = {
    {3, 1, 0.0f, 0.5f, 10.0f, 2, 1.0f, 3, 7.0f, 100},  {3, 1, 0.0f, 0.45f, 20.0f, 2, 1.0f, 3, 6.1f, 60},
    {3, 1, 0.0f, 0.45f, 20.0f, 2, 1.0f, 3, 5.4f, 50},  {3, 1, 0.0f, 0.45f, 20.0f, 3, 2.0f, 3, 5.0f, 50},
    {3, 1, 0.0f, 0.45f, 20.0f, 2, 1.0f, 3, 5.7f, 70},  {3, 1, 0.0f, 0.45f, 20.0f, 2, 1.0f, 3, 6.3f, 100},
    {3, 1, 0.0f, 0.5f, 10.0f, 2, 1.0f, 4, 6.0f, 100},
};

constexpr int kDivision = 480; // the player's ticks a quarter

int TicksOfMs(int tempo, double ms)
{
    if (tempo <= 0)
        return 0;
    // At tempo 100 a tick lasts 1.25 ms, so 1000 ms are 800 ticks.
    const double msPerTick = 60000000.0 / tempo / kDivision / 1000.0;
    return static_cast<int>(ms / msPerTick);
}

void Append(CScPlayEvents* out, int time, int channel, unsigned char status, int data1, int data2)
{
    auto* event = new CScPlayEvent;
    event->m_nTime = time;
    event->m_nChannel = static_cast<int16_t>(channel);
    event->m_nStatus = status;
    event->m_nData1 = static_cast<uint8_t>(data1);
    event->m_nData2 = static_cast<uint8_t>(data2);
    out->Add(event);
}

void AppendBend(CScPlayEvents* out, int time, int channel, int bend)
{
    // A bend message carries 14 bits, low seven first, with 8192 as the centre: bend 0 is sent as
    // 0, 64. A full upward bend of 8192 would give 16384, one too many, hence the clamp.
    const int value = std::clamp(bend + 8192, 0, 16383);
    Append(out, time, channel, 0xE0, value % 128, value / 128);
}

void AppendRange(CScPlayEvents* out, int time, int channel, int semitones)
{
    // Controllers 101 and 100 at 0 select the bend range as the parameter that 6 (semitones) and
    // 38 (cents) then set, so they must come first.
    Append(out, time, channel, 0xB0, 101, 0);
    Append(out, time, channel, 0xB0, 100, 0);
    Append(out, time, channel, 0xB0, 6, semitones);
    Append(out, time, channel, 0xB0, 38, 0);
}

// Linear (modes 2, 3) or up-hold-back (modes 4, 5) share of the full bend at tick i of a shape lT long. A
// shape too short for quarters stays at the centre.
double ShapeShare(bool upHoldBack, int i, int lT)
{
    if (!upHoldBack)
        return lT > 0 ? static_cast<double>(i) / lT : 0.0;
    // A length of 100 rises until 25, holds until 75 and is back at 100. When the length does not
    // divide by four, a tick left over at the end gets 0.
    const int q = lT / 4;
    const int h = lT / 2;
    if (q <= 0)
        return 0.0;
    if (i <= q)
        return static_cast<double>(i) / q;
    if (i <= q + h)
        return 1.0;
    if (i <= 2 * q + h)
        return 1.0 - static_cast<double>(i - q - h) / q;
    return 0.0;
}

} // namespace

float ModulationWave(int waveKind, int phase, int period, float asymmetry, float power)
{
    if (period <= 0)
        return 0.0f;
    const int q = static_cast<int>(period / 4.0);
    const int d = phase % period;
    int m = 0;
    // Warps the position d into m, where each quarter of the wave is q ticks long. With period 100
    // and asymmetry 0.25 the peak, m = 25, comes near d = 12 and the trough, m = 75, at d = 88:
    // the rise takes a quarter of the period, the fall the rest.
    if (d <= period * asymmetry / 2)
        m = static_cast<int>(d * 0.5 / asymmetry);
    else if (d < period - period * asymmetry / 2)
        m = static_cast<int>((d - period / 2) * 0.5 / (1 - asymmetry)) + 2 * q;
    else
        m = static_cast<int>(static_cast<int>(d - period * (1 - asymmetry / 2)) * 0.5 / asymmetry) + 3 * q;
    double w = 0.0;
    if (waveKind == 0) {
        w = std::sin(2.0 * m * M_PI / period);
    } else if (q > 0 && waveKind == 1) {
        if (m <= q)
            w = static_cast<double>(m) / q;
        else if (m < period - q)
            w = 1.0 - static_cast<double>(m - q) / q;
        else
            w = static_cast<double>(m - period + q) / q - 1.0;
    } else if (q > 0 && waveKind == 2) {
        // The outer quarters use the power and the inner ones its reciprocal, so kind 2 needs a
        // power above 0.
        if (m >= 0 && m <= q)
            w = std::pow(static_cast<double>(m) / q, power);
        else if (m > q && m < 2 * q)
            w = std::pow(1.0 - static_cast<double>(m - q) / q, 1.0 / power);
        else if (m >= 2 * q && m < 3 * q)
            w = -std::pow(static_cast<double>(m - 2 * q) / q, 1.0 / power);
        else if (m >= 3 * q && m < period)
            w = -std::pow(1.0 - static_cast<double>(m - 3 * q) / q, power);
    }
    // A period that does not divide by four can overshoot: period 103 with asymmetry 0.5 reaches m
    // = 76 at d = 77, where the triangle gives -1.04.
    return static_cast<float>(std::clamp(w, -1.0, 1.0));
}

void GenerateModulation(CScPlayEvents* out, int tempo, int time, int duration, int channel, int /*key*/, float rate,
                        int delay, int depth, int length, int instrumentKind, int mode, int expValue)
{
    if (!out || instrumentKind < 0 || instrumentKind > 6 || mode < 0 || mode >= 18 || depth == 0)
        return;
    const ModulationProfile& profile = ModulationProfiles[instrumentKind];
    // The variable mode is rewritten when a bend passes into its vibrato; this keeps the mode
    // asked for.
    const int modeIn = mode;
    const int dT = TicksOfMs(tempo, delay);
    const double sT = TicksOfMs(tempo, 1000);
    int lT = TicksOfMs(tempo, length);
    // Offset of the note's last tick, where the closing events go; the curve stays before it.
    const int D = duration - 1;
    const double depthF = depth / 100.0;
    const int X = expValue;
    // Kinds other than 0 play one more cycle at the effect's own rate and depth before the
    // settling starts.
    int cycle = instrumentKind == 0 ? 1 : 0;
    int origin = 0;

    double settleCycles = 0, depthRatio = 1, rateRatio = 1;
    int steps = 0;
    double swing = 0;
    double asymmetry = profile.asymmetry;
    if (mode == 1) {
        settleCycles = profile.settleCycles;
        // The ratios lead from the effect's values to the profile's: depth 200 settling at 100
        // gives 0.5, and dividing by the rate and multiplying by rateRatio leaves the period of
        // settleRate.
        depthRatio = (profile.settleDepth / 100.0) / std::fabs(depthF);
        rateRatio = rate / profile.settleRate;
    }
    if (mode <= 1)
        lT = 0;
    if (mode <= 1 || (mode >= 8 && mode <= 15)) {
        steps = rate == 0 ? 0 : D - dT;
        // Base 10 at a depth of one semitone gives 10 + 30 = 40, and 40 again after scaling at
        // expression 127. The cap of 50 applies before the scaling.
        swing = std::min(profile.swingBase + (depthF - 0.5) * 60, 50.0) * X / 127;
        if (profile.asymmetry != 0.5f)
            asymmetry = std::clamp((rate - 1.5) * 0.1 + 0.2, 0.2, 0.45);
        // A bend with a second stage fills the rest of the note even at rate 0.
        if (lT != 0)
            steps = D - dT;
        // A vibrato faster than a cycle a tick has no wave to draw.
        if (mode <= 1 && rate != 0 && static_cast<int>(sT / rate) <= 0)
            return;
    } else {
        // A shape too long for the note is cut off, not squeezed: with D 479, delay 100 and length
        // 400 only 379 ticks are drawn.
        steps = lT + dT >= D ? D - dT : lT;
    }
    // Has to come before the first Append, so that a delay past the note leaves nothing on the
    // channel.
    if (steps < 0)
        return;
    // The smallest whole range that holds the depth: 150 needs 2 semitones, and full is 1.5 * 8192
    // / 2 = 6144. As depth is not 0, the range is at least 1.
    const int range = static_cast<int>(std::ceil(std::fabs(depthF)));
    int full = static_cast<int>(depthF * 8192 / range);
    AppendRange(out, time, channel, range);

    int target = 0;
    if (mode == 6 || mode == 7) {
        target = mode == 6 ? full : -full;
        if (steps == 0)
            AppendBend(out, time + dT, channel, target);
    } else if (mode == 16 || mode == 17) {
        target = mode == 16 ? -full : full;
        // Modes 16 and 17 start off pitch at the note itself; through the delay the pitch waits
        // there, then glides to the centre.
        AppendBend(out, time, channel, target);
    }

    // The expression follows the curve, but a value the channel already has is not sent again: most ticks of
    // a period repeat the one before, and each message costs the output a slot.
    int sentExpression = -1;
    const auto expressionAt = [&](int tick, int value) {
        if (value == sentExpression)
            return;
        Append(out, tick, channel, 0xB0, 11, value);
        sentExpression = value;
    };
    for (int i = 0; i < steps; ++i) {
        const int tick = time + dT + i;
        int bend = 0;
        if (mode >= 8 && mode <= 15 && i == lT) {
            // The bend is done: the vibrato stage follows, of no depth of its own.
            mode = mode <= 11 ? 0 : 1;
            // The vibrato counts its phase from the end of the bend.
            origin = lT;
            full = 0;
            continue;
        }
        if (mode == 0 || mode == 1) {
            if (rate == 0) {
                // A stage without a rate has no period: the pitch rests at the centre, the expression as it was.
                AppendBend(out, tick, channel, 0);
                expressionAt(tick, std::clamp(X, 10, 127));
                continue;
            }
            int amplitude = full;
            int period = static_cast<int>(sT / rate);
            if (mode == 1 && cycle >= 1 && cycle <= settleCycles) {
                // With three settle cycles and a depth ratio of 0.5 the amplitude goes 1, 0.83,
                // 0.67 of full in cycles 1 to 3, and stays at 0.5 from cycle 4.
                const double f = (cycle - 1) / settleCycles;
                amplitude = static_cast<int>(full * (1 - (1 - depthRatio) * f));
                period = static_cast<int>((sT / rate) * (1 - (1 - rateRatio) * f));
            } else if (mode == 1 && cycle > settleCycles) {
                amplitude = static_cast<int>(full * depthRatio);
                period = static_cast<int>((sT / rate) * rateRatio);
            }
            if (modeIn >= 12 && modeIn <= 15)
                period = static_cast<int>(sT / rate);
            // The period is a divisor below, and the modes that come from a bend skip the early
            // check on it.
            if (period <= 0)
                period = 1;
            int leadIn = 0;
            if (instrumentKind == 1 || instrumentKind == 2)
                leadIn = period / 4;
            else if (instrumentKind >= 3 && instrumentKind <= 5)
                leadIn = 3 * period / 4;
            // Negative during the lead-in, so the wave begins at its zero point once the lead-in
            // is over.
            const int phase = i - origin - leadIn;
            double w = 0;
            switch (profile.bendShape) {
            case 0:
            case 1:
                // The doubled period makes one half wave last a whole cycle; max cuts off the
                // other half.
                w = std::max(0.0f, ModulationWave(profile.waveKind, phase, 2 * period, static_cast<float>(asymmetry), profile.wavePower));
                bend = static_cast<int>((profile.bendShape == 0 ? amplitude : -amplitude) * w);
                break;
            default:
                w = ModulationWave(profile.waveKind, phase, period, static_cast<float>(asymmetry), profile.wavePower);
                // Halved because the wave goes both ways: a full of 8192 swings between -4096 and
                // 4096, so the depth is the distance from peak to peak.
                bend = static_cast<int>((profile.bendShape == 2 ? amplitude : -amplitude) * w / 2);
                break;
            }
            // Adding the lead-in back lets the expression move from the start of the curve while
            // the pitch still waits. Each of the four curves is X at the start of a period and X -
            // swing halfway through.
            const double theta = (phase + leadIn) * M_PI / period;
            double value = X;
            switch (profile.expressionCurve) {
            case 0:
                value = (X - swing) + swing * std::fabs(std::cos(theta));
                break;
            case 1:
                value = X - swing * std::fabs(std::sin(theta));
                break;
            case 2:
                value = X - swing * std::pow((1 - std::cos(2 * theta)) / 2, profile.expressionPower);
                break;
            default:
                value = (X - swing) + swing * std::pow(1 - (1 - std::cos(2 * theta)) / 2, profile.expressionPower);
                break;
            }
            if (i < leadIn)
                bend = 0;
            AppendBend(out, tick, channel, bend);
            expressionAt(tick, std::clamp(static_cast<int>(value), 10, 127));
            // Rate and depth change only here, between cycles. Moving the origin by one period
            // carries the phase over: with period 100, phase 101 is followed by 2.
            if (period < phase) {
                origin += period;
                if (mode == 1)
                    ++cycle;
            }
            continue;
        }
        if (mode >= 2 && mode <= 7) {
            const bool up = mode == 2 || mode == 4 || mode == 6;
            bend = static_cast<int>(ShapeShare(mode == 4 || mode == 5, i, lT) * (up ? full : -full));
        } else if (mode >= 8 && mode <= 15) {
            const bool up = mode % 2 == 0;
            const bool upHoldBack = mode == 10 || mode == 11 || mode == 14 || mode == 15;
            bend = static_cast<int>(ShapeShare(upHoldBack, i, lT) * (up ? full : -full));
        } else if (mode == 16 || mode == 17) {
            bend = lT > 0 ? static_cast<int>((1 - static_cast<double>(i) / lT) * target) : 0;
        }
        AppendBend(out, tick, channel, bend);
    }

    const int end = time + D;
    // Centred before the range goes back to 2, so the range change cannot shift the pitch. The
    // expression is sent without the repeat check, so the channel ends at X whatever the curve
    // sent last.
    Append(out, end, channel, 0xE0, 0, 64);
    Append(out, end, channel, 0xB0, 11, X);
    AppendRange(out, end, channel, 2);
}
