#pragma once
// The main window's terminal pane as the program writes to it: every text the pane shows enters through
// TerminalPane::show, so the line end that received data has left on the pane lasts exactly as long as the
// pane still ends with it.
#include <string>

namespace platform {
class RichText;
}

// How a text enters the pane.
enum class PaneText {
    Received,   // payload bytes from the remote unit: CR LF, a lone CR and a lone LF each show as CR LF
    Appended,   // shown as it is, after what the pane shows (echoes, escapes, replies, raw chunks)
    Replacing,  // shown as it is, instead of everything the pane shows
};

class TerminalPane {
  public:
    explicit TerminalPane(platform::RichText& pane) : pane_(pane) {}

    void show(PaneText kind, const std::string& bytes);
    // The received stream ends (the link goes on line afresh): an LF that comes next starts a line end of
    // its own.
    void endStream() { carriedCR_ = false; }

  private:
    platform::RichText& pane_;
    // The pane ends with a CR of the received stream, shown as CR LF: an LF that opens the stream's next
    // bytes is the rest of that line end and shows nothing.
    bool carriedCR_ = false;
};
