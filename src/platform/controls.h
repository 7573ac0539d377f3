#pragma once
// Small control wrappers where Qt's defaults differ from what the windows expect.
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QToolButton;

namespace platform {

// Colours the windows use for values: black applied, blue chosen but not applied, red a low battery.
inline constexpr QRgb kBlack = 0x000000;
inline constexpr QRgb kBlue = 0x0000FF;
inline constexpr QRgb kRed = 0xFF0000;

// Converts the program's byte texts (one character per byte) for display.
QString fromBytes(const std::string& bytes);
std::string toBytes(const QString& text);

// A label whose text colour the program sets and tests read back.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text = {}, QWidget* parent = nullptr);
    void setCaption(const std::string& bytes) { setText(fromBytes(bytes)); }
    std::string caption() const { return toBytes(text()); }
    void setForeColor(QRgb rgb);
    QRgb foreColor() const { return fore_; }
    void setBackColor(QRgb rgb);
    void setBordered(bool bordered);

private:
    void restyle();
    QRgb fore_ = kBlack;
    QRgb back_ = 0;
    bool hasBack_ = false;
    bool bordered_ = false;
};

// An up-down: its change handler runs whenever the value changes, by the user or by code.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int min, int max, int value, QWidget* parent = nullptr);
    int value() const { return value_; }
    void setValue(int v);  // clamped to the range
    int min() const { return min_; }
    int max() const { return max_; }
    void stepUp() { setValue(value_ + 1); }
    void stepDown() { setValue(value_ - 1); }
    std::function<void()> onChange;

protected:
    void changeEvent(QEvent* e) override;

private:
    int min_, max_, value_;
    QToolButton* up_;
    QToolButton* down_;
};

// The status bar's numbered panels (1 to 5).
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(int panels, QWidget* parent = nullptr);
    std::string panel(int index) const;
    void setPanel(int index, const std::string& text);

private:
    std::vector<QLabel*> panels_;
};

// The terminal pane: its whole text is one byte string, kept exactly; appending costs the same however
// long the text has grown.
class RichText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit RichText(QWidget* parent = nullptr);
    const std::string& text() const { return text_; }
    void setText(const std::string& bytes);
    void append(const std::string& bytes);

private:
    void render(const std::string& bytes);
    std::string text_;
    bool pendingCR_ = false;
};

}  // namespace platform
