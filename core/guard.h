// The one guard of the exported interface, across which no exception may pass: an exported
// function that can allocate runs its body through it, and an exception becomes the result
// that the header documents for failure.
#pragma once

namespace std32 {

template <class Result, class Body> Result guarded(Result onFailure, Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

// For a body without a result: an exception only ends it.
template <class Body> void guarded(Body body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

} // namespace std32
