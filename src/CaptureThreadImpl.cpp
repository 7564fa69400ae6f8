#include "CaptureThreadImpl.h"

#include <QElapsedTimer>

#include <QCoreApplication>
#include <QObject>
#include <cassert>
#include <cstdint>
#include <cstring>

void CaptureLog(const QString& text, bool end_line)
{
    QByteArray bytes = text.toLocal8Bit();
    if (end_line) bytes.append('\n');
    // One write per call, so that lines of different threads do not interleave.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString CaptureErrorText(int err)
{
    char buffer[256] = {0};
    // GNU strerror_r: returns a pointer to the text, which may or may not be `buffer`.
    const char* text = strerror_r(err, buffer, sizeof(buffer));
    return QString::fromLocal8Bit(text);
}

CaptureThreadImpl::CaptureThreadImpl(CaptureThread* front, const QString& name, const QString& description)
    : m_front(front), m_transport_name(name), m_description(description)
{
}

CaptureThreadImpl::~CaptureThreadImpl() = default;

void CaptureThreadImpl::setSamplingRate(int value)
{
    assert(value > 0 || value == CaptureThread::SAMPLING_RATE_MAX);
    if (value == m_current_rate.load() && value != 0) return;
    const bool was_capturing = m_front->isCapturing();
    if (was_capturing) m_front->stopCapture();
    m_current_rate = value;
    if (value > 0) {
        announceRate();
    } else {
        try {
            probeHighestRate();
        } catch (const CaptureError& error) {
            reportError(error.message());
        }
        endRateProbe();
    }
    if (was_capturing) m_front->startCapture();
}

QString CaptureThreadImpl::statusText()
{
    if (m_status_text.isEmpty()) is_available();
    return m_status_text;
}

QString CaptureThreadImpl::deviceSourceName() const
{
    QString name = m_source_name;
    if (name == QObject::tr("default")) name = QStringLiteral("default");
    // Audio APIs take Latin-1 names; anything past an embedded NUL would be lost anyway.
    const QByteArray latin = name.toLatin1();
    return QString::fromLatin1(latin.constData());
}

void CaptureThreadImpl::declareFormat(int bytes_per_sample, bool is_signed, bool is_float, int channels)
{
    m_bytes_per_sample = bytes_per_sample;
    m_is_signed = is_signed;
    m_is_float = is_float;
    m_channels = channels;
    if (bytes_per_sample == 2)
        m_converter = is_signed ? &fromSigned16 : &fromUnsigned16;
    else
        m_converter = is_signed ? &fromSigned8 : &fromUnsigned8;
    if (channels == 2)
        m_adder = m_front->mixMultipleChannels() ? &addMixed : &addFirstChannel;
    else
        m_adder = &addMono;
    CaptureLog(QStringLiteral("CaptureThread: INFO: format is ") + (is_signed ? "signed" : "unsigned") + " " +
               (is_float ? "float" : "integer") + " " + QString::number(bytes_per_sample * 8) + "bits with " +
               QString::number(channels) + " channel(s)");
}

bool CaptureThreadImpl::muted() const
{
    const Music::ReferenceTone* tone = m_front->m_reference_tone.load();
    return tone && tone->playing() && !m_tone_looped.load();
}

void CaptureThreadImpl::pushRawBlock(const void* raw, int n)
{
    if (m_front->m_paused.load()) return;
    const bool mute = muted();
    m_front->m_capture_queue.push(n, [&](Music::CaptureQueue& queue) {
        for (int k = 0; k < n; ++k)
            m_adder(this, queue, k, mute ? 0.0 : m_converter(raw, k));
    });
}

void CaptureThreadImpl::pushFloatBlock(const float* values, int n)
{
    if (m_front->m_paused.load()) return;
    const bool mute = muted();
    m_front->m_capture_queue.push(n, [&](Music::CaptureQueue& queue) {
        for (int k = 0; k < n; ++k)
            m_adder(this, queue, k, mute ? 0.0 : double(values[k]));
    });
}

void CaptureThreadImpl::addMono(CaptureThreadImpl*, Music::CaptureQueue& queue, int, double value)
{
    queue.pushFront(value);
}

void CaptureThreadImpl::addFirstChannel(CaptureThreadImpl*, Music::CaptureQueue& queue, int k, double value)
{
    if (k % 2 == 0) queue.pushFront(value);
}

void CaptureThreadImpl::addMixed(CaptureThreadImpl* impl, Music::CaptureQueue& queue, int k, double value)
{
    if (k % 2 == 0)
        impl->m_mix_first_value = value;
    else
        queue.pushFront((impl->m_mix_first_value + value) * 0.5);
}

double CaptureThreadImpl::fromSigned16(const void* raw, int index)
{
    int16_t s;
    std::memcpy(&s, static_cast<const char*>(raw) + 2 * index, 2);
    return s / 32768.0;
}

double CaptureThreadImpl::fromUnsigned16(const void* raw, int index)
{
    uint16_t u;
    std::memcpy(&u, static_cast<const char*>(raw) + 2 * index, 2);
    return 2.0 * u / 65536.0 - 1.0;
}

double CaptureThreadImpl::fromSigned8(const void* raw, int index)
{
    return static_cast<const int8_t*>(raw)[index] / 128.0;
}

double CaptureThreadImpl::fromUnsigned8(const void* raw, int index)
{
    return 2.0 * static_cast<const uint8_t*>(raw)[index] / 256.0 - 1.0;
}

void CaptureThreadImpl::announceStart()
{
    m_front->m_is_capturing = true;
    m_front->emitCaptureStarted();
    m_front->emitCaptureToggled(true);
}

void CaptureThreadImpl::announceStop()
{
    m_front->m_is_capturing = false;
    m_front->emitCaptureStoped();
    m_front->emitCaptureToggled(false);
}

void CaptureThreadImpl::announceRate()
{
    if (m_front->getCurrentTransport() == this) m_front->emitSamplingRateChanged();
}

void CaptureThreadImpl::reportError(const QString& message)
{
    CaptureLog(QStringLiteral("CaptureThread: ERROR: ") + message);
    m_front->emitError(message);
}

ThreadedCaptureThreadImpl::ThreadedCaptureThreadImpl(CaptureThread* front, const QString& name,
                                                     const QString& description, int poll_ms)
    : CaptureThreadImpl(front, name, description), m_poll_ms(poll_ms)
{
}

void ThreadedCaptureThreadImpl::startCapture()
{
    if (m_front->isCapturing()) return;
    // A previous capture's thread may still be closing (after a failed open), or be
    // waiting for its server to come back: it is asked to give up, and this start
    // opens afresh. Waiting on the atomic flag first also orders that thread's close
    // before this start.
    endThreadRun();
    if (isRunning()) wait();
    m_keep_capturing = true;
    m_start_pending = true;
    start();
    while (m_start_pending.load())
        QThread::msleep(m_poll_ms);
}

void ThreadedCaptureThreadImpl::stopCapture()
{
    endThreadRun();
}

void ThreadedCaptureThreadImpl::endThreadRun()
{
    m_keep_capturing = false;
    while (m_thread_in_run.load())
        QThread::msleep(m_poll_ms);
}

void ThreadedCaptureThreadImpl::run()
{
    while (m_object_alive.load() && !m_keep_capturing.load())
        QThread::msleep(m_poll_ms);
    m_thread_in_run = true;
    bool resuming = false;
    // Since the server came back: a server takes clients a moment before its
    // devices are ready (PipeWire's session manager makes them after), so a
    // resume that fails then is tried again for a while before it is told.
    QElapsedTimer since_back;
    while (m_keep_capturing.load()) {
        bool again = false;
        try {
            openCapture();
            announceStart();
            afterStart();
            captureLoop();
            announceStop();
        } catch (const CaptureError& error) {
            // A first start reports its failure and gives up, unless all it lacks is
            // a server that may yet start; an attempt to resume goes back to waiting
            // quietly while the server is what is missing, or while the server has
            // just come back. Any other failure ends the capture, and is told: the
            // tuner must not stop listening without a word.
            if (resuming && !waitsForServer() && since_back.isValid() && since_back.elapsed() < RESUME_GRACE_MS) {
                again = true;
            } else if (!resuming || !waitsForServer()) {
                if (!waitsForServer()) m_keep_capturing = false;
                reportError(error.message());
            }
        }
        m_start_pending = false;
        closeCapture();
        if (again) {
            QThread::msleep(RESUME_RETRY_MS);
            continue;
        }
        if (!m_keep_capturing.load() || !waitToResume()) break;
        resuming = true;
        since_back.start();
    }
    m_start_pending = false;
    m_thread_in_run = false;
}
