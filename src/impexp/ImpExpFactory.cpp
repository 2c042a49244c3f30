/*
 * Owns one object per format. getFileTypes wraps each in an entry that points at it, so entries
 * must not outlive the factory.
 */
#include "ImpExpFactory.h"

#include "ICalendarImpExp.h"
#include "OutlookCsvImpExp.h"

ImpExpFactory::ImpExpFactory(ModelHost& host) {
    _formats.push_back(std::make_unique<OutlookCsvImpExp>(host));
    _formats.push_back(std::make_unique<ICalendarImpExp>(host));
}

ImpExpFactory::~ImpExpFactory() = default;

std::vector<ImpExpFileType> ImpExpFactory::getFileTypes() const {
    std::vector<ImpExpFileType> types;
    for (const auto& format : _formats)
        types.emplace_back(*format);
    return types;
}
