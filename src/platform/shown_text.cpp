#include "platform/shown_text.h"

#include <string_view>

namespace platform {

namespace {

// The characters Qt breaks a line at, in a label or a box, and the sign each shows as in a name.
struct LineBreakSign {
    std::string_view character;
    std::string_view sign;
};
constexpr LineBreakSign kLineBreakSigns[] = {
    {"\r", "\u240D"},
    {"\n", "\u240A"},
    {"\u2028", "\u2424"},
    {"\u2029", "\u00B6"},
};

}  // namespace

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
    // A file system allows any of these in a name; shown as they are, they would break its line.
    ShownText name;
    name.utf8_.reserve(utf8.size());
    const std::string_view rest(utf8);
    for (size_t at = 0; at < rest.size();) {
        const LineBreakSign* found = nullptr;
        for (const LineBreakSign& sign : kLineBreakSigns)
            if (rest.substr(at, sign.character.size()) == sign.character) found = &sign;
        name.utf8_ += found ? found->sign : rest.substr(at, 1);
        at += found ? found->character.size() : 1;
    }
    return name;
}

ShownText ShownText::Path(const std::string& utf8) {
    ShownText path = Name(utf8);
    path.paths_.push_back(path.utf8_);
    return path;
}

ShownText& ShownText::operator+=(const ShownText& more) {
    utf8_ += more.utf8_;
    paths_.insert(paths_.end(), more.paths_.begin(), more.paths_.end());
    return *this;
}

}  // namespace platform
