#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace velloq {

// Outcome of an operation that can fail: success, or a clear message for the user (Thai).
class Status {
public:
    Status() = default;
    static Status ok() { return Status(); }
    static Status error(QString message) {
        Status s;
        s.m_failed = true;
        s.m_message = std::move(message);
        return s;
    }
    bool isOk() const { return !m_failed; }
    explicit operator bool() const { return !m_failed; }
    const QString& message() const { return m_message; }

private:
    bool m_failed = false;
    QString m_message;
};

// A value, or the message that says why there is none.
template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Result(Status failure) : m_status(std::move(failure)) {}  // NOLINT(google-explicit-constructor)
    static Result error(QString message) { return Result(Status::error(std::move(message))); }

    bool isOk() const { return m_value.has_value(); }
    explicit operator bool() const { return isOk(); }
    const QString& message() const { return m_status.message(); }
    Status status() const { return m_value ? Status::ok() : m_status; }

    T& value() & { return *m_value; }
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T& operator*() & { return *m_value; }

private:
    std::optional<T> m_value;
    Status m_status;
};

}  // namespace velloq
