/*
 * Holds the running settings and signals loaded() whenever they are replaced wholesale.
 */
#include "settings/appSettings.h"

AppSettings::AppSettings(const SettingsStore& initial, QObject* parent)
    : QObject(parent), m_values(initial)
{
}

void AppSettings::replace(const SettingsStore& values)
{
    m_values = values;
    emit loaded();
}
