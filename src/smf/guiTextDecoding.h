// How the windows show the texts inside MIDI files: the user's code page
// choice (common/textCodec.h), kept in "CVT Options.ini", and the Options
// menu's "Text code page" sub-menu that changes it.
//
// The information pane, the copyright alert and the karaoke window decode
// with the choice and show their texts again when it changes; every byte
// they hold and every file the program writes stays as it is.
#pragma once

#include "common/textCodec.h"

#include <QObject>
#include <QString>

#include <string_view>
#include <vector>

class QAction;
class QMenu;
class StatusLine;

class TextDecodingChoice : public QObject {
    Q_OBJECT
public:
    // Starts with the choice stored in the program folder.
    explicit TextDecodingChoice(QObject* parent = nullptr);

    textcodec::TextDecoding value() const { return m_value; }
    // Decodes one text; Automatic is settled on the text itself.
    QString decode(std::string_view bytes) const { return textcodec::decode(bytes, m_value); }

    // Takes a new choice and stores it. It is in force at once, also when it
    // cannot be stored: the answer then says why (empty on success).
    QString choose(const textcodec::TextDecoding& choice);

signals:
    void changed();

private:
    textcodec::TextDecoding m_value;
};

// The sub-menu: "Automatic (recognise UTF-8)" as a check item, then one
// item per code page (one of them checked). A choice that cannot be stored
// is said in the status bar.
class CodePageMenu : public QObject {
    Q_OBJECT
public:
    // Fills `menu` (menCodePage): menCodePageAuto, then menCodePage_0 ... in
    // the order of textcodec::allCodePages().
    CodePageMenu(QMenu* menu, TextDecodingChoice& choice, StatusLine& status, QObject* parent = nullptr);

private:
    void show();
    void chosen();

    TextDecodingChoice& m_choice;
    StatusLine& m_status;
    QAction* m_automatic = nullptr;
    std::vector<QAction*> m_pages;
};
