#pragma once
#include <QString>
#include <exception>
#include <string>

// The one exception type of the program: carries the message shown to the user.
class VekError : public std::exception {
public:
    explicit VekError(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// A refusal of rights: shown alone, never under the text of the action it
// stopped.
class VekRecusa : public VekError {
public:
    using VekError::VekError;
};

// An action the user chose to stop (Cancel to a question), or one stopped by
// a refusal that was already shown: it ends quietly, with no box.
class VekCancelamento : public VekError {
public:
    using VekError::VekError;
};
