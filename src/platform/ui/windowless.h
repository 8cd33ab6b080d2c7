// Windows without a display (qelsh, tests of logic): every window is built
// but never shown. Opening one runs its first activation in place of being
// shown, a modal one then closes as Esc would instead of waiting, and the
// window stays reachable by its name (window_objects.h). The mode belongs
// to the application object, so every window of the process sees it.
#pragma once

namespace qel::ui {

void set_windowless(bool on);
// True also when no widget application runs (nothing could be shown).
bool windowless();

}  // namespace qel::ui
