#ifndef ORFE_TESTS_WAVFILE_H
#define ORFE_TESTS_WAVFILE_H

// Writes mono samples as a WAV file of floats, as the tools read them; the
// second channel, when asked for, is the first times a gain.

#include <QString>

#include <sndfile.h>

#include <vector>

inline bool writeWav(const QString& path, const std::vector<float>& mono, int rate, int channels = 1,
                     float second_channel_gain = 0.0f)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> frames(mono.size() * size_t(channels));
    for (size_t i = 0; i < mono.size(); ++i) {
        frames[i * size_t(channels)] = mono[i];
        if (channels > 1) frames[i * size_t(channels) + 1] = mono[i] * second_channel_gain;
    }
    const bool ok = sf_writef_float(f, frames.data(), sf_count_t(mono.size())) == sf_count_t(mono.size());
    sf_close(f);
    return ok;
}

#endif
