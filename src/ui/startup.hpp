// What the window program does at start-up beyond plain Qt use, all of it
// here, each with why it is done and what it gained, measured to the
// window's first full-size frame (bench/window_startup.sh). The measures
// taken out again for gains no user notices are listed with their figures
// in docs/performance.md.
#pragma once

namespace gh::ui {

// Whether a window manager runs, which maximises the window itself. On X11
// a running manager announces itself on the root window (asked through
// libxcb); other platforms (and the offscreen one) maximise windows
// themselves. Why: without a manager the window fills the screen as soon
// as it is shown, so that its first frame is already full-size instead of
// a frame at the restored size followed by a full-size one. Gain, without
// a window manager: 15 ms of processor time to the full-size frame (224
// against 209 ms, medians of 7 alternating runs on a loaded machine).
bool WindowManagerRuns();

}  // namespace gh::ui
