#include "Gender.h"

TGender GenderOf(int index)
{
    switch (index) {
    case 0:
        return TGender::Male;
    case 1:
        return TGender::Female;
    default:
        return TGender::None;
    }
}

std::string GenderPrefix(TGender gender)
{
    switch (gender) {
    case TGender::Male:
        return "Male_";
    case TGender::Female:
        return "Female_";
    default:
        return {};
    }
}
