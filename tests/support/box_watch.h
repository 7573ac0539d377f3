#pragma once
// Message boxes as the test's dialogs answer them, with a look at the program while each one is up (the
// timers run then, and the program must already be in the state the box speaks of).
#include <functional>
#include <string>
#include <utility>

#include "platform/dialogs.h"

namespace testing_support {

class BoxWatch : public platform::Dialogs {
  public:
    BoxWatch(platform::Dialogs& inner, std::function<void()> whileOpen)
        : inner_(inner), whileOpen_(std::move(whileOpen)) {
        platform::setDialogs(this);
    }
    ~BoxWatch() override { platform::setDialogs(&inner_); }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    int messageBox(const platform::ShownText& text, int style, const std::string& title) override {
        whileOpen_();
        return inner_.messageBox(text, style, title);
    }
    void runModal(platform::Form& form) override { inner_.runModal(form); }

  private:
    platform::Dialogs& inner_;
    std::function<void()> whileOpen_;
};

}  // namespace testing_support
