#pragma once
// Annotations the SDK's settings record puts on its fields for the designers' inspector: headers, read-only
// marks and warnings. They carry text only; nothing in the game draws or reads them.

#include <string>

struct LargeHeaderAttribute {
    std::string subHeader;
    std::string header;
};

struct SubHeaderAttribute {
    std::string header;
};

struct ReadOnlyAttribute {};

struct WarningMessageAttribute {
    std::string message;
};
