#pragma once
// How the link and the operations put what they read on the main window. Declared here, below them,
// and implemented by the shell (src/shell/main_view.cpp), so no operation reaches into the window's
// controls. A new display is a new declaration in its group here and its body in main_view.cpp.
#include <cstdint>
#include <string>

// --- link state and status bar
// Status panel 2: "COMMAND", "ON LINE", "WAITING FOR RESPONSE", ...
void ShowLinkState(const std::string& text);
// Status panel 2 as shown now, so an operation that writes its own text there can give the text back.
std::string ShownLinkState();

// --- terminal
// Appends received or sent text to the terminal, as it came.
void AppendToTerminal(const std::string& text);
// Replaces the terminal's whole text.
void ShowTerminalText(const std::string& text);
// The data received on line ends here: what arrives next starts its line ends afresh.
void EndTerminalStream();

// --- results
// The two ends of the acoustic link, as the voltage displays and checks name them.
inline constexpr int16_t kLocalSide = 0;
inline constexpr int16_t kRemoteSide = 1;
// The battery voltage of one side: its text, and red when it is low (black otherwise).
void ShowVoltageText(int16_t side, const std::string& text);
void ShowVoltageLow(int16_t side, bool low);
// The voltage text as shown now (a check judges what it has just shown).
std::string ShownVoltageText(int16_t side);
// The range, already in the chosen unit.
void ShowRange(const std::string& text);
// The signal bar shows 89 less the receiver's gain figure, held inside the bar's range.
void ShowSignalLevel(int agc);
// The relative speed in knots, shown in the chosen unit ("0.0 Kts" or "0.0 Km/H").
void ShowRelativeSpeed(double knots);
// The remote datalogger's fill gauge, in percent (held inside the gauge's range).
void ShowBufferFill(double percent);

// --- settings panel mirrors (the remote unit's column, as its status reported it)
void ShowRemoteBitRate(int16_t index);
void ShowRemotePower(int16_t level);
// A power level as the modems count it (1 to 8): "FULL", or 3 dB less for each step below; "" for a level
// that is not known (0 after a new remote ID, before its status).
std::string PowerLevelText(int level);

// --- link test and automatic configuration
// The local modem's power level as set, shown as set (not blue).
void ShowLocalPower(int16_t level);
// The settings panel's unsaved-change marks brought in line with the values now stored.
void RecheckUnsavedChanges();

// --- menus and operation controls (which item is on in which state: the table in src/shell/menu_states.cpp)
enum class MenuMode {
    Start,        // the program's start values
    Locked,       // the eight top-level menus off, while the start-up or a contact talks to the modem
    Starting,     // as Locked, and the settings panel's up-downs off while the start-up reads the modem
    CommandMode,  // an operation talks to the modem: the menus and every control that could start another off
    OnLine,       // back on line: the menus and those controls on again
    LocalOnly,    // no remote unit: only the local modem's own functions and the remote-ID setting
    RemoteFound,  // a remote unit answered: its menus on
    Demo,         // no local modem: only the pre-deployment menu, without its modem item
    ConfigurationClosed,  // the register dialog closed in command mode: the way back to it and the remote ID
    MainControls,  // the eight top-level menus and the settings panel's SET buttons and up-downs back on,
                   // nothing else (the end of a file upload)
    Transfer,      // those same menus and controls off while a file goes out on line
};
void ShowMenuState(MenuMode state);
// The eight top-level menus off (MenuMode::Locked).
void DisableMainMenus();
// The release items follow the remote unit's kind: on for a release or a burn-wire release.
void ShowReleaseCommands(bool on);
// Chat mode: "&Enable Chat Mode" / "&Disable Chat Mode" carry the mark, gChatMode follows.
void SetChatMode(bool on);
// Command view: "Enable " / "Disable" carry the mark, gViewCommands follows.
void SetCommandView(bool on);
// The remote datalogger's switch as its status reported it: exactly one of Enable / Disable offered.
void ShowDataloggerSwitch(bool on);

// --- noise and ping tests
// The noise bar beside the signal bar (0 to 89).
void ShowNoiseLevel(int value);

// --- FSK tone tool (bodies in src/shell/fsk_view.cpp)
// True in a run started for release tones only: the tool's closing button then reads "Exit".
bool ReleaseOnlyRun();
// --- release command
// The main window's receive tick, run by the release window's own timer while it waits for a burn-wire
// unit's message.
void RunReceiveTick();
// --- register configuration (src/config/; shown by src/shell/config_view.cpp)
// The local modem's column of the settings panel, as a register Set stored it (not a pending edit).
void ShowLocalBitRate(int16_t index);
// "Lost Local Communication" without waiting for it: the dialog that lost the modem stays on screen.
void ShowLocalModemLostModeless();
// Contacts the remote unit with gNewRemoteId, or opens the no-remote handling.
void ContactRemoteUnit();
// Ends the run through the main window's normal close, as the program's own step.
void CloseMainWindow();
// The main window is closing: the end of the run takes the modem over.
bool MainWindowClosing();
// --- serial configuration and band
// Status panel 3: the local modem's frequency band ("LOW FREQ BAND", ...).
void ShowFrequencyBand(const std::string& panelText);
// The main window takes no input while the serial configuration window is open.
void EnableMainWindow(bool on);
// --- capture, remote buffer and datalogger download
// Status panel 4: "CAPTURE ON" or "CAPTURE OFF" while on line; in command mode it stays empty.
void ShowCaptureState(bool on);
// The receive tick and the input line run while the modem stays in command mode (a download).
void ReceiveInCommandMode();
