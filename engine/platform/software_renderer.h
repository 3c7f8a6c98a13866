#pragma once

namespace sw {

/// Processor cores this process may run on (its affinity, where the system has one).
int availableCores();

/// A software OpenGL renderer (Mesa's llvmpipe) rasterises on worker threads, one per core by
/// default. Each of them idles while this thread prepares the next batch of work or waits for
/// the last one, so one thread more than the cores keeps them all busy: on two cores a race
/// draws about a fifth faster. Call before the first window opens; a number the user chose
/// (LP_NUM_THREADS) stands. Other drivers do not read it.
void configureSoftwareRenderer();

}  // namespace sw
