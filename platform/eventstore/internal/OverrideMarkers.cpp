#include "platform/eventstore/internal/OverrideMarkers.h"

#include <string_view>
#include <vector>

namespace vantor::store {
namespace {

// Exchange's instance types: 0 a single event, 1 a series' master, 2 an occurrence, 3 an
// exception to the series.
constexpr std::string_view instanceType = "X-MICROSOFT-CDO-INSTTYPE";

bool isExtension(icalproperty* property) { return icalproperty_isa(property) == ICAL_X_PROPERTY; }

// The property as libical reads it from its own text, which is how it was read from the file.
icalproperty* reread(icalproperty* property) {
    char* text = icalproperty_as_ical_string_r(property);
    icalproperty* result = text == nullptr ? nullptr : icalproperty_new_from_string(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace

void takeOverrideMarkers(icalcomponent* master, icalcomponent* copy) {
    std::vector<icalproperty*> originals;
    for (icalproperty* property = icalcomponent_get_first_property(master, ICAL_ANY_PROPERTY); property != nullptr;
         property = icalcomponent_get_next_property(master, ICAL_ANY_PROPERTY)) {
        if (isExtension(property)) {
            originals.push_back(property);
        }
    }
    // The copy's properties in their order, its extensions replaced by fresh readings of the
    // master's: a clone holds them in the same order.
    std::vector<icalproperty*> properties;
    while (icalproperty* property = icalcomponent_get_first_property(copy, ICAL_ANY_PROPERTY)) {
        icalcomponent_remove_property(copy, property);
        properties.push_back(property);
    }
    std::size_t next = 0;
    for (icalproperty*& property : properties) {
        if (!isExtension(property) || next >= originals.size()) {
            continue;
        }
        if (icalproperty* fresh = reread(originals[next++])) {
            icalproperty_free(property);
            property = fresh;
        }
    }
    for (icalproperty* property : properties) {
        const char* name = icalproperty_get_x_name(property);
        if (icalproperty_isa(property) == ICAL_X_PROPERTY && name != nullptr && instanceType == name) {
            const char* value = icalproperty_get_x(property);
            if (value != nullptr && std::string_view(value) == "1") {
                icalproperty_set_x(property, "3");
            }
        }
        icalcomponent_add_property(copy, property);
    }
}

} // namespace vantor::store
