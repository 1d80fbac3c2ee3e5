#pragma once

#include <functional>

namespace host {

// The program runs its screens in these loops, never in exec(). Called from its top-level code
// (not from inside a handler) they also delete what was handed to deleteLater().

// Runs the window events that are already queued, then returns.
void DoEvents();

// The one waiting loop of every screen: runs events until Done answers true, sleeping in the
// event loop while nothing arrives, so that a waiting screen costs no CPU.
void WaitUntil(const std::function<bool()>& done);

// Runs events for the given time, waking on a timer rather than spinning.
void WaitMilliseconds(int milliseconds);

} // namespace host
