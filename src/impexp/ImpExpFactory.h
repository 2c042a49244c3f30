#pragma once
// The formats the to-do list is imported from and exported to, one shared object each, in the
// order the file choosers list them: Outlook CSV, then iCalendar.
#include "ImpExpFileType.h"

#include <memory>
#include <vector>

class ImpExp;
class ModelHost;

class ImpExpFactory {
public:
    explicit ImpExpFactory(ModelHost& host);
    ~ImpExpFactory();

    // A new list of new entries around the shared formats.
    std::vector<ImpExpFileType> getFileTypes() const;

private:
    std::vector<std::unique_ptr<ImpExp>> _formats;
};
