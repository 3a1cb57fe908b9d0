#pragma once
// The few Xlib types the backend's headers name, without Xlib's macros (Bool, Status, None, ...),
// which break Qt headers included after them. Sources include <X11/Xlib.h> after their Qt headers.
struct _XDisplay;
typedef struct _XDisplay Display;
typedef unsigned long XID;
typedef XID Window;
typedef unsigned long Atom;
typedef union _XEvent XEvent;
