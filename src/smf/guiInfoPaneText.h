// The text of the information pane: the report's bytes (Windows-1252 and
// CR LF as the scanner writes them, or whatever bytes a file holds), shown
// decoded with the user's code page choice. The bytes stay as they are;
// only the display follows a new choice. The code page is settled on the
// whole report, as the batch tool does, so a later line that changes it
// shows the whole pane anew.
#pragma once

#include "widgets/guiMainParts.h"

#include <QObject>

#include <string>
#include <string_view>

class QPlainTextEdit;
class TextDecodingChoice;

class InfoPaneText : public QObject, public InfoPane {
    Q_OBJECT
public:
    // Shows its text in `pane` (Text1), decoded with `decoding`.
    InfoPaneText(QPlainTextEdit* pane, const TextDecodingChoice& decoding, QObject* parent = nullptr);

    void infoClear() override;
    void infoAppend(std::string_view bytes) override;
    std::string infoBytes() const override { return m_bytes; }

private:
    // Shows all the bytes again (a new code page choice).
    void redecode();
    // Someone changed the pane directly: its text is the report now.
    void resyncFromPane();
    // Changes the pane without taking its text back as the report.
    template <class Change>
    void write(Change change);

    QPlainTextEdit* m_pane;
    const TextDecodingChoice& m_decoding;
    std::string m_bytes;     // what the pane shows, as bytes
    int m_page = -1;         // the code page the pane shows them in
    bool m_writing = false;  // the pane is being changed from here
};
