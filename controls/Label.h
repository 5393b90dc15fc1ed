#pragma once

#include <optional>

#include <QLabel>

namespace vantor::controls {

// The non-editable, non-selectable text of every view: plain text, left-aligned, in the
// platform's default font and colour, stretching rather than its neighbours.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    // Whether the text takes part in a translucent background's blending. Qt draws every
    // text in its own colour, so none means no.
    std::optional<bool> forceVibrancy;
    bool allowsVibrancy() const { return forceVibrancy.value_or(false); }

    bool isEmpty() const { return text().isEmpty(); }
};

} // namespace vantor::controls
