#include "LuaPeer.h"

#include "RegionalSettings.h"
#include "ScriptFormat.h"

#include <QByteArray>
#include <QString>

#include <lua.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const luaTexts[] = {
    "return oDf.item(\"Total\"):getValue() * 1.23 + 5",
    "return FStr(oDf.item(\"Price\"):getValue(), \"#,##0.00\") .. \" EUR\"",
    "return IIf_(oDf.item(\"Qty\"):getValue() > 10, \"many\", \"few\")",
    "return string.sub(string.upper(oDf.item(\"Name\"):getValue()), 1, 12)",
    "return sum(0, oDf.item(\"Amount\"):getValue())",
};

[[noreturn]] void fail(lua_State* state)
{
    std::fprintf(stderr, "lua: %s\n", lua_tostring(state, -1));
    std::exit(2);
}

int getValue(lua_State* state)
{
    lua_getfield(state, 1, "value");
    return 1;
}

// item(key): the field table of that name, from the table held as the closure's upvalue.
// Field names are case-blind, as the designer's are: the key is folded first.
int item(lua_State* state)
{
    size_t length = 0;
    const char* key = luaL_checklstring(state, 1, &length);
    char folded[64];
    if (length > sizeof folded)
        return luaL_error(state, "key too long");
    for (size_t i = 0; i < length; ++i)
        folded[i] = char(std::tolower(static_cast<unsigned char>(key[i])));
    lua_pushlstring(state, folded, length);
    lua_rawget(state, lua_upvalueindex(1));
    return 1;
}

int formatString(lua_State* state)
{
    const double value = luaL_checknumber(state, 1);
    size_t length = 0;
    const char* pattern = luaL_optlstring(state, 2, "", &length);
    const QByteArray text =
        ScriptFormat::format(Variant(value), QString::fromUtf8(pattern, qsizetype(length))).toString().toUtf8();
    lua_pushlstring(state, text.constData(), size_t(text.size()));
    return 1;
}

int iif(lua_State* state)
{
    lua_settop(state, 3);
    lua_pushvalue(state, lua_toboolean(state, 1) ? 2 : 3);
    return 1;
}

int sum(lua_State* state)
{
    static double total = 0;
    total += luaL_checknumber(state, 2);
    lua_pushnumber(state, total);
    return 1;
}

void addField(lua_State* state, const char* name)
{
    // fields table at -2, value at -1
    lua_createtable(state, 0, 2);
    lua_insert(state, -2);
    lua_setfield(state, -2, "value");
    lua_pushcfunction(state, getValue);
    lua_setfield(state, -2, "getValue");
    lua_setfield(state, -2, name);
}

} // namespace

LuaPeer::LuaPeer() : m_state(luaL_newstate())
{
    luaL_openlibs(m_state);
    lua_newtable(m_state); // oDf
    lua_newtable(m_state); // its fields
    lua_pushnumber(m_state, 1234.5);
    addField(m_state, "total");
    lua_pushnumber(m_state, 99.95);
    addField(m_state, "price");
    lua_pushinteger(m_state, 12);
    addField(m_state, "qty");
    lua_pushstring(m_state, "espresso doppio");
    addField(m_state, "name");
    lua_pushnumber(m_state, 7.25);
    addField(m_state, "amount");
    lua_pushcclosure(m_state, item, 1);
    lua_setfield(m_state, -2, "item");
    lua_setglobal(m_state, "oDf");
    lua_register(m_state, "FStr", formatString);
    lua_register(m_state, "IIf_", iif);
    lua_register(m_state, "sum", sum);
}

LuaPeer::~LuaPeer()
{
    lua_close(m_state);
}

const char* LuaPeer::source(int kind)
{
    return luaTexts[kind];
}

void LuaPeer::compile(int kind)
{
    if (m_chunk >= 0)
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_chunk);
    if (luaL_loadstring(m_state, luaTexts[kind]) != LUA_OK)
        fail(m_state);
    m_chunk = luaL_ref(m_state, LUA_REGISTRYINDEX);
}

void LuaPeer::run()
{
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_chunk);
    if (lua_pcall(m_state, 0, 1, 0) != LUA_OK)
        fail(m_state);
    lua_pop(m_state, 1);
}

void LuaPeer::loadAndRun(const std::string& text)
{
    if (luaL_loadbuffer(m_state, text.data(), text.size(), "=expression") != LUA_OK ||
        lua_pcall(m_state, 0, 1, 0) != LUA_OK)
        fail(m_state);
    lua_pop(m_state, 1);
}
