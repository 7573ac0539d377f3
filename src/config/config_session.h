#pragma once
// What the configuration windows share while one of them talks to the local modem, and what they need of
// the register dialog that opens the serial and band windows in its modes.
#include <functional>

// The register dialog as the serial configuration sees it: whether it is shown, and closing it (its edits
// dropped) after a live SET. Without one installed: not shown, nothing to close.
struct RegisterDialogPeer {
    std::function<bool()> shown;
    std::function<void()> close;
};
void SetRegisterDialogPeer(RegisterDialogPeer peer);
bool RegisterDialogShown();
void CloseRegisterDialog();

// Entry points for the register dialog's buttons and the menu, by gConfigTarget: 3 changes the local modem
// and the PC's port together (not modal), 2 only edits gRegNew for the dialog's Set (modal).
void ShowSerialConfiguration();
void ShowAdvancedSettings();
// The serial and band windows belong to the register dialog that opened them: the dialog's unload calls
// these.
void CloseSerialConfiguration();
void CloseAdvancedSettings();
