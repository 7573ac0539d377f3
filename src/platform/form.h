#pragma once
// Windows with a load, show and unload life: a window loads at its first touch, shows modeless or
// modal, hides, and unloads; its unload handlers may cancel. A window reached again after its unload
// loads afresh with its design values.
#include <QDialog>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWindow;

namespace platform {

// Why a window is asked to close (the main window's query-unload reads it).
enum CloseReason : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

class Form : public QDialog {
    Q_OBJECT
  public:
    explicit Form(std::string name, QWidget* parent = nullptr);
    ~Form() override;

    const std::string& formName() const { return name_; }

    void Show();       // modeless
    void ShowModal();  // returns when the window has been hidden or unloaded
    void Hide();
    // Runs query-unload and unload; returns false when a handler cancelled.
    bool Unload(int reason = vbFormCode);

    bool isLoaded() const { return loaded_; }
    bool isShownModal() const { return modal_; }
    // Its query-unload or unload handlers are running.
    bool isUnloading() const { return unloading_; }

    // Removes (false) or restores (true) the Close box; with it removed, Alt+F4 and Esc do nothing. A shown
    // window stays shown, and a modal run goes on.
    void setCloseBoxEnabled(bool enabled);
    bool closeBoxEnabled() const { return closeBoxEnabled_; }

    // Called once by FormSlot right after construction.
    void load();

    // Makes this the program's main window: every other window is owned by it, so that the window manager
    // keeps them in front of it.
    void becomeMainWindow();

    // A window centred on the screen (the default) stands in the middle of the screen's free area, frame and
    // all, at its first showing after each loading; one whose frame the window manager draws only after that
    // showing is centred again once the frame is known, unless the user has moved it meanwhile. Off, the
    // window system places it at that showing, or the window's own code does at each of its showings.
    // Afterwards the window stays where it stands: when its own contents change its fixed size while it is
    // shown (only a centred one), and when it is shown again without having been unloaded (a window its own
    // code places excepted), it is centred again if it stood centred, else it keeps its own centre where the
    // user left it; either way it stays on the screen.
    void setCentredOnScreen(bool centred) { centredOnScreen_ = centred; }
    bool centredOnScreen() const { return centredOnScreen_; }

  protected:
    virtual void Form_Load() {}
    // Return true to cancel the close.
    virtual bool Form_QueryUnload(int /*reason*/) { return false; }
    virtual bool Form_Unload() { return false; }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    friend class FormRegistry;
    void placeAtShowing(bool placedByItsCode);
    void centre();
    void centreOnceFramed();
    std::string name_;
    bool centredOnScreen_ = true;
    QSize shownSize_;  // the size it had when it was last placed
    bool shownSinceLoad_ = false;
    QRect hiddenFrame_;  // where its frame stood when it was last hidden
    bool centreWhenFramed_ = false;
    QPoint centredAt_;  // where its inside stood when it was centred at its first showing
    bool loaded_ = false;
    bool modal_ = false;
    bool unloading_ = false;
    bool closeBoxEnabled_ = true;
};

// The frame the window manager has drawn around a window, none before it has framed it. An empty reader
// (the default) asks the window system; tests stand in for a window manager with one of their own.
using FrameReader = std::function<QMargins(const QWindow&)>;
void setFrameReader(FrameReader reader);

// The look of most of the program's windows: `caption`, a fixed single border without minimise or
// maximise button, the Close box, and the bold 8.25-point font.
void UseFixedDialogLook(Form& form, const QString& caption);
// The widest a window can be and still stand whole on the screen: the screen's free width less the frame
// the window manager draws around it.
int WidestOnScreen(const QWidget& window);
// Room a title bar takes beside its caption: the window's icon and up to three boxes (Close, and the
// minimise and maximise boxes some window managers draw whatever a window asks for), about 24 px each, and
// the frame and the padding on either side, about 8 px.
inline constexpr int kTitleBarRoom = 4 * 24 + 2 * 8;
// The width a window needs for its whole caption in the title bar (0 for a window without one).
int CaptionWidth(const QWidget& window);
// Widens a window that is narrower than its caption needs, around its centre or keeping its left edge. A
// window laid out in a column keeps that width through its layout's later passes.
void WidenToCaption(QWidget& window, bool aroundCentre);
// Once a shown window has handled `handled`: widens it again when its layout or its caption changed.
void KeepWideForCaption(QWidget& window, const QEvent& handled);
// Removes (true) or restores (false) a window's Close command: its Close box, Alt+F4 and, for a window
// without a Cancel button, Esc. The title bar stays.
void DisableCloseButton(Form& form, bool flag);

// Every window slot of the program; forgets them all between tests and at the end.
class FormRegistry {
  public:
    static FormRegistry& instance();
    void add(std::function<void()> reset) { resets_.push_back(std::move(reset)); }
    // Destroys every window and every window that was unloaded.
    void resetAll();
    // Keeps an unloaded window alive until resetAll: a handler of it may still be running.
    void retire(std::unique_ptr<Form> form) { retired_.push_back(std::move(form)); }

  private:
    std::vector<std::function<void()>> resets_;
    std::vector<std::unique_ptr<Form>> retired_;
};

// The default instance of one window class: get() loads it at first touch.
template <class F>
class FormSlot {
  public:
    FormSlot() {
        FormRegistry::instance().add([this] { form_.reset(); });
    }
    F& get() {
        if (form_ && !form_->isLoaded()) FormRegistry::instance().retire(std::move(form_));
        if (!form_) {
            form_ = std::make_unique<F>();
            form_->load();
        }
        return *form_;
    }
    F* operator->() { return &get(); }
    bool loaded() const { return form_ && form_->isLoaded(); }
    // Unloads the window only when it is loaded (touching it would load it first).
    bool unloadIfLoaded(int reason = vbFormCode) { return !loaded() || form_->Unload(reason); }

  private:
    std::unique_ptr<F> form_;
};

}  // namespace platform
