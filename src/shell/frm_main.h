#pragma once
// The main window: owner of the serial control, the receive timer, the terminal, the settings panel,
// the result displays, the status bar and the menu bar. Every subsystem writes its results here.
#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/serial_control.h"

class QMenu;
class QMenuBar;

class FrmMain : public platform::Form {
    Q_OBJECT
public:
    FrmMain();
    ~FrmMain() override;

    // --- invisible controls
    std::unique_ptr<platform::SerialControl> MSComm1;
    std::unique_ptr<platform::Timer> Timer1;

    // --- terminal frame
    platform::RichText* txtTerminal = nullptr;
    QPlainTextEdit* txtInput = nullptr;

    // --- settings panel (index 0 local modem, 1 remote unit)
    std::array<platform::Label*, 2> lblBaud{};
    std::array<platform::UpDown*, 2> UpDown2{};
    std::array<QPushButton*, 2> cmdBaudSet{};
    platform::Label* lblbaud2 = nullptr;  // fastest rate the remote unit may use
    platform::Label* lblbaud3 = nullptr;  // fastest rate the local modem may use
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
    std::map<int, platform::Label*> lblBatt;  // 1 local, 3 remote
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

    // --- form variables
    int mRemoteIdSel = 0;
    int mLastKey = 0;
    std::string mUnsavedMsg;

protected:
    void Form_Load() override;

private:
    void buildLayout();
    void buildMenus();
};

// The main window's default instance; the first touch loads it, hidden.
FrmMain& frmMain();
bool frmMainLoaded();
