#pragma once

// Keeps, in the framework's settings, when the last application ended and which one.
class RunStateService {
public:
    void teardown();
};
