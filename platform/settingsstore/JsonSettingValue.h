#pragma once

// Conversions between the store's values and Qt's JSON values; used inside this module only.

#include <QJsonValue>

#include "platform/settingsstore/SettingValue.h"

namespace vantor {

// A JSON value as a setting: whole numbers become integers, null and objects have no
// typed meaning.
SettingValue toSettingValue(const QJsonValue& json);
QJsonValue toJson(const SettingValue& value);

} // namespace vantor
