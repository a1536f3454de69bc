// The program's settings while it runs: one SettingsStore, owned by the
// application, which every window shows and edits. A window loads its part
// when it is created and whenever the settings are replaced (the settings
// file was read), and writes a change back at once, so that the workers
// that read the settings (the information scanner, the browser, the index
// builder ...) work with what the user sees. The file is read and written
// by the application at start-up and exit (settings/iniFile.h).
#pragma once

#include "settings/iniFile.h"

#include <QObject>

class AppSettings : public QObject {
    Q_OBJECT
public:
    explicit AppSettings(const SettingsStore& initial = {}, QObject* parent = nullptr);

    const SettingsStore& values() const { return m_values; }

    // Changes the settings through `edit(SettingsStore&)`; changed() tells
    // every window, so that one showing the same setting follows.
    template <class Edit>
    void change(Edit&& edit)
    {
        const SettingsStore before = m_values;
        edit(m_values);
        if (!(m_values == before))
            emit changed();
    }

    // Replaces every value (the settings file was read); the windows load
    // them again, window positions and the browser's directory included.
    void replace(const SettingsStore& values);

signals:
    // A setting changed during the run.
    void changed();
    // All settings were replaced.
    void loaded();

private:
    SettingsStore m_values;
};
