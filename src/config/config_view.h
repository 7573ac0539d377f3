#pragma once
// What the register configuration needs from the main window, declared here and carried out by the
// shell (src/shell/config_view.cpp), so this folder never reaches into the window itself.
#include <string>

namespace config_view {

// Status panel 2 while a remote exchange runs.
void ShowWaitingForResponse();
// "Lost Local Communication" without waiting for it: the dialog that lost the modem stays on screen.
void ShowLocalModemLostModeless();
// The datalogger menu pair after the remote's operating mode (S15) was set.
void ShowDataloggerMode(bool datalogging);
// A rate index or power level a modem now holds, on the settings panel (side 0 local, 1 remote) as
// stored, not as a pending edit.
void ShowStoredRate(int side, int index);
void ShowStoredPower(int side, int level);
// The items that lead back to the configuration, usable in command mode once the dialog has closed.
void EnableConfigurationItems();
// Contacts the remote unit with gNewRemoteId, or opens the no-remote handling.
void ContactRemoteUnit();
// Ends the run through the main window's normal close.
void CloseMainWindow();
// The main window is closing: the end of the run takes the modem over.
bool MainWindowClosing();

}  // namespace config_view
