#pragma once
// What the link cannot settle by itself: it reports it here and the program's shell decides (a window
// that ends the run or lets the user choose again, the main window following the modem's mode). The shell
// installs its implementation at start; a test may install a recording one.

class LinkEvents {
  public:
    virtual ~LinkEvents() = default;
    // The comm port could not be opened (the box has said so): the user chooses another.
    virtual void CommPortUnavailable() = 0;
    // The local modem gave no answer at all.
    virtual void LocalModemLost() = 0;
    // The remote unit gave no answer: `wasFound` tells whether it had answered before in this run.
    virtual void RemoteSilent(bool wasFound) = 0;
    // The local modem left on-line mode for command mode (false) or went back on line (true): the main
    // window locks or frees whatever could start a second exchange, and shows the link state.
    virtual void ModeChanged(bool onLine) = 0;
    // A close of the main window the user asked for during an exchange is due now: true when the window
    // closed (the exit warning may keep it open).
    virtual bool CloseMainWindow() = 0;
};

// The events' receiver; throws std::logic_error when none is installed, since a lost modem must never
// pass unnoticed.
LinkEvents& linkEvents();
// Installs the receiver (nullptr removes it); returns the previous one.
LinkEvents* setLinkEvents(LinkEvents* events);
