#pragma once

#include "form_window.h"

#include <QWidget>

#include <memory>
#include <type_traits>
#include <utility>

// Creates a window (owned by `parent` when one is given), stores it in its window
// reference, lets `setup` prepare it, shows it modally and returns what `read` takes from
// the window and its modal result, before the window is freed. The reference is cleared and
// the window freed also when an exception escapes.
template <typename W, typename Setup, typename Read>
auto openModalAndRead(W*& reference, Setup&& setup, Read&& read, QWidget* parent = nullptr) {
    std::unique_ptr<W> window;
    if constexpr (std::is_constructible_v<W, QWidget*>) {
        window = std::make_unique<W>(parent);
    } else {
        Q_ASSERT(parent == nullptr);
        window = std::make_unique<W>();
    }
    reference = window.get();
    struct ClearReference {
        W*& ref;
        ~ClearReference() { ref = nullptr; }
    } clear{reference};
    setup(*window);
    const int result = showModal(*window);
    return read(*window, result);
}

// As openModalAndRead, returning the window's modal result.
template <typename W, typename Setup>
int openModal(W*& reference, Setup&& setup, QWidget* parent = nullptr) {
    return openModalAndRead(
        reference, std::forward<Setup>(setup), [](W&, int result) { return result; }, parent);
}

template <typename W>
int openModal(W*& reference) {
    return openModal(reference, [](W&) {});
}
