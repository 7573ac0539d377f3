#pragma once
// The program's shared state: one definition of every module-level variable, read and written by every
// subsystem. Start values come from InitGlobals; everything else starts at zero, false or empty.
#include <cstdint>
#include <string>

#include "link/code_text.h"
#include "link/vb_array.h"

using BaudRateTable = VbArray<int16_t, 1, 12>;
using PCBaudTable = VbArray<int16_t, 1, 5>;
using TxCurrentTable = VbArray<float, 1, 8>;
using ConfigRegTable = VbArray<int16_t, 1, 15>;
using PerSide = VbArray<int16_t, 1, 2>;
using RegTextImage = VbArray<CodeText, 0, 20>;
using RegValueImage = VbArray<int16_t, 0, 20>;

// X(type, name): the whole list once, so declaration, definition and reset cannot drift apart.
#define KESTROVIN_SHARED_STATE(X)      \
    X(BaudRateTable, gBaudRates)       \
    X(PCBaudTable, gPCBaudTable)       \
    X(TxCurrentTable, gTxCurrentTable) \
    X(ConfigRegTable, gConfigRegs)     \
    X(float, gStandbyCurrent)          \
    X(float, gLoggerCapacity)          \
    X(int16_t, gCommPort)              \
    X(int16_t, gPCBaudIndex)           \
    X(bool, gPortOpen)                 \
    X(int16_t, gFlowControl)           \
    X(bool, gLocalModemFound)          \
    X(float, gSoundSpeed)              \
    X(int16_t, gRangeUnits)            \
    X(int16_t, gSpeedUnits)            \
    X(bool, gViewCommands)             \
    X(bool, gChatMode)                 \
    X(PerSide, gBaudIndex)             \
    X(PerSide, gPowerLevel)            \
    X(int16_t, gRemoteId)              \
    X(int16_t, gNewRemoteId)           \
    X(int16_t, gNewPower)              \
    X(int16_t, gLocalPower)            \
    X(int16_t, gRemotePower)           \
    X(float, gRemoteTimeout)           \
    X(int16_t, gLocalAddress)          \
    X(int32_t, gPacketBytes)           \
    X(std::string, gModemVersion)      \
    X(int16_t, gFreqBand)              \
    X(bool, gLocalS09Flag)             \
    X(bool, gRemoteS09Flag)            \
    X(bool, gRemoteIsRelease)          \
    X(bool, gRemoteIsBurnRelease)      \
    X(float, gRemoteLowBatt)           \
    X(bool, gRemoteFound)              \
    X(bool, gRemoteRegsValid)          \
    X(bool, gLocalOnly)                \
    X(int16_t, gConfigTarget)          \
    X(bool, gOnLine)                   \
    X(bool, gDiagCommandMode)          \
    X(bool, gKeyPending)               \
    X(RegTextImage, gRegText)          \
    X(RegValueImage, gRegValue)        \
    X(RegValueImage, gRegNew)          \
    X(CodeText, gSavedS13)             \
    X(CodeText, gSavedS11)             \
    X(CodeText, gSavedS3)              \
    X(bool, gS3Changed)                \
    X(std::string, gRxBuffer)          \
    X(std::string, gFileName)          \
    X(bool, gCaptureOn)                \
    X(bool, gUploadAbort)              \
    X(bool, gUploadDone)               \
    X(bool, gDLDownload)               \
    X(bool, gDownloadActive)           \
    X(int32_t, gRemoteBufferBytes)     \
    X(double, gDownloadSeconds)        \
    X(bool, gNoiseTestOn)              \
    X(bool, gShowBufferMsg)            \
    X(bool, gNoRemoteResponse)         \
    X(bool, gStatusRetry)              \
    X(bool, gAutoConfigRetry)          \
    X(bool, gAutoRanging)              \
    X(bool, gReleaseFormOpen)          \
    X(bool, gReleaseCancelled)         \
    X(bool, gReleasePending)           \
    X(bool, gConfigOpen)               \
    X(bool, gEditsPending)             \
    X(bool, gLocalBaudDirty)           \
    X(bool, gRemoteBaudDirty)          \
    X(bool, gRemoteIdDirty)            \
    X(bool, gLocalPowerDirty)          \
    X(bool, gRemotePowerDirty)         \
    X(int16_t, gNoShowExit)            \
    X(int16_t, gNoShowReleaseConfirm)  \
    X(float, gBattCapacity)            \
    X(float, gTxCurrent)

#define KESTROVIN_DECLARE(type, name) extern type name;
KESTROVIN_SHARED_STATE(KESTROVIN_DECLARE)
#undef KESTROVIN_DECLARE

// The value True takes in a 16-bit flag that holds either a number or a boolean.
inline constexpr int16_t kVbTrue = -1;

// Every variable back to zero, false or empty, as at program start (tests start each run from here).
void ResetSharedState();

// Sets the start values; its step 7 loads the main window, hidden.
void InitGlobals();
