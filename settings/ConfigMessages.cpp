/*
 * Hands settings messages to one process-wide sink, kept in a function-local static. When the sink
 * is empty, each message is printed to standard error as a single line tagged error, warning or
 * note.
 */
#include "settings/ConfigMessages.h"

#include <cstdio>

#include "base/Text.h"

namespace tes {
namespace {

messageSinkT& sink() {
    static messageSinkT current;
    return current;
}

}  // namespace

void setConfigMessageSink(messageSinkT newSink) { sink() = std::move(newSink); }

void showConfigMessage(messageIconT icon, const std::string& caption, const std::string& text) {
    if (sink()) {
        sink()(icon, caption, text);
        return;
    }
    const char* kind = icon == messageIconT::Error ? "error" : icon == messageIconT::Warning ? "warning" : "note";
    std::fprintf(stderr, "tessary %s: %s: %s\n", kind, toUtf8(caption).c_str(), toUtf8(text).c_str());
}

}  // namespace tes
