// The settings between the file and the controls that hold them.
//
// While the program runs, every setting lives in the control of the window
// that edits it (a check box's state, a text box's text, a swatch's colour,
// a window's position). settingsRead() applies Corvatune.ini to those
// controls at start-up; settingsWrite() writes them back at exit. The
// controls are found by objectName in the windows of the registry
// (frmForms.h); a control that does not exist is skipped, and its value is
// kept from the file so that it is written back unchanged.
//
// Changing a control here runs its handlers as a user's change would,
// through the signals the control emits for a programmatic change
// (QAbstractButton::toggled, QCheckBox::stateChanged,
// QComboBox::currentIndexChanged / currentTextChanged,
// QLineEdit::textChanged, QAbstractSlider::valueChanged, the swatches'
// colorValueChanged). Handlers that must follow a stored setting should
// listen to those signals, not to clicked().
//
// Colour swatches hold their value (&H00BBGGRR or a system colour
// &H800000nn) in the property "colorValue"; a swatch without it is read
// and painted through its background colour.
#pragma once

#include "shell/iniFile.h"

#include <QSizeF>
#include <QString>

class QWidget;

// Applies the settings file to the controls (start-up). A missing file is
// created at once with the current values. Afterwards the main window is
// kept on the screen, the list colours are applied and every conversion
// row without "copy" chosen gets "overwrite".
void settingsRead();

// Writes the settings file from the controls (exit). With "Save all
// settings on program exit" off, the stored settings are read back first
// (this run's changes are dropped) and written again with that preference
// off; if the file has vanished meanwhile, the current values are written.
// The write replaces the file atomically. Returns an empty text on
// success, otherwise a message naming the file and the cause (the old file
// is then left as it was).
QString settingsWrite();

// The six preference colours on the drive, directory, file lists and the
// information pane; or the system window colours instead.
void colorsUser();
void colorsWindows();

// The settings as the controls hold them now (keys without a control keep
// the value last read or written).
SettingsStore settingsFromControls();
// Puts the settings into the controls (only where a value differs).
void settingsToControls(const SettingsStore& store);

// The screen's size in twips.
QSizeF screenSizeTwips();

// How the last reading of the file went.
SettingsReadResult lastSettingsReadResult();

// Forgets the values kept for controls that do not exist; start-up calls
// it so that every run begins from the designed defaults.
void settingsShadowReset();

// Replaces the directory check used when Dir is read (tests); an empty
// function restores the default (an existing, readable directory).
void setSettingsDirCheck(const DirExistsCheck& check);

// A colour swatch's value, and setting it.
int32_t swatchColor(const QWidget* swatch, int32_t fallback);
void setSwatchColor(QWidget* swatch, int32_t value);
