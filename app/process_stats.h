#pragma once

namespace app {

/// Call first thing in main(): the moment the start-up figures count from.
void markProcessStart();
/// Milliseconds since the process was started by the system (its exec), by /proc.
double millisecondsSinceStart();
/// The most memory the process has held (VmHWM), in MB; −1 where /proc does not tell.
double peakMemoryMB();
/// The C library's heap in use now (ours and the drivers' alike), in MB; −1 where it does not tell.
double heapInUseMB();
/// Processor time the whole process (every thread) has used so far, user and system, in ms.
double cpuMilliseconds();

}  // namespace app
