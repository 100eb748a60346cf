#pragma once
#include <QString>

#include <string_view>

// Page bytes as text for the view: UTF-8 where the bytes are well-formed UTF-8, and Windows-1252
// for every byte that is not, so a database from either world shows correctly.
QString DecodePageBytes(std::string_view bytes);
