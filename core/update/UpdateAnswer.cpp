#include "core/update/UpdateAnswer.h"

#include <algorithm>

#include <QByteArray>
#include <QChar>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace vantor {

namespace {
constexpr qsizetype maximumNameLength = 32;

bool showsAsItself(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}
} // namespace

bool isVersionName(std::string_view text) { return !whyNoVersionName(text); }

std::optional<std::string> whyNoVersionName(std::string_view text) {
    const QString name = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Text that is no valid UTF-8 comes back with replacement characters.
    if (name.toUtf8() != QByteArray(text.data(), static_cast<qsizetype>(text.size()))) {
        return "the name is no valid UTF-8";
    }
    const QList<uint> characters = name.toUcs4();
    if (characters.isEmpty()) {
        return "the name is empty";
    }
    if (characters.size() > maximumNameLength) {
        return "the name is longer than " + std::to_string(maximumNameLength) + " characters";
    }
    if (std::any_of(characters.begin(), characters.end(), [](uint c) { return c == '<' || c == '>' || c == '&'; })) {
        return R"(the name holds "<", ">" or "&", which notification servers read as markup)";
    }
    if (!std::all_of(characters.begin(), characters.end(),
                     [](uint c) { return showsAsItself(static_cast<char32_t>(c)); })) {
        return "the name holds a character that does not show as itself (a control, format or private-use "
               "character, or a line break)";
    }
    if (QChar::isSpace(characters.front()) || QChar::isSpace(characters.back())) {
        return "the name begins or ends with white space";
    }
    return std::nullopt;
}

UpdateAnswer readUpdateAnswer(std::string_view body) {
    QJsonParseError parseError{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(body.data(), static_cast<qsizetype>(body.size())), &parseError);
    // Qt's parser takes only an object or an array at the top; a lone scalar is still a
    // JSON document, merely not one with a name in it.
    if (parseError.error != QJsonParseError::NoError &&
        QJsonDocument::fromJson("[" + QByteArray(body.data(), static_cast<qsizetype>(body.size())) + "]")
                .array()
                .size() == 1) {
        return {std::nullopt, "The update service's answer is a lone JSON value, not an object with a \"name\""};
    }
    if (parseError.error != QJsonParseError::NoError) {
        return {std::nullopt,
                "The update service's answer is no JSON document: " + parseError.errorString().toStdString() +
                    " at offset " + std::to_string(parseError.offset)};
    }
    if (!document.isObject()) {
        return {};
    }
    const QJsonValue name = document.object().value(QStringLiteral("name"));
    if (!name.isString()) {
        return {};
    }
    std::string text = name.toString().toStdString();
    if (auto why = whyNoVersionName(text)) {
        return {std::nullopt, "The update service's answer names no version that can be shown: " + *why};
    }
    return {std::move(text), std::nullopt};
}

} // namespace vantor
