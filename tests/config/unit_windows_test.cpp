// The comm-port, range-unit and speed-unit windows: what they show for stored values, and what SET keeps.
// The band and serial windows open centred on the screen each time.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <string>

#include "config/frm_adv_config.h"
#include "config/frm_comm.h"
#include "config/frm_pc_config.h"
#include "config/frm_range_units.h"
#include "config/frm_speed.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "window_place.h"

namespace {

using platform::Form;

class UnitWindowsTest : public testing_support::SimFixture {
  protected:
    UnitWindowsTest() { InitGlobals(); }
};

TEST_F(UnitWindowsTest, RangeUnitsShowAndSetTheSpeedOfSound) {
    gRangeUnits = 1;
    gSoundSpeed = 1500.0f;
    FrmRangeUnits& w = frmRangeUnits();
    EXPECT_EQ(w.txtSpeed->text(), "1500.00");
    EXPECT_EQ(w.optUnit->selected(), 1);
    w.optUnit->option(4)->click();
    w.txtSpeed->setText("1480.5");
    w.cmdSet_Click();
    EXPECT_FLOAT_EQ(gSoundSpeed, 1480.5f);
    EXPECT_EQ(gRangeUnits, 4);
    EXPECT_FALSE(frmRangeUnitsLoaded());
}

// A stored speed longer than the seven characters the user may type is shown and kept whole.
TEST_F(UnitWindowsTest, RangeUnitsShowAndKeepALongStoredSpeedWhole) {
    struct Case {
        float speed;
        const char* shown;
    };
    for (const Case& c :
         {Case{1480.555f, "1480.555"}, Case{12345.678f, "12345.678"}, Case{1500.0f, "1500.00"}}) {
        SCOPED_TRACE(c.shown);
        gSoundSpeed = c.speed;
        FrmRangeUnits& w = frmRangeUnits();
        EXPECT_EQ(w.txtSpeed->text(), c.shown);
        w.cmdSet_Click();
        EXPECT_FLOAT_EQ(gSoundSpeed, c.speed);
    }
}

// Typed text, key by key through the toolkit, stops at seven characters; a longer shown speed can be
// shortened but not lengthened.
TEST_F(UnitWindowsTest, RangeUnitsLimitTypedSpeedsToSevenCharacters) {
    struct Case {
        float stored;
        bool cleared;
        std::string keys;  // '\b' is the backspace key
        const char* shown;
    };
    const Case cases[] = {
        {1500.0f, true, "123456789", "1234567"}, {1480.555f, false, "9", "1480.555"},
        {1480.555f, false, "\b", "1480.55"},     {1480.555f, false, "\b9", "1480.55"},
        {1480.555f, false, "\b\b97", "1480.59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        gSoundSpeed = c.stored;
        FrmRangeUnits& w = frmRangeUnits();
        if (c.cleared) w.txtSpeed->clear();
        for (const char key : c.keys) {
            QKeyEvent press(QEvent::KeyPress, key == '\b' ? Qt::Key_Backspace : Qt::Key_unknown,
                            Qt::NoModifier, key == '\b' ? QString() : QString(QChar(key)));
            QApplication::sendEvent(w.txtSpeed, &press);
        }
        EXPECT_EQ(w.txtSpeed->text().toStdString(), c.shown);
        w.Unload(platform::vbFormControlMenu);
    }
}

// A speed that is not a positive number would show every range as 0: the box says so and nothing changes.
TEST_F(UnitWindowsTest, RangeUnitsRefuseASpeedThatIsNotPositive) {
    for (const char* text : {"abc", "-5", "0"}) {
        SCOPED_TRACE(text);
        gSoundSpeed = 1500.0f;
        gRangeUnits = 1;
        FrmRangeUnits& w = frmRangeUnits();
        w.optUnit->option(3)->click();
        w.txtSpeed->setText(text);
        const size_t before = dialogs.boxes().size();
        w.cmdSet_Click();
        ASSERT_EQ(dialogs.boxes().size(), before + 1);
        EXPECT_EQ(dialogs.boxes().back().style, platform::vbExclamation);
        EXPECT_FLOAT_EQ(gSoundSpeed, 1500.0f);
        EXPECT_EQ(gRangeUnits, 1);
        EXPECT_TRUE(frmRangeUnitsLoaded());
        w.Unload(platform::vbFormControlMenu);
    }
}

TEST_F(UnitWindowsTest, SpeedUnitsSetKilometresPerHour) {
    gSpeedUnits = 0;
    frmSpeed().optUnit->option(1)->click();
    frmSpeed().cmdSet_Click();
    EXPECT_EQ(gSpeedUnits, 1);
}

TEST_F(UnitWindowsTest, CloseBoxChangesNothing) {
    gSpeedUnits = 0;
    gRangeUnits = 1;
    frmSpeed().optUnit->option(1)->click();
    frmSpeed().Unload(platform::vbFormControlMenu);
    frmRangeUnits().optUnit->option(0)->click();
    frmRangeUnits().Unload(platform::vbFormControlMenu);
    EXPECT_EQ(gSpeedUnits, 0);
    EXPECT_EQ(gRangeUnits, 1);
}

// Stored values outside the options (a one-digit settings-file value, a port 0) show as the nearest option,
// so SET without another choice stores a value that exists.
TEST_F(UnitWindowsTest, OutOfRangeStoredChoicesShowTheNearestOption) {
    gRangeUnits = 9;
    gSpeedUnits = 7;
    gCommPort = 0;
    gPCBaudIndex = 6;
    EXPECT_EQ(frmRangeUnits().optUnit->selected(), 4);
    EXPECT_EQ(frmSpeed().optUnit->selected(), 1);
    EXPECT_EQ(frmComm().optComm->selected(), 0);
    EXPECT_EQ(frmComm().optBaud->selected(), 4);
    frmSpeed().cmdSet_Click();
    EXPECT_EQ(gSpeedUnits, 1);
    frmComm().cmdSet_Click();
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gPCBaudIndex, 5);
    EXPECT_EQ(settings.get("KestrovinPC", "Comms", "CommPort", ""), " 1");
}

TEST_F(UnitWindowsTest, CommSetStoresThePortWithItsBlankAndReopens) {
    serialPorts.cabling.existingPorts = {1, 2, 3};
    serialPorts.cabling.modemPort = 3;
    gCommPort = 1;
    gPCBaudIndex = 1;
    FrmComm& w = frmComm();
    w.optComm->option(2)->click();
    w.optBaud->option(1)->click();
    EXPECT_EQ(w.lblDevice->text().isEmpty(), false);
    w.cmdSet_Click();
    EXPECT_EQ(settings.get("KestrovinPC", "Comms", "CommPort", ""), " 3");
    EXPECT_EQ(gCommPort, 3);
    EXPECT_EQ(gPCBaudIndex, 2);
    EXPECT_TRUE(gPortOpen);
    EXPECT_EQ(modem.lineSpeed(), 9600);
    SendCommand("AT");
    EXPECT_NE(WaitForResponse(0.5f, 6).find("OK"), std::string::npos);
}

// A port that fails again shows the window again after the failed opening returned, not inside it.
TEST_F(UnitWindowsTest, CommSetOnAMissingPortAsksAgainWithoutNesting) {
    int depth = 0;
    int shown = 0;
    int deepest = 0;
    dialogs.onEveryModal("frmComm", [&](Form&) {
        ++depth;
        ++shown;
        deepest = std::max(deepest, depth);
        frmComm().optComm->option(shown < 3 ? 8 : 0)->click();
        frmComm().cmdSet_Click();
        --depth;
    });
    frmComm().optComm->option(8)->click();  // COM9 does not exist
    frmComm().cmdSet_Click();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(gPortOpen);
    EXPECT_EQ(gCommPort, 1);
}

// Opened from the register dialog again and again, after the user moved it and closed it, and at another
// size while another operation holds the modem (a line says why the window's buttons are off), which may
// also begin and end while the window is shown: centred each time, at its size then.
TEST_F(UnitWindowsTest, BandAndSerialWindowsOpenCentredEachTime) {
    struct Row {
        const char* name;
        int16_t target;  // the register dialog the window is opened from
        Form& (*open)();
    };
    const Row rows[] = {
        {"frmAdvConfig", 1, []() -> Form& { return frmAdvConfig(); }},
        {"frmPCConfig live", 3, []() -> Form& { return frmPCConfig(); }},
        {"frmPCConfig edit only", 2, []() -> Form& { return frmPCConfig(); }},
    };
    const int otherOperation = 0;
    const auto settled = [] { QApplication::processEvents(); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gConfigTarget = row.target;
        for (const bool heldWhenShown : {false, true, false, true}) {
            if (heldWhenShown) TakeModemHold(&otherOperation, "the automatic configuration of both modems");
            Form& window = row.open();
            window.Show();
            settled();
            testing_support::ExpectCentredOnScreen(window);
            if (heldWhenShown)
                DropModemHold(&otherOperation);
            else
                TakeModemHold(&otherOperation, "the automatic configuration of both modems");
            settled();
            testing_support::ExpectCentredOnScreen(window);
            DropModemHold(&otherOperation);
            window.move(testing_support::FreeAreaOfScreen().topLeft());
            window.Unload(platform::vbFormControlMenu);
        }
    }
}

}  // namespace
