#pragma once

#include <string>

struct lua_State;

// The peer the engine is measured against: Lua 5.4 running the same five expressions over
// host functions of the same shape (a field table reached through item, FStr through the
// same formatter, IIf_, sum), written as a Lua host would.
class LuaPeer {
public:
    LuaPeer();
    ~LuaPeer();
    LuaPeer(const LuaPeer&) = delete;
    LuaPeer& operator=(const LuaPeer&) = delete;

    // The expression of kind 0..4 as Lua source.
    static const char* source(int kind);

    // Compiles a text once; run() calls the compiled chunk.
    void compile(int kind);
    void run();
    // Loads and runs a text, as a host without a cache does.
    void loadAndRun(const std::string& text);

private:
    lua_State* m_state;
    int m_chunk = -1;
};
