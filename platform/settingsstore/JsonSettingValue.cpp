#include "platform/settingsstore/JsonSettingValue.h"

#include <QJsonArray>
#include <QString>
#include <QVariant>

namespace vantor {

SettingValue toSettingValue(const QJsonValue& json) {
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double:
        if (json.toVariant().typeId() == QMetaType::LongLong) return std::int64_t{json.toInteger()};
        return json.toDouble();
    case QJsonValue::String:
        return json.toString().toStdString();
    case QJsonValue::Array: {
        SettingValue::List list;
        for (const auto& element : json.toArray())
            list.push_back(toSettingValue(element));
        return list;
    }
    case QJsonValue::Null:
    case QJsonValue::Object:
    case QJsonValue::Undefined:
        return SettingValue{};
    }
    return SettingValue{};
}

QJsonValue toJson(const SettingValue& value) {
    struct Visitor {
        QJsonValue operator()(std::monostate) const { return QJsonValue(QJsonValue::Null); }
        QJsonValue operator()(bool b) const { return b; }
        QJsonValue operator()(std::int64_t i) const { return qint64{i}; }
        QJsonValue operator()(double d) const { return d; }
        QJsonValue operator()(const std::string& s) const { return QString::fromStdString(s); }
        QJsonValue operator()(const SettingValue::List& list) const {
            QJsonArray array;
            for (const auto& element : list)
                array.append(toJson(element));
            return array;
        }
    };
    return std::visit(Visitor{}, value.variant());
}

} // namespace vantor
