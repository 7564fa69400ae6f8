#include "Analyzer.h"

#include "AttackTrack.h"

#include "Music/TuningSession.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

Analyzer::Analyzer(const AnalyzeOptions& options) : m_options(options)
{
    if (options.use_scale)
        m_scale =
            std::make_unique<Music::NearestDegreePolicy>(options.root_ht, options.scale_cents, options.scale_labels);
    if (options.use_instrument) m_strings = std::make_unique<Music::StringPolicy>(options.instrument.strings);
}

namespace {

// The note of a target, without the string number its name starts with.
std::string NoteOf(const Music::Target& t)
{
    return t.string > 0 ? t.name.substr(t.name.find(' ') + 1) : t.name;
}

} // namespace

NoteTarget Analyzer::target(double freq) const
{
    Music::Target t;
    if (m_scale)
        m_scale->noteTarget(freq, t);
    else if (m_strings)
        m_strings->noteTarget(freq, t);
    else
        m_nearest_note.noteTarget(freq, t);
    return {t.freq, NoteOf(t), t.string};
}

namespace {

struct SndFile
{
    SNDFILE* f = nullptr;
    ~SndFile()
    {
        if (f) sf_close(f);
    }
};

// Opens an audio file the analysis can take; false with a one-line `error`.
bool OpenSound(const std::string& path, SndFile& file, SF_INFO& info, std::string& error)
{
    info = SF_INFO{};
    file.f = sf_open(path.c_str(), SFM_READ, &info);
    if (!file.f) {
        // libsndfile says "does not exist or is not a regular file" for formats
        // it cannot decode too: tell the user which it is.
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            error = path + ": " + std::strerror(errno);
        else if (!S_ISREG(st.st_mode))
            error = path + ": not a regular file";
        else if (access(path.c_str(), R_OK) != 0)
            error = path + ": " + std::strerror(errno);
        else
            error = path + ": not in an audio format this program can decode";
        return false;
    }
    if (info.frames <= 0 || info.channels <= 0) {
        error = path + ": contains no audio frames";
        return false;
    }
    if (info.samplerate < Analyzer::MIN_RATE || info.samplerate > Analyzer::MAX_RATE) {
        error = path + ": sampling rate of " + std::to_string(info.samplerate) + " Hz, outside the " +
                std::to_string(Analyzer::MIN_RATE) + " to " + std::to_string(Analyzer::MAX_RATE) +
                " Hz the tuner analyses";
        return false;
    }
    return true;
}

} // namespace

bool Analyzer::ReadMono(const std::string& path, std::vector<float>& mono, int& rate, std::string& error)
{
    SndFile file;
    SF_INFO info;
    if (!OpenSound(path, file, info, error)) return false;
    rate = info.samplerate;
    mono.clear();
    std::vector<float> frames(size_t(PACKET_FRAMES) * size_t(info.channels));
    sf_count_t n;
    while ((n = sf_readf_float(file.f, frames.data(), PACKET_FRAMES)) > 0)
        for (sf_count_t i = 0; i < n; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < info.channels; ++c)
                sum += frames[size_t(i) * size_t(info.channels) + size_t(c)];
            mono.push_back(sum / float(info.channels));
        }
    if (mono.empty()) {
        error = path + ": contains no audio frames";
        return false;
    }
    return true;
}

bool Analyzer::run(const std::string& path, const std::function<void(const AnalysisRow&)>& emit_row,
                   std::string& error)
{
    SF_INFO info;
    SndFile file;
    if (!OpenSound(path, file, info, error)) return false;
    SNDFILE* f = file.f;
    m_file_s = double(info.frames) / info.samplerate;
    runSource([f](float* buffer, long long frames) { return (long long)sf_readf_float(f, buffer, frames); },
              info.samplerate, info.channels, emit_row);
    return true;
}

void Analyzer::runSamples(const std::vector<float>& mono, int rate,
                          const std::function<void(const AnalysisRow&)>& emit_row)
{
    m_file_s = double(mono.size()) / rate;
    size_t pos = 0;
    runSource(
        [&](float* buffer, long long frames) {
            const size_t n = std::min(size_t(frames), mono.size() - pos);
            std::copy(mono.begin() + long(pos), mono.begin() + long(pos + n), buffer);
            pos += n;
            return (long long)n;
        },
        rate, 1, emit_row);
}

void Analyzer::runSource(const FrameReader& read, int rate, int channels,
                         const std::function<void(const AnalysisRow&)>& emit_row)
{
    const AnalyzeOptions& o = m_options;

    // The settings are applied before the rate is known, as the tuner does
    // before its capture reports its rate, so that the detector plans its
    // transforms once, for the final window size (planning is costly).
    Music::SetSamplingRate(-1);
    Music::TuningSession session;
    session.apply(o.analysis);
    session.setSamplingRate(rate);
    session.setStrobe(o.strobe);

    double now_ms = 0.0;
    session.m_setup.m_latency_quantizer.setClock([&now_ms] { return now_ms; });

    if (m_scale) session.setTargetPolicy(m_scale.get());
    if (m_strings) session.setTargetPolicy(m_strings.get());
    m_window_s = double(session.m_setup.m_detector->size()) / rate;
    m_filter_delay_s = double(session.m_setup.m_range_filter->size() - 1) / 2 / rate;

    // The capture queue, filled as a transport would fill it.
    Music::CaptureQueue capture_queue;
    session.setCaptureQueue(&capture_queue);
    const int refresh_ms = o.analysis.cycle.refresh_ms;

    AttackTrack attacks(rate);
    std::vector<float> packet(size_t(PACKET_FRAMES) * size_t(channels));
    long long frames_read = 0; // frames delivered so far
    long long frames_drained = 0;
    bool end_of_file = false;
    for (long long cycle = 1;; ++cycle) {
        now_ms = double(cycle) * refresh_ms;
        // Deliver every packet whose last frame has been "captured" by now.
        while (!end_of_file && double(frames_read + PACKET_FRAMES) * 1000.0 / rate <= now_ms) {
            const long long n = read(packet.data(), PACKET_FRAMES);
            if (n <= 0) {
                end_of_file = true;
                break;
            }
            frames_read += n;
            if (n < PACKET_FRAMES) end_of_file = true;
            capture_queue.push(int(n) * channels, [&](Music::CaptureQueue& queue) {
                for (long long k = 0; k < n; ++k) {
                    const float* frame = &packet[size_t(k) * size_t(channels)];
                    double v = frame[0];
                    if (o.mix_channels && channels > 1) {
                        double sum = 0;
                        for (int c = 0; c < channels; ++c)
                            sum += frame[c];
                        v = sum / channels;
                    }
                    queue.pushFront(v);
                    attacks.push(v);
                }
            });
        }
        if (end_of_file && capture_queue.size() == 0) break;

        const Music::TuningReport& report = session.cycle(refresh_ms, rate);
        const auto& result = report.cycle;
        frames_drained += result.drained;
        // With a refresh of a second or more a cycle takes no minimum, so the
        // last packet would wait for a later one for ever. Nothing more will
        // come: an empty block tells the next drain that every sample left
        // arrived before it.
        if (end_of_file && result.drained == 0) capture_queue.push(0, [](Music::CaptureQueue&) {});
        if (result.capture_failed) continue; // nothing drained yet: no analysis ran

        AnalysisRow row;
        row.time_s = double(frames_drained) / rate;
        row.has_volume = result.has_volume;
        row.volume_db = result.volume_db;
        row.new_note = report.note_started;
        row.estimate_hz = result.freq;
        row.detected_hz = result.detected_freq;
        row.threshold_db = report.threshold_db;
        long long attack_at = 0;
        row.attack = attacks.take(frames_drained, attack_at);
        // Dated at the middle of the frame that showed it: the frame shows the
        // largest rise once the new sound fills part of it.
        row.attack_s = attack_at > 0 ? (double(attack_at) - attacks.frame() / 2.0) / rate : 0.0;
        if (result.note_held && std::isfinite(report.error)) {
            row.note_held = true;
            row.frequency_hz = report.freq;
            row.target_hz = report.target.freq;
            row.error_cents = 100.0 * report.error;
            row.note = NoteOf(report.target);
            row.string = report.target.string;
            if (report.strobe_cents) {
                row.has_strobe = true;
                row.strobe_cents = *report.strobe_cents;
            }
        }
        emit_row(row);
    }
}
