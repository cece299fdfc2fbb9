#pragma once
// Draws the source program's path and, on top of it, the converted program's path as the
// read-back check read it. Top, front, side and isometric views; the wheel zooms at the
// cursor, a drag pans, Fit shows the whole program. The picture is drawn once into an image
// at most a few points per pixel and kept; a pan moves the kept image and a zoom scales it
// until the new picture is drawn, so that millions of lines pan and zoom smoothly.

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "ToolpathRecord.h"

enum class ToolpathAngle { Top, Front, Side, Isometric };

class QPainter;

class ToolpathView : public QWidget {
    Q_OBJECT

public:
    explicit ToolpathView(QWidget* parent = nullptr);

    // The path to draw; nullptr draws nothing (a run is filling the record).
    void SetRecord(const ToolpathRecord* record);
    void SetAngle(ToolpathAngle angle);
    ToolpathAngle Angle() const { return angle_; }
    // The whole program in view, and kept in view as the widget changes size until the
    // operator zooms or pans.
    void Fit();
    // Zooms by factor keeping the place under at (widget pixels) where it is.
    void ZoomAt(QPointF at, double factor);
    void PanBy(QPointF pixels);

    // The move of a line, drawn over the path; 0 for none. Brought into view when outside.
    void SelectLine(std::int32_t line);
    std::int32_t SelectedLine() const { return selected_; }
    // The line the run refused or where the check found the output parting from the source.
    void MarkLine(std::int32_t line);
    std::int32_t MarkedLine() const { return marked_; }
    // Called with the line of a move the operator clicks.
    std::function<void(std::int32_t line)> LineClicked;

    // Where a program position lands in the widget, and the end of a line's move (NaN when
    // not known).
    QPointF PlaceOf(const PathPoint& position) const;
    QPointF PlaceOf(std::int32_t line) const;
    // The line whose move passes nearest to at, within a few pixels; 0 when none does.
    std::int32_t LineNear(QPointF at) const;
    // Draws the complete picture afresh, as paintEvent would show it, into an image.
    QImage Picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Plane {
        double U, V;
    };
    struct Placement;
    Placement CurrentPlacement() const;
    Plane Project(const PathPoint& point) const;
    QPointF ToWidget(Plane plane) const;
    Plane ToPlane(QPointF at) const;
    void RenderCache();
    void Invalidate();
    void Refit();
    void DrawOverlay(QPainter& painter) const;
    void DrawAxes(QPainter& painter) const;

    const ToolpathRecord* record_ = nullptr;
    ToolpathAngle angle_ = ToolpathAngle::Top;
    double scale_ = 1.0;  // pixels per program unit
    Plane centre_{0.0, 0.0};
    void FitNow();
    bool autoFit_ = true;
    QSize fittedFor_;
    std::int32_t selected_ = 0;
    std::int32_t marked_ = 0;

    QImage cache_;
    bool cacheValid_ = false;
    // How the kept picture stands against the present view while a new one is not drawn.
    double cacheScale_ = 1.0;
    QPointF cacheCentre_;
    QTimer redraw_;
    QPointF pressedAt_, draggedTo_;
    bool dragging_ = false;
};
