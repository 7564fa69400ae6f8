#ifndef ORFE_VOLUMEMARKS_H
#define ORFE_VOLUMEMARKS_H

// What the volume bar needs to tell a musician why the tuner does not react:
// a mark at the volume threshold in force (sounds left of it are ignored), a
// light that turns red when the input clips, and an "Auto" box that lets the
// noise floor set the threshold. Drawn over the bar, as its children.
// Interface thread only.

#include <QCheckBox>
#include <QWidget>

class QProgressBar;

class VolumeMarks : public QWidget
{
    Q_OBJECT

public:
    explicit VolumeMarks(QProgressBar* bar);

    // The threshold in force, dB (the bar shows trunc(dB) + 100 on 0..100).
    void setThreshold(double db);
    void setClipping(bool clipping);

    double m_threshold_db = -28.0;
    bool m_clipping = false;
    // The bar's own Auto box, at its right end.
    QCheckBox* m_auto;

    // Where the mark stands, in the bar's pixels.
    int markX() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    QProgressBar* m_bar;
};

#endif
