#pragma once

#include <optional>

// Ends the tool at once from inside its message loop, whatever windows are open.
// The request is kept, so the start routine's caller and tests can see it.
namespace ProcessEnd {

void now(int exitCode);
std::optional<int> requested();
void clear();

} // namespace ProcessEnd
