#include "platform/controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDate>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/clock.h"
#include "platform/form.h"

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

QString fromShown(const ShownText& text) {
    return QString::fromStdString(text.utf8());
}

QString withLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

qreal LineWidth(const QFontMetricsF& metrics, const QString& line) {
    if (line.isEmpty()) return 0;
    return metrics.horizontalAdvance(line) + std::max<qreal>(0, -metrics.rightBearing(line.back()));
}

QString PathLines(const QString& path, const QFontMetricsF& metrics, qreal room) {
    QStringList lines{QString()};
    for (qsizetype start = 0; start < path.size();) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'), start);
        const qsizetype end = slash < 0 ? path.size() : slash + 1;
        const QString part = path.mid(start, end - start);
        if (!lines.last().isEmpty() && LineWidth(metrics, lines.last() + part) > room)
            lines.append(QString());
        lines.last() += part;
        start = end;
    }
    return lines.join(QLatin1Char('\n'));
}

// --- Label

Label* AddNamedLabel(QBoxLayout& layout, const char* name, const QString& text) {
    auto* label = new Label(text);
    label->setObjectName(name);
    layout.addWidget(label);
    return label;
}

Label::Label(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    restyle();
}

void Label::setText(const QString& text) {
    caption_ = toBytes(text);
    const QString shown = withLineBreaks(text);
    QLabel::setText(showsPath_ ? PathLines(shown, QFontMetricsF(font()), roomForPath()) : shown);
}

// The widest a line can be without making the label's window wider than the screen: the window's room on
// the screen less what stands beside the label's text.
qreal Label::roomForPath() const {
    QWidget* shownIn = window();
    if (QLayout* layout = shownIn->layout()) layout->activate();
    return WidestOnScreen(*shownIn) - (shownIn->width() - contentsRect().width());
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
        // A panel may show a modem's reply: it is never read as markup.
        p->setTextFormat(Qt::PlainText);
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
//
// The document keeps the shown text, one character a byte. A line break is either the end of a block, whose
// user state records the bytes that made it, or a line separator inside a block, which always stands for
// CR LF (the line end of every packet shown). Text set as a whole keeps a block a line, as a plain text box
// lays it out. Appended text, which is how a pane grows for a whole run, gathers its CR LF lines into
// blocks of some size: the document keeps a layout for every block it has shown, and a block a line would
// cost several times the text itself.

namespace {

// A block's end; the last block has none (-1, the default user state).
enum LineEnd : int { kWrapped = 0, kCR = 1, kLF = 2, kCRLF = 3 };

// Appended lines end their block once it holds this many characters.
constexpr int kBlockCharacters = 256;
// Data without line ends (a binary download) would make one ever longer line, which the pane lays out
// again on every append: the display breaks it after this many characters; the bytes stay as they came.
constexpr int kLongestShownLine = 1000;

const char* lineEndBytes(int lineEnd) {
    switch (lineEnd) {
        case kCR:
            return "\r";
        case kLF:
            return "\n";
        case kCRLF:
            return "\r\n";
        default:
            return "";
    }
}

// The text one write adds to the document, and the ends of the blocks it closes, in order.
class Addition {
  public:
    Addition(RichText::Tail& tail, bool gatherLines, size_t bytes) : tail_(tail), gatherLines_(gatherLines) {
        shown.reserve(static_cast<qsizetype>(bytes));
    }

    void character(char c) {
        if (tail_.lineLength == kLongestShownLine) blockBreak(kWrapped);
        shown += QChar(static_cast<uchar>(c));
        ++tail_.lineLength;
        ++tail_.blockLength;
    }

    void lineBreak(LineEnd end) {
        if (end != kCRLF || !gatherLines_ || tail_.blockLength >= kBlockCharacters) {
            blockBreak(end);
            return;
        }
        shown += QChar(QChar::LineSeparator);
        tail_.lineLength = 0;
        ++tail_.blockLength;
    }

    QString shown;
    std::vector<LineEnd> blockEnds;

  private:
    void blockBreak(LineEnd end) {
        shown += QChar('\n');
        blockEnds.push_back(end);
        tail_.lineLength = 0;
        tail_.blockLength = 0;
    }

    RichText::Tail& tail_;
    const bool gatherLines_;
};

}  // namespace

RichText::RichText(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The pane grows for the whole run: an undo history of every append would grow with it.
    document()->setUndoRedoEnabled(false);
}

std::string RichText::text() const {
    return bytesBetween(0, document()->characterCount());
}

std::string RichText::bytesBetween(int from, int to) const {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(std::max(to - from, 0)));
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const QString shown = block.text();
        const int end = block.position() + static_cast<int>(shown.size());
        for (int at = std::max(from, block.position()); at < std::min(to, end); ++at) {
            const QChar c = shown[at - block.position()];
            if (c == QChar::LineSeparator)
                bytes += "\r\n";
            else
                bytes += static_cast<char>(c.unicode());
        }
        if (to > end) bytes += lineEndBytes(block.userState());
    }
    return bytes;
}

// Qt's own copy gives the text as laid out: a break the display made becomes a line feed, and U+00A0 a
// blank. The copy is the selection's bytes instead, one character a byte as the pane shows them, and
// nothing else: a copy in markup would carry the display's breaks again.
QMimeData* RichText::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    auto* copied = new QMimeData;
    copied->setText(fromBytes(bytesBetween(selection.selectionStart(), selection.selectionEnd())));
    return copied;
}

void RichText::setText(const std::string& bytes) {
    tail_ = {};
    {
        // One change notice per assignment: the clear before new text is not a change of its own.
        const QSignalBlocker quiet(bytes.empty() ? nullptr : this);
        clear();
    }
    write(bytes, false);
}

void RichText::append(const std::string& bytes) {
    write(bytes, true);
}

void RichText::write(const std::string& bytes, bool gatherLines) {
    if (bytes.empty()) return;
    Addition addition(tail_, gatherLines, bytes.size());
    size_t i = 0;
    // A CR that ended the last write was shown as a block's end: this LF joins that end.
    if (tail_.pendingCR && bytes[0] == '\n') {
        document()->lastBlock().previous().setUserState(kCRLF);
        i = 1;
    }
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            addition.lineBreak(kCRLF);
            ++i;
        } else if (c == '\r' || c == '\n') {
            addition.lineBreak(c == '\r' ? kCR : kLF);
        } else {
            addition.character(c);
        }
    }
    tail_.pendingCR = bytes.back() == '\r';
    if (addition.shown.isEmpty()) return;
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(addition.shown);
    // The blocks this write closed are the ones before the last.
    QTextBlock block = document()->lastBlock();
    for (auto e = addition.blockEnds.rbegin(); e != addition.blockEnds.rend(); ++e) {
        block = block.previous();
        block.setUserState(*e);
    }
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
        connect(button, &QRadioButton::clicked, this,
                [this, index](bool checked) { clicked(index, checked); });
        layout->addWidget(button);
        buttons_.push_back(button);
    }
}

void OptionGroup::setChecked(int index, bool on) {
    const QSignalBlocker quiet(buttons_[static_cast<size_t>(index)]);
    buttons_[static_cast<size_t>(index)]->setChecked(on);
}

// Without Qt's exclusivity a click turns the selected option off again: it is put back as it was.
void OptionGroup::clicked(int index, bool checked) {
    if (checked)
        select(index);
    else
        setChecked(index, true);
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
