#pragma once
// A text as a box or a label shows it. The program's own texts and everything from the modem are bytes,
// each byte one character (Latin-1): nothing the modem sends is lost or read as something else. A name the
// user chose (a file's path from the file dialog) is UTF-8, as the file system names it; it shows as that
// name only when it is made one with Name. This is the one place where that rule is decided.
#include <string>

namespace platform {

class ShownText {
  public:
    ShownText() = default;
    // Bytes, one character each; implicit, so a byte text goes wherever a shown text does.
    ShownText(const std::string& bytes);
    ShownText(const char* bytes);
    // A name the user chose, in UTF-8. A CR or LF in it shows as the picture of that character (U+240D,
    // U+240A), never as a line break.
    static ShownText Name(const std::string& utf8);

    // The characters shown, in UTF-8.
    const std::string& utf8() const { return utf8_; }

    ShownText& operator+=(const ShownText& more);
    friend ShownText operator+(ShownText text, const ShownText& more) { return text += more; }

  private:
    std::string utf8_;
};

}  // namespace platform
