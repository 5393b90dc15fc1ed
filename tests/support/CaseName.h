#pragma once

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace vantor::test {

// Names each row of a parameterised table after its `name` field, so that a failing row
// says which one it is.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

// Names each row of a table of texts (locales, zone names) after its text, with every
// character that may not appear in a test name written as '_'.
struct TextName {
    template <class Text>
    std::string operator()(const ::testing::TestParamInfo<Text>& info) const {
        std::string name(info.param);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

} // namespace vantor::test
