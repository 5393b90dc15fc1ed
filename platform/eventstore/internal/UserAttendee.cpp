#include "platform/eventstore/internal/UserAttendee.h"

#include "platform/eventstore/internal/PropertyReaders.h"

namespace vantor::store {

bool namesUser(icalproperty* property, const std::vector<std::string>& userAddresses) {
    if (property == nullptr || userAddresses.empty()) {
        return false;
    }
    if (icalvalue* value = valueOfKind(property, {ICAL_CALADDRESS_VALUE});
        value != nullptr && isUserAddress(userAddresses, icalvalue_get_caladdress(value))) {
        return true;
    }
    for (icalparameter* email = icalproperty_get_first_parameter(property, ICAL_EMAIL_PARAMETER); email != nullptr;
         email = icalproperty_get_next_parameter(property, ICAL_EMAIL_PARAMETER)) {
        if (isUserAddress(userAddresses, icalparameter_get_email(email))) {
            return true;
        }
    }
    return false;
}

} // namespace vantor::store
