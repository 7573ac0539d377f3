#include "platform/controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDate>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/clock.h"

static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

namespace platform {

void initResources() {
    static const bool once = (registerResources(), true);
    (void)once;
}

QString fromBytes(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toBytes(const QString& text) {
    const QByteArray b = text.toLatin1();
    return {b.constData(), static_cast<size_t>(b.size())};
}

// --- Label

Label* AddNamedLabel(QBoxLayout& layout, const char* name, const QString& text) {
    auto* label = new Label(text);
    label->setObjectName(name);
    layout.addWidget(label);
    return label;
}

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {
    restyle();
}

void Label::setForeColor(QRgb rgb) {
    fore_ = rgb;
    restyle();
}

void Label::setBackColor(QRgb rgb) {
    back_ = rgb;
    hasBack_ = true;
    restyle();
}

void Label::setBordered(bool bordered) {
    bordered_ = bordered;
    restyle();
}

void Label::restyle() {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(fore_));
    if (hasBack_) pal.setColor(QPalette::Window, QColor(back_));
    setPalette(pal);
    setAutoFillBackground(hasBack_);
    if (bordered_) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
        setAlignment(Qt::AlignCenter);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

// --- UpDown

namespace {
QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}
}  // namespace

UpDown::UpDown(int min, int max, int value, QWidget* parent)
    : QWidget(parent),
      min_(min),
      max_(max),
      value_(std::clamp(value, min, max)),
      up_(arrowButton(Qt::UpArrow, this)),
      down_(arrowButton(Qt::DownArrow, this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(up_);
    box->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { stepDown(); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void UpDown::setValue(int v) {
    const int clamped = std::clamp(v, min_, max_);
    if (clamped == value_) return;
    value_ = clamped;
    if (onChange) onChange();
}

QSize UpDown::sizeHint() const {
    return {18, 24};
}

// --- StatusBar

StatusBar::StatusBar(int panels, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (int i = 0; i < panels; ++i) {
        auto* p = new QLabel(this);
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setContentsMargins(4, 0, 4, 0);
        addPermanentWidget(p, 1);
        panels_.push_back(p);
    }
    refreshDate();
}

std::string StatusBar::panel(int index) const {
    if (index < 1 || index > static_cast<int>(panels_.size())) return {};
    return toBytes(panels_[static_cast<size_t>(index - 1)]->text());
}

void StatusBar::setPanel(int index, const std::string& text) {
    if (index < 1 || index >= static_cast<int>(panels_.size())) return;
    panels_[static_cast<size_t>(index - 1)]->setText(fromBytes(text));
    // The date panel follows the calendar without a timer of its own: every status change looks again.
    refreshDate();
}

void StatusBar::showEvent(QShowEvent* event) {
    refreshDate();
    QStatusBar::showEvent(event);
}

void StatusBar::refreshDate() {
    // The date is shown only, never read back by the program: the system's calendar is the right source.
    if (panels_.empty()) return;
    panels_.back()->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

// --- RichText

RichText::RichText(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The pane grows for the whole run: an undo history of every append would grow with it.
    document()->setUndoRedoEnabled(false);
}

void RichText::setText(const std::string& bytes) {
    text_ = bytes;
    pendingCR_ = false;
    shownLineLength_ = 0;
    {
        // One change notice per assignment: the clear before new text is not a change of its own.
        const QSignalBlocker quiet(bytes.empty() ? nullptr : this);
        clear();
    }
    render(bytes);
}

void RichText::append(const std::string& bytes) {
    if (bytes.empty()) return;
    text_ += bytes;
    render(bytes);
}

void RichText::render(const std::string& bytes) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        const bool lfOfPair = pendingCR_ && c == '\n';
        pendingCR_ = c == '\r';
        if (lfOfPair) continue;
        const bool lineEnd = c == '\r' || c == '\n';
        // Data without line ends (a binary download) would make one ever longer line, which the pane lays
        // out again on every append: the display wraps it; the kept bytes stay as they came.
        if (!lineEnd && shownLineLength_ == kLongestShownLine) {
            shown += QChar('\n');
            shownLineLength_ = 0;
        }
        shown += lineEnd ? QChar('\n') : QChar(static_cast<uchar>(c));
        shownLineLength_ = lineEnd ? 0 : shownLineLength_ + 1;
    }
    if (shown.isEmpty()) return;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(shown);
}

// --- Animation

Animation::Animation(QWidget* parent) : QWidget(parent) {}

Animation::~Animation() = default;

bool Animation::open(const QString& clip) {
    close();
    initResources();
    const QImage strip(clip);
    const int frames = strip.text(QStringLiteral("frames")).toInt();
    if (strip.isNull() || frames < 1 || strip.width() % frames != 0) return false;
    const int w = strip.width() / frames;
    for (int i = 0; i < frames; ++i) frames_.push_back(strip.copy(i * w, 0, w, strip.height()));
    const int interval = strip.text(QStringLiteral("interval")).toInt();
    intervalMs_ = interval > 0 ? interval : 100;
    updateGeometry();
    update();
    return true;
}

void Animation::play(bool repeat) {
    if (frames_.empty()) return;
    repeat_ = repeat;
    current_ = 0;
    if (!timer_) timer_ = std::make_unique<Timer>([this] { advance(); });
    timer_->setInterval(intervalMs_);
    timer_->setEnabled(true);
    update();
}

void Animation::stop() {
    if (timer_) timer_->setEnabled(false);
}

void Animation::close() {
    stop();
    frames_.clear();
    current_ = 0;
    update();
}

bool Animation::isPlaying() const {
    return timer_ && timer_->enabled();
}

void Animation::advance() {
    if (current_ + 1 < frameCount())
        ++current_;
    else if (repeat_)
        current_ = 0;
    else
        stop();
    update();
}

QSize Animation::sizeHint() const {
    return frames_.empty() ? QSize(0, 0) : frames_.front().size();
}

void Animation::paintEvent(QPaintEvent*) {
    if (frames_.empty()) return;
    QPainter painter(this);
    const QImage& frame = frames_[static_cast<size_t>(current_)];
    const QPoint topLeft((width() - frame.width()) / 2, (height() - frame.height()) / 2);
    painter.drawImage(topLeft, frame);
}

// --- DropDownList

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this] {
        if (onClick) onClick();
    });
}

void DropDownList::clearEntries() {
    const QSignalBlocker quiet(this);
    clear();
}

std::string DropDownList::entry(int index) const {
    if (index < 0 || index >= count()) return {};
    return toBytes(itemText(index));
}

// --- CodeList

void CodeList::addEntry(const std::string& text, int code) {
    const QSignalBlocker quiet(this);
    const bool first = count() == 0;
    addItem(fromBytes(text), code);
    // A combo box selects its first entry by itself; this list leaves the choice to the program.
    if (first) setCurrentIndex(-1);
}

int CodeList::entryCode(int index) const {
    return itemData(index).toInt();
}

void CodeList::setListIndex(int index) {
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index < count() ? index : -1);
    }
    if (onClick) onClick();
}

bool CodeList::selectCode(int code) {
    const int index = findData(code);
    if (index < 0) return false;
    setListIndex(index);
    return true;
}

std::optional<int> CodeList::selectedCode() const {
    if (currentIndex() < 0) return std::nullopt;
    return entryCode(currentIndex());
}

std::string CodeList::selectedText() const {
    return entry(currentIndex());
}

// --- ValidatedText

ValidatedText::ValidatedText(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The focus can leave through the field itself or its line edit: both are watched, and so is the
    // click that follows a focus change by the mouse. A destroyed filter removes itself.
    qApp->installEventFilter(this);
}

std::string ValidatedText::text() const {
    return toBytes(currentText());
}

void ValidatedText::setText(const std::string& bytes) {
    setEditText(fromBytes(bytes));
}

bool ValidatedText::ownsWidget(const QWidget* widget) const {
    return widget == this || (widget && isAncestorOf(widget));
}

bool ValidatedText::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusOut:
            if (watched->isWidgetType() && ownsWidget(static_cast<QWidget*>(watched)))
                focusLeft(static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (swallowPress_ && watched->isWidgetType()) {
                swallowPress_ = false;
                swallowRelease_ = true;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (swallowRelease_ && watched->isWidgetType()) {
                swallowRelease_ = false;
                return true;
            }
            break;
        default:
            break;
    }
    return QComboBox::eventFilter(watched, event);
}

void ValidatedText::focusLeft(Qt::FocusReason reason) {
    // Another window taking the focus (a box, the field's own pop-up) is no leaving of the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    QWidget* next = QApplication::focusWidget();
    if (validating_ || !onValidate || !next || ownsWidget(next) || next->window() != window()) return;
    validating_ = true;
    const bool cancel = onValidate();
    validating_ = false;
    if (!cancel) return;
    swallowPress_ = reason == Qt::MouseFocusReason;
    setFocus(Qt::OtherFocusReason);
}

// --- ComboBox

void ComboBox::addEntry(const std::string& bytes) {
    addItem(fromBytes(bytes));
}

void ComboBox::setListIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

}  // namespace platform

// --- Option group
namespace platform {

// The group keeps its own exclusivity: Qt's exclusive buttons cannot all be off again once one was on.
OptionGroup::OptionGroup(const QString& title, const std::vector<QString>& captions, QWidget* parent)
    : QGroupBox(title, parent) {
    auto* layout = new QVBoxLayout(this);
    for (const QString& caption : captions) {
        auto* button = new QRadioButton(caption, this);
        button->setAutoExclusive(false);
        const int index = static_cast<int>(buttons_.size());
        connect(button, &QRadioButton::clicked, this, [this, index] { select(index); });
        layout->addWidget(button);
        buttons_.push_back(button);
    }
}

void OptionGroup::setChecked(int index, bool on) {
    const QSignalBlocker quiet(buttons_[static_cast<size_t>(index)]);
    buttons_[static_cast<size_t>(index)]->setChecked(on);
}

void OptionGroup::select(int index) {
    for (int i = 0; i < count(); ++i) setChecked(i, i == index);
    if (index >= 0 && index < count() && onClick) onClick(index);
}

void OptionGroup::deselect(int index) {
    if (index >= 0 && index < count()) setChecked(index, false);
}

void OptionGroup::selectNone() {
    for (int i = 0; i < count(); ++i) setChecked(i, false);
}

int OptionGroup::selected() const {
    for (int i = 0; i < count(); ++i)
        if (buttons_[static_cast<size_t>(i)]->isChecked()) return i;
    return -1;
}

}  // namespace platform
