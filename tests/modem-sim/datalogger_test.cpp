// The remote unit's datalogger: its count replies and its download as data packets.
#include <string>
#include <vector>

#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::CountReplyForm;
using modemsim::DownloadFault;

class Datalogger : public SimLine {
  protected:
    // Every test in this file addresses remote unit 7, which is created once per test here;
    // register 14 is set to 7 before the unit is added.
    Datalogger() {
        modem.setReg(14, 7);
        modem.addRemote(7);
    }
    modemsim::RemoteUnit& unit() { return modem.remote(7); }

    // What arrives after "at$bt7", piece by piece as the port sees it, polled every 50 ms for `seconds`.
    std::vector<std::string> download(double seconds) {
        modem.hostWrite("at$bt7\r");
        std::vector<std::string> pieces;
        // Each pass advances 50 ms, so `seconds` = 120 gives about 2400 polls. Empty polls are
        // dropped, so each kept piece is one non-empty arrival at the port, split wherever the
        // poll boundary happened to fall.
        for (double waited = 0; waited < seconds; waited += 0.05)
            if (std::string piece = after(0.05); !piece.empty()) pieces.push_back(piece);
        return pieces;
    }
    static std::string joined(const std::vector<std::string>& pieces) {
        std::string all;
        for (const auto& p : pieces) all += p;
        return all;
    }
    // The payloads of the packets in a stream, read by their header counts.
    static std::string payloads(const std::string& stream) {
        std::string out;
        // Each packet is read as "DATA(n):" followed by exactly n payload bytes. Binary payloads
        // may contain "<EOP>" or "DATA(", and this walk skips over them. For "DATA(3):abc<EOP>":
        // at=0, header=6, count=3, payload "abc", and the next search starts at the "<EOP>" at 11.
        for (size_t at = stream.find("DATA("); at != std::string::npos; at = stream.find("DATA(", at)) {
            const size_t header = stream.find("):", at);
            const size_t count = std::stoul(stream.substr(at + 5, header - at - 5));
            out += stream.substr(header + 2, count);
            // If no "<EOP>" follows the payload, `at` becomes npos and the next find also returns
            // npos, so the loop ends.
            at = stream.find("<EOP>", header + 2 + count);
        }
        return out;
    }
    static std::string binary(size_t n) {
        std::string bytes;
        // The byte values step by 7 and wrap at 256, so the log holds every byte value, line-end
        // bytes included, and payloads cannot be checked as text.
        for (size_t i = 0; i < n; ++i) bytes += static_cast<char>((i * 7) % 256);
        return bytes;
    }
};

TEST_F(Datalogger, CountRepliesInEachForm) {
    // 5000 logged bytes give the count 5000, which the Normal form shows as ten zero-padded
    // digits.
    unit().log(std::string(5000, 'x'));
    struct Case {
        CountReplyForm form;
        std::string afterEquals;  // "" when there is no "="
    };
    const Case cases[] = {
        {CountReplyForm::Normal, "0000005000"},
        {CountReplyForm::NoEquals, ""},
        {CountReplyForm::NoDigits, "\r\n"},
        {CountReplyForm::Negative, "-000005000"},
        {CountReplyForm::AboveCapacity, "0000720897"},
    };
    for (const Case& c : cases) {
        unit().countReply = c.form;
        const std::string reply = exchange("AT$BN7", 5.0);
        EXPECT_EQ(field(reply, "=", 10), c.afterEquals) << reply;
        // With no "=" the field is empty, but the count must still appear somewhere in the reply.
        if (c.form == CountReplyForm::NoEquals) {
            EXPECT_NE(reply.find("0000005000"), std::string::npos);
        }
    }
}

TEST_F(Datalogger, ClearEmptiesTheLogAndItsCount) {
    unit().log("abc");
    EXPECT_EQ(exchange("AT$BC7", 5.0), "\r\nOK\r\n");
    EXPECT_EQ(unit().logged, "");
    // The cleared log must also report a zero count, not just an empty `logged`.
    EXPECT_EQ(field(exchange("AT$BN7", 5.0), "=", 10), "0000000000");
}

TEST_F(Datalogger, DownloadSendsTheLogAsPacketsSeveralToAPieceAndSplit) {
    const std::string logged = binary(3000);
    unit().log(logged);
    const std::vector<std::string> pieces = download(120);
    const std::string stream = joined(pieces);
    // The stream starts with CR LF before the first "DATA(" header.
    EXPECT_EQ(stream.substr(0, 2), "\r\n");
    EXPECT_EQ(payloads(stream), logged);

    // `severalInOne` needs a piece holding two "<EOP>" marks. `split` needs a piece that does not
    // end in "<EOP>", meaning a packet crossed a poll boundary. Together they show delivery is not
    // aligned to packets.
    bool severalInOne = false, split = false;
    for (const std::string& piece : pieces) {
        const size_t first = piece.find("<EOP>");
        severalInOne = severalInOne ||
                       (first != std::string::npos && piece.find("<EOP>", first + 1) != std::string::npos);
        split = split || (piece.size() > 5 && piece.substr(piece.size() - 5) != "<EOP>");
    }
    EXPECT_TRUE(severalInOne);
    EXPECT_TRUE(split);
}

TEST_F(Datalogger, DownloadTakesTheTimeOfItsBitRate) {
    unit().log(std::string(2000, 'x'));  // with the packets' frames, a little more than 20 s at 800 bit/s
    modem.hostWrite("at$bt7\r");
    // At the round trip plus 20 s the payload must still be short of 2000 bytes; another 10 s
    // completes it.
    const std::string early = after(modem.roundTrip(unit()) + 20.0);
    EXPECT_LT(payloads(early).size(), 2000u);
    EXPECT_EQ(payloads(early + after(10.0)).size(), 2000u);
}

TEST_F(Datalogger, LocalRepliesGoOutBetweenTheDownloadsPieces) {
    unit().log(std::string(3000, 'x'));
    modem.hostWrite("at$bt7\r");
    // After 10 s the download is under way, and a local "AT" must still be answered, with packets
    // still following.
    after(10.0);
    EXPECT_NE(exchange("AT", 0.5).find("OK\r\n"), std::string::npos);
    EXPECT_GT(payloads(after(60.0)).size(), 0u);
}

TEST_F(Datalogger, DownloadFaults) {
    unit().log(binary(1000));
    unit().downloadFault = DownloadFault::StopsPartWay;
    unit().downloadStopAfter = 450;
    // StopsPartWay sends only the first 450 payload bytes of the 1000 logged.
    EXPECT_EQ(payloads(joined(download(60))), binary(450));

    unit().downloadFault = DownloadFault::Overshoot;
    unit().downloadExtra = "more";
    // Overshoot delivers the whole log followed by `downloadExtra`.
    EXPECT_EQ(payloads(joined(download(60))), binary(1000) + "more");

    unit().downloadFault = DownloadFault::Silent;
    const std::string silent = joined(download(60));
    // A Silent unit sends no packets at all, only the notice and the prompt.
    EXPECT_EQ(silent, "\r\nResponse Not Received\r\n>");
}

TEST_F(Datalogger, SampleLogHasTheSizeAsked) {
    EXPECT_EQ(modemsim::sampleLog(6000).size(), 6000u);
    // Zero gives an empty log, and any log starts with "#1 ".
    EXPECT_EQ(modemsim::sampleLog(0), "");
    EXPECT_EQ(modemsim::sampleLog(12).substr(0, 3), "#1 ");
}

}  // namespace
}  // namespace simtest
