#include "platform/qt_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"

namespace platform {
namespace {

QMessageBox::Icon iconFor(int style) {
    switch (msgIcon(style)) {
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A message box sizes itself to its text when it is shown and whenever its layout changes; a short text
// leaves its caption cut.
class CaptionedBox : public QMessageBox {
  protected:
    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        KeepWideForCaption(*this, *event);
        return handled;
    }
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        WidenToCaption(*this, true);
    }
};

// The widest the column of a box's text can be with the box whole on the screen, and no wider than Qt
// shows it: what stands beside the column (the icon, the margins) is what the grid needs beyond a column far
// wider than any text.
qreal RoomForText(const QMessageBox& box, QGridLayout& grid, int column) {
    constexpr int kWideColumn = 100000;
    grid.setColumnMinimumWidth(column, kWideColumn);
    grid.invalidate();
    const int beside = grid.totalMinimumSize().width() - kWideColumn;
    const int widest =
        std::min(WidestOnScreen(box), WidestBoxQtShows(box.screen()->availableGeometry().width()));
    return widest - beside;
}

// The widest of a text's lines as Qt's line breaking measures them.
qreal WidestLine(const QFontMetricsF& metrics, const QString& lines) {
    qreal widest = 0;
    for (const QString& line : lines.split(QLatin1Char('\n')))
        widest = std::max(widest, LineWidth(metrics, line));
    return widest;
}

// Lays out each of `lines` that is one of `paths` by the rule of paths in `room`; gives the widest line of
// the paths so laid out.
qreal LayOutPaths(QStringList& lines, const std::vector<std::string>& paths, const QFontMetricsF& metrics,
                  qreal room) {
    qreal widest = 0;
    for (QString& line : lines) {
        // Compared as shown: a byte that is not UTF-8 shows as U+FFFD.
        if (std::none_of(paths.begin(), paths.end(),
                         [&line](const std::string& path) { return QString::fromStdString(path) == line; }))
            continue;
        line = PathLines(line, metrics, room);
        widest = std::max(widest, WidestLine(metrics, line));
    }
    return widest;
}

}  // namespace

int WidestBoxQtShows(int screenWidth) {
    constexpr int kSmallScreen = 1024, kBesideBox = 480, kWidestOnALargeScreen = 1000;
    return screenWidth <= kSmallScreen ? screenWidth
                                       : std::min(screenWidth - kBesideBox, kWidestOnALargeScreen);
}

void setBoxText(QMessageBox& box, const ShownText& text) {
    QStringList lines = withLineBreaks(fromShown(text)).split(QLatin1Char('\n'));
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (label && grid) {  // else not the layout Qt 6 gives its boxes
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        const qreal widest =
            LayOutPaths(lines, text.paths(), QFontMetricsF(label->font()), RoomForText(box, *grid, column));
        // The column's minimum adds to what its label needs, so a box without a path keeps its size; the box
        // sizes itself from its layout's minimum whenever it is shown or laid out again. The label lays its
        // lines out at fractions of a pixel: a width rounded down would break a path.
        grid->setColumnMinimumWidth(column, static_cast<int>(std::ceil(widest)));
    }
    box.setText(lines.join(QLatin1Char('\n')));
}

void setUpMessageBox(QMessageBox& box, const ShownText& text, int style, const std::string& title) {
    box.setIcon(iconFor(style));
    box.setWindowTitle(fromBytes(title));
    // Plain: modem texts hold angle brackets ("<EOP>") that must not be taken for markup.
    box.setTextFormat(Qt::PlainText);
    setBoxText(box, text);
    switch (msgButtons(style)) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
    }
    box.setWindowModality(Qt::ApplicationModal);
    // There is no system-wide modality here; the nearest is staying above every other window.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, (style & vbSystemModal) != 0);
}

int boxResult(QMessageBox::StandardButton pressed, int style) {
    switch (pressed) {
        case QMessageBox::Ok:
            return vbOK;
        case QMessageBox::Cancel:
            return vbCancel;
        case QMessageBox::Yes:
            return vbYes;
        case QMessageBox::No:
            return vbNo;
        default:
            break;
    }
    switch (msgButtons(style)) {
        case MsgButtons::OkCancel:
            return vbCancel;
        case MsgButtons::YesNo:
            return vbNo;
        case MsgButtons::Ok:
            break;
    }
    return vbOK;
}

int QtDialogs::messageBox(const ShownText& text, int style, const std::string& title) {
    // No parent: a window that goes away while the box is up must not take the box with it.
    CaptionedBox box;
    setUpMessageBox(box, text, style, title);
    box.exec();
    return boxResult(box.standardButton(box.clickedButton()), style);
}

void QtDialogs::runModal(Form& form) {
    // Modality takes effect only when a window is shown afresh.
    if (form.isVisible()) form.hide();
    form.exec();
}

}  // namespace platform
