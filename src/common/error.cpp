/*
 * Builds error values that can wrap a cause: a wrapped error's text already ends with its cause's
 * text, and the causes form a chain that Innermost walks.
 */
#include "common/error.h"

namespace quell {

Error::Error(std::string text, std::string_view kind) : text_(std::move(text)), kind_(kind) {}

Error Error::Wrap(std::string prefix, Error cause, std::string_view kind) {
    Error wrapped(std::move(prefix) + cause.Text(), kind);
    wrapped.cause_ = std::make_shared<const Error>(std::move(cause));
    return wrapped;
}

const Error& Error::Innermost() const {
    const Error* e = this;
    // Follows causes until one has none; an error that wraps nothing returns itself.
    while (e->cause_) {
        e = e->cause_.get();
    }
    return *e;
}

}  // namespace quell
