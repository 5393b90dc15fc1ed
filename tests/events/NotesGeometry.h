#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include <QAbstractScrollArea>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>

namespace vantor::testing {

// Where the laid-out notes of a details popover stand against the part of them one can see.
struct NotesGeometry {
    int visibleWidth = 0;  // of the notes' viewport, as far as the scroll areas around it show it
    double widestLine = 0; // the right edge of the widest laid-out line, in the same coordinates
    int lines = 0;
    double textHeight = 0;  // of the whole document
    int viewportHeight = 0; // of the notes' own viewport, which never scrolls
};

// The visible width is the notes viewport cut by the viewport of every scroll area it sits in.
inline NotesGeometry notesGeometry(const QTextBrowser& notes) {
    NotesGeometry out;
    const QWidget& viewport = *notes.viewport();
    int right = viewport.width();
    for (const QWidget* up = notes.parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
            const QWidget* shown = area->viewport();
            right = std::min(right, shown->mapToGlobal(QPoint(shown->width(), 0)).x() -
                                        viewport.mapToGlobal(QPoint(0, 0)).x());
        }
    }
    out.visibleWidth = right;
    const QTextDocument& document = *notes.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout& layout = *block.layout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            out.widestLine = std::max(out.widestLine, layout.position().x() + line.x() + line.naturalTextWidth());
            ++out.lines;
        }
    }
    out.textHeight = document.size().height();
    out.viewportHeight = viewport.height();
    return out;
}

// Notes with lines much longer than a popover is wide, a long link and a long unbroken word.
inline std::string longNotes() {
    return "Please read the design document before the meeting: it has all the numbers we will go "
           "through, the open questions and the plan for the next quarter. "
           "Join: https://meet.example.com/j/8423984723984723?pwd=aHR0cHM6Ly9leGFtcGxlLmNvbS9sb25nL3BhdGg&more=1\n"
           "Dial-in-numbers-for-every-country-are-listed-on-the-meeting-page-together-with-the-codes\n"
           "Notes of the last meeting are in the shared folder.";
}

} // namespace vantor::testing
