#pragma once
#include <string>

#include "Page.h"

// The page's bytes: every line followed by CR LF, no byte-order mark.
std::string PageBytes(const TPage& page);

// Replaces path with the page atomically; throws EFCreateError with the reason on failure, leaving
// any earlier file intact.
void WritePageFile(const std::string& path, const TPage& page);

// Copies source over target atomically (Save As); throws EFOpenError or EFCreateError with the
// reason, leaving an existing target intact.
void CopyFileReplacing(const std::string& source, const std::string& target);
