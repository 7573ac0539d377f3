/*
 * Defines every shared variable from the header's one list and sets them in two ways:
 * ResetSharedState returns each to its type's default and then resets the conversation, while
 * InitGlobals writes the start values and then drives the main window's first display.
 */
#include "link/shared_state.h"

#include "link/conversation.h"
#include "link/main_view.h"

// Each expands to `type name{};`, so numbers start at zero, flags false, strings empty, and each
// VbArray goes through its default constructor.
#define KESTROVIN_DEFINE(type, name) type name{};
KESTROVIN_SHARED_STATE(KESTROVIN_DEFINE)
#undef KESTROVIN_DEFINE

void ResetSharedState() {
#define KESTROVIN_RESET(type, name) name = type{};
    KESTROVIN_SHARED_STATE(KESTROVIN_RESET)
#undef KESTROVIN_RESET
    ResetConversation();
}

void InitGlobals() {
    // Each list must hold exactly its table's count, here 12 and 8, or VbArray throws logic_error.
    gBaudRates = {140, 300, 600, 800, 1066, 1200, 2400, 2560, 5120, 7680, 10240, 15360};
    gTxCurrentTable = {0.2125f, 0.2125f, 0.225f, 0.25f, 0.3f, 0.4f, 0.6f, 1.0f};

    // The tables are 1-based: index 3 picks 600 for both sides, and gPCBaudIndex 2 below picks
    // 9600.
    gBaudIndex[1] = 3;
    gBaudIndex[2] = 3;
    gRemoteId = 0;
    gPowerLevel[1] = 0;
    gPowerLevel[2] = 0;

    gPCBaudTable = {19200, 9600, 4800, 2400, 1200};
    gPCBaudIndex = 2;
    gFlowControl = 0;
    gCommPort = 1;

    gConfigRegs = {1, 18, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15, 17, 3, 2};
    gRangeUnits = 1;

    for (bool* flag : {&gLocalModemFound, &gDiagCommandMode, &gCaptureOn, &gRemoteRegsValid, &gLocalOnly,
                       &gNoiseTestOn, &gShowBufferMsg, &gUploadDone, &gStatusRetry, &gAutoConfigRetry,
                       &gConfigOpen, &gAutoRanging, &gNoRemoteResponse, &gS3Changed, &gReleasePending})
        *flag = false;

    gSoundSpeed = 1500;
    gSpeedUnits = 0;
    gKeyPending = false;
    gLoggerCapacity = 720896;
    gViewCommands = false;
    gChatMode = true;

    // The first display loads the main window, hidden: its load handler runs here.
    SetCommandView(false);
    SetChatMode(true);
    ShowMenuState(MenuMode::Start);

    gLocalS09Flag = false;
    gStandbyCurrent = 0.0005f;
}
