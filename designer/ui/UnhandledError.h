#pragma once

// An error that no handler took must not leave a command or an event handler of a window:
// Qt would end the process. The user is told in a critical box titled with the designer's
// name, and the designer goes on.
namespace UnhandledError {

// Inside a catch block: tells the user of the error in flight.
void show();

// Runs body; an error it raises is shown as show() does.
template <class Body>
void shownIfRaised(Body&& body)
{
    try {
        body();
    } catch (...) {
        show();
    }
}

} // namespace UnhandledError
