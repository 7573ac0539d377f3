#pragma once
// A text as a box or a label shows it. The program's own texts and everything from the modem are bytes,
// each byte one character (Latin-1): nothing the modem sends is lost or read as something else. A name the
// user chose (a file's path from the file dialog) is UTF-8, as the file system names it; it shows as that
// name only when it is made one with Name. This is the one place where that rule is decided.
#include <string>
#include <vector>

namespace platform {

class ShownText {
  public:
    ShownText() = default;
    // Bytes, one character each; implicit, so a byte text goes wherever a shown text does.
    ShownText(const std::string& bytes);
    ShownText(const char* bytes);
    // A name the user chose, in UTF-8. A character Qt lays out as a line break shows as a sign of it, never
    // as a break: CR and LF as their pictures (U+240D, U+240A), U+2028 LINE SEPARATOR as the symbol for a
    // new line (U+2424), U+2029 PARAGRAPH SEPARATOR as the pilcrow (U+00B6).
    static ShownText Name(const std::string& utf8);
    // A file's path: a name that a box shows by the rule of paths (PathLines) when it stands on a line of
    // its own, relative ("./name") or absolute.
    static ShownText Path(const std::string& utf8);

    // The characters shown, in UTF-8.
    const std::string& utf8() const { return utf8_; }
    // The paths in the text, each as it shows.
    const std::vector<std::string>& paths() const { return paths_; }

    ShownText& operator+=(const ShownText& more);
    friend ShownText operator+(ShownText text, const ShownText& more) { return text += more; }

  private:
    std::string utf8_;
    std::vector<std::string> paths_;
};

}  // namespace platform
