#include "platform/picture_box.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/controls.h"

namespace platform {
namespace {

// Drawing without smoothing: every pixel is one of the colours asked for, as the graphs are read.
void Draw(QImage& image, QRgb colour, int width, Qt::PenCapStyle cap,
          const std::function<void(QPainter&)>& draw) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor::fromRgb(colour)};
    pen.setWidth(width);
    pen.setCapStyle(cap);
    painter.setPen(pen);
    draw(painter);
}

// The pixel a point of the drawing area falls on.
QPoint Pixel(QPointF point) {
    return {static_cast<int>(std::lround(point.x())), static_cast<int>(std::lround(point.y()))};
}

}  // namespace

PictureBox::PictureBox(int width, int height, QWidget* parent)
    : QWidget(parent), image_(width, height, QImage::Format_RGB32), back_(kWhite), fore_(kBlack) {
    setFixedSize(width, height);
    image_.fill(back_);
}

void PictureBox::setBackColor(QRgb rgb) {
    back_ = rgb;
    clear();
}

void PictureBox::clear() {
    image_.fill(back_);
    current_ = {};
    update();
}

void PictureBox::setLineWidth(int pixels) {
    lineWidth_ = std::max(1, pixels);
}

void PictureBox::point(double x, double y) {
    current_ = {x, y};
    Draw(image_, fore_, lineWidth_, Qt::RoundCap, [this](QPainter& p) { p.drawPoint(Pixel(current_)); });
    update();
}

void PictureBox::moveTo(double x, double y) {
    current_ = {x, y};
}

void PictureBox::lineRelative(double dx, double dy, QRgb colour) {
    const QPointF from = current_;
    current_ += QPointF(dx, dy);
    // A line of no length draws nothing: an empty bar stays empty.
    if (Pixel(from) != Pixel(current_))
        Draw(image_, colour, lineWidth_, Qt::FlatCap,
             [&](QPainter& p) { p.drawLine(Pixel(from), Pixel(current_)); });
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

}  // namespace platform
