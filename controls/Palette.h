#pragma once

#include <optional>

#include <QColor>

class QAbstractButton;

namespace vantor::controls {

// The desktop's colours that the views use, resolved from the application palette as it is
// now (a theme change gives the new values on the next read).
enum class SystemColor {
    accent,         // the selection colour
    label,          // ordinary text
    secondaryLabel, // dimmed text
    tertiaryLabel,  // more dimmed text
    headerText,     // titles
    green,          // an accepted answer
    orange,         // a maybe
    red,            // a declined answer
};

QColor systemColor(SystemColor color);

// Sets the colour of the button's title, or, with none, gives it back the palette's colour.
void setTitleColor(QAbstractButton& button, std::optional<QColor> color);

} // namespace vantor::controls
