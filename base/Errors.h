#pragma once
#include <stdexcept>
#include <string>

// Errors the window shows in its standard error box; the message is the whole text shown.
class ETessarinError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reading a string list past its end (a database line with too few fields).
class EStringListError : public ETessarinError
{
public:
    explicit EStringListError(int index);
};

// A file that exists but cannot be opened or read.
class EFOpenError : public ETessarinError
{
public:
    EFOpenError(const std::string& path, const std::string& reason);
};

// A file that cannot be created or written.
class EFCreateError : public ETessarinError
{
public:
    EFCreateError(const std::string& path, const std::string& reason);
};
