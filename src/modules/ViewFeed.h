#ifndef ORFE_VIEWFEED_H
#define ORFE_VIEWFEED_H

// How the analysis cycle feeds the views, so that the main window keeps lists
// of views rather than a call per view in its cycle:
//
// - a view that shows the captured sound takes every filtered sample of a
//   drain: it derives from Music::AnalysisSampleSink and the window adds it to
//   the pipeline's sample sinks;
// - a view that shows per-cycle results derives from CycleView and the window
//   lists it when it places it: after each cycle the window calls startNote
//   when the session's report says a note started, then feedCycle when a note
//   is held (noNote when none is), for every such view in the order they were
//   placed.
//
// Interface thread only.

#include "Music/AnalysisPipeline.h"
#include "Music/Music.h"
#include "Music/StrobeMeasure.h"
#include "Music/TargetPolicy.h"
#include <QtGlobal>

struct CycleData
{
    // The pipeline that ran the cycle: the analysis buffer (m_queue) and the
    // helpers harmonicStructure and wavePeriod.
    const Music::AnalysisPipeline& pipeline;
    // The capture front's sampling rate, Hz.
    int capture_rate;
    // The frequency shown (the quantizer's average), Hz; > 0.
    double freq;
    // The target of the comparison, Hz (0 when the note's start was not announced).
    double compared_freq;
    // The error of freq against compared_freq, semitones: this cycle's when
    // has_error, the last one otherwise (finite either way).
    double error;
    bool has_error;
    // Whether volume_db means something this cycle, and the volume in dB.
    bool has_volume;
    double volume_db;
    // The program clock, ms.
    qint64 time_ms;
    // The strobe, when the session measures with it; null otherwise.
    const Music::StrobeMeasure* strobe = nullptr;
    // The note the target is filed under (a string's note, whatever its
    // offset); NO_SEMITONE: the note nearest to compared_freq.
    int semitone = Music::NO_SEMITONE;
};

class CycleView
{
public:
    virtual ~CycleView() = default;
    // A note started, against this target (before its first feedCycle).
    virtual void startNote(const Music::Target& /*target*/) {}
    // One analysed cycle with a note held.
    virtual void feedCycle(const CycleData& data) = 0;
    // A cycle without a note held (no sound, or a failed capture).
    virtual void noNote() {}
};

#endif
