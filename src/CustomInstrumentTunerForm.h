#ifndef ORFE_CUSTOMINSTRUMENTTUNERFORM_H
#define ORFE_CUSTOMINSTRUMENTTUNERFORM_H

// The main window: the hub that owns the configuration dialog, the capture
// front, the analysis pipeline, the settings store and the views, and wires them
// together. Everything here runs in the interface thread; the capture reaches it
// only through queued signals and the capture queue (whose lock the analysis
// cycle takes for one drain).
//
// Construction runs in fixed stages (see the constructor), each a function of
// its own so that the order stays visible.

#include "AutoQSettings.h"
#include "CaptureThread.h"
#include "CustomConfigForm.h"
#include "ReferenceToneControl.h"
#include "Music/ReferenceFromNote.h"
#include "Music/TuningSession.h"
#include "ViewFeed.h"
#include "ui_InstrumentTunerForm.h"
#include <QColor>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QCloseEvent;
class QKeyEvent;
class QResizeEvent;

class View;
class VolumeMarks;
class DialView;
class GLErrorHistory;
class GLVolumeHistory;
class GLGraph;
class GLSample;
class GLStrobe;
class GLFreqStruct;
class GLFT;
class MicrotonalView;
class GLStatistics;
class InstrumentChoice;

class CustomInstrumentTunerForm : public QMainWindow, public Ui_InstrumentTunerForm
{
    Q_OBJECT

public:
    // Members in construction order (destruction runs in reverse). Public so
    // that the views' wiring and the tests can reach the dialog's controls.

    // Raised first thing in the destructor: the members after it may be gone while
    // the capture front's destructor still lets events through (the Qt input
    // processes events as it stops), so the paint pacing steps aside.
    bool m_destroying = false;

    // First of all: the configuration dialog, with its layout applied at once.
    CustomConfigForm m_config_form;

    // The capture front, client name "orfe". Its destructor stops the capture
    // and deletes the transports.
    CaptureThread m_capture_thread;

    // The tuning session: the analysis settings turned into the pitch model,
    // range filter, detector, quantizer and pipeline, and the target of the note
    // held; one report a cycle. The names below are the pieces it holds.
    Music::TuningSession m_session;
    Music::Transform*& m_detector;
    // The target of a new note while the microtonal view is shown with a
    // degree chosen (otherwise the temperament's nearest note).
    Music::DegreePolicy m_degree_policy;

    // The threshold mark, the clipping light and the Auto box of the volume bar.
    VolumeMarks* m_volume_marks = nullptr;
    // The instrument chosen, its string buttons and the policy that aims at its
    // strings (a child, deleted after the capture front).
    InstrumentChoice* m_instrument = nullptr;
    // The reference tone's action and menu (a child, deleted after the capture front).
    ReferenceToneControl* m_reference_tone = nullptr;
    // What the reference tone plays when asked (see ReferenceToneControl).
    ReferenceToneControl::Target toneTarget() const;
    // The views, children of the central widget (deleted with it).
    DialView* m_dialTune = nullptr;
    GLGraph* m_glGraph = nullptr;
    GLErrorHistory* m_glErrorHistory = nullptr;
    GLVolumeHistory* m_glVolumeHistory = nullptr;
    GLSample* m_glSample = nullptr;
    GLFreqStruct* m_glFreqStruct = nullptr;
    GLFT* m_glFT = nullptr;
    MicrotonalView* m_microtonalView = nullptr;
    GLStatistics* m_glStatistics = nullptr;
    GLStrobe* m_glStrobe = nullptr;

    // The computing half of the analysis cycle. It holds the analysis buffer
    // (m_queue, filtered samples, newest at the front) and the frequency shown
    // (m_freq, Hz), shared with the offline analyser.
    Music::AnalysisPipeline& m_pipeline;
    std::deque<double>& m_queue;
    double& m_freq;
    // Target frequency of the note held, Hz; 0 when none.
    double& m_compared_freq;
    // Error of m_freq against m_compared_freq, semitones.
    double m_error = 0.0;
    // Program clock: time stamps of the waveform view.
    QElapsedTimer m_time;

    AutoQSettings m_settings;

    // Time since the previous analysis cycle, and since the views were redrawn.
    QElapsedTimer m_time_refresh;
    QElapsedTimer m_time_refresh_views;
    // Drives the analysis cycle (refresh); its Qt parent is the window.
    QTimer m_timer_refresh;

    // Range filters and the one in use, quantizers and the one in use: those of
    // the session.
    Music::RectangularHighPassRTFilter& m_rect_range_filter;
    Music::DummyRTFilter& m_dummy_range_filter;
    Music::RTFilter*& m_range_filter;
    Music::LatencyMonoQuantizer& m_latency_quantizer;
    Music::DummyMonoQuantizer& m_dummy_quantizer;
    Music::MonoQuantizer*& m_quantizer;

    // Status colours of the note-stability label.
    static const QColor STATUS_RED;
    static const QColor STATUS_GREY;
    static const QColor STATUS_ORANGE;
    static const QColor STATUS_GREEN;

    // `transports` makes the capture front's transports (the program's own by
    // default).
    explicit CustomInstrumentTunerForm(
        const std::vector<CaptureThread::TransportFactory>& transports = CaptureThread::builtInTransports());
    ~CustomInstrumentTunerForm() override;

    // Construction stage 10: the registered controls, the views' settings, the
    // window size, the stored transport and audio input device.
    void loadSettings();

    // Refills the Qt audio device list with the input devices the system
    // reports, selecting the last entry named `selected`.
    void fillAudioInputDevices(const QString& selected);
    // Refills the PulseAudio source list with "default" and the server's sources,
    // selecting `selected` (kept in the list even while the server is away).
    void fillPulseSources(const QString& selected);
    // The rate a sound server runs at, or that there is no server (yet).
    void showServerRate(QLabel* label, const CaptureThreadImpl* transport);

    // Full screen on and off (the F key, and ui_chkFullScreen at start-up).
    void toggleFullScreen();

    // Paints the background of the note-stability label in `colour`.
    void setStatusColour(const QColor& colour);

    // While the capture has failed: the note held ends and the note and frequency
    // read-outs show no note.
    void showNoNote();

    // Shows a report of the session: the target of a note that started, the
    // status colour, the volume, the frequency, the reading, and the cycle
    // views' feeds. `failed`: the capture has failed (see refresh).
    void showReport(const Music::TuningReport& report, bool failed = false);

    // The reading, meant to be read from across the room: the note name and the
    // signed cents figure beside it, in fonts of these pixel sizes for a central
    // widget of `central` logical pixels. They grow with the window.
    struct ReadingFonts
    {
        int note_px;
        int cents_px;
    };
    static ReadingFonts readingFonts(const QSize& central);
    // A note within this many cents of its target is in tune: the dial's
    // tolerance, 12 log2(441/440) semitone.
    static const double IN_TUNE_CENTS;

    // Moves the reference of A4 by `tenths` tenths of a hertz (the Up and Down
    // keys: 10, with Shift 1), within the reference's range, and shows the new
    // reference over the dial for a moment.
    void stepReference(int tenths);
    // The reference as set: ui_spinAFreq's whole hertz and m_a_hundredths.
    double referenceHz() const;
    void setReferenceHundredths(int hundredths);
    // Hundredths of a hertz above ui_spinAFreq's value (0 to 99).
    int m_a_hundredths = 0;
    // The reference the open dialog's field was given (0 while it is closed).
    double m_reference_shown = 0.0;
    // The dialog's "Set A from note" while it listens (see measureReference).
    std::unique_ptr<Music::ReferenceFromNote> m_reference_measure;
    void measureReferenceCycle(const Music::TuningReport& report, double elapsed_ms);
    void stopMeasuringReference();
    // Shows the reference over the dial; hidden again after a moment.
    QLabel* m_reference_flash = nullptr;

    // Every text the window shows now and where it lies, in the window's
    // logical pixels: the views' texts of their last paint (by View::m_texts),
    // and the labels, numbers and spin boxes of the window and its views
    // (what their text takes inside them). `owner` names the widget or view.
    struct WindowText
    {
        QString owner;
        QString text;
        QFont font;
        QRect rect;
        QRect widget; // the widget it belongs to, window coordinates
    };
    std::vector<WindowText> texts() const;

    // What drawing the window has cost: the window's paints (its widgets' and
    // views' paints and the flush to the screen, one event each), their total
    // and longest time. For the benchmarks.
    struct PaintCost
    {
        long paints = 0;
        qint64 total_ns = 0;
        qint64 longest_ns = 0;
    };
    PaintCost m_paint_cost;
    // Analysis cycles run since the window opened, those that made up beats the
    // timer lost included. For the benchmarks.
    long long m_cycles_run = 0;
    // The window is painted at most every PAINT_INTERVAL_MS, and less often
    // when its paints are slow: drawing takes at most a third of the time.
    static constexpr qint64 PAINT_INTERVAL_MS = 50;
    static constexpr qint64 PAINT_INTERVAL_MAX_MS = 200;
    qint64 paintInterval() const;
    // The recent paints' mean duration, ms (a moving average).
    double m_paint_mean_ms = 0.0;

protected:
    bool event(QEvent* event) override;
    virtual void refresh_views();
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public slots:
    virtual void helpAbout();
    virtual void configure();
    virtual void pause(bool on);
    virtual void ui_spinAFreq_valueChanged(int value);
    virtual void ui_spinAOffset_valueChanged(int cents);
    virtual void saveSettings();
    virtual void samplingRateChanged(int sampling_rate);
    virtual void errorRaised(const QString& error);
    // The capture runs (again): an error it ended or failed with is no longer shown.
    virtual void captureStarted();
    virtual void transportChanged(const QString& name);
    virtual void update_views();
    virtual void tuningFreqChanged(float freq);
    // The session's target policy follows the microtonal view: its degree
    // while it is shown with one, the temperament otherwise.
    void updateTargetPolicy();
    // Another instrument was chosen: its note range and threshold go to the
    // dialog and into force, its strings become the targets.
    void instrumentChosen();
    virtual void configure_ok();
    virtual void configure_cancel();
    // The dialog's "Set A from note": listens to the note played (on), or stops.
    virtual void measureReference(bool on);
    virtual void restoreFactorySettings();
    virtual void noteRangeChanged();
    virtual void transpositionChanged();
    virtual void selectTransport(const QString& name);
    virtual void autoDetectTransport();
    void refresh();
    void update_localized_note_names();
    void closeEvent(QCloseEvent* event) override;

private:
    // A view other than the dial: its show action in the views toolbar and to
    // update_views, its widget in `layout`, and its feeds (samples, cycles)
    // registered by the kinds it derives from. `history` marks the history and
    // analysis views, which share the window's width with the dial.
    // `minimum`: the smallest size at which the view is of use in the window.
    template <class V> V* placeView(V* view, QLayout* layout, bool history, const QSize& minimum);

    // Per transport: its dialog group, how the dialog shows it, how OK applies it.
    struct TransportUi
    {
        QString name;
        QGroupBox* group;
        QLabel* rate_label; // the rate the transport runs at, or null
        std::function<void(CaptureThreadImpl*)> show;
        std::function<void()> apply;
    };
    std::vector<TransportUi> m_transport_ui;
    // An error came from the capture since it last started.
    bool m_capture_error = false;
    // One analysis cycle: the session's, shown. `failed`: the capture failed.
    void runCycle(double elapsed, int capture_rate, bool failed);
    // Beats behind, in milliseconds: the timer's lateness not yet made up by
    // extra cycles, at most this many after one of its beats.
    double m_beat_debt_ms = 0.0;
    static constexpr int MAX_BEATS_MADE_UP = 3;
    // Cycles, and those among them that found no new sound while the capture ran,
    // since the last look at settings that leave the tuner deaf.
    int m_cycles_seen = 0;
    int m_cycles_starved = 0;
    // Says in the status bar which setting leaves the tuner deaf: an empty note
    // range, or (from the cycles counted) a refresh time the capture cannot feed.
    void warnDeafSettings();
    // The dialog's controls as they stood when it was opened, which Cancel
    // puts back: each control, its property, its value.
    struct ControlValue
    {
        QPointer<QWidget> control;
        const char* property;
        QVariant value;
    };
    std::vector<ControlValue> m_dialog_values;
    const TransportUi* transportUi(const QString& name) const;

    // The views the cycle feeds, the ones it repaints, and the history and
    // analysis views.
    std::vector<CycleView*> m_cycle_views;
    std::vector<std::pair<QWidget*, View*>> m_repainted_views;
    std::vector<View*> m_history_views;
    // The next toggleFullScreen enters full screen while true.
    bool m_fullscreen_toggle = true;
    // What the reading shows: no note held, a note held, a note in tune.
    enum class Reading { NoNote, Held, InTune };
    Reading m_reading = Reading::NoNote;
    bool m_reading_styled = false;
    QTimer m_reference_flash_timer;
    // Paints of the window wait for their turn: since the last one, and a
    // paint asked for meanwhile (see event).
    QElapsedTimer m_last_paint;
    bool m_paint_waiting = false;
    QTimer m_paint_timer;
    // Paints the window now, when a paint waits and its turn has come.
    void paintWhenDue();
    // The repainted view refresh_views starts from: views take turns when
    // they are too large to be redrawn together.
    std::size_t m_next_repainted = 0;
    // The reading's fonts for the window's size, and its colours and frame
    // for `reading` (set only when they change: restyling is not free).
    void fitReading();
    void showReading(Reading reading);
    // The suffix of ui_spinAFreq shows the tenths and hundredths.
    void showReferenceFraction();

    // Construction stages 3 to 12, in the order the constructor runs them.
    void stageViewSettings();       // 3: lend m_settings to the views
    void stageRegisterSettings();   // 4
    void stageTransports();         // 6
    void stageCaptureConnections(); // 7
    void stageCreateViews();        // 8
    void stageDialogConnections();  // 9
    void stageApplyConfiguration(); // 11
    void stageStartAnalysis();      // 12

    // Destruction stage 1.
    void saveSettingsOnExit();

    // Shows the target of a note that started: its name, its frequency, and a
    // note in the cycle views.
    void showTarget(const Music::Target& target);
    // The target shown, so that a target changed while the note lasts (another
    // string found, a string locked) is shown too.
    std::string m_target_name;
    double m_target_freq = 0.0;
    // Whether a sample among the newest 100 ms of the analysis buffer clips.
    bool saturated() const;

    // A note's name with its octave, in the names chosen.
    static QString noteName(int ht, int transposition);
    // The analysis settings as the dialog shows them now.
    Music::AnalysisSettings analysisSettings() const;
    // The analysis cycle's own settings, read afresh by every cycle.
    Music::AnalysisPipeline::Settings cycleSettings() const;
};

#endif
