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
    ShownText name;
    name.utf8_ = utf8;
    return name;
}

ShownText& ShownText::operator+=(const ShownText& more) {
    utf8_ += more.utf8_;
    return *this;
}

}  // namespace platform
