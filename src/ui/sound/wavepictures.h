#pragma once
// The pictures of frmWaveGen, drawn by the program: a waveshape (Image1(h),
// Image2(j)) and the graph of the table (Picture1). Both are clickable.

#include "sound/wavegenerator.h"

#include <QWidget>

namespace corvane::ui {

// One cycle of a waveshape on a small tile.
void drawWaveShape(QPainter& painter, const QRect& area, WaveShape shape);

class WaveShapePicture : public QWidget {
    Q_OBJECT
public:
    explicit WaveShapePicture(WaveShape shape = WaveShape::Sine, QWidget* parent = nullptr);
    WaveShape shape() const { return m_shape; }
    void setShape(WaveShape shape);
    QSize sizeHint() const override { return {64, 40}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WaveShape m_shape;
};

// The 256 samples across the width and 0..255 up the height, with the centre
// line at 128 and the largest and smallest sample marked.
class WaveGraph : public QWidget {
    Q_OBJECT
public:
    explicit WaveGraph(QWidget* parent = nullptr);
    void setSamples(const SoundSamples& samples);
    const SoundSamples& samples() const { return m_samples; }
    bool hasSamples() const { return m_hasSamples; }
    QSize sizeHint() const override { return {520, 260}; }
    QSize minimumSizeHint() const override { return {260, 140}; }

    // Where sample k of value v is drawn in a widget of this size.
    QPointF pointFor(int k, int value) const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF plotArea() const;

    SoundSamples m_samples{};
    bool m_hasSamples = false;
    int m_max = 0;
    int m_min = 0;
};

} // namespace corvane::ui
