#include "smf/guiInfoPaneText.h"

#include "common/codePage.h"
#include "common/textCodec.h"
#include "smf/guiTextDecoding.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// The pane shows one line break for CR LF, CR or LF.
QString paneLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    return text;
}

} // namespace

InfoPaneText::InfoPaneText(QPlainTextEdit* pane, const TextDecodingChoice& decoding, QObject* parent)
    : QObject(parent), m_pane(pane), m_decoding(decoding)
{
    connect(m_pane, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_writing)
            resyncFromPane();
    });
    connect(&m_decoding, &TextDecodingChoice::changed, this, &InfoPaneText::redecode);
}

template <class Change>
void InfoPaneText::write(Change change)
{
    m_writing = true;
    change();
    m_writing = false;
}

void InfoPaneText::infoClear()
{
    write([this] {
        m_bytes.clear();
        m_page = -1;
        m_pane->clear();
    });
}

void InfoPaneText::infoAppend(std::string_view bytes)
{
    if (bytes.empty())
        return;
    // A CR LF split over two calls shows as one line break: the CR has
    // already broken the line.
    std::string_view shown = bytes;
    if (!m_bytes.empty() && m_bytes.back() == '\r' && shown.front() == '\n')
        shown.remove_prefix(1);
    m_bytes.append(bytes);

    // When the new text changes the code page, the pane is shown anew.
    const textcodec::CodePage page = textcodec::settledPage(m_decoding.value(), m_bytes);
    if (m_page >= 0 && int(page) != m_page) {
        redecode();
        return;
    }
    m_page = int(page);
    m_pane->setToolTip(textcodec::pageNote(m_decoding.value(), page));
    const QString text = paneLines(textcodec::decode(shown, page));
    write([&] {
        QTextCursor c(m_pane->document());
        c.movePosition(QTextCursor::End);
        c.insertText(text);
    });
}

void InfoPaneText::redecode()
{
    const textcodec::CodePage page = textcodec::settledPage(m_decoding.value(), m_bytes);
    m_page = int(page);
    m_pane->setToolTip(textcodec::pageNote(m_decoding.value(), page));
    const QString text = paneLines(textcodec::decode(m_bytes, page));
    write([&] { m_pane->setPlainText(text); });
}

void InfoPaneText::resyncFromPane()
{
    QString text = m_pane->toPlainText();
    text.replace('\n', QStringLiteral("\r\n"));
    m_bytes = toCp1252(text);
}
