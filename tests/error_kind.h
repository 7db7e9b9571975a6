// What tests ask of an error that the game itself never asks: whether a kind lies anywhere in its
// chain of causes.
#pragma once

#include <string_view>

#include "common/error.h"

namespace testkit {

// True when the error or any error it wraps has the given (non-empty) kind.
inline bool HasKind(const quell::Error& error, std::string_view kind) {
    for (const quell::Error* e = &error; e != nullptr; e = e->Cause()) {
        if (!kind.empty() && e->Kind() == kind) {
            return true;
        }
    }
    return false;
}

}  // namespace testkit
