// The replies of the simulated modems, taken apart the way their readers take them apart: the characters
// counted from the start, the tags and the fixed widths after them, and the counts the waits ask for.
#include "modem-sim/replies.h"

#include <gtest/gtest.h>

#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::UnitType;

class LocalReplies : public SimLine {};

TEST_F(LocalReplies, CommandTable) {
    struct Case {
        const char* command;
        const char* reply;
    };
    // The cases share one modem and run in order: the ATS51? after ATS51*9 reads 009, and
    // ATS10=255 is accepted while ATS5=256 is refused.
    const Case cases[] = {
        {"AT", "OK\r\n"},
        {"+++AT", "OK\r\n"},  // a stray escape before the command is not part of it
        {"at", "OK\r\n"},
        {"ATS10=255", "OK\r\n"},
        {"ATS13=002", "OK\r\n"},
        {"AT&W", "OK\r\n"},
        {"ATV", "BATT=24.4V XMIT=24.1V\r\n"},
        {"ATT1", "OK\r\n"},
        {"ATS24?", "056\r\n"},
        {"ATS51?", "S51=008\r\n"},
        {"ATS40?", "S40=150\r\n"},
        {"ATS11?", "S11=000\r\n"},
        {"ATS51*9", "OK\r\n"},
        {"ATS51?", "S51=009\r\n"},
        {"ATS0=1", "ERROR\r\n"},    // the firmware version is not written
        {"ATS99?", "ERROR\r\n"},    // no such register
        {"ATS5=256", "ERROR\r\n"},  // registers hold a byte
        {"ATQ", "ERROR\r\n"},
        {"ATS4=99999999999", "ERROR\r\n"},
        {"ATO", "CONNECT\r\n"},
    };
    for (const auto& c : cases) {
        // Each case starts in command mode; ATO puts the modem on line, where later command text
        // would go to the remote unit as data.
        modem.setOnLine(false);
        EXPECT_EQ(exchange(c.command), c.reply) << c.command;
    }
}

TEST_F(LocalReplies, SingleRegistersReadAtTheirFixedPlaces) {
    // S51 and S40: characters from the fifth; S11: the seventh; S24: the leading number of the whole reply.
    EXPECT_EQ(mid(exchange("ATS51?"), 5, 3), "008");
    // Characters 5 to 9 of "S40=150\r\n" are "150\r\n", which reads as 150 and divides to 15.0.
    EXPECT_DOUBLE_EQ(leadingNumber(mid(exchange("ATS40?"), 5, 5)) / 10, 15.0);
    modem.setReg(11, 2);
    // With S11 at 2 the reply is "S11=002", whose seventh character is "2".
    EXPECT_EQ(mid(exchange("ATS11?"), 7, 1), "2");
    EXPECT_DOUBLE_EQ(leadingNumber(exchange("ATS24?")), 56);
    // Each fits the count + 1 characters its reader waits for, so nothing is left for the next reader.
    EXPECT_LE(exchange("ATS51?").size(), 10u);
    EXPECT_LE(exchange("ATS24?").size(), 9u);
}

TEST_F(LocalReplies, QueryFormsServeBothReaders) {
    struct Case {
        modemsim::QueryForm form;
        const char* band;
        const char* duration;
    };
    const Case cases[] = {
        {modemsim::QueryForm::Mixed, "056\r\n", "S51=008\r\n"},
        {modemsim::QueryForm::AllTagged, "S24=056\r\n", "S51=008\r\n"},
        {modemsim::QueryForm::AllBare, "056\r\n", "008\r\n"},
    };
    for (const auto& c : cases) {
        // Mixed tags only S51, AllTagged tags both, and AllBare tags neither; the table checks
        // each form against both queries.
        modem.options.queryForm = c.form;
        EXPECT_EQ(exchange("ATS24?"), c.band);
        EXPECT_EQ(exchange("ATS51?"), c.duration);
    }
}

TEST_F(LocalReplies, EchoingModemAnswersTheSerialWordAfterItsEcho) {
    modem.setEcho(true);  // S3 = 130: 9600 bit/s, RS-232, echo
    // The start-up's 13 characters hold the echo and the first "1" of the value with the two after it.
    const std::string reply = exchange("ATS3?", 2.0).substr(0, 13);
    // The echoed "ATS3?\r" has no "1", so the first "1" in the text starts the value.
    const size_t one = reply.find('1');
    ASSERT_NE(one, std::string::npos);
    EXPECT_EQ(reply.substr(0, 6), "ATS3?\r");
    EXPECT_EQ(reply.substr(one, 3), "130");
}

TEST_F(LocalReplies, RegisterDumpHoldsS00ToS20InOrderWithinTheCountRead) {
    modem.setReg(4, 6);
    modem.setReg(18, 17);
    const std::string dump = exchange("ATS?", 3.0);
    // Even with S04 and S18 changed, the dump must stay within 201 characters.
    EXPECT_LE(dump.size(), 201u);  // the smallest count + 1 any dump reader asks for
    size_t from = 0;
    // Each key is searched from one past where the previous key began, so a dump with S00 to S20
    // out of order fails here.
    for (int n = 0; n <= 20; ++n) {
        char key[8];
        // "%02d" pads single digits, giving "S04=" rather than "S4=".
        std::snprintf(key, sizeof key, "S%02d=", n);
        const size_t at = dump.find(key, from);
        ASSERT_NE(at, std::string::npos) << key;
        from = at + 1;
    }
    EXPECT_EQ(field(dump, "S04=", 3), "006");
    // No test sets S00; 052 is the value the modem starts with.
    EXPECT_EQ(field(dump, "S00=", 3), "052");
    EXPECT_EQ(field(dump, "S18=", 3), "017");
    // The dump stops at S20, so S24 does not appear even though ATS24? reads it.
    EXPECT_EQ(dump.find("S24="), std::string::npos);
}

TEST_F(LocalReplies, PartialDumpsAndSilentWritesAreScripted) {
    modemsim::Registers regs = modem.registers();
    regs.erase(7);
    regs.erase(12);
    // Scripts the ATS? reply from the modem's own register copy with S07 and S12 removed; the
    // remaining fields keep their start values.
    modem.answer("ATS?", modemsim::reply::registerDump(regs));
    const std::string dump = exchange("ATS?", 3.0);
    EXPECT_EQ(dump.find("S07="), std::string::npos);
    EXPECT_EQ(dump.find("S12="), std::string::npos);
    EXPECT_EQ(field(dump, "S08=", 3), "004");
    EXPECT_EQ(field(dump, "S13=", 3), "003");

    // An empty scripted answer sends nothing, and the write is not carried out either, so S7 keeps
    // its start value of 10.
    modem.answer("ATS7=20", "");
    EXPECT_EQ(exchange("ATS7=20", 3.0), "");
    EXPECT_EQ(modem.reg(7), 10);  // a scripted answer stands for the whole command
    // A scripted answer matches only its exact command text, so ATS7=21 gets the modem's own
    // handling.
    EXPECT_EQ(exchange("ATS7=21"), "OK\r\n");
    EXPECT_EQ(modem.reg(7), 21);
}

TEST_F(LocalReplies, FactoryResetBringsBackTheFactoryValues) {
    EXPECT_EQ(exchange("ATS8=40"), "OK\r\n");
    EXPECT_EQ(exchange("AT&W"), "OK\r\n");
    // S8 was stored as 40 by AT&W, yet AT&F gives back 4, so factory values do not come from the
    // stored set; the second AT&W stores 4, which the dump then shows.
    EXPECT_EQ(exchange("AT&F", 2.0), "OK\r\n");
    EXPECT_EQ(modem.reg(8), 4);
    EXPECT_EQ(exchange("AT&W"), "OK\r\n");
    EXPECT_EQ(field(exchange("ATS?", 3.0), "S08=", 3), "004");
}

TEST_F(LocalReplies, CoprocessorSwitchedOnPrintsItsBannerAndNothingElse) {
    struct Case {
        modemsim::CoprocessorBanner banner;
        std::string text;
        int s9;
    };
    const Case cases[] = {
        {modemsim::CoprocessorBanner::Exact, "\r\ncoprocessor ver 1.5\r\n>", 1},
        {modemsim::CoprocessorBanner::Other, "\r\ncoprocessor ver 1.4\r\n>", 1},
        {modemsim::CoprocessorBanner::Absent, "ERROR\r\n", 0},
    };
    for (const auto& c : cases) {
        // S9 is cleared before each case so every ATS9=1 is a switch-on; with no coprocessor the
        // reply is ERROR and S9 stays 0.
        modem.setReg(9, 0);
        modem.options.banner = c.banner;
        EXPECT_EQ(exchange("ATS9=1", 5.0), c.text);  // the start-up reads for 5 s
        EXPECT_EQ(modem.reg(9), c.s9);
    }
    modem.setReg(9, 1);
    // With S9 already 1, the same command gives a plain OK and no banner.
    EXPECT_EQ(exchange("ATS9=1"), "OK\r\n");  // already on
}

// The voltage reader: the number between the second "=" and the "V" after it.
double transmitVoltage(const std::string& text) {
    // Traced on "BATT=24.4V XMIT=24.1V": first is 4, firstV is 9, second is 15, closing is 20, and
    // characters 16 to 19 give 24.1.
    const size_t first = text.find('=');
    const size_t firstV = text.find('V', first);
    // With no "V" after the first "=", the search starts over from 0 and finds that same "="
    // again.
    const size_t second = text.find('=', firstV == std::string::npos ? 0 : firstV);
    const size_t closing = text.find('V', second);
    // Returns 0 for text without both "=" signs and the closing "V", such as a busy or garbled
    // reply.
    if (first == std::string::npos || second == std::string::npos || closing == std::string::npos) return 0;
    return leadingNumber(text.substr(second + 1, closing - second - 1));
}

TEST_F(LocalReplies, VoltageAndVersion) {
    modem.options.xmitVolts = 15.9;
    EXPECT_DOUBLE_EQ(transmitVoltage(exchange("ATV", 1.0)), 15.9);
    modem.options.busy = true;
    // While busy, "ATV" answers with text holding "Too busy" instead of the voltages.
    EXPECT_NE(exchange("ATV", 1.0).find("Too busy"), std::string::npos);

    const std::string version = exchange("ATI", 2.0);
    EXPECT_EQ(version.back(), '>');  // the prompt ends the single-character reads
    // Together with the check above, this proves the ">" prompt appears once, as the last
    // character.
    EXPECT_EQ(version.find('>'), version.size() - 1);
    // The version text is searched only from the fourth character on.
    EXPECT_NE(version.substr(3).find("Version 5.2"), std::string::npos);
}

TEST_F(LocalReplies, NoiseStreamRunsFromAtt2UntilAtt1) {
    // Each sample prints both values as two hex digits joined by "-", so 0x50 and 0x51 become
    // "50-51".
    modem.options.noiseFirst = 0x50;
    modem.options.noiseSecond = 0x51;
    const std::string noise = exchange("ATT2", 3.0);
    const size_t dash = noise.find('-');
    ASSERT_GE(dash, 2u);
    EXPECT_EQ(noise.substr(dash - 2, 5), "50-51");
    // Three seconds at one sample per 0.25 s make 12 samples of 7 characters each, 84 in all.
    EXPECT_EQ(noise.size(), 12 * std::string("50-51\r\n").size());  // one sample each 0.25 s
    EXPECT_EQ(exchange("ATT1", 2.0), "OK\r\n");
    // After ATT1 the stream has stopped, so nothing more arrives in the next two seconds.
    EXPECT_EQ(after(2.0), "");
}

class RemoteReplies : public SimLine {
  protected:
    // Each test starts with a burn-wire unit at ID 7; unit() reads and writes that unit directly.
    RemoteReplies() { modem.addRemote(7, UnitType::BurnWire); }
    modemsim::RemoteUnit& unit() { return modem.remote(7); }
};

TEST_F(RemoteReplies, NoResponseLineIs26CharactersWithItsKeyAtFiveToSeven) {
    // No unit 9 exists, so the range query gives the no-response line.
    const std::string rnr = exchange("ATR9", 5.0);
    EXPECT_EQ(rnr, modemsim::reply::noResponse());
    EXPECT_EQ(rnr.size(), 26u);
    EXPECT_EQ(mid(rnr, 5, 3), "spo");
    EXPECT_NE(rnr.find("Response Not Received"), std::string::npos);
    // "\r\nRes" holds "Res", the mark the remote battery check looks for in a reply's first five
    // characters.
    EXPECT_NE(mid(rnr, 1, 5).find("Res"), std::string::npos);  // the remote battery check's first five
}

TEST_F(RemoteReplies, NoResponseCutShortStillHoldsItsFirstWord) {
    // A wait for 9 characters gets the exchange's CR LF first and then 9 more: "Response" stands whole.
    modem.hostWrite("ATR9\r");
    std::string first = after(0.1);
    EXPECT_EQ(first, "\r\n");
    // The remainder's first 9 characters are "Response " here, so the word is whole even in a
    // cut-short read.
    first += after(5.0).substr(0, 9);
    EXPECT_NE(first.find("Response"), std::string::npos) << first;
}

TEST_F(RemoteReplies, TypeQueryAndRegisterWrites) {
    // ER44 reads remote register 44 and reports it as five digits after "SREG0044:".
    EXPECT_EQ(field(exchange("ATEC7:ER44", 5.0), "SREG0044:", 5), "00002");
    EXPECT_EQ(exchange("ATEC7,EW04=8", 5.0), "\r\nOK\r\n");
    EXPECT_EQ(unit().regs[4], 8);
    // Lower case, a colon separator and an unpadded register number are also accepted.
    exchange("atec7:ew4=5", 5.0);
    EXPECT_EQ(unit().regs[4], 5);
    // EW4:10 writes registers 4 to 10 in order from the space-separated values, so S7 gets the
    // fourth value, 20, and S10 the seventh, 60.
    exchange("ATEC7,EW4:10=9 0 6 20 4 0 60 ", 5.0);
    EXPECT_EQ(unit().regs[4], 9);
    EXPECT_EQ(unit().regs[7], 20);
    EXPECT_EQ(unit().regs[10], 60);
    EXPECT_EQ(exchange("ATEC7,EW4:10=9 0 ", 5.0), "ERROR\r\n");  // fewer values than registers
    EXPECT_EQ(exchange("ATEC7,ES", 5.0), "\r\nOK\r\n");
}

TEST_F(RemoteReplies, StatusFieldsStandAtTheirTags) {
    unit().bufferBytes = 12345;
    unit().regs[4] = 13;
    unit().regs[6] = 3;
    unit().regs[14] = 2;
    unit().regs[15] = 2;
    unit().agc = 41;
    unit().speedKnots = 1.5;
    unit().xmitVolts = 17.2;
    const std::string status = exchange("ATEC7,EQ", 5.0);
    // The "#" separates the voltages from the tagged fields; transmitVoltage is given only the
    // part before it.
    const size_t hash = status.find('#');
    ASSERT_NE(hash, std::string::npos);
    EXPECT_DOUBLE_EQ(transmitVoltage(status.substr(0, hash)), 17.2);
    // Each tag is searched from one past where the previous one began, the first "=" from past the "#".
    struct Field {
        const char* tag;
        size_t width;
        const char* value;
    };
    // S09 is not set by this test, and "01" is the unit's own value; speed carries a sign and two
    // decimals, so 1.5 knots prints as "+1.50".
    const Field fields[] = {{"=", 8, "00012345"}, {"S04=", 2, "13"}, {"S06=", 2, "03"}, {"S14=", 2, "02"},
                            {"S15=", 2, "02"},    {"S09=", 2, "01"}, {"AGC:", 2, "41"}, {"SPD:", 5, "+1.50"}};
    size_t from = hash + 1;
    for (const auto& f : fields) {
        const size_t at = status.find(f.tag, from);
        ASSERT_NE(at, std::string::npos) << f.tag;
        EXPECT_EQ(status.substr(at + std::string(f.tag).size(), f.width), f.value) << f.tag;
        // Searching from one past each match keeps the fields in this order; the "=" matched first
        // is BUF's, right after the "#".
        from = at + 1;
    }
    EXPECT_EQ(field(status, "CRC:", 4), "PASS");
    EXPECT_LE(status.size(), 201u);
}

TEST_F(RemoteReplies, SpeedAlwaysFillsFiveCharacters) {
    // Zero, both signs, values of three digits and more, and -99999.0, which cannot fit five
    // characters as written, all make a five-character field.
    for (const double knots : {0.0, -1.25, 12.34, -12.34, 123.4, -99999.0}) {
        unit().speedKnots = knots;
        const std::string speed = field(exchange("ATEC7,EQ", 5.0), "SPD:", 5);
        EXPECT_EQ(speed.size(), 5u);
        // A CR in the field would show the value ran short and the field reached into the line
        // end.
        EXPECT_EQ(speed.find('\r'), std::string::npos) << knots;
    }
}

TEST_F(RemoteReplies, VoltageQueryHasTheThreeLengthsItsReaderCounts) {
    const std::string shortForm = exchange("AT$V7", 5.0);
    // Short form: 32 characters, with neither "Rem" nor "Res" in characters 1 to 5; both forms
    // report 23.9 V because the unit's transmit voltage is left unset.
    EXPECT_EQ(shortForm.size(), 5u + 27u);
    EXPECT_EQ(mid(shortForm, 1, 5).find("Rem"), std::string::npos);
    EXPECT_EQ(mid(shortForm, 1, 5).find("Res"), std::string::npos);
    EXPECT_DOUBLE_EQ(transmitVoltage(shortForm), 23.9);

    unit().longVoltageReply = true;
    const std::string longForm = exchange("AT$V7", 5.0);
    EXPECT_EQ(longForm.size(), 5u + 58u);
    EXPECT_NE(mid(longForm, 1, 5).find("Rem"), std::string::npos);
    EXPECT_DOUBLE_EQ(transmitVoltage(longForm), 23.9);

    unit().longVoltageReply = false;
    unit().busy = true;
    const std::string busy = exchange("AT$V7", 5.0);
    // Busy adds three characters to the short form, and "Too busy" lies within its first 32.
    EXPECT_EQ(busy.size(), 5u + 27u + 3u);
    EXPECT_NE(busy.substr(0, 32).find("Too busy"), std::string::npos);

    // Unit 8 does not exist; the 26 characters are the no-response line.
    EXPECT_EQ(exchange("AT$V8", 5.0).size(), 5u + 21u);
}

TEST_F(RemoteReplies, BufferCountRangeAndPower) {
    unit().bufferBytes = 28799;
    // The buffer count fills ten digits, zero-padded.
    EXPECT_EQ(field(exchange("AT$BN7", 5.0), "=", 10), "0000028799");
    EXPECT_EQ(exchange("AT$BC7", 5.0), "\r\nOK\r\n");
    EXPECT_EQ(unit().bufferBytes, 0);

    // 1012.4 m reads as "01012": whole metres, five digits.
    unit().rangeMetres = 1012.4;  // within S7 = 10 half-seconds
    const std::string range = exchange("ATR7", 5.0);
    EXPECT_EQ(field(range, "=", 5), "01012");
    EXPECT_EQ(range.find("BURN WIRE"), std::string::npos);
    unit().burnReleased = true;
    std::string released = exchange("ATR7", 5.0);
    // The "BURN WIRE" mark is looked for in upper case, so the reply is upper-cased first and its
    // letter case does not matter.
    for (char& c : released) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(released.find("BURN WIRE"), std::string::npos);
    EXPECT_EQ(field(released, "=", 5), "01012");

    // $P7,05 writes the power level into remote register 6.
    EXPECT_EQ(exchange("AT$P7,05", 5.0), "\r\nOK\r\n");
    EXPECT_EQ(unit().regs[6], 5);
}

TEST_F(RemoteReplies, DataPacketsCarryCountPayloadAndTags) {
    // The length argument keeps the NUL and the 0xff byte; a plain literal would end at the NUL.
    const std::string payload("ab\rcd\n\0\xff", 8);
    const std::string packet = modemsim::reply::dataPacket(payload, {95, -2.5});
    const size_t open = packet.find("DATA(");
    const size_t close = packet.find("):");
    ASSERT_EQ(open, 0u);
    // The count between "DATA(" and "):" is the payload length in bytes, 8, including CR, LF, NUL
    // and 0xff.
    EXPECT_EQ(packet.substr(open + 5, close - open - 5), "8");
    EXPECT_EQ(packet.substr(close + 2, 8), payload);
    EXPECT_EQ(field(packet, "AGC:", 2), "95");
    EXPECT_EQ(field(packet, "SPD:", 5), "-2.50");
    EXPECT_EQ(packet.substr(packet.size() - 5), "<EOP>");
    // The bare form has no AGC or SPD tags: the count, the payload and "<EOP>".
    EXPECT_EQ(modemsim::reply::bareDataPacket("xy"), "DATA(2):xy<EOP>");
}

TEST(Garble, BreaksEveryTagAndKeepsLineEnds) {
    const std::string status = "BATT=24.2V XMIT=23.9V#BUF=00000000 S04=05 AGC:30\r\n";
    const std::string garbled = modemsim::reply::garble(status);
    // Garbling keeps the length and the closing CR LF, so a reader that counts characters still
    // reads the same amount.
    EXPECT_EQ(garbled.size(), status.size());
    EXPECT_EQ(garbled.substr(garbled.size() - 2), "\r\n");
    for (const char* tag : {"S04=", "AGC:", "BUF=", "OK"})
        EXPECT_EQ(garbled.find(tag), std::string::npos) << tag;
}

}  // namespace
}  // namespace simtest
