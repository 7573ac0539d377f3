// The exact texts of the noise-test and ping-test windows: caption, headings, legend and buttons, one table
// per window, read from the windows as built (nothing is sent to a modem).
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <string>
#include <vector>

#include "operations/frm_noise.h"
#include "operations/frm_ping_test.h"
#include "platform/controls.h"
#include "platform_fixture.h"

namespace {

// control is printed when a check fails, shown is the text read from the built window, and text is
// the expected text.
struct TextCase {
    const char* control;
    std::string shown;
    const char* text;
};

// The Caption overloads let one table row read a label's caption, a group box's title or a
// button's text, all as std::string.
std::string Caption(const platform::Label* label) {
    return label->caption();
}
std::string Caption(const QGroupBox* frame) {
    return frame->title().toStdString();
}
std::string Caption(const QPushButton* button) {
    return button->text().toStdString();
}

// EXPECT rather than ASSERT lets every row be checked, and each mismatch names its control.
void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) EXPECT_EQ(c.shown, c.text) << c.control;
}

using WindowTexts = testing_support::PlatformFixture;

TEST_F(WindowTexts, NoiseTest) {
    // The window is only constructed, never shown, so the texts checked are those it is built
    // with.
    const FrmNoise w;
    ExpectTexts({
        {"caption", w.windowTitle().toStdString(), "Noise Test"},
        {"Label1", Caption(w.Label1), "Noise Level"},
        {"Frame1", Caption(w.Frame1), "Level"},
        {"Label2(0)", Caption(w.Label2[0]), "Very Noisy"},
        {"Label2(1)", Caption(w.Label2[1]), "Noisy"},
        {"Label2(2)", Caption(w.Label2[2]), "Normal"},
        {"Label2(3)", Caption(w.Label2[3]), "No Signal"},
        {"cmdStop", Caption(w.cmdStop), "Halt Test"},
    });
}

TEST_F(WindowTexts, PingTest) {
    const FrmPingTest w;
    ExpectTexts({
        {"caption", w.windowTitle().toStdString(), "Ping Test"},
        {"Frame1", Caption(w.Frame1), "Frequency"},
        {"Label1", Caption(w.Label1), "KHz"},
        {"cmdSet", Caption(w.cmdSet), "Set"},
        {"cmdStart", Caption(w.cmdStart), "Start Ping"},
        {"cmdStop", Caption(w.cmdStop), "Stop Ping"},
    });
}

}  // namespace
