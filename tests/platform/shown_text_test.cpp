// Shown texts: bytes from the program and the modem show one character per byte, a name the user chose
// shows as the file system names it, and a text joined from both keeps each part's reading.
#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <string>

#include "box_lines.h"
#include "platform/controls.h"
#include "platform/qt_dialogs.h"

namespace {

using platform::fromShown;
using platform::ShownText;

std::string EveryByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

QString Latin1(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

const char* const kNames[] = {
    "/home/field engineer/surveys/données/journal.log",
    "/home/field engineer/måling/Ålesund/logg.log",
    "/home/field engineer/Überwachung/straße.log",
    "/home/field engineer/測量/記録.log",
};

TEST(ShownText, BytesShowOneCharacterEach) {
    EXPECT_EQ(fromShown(EveryByte()), Latin1(EveryByte()));
    EXPECT_EQ(fromShown("Reply \xC3\xA9"), "Reply \u00C3\u00A9");  // bytes that would read as UTF-8 too
}

TEST(ShownText, ANameShowsAsNamedAndKeepsItsReadingWhenJoined) {
    const std::string reply("\xC3\xA9\x85", 3);
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fromShown(ShownText::Name(name)), QString::fromUtf8(name));
        EXPECT_EQ(ShownText::Name(name).utf8(), name);
        ShownText joined = reply + ShownText::Name(name);
        joined += reply;
        EXPECT_EQ(fromShown(joined), Latin1(reply) + QString::fromUtf8(name) + Latin1(reply));
    }
}

// A file system allows CR and LF in a name: there each shows as its picture, while in the program's texts and
// the modem's bytes they stay line ends.
TEST(ShownText, ALineEndInANameShowsAsItsPictureAndInBytesStaysALineEnd) {
    const QString pictured = QString::fromUtf8("/data/a\u240D\u240Ab\u240Dc\u240A.log");
    EXPECT_EQ(fromShown(ShownText::Name("/data/a\r\nb\rc\n.log")), pictured);
    EXPECT_EQ(fromShown("OK\r\nNext\r"), QStringLiteral("OK\r\nNext\r"));
    platform::Label label;
    label.setCaption("The file\r\n" + ShownText::Name("/data/a\r\nb\rc\n.log"));
    EXPECT_EQ(label.text(), QStringLiteral("The file\n") + pictured);
}

// A name holding any character that Qt might lay out as a line break (the controls, the line and paragraph
// separators) stays on one line, in a label wrapped or not and in a box.
TEST(ShownText, NoCharacterInANameBreaksItsLine) {
    std::u32string breaks{U'\u2028', U'\u2029'};
    for (char32_t c = 0; c < 0xA0; ++c)
        if (c < 0x20 || c >= 0x7F) breaks += c;
    const QString oneLine = QStringLiteral("x");
    for (const char32_t c : breaks) {
        const std::u32string name = U"/data/north" + std::u32string(1, c) + U"basin.log";
        const ShownText shown = ShownText::Name(QString::fromStdU32String(name).toStdString());
        SCOPED_TRACE(static_cast<unsigned>(c));
        for (const bool wrapped : {false, true}) {
            platform::Label label, reference(oneLine);
            label.setWordWrap(wrapped);
            reference.setWordWrap(wrapped);
            label.setCaption(shown);
            constexpr int kRoomForAnyLine = 100000;
            EXPECT_EQ(label.heightForWidth(kRoomForAnyLine), reference.heightForWidth(kRoomForAnyLine))
                << wrapped;
        }
        QMessageBox box, referenceBox;
        platform::setUpMessageBox(box, shown, 0, "t");
        platform::setUpMessageBox(referenceBox, "x", 0, "t");
        EXPECT_EQ(testing_support::LinesHeight(box), testing_support::LinesHeight(referenceBox));
    }
}

// The label shows a name as named and a byte text byte by byte; the byte text reads back as it was set.
TEST(ShownText, ALabelShowsANameAsNamedAndBytesOneCharacterEach) {
    platform::Label label;
    for (const char* name : kNames) {
        label.setCaption(ShownText::Name(name));
        EXPECT_EQ(label.text(), QString::fromUtf8(name));
    }
    label.setCaption(EveryByte());
    EXPECT_EQ(label.text(), platform::withLineBreaks(Latin1(EveryByte())));
    EXPECT_EQ(label.caption(), EveryByte());
}

}  // namespace
