#pragma once
// Raised by a selection-changing listener to veto a day click (the typed time is invalid).
#include <exception>

class InvalidTimeException : public std::exception {
public:
    const char* what() const noexcept override { return "invalid time"; }
};
