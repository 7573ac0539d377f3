/*
 * Keeps one installed LinkEvents receiver in a file-local pointer: setLinkEvents swaps it and
 * linkEvents hands it out or throws.
 */
#include "link/link_events.h"

#include <stdexcept>

namespace {
LinkEvents* gEvents = nullptr;
}  // namespace

LinkEvents& linkEvents() {
    if (!gEvents) throw std::logic_error("no receiver of the link's events is installed");
    return *gEvents;
}

LinkEvents* setLinkEvents(LinkEvents* events) {
    LinkEvents* previous = gEvents;
    gEvents = events;
    return previous;
}
