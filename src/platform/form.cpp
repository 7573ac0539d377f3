#include "platform/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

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

}  // namespace

Form::Form(std::string name, QWidget* parent) : QDialog(parent), name_(std::move(name)) {
    setObjectName(QString::fromStdString(name_));
}

Form::~Form() = default;

void Form::load() {
    loaded_ = true;
    Form_Load();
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
