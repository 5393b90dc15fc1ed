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
        return c != U'<' && c != U'>' && c != U'&';
    }
}
} // namespace

bool isVersionName(std::string_view text) {
    const QString name = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Text that is no valid UTF-8 comes back with replacement characters.
    if (name.toUtf8() != QByteArray(text.data(), static_cast<qsizetype>(text.size()))) {
        return false;
    }
    const QList<uint> characters = name.toUcs4();
    if (characters.isEmpty() || characters.size() > maximumNameLength) {
        return false;
    }
    if (QChar::isSpace(characters.front()) || QChar::isSpace(characters.back())) {
        return false;
    }
    return std::all_of(characters.begin(), characters.end(),
                       [](uint c) { return showsAsItself(static_cast<char32_t>(c)); });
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
        return {};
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
    if (!isVersionName(text)) {
        return {};
    }
    return {std::move(text), std::nullopt};
}

} // namespace vantor
