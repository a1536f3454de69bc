// Builds a QTextDocument from a document of the RTF reader: one text block
// per paragraph, one character format per run.
#pragma once

#include "viewer/rtfReader.h"

class QTextDocument;

namespace richtext {

// Replaces the content of `doc`. Sizes in twips become pixels at the
// screen's resolution; runs without a font name use the document's default
// font family, runs without a colour the palette's text colour.
void fill(QTextDocument& doc, const rtf::Document& source);

} // namespace richtext
