// The one start-up entry that fills every table of upward procedures
// (core/model/upcalls.h, rules/upcalls.h, frontend/upcalls.h,
// world/upcalls.h, script/upcalls.h) with the routines of the layers
// above, and empties them again at shut-down. Each program's start-up list
// runs it before any unit that could call upward.
#pragma once

void InitUpwiring();
void DoneUpwiring();
