#pragma once
// What a function that can fail returns: its value, or the text saying why it failed (as the
// caller shows or logs it). Result<> carries no value. A value converts to a successful
// Result, kv::failure(why) to a failed Result of any type, and kv::success() is Result<>'s
// success. Whether it failed is kept apart from the text, so a failure may carry an empty one.
// value() checks that there is a value; * and -> do not, as with std::optional.

#include <QString>

#include <optional>
#include <utility>

namespace kv {

// A failure on its way into a Result of whatever type the function returns.
struct Failure {
  QString error;
};

inline Failure failure(QString error) { return Failure{std::move(error)}; }

template <typename T = void>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(std::move(failure.error)) {}

  explicit operator bool() const { return value_.has_value(); }
  const QString& error() const { return error_; }  // empty on success

  T& value() { return value_.value(); }
  const T& value() const { return value_.value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  QString error_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failed_(true), error_(std::move(failure.error)) {}

  explicit operator bool() const { return !failed_; }
  const QString& error() const { return error_; }  // empty on success

 private:
  bool failed_ = false;
  QString error_;
};

inline Result<> success() { return {}; }

}  // namespace kv
