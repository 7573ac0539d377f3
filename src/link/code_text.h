#pragma once
// A text of exactly three characters: a shorter value is padded with blanks, a longer one cut.
#include <string>
#include <string_view>

class CodeText {
  public:
    CodeText() : text_(3, '\0') {}
    CodeText(std::string_view s) { assign(s); }  // NOLINT: assigned from plain texts
    CodeText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }  // NOLINT
    bool operator==(std::string_view s) const { return text_ == s; }

  private:
    void assign(std::string_view s) {
        text_ = std::string(s.substr(0, 3));
        text_.resize(3, ' ');
    }
    std::string text_;
};
