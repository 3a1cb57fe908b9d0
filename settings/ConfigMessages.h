#pragma once
// Messages the settings code shows to the user ("Invalid Configuration", a settings file that could
// not be saved, a failed first-use copy). The library has no user interface of its own: the host
// connects a sink that shows them in its message boxes. Until one is connected they go to stderr.
#include <functional>
#include <string>

namespace tes {

enum class messageIconT { Error, Warning, Information };

using messageSinkT =
    std::function<void(messageIconT icon, const std::string& caption, const std::string& text)>;

// An empty sink restores the default (standard error).
void setConfigMessageSink(messageSinkT sink);
void showConfigMessage(messageIconT icon, const std::string& caption, const std::string& text);

}  // namespace tes
