// Decoding of MIDI texts for display, on any bytes in every code page:
// it never fails, gives at most one character per byte, keeps ASCII as it
// is (the karaoke marks "\" and "/" rely on it), loses nothing in the
// program's own page, and takes as UTF-8 only what is UTF-8.
#include "fuzzSupport.h"

#include "common/codePage.h"
#include "common/textCodec.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzzsupport::bytesOf(data, size);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) < 0x80; });
    const bool utf8 = textcodec::looksLikeUtf8(bytes);
    FUZZ_CHECK(!(ascii && utf8));
    if (utf8) {
        // Taken as UTF-8 only when it decodes without loss.
        const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        FUZZ_CHECK(text.toStdString() == bytes);
    }

    for (const textcodec::CodePage page : textcodec::allCodePages()) {
        const QString text = textcodec::decode(bytes, page);
        // Only the text's own bytes count: the same bytes followed by others
        // in memory decode the same (a decoder that reads past the end
        // gives something else here, even without a sanitizer).
        std::string padded(bytes);
        padded.append(std::string(64, 'A'));
        FUZZ_CHECK(textcodec::decode(std::string_view(padded).substr(0, size), page) == text);
        FUZZ_CHECK(size_t(text.size()) <= size);
        // Whatever the bytes, the text is sound Unicode (no lone surrogate),
        // so it converts to valid UTF-8 wherever it is shown or copied.
        FUZZ_CHECK(text.isValidUtf16());
        if (ascii)
            FUZZ_CHECK(text == QLatin1String(bytes.data(), qsizetype(bytes.size())));
        for (const bool automatic : {false, true}) {
            const textcodec::TextDecoding choice{automatic, page};
            const textcodec::CodePage settled = textcodec::settledPage(choice, bytes);
            // Automatic keeps UTF-8 for UTF-8 and takes a detected page only
            // when the text decodes in it without a replacement.
            if (!automatic || utf8)
                FUZZ_CHECK(settled == (automatic ? textcodec::CodePage::Utf8 : page));
            else if (settled != page)
                FUZZ_CHECK(!textcodec::decode(bytes, settled).contains(QChar(0xFFFD)));
            FUZZ_CHECK(textcodec::decode(bytes, choice) == textcodec::decode(bytes, settled));
        }
    }
    // The program's own page: one character per byte, and back.
    const QString western = textcodec::decode(bytes, textcodec::CodePage::Western);
    FUZZ_CHECK(size_t(western.size()) == size && toCp1252(western) == bytes);

    // A page name as the batch tool and the options file take it.
    const QString name = QString::fromUtf8(bytes.data(), qsizetype(std::min<size_t>(size, 64)));
    if (const auto parsed = textcodec::parseCodePageName(name)) {
        const auto again = textcodec::parseCodePageName(parsed->automatic ? QStringLiteral("auto")
                                                                          : textcodec::codePageName(parsed->page));
        FUZZ_CHECK(again && *again == *parsed);
    }
    return 0;
}
