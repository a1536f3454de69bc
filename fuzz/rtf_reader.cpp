// The viewer's RTF reader: any bytes give a document, never more text than
// there were bytes, with formats inside their ranges.
#include "fuzzSupport.h"

#include "viewer/rtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzzsupport::bytesOf(data, size);
    const rtf::Document doc = rtf::read(bytes);

    // Every character of the document comes from at least one byte, and so
    // does every paragraph after the first.
    FUZZ_CHECK(doc.paragraphs.size() <= size + 1);
    size_t chars = 0, runs = 0;
    for (const rtf::Paragraph& p : doc.paragraphs) {
        for (const rtf::Run& r : p.runs) {
            chars += size_t(r.text.size());
            FUZZ_CHECK(r.format.halfPoints > 0);
            FUZZ_CHECK(!r.format.foreground || *r.format.foreground <= 0xFFFFFF);
            FUZZ_CHECK(!r.format.highlight || *r.format.highlight <= 0xFFFFFF);
            FUZZ_CHECK(size_t(r.format.fontName.size()) <= size);
        }
        runs += p.runs.size();
    }
    FUZZ_CHECK(chars <= size);
    FUZZ_CHECK(runs <= size + 1);
    FUZZ_CHECK(size_t(doc.plainText().size()) <= size + doc.paragraphs.size());

    // Reading is a function of the bytes alone.
    FUZZ_CHECK(rtf::read(bytes).plainText() == doc.plainText());
    return 0;
}
