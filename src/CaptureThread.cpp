/*
 * Builds the capture transports from the given factories and owns them, keeping the selected one
 * in an atomic pointer and forwarding start, stop, sampling-rate and source commands to it. The
 * transports set and clear m_is_capturing themselves, so each switch reads that flag before
 * stopping and restarts capture on the new transport only if it was running. transportChanged is
 * emitted only when the active name really changes. The emit* helpers only re-raise signals, so
 * transports on other threads can report through the front.
 */
#include "CaptureThread.h"

#include "CaptureThreadImpl.h"
#include "CaptureThreadImplJACK.h"
#include "CaptureThreadImplOSS.h"
#include "CaptureThreadImplPulse.h"
#include "CaptureThreadImplQt.h"

#include <cassert>

std::vector<CaptureThread::TransportFactory> CaptureThread::builtInTransports()
{
    // The order of this list is the auto-detection priority, and transportsOpeningNoClient removes
    // entries by position, so both depend on it.
    return {[](CaptureThread* f) -> CaptureThreadImpl* { return new CaptureThreadImplPulse(f); },
            [](CaptureThread* f) -> CaptureThreadImpl* { return new CaptureThreadImplQt(f); },
            [](CaptureThread* f) -> CaptureThreadImpl* { return new CaptureThreadImplJACK(f); },
            [](CaptureThread* f) -> CaptureThreadImpl* { return new CaptureThreadImplOSS(f); }};
}

std::vector<CaptureThread::TransportFactory> CaptureThread::transportsOpeningNoClient()
{
    // The Qt input and OSS: the PulseAudio transport (first) and JACK (third) both
    // open a client of their server as soon as they are listed.
    std::vector<TransportFactory> all = builtInTransports();
    // JACK (index 2) is erased before PulseAudio (index 0) so that the first erase does not shift
    // the position of the second; Qt and OSS remain, in that order.
    all.erase(all.begin() + 2);
    all.erase(all.begin());
    return all;
}

CaptureThread::CaptureThread(const QString& name, const std::vector<TransportFactory>& transports)
    : m_client_name(name)
{
    // Each factory receives this front, and the transports are kept in factory order; that order
    // sets the indices used by selectTransport(int) and getCurrentTransportIndex.
    for (const TransportFactory& make : transports)
        m_impls.push_back(make(this));
    printRegistry();
}

CaptureThread::~CaptureThread()
{
    // Capture is stopped while the active transport still exists, before the owned transports are
    // deleted.
    stopCapture();
    for (CaptureThreadImpl* impl : m_impls)
        delete impl;
    m_impls.clear();
    m_active_transport = nullptr;
}

void CaptureThread::printRegistry()
{
    CaptureLog(QStringLiteral("CaptureThread: INFO: Built-in transports"));
    for (CaptureThreadImpl* impl : m_impls)
        CaptureLog(QStringLiteral("CaptureThread: INFO:\t") + impl->statusText() + "\t" + impl->getName() +
                   "\t" + impl->getDescription());
}

int CaptureThread::getCurrentTransportIndex() const
{
    // The atomic is loaded once, so every comparison uses the same pointer; -1 means no transport
    // is active.
    const CaptureThreadImpl* active = m_active_transport.load();
    for (size_t i = 0; i < m_impls.size(); ++i)
        if (m_impls[i] == active) return int(i);
    return -1;
}

CaptureThreadImpl* CaptureThread::getTransport(const QString& name) const
{
    for (CaptureThreadImpl* impl : m_impls)
        if (impl->getName() == name) return impl;
    return nullptr;
}

int CaptureThread::getSamplingRate() const
{
    const CaptureThreadImpl* active = m_active_transport.load();
    return active ? active->getSamplingRate() : -1;
}

void CaptureThread::emitError(const QString& error)
{
    emit errorRaised(error);
}

void CaptureThread::emitSamplingRateChanged()
{
    const int rate = getSamplingRate();
    // Without an active transport getSamplingRate gives -1, and zero or negative rates send no
    // signal.
    if (rate > 0) emit samplingRateChanged(rate);
}

void CaptureThread::emitCaptureStarted()
{
    emit captureStarted();
}

void CaptureThread::emitCaptureStoped()
{
    emit captureStoped();
}

void CaptureThread::emitCaptureToggled(bool run)
{
    emit captureToggled(run);
}

void CaptureThread::autoDetectTransport()
{
    // The flag is read before stopping because the transport clears it, which would hide that
    // capture must be restarted afterwards.
    const bool was_capturing = m_is_capturing.load();
    if (was_capturing) stopCapture();
    CaptureThreadImpl* previous = m_active_transport.load();
    const QString previous_name = previous ? previous->getName() : QString();
    CaptureLog(QStringLiteral("CaptureThread: INFO: Auto detecting a working transport ... "), false);
    // The first available transport in registry order is chosen; if none is available, the active
    // pointer is left as it was and an empty name is signalled only when a transport had been
    // active.
    for (CaptureThreadImpl* impl : m_impls) {
        if (impl->is_available()) {
            m_active_transport = impl;
            CaptureLog(QStringLiteral("using ") + impl->getName());
            if (impl->getName() != previous_name) emit transportChanged(impl->getName());
            if (was_capturing) startCapture();
            return;
        }
    }
    CaptureLog(QStringLiteral("no working transport !"));
    if (!previous_name.isEmpty()) emit transportChanged(QString());
}

void CaptureThread::selectTransport(const QString& name)
{
    CaptureLog(QStringLiteral("CaptureThread: INFO: using ") + name + " transport");
    CaptureThreadImpl* active = m_active_transport.load();
    // Selecting the transport already active returns before anything is stopped or signalled.
    if (active && active->getName() == name) return;
    const bool was_capturing = m_is_capturing.load();
    if (was_capturing) stopCapture();
    const QString previous_name = active ? active->getName() : QString();
    CaptureThreadImpl* found = getTransport(name);
    if (!found) {
        const QString message = QStringLiteral("CaptureThread: ERROR: unknown transport '") + name + "'";
        CaptureLog(message);
        throw CaptureError(message);
    }
    m_active_transport = found;
    if (name != previous_name) emit transportChanged(name);
    if (was_capturing) startCapture();
}

void CaptureThread::selectTransport(int index)
{
    assert(index >= 0 && index < int(m_impls.size()));
    CaptureThreadImpl* impl = m_impls[size_t(index)];
    if (impl == m_active_transport.load()) return;
    CaptureLog(QStringLiteral("CaptureThread: INFO: change transport to ") + impl->getName() + " transport");
    // A running capture is stopped on the old transport and restarted on the new one, in that
    // order.
    if (m_is_capturing.load()) {
        stopCapture();
        m_active_transport = impl;
        emit transportChanged(impl->getName());
        startCapture();
    } else {
        m_active_transport = impl;
        emit transportChanged(impl->getName());
    }
}

void CaptureThread::reset()
{
    stopCapture();
    startCapture();
}

void CaptureThread::startCapture()
{
    if (CaptureThreadImpl* active = m_active_transport.load()) active->startCapture();
}

void CaptureThread::stopCapture()
{
    if (CaptureThreadImpl* active = m_active_transport.load()) active->stopCapture();
}

void CaptureThread::toggleCapture(bool run)
{
    // The command is acted on only when it differs from the state the transports report, so
    // repeated toggles do nothing.
    if (run && !m_is_capturing.load())
        startCapture();
    else if (!run && m_is_capturing.load())
        stopCapture();
}

void CaptureThread::togglePause(bool pause)
{
    m_paused = pause;
}

void CaptureThread::setSamplingRate(int value)
{
    if (CaptureThreadImpl* active = m_active_transport.load()) active->setSamplingRate(value);
}

void CaptureThread::setSource(const QString& src)
{
    CaptureThreadImpl* active = m_active_transport.load();
    if (!active) {
        CaptureLog(QStringLiteral("CaptureThread: setSource: ERROR: select a transport first"));
        return;
    }
    // An unchanged source is a no-op; a running capture is restarted so that the new source takes
    // effect, and the signal carries the source the transport reports back.
    if (src == active->getSource()) return;
    active->setSource(src);
    if (m_is_capturing.load()) {
        stopCapture();
        startCapture();
    }
    emit sourceChanged(active->getSource());
}

void CaptureThread::setMixMultipleChannels(bool mix)
{
    m_mix_channels = mix;
}
