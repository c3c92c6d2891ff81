#pragma once
// The silent abort: thrown by a rule to stop the action under way without a
// message.  DataSet events and the windows' event dispatch catch it; the call
// that was stopped reports failure to its caller.
#include <exception>

struct SilentAbort : std::exception {
    const char *what() const noexcept override { return "silent abort"; }
};

[[noreturn]] inline void Abort() { throw SilentAbort(); }
