// The batch tool's "--codepage NAME" option: how texts inside MIDI files
// are decoded for the terminal (common/textCodec.h).
#pragma once

#include "common/textCodec.h"

#include <QStringList>
#include <optional>

// Takes "--codepage NAME" (or "--codepage=NAME") out of `args`. `choice`
// is the decoding NAME gives ("auto" keeps the page stored in the program
// folder's options file), or nothing when the option is absent. False,
// with a message on standard error, when NAME is missing or unknown.
bool takeCodePageOption(QStringList& args, std::optional<textcodec::TextDecoding>& choice);
