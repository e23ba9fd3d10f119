#pragma once

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QPainter;

namespace velloq {

// The score histogram of an item analysis: how many examinees reached each total 0 … full score.
class ScoreHistogram : public QWidget {
    Q_OBJECT

  public:
    explicit ScoreHistogram(QWidget* parent = nullptr);
    void setTotals(std::vector<int> totals, int fullScore);
    // Draws the histogram into rect (also used for the printed report).
    void render(QPainter& painter, const QRect& rect) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<int> m_counts;  // per total
};

// Difficulty against discrimination: one point per item (P across, R up), labelled with its number; the band
// commonly taken as good (P 0.20–0.80, R from 0.20) is shaded.
class DifficultyScatter : public QWidget {
    Q_OBJECT

  public:
    struct Point {
        double p = 0.0;
        double r = 0.0;
        QString label;
    };
    explicit DifficultyScatter(QWidget* parent = nullptr);
    void setPoints(std::vector<Point> points);
    const std::vector<Point>& points() const { return m_points; }
    void render(QPainter& painter, const QRect& rect) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<Point> m_points;
};

}  // namespace velloq
