#pragma once

#include "CaptureThreadImpl.h"

#include <QStringList>
#include <atomic>

struct pa_mainloop;
struct pa_context;
struct pa_stream;

/// Captures from a PulseAudio server (or PipeWire's PulseAudio server) through its own
/// client library, on a thread of its own.
///
/// Why a transport of its own beside the Qt input: Qt's PulseAudio back end holds one
/// connection for the whole process, and once that connection has failed it never tries
/// again, so after an outage of a few seconds every new Qt input stays silent until the
/// program is restarted. Here every capture opens its own connection, and a connection
/// that is lost is simply opened again when the server answers.
///
/// The source "default" records from the server's default source, and follows it when
/// the user chooses another one on the desktop: the stream is opened without naming a
/// source, which is what lets the server move it. The rate is the server's own (like
/// JACK's, it is shown, not chosen); the server mixes the source down to one channel.
/// The reference tone, when the front has one playing, goes to the default sink on the
/// same connection.
///
/// Threads:
/// - interface thread: constructor, destructor, startCapture, stopCapture, is_available,
///   setSamplingRate, Sources;
/// - capture thread (this QThread): run() and what it calls. It drives the connection's
///   main loop itself, in slices of at most POLL_MS, so that a stop is seen in time even
///   when the server hangs.
class CaptureThreadImplPulse : public ThreadedCaptureThreadImpl
{
public:
    explicit CaptureThreadImplPulse(CaptureThread* front);
    ~CaptureThreadImplPulse() override;

    void setSamplingRate(int value) override;
    bool is_available() override;

    /// The names of the server's sources, real inputs first and then the monitors of
    /// its outputs (to tune to what is playing); empty when no server answers. Any
    /// thread; blocks for at most CONNECT_MS.
    static QStringList Sources(const QString& client_name);

    /// Period of the packets asked for, ms (as for the Qt input: half the factory refresh).
    static constexpr int PACKET_MS = 10;
    /// How long a connection may take before the server is taken as absent, ms.
    static constexpr int CONNECT_MS = 2000;
    /// Period of the attempts to reach a server that went away, ms.
    static constexpr int RETRY_MS = 500;

private:
    void openCapture() override;
    void captureLoop() override;
    void closeCapture() override;
    bool waitsForServer() const override { return m_server_lost.load(); }
    bool waitToResume() override;
    /// Runs the stream's main loop once, for at most `timeout_ms`; false when the
    /// connection or the stream failed.
    bool iterate(int timeout_ms);
    /// Hands every fragment the stream holds to the capture queue.
    void drainStream();
    /// Plays the front's reference tone on the server's default sink while it sounds:
    /// opens a playback stream when it starts, fills what the server asks for, and
    /// closes the stream once the tone has faded out.
    void feedReference();
    void closeReference();

    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_stream* m_playback = nullptr;
    int m_rate = 0;
    /// The server could not be reached, or went away: the capture waits for it.
    std::atomic<bool> m_server_lost{false};
};
