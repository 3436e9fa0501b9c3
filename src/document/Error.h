#pragma once
// The one error type of the program: raised where a failure arises, carrying the message that the
// user sees. Entry points catch it (the window's handler wrapper, the command line's main).

#include <exception>
#include <stdexcept>
#include <string>

namespace quelmaro {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message as the error report shows it: a "." is added when the last character has a code
// above that of "." (46), so "Disk full" reads "Disk full." and "continuar..." stays as it is.
std::string withFinalStop(const std::string& message);

// What an entry point reports of an error that reached it, with its final stop: the error's own
// message, and "Out of memory" for a failed allocation, whose own names only its type.
std::string failureMessage(const std::exception& error);

} // namespace quelmaro

namespace quelmaro {

// The message of a failed file operation, chosen by the system's error code as the platform's I/O
// error names it: "File not found", "Invalid filename", "Too many open files", "File access denied",
// "Disk full", or "I/O error %d" for any other code.
std::string ioErrorMessage(int systemError);

// Raises the I/O error of a failed operation on `path`; the message names the file.
[[noreturn]] void throwIoError(const std::string& path, int systemError);

} // namespace quelmaro
