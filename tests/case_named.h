#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace rebound_test {

// A table case's label as a test name: its words run together, capitalised. Numbers keep their
// sign and point ("-0.35" reads "Minus0p35") and two numbers in a row stay apart ("1 24" reads
// "1_24"), so rows that differ only in a figure get names of their own.
inline std::string caseName(std::string_view label) {
    std::string name;
    bool upper = true;
    bool broken = false;  // a separator since the last character kept
    const auto digit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char ch = label[i];
        const bool nextIsDigit = i + 1 < label.size() && digit(label[i + 1]);
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            if (broken && digit(ch) && !name.empty() && digit(name.back())) name += '_';
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
            broken = false;
        } else if (ch == '.' && nextIsDigit && !name.empty() && digit(name.back())) {
            name += 'p';
        } else if (ch == '-' && nextIsDigit && (name.empty() || broken)) {
            name += "Minus";
            broken = false;
        } else {
            upper = true;
            broken = true;
        }
    }
    return name.empty() ? "Empty" : name;
}

// Names each instance of a table after its case: the case's `name` where it has one, else what
// gtest prints for it (the case type's PrintTo), so a failing row reads as its case and keeps
// its name from one build to the next.
struct CaseNamed {
    template <class Info>
    std::string operator()(const Info& info) const {
        if constexpr (requires { std::string_view(info.param.name); })
            return caseName(info.param.name);
        else
            return caseName(testing::PrintToString(info.param));
    }
};

}  // namespace rebound_test
