/*
 * Opens an OSS device file, sets it to signed 16-bit little-endian mono at a sampling rate, then
 * reads it in a blocking loop and hands whole samples to the capture queue. Every system call goes
 * through the OSSDevice held in m_dev, so setDevice can put a scripted device in its place before
 * a capture. setUp serves both the capture open (format, channels and rate) and the rate probe
 * (rate only). The descriptor it opens stays in m_fd until closeDevice, which the destructor,
 * closeCapture and endRateProbe call.
 */
#include "CaptureThreadImplOSS.h"

#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

namespace {
constexpr int POLL_MS = 10;
constexpr int OSS_INTERFACE_VERSION = 0x40000;
// openCapture opens mono, so each read asks for 2048 bytes, which is at most 1024 samples.
constexpr size_t BUFFER_BYTES_PER_CHANNEL = 2048;
// Tried highest first when no rate was asked for, so the first one the device accepts is the
// highest of these it takes.
constexpr int CANDIDATE_RATES[] = {44100, 32000, 24000, 22050, 16000, 11025, 8000};
} // namespace

int SystemOSSDevice::open(const QByteArray& path, int flags)
{
    return ::open(path.constData(), flags);
}

int SystemOSSDevice::ioctl(int fd, unsigned long request, int* arg)
{
    return ::ioctl(fd, request, arg);
}

long SystemOSSDevice::read(int fd, void* buffer, size_t bytes)
{
    return long(::read(fd, buffer, bytes));
}

int SystemOSSDevice::close(int fd)
{
    return ::close(fd);
}

CaptureThreadImplOSS::CaptureThreadImplOSS(CaptureThread* front)
    : ThreadedCaptureThreadImpl(front, QStringLiteral("OSS"),
                                QStringLiteral("Open Sound System (lib:") +
                                    QString::number(OSS_INTERFACE_VERSION, 16) + ")",
                                POLL_MS),
      m_dev(new SystemOSSDevice)
{
    m_source_name = QStringLiteral("/dev/dsp");
}

// The capture thread is stopped and waited for before closeDevice, so the descriptor is never
// closed while run() may still be reading it.
CaptureThreadImplOSS::~CaptureThreadImplOSS()
{
    m_object_alive = false;
    stopCapture();
    wait();
    closeDevice();
}

void CaptureThreadImplOSS::setDevice(std::unique_ptr<OSSDevice> device)
{
    assert(device);
    m_dev = std::move(device);
}

void CaptureThreadImplOSS::setUp(bool rate_only)
{
    const QString source = deviceSourceName();
    if (source.isEmpty()) throw CaptureError(QStringLiteral("OSS: set the source first"));
    m_fd = m_dev->open(source.toLatin1(), O_RDONLY);
    if (m_fd < 0) {
        // errno is saved before the message is built, since the later calls may change it.
        const int err = errno;
        m_fd = -1;
        throw CaptureError(QStringLiteral("OSS: ") + CaptureErrorText(err));
    }

    if (!rate_only) {
        m_sample_format = AFMT_S16_LE;
        // SETFMT writes back the format the driver chose; any other value means the driver refused
        // 16-bit little-endian, which is an error rather than a conversion.
        if (m_dev->ioctl(m_fd, SNDCTL_DSP_SETFMT, &m_sample_format) == -1)
            throw CaptureError(QStringLiteral("OSS: cannot set format (%1)").arg(CaptureErrorText(errno)));
        if (m_sample_format != AFMT_S16_LE)
            throw CaptureError(QStringLiteral("OSS: cannot set format to signed 16bits"));

        int channels = 1;
        if (m_dev->ioctl(m_fd, SNDCTL_DSP_CHANNELS, &channels) == -1)
            throw CaptureError(
                QStringLiteral("OSS: cannot set channel count to 1 (%1)").arg(CaptureErrorText(errno)));
        if (channels != 1) throw CaptureError(QStringLiteral("OSS: the device doesn't support mono mode"));

        // Only on a full set-up: the rate probe leaves the declared format alone.
        declareFormat(2, true, false, 1);
    }

    const int r0 = m_current_rate.load();
    // A positive rate was asked for: the driver may answer with a nearby one, which becomes the
    // current rate without being announced.
    if (r0 > 0) {
        int rate = r0;
        if (m_dev->ioctl(m_fd, SNDCTL_DSP_SPEED, &rate) == -1)
            throw CaptureError(QStringLiteral("OSS: cannot set sampling rate (") + CaptureErrorText(errno) +
                               ")");
        m_current_rate = rate;
        return;
    }

    CaptureLog(QStringLiteral(
        "CaptureThread: INFO: OSS: sampling rate set to max or undefined, try to determinate it."));
    int last_error = 0;
    // Example: a device that refuses 44100 but takes 32000 logs one failure and one success, keeps
    // whatever rate the driver wrote back and announces it, since r0 is 0 or less on this path.
    for (int candidate : CANDIDATE_RATES) {
        m_current_rate = candidate;
        CaptureLog(QStringLiteral("CaptureThread: INFO: OSS: try sampling rate ") +
                       QString::number(candidate) + " ...",
                   false);
        int rate = candidate;
        if (m_dev->ioctl(m_fd, SNDCTL_DSP_SPEED, &rate) == -1) {
            last_error = errno;
            CaptureLog(QStringLiteral(" failed"));
            continue;
        }
        CaptureLog(QStringLiteral(" success"));
        m_current_rate = rate;
        if (rate != r0) announceRate();
        return;
    }
    // Nothing works: keep the rate that was asked for rather than the last candidate.
    m_current_rate = r0;
    throw CaptureError(
        QStringLiteral("OSS: cannot set any sample rate (%1)").arg(CaptureErrorText(last_error)));
}

void CaptureThreadImplOSS::openCapture()
{
    setUp(false);
    // One channel's worth; the factor is the channel count set in setUp.
    m_buffer.assign(BUFFER_BYTES_PER_CHANNEL * 1, 0);
}

void CaptureThreadImplOSS::closeDevice()
{
    m_buffer.clear();
    // Frees the memory as well; openCapture allocates it again.
    m_buffer.shrink_to_fit();
    if (m_fd >= 0) {
        m_dev->close(m_fd);
        m_fd = -1;
    }
}

void CaptureThreadImplOSS::probeHighestRate()
{
    setUp(true);
}

bool CaptureThreadImplOSS::is_available()
{
    // While a capture or probe holds m_fd, the device is reported as OK without opening it a
    // second time.
    if (m_fd >= 0) {
        m_status_text = QStringLiteral("OK");
        return true;
    }
    const int fd = m_dev->open(deviceSourceName().toLatin1(), O_RDONLY);
    if (fd < 0) {
        m_status_text = QStringLiteral("N/A (") + CaptureErrorText(errno) + ")";
        return false;
    }
    m_dev->close(fd);
    m_status_text = QStringLiteral("OK");
    return true;
}

void CaptureThreadImplOSS::captureLoop()
{
    m_start_pending = false;
    while (m_keep_capturing.load()) {
        // The device is opened without O_NONBLOCK, so this read waits for data and a stop is seen
        // only after a read returns.
        const long got = m_dev->read(m_fd, m_buffer.data(), m_buffer.size());
        if (got < 0) {
            CaptureLog(QStringLiteral("CaptureThread: WARNING: OSS: ") + CaptureErrorText(errno));
            // One second, cut short by a stop request.
            for (int slept = 0; slept < 1000 && m_keep_capturing.load(); slept += POLL_MS)
                QThread::msleep(POLL_MS);
            continue;
        }
        if (got == 0) {
            // End of file (a FIFO whose writer went away): nothing to push, do not spin.
            QThread::msleep(POLL_MS);
            continue;
        }
        // A trailing odd byte is ignored; dropped while paused (checked before the lock).
        pushRawBlock(m_buffer.data(), int(got / 2));
    }
}
