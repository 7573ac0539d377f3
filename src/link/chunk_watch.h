#pragma once
// Finding one text in received data that may arrive in pieces.
#include <string>

// Notices a text in a stream of received chunks, also when it arrives split across two chunks.
class ChunkWatch {
  public:
    explicit ChunkWatch(std::string text) : text_(std::move(text)) {}
    // True when the text ends in `chunk` (it may have begun in the chunks before).
    bool seen(const std::string& chunk);
    // Forgets what came before: the next chunk starts afresh.
    void reset() { tail_.clear(); }

  private:
    std::string text_;
    std::string tail_;  // the end of the stream so far, one character shorter than the text
};
