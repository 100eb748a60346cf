#pragma once
#include <QString>

#include <string>
#include <string_view>

// Bytes of a page or a database as text: UTF-8 where the bytes are well-formed UTF-8, and
// Windows-1252 for every byte that is not, so a database from either world shows correctly.
QString DecodeBytes(std::string_view bytes);

// The same text as UTF-8 bytes.
std::string ToUtf8(std::string_view bytes);
