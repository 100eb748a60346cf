#pragma once
#include <string>
#include <string_view>

#include "Messages.h"

// The reading of text by the table of "Numerology.ini" in dataDir: "ERROR" is shown and an empty
// text returned when the file is missing. The file is read once per call.
std::string GetNumerology(const std::string& dataDir, std::string_view text, IMessages& messages);
