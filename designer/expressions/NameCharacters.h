#pragma once

// The characters of a data-field name as expressions write it: ASCII letters, digits, "_"
// and ".".
inline bool isFieldNameCharacter(char16_t u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '.';
}
