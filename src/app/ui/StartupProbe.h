#pragma once

class QWidget;

// A start-up check for scripts: when the environment variable
// QUORVIA_STARTUP_PROBE is set (to anything but empty), the program prints
// the title of its first window once that window's first frame is drawn,
// then ends with status 0. Packaging tests use it to see that a program
// folder or an installed program really reaches its login window, and to
// time the start-up. Without the variable it does nothing.
namespace StartupProbe {
void watch(QWidget *firstWindow);
}
