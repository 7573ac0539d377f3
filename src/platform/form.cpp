#include "platform/form.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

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

}  // namespace

Form::Form(std::string name, QWidget* parent) : QDialog(parent), name_(std::move(name)) {
    setObjectName(QString::fromStdString(name_));
}

Form::~Form() = default;

void Form::load() {
    loaded_ = true;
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

bool Form::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    KeepWideForCaption(*this, *event);
    return handled;
}

void Form::showEvent(QShowEvent* event) {
    // A window placed by code keeps its centre; one nobody placed is centred by the dialog, at its new width.
    WidenToCaption(*this, testAttribute(Qt::WA_Moved));
    // The dialog centres a window nobody placed over its owner, but every window opens where it would
    // without one: it takes its owner once it has been placed. Each showing sets the owner afresh, as a
    // change of flags may have given the window a new platform window.
    QWindow* handle = windowHandle();
    if (handle) handle->setTransientParent(nullptr);
    QDialog::showEvent(event);
    if (handle) handle->setTransientParent(OwnerFor(*this));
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

void CentreOnScreen(QWidget& window) {
    window.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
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
    // A layout with changes pending would redo the window's size at the widening's resize.
    if (QLayout* layout = window.layout()) layout->activate();
    const int needed = CaptionWidth(window);
    const int added = needed - window.width();
    if (added <= 0) return;
    // A minimum the window's own layout respects; a fixed-size layout resets both, and is widened again.
    window.setMaximumWidth(std::max(window.maximumWidth(), needed));
    window.setMinimumWidth(needed);
    if (aroundCentre) window.move(window.x() - added / 2, window.y());
}

void KeepWideForCaption(QWidget& window, const QEvent& handled) {
    // A fixed-size layout sets the width anew whenever its contents change; the window stays where it is.
    const QEvent::Type type = handled.type();
    if (window.isVisible() && (type == QEvent::LayoutRequest || type == QEvent::WindowTitleChange))
        WidenToCaption(window, false);
}

void DisableCloseButton(Form& form, bool flag) {
    // A window whose Close box is customised away keeps its title bar only with this hint.
    if (!form.windowFlags().testFlag(Qt::WindowTitleHint))
        ApplyWindowFlags(form, form.windowFlags() | Qt::WindowTitleHint);
    form.setCloseBoxEnabled(!flag);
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
