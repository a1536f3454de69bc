// Program preferences frmPreferences: the standard settings (single click,
// delete warning, save on exit, font loading and sorting, Windows colours),
// the six colour swatches of the browser lists and the information pane, and
// the three "Bold" check boxes that mirror the fonts of those lists. The
// controls are the settings themselves: a change is in effect at once.
//
// Controls (objectName): chkSingle, chkDeleteWarning, chkSaveSettings,
// chkFontLoad, chkFontSort, chkWinColor; colorDirFore, colorDirBack,
// colorFileFore, colorFileBack, colorInfoFore, colorInfoBack (ColorSwatch);
// chkBoldDir, chkBoldFile, chkBoldInfo; lblColors (the " Colors" heading);
// cmdOk.
#pragma once

#include <QDialog>

class ColorSwatch;
class QCheckBox;
class QLabel;

class FrmPreferences : public QDialog {
    Q_OBJECT
public:
    explicit FrmPreferences(QWidget* parent = nullptr);

    // The handlers, also run when the settings change a check box.
    void chkBold_Click(QCheckBox* check);
    void chkFontLoad_Click();
    void chkWinColor_Click();
    void color_Click(ColorSwatch* swatch);
    void cmdOk_Click();

protected:
    bool event(QEvent* e) override;

private:
    void formActivate();
    QCheckBox* addCheck(const char* name, const QString& caption, bool on);

    QCheckBox* m_fontLoad = nullptr;
    QCheckBox* m_fontSort = nullptr;
    QCheckBox* m_winColor = nullptr;
    QCheckBox* m_boldDir = nullptr;
    QCheckBox* m_boldFile = nullptr;
    QCheckBox* m_boldInfo = nullptr;
    QLabel* m_colorsHeading = nullptr;
    QList<ColorSwatch*> m_swatches;
    bool m_activating = false;
};
