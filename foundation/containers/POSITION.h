#pragma once

// The position handle of CMPtrList and CMMapPtrToPtr: the address of a node or an association, null for none.
// An opaque pointer type, so that no other pointer converts to a position by accident.
struct CMPositionHandle;
using POSITION = CMPositionHandle*;
