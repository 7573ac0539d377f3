#include "platform/shown_text.h"

namespace platform {

ShownText::ShownText(const std::string& bytes) {
    utf8_.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8_ += c;
        } else {
            utf8_ += static_cast<char>(0xC0 | (byte >> 6));
            utf8_ += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
}

ShownText::ShownText(const char* bytes) : ShownText(std::string(bytes)) {}

ShownText ShownText::Name(const std::string& utf8) {
    // A file system allows CR and LF in a name; shown as they are, they would break its line.
    ShownText name;
    name.utf8_.reserve(utf8.size());
    for (const char c : utf8) {
        if (c == '\r')
            name.utf8_ += "\xE2\x90\x8D";  // U+240D, the picture of CR
        else if (c == '\n')
            name.utf8_ += "\xE2\x90\x8A";  // U+240A, the picture of LF
        else
            name.utf8_ += c;
    }
    return name;
}

ShownText& ShownText::operator+=(const ShownText& more) {
    utf8_ += more.utf8_;
    return *this;
}

}  // namespace platform
