/*
 * Paints a folder, a tool path diagram and a badge with QPainter, each on a new pixmap of the size
 * asked for. The drawing runs from back to front, so the order of the calls decides what covers
 * what. No state is kept between calls, but within one picture the painter's pen, brush and font
 * carry over from step to step. QPixmap needs the QGuiApplication to exist first.
 */
#include "Pictures.h"

#include <cmath>
#include <iterator>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// A new QPixmap has undefined contents, so it is cleared here; the parts a shape leaves uncovered,
// such as the badge's corners, stay see-through.
QPixmap Transparent(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Leaves the painter with no pen and the arrow's colour as brush, so callers set both again before
// they draw text or shapes.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // Too short to give a direction: dividing by a length near zero would spoil the head.
    if (length < 1.0) return;
    // u points along the arrow and n across it. From (0,0) to (10,0) the head's corners are
    // (10,0), (2,4) and (2,-4).
    const QPointF u = d / length, n(-u.y(), u.x());
    const QPolygonF head{to, to - u * 8.0 + n * 4.0, to - u * 8.0 - n * 4.0};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

}  // namespace

QPixmap FolderPicture(QSize size) {
    QPixmap pixmap = Transparent(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out on a 32 by 32 grid; at 16 by 16 everything halves, the
    // outline's width included, and a size that is not square stretches the folder.
    p.scale(size.width() / 32.0, size.height() / 32.0);
    const QColor edge(150, 110, 20);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(QColor(240, 190, 70));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(15, 11);
    back.lineTo(29, 11);
    back.lineTo(29, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 215, 110));
    p.drawPolygon(QPolygonF{{3, 26}, {6, 14}, {31, 14}, {29, 26}});
    return pixmap;
}

// The path and the tool have fixed pixel sizes and hang from the origin, so a larger size adds
// room instead of enlarging them. The tool reaches x = 28 + 160 + 9 = 197 and y = h - 70 - 105 -
// 70 = h - 245, which makes about 197 by 245 the least that shows it whole.
QPixmap ConversionPicture(QSize size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(225, 236, 248));
    sky.setColorAt(1, QColor(250, 252, 255));
    p.fillRect(pixmap.rect(), sky);

    // Work plane with a grid; the origin sits near the lower left.
    const QPointF origin(28, h - 70);
    p.setPen(QPen(QColor(200, 212, 228), 1));
    for (double x = origin.x(); x < w - 10; x += 20) p.drawLine(QPointF(x, 20), QPointF(x, origin.y()));
    for (double y = origin.y(); y > 20; y -= 20) p.drawLine(QPointF(origin.x(), y), QPointF(w - 12, y));
    Arrow(p, origin, QPointF(w - 14, origin.y()), QColor(60, 70, 90));
    Arrow(p, origin, QPointF(origin.x(), 18), QColor(60, 70, 90));
    QFont axis(QStringLiteral("Sans Serif"));
    axis.setPixelSize(12);
    axis.setBold(true);
    p.setFont(axis);
    // Arrow left no pen, and text is drawn with the pen.
    p.setPen(QColor(60, 70, 90));
    p.drawText(QPointF(w - 22, origin.y() + 16), QStringLiteral("X"));
    p.drawText(QPointF(origin.x() - 18, 28), QStringLiteral("Y"));

    // Absolute positions, each measured from the origin.
    const QPointF points[] = {origin + QPointF(40, -40), origin + QPointF(120, -60), origin + QPointF(80, -125),
                              origin + QPointF(160, -105)};
    p.setPen(QPen(QColor(120, 140, 170), 1.2, Qt::DashLine));
    for (const QPointF& point : points) p.drawLine(origin, point);

    // The same path as increments, each measured from the point before.
    for (std::size_t i = 1; i < std::size(points); ++i) Arrow(p, points[i - 1], points[i], QColor(215, 95, 30));
    p.setPen(QPen(QColor(40, 60, 110), 1.5));
    p.setBrush(Qt::white);
    // Drawn after the lines and arrows, so that the dots cover the ends that meet in them.
    for (const QPointF& point : points) p.drawEllipse(point, 4, 4);

    // An end mill standing over the last point.
    const QPointF tip = points[std::size(points) - 1];
    QLinearGradient steel(tip.x() - 7, 0, tip.x() + 7, 0);
    steel.setColorAt(0, QColor(150, 155, 165));
    steel.setColorAt(0.5, QColor(235, 238, 242));
    steel.setColorAt(1, QColor(120, 125, 135));
    p.setPen(QPen(QColor(70, 75, 85), 1));
    p.setBrush(steel);
    // Ends 6 above the point, clear of the dot's radius of 4.
    p.drawRect(QRectF(tip.x() - 6, tip.y() - 46, 12, 40));
    p.drawRect(QRectF(tip.x() - 9, tip.y() - 70, 18, 24));

    QFont caption(QStringLiteral("Sans Serif"));
    caption.setPixelSize(20);
    caption.setBold(true);
    p.setFont(caption);
    const QRectF band(0, h - 44, w, 36);
    p.setPen(QColor(40, 60, 110));
    p.drawText(band, Qt::AlignCenter, QStringLiteral("G90  \u2192  G91"));
    return pixmap;
}

QPixmap BadgePicture(QSize size) {
    QPixmap pixmap = Transparent(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the whole 1.5 wide outline, half of which falls outside the rectangle,
    // within the pixmap.
    const QRectF r = QRectF(pixmap.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient face(0, 0, 0, r.height());
    face.setColorAt(0, QColor(240, 130, 60));
    face.setColorAt(1, QColor(200, 80, 25));
    p.setPen(QPen(QColor(140, 55, 15), 1.5));
    p.setBrush(face);
    p.drawRoundedRect(r, r.width() * 0.18, r.width() * 0.18);

    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    // The lower limits keep small icons at a usable font size: at 16 pixels r is 13 high, 0.42 of
    // it gives 5, and 8 is used.
    font.setPixelSize(qMax(8, static_cast<int>(r.height() * 0.42)));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(r.left(), r.top(), r.width(), r.height() * 0.55), Qt::AlignCenter, QStringLiteral("\u0394"));
    font.setPixelSize(qMax(6, static_cast<int>(r.height() * 0.3)));
    p.setFont(font);
    p.drawText(QRectF(r.left(), r.top() + r.height() * 0.5, r.width(), r.height() * 0.45), Qt::AlignCenter,
               QStringLiteral("G91"));
    return pixmap;
}
