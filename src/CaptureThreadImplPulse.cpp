/*
 * Records one float mono channel from a PulseAudio-protocol server through a pa_mainloop that the
 * capture thread runs itself, and can play the front's reference tone back on the same connection.
 * Iterate, Connect and Finish are the blocking helpers: each bounds its wait by a timeout and,
 * where given, by the m_keep_capturing flag. openCapture connects, asks the server for its rate
 * and opens a record stream. captureLoop then repeats one loop iteration, drains the record stream
 * into the queue and tops up the tone. Failures that mean the server or its default source is
 * missing raise m_server_lost, and waitToResume then polls for the server until a test connection
 * succeeds.
 */
#include "CaptureThreadImplPulse.h"

#include <QElapsedTimer>
#include <pulse/pulseaudio.h>

namespace {

// Longest single wait of the main loop, and also passed to the base as its poll period.
constexpr int POLL_MS = 50;

/// Runs `loop` once, waiting at most `timeout_ms` for something to happen.
bool Iterate(pa_mainloop* loop, int timeout_ms)
{
    // The prepare timeout is in microseconds, so 50 ms becomes 50000.
    if (pa_mainloop_prepare(loop, timeout_ms * 1000) < 0) return false;
    if (pa_mainloop_poll(loop) < 0) return false;
    return pa_mainloop_dispatch(loop) >= 0;
}

// Takes references so that the caller's pointers are nulled; a second call does nothing. The
// context is released before the loop it was made on.
void Disconnect(pa_mainloop*& loop, pa_context*& context)
{
    if (context) {
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }
    if (loop) {
        pa_mainloop_free(loop);
        loop = nullptr;
    }
}

/// Opens a connection to the server the environment names (or the user's own), without
/// starting one. Gives up after `timeout_ms`, or as soon as `wanted` goes down.
bool Connect(const QString& client_name, int timeout_ms, pa_mainloop*& loop, pa_context*& context,
             const std::atomic<bool>* wanted = nullptr)
{
    loop = pa_mainloop_new();
    if (!loop) return false;
    context = pa_context_new(pa_mainloop_get_api(loop), client_name.toUtf8().constData());
    // With PA_CONTEXT_NOAUTOSPAWN, an absent server is reported as absent rather than started by
    // this call.
    if (!context || pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Disconnect(loop, context);
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) return true;
        // Checked before each slice of the loop: a failed state, the timeout, a stop request or a
        // loop error ends the attempt and releases everything made so far.
        if (!PA_CONTEXT_IS_GOOD(state) || clock.elapsed() > timeout_ms || (wanted && !wanted->load()) ||
            !Iterate(loop, POLL_MS))
            break;
    }
    Disconnect(loop, context);
    return false;
}

/// Runs the loop until the operation is done; false when it could not finish in
/// `timeout_ms` (the connection failed, or the server does not answer).
bool Finish(pa_mainloop* loop, pa_operation* operation, int timeout_ms)
{
    // A null operation counts as not done.
    if (!operation) return false;
    QElapsedTimer clock;
    clock.start();
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && clock.elapsed() <= timeout_ms &&
           Iterate(loop, POLL_MS)) {
    }
    // The operation is released whether or not it completed; one that timed out or was cancelled
    // gives false.
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

QString ServerError(pa_context* context)
{
    // Without a context, the error shown is connection refused.
    return QString::fromUtf8(pa_strerror(context ? pa_context_errno(context) : PA_ERR_CONNECTIONREFUSED));
}

} // namespace

CaptureThreadImplPulse::CaptureThreadImplPulse(CaptureThread* front)
    : ThreadedCaptureThreadImpl(front, QStringLiteral("PulseAudio"),
                                QStringLiteral("PulseAudio sound server (also PipeWire's)"), POLL_MS)
{
}

CaptureThreadImplPulse::~CaptureThreadImplPulse()
{
    m_object_alive = false;
    stopCapture();
    wait();
    closeCapture();
}

void CaptureThreadImplPulse::setSamplingRate(int)
{
    CaptureLog(QStringLiteral("CaptureThread: INFO: PulseAudio: the sampling rate is the sound server's"));
}

bool CaptureThreadImplPulse::is_available()
{
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // A separate, short-lived connection under its own client name, so the check never touches a
    // capture's connection; it blocks for up to CONNECT_MS.
    const bool up = Connect(m_front->clientName() + "_test", CONNECT_MS, loop, context);
    Disconnect(loop, context);
    m_status_text = up ? QStringLiteral("available") : QStringLiteral("N/A");
    return up;
}

QStringList CaptureThreadImplPulse::Sources(const QString& client_name)
{
    struct Found
    {
        QStringList inputs, monitors;
    } found;
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    if (!Connect(client_name + "_list", CONNECT_MS, loop, context)) return {};
    pa_operation* listing = pa_context_get_source_info_list(
        context,
        [](pa_context*, const pa_source_info* info, int end, void* data) {
            // The list callback runs once per source and once more with `end` set, which adds
            // nothing.
            if (end || !info) return;
            Found& f = *static_cast<Found*>(data);
            (info->monitor_of_sink == PA_INVALID_INDEX ? f.inputs : f.monitors)
                .append(QString::fromUtf8(info->name));
        },
        &found);
    // If the listing times out, the sources found so far are still returned.
    Finish(loop, listing, CONNECT_MS);
    Disconnect(loop, context);
    return found.inputs + found.monitors;
}

void CaptureThreadImplPulse::openCapture()
{
    m_server_lost = false;
    // Passing m_keep_capturing lets a stop cut the wait short. A failure here counts as an absent
    // server, so the capture waits for it instead of ending.
    if (!Connect(m_front->clientName(), CONNECT_MS, m_loop, m_context, &m_keep_capturing)) {
        m_server_lost = true;
        throw CaptureError(QStringLiteral("PulseAudio: cannot reach the sound server; waiting for it (start "
                                          "PulseAudio or PipeWire, or choose another transport)"));
    }
    uint32_t rate = 0;
    pa_operation* asking = pa_context_get_server_info(
        m_context,
        [](pa_context*, const pa_server_info* info, void* data) {
            if (info) *static_cast<uint32_t*>(data) = info->sample_spec.rate;
        },
        &rate);
    // A rate still at 0 means no answer arrived in time.
    if (!Finish(m_loop, asking, CONNECT_MS) || rate == 0) {
        m_server_lost = true;
        throw CaptureError(QStringLiteral("PulseAudio: the sound server does not answer; waiting for it"));
    }

    // Asking for one channel makes the server mix the source down.
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, rate, 1};
    m_stream = pa_stream_new(m_context, "capture", &format, nullptr);
    if (!m_stream) throw CaptureError(QStringLiteral("PulseAudio: cannot make a stream: ") + ServerError(m_context));
    // Small fragments: the analysis cycle needs new sound at every refresh.
    pa_buffer_attr buffer;
    // uint32_t(-1) leaves each of these fields to the server; only fragsize is chosen.
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(-1);
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    // Example: at 48000 Hz, 48000 * 10 / 1000 = 480 frames, times 4 bytes, gives 1920 bytes per
    // fragment.
    buffer.fragsize = uint32_t(rate * PACKET_MS / 1000 * sizeof(float));
    const QString source = deviceSourceName();
    const QByteArray device = source.toUtf8();
    // A null device lets the server pick its default and move the stream later; any other name
    // ties the stream to that source.
    const bool follow_default = source.isEmpty() || source == QLatin1String("default");
    if (pa_stream_connect_record(m_stream, follow_default ? nullptr : device.constData(), &buffer,
                                 PA_STREAM_ADJUST_LATENCY) < 0)
        throw CaptureError(QStringLiteral("PulseAudio: cannot record: ") + ServerError(m_context));
    QElapsedTimer clock;
    clock.start();
    // Waits for the stream to leave CREATING, bounded by CONNECT_MS and by a stop request.
    while (pa_stream_get_state(m_stream) == PA_STREAM_CREATING && clock.elapsed() <= CONNECT_MS &&
           m_keep_capturing.load() && Iterate(m_loop, POLL_MS)) {
    }
    if (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
            m_server_lost = true;
            throw CaptureError(QStringLiteral("PulseAudio: the sound server went away; waiting for it"));
        }
        // Following the default, there is no source at all: a server just started
        // (PipeWire's session manager makes the devices a moment after the server
        // takes clients) or a desktop with no input yet. Wait for one as for the
        // server, rather than give up.
        if (follow_default && pa_context_errno(m_context) == PA_ERR_NOENTITY) {
            m_server_lost = true;
            throw CaptureError(QStringLiteral("PulseAudio: the sound server has no source to record from yet; "
                                              "waiting for one"));
        }
        throw CaptureError(QStringLiteral("PulseAudio: cannot record from the source '") + source +
                           "': " + ServerError(m_context) +
                           QStringLiteral(". Choose another source in the configuration dialog"));
    }
    declareFormat(4, true, true, 1);
    m_rate = int(rate);
    // Announced only on a change, for example 44100 asked for and 48000 given by the server.
    if (int(rate) != m_current_rate.load()) {
        m_current_rate = int(rate);
        announceRate();
    }
}

bool CaptureThreadImplPulse::iterate(int timeout_ms)
{
    if (!Iterate(m_loop, timeout_ms)) return false;
    // An iteration that ran but left the context or the stream failed also ends the capture loop.
    return PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)) &&
           PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream));
}

void CaptureThreadImplPulse::drainStream()
{
    // Each peek gives one fragment, and each peek that returns bytes, a hole included, is followed
    // by a drop before the next peek.
    while (pa_stream_readable_size(m_stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(m_stream, &data, &bytes) < 0 || bytes == 0) return;
        // A hole in the stream (data null) has nothing to analyse. Whole samples only:
        // the server hands out whole frames of the one channel asked for.
        if (data) pushFloatBlock(static_cast<const float*>(data), int(bytes / sizeof(float)));
        pa_stream_drop(m_stream);
    }
}

void CaptureThreadImplPulse::feedReference()
{
    // Read on every pass: with no tone, or a silent one, the playback stream is closed, so it
    // exists only while the tone sounds.
    Music::ReferenceTone* tone = m_front->m_reference_tone.load();
    if (!tone || !tone->playing()) {
        closeReference();
        return;
    }
    if (!m_playback) {
        const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, uint32_t(m_rate), 1};
        m_playback = pa_stream_new(m_context, "reference tone", &format, nullptr);
        if (!m_playback) return;
        // A short buffer, so that the tone starts and stops when asked.
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        // m_rate / 20 frames is 50 ms: at 48000 Hz that is 2400 frames, or 9600 bytes.
        buffer.tlength = uint32_t(m_rate / 20 * sizeof(float));
        buffer.prebuf = uint32_t(-1);
        buffer.minreq = uint32_t(-1);
        buffer.fragsize = uint32_t(-1);
        if (pa_stream_connect_playback(m_playback, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                       nullptr) < 0) {
            closeReference();
            return;
        }
    }
    // Nothing is written until the stream is ready; the next pass tries again.
    if (pa_stream_get_state(m_playback) != PA_STREAM_READY) return;
    size_t bytes = pa_stream_writable_size(m_playback);
    // Fills in the chunks the server hands out until less than one sample's room is left; after
    // any failure, the rest waits for the next pass.
    while (bytes >= sizeof(float)) {
        void* data = nullptr;
        size_t given = bytes;
        if (pa_stream_begin_write(m_playback, &data, &given) < 0 || !data) return;
        // The server may give less room than asked for; only whole floats are rendered and
        // written.
        const int n = int(given / sizeof(float));
        tone->render(static_cast<float*>(data), n, m_rate);
        if (pa_stream_write(m_playback, data, size_t(n) * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        bytes -= size_t(n) * sizeof(float);
    }
}

void CaptureThreadImplPulse::closeReference()
{
    if (!m_playback) return;
    pa_stream_disconnect(m_playback);
    pa_stream_unref(m_playback);
    m_playback = nullptr;
}

void CaptureThreadImplPulse::captureLoop()
{
    m_start_pending = false;
    while (m_keep_capturing.load()) {
        // Shorter waits while the tone plays: the server asks for more every few ms.
        const Music::ReferenceTone* tone = m_front->m_reference_tone.load();
        // 5 ms while the tone plays, POLL_MS otherwise; a failed iteration ends the loop.
        if (!iterate(tone && tone->playing() ? 5 : POLL_MS)) break;
        drainStream();
        feedReference();
    }
    // Still wanted after the loop means the connection or stream failed rather than a stop was
    // asked for, so the server is taken as lost.
    if (m_keep_capturing.load()) {
        m_server_lost = true;
        reportError(QStringLiteral("PulseAudio: the sound server went away, waiting for it to come back; the "
                                   "tuner records again by itself"));
    }
}

void CaptureThreadImplPulse::closeCapture()
{
    // The playback stream goes first, then the record stream, then the context and the loop they
    // were made on. Each pointer is nulled, so the destructor's call after the capture thread's
    // does nothing more.
    closeReference();
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    Disconnect(m_loop, m_context);
}

bool CaptureThreadImplPulse::waitToResume()
{
    if (!m_server_lost.load()) return false;
    CaptureLog(QStringLiteral("CaptureThread: INFO: PulseAudio: waiting for the sound server to come back"));
    // waited starts at RETRY_MS, so the first attempt is made at once. After that there is one
    // attempt every RETRY_MS, with m_poll_ms sleeps in between, so a stop or the destruction of
    // the object ends the wait soon.
    for (int waited = RETRY_MS; m_object_alive.load() && m_keep_capturing.load(); waited += m_poll_ms) {
        if (waited >= RETRY_MS) {
            waited = 0;
            pa_mainloop* loop = nullptr;
            pa_context* context = nullptr;
            const bool up =
                Connect(m_front->clientName() + "_test", CONNECT_MS, loop, context, &m_keep_capturing);
            Disconnect(loop, context);
            // The test connection is dropped even on success; the resumed capture opens a
            // connection of its own.
            if (up) return true;
        }
        QThread::msleep(m_poll_ms);
    }
    return false;
}
