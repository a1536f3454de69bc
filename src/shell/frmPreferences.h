// Program preferences frmPreferences: the standard settings (single click,
// delete warning, save on exit, font loading and sorting, Windows colours),
// the six colour swatches of the browser lists and the information pane, and
// the three "Bold" check boxes of those lists' fonts. The dialog shows the
// [Preferences] settings of the program's AppSettings and writes every
// change back at once; the main window follows it from there.
//
// Controls (objectName): chkSingle, chkDeleteWarning, chkSaveSettings,
// chkFontLoad, chkFontSort, chkWinColor; colorDirFore, colorDirBack,
// colorFileFore, colorFileBack, colorInfoFore, colorInfoBack (ColorSwatch);
// chkBoldDir, chkBoldFile, chkBoldInfo; lblColors (the " Colors" heading);
// cmdOk.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class AppSettings;
class ColorSwatch;
class QCheckBox;
class QLabel;

class FrmPreferences : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`: the window the dialog is placed beside and returns to.
    FrmPreferences(AppSettings& settings, QWidget* mainWindow, QWidget* parent = nullptr);

    // The caption of the menu command that opens the dialog; the dialog's
    // own caption is the same without its "&".
    static QString menuCaption();

    // The handlers, also run when the settings change a check box.
    void chkFontLoad_Click();
    void chkWinColor_Click();
    void color_Click(ColorSwatch* swatch);
    void cmdOk_Click();

protected:
    bool event(QEvent* e) override;

private:
    void formActivate();
    void settingsShow();

    AppSettings& m_settings;
    QPointer<QWidget> m_main;
    QList<QCheckBox*> m_checks;       // the standard settings, in the order of the table
    QCheckBox* m_fontLoad = nullptr;
    QCheckBox* m_fontSort = nullptr;
    QCheckBox* m_winColor = nullptr;
    QList<QCheckBox*> m_bolds;        // Dir, File, Info
    QLabel* m_colorsHeading = nullptr;
    QList<ColorSwatch*> m_swatches;
    bool m_showing = false;
};
