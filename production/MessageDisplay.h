#pragma once
// The message boxes of the production modules. The host shows them through the program's one
// message-box routine (which first ends a running production); tests record them.
#include <string_view>

namespace tes {

enum class MessageIcon { Error, Warning };

class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;
    // caption and text are program text (Windows-1252 with references).
    virtual void showMessage(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
};

}  // namespace tes
