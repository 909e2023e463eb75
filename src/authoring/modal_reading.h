#pragma once

#include "form_window.h"

#include <memory>

// As openModal (open_window.h), for an opener that reads the window after it closed and
// before it is freed: creates the window into its reference, lets `setup` prepare it,
// shows it modally and returns what `read` takes from it and its modal result. The
// reference is cleared and the window freed also when an exception escapes.
template <typename W, typename Setup, typename Read>
auto openModalAndRead(W*& reference, Setup&& setup, Read&& read) {
    auto window = std::make_unique<W>();
    reference = window.get();
    struct ClearReference {
        W*& ref;
        ~ClearReference() { ref = nullptr; }
    } clear{reference};
    setup(*window);
    const int result = showModal(*window);
    return read(*window, result);
}
