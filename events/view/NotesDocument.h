#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <string>

#include "core/links/VisibleNotes.h"
#include "core/model/Url.h"

namespace vantor {

// The notes of a calendar item as a text document. Notes come from whoever wrote the
// calendar file, so they are untrusted: the document loads no resource at all (no local
// file, no network image, no style sheet), keeps only links that calendar links may open
// (the others stay as plain text), makes the web addresses written out in it links (in
// HTML notes too), gets one font and colour throughout but for its links, which are
// underlined in the link colour, and holds at most maximumNotesLength characters of the
// notes. Every line of it wraps at the text width:
// between words, or anywhere in a word longer than a line (a long link), also in
// preformatted text and in tables the HTML gave a fixed width.
class NotesDocument final : public QTextDocument {
    Q_OBJECT
public:
    static constexpr auto maximumNotesLength = static_cast<qsizetype>(vantor::maximumNotesLength);

    // Notes that hold HTML markup (notesAreHtml) are read as HTML (line breaks kept), others
    // as plain text.
    NotesDocument(const std::string& notes, const QFont& font, const QColor& color, QObject* parent = nullptr);

    // Whether the notes were cut to maximumNotesLength.
    bool isCut() const { return isCut_; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void keepOnlyOpenableLinks();
    void letEveryLineWrap();
    // Makes the web addresses in the text links, except inside the HTML's own links.
    void linkBareAddresses();
    static bool touchesAnchor(const QTextBlock& block, int position, int length);
    // Underlined, in the palette's link colour.
    void drawLinksAsLinks();
    bool isCut_ = false;
};

} // namespace vantor
