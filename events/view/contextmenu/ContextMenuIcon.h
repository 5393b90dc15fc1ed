#pragma once

#include <QIcon>

#include "events/model/actions/ContextMenuImage.h"

namespace vantor {

// The picture of a menu entry's image: the symbol from the symbol catalogue, filled with its
// tint when it has one, else coloured like the menu's text.
QIcon contextMenuIcon(const ContextMenuImage& image);

} // namespace vantor
