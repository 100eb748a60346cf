#include "Errors.h"

EStringListError::EStringListError(int index)
    : ETessarinError("List index out of bounds (" + std::to_string(index) + ")")
{
}

EFOpenError::EFOpenError(const std::string& path, const std::string& reason)
    : ETessarinError("Cannot open file \"" + path + "\". " + reason)
{
}

EFCreateError::EFCreateError(const std::string& path, const std::string& reason)
    : ETessarinError("Cannot create file \"" + path + "\". " + reason)
{
}
