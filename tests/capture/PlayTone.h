#pragma once
// A test tone played into the fixtures' null sink with pacat, for the tests that capture
// from its monitor "null.monitor" through a PulseAudio server (or PipeWire's).

#include <QByteArray>
#include <QProcess>
#include <cmath>
#include <cstdint>
#include <vector>

constexpr double TONE_HZ = 1000.0;

/// `seconds` of a 1000 Hz sine at amplitude 0.5, signed 16-bit mono at 44100 Hz.
inline QByteArray Tone(double seconds)
{
    const int n = int(seconds * 44100);
    QByteArray bytes(n * 2, 0);
    auto* s = reinterpret_cast<int16_t*>(bytes.data());
    for (int i = 0; i < n; ++i)
        s[i] = int16_t(std::lround(16384.0 * std::sin(2.0 * M_PI * TONE_HZ * i / 44100.0)));
    return bytes;
}

/// Plays `seconds` of the tone into the null sink; returns once pacat has handed it over.
inline bool PlayTone(double seconds)
{
    QProcess pacat;
    pacat.start("pacat",
                {"--playback", "-d", "null", "--raw", "--format=s16le", "--rate=44100", "--channels=1"});
    if (!pacat.waitForStarted(5000)) return false;
    pacat.write(Tone(seconds));
    pacat.closeWriteChannel();
    return pacat.waitForFinished(15000) && pacat.exitCode() == 0;
}

/// Index of the first sample of magnitude 0.1 or more (the tone's onset), or the size.
inline size_t Onset(const std::vector<double>& x)
{
    size_t onset = 0;
    while (onset < x.size() && std::fabs(x[onset]) < 0.1)
        ++onset;
    return onset;
}
