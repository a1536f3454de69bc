#include "viewer/rtfReader.h"

#include "common/codePage.h"

#include <algorithm>
#include <array>
#include <map>

namespace rtf {

// Concatenates the runs' text and drops their formats.
QString Paragraph::text() const
{
    QString out;
    for (const Run& r : runs)
        out += r.text;
    return out;
}

QString Document::plainText() const
{
    QString out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        // The '\n' goes between paragraphs only, never after the last one.
        if (i)
            out += QLatin1Char('\n');
        out += paragraphs[i].text();
    }
    // Forced line breaks become '\n' as well: paragraphs "a" and "b" U+2028 "c" give "a\nb\nc".
    out.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    return out;
}

bool looksLikeRtf(std::string_view bytes)
{
    size_t i = 0;
    // Only space, tab, CR and LF are skipped. For empty or all-blank input the remaining view is
    // empty and the test is false.
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.substr(i).starts_with("{\\rtf");
}

namespace {

// Where the text of the current group goes.
enum class Dest { Text, Skip, FontTable, ColorTable };

// Everything a group inherits from its parent and gets back at its end.
struct State {
    Dest dest = Dest::Text;
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    VerticalAlign vertical = VerticalAlign::Normal;
    int font = -1;          // font table number; -1: the default font
    // 24 half points is RTF's default of 12 pt.
    int halfPoints = 24;
    int foreground = -1;    // colour table index; -1: automatic
    int highlight = -1;     // colour table index; -1: none
    int unicodeSkip = 1;    // \uc: fallback characters after each \u
    // Paragraph properties are part of the group state, so a '}' restores them along with the
    // character formatting.
    ParagraphFormat para;
};

// Destinations whose content is never shown. Groups marked \* are skipped
// as well, whatever their name.
bool isSkippedDestination(std::string_view word)
{
    // A linear search. A destination that is neither listed here nor marked \* has its text shown.
    static constexpr std::array<std::string_view, 40> kSkipped = {
        "author", "bkmkend", "bkmkstart", "colorschememapping", "comment", "company",
        "datastore", "doccomm", "fldinst", "filetbl", "footer", "footerf", "footerl",
        "footerr", "footnote", "generator", "header", "headerf", "headerl", "headerr",
        "info", "keywords", "latentstyles", "listoverridetable", "listtable", "nonshppict",
        "object", "objdata", "operator", "pict", "pn", "revtbl", "rsidtbl", "shp",
        "stylesheet", "subject", "themedata", "title", "xmlnstbl", "pgdsctbl",
    };
    return std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end();
}

bool isUnderlineOn(std::string_view word)
{
    static constexpr std::array<std::string_view, 17> kUnderline = {
        "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
        "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave",
    };
    return std::find(kUnderline.begin(), kUnderline.end(), word) != kUnderline.end();
}

// Characters that RTF writes as control words.
std::optional<char16_t> symbolWord(std::string_view word)
{
    // \cell and \nestcell become tabs, and \row ends a paragraph in textControlWord, so a table
    // shows as tab-separated lines.
    static const std::map<std::string_view, char16_t> kSymbols = {
        {"tab", u'\t'}, {"cell", u'\t'}, {"nestcell", u'\t'}, {"line", QChar::LineSeparator},
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"qmspace", 0x2005},
    };
    const auto it = kSymbols.find(word);
    if (it == kSymbols.end())
        return std::nullopt;
    return it->second;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a byte that is not a hex digit; callers stop at it.
    return -1;
}

bool isLetter(char c)
{
    // ASCII letters only, which delimit the name of an RTF control word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class Reader {
public:
    // Only the view is stored, so the bytes must outlive the Reader.
    explicit Reader(std::string_view in) : m_in(in) {}

    Document run()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            // Line breaks in the source are not text; only \par and similar words end a paragraph.
            case '\r':
            case '\n':
            case '\0':
                break;
            default:
                character(fromCp1252(std::string_view(&c, 1)).at(0));
                break;
            }
        }
        finishFontEntry();
        // A last paragraph that has no closing \par is kept only when it has text, so a document
        // that ends with \par gets no empty paragraph at its end.
        if (!m_paragraph.runs.empty())
            m_doc.paragraphs.push_back(std::move(m_paragraph));
        return std::move(m_doc);
    }

private:
    // Deeper nesting than this is only counted, so a file of braces cannot
    // exhaust memory; the innermost state then stands for all deeper groups.
    static constexpr size_t kMaxDepth = 4096;

    void openGroup()
    {
        m_skipLeft = 0;
        // Beyond kMaxDepth a '{' only counts, and the matching '}' only uncounts without restoring
        // anything. Formatting changed inside those deeper groups therefore lasts until the group
        // at depth kMaxDepth closes.
        if (m_stack.size() >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        // Saves the parent's state; the new group starts as a copy of it and changes only its own
        // copy.
        m_stack.push_back(m_state);
    }

    void closeGroup()
    {
        m_skipLeft = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_stack.empty())
            return; // a stray closing brace: ignored
        // A font entry whose name had no ';' is still recorded when its group ends.
        if (m_state.dest == Dest::FontTable)
            finishFontEntry();
        m_state = m_stack.back();
        m_stack.pop_back();
    }

    void controlSequence()
    {
        // A backslash at the very end is dropped.
        if (m_pos >= m_in.size())
            return; // a backslash at the very end
        const char c = m_in[m_pos];
        // A non-letter after the backslash is a control symbol of exactly one character.
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const size_t start = m_pos;
        // A name longer than 32 letters is cut at 32, and the letters after it are read as text.
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]) && m_pos - start < 32)
            ++m_pos;
        const std::string_view word = m_in.substr(start, m_pos - start);
        std::optional<int> param;
        bool negative = false;
        // A '-' is a sign only when a digit follows; in "\li-x" the '-' stays text.
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size()
            && m_in[m_pos + 1] >= '0' && m_in[m_pos + 1] <= '9') {
            negative = true;
            ++m_pos;
        }
        if (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
            long long v = 0;
            size_t digits = 0;
            while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
                // Only the first 10 digits are added up, which fits in long long; further digits
                // are consumed and ignored. "\fs99999999999" gives 9999999999, which is clamped to
                // 2147483647.
                if (digits++ < 10)
                    v = v * 10 + (m_in[m_pos] - '0');
                ++m_pos;
            }
            v = std::min<long long>(v, 2147483647LL);
            param = int(negative ? -v : v);
        }
        // Only one blank is consumed; a second blank is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos; // the delimiting blank belongs to the control word
        controlWord(word, param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            // \'hh: one byte of the code page.
            // A cut-off escape (one hex digit) is dropped.
            int value = 0;
            int digits = 0;
            // Reads at most two hex digits: "\'e9" gives 14 * 16 + 9 = 233.
            while (digits < 2 && m_pos < m_in.size() && hexValue(m_in[m_pos]) >= 0) {
                value = value * 16 + hexValue(m_in[m_pos++]);
                ++digits;
            }
            if (digits == 2) {
                const char byte = char(value);
                character(fromCp1252(std::string_view(&byte, 1)).at(0));
            }
            return;
        }
        case '*':
            // The mark lives in the group's state, so the closing '}' ends the skipping.
            m_state.dest = Dest::Skip;
            return;
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslashes are literal text.
            character(QLatin1Char(c));
            return;
        case '~':
            character(QChar(0x00A0));
            return;
        case '_':
            character(QChar(0x2011));
            return;
        case '\r':
        case '\n':
            // A backslash before a line break acts as \par.
            controlWord("par", std::nullopt);
            return;
        default:
            // \- (optional hyphen), \: (index subentry), \| and unknown
            // symbols show nothing, but count as a fallback character.
            if (m_skipLeft > 0)
                --m_skipLeft;
            return;
        }
    }

    void controlWord(std::string_view word, std::optional<int> param)
    {
        // \bin is followed by raw bytes that must not be parsed, in any group.
        if (word == "bin") {
            // Checked before the fallback and the skipped destination, so \bin's bytes are never
            // parsed as RTF anywhere. A missing or negative length skips nothing, and the skip
            // stops at the end of the input: "\bin5" jumps over the next five bytes even if they
            // hold braces.
            const size_t n = size_t(std::max(param.value_or(0), 0));
            m_pos = std::min(m_in.size(), m_pos + n);
            return;
        }
        // A control word inside the fallback of \u counts as one character.
        if (m_skipLeft > 0) {
            --m_skipLeft;
            return;
        }
        // Inside a skipped destination every control word except \bin is ignored, \fonttbl and
        // \par included.
        if (m_state.dest == Dest::Skip)
            return;
        if (word == "fonttbl") {
            m_state.dest = Dest::FontTable;
            return;
        }
        if (word == "colortbl") {
            m_state.dest = Dest::ColorTable;
            // Resets the components so the first entry starts from nothing.
            m_colorHasValue = false;
            m_red = m_green = m_blue = 0;
            return;
        }
        if (isSkippedDestination(word)) {
            m_state.dest = Dest::Skip;
            return;
        }
        // In the font table only \f matters. It records the pending name and starts a new entry;
        // \fcharset, \fswiss and the like are ignored.
        if (m_state.dest == Dest::FontTable) {
            if (word == "f") {
                finishFontEntry();
                m_fontNumber = param.value_or(0);
            }
            return;
        }
        if (m_state.dest == Dest::ColorTable) {
            // Components are clamped, so \red300 counts as 255. A missing parameter counts as 0.
            const int v = std::clamp(param.value_or(0), 0, 255);
            if (word == "red") {
                m_red = v;
                m_colorHasValue = true;
            } else if (word == "green") {
                m_green = v;
                m_colorHasValue = true;
            } else if (word == "blue") {
                m_blue = v;
                m_colorHasValue = true;
            }
            return;
        }
        textControlWord(word, param);
    }

    // Control words of the document body.
    void textControlWord(std::string_view word, std::optional<int> param)
    {
        // A missing or nonzero parameter switches a toggle on: \b is on and \b0 is off.
        const bool on = param.value_or(1) != 0;
        State& s = m_state;
        // \sect, \page and \row end a paragraph the same way \par does.
        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            endParagraph();
        } else if (const auto sym = symbolWord(word)) {
            character(QChar(*sym));
        } else if (word == "u") {
            int v = param.value_or(0);
            if (v < 0)
                v += 65536;
            if (v > 0 && v < 65536)
                put(QChar(char16_t(v)));
            m_skipLeft = s.unicodeSkip;
        } else if (word == "uc") {
            s.unicodeSkip = std::clamp(param.value_or(1), 0, 16);
        } else if (word == "deff") {
            // Used whenever a group's font is -1.
            m_defaultFont = param.value_or(0);
        } else if (word == "plain") {
            const State keep = s;
            s = State{};
            s.dest = keep.dest;
            s.unicodeSkip = keep.unicodeSkip;
            s.para = keep.para;
        } else if (word == "pard") {
            // Resets only the paragraph properties; character formatting stays.
            s.para = ParagraphFormat{};
        } else if (word == "b") {
            s.bold = on;
        } else if (word == "i") {
            s.italic = on;
        } else if (word == "strike") {
            s.strike = on;
        } else if (word == "v") {
            s.hidden = on;
        } else if (isUnderlineOn(word)) {
            s.underline = on;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (word == "super") {
            s.vertical = VerticalAlign::Superscript;
        } else if (word == "sub") {
            s.vertical = VerticalAlign::Subscript;
        } else if (word == "nosupersub") {
            s.vertical = VerticalAlign::Normal;
        } else if (word == "f") {
            s.font = param.value_or(-1);
        } else if (word == "fs") {
            const int v = param.value_or(24);
            // A missing, zero or negative size falls back to 24, and larger sizes are capped at
            // 3276: \fs20 gives 20 (10 pt), \fs0 gives 24.
            s.halfPoints = v > 0 ? std::min(v, 3276) : 24;
        } else if (word == "cf") {
            // \cf without a parameter means index 0, the first colour-table entry. colorAt turns
            // it into no colour when that entry had no components (a table starting with ";") or
            // the table is empty.
            s.foreground = param.value_or(0);
        } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
            // Unlike \cf, index 0 or a missing parameter means no highlight, not the first table
            // entry.
            s.highlight = param.value_or(0) > 0 ? *param : -1;
        } else if (word == "ql") {
            s.para.alignment = Alignment::Left;
        } else if (word == "qc") {
            s.para.alignment = Alignment::Center;
        } else if (word == "qr") {
            s.para.alignment = Alignment::Right;
        } else if (word == "qj") {
            s.para.alignment = Alignment::Justify;
        } else if (word == "li") {
            // Indents are kept in twips and may be negative; \sb and \sa clamp negatives to 0.
            s.para.leftIndent = param.value_or(0);
        } else if (word == "ri") {
            s.para.rightIndent = param.value_or(0);
        } else if (word == "fi") {
            s.para.firstIndent = param.value_or(0);
        } else if (word == "sb") {
            s.para.spaceBefore = std::max(param.value_or(0), 0);
        } else if (word == "sa") {
            s.para.spaceAfter = std::max(param.value_or(0), 0);
        }
        // Every other control word changes nothing this reader shows.
    }

    // A character of the input (not of a \u escape).
    void character(QChar c)
    {
        // A pending fallback swallows one character in any destination.
        if (m_skipLeft > 0) {
            --m_skipLeft;
            return;
        }
        switch (m_state.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            // ';' closes the entry: "{\f0\fswiss Arial;}" records "Arial" as font 0, the blank
            // after \fswiss having gone with that word.
            if (c == QLatin1Char(';'))
                finishFontEntry();
            else
                m_fontName += c;
            return;
        case Dest::ColorTable:
            if (c == QLatin1Char(';')) {
                // Each ';' adds one entry, so table indexes follow the order of the semicolons.
                // "\red255\green0\blue0;" adds 0xFF0000, and a bare ";" adds an entry with no
                // colour.
                m_colors.push_back(m_colorHasValue
                        ? std::optional<Rgb>(Rgb(m_red) << 16 | Rgb(m_green) << 8 | Rgb(m_blue))
                        : std::nullopt);
                m_colorHasValue = false;
                m_red = m_green = m_blue = 0;
            }
            return;
        case Dest::Text:
            put(c);
            return;
        }
    }

    // Appends a visible character to the current paragraph.
    void put(QChar c)
    {
        if (m_state.dest != Dest::Text || m_state.hidden)
            return;
        // Font names and colours are resolved now, so each run holds final values, not table
        // indexes.
        const CharFormat f = currentFormat();
        // An unterminated last paragraph keeps the properties its text had.
        m_paragraph.format = m_state.para;
        // A new run starts only when the format changes, so consecutive characters with equal
        // formats share one run.
        if (m_paragraph.runs.empty() || !(m_paragraph.runs.back().format == f))
            m_paragraph.runs.push_back(Run{QString(), f});
        m_paragraph.runs.back().text += c;
    }

    CharFormat currentFormat() const
    {
        const State& s = m_state;
        CharFormat f;
        f.bold = s.bold;
        f.italic = s.italic;
        f.underline = s.underline;
        f.strike = s.strike;
        f.vertical = s.vertical;
        f.halfPoints = s.halfPoints;
        // A font of -1 means the \deff font; a number missing from the table gives an empty name.
        const int font = s.font >= 0 ? s.font : m_defaultFont;
        if (const auto it = m_fonts.find(font); it != m_fonts.end())
            f.fontName = it->second;
        f.foreground = colorAt(s.foreground);
        f.highlight = colorAt(s.highlight);
        return f;
    }

    std::optional<Rgb> colorAt(int index) const
    {
        // A negative index (automatic or none) or one past the table gives no colour.
        if (index < 0 || size_t(index) >= m_colors.size())
            return std::nullopt;
        return m_colors[size_t(index)];
    }

    void endParagraph()
    {
        if (m_state.dest != Dest::Text)
            return;
        // The properties in force at the \par apply to the whole paragraph. An empty paragraph is
        // kept as a blank line.
        m_paragraph.format = m_state.para;
        m_doc.paragraphs.push_back(std::move(m_paragraph));
        m_paragraph = Paragraph{};
    }

    void finishFontEntry()
    {
        const QString name = m_fontName.trimmed();
        // The first definition of a number wins. Empty names and entries before any \f are not
        // recorded.
        if (!name.isEmpty() && m_fontNumber >= 0 && !m_fonts.contains(m_fontNumber))
            m_fonts[m_fontNumber] = name;
        m_fontName.clear();
    }

    std::string_view m_in;
    size_t m_pos = 0;
    State m_state;
    std::vector<State> m_stack;
    size_t m_overflow = 0;
    int m_skipLeft = 0;

    std::map<int, QString> m_fonts;
    int m_defaultFont = -1;
    // Number of the font entry being read; it stays after the entry until the next \f.
    int m_fontNumber = -1;
    QString m_fontName;

    // One entry per ';' of the colour table, in order; an empty optional means automatic.
    std::vector<std::optional<Rgb>> m_colors;
    bool m_colorHasValue = false;
    int m_red = 0, m_green = 0, m_blue = 0;

    Document m_doc;
    Paragraph m_paragraph;
};

} // namespace

Document read(std::string_view bytes)
{
    // The Reader is a temporary, so it reads the view only while this call runs.
    return Reader(bytes).run();
}

} // namespace rtf
