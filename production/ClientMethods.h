#pragma once
// The client methods a desktop can carry out. The configuration of a client names how text, Tab,
// Return, copying, selecting all and unselecting reach it: typed keys, or window messages posted or
// sent to its windows. A desktop without window messages (X11: a synthetic event sent to a window is
// ignored by many programs, and there are no command or copy messages) carries out each method
// through the nearest one it has:
//
//   setting                     method                          on a desktop without messages
//   SendOneByOneMethod          2 posted text, 3 posted + sync  1 typed text
//   CopySelectionMethod         3 command message, 4 copy msg   1 Ctrl+C
//   SelectAllMethod             2 command message               1 Ctrl+A
//   LeftArrowMethod             2 command message, 3 posted     1 Left typed
//
// Posted Tab, Return and other characters only matter to posted text, which is typed there. Typed
// text goes through the desktop's keyboard, so a character the layout lacks still arrives.
#include "production/ProducerServices.h"

namespace tes {

// The client's methods as a desktop without window messages carries them out.
clientDeliveryT withoutWindowMessages(clientDeliveryT client);

}  // namespace tes
