// The information scanner on the main window: the "more info" button and
// the information lock chkMoreInfo, the scan of the selected file into the
// information pane, and the blinking copyright alert lblCopyright with its
// timer Timer2.
//
// The main window builds the controls and hands them over. A scan runs as
// a long job (BusyGuard) with the filters of the info settings as they are
// at that moment; a file error switches the conversions off (MainCommands).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class AppSettings;
class BusyGuard;
class FileSelection;
class InfoPane;
class MainCommands;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class TextDecodingChoice;

class InfoArea : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QCheckBox* chkMoreInfo = nullptr;     // the information lock (setting InfoLock)
        QPushButton* cmdMoreInfo = nullptr;
        QPushButton* cmdCopyText = nullptr;   // off while a scan runs
        QLabel* lblCopyright = nullptr;       // the alert, hidden until a signature is found
        QTimer* Timer2 = nullptr;             // 500 ms: the alert's blink
    };

    InfoArea(const Controls& controls, AppSettings& settings, const FileSelection& selection, InfoPane& info,
             BusyGuard& busy, MainCommands& commands, QObject* parent = nullptr);

    // Scans the selected file (also a double click in the file list).
    void cmdMoreInfo_Click();
    // Unchecking the lock empties the pane at once.
    void chkMoreInfo_Click();
    // One blink of the alert.
    void Timer2_Timer();
    // Runs the information scanner on `path` into the pane.
    void infoScan(const QString& path);

    // ---- For the selection summary -----------------------------------------
    // The alert stops blinking and is hidden (a new file is selected).
    void alertReset();
    // The lock is on: every selected file is scanned.
    bool infoLocked() const;
    // "More info" on (a file is selected).
    void moreInfoEnable();

    // The code page the alert's text is shown in (Windows-1252 without
    // one); the alert is shown again when the choice changes.
    void setTextDecoding(const TextDecodingChoice* decoding);

private:
    void settingsShow();
    void alertTextShow();

    Controls m_c;
    AppSettings& m_settings;
    const FileSelection& m_selection;
    InfoPane& m_info;
    BusyGuard& m_busy;
    MainCommands& m_commands;
    QPointer<const TextDecodingChoice> m_decoding;
    std::string m_alertBytes;   // the alert's caption as the file holds it
    bool m_showing = false;
};
