#include "platform/form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/dialogs.h"

namespace platform {
namespace {

// setWindowFlags re-creates a window and hides it on the way, and a hidden dialog's modal run ends there.
// A shown window keeps its platform window and is only told the new flags.
void ApplyWindowFlags(QWidget& window, Qt::WindowFlags flags) {
    QWindow* shown = window.isVisible() ? window.windowHandle() : nullptr;
    if (!shown) {
        window.setWindowFlags(flags);
        return;
    }
    window.overrideWindowFlags(flags);
    shown->setFlags(flags);
}

QPointer<Form>& mainWindow() {
    static QPointer<Form> main;
    return main;
}

// The platform window of the program's main window, when it has one and `form` is another window.
QWindow* OwnerFor(const Form& form) {
    const Form* main = mainWindow();
    return main && main != &form ? main->windowHandle() : nullptr;
}

// How far from the middle of the screen a window still counts as standing there: halving odd sizes, and a
// window manager that frames a window a little otherwise than the program's other windows.
constexpr int kCentredSlack = 4;

QRect FreeAreaOfScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

FrameReader& frameReader() {
    static FrameReader reader;
    return reader;
}

// The frame the window manager has drawn around `window` itself, none yet.
QMargins OwnFrame(const QWidget& window) {
    const QWindow* own = window.windowHandle();
    if (!own) return {};
    return frameReader() ? frameReader()(*own) : own->frameMargins();
}

// The frame the window manager draws around `window`: its own once it has had one, before that the frame of
// another window of the program, which the same window manager draws alike.
QMargins FrameOf(const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
    if (const QMargins own = OwnFrame(window); !own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QMargins frame = other != &window && other->isVisible() ? OwnFrame(*other) : QMargins();
        if (!frame.isNull()) return frame;
    }
    return {};
}

// The window's frame as it stands, or would stand once the window manager has framed it.
QRect OuterGeometry(const QWidget& window) {
    return window.geometry().marginsAdded(FrameOf(window));
}

// Puts the window's frame corner at `corner`, moved as little as it takes to stand whole on the screen's free
// area; one larger than that area keeps its title bar and its left edge on it.
void PlaceFrameAt(QWidget& window, QPoint corner) {
    const QRect area = FreeAreaOfScreen();
    if (area.isEmpty()) return;
    const QMargins frame = FrameOf(window);
    const QSize outer = window.size().grownBy(frame);
    corner.setX(std::max(area.left(), std::min(corner.x(), area.left() + area.width() - outer.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.top() + area.height() - outer.height())));
    // move() takes the frame's corner and finds the inside by the frame Qt knows of, which is none until the
    // window manager has framed the window: the inside goes where it stands in the frame.
    const QPoint inside = corner + QPoint(frame.left(), frame.top());
    window.move(inside - (window.geometry().topLeft() - window.pos()));
}

// Puts the window, frame and all, in the middle of the screen's free area.
void CentreOnScreen(QWidget& window) {
    const QRect area = FreeAreaOfScreen();
    const QSize outer = window.size().grownBy(FrameOf(window));
    PlaceFrameAt(window, area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                 (area.height() - outer.height()) / 2));
}

// The window's frame stood at `before`, and the window may have another size now: it keeps the place it had.
// Left in the middle of the screen, it is centred again; moved by the user, it grows or shrinks around its
// own centre, so it does not jump away from where the user put it.
void KeepPlace(QWidget& window, QRect before) {
    const QSize now = window.size().grownBy(FrameOf(window));
    const QPoint shift((now.width() - before.width()) / 2, (now.height() - before.height()) / 2);
    const QPoint centreBefore = before.topLeft() + QPoint(before.width() / 2, before.height() / 2);
    if ((centreBefore - FreeAreaOfScreen().center()).manhattanLength() <= kCentredSlack)
        CentreOnScreen(window);
    else
        PlaceFrameAt(window, before.topLeft() - shift);
}

// The inside of the window has gone further from `from` than the window manager shifts it when it frames it.
bool MovedFrom(const QWidget& window, QPoint from) {
    const QMargins frame = FrameOf(window);
    const QPoint by = window.geometry().topLeft() - from;
    return std::abs(by.x()) > frame.left() + frame.right() || std::abs(by.y()) > frame.top() + frame.bottom();
}

// The events after which a shown window's contents or caption may have given it another size.
bool MayResize(const QEvent& event) {
    return event.type() == QEvent::LayoutRequest || event.type() == QEvent::WindowTitleChange;
}

// The room a caption needs, as an item of a window laid out in a column. Being part of the layout, a layout
// of fixed size keeps the window that wide itself: were the window only widened after each pass of its
// layout, every pass would narrow it and widen it again, and each of these resizes asks the window manager
// for the window's place as last reported, which just after a window is shown may still be the screen's
// corner.
class CaptionRoom : public QSpacerItem {
  public:
    CaptionRoom() : QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed) {}
};

QBoxLayout* ColumnOf(const QWidget& window) {
    auto* box = qobject_cast<QBoxLayout*>(window.layout());
    const bool column =
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
    return column ? box : nullptr;
}

void KeepRoomForCaption(QBoxLayout& column, int width) {
    CaptionRoom* room = nullptr;
    for (int i = 0; i < column.count() && !room; ++i) room = dynamic_cast<CaptionRoom*>(column.itemAt(i));
    if (!room) {
        room = new CaptionRoom;
        column.addItem(room);
    }
    const QMargins margins = column.contentsMargins();
    const int roomWidth = std::max(0, width - margins.left() - margins.right());
    if (room->sizeHint().width() == roomWidth) return;
    room->changeSize(roomWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    column.invalidate();
}

}  // namespace

Form::Form(std::string name, QWidget* parent) : QDialog(parent), name_(std::move(name)) {
    setObjectName(QString::fromStdString(name_));
}

Form::~Form() = default;

void Form::load() {
    loaded_ = true;
    shownSinceLoad_ = false;
    Form_Load();
}

void Form::becomeMainWindow() {
    mainWindow() = this;
}

void Form::Show() {
    if (!loaded_) return;
    show();
    raise();
}

void Form::ShowModal() {
    if (!loaded_) return;
    modal_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{modal_};
    dialogs().runModal(*this);
}

void Form::Hide() {
    if (isVisible()) {
        // Hiding a window shown modally ends its modal run.
        if (modal_)
            done(0);
        else
            hide();
    }
}

bool Form::Unload(int reason) {
    if (!loaded_ || unloading_) return true;
    unloading_ = true;
    const bool cancelled = Form_QueryUnload(reason) || Form_Unload();
    unloading_ = false;
    if (cancelled) return false;
    Hide();
    loaded_ = false;
    return true;
}

void Form::setCloseBoxEnabled(bool enabled) {
    closeBoxEnabled_ = enabled;
    Qt::WindowFlags f = windowFlags();
    f.setFlag(Qt::WindowCloseButtonHint, enabled);
    f.setFlag(Qt::CustomizeWindowHint, !enabled);
    ApplyWindowFlags(*this, f);
}

void Form::centre() {
    CentreOnScreen(*this);
    shownSize_ = size();
}

// Centred at the first showing after its loading; afterwards, shown again, it stays where it stood.
void Form::placeAtShowing(bool placedByItsCode) {
    if (std::exchange(shownSinceLoad_, true)) {
        if (!placedByItsCode) KeepPlace(*this, hiddenFrame_);
    } else if (centredOnScreen_) {
        centre();
        // Centred before the window manager has framed it, it stands off the middle by what the frame adds:
        // it is centred again once the frame is known (at its next event, when it already is).
        centreWhenFramed_ = true;
        centredAt_ = geometry().topLeft();
    }
    shownSize_ = size();
}

void Form::centreOnceFramed() {
    if (!centreWhenFramed_ || OwnFrame(*this).isNull()) return;
    centreWhenFramed_ = false;
    if (!MovedFrom(*this, centredAt_)) centre();
}

bool Form::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    KeepWideForCaption(*this, *event);
    // Its contents gave it another fixed size while it is shown (a text set after it was placed): it keeps
    // its place, centred again when it stood centred. A window the user can resize stays where it stands.
    if (centredOnScreen_ && isVisible() && MayResize(*event) && size() != shownSize_ &&
        minimumSize() == maximumSize()) {
        KeepPlace(*this, QRect(OuterGeometry(*this).topLeft(), shownSize_.grownBy(FrameOf(*this))));
        shownSize_ = size();
    }
    centreOnceFramed();
    return handled;
}

void Form::showEvent(QShowEvent* event) {
    // A window placed by its own code keeps its centre; any other is placed below, or by the dialog, at its
    // new width.
    const bool placedByItsCode = !centredOnScreen_ && testAttribute(Qt::WA_Moved);
    WidenToCaption(*this, placedByItsCode);
    // A spontaneous showing restores a minimised window, which stays where it was.
    if (!event->spontaneous()) placeAtShowing(placedByItsCode);
    // The dialog centres a window nobody placed over its owner, but every window opens where it would
    // without one: it takes its owner once it has been placed. Each showing sets the owner afresh, as a
    // change of flags may have given the window a new platform window.
    QWindow* handle = windowHandle();
    if (handle) handle->setTransientParent(nullptr);
    QDialog::showEvent(event);
    if (handle) handle->setTransientParent(OwnerFor(*this));
    // Placed by nobody, as the dialog leaves a window it placed itself: its own code may place it at its
    // next showing, and otherwise it keeps its place then.
    if (!centredOnScreen_) setAttribute(Qt::WA_Moved, false);
}

void Form::hideEvent(QHideEvent* event) {
    // Hidden, a window may lose its frame, and Qt its place: where the frame stood is kept for its next
    // showing.
    hiddenFrame_ = OuterGeometry(*this);
    QDialog::hideEvent(event);
}

void Form::closeEvent(QCloseEvent* event) {
    // Our own Unload hides the window; a close from the title bar arrives here while still loaded.
    if (!loaded_ || unloading_) {
        event->accept();
        return;
    }
    if (!closeBoxEnabled_ || !Unload(vbFormControlMenu))
        event->ignore();
    else
        event->accept();
}

void Form::reject() {
    // Esc presses a window's cancel button: a window that has one overrides this; the others ignore Esc.
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier) && !closeBoxEnabled_) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UseFixedDialogLook(Form& form, const QString& caption) {
    form.setWindowTitle(caption);
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont bold = form.font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    form.setFont(bold);
}

int WidestOnScreen(const QWidget& window) {
    const QMargins frame = FrameOf(window);
    return FreeAreaOfScreen().width() - frame.left() - frame.right();
}

int CaptionWidth(const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return 0;
    // The title bar's font is the window manager's: most draw it bold in the desktop's font; the window's
    // own font may be wider still.
    QFont titleFont = QGuiApplication::font();
    titleFont.setBold(true);
    const QString& caption = window.windowTitle();
    return std::max(QFontMetrics(titleFont).horizontalAdvance(caption),
                    QFontMetrics(window.font()).horizontalAdvance(caption)) +
           kTitleBarRoom;
}

void WidenToCaption(QWidget& window, bool aroundCentre) {
    QLayout* layout = window.layout();
    // A layout with changes pending would redo the window's size at the widening's resize.
    if (layout) layout->activate();
    const int before = window.width();
    const int needed = CaptionWidth(window);
    if (QBoxLayout* column = ColumnOf(window)) {
        KeepRoomForCaption(*column, needed);
        column->activate();
    } else if (needed > before) {
        // A minimum the window's own layout respects; a fixed-size layout resets both, and is widened again.
        window.setMaximumWidth(std::max(window.maximumWidth(), needed));
        window.setMinimumWidth(needed);
    }
    const int added = window.width() - before;
    if (aroundCentre && added > 0) window.move(window.x() - added / 2, window.y());
}

void KeepWideForCaption(QWidget& window, const QEvent& handled) {
    // A fixed-size layout sets the width anew whenever its contents change; the window stays where it is.
    if (window.isVisible() && MayResize(handled)) WidenToCaption(window, false);
}

void DisableCloseButton(Form& form, bool flag) {
    // A window whose Close box is customised away keeps its title bar only with this hint.
    if (!form.windowFlags().testFlag(Qt::WindowTitleHint))
        ApplyWindowFlags(form, form.windowFlags() | Qt::WindowTitleHint);
    form.setCloseBoxEnabled(!flag);
}

void setFrameReader(FrameReader reader) {
    frameReader() = std::move(reader);
}

FormRegistry& FormRegistry::instance() {
    static FormRegistry registry;
    return registry;
}

void FormRegistry::resetAll() {
    for (auto& reset : resets_) reset();
    retired_.clear();
}

}  // namespace platform
