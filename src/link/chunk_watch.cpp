#include "link/chunk_watch.h"

#include <algorithm>

bool ChunkWatch::seen(const std::string& chunk) {
    const std::string stream = tail_ + chunk;
    const size_t at = stream.rfind(text_);
    // What follows the text found may begin it again; the text itself is used up.
    const size_t from = at == std::string::npos ? 0 : at + text_.size();
    const size_t keep = std::min(stream.size() - from, text_.size() - 1);
    tail_ = stream.substr(stream.size() - keep);
    return at != std::string::npos;
}
