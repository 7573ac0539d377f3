#include "link/modem_buttons.h"

#include "platform/scoped_flag.h"

ModemButtons::ModemButtons(QWidget& window) : reason_(new platform::Label({}, &window)) {
    // The line keeps its room while empty: the window does not change its size each time the modem is
    // taken or let go.
    reason_->setMinimumHeight(reason_->fontMetrics().height());
}

QBoxLayout& ModemButtons::addBox(QBoxLayout& row) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    row.addWidget(box);
    boxes_.push_back(box);
    return *layout;
}

void ModemButtons::follow() {
    watch_.emplace([this] { show(); });
    show();
}

void ModemButtons::stopFollowing() {
    watch_.reset();
}

bool ModemButtons::talk(const std::function<void()>& exchange) {
    return TalkToModem([this, &exchange] {
        {
            const platform::ScopedFlag own(ownExchange_);
            show();
            exchange();
        }
        // What the exchange leaves behind (a hold it took) keeps the modem after it: the reason may not
        // change at its end.
        show();
    });
}

void ModemButtons::show() {
    const bool kept = !ownExchange_ && ModemBusy();
    for (QWidget* box : boxes_) box->setEnabled(!kept);
    reason_->setCaption(kept ? ModemBusyReason() : "");
}
