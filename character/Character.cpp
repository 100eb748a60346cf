#include "Character.h"

std::string GenderPrefix(int genderIndex)
{
    switch (genderIndex) {
    case 0:
        return "Male_";
    case 1:
        return "Female_";
    default:
        return {};
    }
}
