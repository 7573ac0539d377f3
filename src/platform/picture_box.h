#pragma once
// A picture box that a window draws on with a few calls: clear, line width, points and relative lines in
// a colour. What is drawn goes into an image the box keeps, so it survives being covered, resized by the
// layout or repainted, and stays there until the next clear.
#include <QImage>
#include <QPointF>
#include <QWidget>

namespace platform {

class PictureBox : public QWidget {
    Q_OBJECT
  public:
    // The drawing area is `width` x `height` pixels, origin top left, y downwards.
    PictureBox(int width, int height, QWidget* parent = nullptr);

    double scaleWidth() const { return image_.width(); }
    double scaleHeight() const { return image_.height(); }
    QRgb backColor() const { return back_; }
    void setBackColor(QRgb rgb);
    // The colour points are drawn in unless told otherwise.
    QRgb foreColor() const { return fore_; }

    // Fills the area with the back colour; the current point goes back to the origin.
    void clear();
    // In pixels; points and lines drawn from now on.
    void setLineWidth(int pixels);
    int lineWidth() const { return lineWidth_; }
    // A dot as wide as the line width, in the fore colour; it becomes the current point.
    void point(double x, double y);
    // The current point moves without drawing.
    void moveTo(double x, double y);
    // A line from the current point by (dx, dy), ends cut square; its end becomes the current point.
    // Whatever falls outside the area is clipped.
    void lineRelative(double dx, double dy, QRgb colour);
    QPointF currentPoint() const { return current_; }

    // What is drawn, as the box shows it.
    const QImage& image() const { return image_; }
    QSize sizeHint() const override { return image_.size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
    QRgb back_;
    QRgb fore_;
    int lineWidth_ = 1;
    QPointF current_;
};

}  // namespace platform
