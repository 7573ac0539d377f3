#include "shell/terminal_pane.h"

#include "link/vb_text.h"
#include "platform/controls.h"

namespace {

// The received bytes from `from` on, each CR LF, lone CR and lone LF made CR LF.
std::string withLineEnds(const std::string& received, size_t from) {
    std::string shown;
    shown.reserve(received.size() - from);
    for (size_t i = from; i < received.size(); ++i) {
        const char c = received[i];
        if (c != vb::CR && c != vb::LF) {
            shown += c;
            continue;
        }
        shown += vb::vbCrLf;
        if (c == vb::CR && i + 1 < received.size() && received[i + 1] == vb::LF) ++i;
    }
    return shown;
}

}  // namespace

void TerminalPane::show(PaneText kind, const std::string& bytes) {
    if (kind == PaneText::Replacing) {
        carriedCR_ = false;
        pane_.setText(bytes);
        return;
    }
    // Nothing shown leaves the pane ending as it did.
    if (bytes.empty()) return;
    if (kind == PaneText::Appended) {
        carriedCR_ = false;
        pane_.append(bytes);
        return;
    }
    const bool restOfLineEnd = carriedCR_ && bytes.front() == vb::LF;
    carriedCR_ = bytes.back() == vb::CR;
    pane_.append(withLineEnds(bytes, restOfLineEnd ? 1 : 0));
}
