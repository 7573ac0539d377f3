/*
 * Turns capturing on and off from one toggle. Starting asks for a file through the shared save
 * dialog and creates it as the capture file before gCaptureOn is set; stopping clears the flag,
 * closes the file and shows the new state.
 */
#include "transfer/capture.h"

#include <QString>

#include "link/main_view.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "transfer/common_dialog.h"

namespace {

constexpr const char* kCaptureTitle = "Capture File";

void StartCapture() {
    const std::optional<std::string> path = ChooseFileToWrite(kCaptureTitle, "All Files (*.*) | *.*");
    if (!path) return;
    gFileName = *path;
    // A failed create leaves gCaptureOn false, so the next toggle asks for a file again.
    if (!open_files::Create(open_files::kCaptureFile, QString::fromStdString(*path))) {
        platform::MsgBox(
            platform::TextWithPath("Unable to create the capture file", *path, "The capture stays off."),
            platform::vbExclamation, kCaptureTitle);
        return;
    }
    gCaptureOn = true;
    ShowCaptureState(true);
}

}  // namespace

void ToggleCapture() {
    if (gCaptureOn)
        StopCapture();
    else
        StartCapture();
}

void EnableMainControls() {
    ShowMenuState(MenuMode::MainControls);
}

void StopCapture() {
    gCaptureOn = false;
    open_files::Close(open_files::kCaptureFile);
    ShowCaptureState(false);
}
