#include "ToolpathView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// Half the widget around the program when it is fitted into view.
constexpr double FitMargin = 0.92;
// How near a click must come to a move to choose it, in pixels.
constexpr double PickDistance = 6.0;
// The wait after the last pan or zoom step before the picture is drawn afresh.
constexpr int RedrawDelayMs = 120;
constexpr int MostArcSteps = 720;
// Programs of more lines are drawn in hairlines.
constexpr std::int32_t WideLinesUpTo = 200000;
// Points handed to the painter at a time.
constexpr std::size_t StrokeChunk = 4096;
// A pixel coordinate is kept within this much: far beyond any screen, and far within int.
constexpr double PixelLimit = 1e7;

const QColor SourceFeedColour(30, 90, 200);
const QColor SourceRapidColour(120, 120, 120);
const QColor ConvertedColour(235, 120, 20);
const QColor SelectedColour(20, 170, 60);
const QColor MarkedColour(220, 20, 30);

// Which pixel a point falls in, as far as telling pixels apart goes.
QPoint PixelOf(QPointF at) {
    return {static_cast<int>(std::min(std::max(at.x(), -PixelLimit), PixelLimit)),
            static_cast<int>(std::min(std::max(at.y(), -PixelLimit), PixelLimit))};
}

// One style of line: a point is kept only where it leaves the pixel of the one before, so
// that however many moves a pixel holds, the painter is given a few points for it.
class Stroke {
public:
    Stroke(QPainter& painter, const QPen& pen) : painter_(painter), pen_(pen) { points_.reserve(StrokeChunk); }
    ~Stroke() { Flush(); }
    Stroke(const Stroke&) = delete;
    Stroke& operator=(const Stroke&) = delete;

    void Begin(QPointF from) {
        const QPoint pixel = PixelOf(from);
        if (!points_.empty() && pixel == last_) return;
        Flush();
        points_.push_back(from);
        last_ = pixel;
    }
    void LineTo(QPointF to) {
        const QPoint pixel = PixelOf(to);
        if (pixel == last_) return;
        points_.push_back(to);
        last_ = pixel;
        if (points_.size() >= StrokeChunk) {
            const QPointF end = points_.back();
            Flush();
            points_.push_back(end);
        }
    }
    void Flush() {
        if (points_.size() >= 2) {
            painter_.setPen(pen_);
            painter_.drawPolyline(points_.data(), static_cast<int>(points_.size()));
        }
        points_.clear();
    }

private:
    QPainter& painter_;
    QPen pen_;
    std::vector<QPointF> points_;
    QPoint last_;
};

// The coordinates of a point along an arc's plane: the two axes of the plane, then the third.
struct PlaneAxes {
    int First, Second, Third;  // 0 X, 1 Y, 2 Z
};
PlaneAxes AxesOf(int plane) {
    if (plane == 18) return {0, 2, 1};
    if (plane == 19) return {1, 2, 0};
    return {0, 1, 2};
}
double Axis(const PathPoint& p, int axis) { return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z; }
void SetAxis(PathPoint& p, int axis, double value) {
    (axis == 0 ? p.X : axis == 1 ? p.Y : p.Z) = static_cast<float>(value);
}

// An arc's points after its start, its end last, close enough to the circle that no chord
// stands off it by more than a quarter pixel at radius pixels. The third axis goes along in
// proportion to the angle: a helix.
struct ArcGeometry {
    PathPoint Centre;  // on the start's level of the third axis
    double Radius = 0.0, EndRadius = 0.0, Start = 0.0, Sweep = 0.0;  // Sweep signed
    PlaneAxes Axes{};
};
ArcGeometry ArcOf(const ToolpathRecord& record, std::int32_t line, const PathPoint& from, const PathPoint& to) {
    ArcGeometry arc;
    arc.Axes = AxesOf(record.Plane(line));
    const ArcShape shape = record.Arc(line);
    const double fu = Axis(from, arc.Axes.First), fv = Axis(from, arc.Axes.Second);
    const double cu = fu + shape.First, cv = fv + shape.Second;
    const double tu = Axis(to, arc.Axes.First), tv = Axis(to, arc.Axes.Second);
    arc.Centre = from;
    SetAxis(arc.Centre, arc.Axes.First, cu);
    SetAxis(arc.Centre, arc.Axes.Second, cv);
    arc.Radius = std::hypot(fu - cu, fv - cv);
    arc.EndRadius = std::hypot(tu - cu, tv - cv);
    arc.Start = std::atan2(fv - cv, fu - cu);
    const double end = std::atan2(tv - cv, tu - cu);
    // G18 is seen from +Y with Z across and X up: clockwise there turns the other way in X, Z.
    bool counterClockwise = record.Kind(line) == MoveKind::CounterClockwise;
    if (record.Plane(line) == 18) counterClockwise = !counterClockwise;
    double sweep = counterClockwise ? end - arc.Start : arc.Start - end;
    while (sweep <= 1e-9) sweep += TwoPi;  // an arc back to its start is a whole circle
    while (sweep > TwoPi + 1e-9) sweep -= TwoPi;
    arc.Sweep = counterClockwise ? sweep : -sweep;
    return arc;
}

int ArcSteps(const ArcGeometry& arc, double radiusPixels, int most) {
    if (radiusPixels < 0.5) return 1;
    const double step = 2.0 * std::acos(std::max(0.0, 1.0 - 0.25 / radiusPixels));
    return std::clamp(static_cast<int>(std::ceil(std::fabs(arc.Sweep) / std::max(step, 1e-6))), 1, most);
}

PathPoint ArcPoint(const ArcGeometry& arc, const PathPoint& from, const PathPoint& to, double t) {
    if (t >= 1.0) return to;
    PathPoint p;
    const double angle = arc.Start + arc.Sweep * t;
    const double radius = arc.Radius + (arc.EndRadius - arc.Radius) * t;
    SetAxis(p, arc.Axes.First, Axis(arc.Centre, arc.Axes.First) + radius * std::cos(angle));
    SetAxis(p, arc.Axes.Second, Axis(arc.Centre, arc.Axes.Second) + radius * std::sin(angle));
    SetAxis(p, arc.Axes.Third, Axis(from, arc.Axes.Third) + (Axis(to, arc.Axes.Third) - Axis(from, arc.Axes.Third)) * t);
    return p;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF off = p - (a + t * ab);
    return std::hypot(off.x(), off.y());
}

// Whether a segment lies wholly beyond one edge of the area.
bool OutsideTogether(QPointF a, QPointF b, const QRectF& area) {
    return (a.x() < area.left() && b.x() < area.left()) || (a.x() > area.right() && b.x() > area.right()) ||
           (a.y() < area.top() && b.y() < area.top()) || (a.y() > area.bottom() && b.y() > area.bottom());
}

}  // namespace

ToolpathView::ToolpathView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToolpathView"));
    setMinimumSize(200, 150);
    redraw_.setSingleShot(true);
    redraw_.setInterval(RedrawDelayMs);
    connect(&redraw_, &QTimer::timeout, this, [this] {
        RenderCache();
        update();
    });
}

void ToolpathView::SetRecord(const ToolpathRecord* record) {
    record_ = record;
    selected_ = marked_ = 0;
    Refit();
}

void ToolpathView::SetAngle(ToolpathAngle angle) {
    angle_ = angle;
    Refit();
}

// Fitted again to the program at the next paint; the old picture is not shown meanwhile.
void ToolpathView::Refit() {
    autoFit_ = true;
    fittedFor_ = QSize();
    cache_ = QImage();
    Invalidate();
}

void ToolpathView::Invalidate() {
    cacheValid_ = false;
    update();
}

// A view's projection and placement folded into two rows: a program position to a widget
// point in six multiplications, for the loops over millions of lines.
struct ToolpathView::Placement {
    double Xu, Yu, Zu, Ou, Xv, Yv, Zv, Ov;
    QPointF operator()(const PathPoint& p) const {
        return {Xu * p.X + Yu * p.Y + Zu * p.Z + Ou, Xv * p.X + Yv * p.Y + Zv * p.Z + Ov};
    }
};

ToolpathView::Placement ToolpathView::CurrentPlacement() const {
    const Plane zero = Project(PathPoint{0, 0, 0});
    const Plane x = Project(PathPoint{1, 0, 0}), y = Project(PathPoint{0, 1, 0}), z = Project(PathPoint{0, 0, 1});
    const QPointF origin = ToWidget(zero);
    return {(x.U - zero.U) * scale_,  (y.U - zero.U) * scale_,  (z.U - zero.U) * scale_,  origin.x(),
            -(x.V - zero.V) * scale_, -(y.V - zero.V) * scale_, -(z.V - zero.V) * scale_, origin.y()};
}

ToolpathView::Plane ToolpathView::Project(const PathPoint& p) const {
    switch (angle_) {
    case ToolpathAngle::Top: return {p.X, p.Y};
    case ToolpathAngle::Front: return {p.X, p.Z};
    case ToolpathAngle::Side: return {p.Y, p.Z};
    case ToolpathAngle::Isometric:
        // Seen from front right above (the direction +X -Y +Z): X runs down to the right,
        // Y up to the right, Z straight up.
        return {(double{p.X} + p.Y) / std::numbers::sqrt2,
                (-double{p.X} + p.Y + 2.0 * p.Z) / (std::numbers::sqrt2 * std::numbers::sqrt3)};
    }
    return {p.X, p.Y};
}

QPointF ToolpathView::ToWidget(Plane plane) const {
    return {width() / 2.0 + (plane.U - centre_.U) * scale_, height() / 2.0 - (plane.V - centre_.V) * scale_};
}

ToolpathView::Plane ToolpathView::ToPlane(QPointF at) const {
    return {centre_.U + (at.x() - width() / 2.0) / scale_, centre_.V - (at.y() - height() / 2.0) / scale_};
}

void ToolpathView::Fit() {
    autoFit_ = true;
    FitNow();
    Invalidate();
}

// The corners of the record's box projected: exact for the three plane views, and a box
// round the program for the isometric one.
void ToolpathView::FitNow() {
    fittedFor_ = size();
    double minU = INFINITY, maxU = -INFINITY, minV = INFINITY, maxV = -INFINITY;
    const PathBox box = record_ ? record_->Box() : PathBox();
    if (!box.Empty()) {
        for (int corner = 0; corner < 8; ++corner) {
            const Plane p = Project({corner & 1 ? box.Max.X : box.Min.X, corner & 2 ? box.Max.Y : box.Min.Y,
                                     corner & 4 ? box.Max.Z : box.Min.Z});
            minU = std::min(minU, p.U);
            maxU = std::max(maxU, p.U);
            minV = std::min(minV, p.V);
            maxV = std::max(maxV, p.V);
        }
    }
    if (!(minU <= maxU)) {
        centre_ = {0.0, 0.0};
        scale_ = 1.0;
        return;
    }
    centre_ = {(minU + maxU) / 2.0, (minV + maxV) / 2.0};
    const double spanU = maxU - minU, spanV = maxV - minV;
    const double byU = spanU > 0 ? width() * FitMargin / spanU : INFINITY;
    const double byV = spanV > 0 ? height() * FitMargin / spanV : INFINITY;
    scale_ = std::min(byU, byV);
    if (!std::isfinite(scale_)) scale_ = 1.0;
}

void ToolpathView::ZoomAt(QPointF at, double factor) {
    autoFit_ = false;
    const Plane under = ToPlane(at);
    scale_ = std::clamp(scale_ * factor, 1e-6, 1e9);
    centre_ = {under.U - (at.x() - width() / 2.0) / scale_, under.V + (at.y() - height() / 2.0) / scale_};
    redraw_.start();
    update();
}

void ToolpathView::PanBy(QPointF pixels) {
    autoFit_ = false;
    centre_ = {centre_.U - pixels.x() / scale_, centre_.V + pixels.y() / scale_};
    redraw_.start();
    update();
}

void ToolpathView::SelectLine(std::int32_t line) {
    selected_ = record_ && line >= 1 && line <= record_->Lines() ? line : 0;
    if (selected_ != 0) {
        const QPointF at = PlaceOf(selected_);
        if (!std::isnan(at.x()) && !rect().contains(at.toPoint())) {
            centre_ = Project(record_->SourceAfter(selected_));
            autoFit_ = false;
            redraw_.start();
        }
    }
    update();
}

void ToolpathView::MarkLine(std::int32_t line) {
    marked_ = line;
    update();
}

QPointF ToolpathView::PlaceOf(const PathPoint& position) const {
    if (!position.Known()) return {NAN, NAN};
    return ToWidget(Project(position));
}

QPointF ToolpathView::PlaceOf(std::int32_t line) const {
    if (!record_) return {NAN, NAN};
    return PlaceOf(record_->SourceAfter(line));
}

std::int32_t ToolpathView::LineNear(QPointF at) const {
    if (!record_) return 0;
    const Placement place = CurrentPlacement();
    std::int32_t nearest = 0;
    double best = PickDistance;
    PathPoint before;
    QPointF from;
    for (std::int32_t line = 1; line <= record_->Lines(); ++line) {
        const PathPoint after = record_->SourceAfter(line);
        const QPointF to = after.Known() ? place(after) : QPointF();
        if (before.Known() && after.Known()) {
            const MoveKind kind = record_->Kind(line);
            double distance = INFINITY;
            if (kind == MoveKind::Clockwise || kind == MoveKind::CounterClockwise) {
                const ArcGeometry arc = ArcOf(*record_, line, before, after);
                const int steps = ArcSteps(arc, arc.Radius * scale_, 64);
                QPointF a = from;
                for (int k = 1; k <= steps; ++k) {
                    const QPointF b = place(ArcPoint(arc, before, after, double(k) / steps));
                    distance = std::min(distance, DistanceToSegment(at, a, b));
                    a = b;
                }
            } else {
                distance = DistanceToSegment(at, from, to);
            }
            // A later move over the same place wins a tie: it is the one drawn on top.
            if (distance <= best) {
                best = distance;
                nearest = line;
            }
        }
        before = after;
        from = to;
    }
    return nearest;
}

void ToolpathView::RenderCache() {
    redraw_.stop();
    if (autoFit_ && fittedFor_ != size()) FitNow();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (cache_.size() != pixels) cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(Qt::white);
    cacheScale_ = scale_;
    cacheCentre_ = QPointF(centre_.U, centre_.V);
    cacheValid_ = true;
    if (!record_) return;

    QPainter painter(&cache_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area = QRectF(rect()).adjusted(-2, -2, 2, 2);
    QPen rapidPen(SourceRapidColour, 0, Qt::DashLine);
    rapidPen.setCosmetic(true);
    // The source wider than the converted path drawn over it: where they agree a rim of the
    // source shows on either side. Wide lines cost the painter several times what hairlines
    // do: a long program is drawn in hairlines, which its density hides the rim of anyway.
    const bool hairlines = record_->Lines() > WideLinesUpTo;
    QPen feedPen(SourceFeedColour, hairlines ? 0.0 : 2.5);
    feedPen.setCosmetic(true);
    QPen convertedRapidPen(ConvertedColour, 0, Qt::DashLine);
    convertedRapidPen.setCosmetic(true);
    QPen convertedFeedPen(ConvertedColour, hairlines ? 0.0 : 1.5);
    convertedFeedPen.setCosmetic(true);

    const Placement place = CurrentPlacement();
    auto draw = [&](bool converted, const QPen& rapidStyle, const QPen& feedStyle) {
        Stroke rapid(painter, rapidStyle);
        Stroke feed(painter, feedStyle);
        const std::int32_t lines = converted ? std::min(record_->ReadBackLines(), record_->Lines()) : record_->Lines();
        PathPoint before;
        QPointF from;  // before, placed
        for (std::int32_t line = 1; line <= lines; ++line) {
            const PathPoint after = converted ? record_->ConvertedAfter(line) : record_->SourceAfter(line);
            const bool known = after.Known();
            const QPointF to = known ? place(after) : QPointF();
            if (known && before.Known()) {
                const MoveKind kind = record_->Kind(line);
                Stroke& stroke = kind == MoveKind::Rapid ? rapid : feed;
                if (kind == MoveKind::Clockwise || kind == MoveKind::CounterClockwise) {
                    const ArcGeometry arc = ArcOf(*record_, line, before, after);
                    const QPointF centre = place(arc.Centre);
                    const double reach = std::max(arc.Radius, arc.EndRadius) * scale_ +
                                         std::fabs(Axis(after, arc.Axes.Third) - Axis(before, arc.Axes.Third)) * scale_;
                    if (area.adjusted(-reach, -reach, reach, reach).contains(centre)) {
                        stroke.Begin(from);
                        const int steps = ArcSteps(arc, arc.Radius * scale_, MostArcSteps);
                        for (int k = 1; k <= steps; ++k) stroke.LineTo(place(ArcPoint(arc, before, after, double(k) / steps)));
                    }
                } else if (!OutsideTogether(from, to, area)) {
                    stroke.Begin(from);
                    stroke.LineTo(to);
                }
            }
            before = after;
            from = to;
        }
    };
    draw(false, rapidPen, feedPen);
    draw(true, convertedRapidPen, convertedFeedPen);
}

QImage ToolpathView::Picture() {
    RenderCache();
    QImage picture = cache_.copy();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawOverlay(painter);
    return picture;
}

void ToolpathView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!record_ || record_->Lines() == 0) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter, tr("表示するパスがありません"));
        return;
    }
    if (!cacheValid_ || cache_.isNull()) RenderCache();
    // The kept picture where the present view puts it, until the new one is drawn.
    const double factor = scale_ / cacheScale_;
    const QPointF shift((cacheCentre_.x() - centre_.U) * scale_, -(cacheCentre_.y() - centre_.V) * scale_);
    painter.save();
    painter.translate(width() / 2.0 + shift.x(), height() / 2.0 + shift.y());
    painter.scale(factor, factor);
    painter.translate(-width() / 2.0, -height() / 2.0);
    painter.drawImage(QPointF(0, 0), cache_);
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawOverlay(painter);
}

// The chosen and the marked move over the picture, and the axes.
void ToolpathView::DrawOverlay(QPainter& painter) const {
    auto drawMove = [&](std::int32_t line, const QColor& colour) {
        if (!record_ || line < 1 || line > record_->Lines()) return;
        const PathPoint before = record_->SourceAfter(line - 1);
        const PathPoint after = record_->SourceAfter(line);
        QPen pen(colour, 3.0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (!after.Known()) return;
        const QPointF end = ToWidget(Project(after));
        painter.drawEllipse(end, 4.0, 4.0);
        if (!before.Known()) return;
        const MoveKind kind = record_->Kind(line);
        std::vector<QPointF> points{ToWidget(Project(before))};
        if (kind == MoveKind::Clockwise || kind == MoveKind::CounterClockwise) {
            const ArcGeometry arc = ArcOf(*record_, line, before, after);
            const int steps = ArcSteps(arc, arc.Radius * scale_, MostArcSteps);
            for (int k = 1; k <= steps; ++k) points.push_back(ToWidget(Project(ArcPoint(arc, before, after, double(k) / steps))));
        } else {
            points.push_back(end);
        }
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    };
    drawMove(selected_, SelectedColour);
    drawMove(marked_, MarkedColour);
    // Where the converted program stands elsewhere than the source: a ring around each end.
    if (record_ && marked_ > 0) {
        const PathPoint converted = record_->ConvertedAfter(marked_);
        if (converted.Known()) {
            QPen pen(MarkedColour, 2.0);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.drawEllipse(ToWidget(Project(converted)), 8.0, 8.0);
        }
    }
    DrawAxes(painter);
}

void ToolpathView::DrawAxes(QPainter& painter) const {
    constexpr double Length = 24.0;
    const QPointF origin(16.0 + Length, height() - 16.0 - Length);
    const Plane zero = Project(PathPoint{0, 0, 0});
    const struct {
        PathPoint unit;
        const char* name;
        QColor colour;
    } axes[] = {{{1, 0, 0}, "X", QColor(200, 40, 40)}, {{0, 1, 0}, "Y", QColor(40, 150, 40)}, {{0, 0, 1}, "Z", QColor(40, 40, 200)}};
    for (const auto& axis : axes) {
        const Plane p = Project(axis.unit);
        const QPointF direction(p.U - zero.U, -(p.V - zero.V));
        if (std::hypot(direction.x(), direction.y()) < 0.1) continue;
        QPen pen(axis.colour, 1.5);
        painter.setPen(pen);
        const QPointF tip = origin + direction * Length;
        painter.drawLine(origin, tip);
        painter.drawText(tip + direction * 6.0 + QPointF(-4, 4), QString::fromLatin1(axis.name));
    }
}

void ToolpathView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The kept picture is for the old size. A fitted view fits again; otherwise the view
    // keeps its centre and scale.
    cacheValid_ = false;
}

void ToolpathView::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0.0) ZoomAt(event->position(), std::pow(1.25, steps));
    event->accept();
}

void ToolpathView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressedAt_ = draggedTo_ = event->position();
    dragging_ = false;
}

void ToolpathView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPointF at = event->position();
    if (!dragging_ && (at - pressedAt_).manhattanLength() < 4.0) return;
    dragging_ = true;
    PanBy(at - draggedTo_);
    draggedTo_ = at;
}

void ToolpathView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (dragging_) {
        dragging_ = false;
        return;
    }
    const std::int32_t line = LineNear(event->position());
    if (line == 0) return;
    SelectLine(line);
    if (LineClicked) LineClicked(line);
}
