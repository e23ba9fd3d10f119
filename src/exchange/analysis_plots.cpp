/*
 * Paints two item-analysis charts, a bar histogram of total scores and a scatter of difficulty
 * against discrimination, on a white background. Both widgets share a title band and plot-area
 * layout, and they draw only through render(), which takes a painter and a rectangle. That lets
 * paintEvent draw the charts on screen and the report draw them into images. Data is replaced with
 * setTotals or setPoints, each of which schedules a repaint.
 */
#include "exchange/analysis_plots.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The plot area is inset from the rectangle by kMargin + 8 = 44 on the left, half of kMargin on
// the right and kMargin at the bottom, leaving room for the axis labels.
constexpr int kMargin = 36;

// The band at the top that holds the title: one line of the painter's font with room around it.
int titleHeight(const QPainter& painter) { return painter.fontMetrics().height() + 6; }

QRect titleBand(const QPainter& painter, const QRect& rect) {
    return QRect(rect.left(), rect.top(), rect.width(), titleHeight(painter));
}

QRect plotArea(const QPainter& painter, const QRect& rect) {
    return rect.adjusted(kMargin + 8, titleHeight(painter) + 4, -kMargin / 2, -kMargin);
}

}  // namespace

ScoreHistogram::ScoreHistogram(QWidget* parent) : QWidget(parent) { setMinimumSize(320, 220); }

void ScoreHistogram::setTotals(std::vector<int> totals, int fullScore) {
    // There is one bin for each total from 0 to fullScore, so a full score of 20 gives 21 bins; a
    // negative full score still gives one bin. Totals outside that range, such as 21 or -1, are
    // not counted.
    m_counts.assign(static_cast<size_t>(std::max(fullScore, 0)) + 1, 0);
    for (int t : totals)
        if (t >= 0 && t < static_cast<int>(m_counts.size())) ++m_counts[static_cast<size_t>(t)];
    update();
}

// Drawing goes through render so the same code also paints into report images.
void ScoreHistogram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    render(painter, rect());
}

void ScoreHistogram::render(QPainter& painter, const QRect& rect) const {
    // save and restore keep the caller's painter state unchanged, which matters when the painter
    // belongs to an image.
    painter.save();
    painter.fillRect(rect, Qt::white);
    const QRect area = plotArea(painter, rect);
    painter.setPen(Qt::black);
    painter.drawText(titleBand(painter, rect), Qt::AlignCenter, u"การแจกแจงคะแนนรวม"_s);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    const int bins = static_cast<int>(m_counts.size());
    const int most = m_counts.empty() ? 0 : *std::max_element(m_counts.begin(), m_counts.end());
    painter.drawText(QRect(rect.left(), area.top() - 8, kMargin, 16), Qt::AlignRight, QString::number(most));
    painter.drawText(QRect(rect.left(), area.bottom() - 8, kMargin, 16), Qt::AlignRight, u"0"_s);
    painter.drawText(QRect(area.left(), area.bottom() + 14, area.width(), 18), Qt::AlignCenter, u"คะแนนรวม"_s);
    // With no bins, or no examinee in any bin, only the axes and labels are drawn; this also
    // avoids dividing by zero in the bar heights.
    if (bins == 0 || most == 0) {
        painter.restore();
        return;
    }
    // A 420-pixel area with 21 bins gives bins 20 pixels wide, and each bar is inset by 1 pixel on
    // each side, so it is 18 pixels wide.
    const double width = static_cast<double>(area.width()) / bins;
    for (int b = 0; b < bins; ++b) {
        // Bar height is proportional to the tallest bin: with a 150-pixel area and a most of 8, a
        // bin of 4 is 75 pixels tall.
        const int h = static_cast<int>(static_cast<double>(area.height()) * m_counts[static_cast<size_t>(b)] / most);
        const QRectF bar(area.left() + b * width + 1, area.bottom() - h, std::max(width - 2, 1.0), h);
        painter.fillRect(bar, QColor(70, 120, 190));
        // Up to 30 bins every bin is numbered; beyond that only every fifth one is, so the labels
        // do not overlap.
        if (bins <= 30 || b % 5 == 0)
            painter.drawText(QRectF(area.left() + b * width, area.bottom() + 1, width, 14), Qt::AlignCenter,
                             QString::number(b));
    }
    painter.restore();
}

DifficultyScatter::DifficultyScatter(QWidget* parent) : QWidget(parent) { setMinimumSize(320, 220); }

void DifficultyScatter::setPoints(std::vector<Point> points) {
    m_points = std::move(points);
    update();
}

void DifficultyScatter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    render(painter, rect());
}

void DifficultyScatter::render(QPainter& painter, const QRect& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, Qt::white);
    const QRect area = plotArea(painter, rect);
    // P from 0 to 1 across, R from −1 to 1 up.
    auto at = [&](double p, double r) {
        return QPointF(area.left() + p * area.width(), area.bottom() - (r + 1.0) / 2.0 * area.height());
    };
    // Shades the rectangle for P 0.2 to 0.8 and R 0.2 to 1 before the axes and points are drawn
    // over it.
    painter.fillRect(QRectF(at(0.2, 1.0), at(0.8, 0.2)), QColor(220, 240, 220));
    painter.setPen(Qt::black);
    painter.drawText(titleBand(painter, rect), Qt::AlignCenter, u"ค่าความยาก (P) กับค่าอำนาจจำแนก (R)"_s);
    painter.drawRect(area);
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawLine(at(0.0, 0.0), at(1.0, 0.0));
    painter.setPen(Qt::black);
    for (double r : {-1.0, 0.0, 1.0})
        painter.drawText(QRectF(rect.left(), at(0, r).y() - 8, kMargin, 16), Qt::AlignRight, QString::number(r));
    for (double p : {0.0, 0.5, 1.0})
        painter.drawText(QRectF(at(p, -1).x() - 20, area.bottom() + 1, 40, 14), Qt::AlignCenter, QString::number(p));
    painter.drawText(QRect(area.left(), area.bottom() + 14, area.width(), 18), Qt::AlignCenter, u"P"_s);
    painter.drawText(QRect(rect.left(), area.top() + area.height() / 2 - 30, 14, 16), Qt::AlignCenter, u"R"_s);
    painter.setBrush(QColor(200, 60, 60));
    for (const Point& point : m_points) {
        // Values outside the axes are clamped, so they appear on the nearest edge rather than off
        // the plot.
        const QPointF c = at(std::clamp(point.p, 0.0, 1.0), std::clamp(point.r, -1.0, 1.0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(c, 3.5, 3.5);
        painter.setPen(Qt::black);
        // The label stands above and right of its point, below it near the top of the plot and left of it near
        // the right edge, so that it stays inside the plot.
        const QFontMetricsF metrics(painter.font());
        // The label starts 5 pixels right of the point and 3 pixels up. It moves below the point
        // if its ascent would cross the top, and left of the point if its width would cross the
        // right edge.
        QPointF at = c + QPointF(5, -3);
        if (at.y() - metrics.ascent() < area.top()) at.setY(c.y() + metrics.ascent() + 3);
        if (at.x() + metrics.horizontalAdvance(point.label) > area.right())
            at.setX(c.x() - 5 - metrics.horizontalAdvance(point.label));
        painter.drawText(at, point.label);
    }
    painter.restore();
}

}  // namespace velloq
