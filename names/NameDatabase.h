#pragma once
#include <string>
#include <string_view>

#include "Character.h"
#include "Messages.h"

// Draws from and searches the name and trait lists of the database folder. Every call reads its
// file afresh; missing name files are reported through the messages, other errors are thrown.
class TNameDatabase
{
public:
    TNameDatabase(std::string dataDir, IMessages& messages)
        : FDataDir(std::move(dataDir)), FMessages(messages)
    {
    }

    const std::string& DataDir() const { return FDataDir; }
    IMessages& Messages() const { return FMessages; }

    void PickFirstName(const std::string& genderPrefix, TNameSlot& slot) const;
    void FindFirstName(std::string_view name, const std::string& genderPrefix, TNameSlot& slot) const;
    void PickSurname(TNameSlot& slot) const;
    void FindSurname(std::string_view name, TNameSlot& slot) const;
    // A line of a value file, or an empty text when the file is missing or has no such line.
    static std::string PickRandomLine(const std::string& path);

private:
    std::string FDataDir;
    IMessages& FMessages;
};
