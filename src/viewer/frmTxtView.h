// The text viewer frmTxtView: one window for every document the program
// shows (index files, MIDI-text listings, the error log, the copyright
// signature keys, the help and the development notes).
//
// Plain-text documents are shown in the viewer's own font and colours, which
// the user chooses in the window; rich-text documents keep their own
// formatting. Only the copyright signature keys can be edited; they are
// saved when the viewer loses activation. Keys that cannot be saved are
// never dropped: the viewer then stays open with them and says why.
//
// The font, size, bold state, colours, position and size of the window are
// settings ([Main] Viewer*) of the program's AppSettings: the viewer shows
// them and writes every change back at once.
//
// Controls (objectName): rtfBox1, lblID (hidden: the view kind), cmdOpen,
// Command1, cmbFonts, cmbFontSize, chkBold, chkCourier, lblStandardFont
// (hidden), colorViewFore, colorViewBack (ColorSwatch), lblColor, StatusBar1.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppSettings;
class ColorSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTextEdit;

class FrmTxtView : public QWidget {
    Q_OBJECT
public:
    // `mainWindow`: the window the viewer returns to when it is closed.
    explicit FrmTxtView(AppSettings& settings, QWidget* mainWindow = nullptr, QWidget* parent = nullptr);
    ~FrmTxtView() override;

    // The open operations (one per document). Each replaces the document
    // and the view kind and shows the viewer; the dialog views do nothing
    // when the dialog is cancelled.
    void viewAnyFile();          // open dialog: any Corvatune file ("file")
    void viewMainIndex();        // the main index of the index settings ("index")
    void viewMidiText();         // dialog in the program folder, *.mtx ("miditext")
    void viewMidiTextFile(const QString& path); // a listing just written ("miditext")
    void viewDevelopment();      // CVT version.rtf ("viewer")
    void viewErrorLog();         // CVT Errors.txt ("error")
    void viewCopyright();        // CVT Copyright.txt, editable ("copyright")
    void viewHelp();             // CVT help.rtf ("help")
    // A conversion tool's document, shown with the given caption ("KV").
    void viewToolDocument(const QString& path, const QString& caption);

    // The view kind in lblID ("file", "index", ...; empty before any view).
    QString viewKind() const;
    // Full path of the document shown.
    QString documentPath() const { return m_path; }

    // The main index file: program folder + prefix (when chosen) + standard
    // name + "." + index extension, from the index settings.
    QString mainIndexPath() const;
    // The index extension of the index settings (trimmed; "lst" by default).
    QString indexExtension() const;
    // The open dialog's filter as the program writes it ("text|pattern|...").
    static QString openDialogFilter(const QString& ext);
    // A filter of that form as Qt name filters ("text (patterns)"); an
    // entry whose text already names its patterns keeps its text.
    static QStringList nameFilters(const QString& filter);

    // Applies the chosen font and colours (plain text) or the system
    // background (rich text) to the document.
    void applyAppearance();

    // The font lists (start-up): the eight fixed names or, with `loadAll`,
    // every installed font (the last one whose upper-cased name contains
    // "COURIER" without being exactly "COURIER" becomes the standard fixed
    // font); sorted with `sort`. `note` is told what is being done. The font
    // the settings name stays the list's text.
    void fontListsFill(bool loadAll, bool sort, const std::function<void(const QString&)>& note = {});

    // Writes the keys file when the keys were edited since they were loaded
    // or last saved. False when it fails: the keys stay in the viewer, the
    // viewer's status bar says why, and keysNotSaved() tells the program.
    bool saveKeys();
    // Why the last save failed; empty after a save that went through.
    QString keysSaveError() const { return m_keysError; }

signals:
    void keysNotSaved(const QString& message);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void fillDesignedLists();
    QString runOpenDialog(const QStringList& filters, int selected, const QString& folder);
    void openDocument(const QString& path, const QString& kind, const QString& caption, bool editable,
                      bool showOpenButton);
    void loadFile(const QString& path);
    void setDocumentText(const QByteArray& bytes);
    void activated();
    void deactivated();
    void closeViewer();
    void chooseColor(ColorSwatch* swatch);
    void fontSizeChosen();
    void showNote(const QString& text);
    void settingsLoad();
    void settingsShow();
    void geometryStore();

    QTextEdit* m_box = nullptr;
    QLabel* m_lblID = nullptr;
    QPushButton* m_cmdOpen = nullptr;
    QPushButton* m_close = nullptr;
    QComboBox* m_fonts = nullptr;
    QComboBox* m_fontSize = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_courier = nullptr;
    QLabel* m_standardFont = nullptr;
    QLabel* m_lblColor = nullptr;
    ColorSwatch* m_fore = nullptr;
    ColorSwatch* m_back = nullptr;
    QStatusBar* m_status = nullptr;

    AppSettings& m_settings;
    QPointer<QWidget> m_main;
    bool m_showing = false;

    QString m_path;          // the document shown
    bool m_richView = false; // the document's name ends in ".rtf"
    int m_dialogDepth = 0;   // a modal dialog of the viewer is open
    QString m_keysError;     // why the last save of the keys failed
};
