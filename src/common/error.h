// Error values shared by every layer: an error carries its whole text and, when it wraps another
// error, keeps that cause so that a caller can ask what lies beneath ("is this end of input?").
// Kinds are short static names compared by content; an error without a kind is simply unclassified.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <tl/expected.hpp>

namespace quell {

class Error {
  public:
    explicit Error(std::string text, std::string_view kind = {});

    // A new error whose text is `prefix` followed by the cause's text, keeping the cause.
    static Error Wrap(std::string prefix, Error cause, std::string_view kind = {});

    const std::string& Text() const { return text_; }
    std::string_view Kind() const { return kind_; }
    const Error* Cause() const { return cause_.get(); }
    const Error& Innermost() const;

  private:
    std::string text_;
    std::string_view kind_;
    std::shared_ptr<const Error> cause_;
};

template <typename T>
using Result = tl::expected<T, Error>;
using Status = tl::expected<void, Error>;

inline tl::unexpected<Error> Fail(std::string text, std::string_view kind = {}) {
    return tl::unexpected<Error>(Error(std::move(text), kind));
}
inline tl::unexpected<Error> Fail(Error error) {
    return tl::unexpected<Error>(std::move(error));
}

}  // namespace quell
