// Capture through the menu: the file holds exactly the payloads received while it was on.
#include "transfer/capture.h"

#include <string>

#include "modem-sim/replies.h"
#include "transfer/common_dialog.h"
#include "transfer_fixture.h"

namespace transfer_test {
namespace {

using modemsim::reply::dataPacket;

// Each test drives capture through the main window's menu on the simulated link. The helpers keep
// the order a test needs: the dialog's answer is queued before the menu item fires.
class Capture : public TransferOnSim {
  protected:
    // The same menu item turns capture on and turns it off. Which one happens depends on the
    // current capture state, not on the call.
    void toggle() { main().mnuTransferCapture->trigger(); }
    void captureInto(const std::string& file) {
        // The answer must be queued before the trigger, because the dialog is shown from inside
        // the menu handler.
        fileDialogs.choose(file);
        toggle();
    }
    void receive(const std::string& payload) {
        modem.sendFromRemote(dataPacket(payload), 0.1);
        // Running the simulated clock for a second lets the packet reach the program and be
        // written before the caller checks the file.
        run(1.0);
    }
};

TEST_F(Capture, HoldsThePayloadsByteForByteWithoutTheirFrames) {
    const std::string first = binaryBytes(300);
    // Bare CR, bare LF, CRLF and the text "<EOP>" sit inside the data. If capture translated line
    // ends or cut the payload at that text, the file would not match.
    const std::string second = "line one\r\nlone CR\rlone LF\n<EOP> inside";
    captureInto(path("capture.bin"));
    EXPECT_TRUE(gCaptureOn);
    EXPECT_EQ(main().StatusBar1->panel(4), "CAPTURE ON");

    receive(first);
    receive(second);
    toggle();

    EXPECT_FALSE(gCaptureOn);
    EXPECT_EQ(main().StatusBar1->panel(4), "CAPTURE OFF");
    // Only the payloads appear, in arrival order and with no packet framing: the 300 binary bytes,
    // then the second payload.
    EXPECT_EQ(fileBytes(path("capture.bin")), first + second);
    // Data arriving after capture is turned off must not reach the file.
    receive("after");
    EXPECT_EQ(fileBytes(path("capture.bin")), first + second);
    EXPECT_EQ(fileDialogs.shown().size(), 1u);  // off closes without a dialog
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Capture, DialogAsksToReplaceAndDemandsAnExistingFolder) {
    captureInto(path("c.log"));
    ASSERT_EQ(fileDialogs.shown().size(), 1u);
    const platform::FileDialogRequest& shown = fileDialogs.shown()[0];
    EXPECT_EQ(shown.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(shown.title, "Capture File");
    EXPECT_EQ(shown.filter, "All Files (*.*) | *.*");
    // The overwrite prompt is what makes the dialog ask before replacing a file. Path-must-exist
    // refuses a name in a missing folder.
    EXPECT_EQ(shown.flags,
              platform::cdlOFNOverwritePrompt | platform::cdlOFNHideReadOnly | platform::cdlOFNPathMustExist);
    // The folders are compared as folders, not as strings, because the dialog may spell the
    // working folder differently from ".".
    EXPECT_TRUE(testing_support::SameFolder(shown.initDir, ".")) << shown.initDir;
}

// Qt's absolute name of a folder whose name is not UTF-8 has the byte replaced and names no folder; the
// real dialog answers a name typed there relative to it.
TEST_F(Capture, AStartFolderNamedInLatin1IsTheDialogsFolderAndHoldsTheFile) {
    const std::string folder = enterFolderNamed("relev\xE9");
    // A relative name, as typed into the dialog, must resolve against the Latin-1 folder that the
    // dialog started in.
    captureInto("./capture.log");
    ASSERT_EQ(fileDialogs.shown().size(), 1u);
    EXPECT_TRUE(testing_support::SameFolder(fileDialogs.shown()[0].initDir, folder))
        << fileDialogs.shown()[0].initDir;
    receive("captured");
    toggle();
    EXPECT_EQ(testing_support::BytesOfFile(folder + "/capture.log"), "captured");
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Capture, AnOldFileIsReplacedNotAppendedTo) {
    // The old content is longer than the new. Appending, or writing without truncating, would
    // leave bytes after "new".
    writeFile(path("old.log"), "an older and longer capture");
    captureInto(path("old.log"));
    receive("new");
    toggle();
    EXPECT_EQ(fileBytes(path("old.log")), "new");
}

TEST_F(Capture, CancelCreatesNothingAndLeavesItOff) {
    fileDialogs.cancel();
    toggle();
    EXPECT_FALSE(gCaptureOn);
    EXPECT_EQ(main().StatusBar1->panel(4), "CAPTURE OFF");
    // The working folder holds no file afterwards, so cancelling created none.
    EXPECT_TRUE(QDir::current().entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Capture, ANameOfOneCharacterIsNoFile) {
    // A one-character name counts as no choice: capture stays off and no file "x" appears.
    fileDialogs.choose("x");
    toggle();
    EXPECT_FALSE(gCaptureOn);
    EXPECT_FALSE(exists("x"));
}

TEST_F(Capture, AFileThatCannotBeCreatedIsSaidAndTheCaptureStaysOff) {
    // The parent folder does not exist, so creating the file fails. The program must report this
    // instead of turning capture on.
    const std::string file = path("no-such-folder/c.log");
    captureInto(file);
    EXPECT_FALSE(gCaptureOn);
    EXPECT_EQ(main().StatusBar1->panel(4), "CAPTURE OFF");
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "Unable to create the capture file\r\n" + file + "\r\nThe capture stays off.");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
}

TEST_F(Capture, ThePathIsKeptAsTheDialogReturnedIt) {
    captureInto(path("MixedCase.Log"));
    // gFileName keeps the case the dialog returned. The later check rules out a file created under
    // an upper-cased name.
    EXPECT_EQ(gFileName, path("MixedCase.Log"));
    receive("abc");
    toggle();
    EXPECT_EQ(fileBytes(path("MixedCase.Log")), "abc");
    EXPECT_FALSE(exists(path("MIXEDCASE.LOG")));
}

TEST_F(Capture, TheNextDialogOffersTheNameChosenLast) {
    captureInto(path("first.log"));
    toggle();
    captureInto(path("second.log"));
    ASSERT_EQ(fileDialogs.shown().size(), 2u);
    // The second dialog opens with the first chosen name filled in.
    EXPECT_EQ(fileDialogs.shown()[1].fileName, path("first.log"));
}

TEST_F(Capture, StaysOnThroughCommandModeAndShowsSoAgainOnLine) {
    captureInto(path("c.log"));
    // Command mode blanks the capture panel, but capture stays on. Going back on line shows it
    // again, and data still goes to the same file.
    EnterCommandMode();
    EXPECT_EQ(main().StatusBar1->panel(4), "");
    GoOnline();
    EXPECT_EQ(main().StatusBar1->panel(4), "CAPTURE ON");
    receive("kept");
    toggle();
    EXPECT_EQ(fileBytes(path("c.log")), "kept");
}

// --- the controls an upload gives back

TEST_F(Capture, EnableMainControlsGivesBackExactlyItsList) {
    EnterCommandMode();
    main().mnuDataloggerEnable->setEnabled(false);
    // mnuDataloggerEnable was disabled just before the call. Since it stays disabled, it is not
    // among the controls EnableMainControls restores.
    EnableMainControls();
    FrmMain& m = main();
    for (QAction* menu : {m.mnuFile, m.mnuPredeploy, m.mnuAccousticComm, m.MnuConfig, m.mnuDatalogger,
                          m.mnuTransfer, m.mnuDiag, m.mnuHelp})
        EXPECT_TRUE(menu->isEnabled()) << menu->text().toStdString();
    EXPECT_TRUE(m.cmdRemoteSet->isEnabled());
    EXPECT_TRUE(m.UpDown1->isEnabled());
    // Both entries, 0 and 1, of each control array are restored.
    for (size_t side : {0u, 1u}) {
        EXPECT_TRUE(m.cmdBaudSet[side]->isEnabled());
        EXPECT_TRUE(m.cmdPowerSet[side]->isEnabled());
        EXPECT_TRUE(m.UpDown2[side]->isEnabled());
        EXPECT_TRUE(m.UpDown3[side]->isEnabled());
    }
    // Nothing else: no item, no timer, no status text, no mode.
    EXPECT_FALSE(m.mnuAccCommQTVSend->isEnabled());
    EXPECT_FALSE(m.mnuDataloggerEnable->isEnabled());
    EXPECT_FALSE(m.Timer1->enabled());
    EXPECT_EQ(linkState(), "COMMAND");
    EXPECT_EQ(m.StatusBar1->panel(4), "");
    EXPECT_FALSE(gOnLine);
}

}  // namespace
}  // namespace transfer_test
