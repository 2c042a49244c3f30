#pragma once
// Owners for what libical hands out: component trees (freed whole, children with their
// parent) and the strings of its "_r" functions.
#include <libical/ical.h>

#include <memory>

struct IcalComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentDeleter>;

struct IcalStringDeleter {
    void operator()(char* s) const { icalmemory_free_buffer(s); }
};
using IcalStringPtr = std::unique_ptr<char, IcalStringDeleter>;
