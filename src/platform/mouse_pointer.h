#pragma once
// The screen-wide mouse pointer: normal or hourglass, one state for the whole program.
namespace platform {

enum class Pointer { Default, Hourglass };

void setMousePointer(Pointer p);
Pointer mousePointer();

}  // namespace platform
