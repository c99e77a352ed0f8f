#pragma once

namespace quorvik::engine {

/// Has the system back the heap of the process with large pages, what it holds already included.
///
/// For a process that lives for one run: the model of a large plant is reached all over at every event, and with small
/// pages nearly every object that an event reaches costs the processor a look-up of its page as well. Where the system
/// cannot or will not, nothing changes; the contents of the heap stay as they are in any case.
void BackHeapWithLargePages();

} // namespace quorvik::engine
