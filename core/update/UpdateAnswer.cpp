#include "core/update/UpdateAnswer.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace vantor {

namespace {
constexpr std::size_t maximumNameLength = 32;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

bool isVersionName(std::string_view text) {
    if (text.size() < 2 || text.size() > maximumNameLength || text.front() != 'v') {
        return false;
    }
    bool afterDigit = false;
    for (const char c : text.substr(1)) {
        if (isDigit(c)) {
            afterDigit = true;
        } else if (c == '.' && afterDigit) {
            afterDigit = false;
        } else {
            return false;
        }
    }
    return afterDigit;
}

UpdateAnswer readUpdateAnswer(std::string_view body) {
    QJsonParseError parseError{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(body.data(), static_cast<qsizetype>(body.size())), &parseError);
    // Qt's parser takes only an object or an array at the top; a lone scalar is still a
    // JSON document, merely not one with a name in it.
    if (parseError.error != QJsonParseError::NoError &&
        QJsonDocument::fromJson("[" + QByteArray(body.data(), static_cast<qsizetype>(body.size())) + "]").array().size() ==
            1) {
        return {};
    }
    if (parseError.error != QJsonParseError::NoError) {
        return {std::nullopt, "The update service's answer is no JSON document: " +
                                  parseError.errorString().toStdString() + " at offset " +
                                  std::to_string(parseError.offset)};
    }
    if (!document.isObject()) {
        return {};
    }
    const QJsonValue name = document.object().value(QStringLiteral("name"));
    if (!name.isString()) {
        return {};
    }
    std::string text = name.toString().toStdString();
    if (!isVersionName(text)) {
        return {};
    }
    return {std::move(text), std::nullopt};
}

} // namespace vantor
