// The mouse cursor over the window: hidden in fullscreen and while keys are typed, shown again
// when the mouse moves. The game has no use for the mouse, so its motion is listened to only while
// the cursor is hidden, and a mouse that rests on the picture wakes nothing.
#pragma once

namespace pc {

class WindowCursor {
 public:
  // A key typed, or fullscreen entered.
  void Hide();
  // A motion event: the cursor shows again once the pointer has moved on the screen, not when
  // the window moved or grew under it.
  void Moved();

 private:
  bool hidden_ = false;
  int hidden_at_x_px_ = 0;  // where the pointer stood on the screen when the cursor was hidden
  int hidden_at_y_px_ = 0;
};

}  // namespace pc
