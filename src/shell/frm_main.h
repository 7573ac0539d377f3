#pragma once
// The main window: the receive timer, the terminal, the settings panel, the result displays, the status bar
// and the menu bar. Below the shell, results reach it only through link/main_view.h.
#include <QAction>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/comm_port.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "shell/input_line.h"

class QKeyEvent;
class QMenu;
class QMenuBar;
class TerminalPane;

class FrmMain : public platform::Form {
    Q_OBJECT
  public:
    FrmMain();
    ~FrmMain() override;

    // --- invisible controls
    CommPortHandle MSComm1;  // the link's serial control
    std::unique_ptr<platform::Timer> Timer1;

    // --- pictures and frames
    QLabel* Picture1 = nullptr;   // the program's banner, top right
    QGroupBox* Frame1 = nullptr;  // settings panel
    QGroupBox* Frame2 = nullptr;  // terminal
    QGroupBox* Frame3 = nullptr;  // "Acoustic Baud Rate"
    QGroupBox* Frame4 = nullptr;  // speed and range
    QGroupBox* Frame5 = nullptr;  // "Battery Voltage"
    QGroupBox* Frame6 = nullptr;  // signal and noise
    QGroupBox* Frame8 = nullptr;  // "Remote Datalogger"
    QFrame* Line1 = nullptr;      // between the downlink and uplink rows

    // --- terminal frame
    std::map<int, platform::Label*> Label1;     // 0: the "Terminal" heading
    platform::Label* Label3 = nullptr;          // the "Input" heading
    platform::RichText* txtTerminal = nullptr;  // written only through terminalPane()
    InputLine* txtInput = nullptr;
    TerminalPane& terminalPane() { return *terminalPane_; }

    // --- settings panel (index 0 local modem, 1 remote unit)
    std::array<platform::Label*, 2> lblBaud{};
    std::array<platform::UpDown*, 2> UpDown2{};
    std::array<QPushButton*, 2> cmdBaudSet{};
    platform::Label* Label4 = nullptr;    // "Max" beside lblbaud3
    platform::Label* lblbaud3 = nullptr;  // fastest rate the local modem may use
    platform::Label* Label5 = nullptr;    // "Max" beside lblbaud2
    platform::Label* lblbaud2 = nullptr;  // fastest rate the remote unit may use
    platform::Label* lblRemoteID = nullptr;
    platform::UpDown* UpDown1 = nullptr;
    QPushButton* cmdRemoteSet = nullptr;
    std::array<platform::Label*, 2> lblPower{};
    std::array<platform::UpDown*, 2> UpDown3{};
    std::array<QPushButton*, 2> cmdPowerSet{};
    QPushButton* cmdUndo = nullptr;

    // --- result displays
    platform::Label* lblSpeed = nullptr;
    platform::Label* lblRange = nullptr;
    std::map<int, platform::Label*> lblBatt;      // 1 local, 3 remote
    std::array<QProgressBar*, 2> ProgressBar1{};  // 0 signal, 1 noise (0..89)
    QProgressBar* ProgressBar2 = nullptr;         // remote datalogger fill (0..100)
    std::map<int, platform::Label*> Label2;       // static captions, by index

    platform::StatusBar* StatusBar1 = nullptr;

    // --- menus: a top-level menu is its QMenu's menu action
    QAction* mnuFile = nullptr;
    QAction* mnuFileClear = nullptr;
    QAction* mnuShowDisWindows = nullptr;
    QAction* mnuFileChat = nullptr;
    QAction* mnuFileNoChat = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuPredeploy = nullptr;
    QAction* mnuPredeployBattery = nullptr;
    QAction* mnuPredeployModem = nullptr;
    QAction* mnuAccousticComm = nullptr;
    QAction* mnuAccCommTest = nullptr;
    QAction* mnuAccCommChkReleaseStatus = nullptr;
    QAction* mnuAccCommSndReleaseCmd = nullptr;
    QAction* mnuAccCommRange = nullptr;
    QAction* mnuAccCommAutoRange = nullptr;
    QAction* mnuAccCommStatus = nullptr;
    QAction* mnuAccCommQTVSend = nullptr;
    QAction* MnuConfig = nullptr;
    QAction* mnuConfigLocal = nullptr;
    QAction* mnuConfigRemote = nullptr;
    QAction* mnuConfigPCComm = nullptr;
    QAction* mnuConfigRange = nullptr;
    QAction* mnuConfigSpeed = nullptr;
    QAction* mnuAutoConfig = nullptr;
    QAction* mnuDatalogger = nullptr;
    QAction* mnuDataloggerEnable = nullptr;
    QAction* mnuDataloggerDisable = nullptr;
    QAction* mnuDataloggerCheck = nullptr;
    QAction* mnuDataloggerDownload = nullptr;
    QAction* mnuDataloggerSuspend = nullptr;
    QAction* mnuDataloggerResume = nullptr;
    QAction* mnuDataloggerClear = nullptr;
    QAction* mnuTransfer = nullptr;
    QAction* mnuTransferUpload = nullptr;
    QAction* mnuTransferCapture = nullptr;
    QAction* mnuDiag = nullptr;
    QAction* mnuDiagNoise = nullptr;
    QAction* mnuDiagLocalBatt = nullptr;
    QAction* mnuDiagRemoteBatt = nullptr;
    QAction* mnuDiagPing = nullptr;
    QAction* mnuDiagFSKCmd = nullptr;
    QAction* mnuDiagVersion = nullptr;
    QAction* mnuDiagView = nullptr;
    QAction* mnuDiagViewEnable = nullptr;
    QAction* mnuDiagViewDisable = nullptr;
    QAction* mnuHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // --- public members
    bool ExitCancel = false;
    bool RlsOnly = false;
    void mnuDiagFSKCmd_Click();
    void CheckForChanges();

    // --- handlers, one file per concern: the receive loop and input line (terminal.cpp), the settings
    // panel (settings_panel.cpp), the menu items (main_menus.cpp), closing (shutdown.cpp).
    void Timer1_Timer();
    void Form_KeyDown(int keyCode, int shift);
    void txtInput_KeyPress(int& keyAscii);
    void txtInput_Change();
    void txtInput_KeyTaken();
    void txtTerminal_Change();
    void txtTerminal_GotFocus();
    void txtTerminal_KeyPress(int& keyAscii);

    void UpDown1_Change();
    void UpDown2_Change(int index);
    void UpDown3_Change(int index);
    void cmdBaudSet_Click(int index);
    void cmdPowerSet_Click(int index);
    void cmdRemoteSet_Click();
    void cmdUndo_Click();
    void mnuFile_Click();
    void mnuPredeploy_Click();
    void mnuAccousticComm_Click();
    void MnuConfig_Click();
    void mnuDatalogger_Click();
    void mnuTransfer_Click();
    void mnuDiag_Click();
    void mnuHelp_Click();

    void mnuAccCommAutoRange_Click();
    void mnuAccCommChkReleaseStatus_Click();
    void mnuAccCommQTVSend_Click();
    void mnuAccCommRange_Click();
    void mnuAccCommSndReleaseCmd_Click();
    void mnuAccCommStatus_Click();
    void mnuAccCommTest_Click();
    void mnuAutoConfig_Click();
    void mnuConfigLocal_Click();
    void mnuConfigPCComm_Click();
    void mnuConfigRange_Click();
    void mnuConfigRemote_Click();
    void mnuConfigSpeed_Click();
    void mnuDataloggerCheck_Click();
    void mnuDataloggerClear_Click();
    void mnuDataloggerDisable_Click();
    void mnuDataloggerDownload_Click();
    void mnuDataloggerEnable_Click();
    void mnuDiagLocalBatt_Click();
    void mnuDiagNoise_Click();
    void mnuDiagPing_Click();
    void mnuDiagRemoteBatt_Click();
    void mnuDiagVersion_Click();
    void mnuDiagViewDisable_Click();
    void mnuDiagViewEnable_Click();
    void mnuFileChat_Click();
    void mnuFileClear_Click();
    void mnuFileExit_Click();
    void mnuFileNoChat_Click();
    void mnuHelpAbout_Click();
    void mnuPredeployBattery_Click();
    void mnuPredeployModem_Click();
    void mnuShowDisWindows_Click();
    void mnuTransferCapture_Click();
    void mnuTransferUpload_Click();

    // --- form variables
    int mRemoteIdSel = 0;
    int mLastKey = 0;
    std::string mUnsavedMsg;

  protected:
    void Form_Load() override;
    bool Form_QueryUnload(int reason) override;
    bool Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void takeReceived();   // terminal.cpp: a chunk from the port through the packet parser to the pane
    void copySelection();  // terminal.cpp: the copy key, wherever the focus is in the window
    void buildLayout();
    // Wire the controls to their handlers; each lives beside the handlers it wires.
    void connectTerminal();       // terminal.cpp
    void connectSettingsPanel();  // settings_panel.cpp, with the SETs' exchanges:
    void setBaudRate(int index);
    void setPowerLevel(int index);
    void setRemoteId();
    QWidget* buildTerminal();
    QWidget* buildSettingsPanel();
    QWidget* buildBaudRates();
    QWidget* buildResults();
    QWidget* buildBatteries();
    QWidget* buildLevels();
    QWidget* buildDatalogger();
    QMenuBar* buildMenus();
    struct MenuNode;
    static const std::vector<MenuNode>& menuTree();
    void fillMenu(QMenu& menu, const MenuNode& node, const QString& topName, int& separators);

    std::unique_ptr<TerminalPane> terminalPane_;
};

// The main window's default instance; the first touch loads it, hidden.
FrmMain& frmMain();
bool frmMainLoaded();
