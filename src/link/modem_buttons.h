#pragma once
// A window's buttons that talk to the modem follow its availability: while another exchange or a hold keeps
// the modem they are off, and a line of the window says why; once it is free they are as the window's own
// rules have them again. They sit in boxes of their own, and only the boxes go off and on, so each button
// keeps what its window last set for it, also while it was kept off.
#include <QBoxLayout>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "link/conversation.h"
#include "platform/controls.h"

class ModemButtons {
  public:
    // The reason line is a child of `window`, which places it in its layout.
    explicit ModemButtons(QWidget& window);
    ModemButtons(const ModemButtons&) = delete;
    ModemButtons& operator=(const ModemButtons&) = delete;

    platform::Label* reasonLine() const { return reason_; }
    // A box at the end of `row` for such buttons: the window adds them to the layout returned.
    QBoxLayout& addBox(QBoxLayout& row);

    // From the window's load to its unload.
    void follow();
    void stopFollowing();

    // The window's own exchange (TalkToModem): while it runs, the modem is busy with this window, and its
    // buttons are the exchange's own steps.
    bool talk(const std::function<void()>& exchange);

  private:
    void show();

    platform::Label* reason_;
    std::vector<QWidget*> boxes_;
    bool ownExchange_ = false;
    std::optional<ModemAvailabilityWatch> watch_;
};
