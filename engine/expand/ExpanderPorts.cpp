/*
 * Reports Caps Lock as the platform keyboard's toggle state of the Capital key.
 */
#include "engine/expand/ExpanderPorts.h"

#include "platform/Keyboard.h"
#include "platform/VirtualKeys.h"

namespace tes::engine {

bool PlatformKeyboardLocks::capsLockOn() const { return keyboard_.isToggled(platform::vk::Capital); }

}  // namespace tes::engine
